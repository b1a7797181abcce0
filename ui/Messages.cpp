/*
 * Holds the Finnish texts that the windows and message boxes show, and builds the few that depend
 * on a value. The fixed texts are namespace-scope strings filled during static initialisation, so
 * a static initialiser in another source file cannot count on them being filled yet. The functions
 * put a partner count, a rule or a row into words. A rule's name and its explanation both come
 * from ruleText, so a new rule needs its texts in that one place.
 */
#include "ui/Messages.h"

// Non-ASCII letters are written as their Windows-1252 bytes; a literal is split where a hex
// digit follows an escape so that the escape ends there.

namespace velmo {

const std::string AboutText =
    "HUOM! Ohjelman tekij\xE4 ei ole vastuussa mihink\xE4\xE4n menetykseen,\n"
    "kuluihin tai mink\xE4\xE4nlaiselle vahingolle, oli se sitten suora, ep\xE4suora\n"
    "tai seurausta ohjelman rakenteesta, oikein tai v\xE4\xE4rink\xE4yt\xF6st\xE4 johtuvaa.\n"
    " \n"
    "Tiukkapipoiset: Lomakkeen oikeassa yl\xE4kulmassa on x-painike...\n"
    "paina sit\xE4.";

// The break after "n\xE4" shows the splitting at work: the next letter is e, a hex digit, so an
// unbroken literal would read the escape as \xE4e, which does not fit in a char.
const std::string HelpText = "Kirjoita kaksi sanaa ylemp\xE4\xE4n kentt\xE4\xE4n. \n"
                             "J\xE4t\xE4 sanojen v\xE4liin yksi v\xE4lily\xF6nti. \n"
                             "Muokkaa sanat ja vie listaan.\n"
                             " \n"
                             "Kahta t\xE4ysin samaa rivi\xE4 ei voi vied\xE4 listaan.\n"
                             "Jos listasta l\xF6ytyy jo sanat, lista\n"
                             "vieritt\xE4\xE4 rivin n\xE4kyville ja valitsee sen.\n"
                             " \n"
                             "Muokkauskentt\xE4\xE4n ei voi laittaa kuin yhden v\xE4lily\xF6nnin,\n"
                             "eik\xE4 numeroita liioin hyv\xE4ksyt\xE4.\n"
                             "Jos kuitenkin tarvitset v\xE4lily\xF6nti\xE4, k\xE4yt\xE4 alaviivaa.\n"
                             " \n"
                             "Numeron\xE4ppimen 8 ja 2 vaihtaa yl\xE4- ja  alakent\xE4t kesken\xE4\xE4n.\n"
                             "Numeron\xE4ppimen 4 ja 6 vaihtaa sanojen paikkaa kesken\xE4\xE4n.\n"
                             " \n"
                             "Listasta voit vied\xE4 rivin leikep\xF6yd\xE4lle tuplaklikkaamalla.\n"
                             "Kerran klikkaamalla n\xE4"
                             "et tilarivilt\xE4 sen sananmuunnoksena.\n"
                             " \n"
                             "Muista tallentaa, ennen kuin suljet ohjelman!.\n"
                             " \n"
                             "Ohjelma muuntaa ns. absoluuttiset \"samut\" oikein,\n"
                             "on kuitenkin paljon samuilta kuulostavia sanoja jotka\n"
                             "k\xE4\xE4ntyv\xE4t mieless\xE4 oikein, mutta ei ohjelmassa.\n"
                             "Voit siit\xE4 huolimatta ker\xE4t\xE4 my\xF6s n\xE4it\xE4 listalle.\n"
                             "Kyll\xE4 suomenkieli on rikasta!";

const std::string MsgRepeatedRow =
    "Hetkinen... Listassa on jo t\xE4ysin sama rivi ?? Ei vied\xE4 listaan...eih\xE4n?!!! ";
const std::string MsgEmptyEntry = "H\xF6h?... ei voi vied\xE4 listaan, kentt\xE4 on tyhj\xE4 ?!!";
const std::string MsgNoSelection = "Et valinnut poistettavaa rivi\xE4!?";

// A partner's row sits under the first title too, so it names both.
const std::string SuggestionRuleTitle = "S\xE4\xE4nt\xF6 tai pari";
const std::string SuggestionResultTitle = "Tulos";
const std::string SuggestionWordsTitle = "Suomen sanoja";
// The letters after & in the bar's five captions (A, J, s, p, e) all differ; a caption that reused
// one would make that key ambiguous.
const std::string PartnerPrefixCaption = "&Alkaa:";
const std::string PartnerPrefixHint = "N\xE4ytt\xE4\xE4 vain parit, jotka alkavat n\xE4ill\xE4 kirjaimilla";
const std::string PartnerOrderCaption = "&J\xE4rjestys:";
const std::string PartnerOrderHint =
    "Osuvin: rivot ja k\xE4ytetyt sanat ensin, alut vaihdellen; lyhin: lyhyimm\xE4t tulokset ensin; "
    "aakkosj\xE4rjestys: parit aakkosj\xE4rjestyksess\xE4";
// arrangePartnerRows casts the index chosen in the bar straight to PartnerOrder, so a name moved
// here without its enumerator would stand for a different order.
const std::vector<std::string> PartnerOrderNames = {"osuvin", "lyhin", "aakkosj\xE4rjestys"};
const std::string CleanPartnersCaption = "&siistit";
const std::string CleanPartnersHint = "Ei pareja eik\xE4 tuloksia, joissa on rivoja sanoja";
const std::string BaseFormPartnersCaption = "vain &perusmuodot";
const std::string BaseFormPartnersHint = "Vain tulokset, joiden molemmat sanat ovat perusmuodossa";
const std::string NoNamePartnersCaption = "ei &erisnimi\xE4";
const std::string NoNamePartnersHint = "Ei tuloksia, joissa on erisnimi";

// Finnish takes the singular only after 1: 1 of 1 gives "1 pari", 0 of 0 gives "0 paria".
std::string PartnerCountText(std::size_t shown, std::size_t found) {
    std::string text = std::to_string(shown);
    text.append(shown == 1 ? " pari" : " paria");
    // The total is added only when the bar's filters hide something: 3 shown of 10 found ends in
    // "10:st\xE4", while 10 of 10 names the number once.
    if (shown != found)
        text.append(" ").append(std::to_string(found)).append(":st\xE4");
    return text;
}

const std::string MsgEmptyPrintList = "Kr\xF6h\xF6m!...Listassa ei ole rivi\xE4k\xE4\xE4n...\n"
                                      "mit\xE4 pit\xE4isi tulostaa????";

namespace {

// Both pointers refer to string literals, which last for the whole run, so the struct can be
// returned by value with nothing to free.
struct RuleText {
    const char* name;
    const char* about;
};

RuleText ruleText(Rule rule) {
    // There is no default case, so a compiler can warn when a new Rule is left without texts.
    switch (rule) {
    case Rule::TwoLetters:
        return {"Kaksi kirjainta",
                "Sanojen kaksi ensimm\xE4ist\xE4 kirjainta vaihtavat paikkaa, kuten p\xE4\xE4ikkunassa."};
    case Rule::Careful:
        return {"Tarkka",
                "Alkukonsonantit ja ensimm\xE4inen vokaali vaihtavat paikkaa; vokaalin pituus pysyy ja "
                "vokaalisointu korjataan."};
    case Rule::Consonants:
        return {"Konsonantit", "Vain alkukonsonantit vaihtavat paikkaa; vokaalit pysyv\xE4t."};
    case Rule::Syllable:
        return {
            "Tavu",
            "Alkukonsonantit ja koko ensimm\xE4inen vokaalijono vaihtavat paikkaa; vokaalisointu korjataan."};
    }
    // Reached only by a value that no case handles. The strings are empty and not null, because
    // the callers build a std::string from them.
    return {"", ""};
}

} // namespace

std::string SuggestionName(const Suggestion& suggestion) {
    const std::string name = ruleText(suggestion.rule).name;
    return suggestion.outerWords ? name + " (reunasanat)" : name;
}

std::string SuggestionAbout(const Suggestion& suggestion) {
    const RuleText text = ruleText(suggestion.rule);
    if (!suggestion.outerWords)
        return text.about;
    // Explains the outer-word variant by pointing to the plain rule's row by name, so
    // Rule::Syllable begins with Kuten "Tavu". The explicit std::string is needed because two char
    // pointers cannot be joined with +.
    return std::string("Kuten \"") + text.name +
           "\", mutta lauseen ensimm\xE4iselle ja viimeiselle sanalle; v\xE4lisanat pysyv\xE4t.";
}

// The row goes into the question unchanged, so its bytes must be Windows-1252 like the text around
// it.
std::string RemoveQuestion(const std::string& row) {
    return "Poistetaanko " + row + " rivi ??";
}

} // namespace velmo
