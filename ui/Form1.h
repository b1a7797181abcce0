#pragma once
// The program's one window: a field for each component of its definition, named as there, and
// the event handlers. Each handler is defined in the folder of its subsystem.

#include "platform/Form.h"
#include "platform/text/Keys.h"

#include <cstdint>
#include <string>

namespace plat {
class Bevel;
class BitBtn;
class Edit;
class FileDialog;
class Image;
class ListBox;
class MainMenu;
class MenuItem;
class PrintDialog;
class PrinterSetupDialog;
class Shape;
class StaticText;
class StatusBar;
class Timer;
class ToolWindow;
} // namespace plat

class TForm1 : public plat::Form {
public:
    TForm1();
    ~TForm1() override;

    using Sender = plat::Object*;

    plat::Bevel* Bevel3;
    plat::Bevel* Bevel2;
    plat::Image* Image1;
    plat::Bevel* Bevel6;
    plat::Bevel* Bevel5;
    plat::Bevel* Bevel4;
    plat::Bevel* Bevel1;
    plat::Bevel* Bevel7;
    plat::Shape* Shape1;
    plat::StaticText* Edit2;
    plat::ListBox* ListBox1;
    plat::Edit* Edit1;
    plat::BitBtn* muunnanappi;
    plat::BitBtn* tyhjenna;
    plat::BitBtn* BitBtn1;
    plat::BitBtn* BitBtn2;
    plat::BitBtn* BitBtn3;
    plat::BitBtn* BitBtn4;
    plat::StatusBar* SB1;
    plat::StaticText* Label2;
    plat::StaticText* rivi;
    plat::BitBtn* BitBtn5;
    plat::BitBtn* BitBtn6;
    plat::BitBtn* BitBtn7;
    plat::BitBtn* BitBtn8;
    plat::Timer* Timer1;
    plat::MainMenu* MainMenu1;
    plat::MenuItem* Tiedosto1;
    plat::MenuItem* Tulostimenasetukset1;
    plat::MenuItem* Tulosta1;
    plat::MenuItem* N2;
    plat::MenuItem* Sulje1;
    plat::MenuItem* Muokkaa1;
    plat::MenuItem* Vielistaan1;
    plat::MenuItem* Poistalistasta1;
    plat::MenuItem* Tallenna1;
    plat::MenuItem* Tallennatiedostoon1;
    plat::MenuItem* N1;
    plat::MenuItem* Vaihdaylalatekstienpaikkaa1;
    plat::MenuItem* Vaihdasanojenjrjestyskentss1;
    plat::MenuItem* N3;
    plat::MenuItem* Ehdotukset1;
    plat::MenuItem* Tietoja1;
    plat::MenuItem* Tietojaohjelmasta1;
    plat::MenuItem* Ohje1;
    plat::FileDialog* OpenDialog1;
    plat::FileDialog* SaveDialog1;
    plat::PrintDialog* PrintDialog1;
    plat::PrinterSetupDialog* PrinterSetupDialog1;
    plat::ToolWindow* Ehdotukset;

    // Application shell (app/)
    void FormCreate(Sender);
    void FormDestroy(Sender);
    void Timer1Timer(Sender);
    void Sulje1Click(Sender);
    void ApplicationHint(Sender);

    // Live conversion (engine/)
    void muunnanappiClick(Sender);
    void Edit1Change(Sender);
    void LocateEntryRow(const std::string& text);
    void UpdateRowIndicator();

    // Entry-field commands (engine/)
    void Edit1KeyPress(Sender, char& key);
    void Edit1KeyDown(Sender, std::uint16_t& key, plat::ShiftState shift);
    void tyhjennaClick(Sender);
    void BitBtn4Click(Sender);
    void BitBtn5Click(Sender);

    // Suggestions window (engine/)
    void Ehdotukset1Click(Sender);
    void EhdotuksetDblClick(Sender);
    // Fills the suggestions window from the entry; nothing while it is hidden.
    void showSuggestions();

    // Phrase list (list/)
    void BitBtn2Click(Sender);
    void BitBtn3Click(Sender);
    void ListBox1Click(Sender);
    void ListBox1DblClick(Sender);
    // Puts text on the clipboard and tells so in the status line.
    void copyWithNotice(const std::string& text);

    // List document (list/)
    void BitBtn8Click(Sender);
    void BitBtn6Click(Sender);
    void BitBtn7Click(Sender);
    void BitBtn1Click(Sender);

    // Printing (list/)
    void Tulostimenasetukset1Click(Sender);
    void Tulosta1Click(Sender);

    // Information texts (ui/)
    void Tietojaohjelmasta1Click(Sender);
    void Ohje1Click(Sender);

private:
    void createComponents();
    void createMenu();
    void setTabOrder();
    void bindEvents();
};
