#pragma once
// The bookkeeping of a modal service's test seam, one shape for all of them: an answer set
// beforehand is taken by the next call in place of a person, once; one never taken can be dropped
// and says so; the record of the last call stays for a test to read.

#include <optional>
#include <utility>

namespace plat {

struct NoRecord {};

template <class Answer, class Record = NoRecord> class TestSeam {
public:
    void setNextAnswer(Answer answer) { next_ = std::move(answer); }
    // Whether an answer was waiting; it is gone either way.
    bool dropNextAnswer() { return std::exchange(next_, std::nullopt).has_value(); }
    // For the service: the answer set beforehand, taken; nothing when a person is to answer.
    std::optional<Answer> take() { return std::exchange(next_, std::nullopt); }

    // For the service: what this call is about, kept until the next call.
    Record& record(Record r) { return last_.emplace(std::move(r)); }
    const std::optional<Record>& last() const { return last_; }

private:
    std::optional<Answer> next_;
    std::optional<Record> last_;
};

} // namespace plat
