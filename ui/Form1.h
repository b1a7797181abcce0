#pragma once
// The program's one window: a field for each component of its definition, named as there, and
// the event handlers, defined in ui/Form1<group>.cpp, one file for each group of commands.

#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/files/NativeName.h"
#include "words/WordSources.h"

#include <cstdint>
#include <memory>
#include <optional>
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
class ToolCheckBox;
class ToolComboBox;
class ToolEdit;
class ToolWindow;
} // namespace plat

namespace velmo {
class ListDocument;
}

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
    // The suggestions window's bar: which of the partners it shows, and in which order.
    plat::ToolEdit* partnerPrefix;
    plat::ToolComboBox* partnerOrder;
    plat::ToolCheckBox* cleanPartners;
    plat::ToolCheckBox* baseFormPartners;
    plat::ToolCheckBox* noNamePartners;

    // The current list file and the Save command.
    std::unique_ptr<velmo::ListDocument> document;

    // Application shell (Form1Shell.cpp)
    void FormCreate(Sender);
    void FormDestroy(Sender);
    void Timer1Timer(Sender);
    void Sulje1Click(Sender);
    void ApplicationHint(Sender);

    // Live conversion (Form1Conversion.cpp)
    void muunnanappiClick(Sender);
    void Edit1Change(Sender);
    void LocateEntryRow(const std::string& text);
    void UpdateRowIndicator();

    // Entry-field commands (Form1Entry.cpp)
    void Edit1KeyPress(Sender, char& key);
    void Edit1KeyDown(Sender, std::uint16_t& key, plat::ShiftState shift);
    void tyhjennaClick(Sender);
    void BitBtn4Click(Sender);
    void BitBtn5Click(Sender);

    // Suggestions window (Form1Suggestions.cpp)
    void Ehdotukset1Click(Sender);
    void EhdotuksetDblClick(Sender);
    // Fills the suggestions window from the entry; nothing while it is hidden.
    void showSuggestions();

    // Partner search (Form1Partners.cpp)
    // Below the rule rows (ruleRows of them), while the entry holds one word: its partners.
    void showPartners(int ruleRows);
    // A row below the rules: a partner's pair goes into the entry as if typed. False for a rule row.
    bool choosePartner(int row);
    // The bar's prefix, order or filters changed: the partners found are arranged again.
    void partnerArrangementChange(Sender);
    // The list's words are partners too, gathered on the window's thread, so only from a list of
    // at most this many rows, a size typed by hand.
    static constexpr int kListWordsUpTo = 5000;
    // Test aid: the files the partner search reads its words from, before its first search.
    void setWordSources(velmo::WordSourcePaths paths) { wordSources_ = std::move(paths); }

    // Phrase list (Form1List.cpp)
    void BitBtn2Click(Sender);
    void BitBtn3Click(Sender);
    void ListBox1Click(Sender);
    void ListBox1DblClick(Sender);
    // Puts text on the clipboard and tells so in the status line.
    void copyWithNotice(const std::string& text);

    // List document (Form1Document.cpp)
    void BitBtn8Click(Sender);
    void BitBtn6Click(Sender);
    void BitBtn7Click(Sender);
    void BitBtn1Click(Sender);
    // What Open does with the file its dialog chose (a full path): reads it whole, then makes its
    // rows the list, names the window after it and leaves the Save command disabled. Throws the
    // list file's reading failures before anything has changed.
    void openListFile(const plat::FilePath& path);

    // Printing (Form1Print.cpp)
    void Tulostimenasetukset1Click(Sender);
    void Tulosta1Click(Sender);

    // Information texts (Form1Info.cpp)
    void Tietojaohjelmasta1Click(Sender);
    void Ohje1Click(Sender);

private:
    struct PartnerRows;
    std::shared_ptr<PartnerRows> partnerRows_;
    // The partners found, as the bar says: filtered and in its order.
    void arrangePartnerRows();
    // The line under the partners: how many, and a word list that is missing.
    std::string partnersNote(std::size_t shown) const;
    // The list's words (of a list of up to kListWordsUpTo rows), gathered again when it changed.
    std::shared_ptr<const velmo::Lexicon> listWords();
    std::shared_ptr<const velmo::Lexicon> listWords_;
    std::optional<std::uint64_t> listWordsChanges_;
    velmo::WordSourcePaths wordSources_;
    // The words the suggestions' marks take beside Voikko's.
    std::shared_ptr<const velmo::Lexicon> markWords_;

    void createComponents();
    void createMenu();
    void setTabOrder();
    void bindEvents();
};
