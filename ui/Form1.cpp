/*
 * Builds the main window: its components with their places, captions and hints, its menu, its tab
 * order and the wiring of events to the form's handlers. The constructor runs these steps in an
 * order that matters, since the component fields are plain pointers that are unusable until
 * createComponents and createMenu have set them. The save button and the save menu item are then
 * handed to the list document, and the timer starts once its handler is bound. Where a button and
 * a menu item stand for the same command, both lead to one handler.
 */
#include "ui/Form1.h"

#include "platform/Application.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/Graphics.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/StaticText.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "platform/ToolWindow.h"
#include "platform/print/PrintDialogs.h"
#include "ui/Artwork.h"
#include "ui/ListDocument.h"
#include "ui/Messages.h"

using plat::Bevel;

namespace {

// Colours of the definition, as RGB.
const QColor kEntryColor(0xEB, 0xF4, 0xF5);
// Shared by Shape1 and Edit2, so that the text looks like part of the box behind it.
const QColor kDisplayColor(0xBC, 0xE0, 0xD7);
const QColor kDisplayFrame(0x54, 0x8C, 0x51);
const QColor kListColor(0xD2, 0xD2, 0xD2);

// "MS Sans Serif" is not on Linux; Liberation Sans is its closest packaged relative.
const plat::Font kWindowFont{"Liberation Sans", -11};

} // namespace

TForm1::TForm1() : plat::Form("Form1") {
    SetClientSize(473, 366);
    SetFont(kWindowFont);
    SetIcon(velmo::art::windowIcon());
    createComponents();
    createMenu();
    // Dereferences BitBtn7, set by createComponents, and Tallenna1, set by createMenu, so it can't
    // move above either call.
    document = std::make_unique<velmo::ListDocument>(*BitBtn7, *Tallenna1);
    setTabOrder();
    // Bound after the components have got their first captions and states, so none of that setup
    // reaches a handler.
    bindEvents();
    arrangeDrawingOrder();
    SetActiveControl(Edit1);
    Timer1->SetInterval(20);
    Timer1->SetEnabled(true);
    // Comes last, so that FormCreate finds the components made and bound and document set.
    plat::dispatch([this] { FormCreate(this); });
}

// Defined here, where ListDocument is a complete type: the header just declares it, and unique_ptr
// needs the full class to delete the document.
TForm1::~TForm1() = default;

