#include "platform/speller/Speller.h"

#include "platform/text/Win1252.h"

#include <libvoikko/voikko.h>

#include <unordered_map>

namespace plat {
namespace {

class VoikkoBackend : public SpellBackend {
public:
    explicit VoikkoBackend(std::string language) : language_(std::move(language)) {}
    ~VoikkoBackend() override {
        if (handle_)
            voikkoTerminate(handle_);
    }

    bool available() override {
        open();
        return handle_ != nullptr;
    }

    bool accepts(const std::string& word) override {
        if (!available() || word.empty())
            return false;
        // Typing asks for the same words again and again (the first word stays while the second
        // grows); the dictionary lookup is the expensive part.
        if (auto known = seen_.find(word); known != seen_.end())
            return known->second;
        std::wstring wide;
        wide.reserve(word.size());
        for (unsigned char c : word)
            wide.push_back(static_cast<wchar_t>(win1252::toUnicode(c)));
        const bool ok = voikkoSpellUcs4(handle_, wide.c_str()) == VOIKKO_SPELL_OK;
        if (seen_.size() >= kMaxSeen)
            seen_.clear();
        seen_.emplace(word, ok);
        return ok;
    }

private:
    static constexpr std::size_t kMaxSeen = 4096;

    void open() {
        if (tried_)
            return;
        tried_ = true;
        const char* error = nullptr;
        handle_ = voikkoInit(&error, language_.c_str(), nullptr);
    }

    std::string language_;
    bool tried_ = false;
    VoikkoHandle* handle_ = nullptr;
    std::unordered_map<std::string, bool> seen_;
};

std::unique_ptr<SpellBackend>& backend() {
    static std::unique_ptr<SpellBackend> b = voikkoBackend("fi");
    return b;
}

} // namespace

std::unique_ptr<SpellBackend> voikkoBackend(const std::string& language) {
    return std::make_unique<VoikkoBackend>(language);
}

bool Speller::available() {
    return backend()->available();
}

bool Speller::accepts(const std::string& word) {
    return backend()->accepts(word);
}

void Speller::setBackend(std::unique_ptr<SpellBackend> b) {
    backend() = b ? std::move(b) : voikkoBackend("fi");
}

} // namespace plat
