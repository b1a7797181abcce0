#pragma once
// Partner searches off the caller's thread: one search at a time on a thread of its own, a newer
// request cancelling an older one, the results handed back to the caller's thread by a function
// of its choosing (the window's message loop). Typing never waits for a search, nor for the word
// list, which that thread reads before its first search.

#include "engine/Partners.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmo {

class PartnerFinder {
public:
    // The ranked partners of the word asked for; wordList false (and no partners) when the word
    // list could not be read.
    using Found = std::function<void(const std::string& word, std::vector<Partner> partners, bool wordList)>;
    // Read once, on the search's thread; nothing when it cannot be read.
    using WordListReader = std::function<std::shared_ptr<const Lexicon>()>;
    // A judge of words for the word list read (nothing when there is none), for one thread.
    using JudgeMaker = std::function<WordJudge(const std::shared_ptr<const Lexicon>& wordList)>;

    // Runs a function on the caller's thread, later; the function may outlive the finder.
    using Deliver = std::function<void(std::function<void()>)>;

    // The judges of words are made on the search's threads. A search starts once no newer word
    // has come for pause, so that a word still being typed is not looked for.
    PartnerFinder(WordListReader readWordList, JudgeMaker judges, unsigned threads,
                  std::chrono::milliseconds pause, Deliver deliver);
    // Cancels what runs and waits for its thread.
    ~PartnerFinder();
    PartnerFinder(const PartnerFinder&) = delete;
    PartnerFinder& operator=(const PartnerFinder&) = delete;

    // Looks for word's partners in the word list and then userWords, which also rank them; found
    // runs once delivered on the caller's thread, unless a later find() or cancel() came first.
    void find(const std::string& word, std::shared_ptr<const Lexicon> userWords, Found found);
    void cancel();
    // Whether a search is asked for or running and its result not yet handed back.
    bool busy() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace velmo