// Bounds are left, top, width and height within the client area. The numbers depend on one
// another, so moving a component means moving the bevel or shape around it too.
void TForm1::createComponents() {
    Bevel3 = make<Bevel>("Bevel3");
    // Leaves a margin of 8 around Image1: across, 8 + 201 = 209 against 217; down, 136 + 201 = 337
    // against 345.
    Bevel3->SetBounds(0, 128, 217, 217);
    Bevel2 = make<Bevel>("Bevel2", Bevel::Shape::Frame);
    Bevel2->SetBounds(224, 32, 249, 313);
    Image1 = make<plat::Image>("Image1");
    Image1->SetBounds(8, 136, 201, 201);
    Image1->setAccessibleName("Sananmuunnoskuva");
    // Same bounds as Image1, so that the raised edge follows the picture's border.
    Bevel6 = make<Bevel>("Bevel6", Bevel::Shape::Box, Bevel::Style::Raised);
    Bevel6->SetBounds(8, 136, 201, 201);
    // Bevel5 and Bevel4 surround the indicators rivi and Label2 made further down: 348 to 466
    // across holds rivi's 351 to 463.
    Bevel5 = make<Bevel>("Bevel5");
    Bevel5->SetBounds(348, 38, 118, 21);
    Bevel4 = make<Bevel>("Bevel4");
    Bevel4->SetBounds(232, 38, 115, 21);
    Bevel1 = make<Bevel>("Bevel1", Bevel::Shape::Frame);
    Bevel1->SetBounds(0, 32, 217, 89);
    Bevel7 = make<Bevel>("Bevel7", Bevel::Shape::TopLine);
    Bevel7->SetBounds(0, 0, 473, 3);
    // The box behind Edit2, whose 12 to 207 across and 94 to 110 down lie within this shape's 8 to
    // 209 and 89 to 114.
    Shape1 = make<plat::Shape>("Shape1", kDisplayColor, kDisplayFrame);
    Shape1->SetBounds(8, 89, 201, 25);

    Edit2 = make<plat::StaticText>("Edit2");
    Edit2->SetBounds(12, 94, 195, 16);
    // Texts are written in single bytes, \xE4 for ä and \xF6 for ö. A hex escape takes in every
    // hex digit that follows, so before a letter from a to f the literal must be split in two.
    Edit2->SetHint(" Sananmuunnoksen n\xE4ytt\xF6ruutu");
    // The fields are named as the buttons' hints call them.
    Edit2->setAccessibleName("Alakentt\xE4");
    Edit2->setColors(kDisplayColor, Qt::black);

    ListBox1 = make<plat::ListBox>("ListBox1");
    ListBox1->SetBounds(232, 64, 233, 273);
    ListBox1->SetHint(" Voit vied\xE4 rivin tuplaklikkaamalla leikep\xF6yd\xE4lle");
    ListBox1->setAccessibleName("Lista");
    ListBox1->SetColor(kListColor);
    ListBox1->SetItemHeight(13);

    Edit1 = make<plat::Edit>("Edit1");
    Edit1->SetBounds(8, 38, 201, 21);
    Edit1->SetHint("Kirjoita kentt\xE4\xE4n kaksi sanaa, erota sanat yhdell\xE4 v\xE4lily\xF6nnill\xE4. "
                   "T\xE4st\xE4 kent\xE4st\xE4 sanat vied\xE4\xE4n listaan.");
    Edit1->setAccessibleName("Yl\xE4kentt\xE4");
    Edit1->SetColor(kEntryColor);
    Edit1->SetCharCase(plat::Edit::CharCase::Upper);

    // The name does double duty: it names the component and picks its glyph from the artwork, so
    // renaming a button here also changes which picture is asked for.
    auto button = [this](const char* name, int l, int t, int w, int h, const std::string& caption,
                         const std::string& hint, bool enabled) {
        auto* b = make<plat::BitBtn>(name);
        b->SetBounds(l, t, w, h);
        b->SetCaption(caption);
        b->SetHint(hint);
        b->SetGlyph(velmo::art::glyph(name));
        b->SetEnabled(enabled);
        return b;
    };
    // Hidden, yet enabled, the default button and bound to muunnanappiClick. Its bounds lie within
    // Image1's, so making it visible would put it over the picture.
    muunnanappi = button("muunnanappi", 24, 199, 92, 27, "&Muuta sanat", "", true);
    muunnanappi->Default = true;
    muunnanappi->SetVisible(false);
    // The row under the entry has no gaps: BitBtn4 starts at 8, BitBtn5 at 48, this one at 88 and
    // BitBtn2 at 128, ending at 209 like Edit1. Widening one means shifting those after it.
    tyhjenna =
        button("tyhjenna", 88, 61, 40, 27, "&X", "Tyhjent\xE4\xE4 yl\xE4- ja alakent\xE4n. ( alt+X )", false);
    BitBtn1 = button("BitBtn1", 225, 5, 124, 25, "Tallenna nimell\xE4", " Tallenna nimell\xE4", false);
    BitBtn2 = button("BitBtn2", 128, 61, 81, 27, "&Vie listaan",
                     " Vie yl\xE4kent\xE4n sis\xE4ll\xF6n listaan. ( alt+V )", false);
    BitBtn3 =
        button("BitBtn3", 349, 5, 122, 25, "Poista listasta", " Poistaa valitun rivin listasta.", false);
    BitBtn4 = button("BitBtn4", 8, 61, 40, 27, "", "Vaihtaa yl\xE4/ala -kent\xE4n sanojen paikkaa.", false);
    // A button of a glyph alone is called by a short name; its hint describes it.
    BitBtn4->setAccessibleName("Vaihda kent\xE4t");

    SB1 = make<plat::StatusBar>("SB1");
    // 346 + 20 = 366, the client height set in the constructor; the two must change together.
    SB1->SetBounds(0, 346, 473, 20);
    SB1->setAccessibleName("Tilarivi");

    auto indicator = [this](const char* name, int l, int t, int w, int h, const std::string& hint) {
        auto* s = make<plat::StaticText>(name);
        s->SetBounds(l, t, w, h);
        s->SetHint(hint);
        s->setColors(Qt::black, QColor(0x00, 0xFF, 0x00));
        s->SetAlignment(Qt::AlignHCenter);
        s->setBorder(plat::StaticText::Border::Sunken);
        return s;
    };
    Label2 = indicator("Label2", 234, 40, 110, 17,
                       " N\xE4ytt\xE4\xE4 kuinka monta sananmuunnosta olet tallentanut");
    rivi = indicator("rivi", 351, 40, 112, 17, " N\xE4ytt\xE4\xE4 monesko aktiivinen rivi on");

    BitBtn5 = button("BitBtn5", 48, 61, 40, 27, "",
                     "Vaihtaa sanojen paikkaa yl\xE4kent\xE4ss\xE4 ja suorittaa muunnoksen.", false);
    BitBtn5->setAccessibleName("Vaihda sanat");
    // Apart from the hidden muunnanappi, the one button that starts enabled.
    BitBtn6 = button("BitBtn6", 75, 5, 75, 25, "Avaa", " Avaa uuden tiedoston", true);
    BitBtn7 = button("BitBtn7", 150, 5, 75, 25, "Tallenna", " Tallenna", false);
    BitBtn8 = button("BitBtn8", 0, 5, 75, 25, "Uusi", " Tyhjent\xE4\xE4 kaikki kent\xE4t", false);

    Timer1 = make<plat::Timer>("Timer1");

    OpenDialog1 = make<plat::FileDialog>("OpenDialog1", plat::FileDialog::Mode::Open);
    OpenDialog1->DefaultExt = "txt";
    OpenDialog1->Filter = "Teksti tiedostot (*.txt)|*.txt";
    SaveDialog1 = make<plat::FileDialog>("SaveDialog1", plat::FileDialog::Mode::Save);
    SaveDialog1->Filter = "Teksti tiedostot (*txt)|*.TXT";
    PrintDialog1 = make<plat::PrintDialog>("PrintDialog1");
    PrinterSetupDialog1 = make<plat::PrinterSetupDialog>("PrinterSetupDialog1");

    Ehdotukset = make<plat::ToolWindow>("Ehdotukset");
    Ehdotukset->SetCaption("Ehdotukset");
    partnerPrefix = Ehdotukset->addEdit("partnerPrefix", velmo::PartnerPrefixCaption);
    partnerPrefix->SetHint(velmo::PartnerPrefixHint);
    partnerOrder =
        Ehdotukset->addComboBox("partnerOrder", velmo::PartnerOrderCaption, velmo::PartnerOrderNames);
    partnerOrder->SetHint(velmo::PartnerOrderHint);
    // The bar is filled in the order of the calls: prefix and order come before this break, the
    // three filters after it.
    Ehdotukset->newBarLine();
    cleanPartners = Ehdotukset->addCheckBox("cleanPartners", velmo::CleanPartnersCaption);
    cleanPartners->SetHint(velmo::CleanPartnersHint);
    baseFormPartners = Ehdotukset->addCheckBox("baseFormPartners", velmo::BaseFormPartnersCaption);
    baseFormPartners->SetHint(velmo::BaseFormPartnersHint);
    noNamePartners = Ehdotukset->addCheckBox("noNamePartners", velmo::NoNamePartnersCaption);
    noNamePartners->SetHint(velmo::NoNamePartnersHint);
}

