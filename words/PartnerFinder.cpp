/*
 * Runs partner searches one after another on a single thread that sleeps until find() leaves a
 * job. The caller's thread and the search thread share one State: its mutex guards the current
 * job, the waiting job and the stop flag, while each job's cancelled flag is atomic so that a
 * running search can read it without the lock. A finished search goes through the deliver
 * function, and the function handed over checks again that its job is still the current one before
 * it calls found.
 */
#include "words/PartnerFinder.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmo {

struct PartnerFinder::State {
    struct Job {
        std::string word;
        std::shared_ptr<const Lexicon> userWords;
        Found found;
        std::atomic<bool> cancelled = false;
    };

    WordListReader readWordList;
    JudgeMaker judges;
    unsigned threads = 1;
    std::chrono::milliseconds pause{};
    Deliver deliver;

    mutable std::mutex mutex;
    std::condition_variable wake;
    // The newest request until its result is handed back, and the one the thread has yet to take.
    std::shared_ptr<Job> current, waiting;
    bool stopping = false;
    std::thread thread;

    void run(const std::weak_ptr<State>& self) {
        std::shared_ptr<const Lexicon> wordList;
        // Made once: a new Voikko for each thread of each search would cost more than many checks.
        std::vector<WordJudge> judged;
        bool ready = false;
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || waiting; });
                // A word still being typed is not looked for: the search starts once the keys
                // have paused, and each newer word starts the pause again.
                for (auto asked = waiting; !stopping; asked = waiting) {
                    // With a pause of 200 ms, a word asked for at 0 ms and a newer one at 150 ms,
                    // the first wait ends at 150 ms and the next runs until 350 ms.
                    wake.wait_for(lock, pause, [&] { return stopping || waiting != asked; });
                    if (waiting == asked)
                        break;
                }
                if (stopping)
                    return;
                // cancel() may have emptied waiting during the pause, so the job can be null here;
                // the thread then goes back to sleep.
                job = std::move(waiting);
                if (!job)
                    continue;
            }
            // Put off until the first job, and done once even when the reader returns nothing: the
            // list is not tried again.
            if (!ready) {
                wordList = readWordList();
                for (unsigned t = 0; t < threads; ++t)
                    judged.push_back(judges(wordList));
                ready = true;
            }
            std::vector<Partner> partners;
            if (wordList) {
                std::vector<const Lexicon*> lexicons = {wordList.get()};
                if (job->userWords)
                    lexicons.push_back(job->userWords.get());
                partners = findPartners(job->word, lexicons, judged, &job->cancelled);
                if (job->cancelled)
                    continue;
                arrangePartners(partners);
            }
            // The function holds only a weak pointer to the state, since it may run after the
            // finder is gone.
            deliver([self, job, partners = std::move(partners), found = wordList != nullptr]() mutable {
                const auto state = self.lock();
                if (!state)
                    return;
                {
                    std::lock_guard lock(state->mutex);
                    // A newer find() or a cancel() may have come between the delivery and this
                    // run.
                    if (job->cancelled || state->current != job)
                        return;
                    state->current.reset();
                }
                // Called with the lock released and current already cleared, so found may itself
                // call find() and busy() no longer counts this job.
                job->found(job->word, std::move(partners), found);
            });
        }
    }
};

PartnerFinder::PartnerFinder(WordListReader readWordList, JudgeMaker judges, unsigned threads,
                             std::chrono::milliseconds pause, Deliver deliver)
    : state_(std::make_shared<State>()) {
    state_->readWordList = std::move(readWordList);
    state_->judges = std::move(judges);
    state_->threads = threads;
    state_->pause = pause;
    state_->deliver = std::move(deliver);
    // The raw pointer is enough for the thread, because the destructor joins it before the state
    // is let go.
    state_->thread =
        std::thread([state = state_.get(), self = std::weak_ptr<State>(state_)] { state->run(self); });
}

PartnerFinder::~PartnerFinder() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        if (state_->current)
            state_->current->cancelled = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
}

void PartnerFinder::find(const std::string& word, std::shared_ptr<const Lexicon> userWords, Found found) {
    auto job = std::make_shared<State::Job>();
    job->word = word;
    job->userWords = std::move(userWords);
    job->found = std::move(found);
    {
        std::lock_guard lock(state_->mutex);
        if (state_->current)
            state_->current->cancelled = true;
        state_->current = job;
        state_->waiting = job;
    }
    state_->wake.notify_all();
}

void PartnerFinder::cancel() {
    std::lock_guard lock(state_->mutex);
    if (state_->current)
        state_->current->cancelled = true;
    state_->current.reset();
    state_->waiting.reset();
}

bool PartnerFinder::busy() const {
    std::lock_guard lock(state_->mutex);
    return state_->current != nullptr;
}

} // namespace velmo
