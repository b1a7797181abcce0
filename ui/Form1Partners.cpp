// The partners in the suggestions window: while the entry holds one word, the rows below the rules
// show every word with which the careful rule gives two Finnish words, best first, or as the
// window's bar orders and filters them. The search runs off the window's thread; the bar arranges
// again what it found, without a search. Choosing a partner writes the pair into the entry as if
// typed.

#include "platform/Application.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/ToolWindow.h"
#include "platform/speller/Speller.h"
#include "ui/Form1.h"
#include "ui/Messages.h"
#include "words/PartnerFinder.h"
#include "words/WordSources.h"
#include "words/WordTexts.h"

#include <atomic>
#include <chrono>

using namespace velmo;

namespace {

enum Column { NameColumn, ResultColumn, WordsColumn };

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
    // The word the rows are for, and what was found for it (once found), in the finder's order.
    std::string word;
    bool found = false, wordList = true;
    std::vector<Partner> delivered;
    // What the rows show of them, as the bar arranges them.
    std::vector<Partner> shown;
    // Where the partner rows begin; how many of them are partners (none for a line that says
    // why there are none); whether they show what they are to show.
    int first = 0;
    std::size_t partnerRows = 0;
    bool written = false;
    // Set on the search's thread once the word lists are read: the word forms were missing.
    std::shared_ptr<std::atomic<bool>> noForms = std::make_shared<std::atomic<bool>>(false);
};

namespace {

// The one line in place of the partners: under way, none, or no word list.
std::vector<std::string> partnersLine(const std::string& result, const std::string& words) {
    return {kPartnersName, result, words};
}

} // namespace

void TForm1::showPartners(int ruleRows) {
    if (!partnerRows_) {
        partnerRows_ = std::make_shared<PartnerRows>();
        const WordSourcePaths paths = wordSources_;
        partnerRows_->finder = std::make_unique<PartnerFinder>(
            [paths, noForms = partnerRows_->noForms] {
                PartnerWords words = loadPartnerWords(paths);
                *noForms = !words.forms;
                return words.lexicon;
            },
            [](const std::shared_ptr<const Lexicon>&) { return partnerJudges()(); }, partnerThreads(),
            kTypingPause, [](std::function<void()> f) { plat::Application::instance().post(std::move(f)); });
    }
    PartnerRows& p = *partnerRows_;
    if (p.first != ruleRows)
        p.written = false;
    p.first = ruleRows;
    const std::string word = plat::Speller::available() ? oneWordOf(Edit1->Text()) : std::string();
    if (word.empty()) {
        p.finder->cancel();
        p.word.clear();
        p.partnerRows = 0;
        p.written = false;
        Ehdotukset->SetRowCount(ruleRows);
        Ehdotukset->setNote("");
        return;
    }
    if (word != p.word) {
        p.word = word;
        p.found = false;
        p.delivered.clear();
        p.shown.clear();
        p.written = false;
        p.finder->find(word, listWords(),
                       [this](const std::string& found, std::vector<Partner> partners, bool wordList) {
                           PartnerRows& rows = *partnerRows_;
                           if (found != rows.word)
                               return;
                           rows.found = true;
                           rows.wordList = wordList;
                           rows.delivered = std::move(partners);
                           arrangePartnerRows();
                           if (Ehdotukset->Visible())
                               showPartners(rows.first);
                       });
    }
    // A keystroke that changes neither the word nor what is shown of it writes nothing.
    if (p.written)
        return;
    p.written = true;
    p.partnerRows = 0;
    if (!p.found || !p.wordList || p.shown.empty()) {
        const std::vector<std::string> line = !p.found     ? partnersLine("haetaan\x85", "")
                                              : p.wordList ? partnersLine("ei pareja", "")
                                                           : partnersLine("", PartnerNoWordList);
        Ehdotukset->setRows(ruleRows, line);
        Ehdotukset->setNote(p.found && p.wordList ? partnersNote(0) : "");
        return;
    }
    std::vector<std::string> cells;
    cells.reserve(p.shown.size() * 3);
    for (const Partner& partner : p.shown) {
        cells.push_back(partner.word);
        cells.push_back(partner.result);
        cells.push_back(marksOf(partner));
    }
    Ehdotukset->setRows(ruleRows, std::move(cells));
    p.partnerRows = p.shown.size();
    Ehdotukset->setNote(partnersNote(p.shown.size()));
}

std::shared_ptr<const Lexicon> TForm1::listWords() {
    const int count = ListBox1->Items.Count();
    if (count > kListWordsUpTo) {
        listWords_.reset();
        listWordsChanges_.reset();
    } else if (listWordsChanges_ != ListBox1->Items.changes()) {
        std::vector<std::string> words;
        for (int i = 0; i < count; ++i)
            addRowWords(ListBox1->Items[i], words);
        listWords_ = std::make_shared<const Lexicon>(std::move(words), ListWord);
        listWordsChanges_ = ListBox1->Items.changes();
    }
    return listWords_;
}

std::string TForm1::partnersNote(std::size_t shown) const {
    const PartnerRows& p = *partnerRows_;
    // Without the word forms the search works on, and says once which package adds them.
    return PartnerCountText(shown, p.delivered.size()) + (*p.noForms ? "; " + PartnerNoWordForms : "");
}

void TForm1::arrangePartnerRows() {
    PartnerRows& p = *partnerRows_;
    p.written = false;
    PartnerFilter filter;
    filter.clean = cleanPartners->Checked();
    filter.baseFormsOnly = baseFormPartners->Checked();
    filter.noNames = noNamePartners->Checked();
    filter.prefix = partnerPrefix->Text();
    const auto order = static_cast<PartnerOrder>(partnerOrder->ItemIndex());
    p.shown = p.delivered;
    // What the finder delivers is in the first order, unfiltered.
    if (order != PartnerOrder::Apt || filter.clean || filter.baseFormsOnly || filter.noNames ||
        !filter.prefix.empty())
        arrangePartners(p.shown, order, filter);
}

void TForm1::partnerArrangementChange(Sender) {
    if (!partnerRows_ || !partnerRows_->found)
        return;
    arrangePartnerRows();
    if (!Ehdotukset->Visible())
        return;
    showPartners(partnerRows_->first);
    // The best of the new arrangement in sight.
    Ehdotukset->SetTopIndex(0);
}

bool TForm1::choosePartner(int row) {
    if (!partnerRows_ || row < partnerRows_->first)
        return false;
    // The line of a search under way or of none found has nothing to choose.
    const auto at = static_cast<std::size_t>(row - partnerRows_->first);
    if (at >= partnerRows_->partnerRows)
        return true;
    const std::string pair = partnerRows_->word + " " + partnerRows_->shown[at].word;
    // Typing goes on in the entry, and Alt+V adds the pair.
    activate();
    Edit1->SetFocus();
    Edit1->SetText(pair);
    Edit1->SetSelStart(static_cast<int>(pair.size()));
    return true;
}