void TForm1::createMenu() {
    MainMenu1 = make<plat::MainMenu>("MainMenu1");
    Tiedosto1 = MainMenu1->addMenu("Tiedosto1", "Tiedosto");
    Tulostimenasetukset1 = Tiedosto1->Add("Tulostimenasetukset1", "Tulostimen asetukset");
    Tulosta1 = Tiedosto1->Add("Tulosta1", "Tulosta");
    // A lone hyphen as caption is the customary mark of a separator line; N1 and N3 are made the
    // same way.
    N2 = Tiedosto1->Add("N2", "-");
    Sulje1 = Tiedosto1->Add("Sulje1", "Sulje");

    Muokkaa1 = MainMenu1->addMenu("Muokkaa1", "Muokkaa");
    Vielistaan1 = Muokkaa1->Add("Vielistaan1", "Vie listaan");
    Poistalistasta1 = Muokkaa1->Add("Poistalistasta1", "Poista listasta");
    // Starts disabled like BitBtn7. The constructor hands both to document as the two faces of the
    // Save command, so their first states should agree.
    Tallenna1 = Muokkaa1->Add("Tallenna1", "Tallenna");
    Tallenna1->SetShortCut(plat::ShortCut('S', plat::ssCtrl));
    Tallenna1->SetEnabled(false);
    Tallennatiedostoon1 = Muokkaa1->Add("Tallennatiedostoon1", "Tallenna nimell\xE4");
    Tallennatiedostoon1->SetEnabled(false);
    N1 = Muokkaa1->Add("N1", "-");
    Vaihdaylalatekstienpaikkaa1 =
        Muokkaa1->Add("Vaihdaylalatekstienpaikkaa1", "Vaihda yl\xE4/ala -tekstien paikkaa");
    Vaihdasanojenjrjestyskentss1 =
        Muokkaa1->Add("Vaihdasanojenjrjestyskentss1", "Vaihda sanojen j\xE4rjestys kent\xE4ss\xE4");
    N3 = Muokkaa1->Add("N3", "-");
    Ehdotukset1 = Muokkaa1->Add("Ehdotukset1", "Ehdotukset");
    // The 0 means no modifier keys: F2 alone, where Tallenna1 asks for Ctrl with S.
    Ehdotukset1->SetShortCut(plat::ShortCut(plat::vkF2, 0));

    Tietoja1 = MainMenu1->addMenu("Tietoja1", "Tietoja ");
    Tietojaohjelmasta1 = Tietoja1->Add("Tietojaohjelmasta1", "Tietoja ohjelmasta");
    Ohje1 = Tietoja1->Add("Ohje1", "Ohje");
}

