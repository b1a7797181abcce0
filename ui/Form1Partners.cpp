// The partners in the suggestions window: while the entry holds one word, the rows below the rules
// show the words with which the careful rule gives two Finnish words, best first. The search runs
// off the window's thread; choosing a partner writes the pair into the entry as if typed.

#include "platform/Application.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/ToolWindow.h"
#include "platform/speller/Speller.h"
#include "ui/Form1.h"
#include "words/PartnerFinder.h"
#include "words/WordSources.h"
#include "words/WordTexts.h"

#include <optional>

using namespace velmo;

namespace {

enum Column { NameColumn, ResultColumn, WordsColumn };

// More rows than a window shows add nothing but work on every keystroke; the command line lists
// them all.
constexpr std::size_t kShownPartners = 40;

const char* const kPartnersName = "Parit";

// Long enough that a word still being typed is not looked for, short enough to go unnoticed.
constexpr std::chrono::milliseconds kTypingPause{60};

// Both result words passed the check: each is one of the genre's words, a name or a word.
std::string marksOf(const Partner& p) {
    const auto mark = [&](int i) {
        return (p.sources[i] & GenreWord) ? WordMark::Genre
               : p.kinds[i].nameOnly      ? WordMark::Name
                                          : WordMark::Yes;
    };
    return marksText({mark(0), mark(1)});
}

// The entry's one word: nothing after it, or a space and nothing yet; empty for anything else.
std::string oneWordOf(std::string text) {
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    return partnerWordProblem(text) == PartnerWordProblem::None ? text : std::string();
}

} // namespace

struct TForm1::PartnerRows {
    std::unique_ptr<PartnerFinder> finder;
    // The word the rows are for, and what was found for it (once found).
    std::string word;
    bool found = false, wordList = true;
    std::vector<Partner> partners;
    // Where the partner rows begin, and how many partners they show.
    int first = 0;
    std::size_t shown = 0;
    // The list's words, and the list's count of changes when they were gathered.
    std::shared_ptr<const Lexicon> listWords;
    std::optional<std::uint64_t> listChanges;
};

void TForm1::showPartners(int ruleRows) {
    if (!partnerRows_) {
        partnerRows_ = std::make_shared<PartnerRows>();
        const WordSourcePaths paths = wordSources_;
        partnerRows_->finder = std::make_unique<PartnerFinder>(
            [paths] { return loadPartnerWords(paths).lexicon; },
            [](const std::shared_ptr<const Lexicon>&) { return partnerJudges()(); }, partnerThreads(),
            kTypingPause, [](std::function<void()> f) { plat::Application::instance().post(std::move(f)); });
    }
    PartnerRows& p = *partnerRows_;
    p.first = ruleRows;
    p.shown = 0;
    const std::string word = plat::Speller::available() ? oneWordOf(Edit1->Text()) : std::string();
    if (word.empty()) {
        p.finder->cancel();
        p.word.clear();
        Ehdotukset->SetRowCount(ruleRows);
        return;
    }
    if (word != p.word) {
        p.word = word;
        p.found = false;
        p.partners.clear();
        const int count = ListBox1->Items.Count();
        if (count > kListWordsUpTo) {
            p.listWords.reset();
            p.listChanges.reset();
        } else if (p.listChanges != ListBox1->Items.changes()) {
            std::vector<std::string> words;
            for (int i = 0; i < count; ++i)
                addRowWords(ListBox1->Items[i], words);
            p.listWords = std::make_shared<const Lexicon>(std::move(words), ListWord);
            p.listChanges = ListBox1->Items.changes();
        }
        p.finder->find(word, p.listWords,
                       [this](const std::string& found, std::vector<Partner> partners, bool wordList) {
                           PartnerRows& rows = *partnerRows_;
                           if (found != rows.word)
                               return;
                           rows.found = true;
                           rows.wordList = wordList;
                           rows.partners = std::move(partners);
                           if (Ehdotukset->Visible())
                               showPartners(rows.first);
                       });
    }
    if (!p.found) {
        Ehdotukset->SetRowCount(ruleRows + 1);
        Ehdotukset->setCell(ruleRows, NameColumn, kPartnersName);
        Ehdotukset->setCell(ruleRows, ResultColumn, "haetaan\x85");
        Ehdotukset->setCell(ruleRows, WordsColumn, "");
        return;
    }
    if (!p.wordList || p.partners.empty()) {
        Ehdotukset->SetRowCount(ruleRows + 1);
        Ehdotukset->setCell(ruleRows, NameColumn, kPartnersName);
        Ehdotukset->setCell(ruleRows, ResultColumn, p.wordList ? "ei pareja" : "");
        Ehdotukset->setCell(ruleRows, WordsColumn, p.wordList ? "" : PartnerNoWordList);
        return;
    }
    p.shown = std::min(p.partners.size(), kShownPartners);
    const bool more = p.partners.size() > p.shown;
    Ehdotukset->SetRowCount(ruleRows + static_cast<int>(p.shown) + (more ? 1 : 0));
    for (std::size_t i = 0; i < p.shown; ++i) {
        const int row = ruleRows + static_cast<int>(i);
        Ehdotukset->setCell(row, NameColumn, p.partners[i].word);
        Ehdotukset->setCell(row, ResultColumn, p.partners[i].result);
        Ehdotukset->setCell(row, WordsColumn, marksOf(p.partners[i]));
    }
    if (more) {
        const int row = ruleRows + static_cast<int>(p.shown);
        Ehdotukset->setCell(row, NameColumn, "");
        Ehdotukset->setCell(row, ResultColumn,
                            "\x85 ja " + std::to_string(p.partners.size() - p.shown) +
                                " muuta (velmo2 --parit)");
        Ehdotukset->setCell(row, WordsColumn, "");
    }
}

bool TForm1::choosePartner(int row) {
    if (!partnerRows_ || row < partnerRows_->first)
        return false;
    // The line of a search under way, of none found or of more partners has nothing to choose.
    if (row >= partnerRows_->first + static_cast<int>(partnerRows_->shown))
        return true;
    const std::string pair = partnerRows_->word + " " +
                             partnerRows_->partners[static_cast<std::size_t>(row - partnerRows_->first)].word;
    // Typing goes on in the entry, and Alt+V adds the pair.
    activate();
    Edit1->SetFocus();
    Edit1->SetText(pair);
    Edit1->SetSelStart(static_cast<int>(pair.size()));
    return true;
}