void TForm1::setTabOrder() {
    // The position in this array is the tab position, from 0 for Edit1 to 11 for BitBtn8, whatever
    // the order of creation or the place on screen. A control put in the middle moves the later
    // ones on by one.
    plat::Control* order[] = {Edit1,   muunnanappi, BitBtn4, BitBtn5, tyhjenna, ListBox1,
                              BitBtn1, BitBtn2,     BitBtn3, BitBtn6, BitBtn7,  BitBtn8};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
        order[i]->SetTabOrder(i);
}

void TForm1::bindEvents() {
    // Turns a handler taking just the sender into a callable for an event. It captures this, so
    // the form must outlive whatever can still raise the event.
    auto on = [this](void (TForm1::*handler)(Sender)) {
        return [this, handler](Sender s) { (this->*handler)(s); };
    };
    Edit1->OnChange = on(&TForm1::Edit1Change);
    // Key events need lambdas of their own, since on fits handlers with a sender alone. The key
    // goes by reference, so what the handler writes to it reaches the caller.
    Edit1->OnKeyDown = [this](Sender s, std::uint16_t& key, plat::ShiftState shift) {
        Edit1KeyDown(s, key, shift);
    };
    Edit1->OnKeyPress = [this](Sender s, char& key) { Edit1KeyPress(s, key); };
    // The window's definition binds it too; it sees only characters typed while no control has
    // the focus, which go nowhere, so nothing shows what it decides.
    OnKeyPress = [this](Sender s, char& key) { Edit1KeyPress(s, key); };
    ListBox1->OnClick = on(&TForm1::ListBox1Click);
    ListBox1->OnDblClick = on(&TForm1::ListBox1DblClick);
    muunnanappi->OnClick = on(&TForm1::muunnanappiClick);
    tyhjenna->OnClick = on(&TForm1::tyhjennaClick);
    BitBtn1->OnClick = on(&TForm1::BitBtn1Click);
    BitBtn2->OnClick = on(&TForm1::BitBtn2Click);
    BitBtn3->OnClick = on(&TForm1::BitBtn3Click);
    BitBtn4->OnClick = on(&TForm1::BitBtn4Click);
    BitBtn5->OnClick = on(&TForm1::BitBtn5Click);
    BitBtn6->OnClick = on(&TForm1::BitBtn6Click);
    BitBtn7->OnClick = on(&TForm1::BitBtn7Click);
    BitBtn8->OnClick = on(&TForm1::BitBtn8Click);
    Timer1->OnTimer = on(&TForm1::Timer1Timer);

    Tulostimenasetukset1->OnClick = on(&TForm1::Tulostimenasetukset1Click);
    Tulosta1->OnClick = on(&TForm1::Tulosta1Click);
    Sulje1->OnClick = on(&TForm1::Sulje1Click);
    // Menu items share the buttons' handlers, so Sender may be either kind. createMenu disables
    // just the two save items, so a handler such as BitBtn2Click can run while its button is
    // disabled and must check its own conditions.
    Vielistaan1->OnClick = on(&TForm1::BitBtn2Click);
    Poistalistasta1->OnClick = on(&TForm1::BitBtn3Click);
    Tallenna1->OnClick = on(&TForm1::BitBtn7Click);
    Tallennatiedostoon1->OnClick = on(&TForm1::BitBtn1Click);
    Vaihdaylalatekstienpaikkaa1->OnClick = on(&TForm1::BitBtn4Click);
    Vaihdasanojenjrjestyskentss1->OnClick = on(&TForm1::BitBtn5Click);
    Tietojaohjelmasta1->OnClick = on(&TForm1::Tietojaohjelmasta1Click);
    Ohje1->OnClick = on(&TForm1::Ohje1Click);
    Ehdotukset1->OnClick = on(&TForm1::Ehdotukset1Click);
    Ehdotukset->OnDblClick = on(&TForm1::EhdotuksetDblClick);
    // The prefix, the order and the three filters lead to one handler, which has to read the state
    // of the whole bar; a control added to the bar needs binding here too.
    partnerPrefix->OnChange = on(&TForm1::partnerArrangementChange);
    partnerOrder->OnChange = on(&TForm1::partnerArrangementChange);
    for (plat::ToolCheckBox* filter : {cleanPartners, baseFormPartners, noNamePartners})
        filter->OnClick = on(&TForm1::partnerArrangementChange);
}
