/*
 * Answers whether a word is spelled right and how it can be read, through one backend shared by
 * the whole program. Unless another is set, that backend hands words to Voikko as wide strings and
 * turns its answers back into Windows-1252. The library is loaded once for the process and a
 * dictionary handle is opened once for each backend, both on first use; when either fails, the
 * answers are false or empty. A mutex in each backend guards its handle and its two caches of
 * earlier answers.
 */
#include "platform/speller/Speller.h"

#include "platform/codepage/CodePage.h"

#include <libvoikko/voikko.h>

#include <dlfcn.h>
#include <mutex>
#include <unordered_map>

namespace plat {
namespace {

// Voikko and the libraries beneath it are loaded on the first word asked about, not at start-up:
// the window does not need them to show.
struct VoikkoLibrary {
    decltype(&voikkoInit) init = nullptr;
    decltype(&voikkoTerminate) terminate = nullptr;
    decltype(&voikkoSpellUcs4) spell = nullptr;
    decltype(&voikkoAnalyzeWordUcs4) analyze = nullptr;
    decltype(&voikko_mor_analysis_value_ucs4) value = nullptr;
    decltype(&voikko_free_mor_analysis) freeAnalysis = nullptr;

    // Null when the library or one of its functions is missing.
    static const VoikkoLibrary* get() {
        // Built once even when several threads ask first; a failed load is kept too, so a library
        // installed later is noticed only after a restart.
        static const VoikkoLibrary library = load();
        return library.init ? &library : nullptr;
    }

private:
    template <class F> static void find(void* handle, const char* name, F& f) {
        f = reinterpret_cast<F>(dlsym(handle, name));
    }
    static VoikkoLibrary load() {
        VoikkoLibrary l;
        // Never unloaded: a handle may live until the program ends.
        void* handle = dlopen(VOIKKO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return l;
        find(handle, "voikkoInit", l.init);
        find(handle, "voikkoTerminate", l.terminate);
        find(handle, "voikkoSpellUcs4", l.spell);
        find(handle, "voikkoAnalyzeWordUcs4", l.analyze);
        find(handle, "voikko_mor_analysis_value_ucs4", l.value);
        find(handle, "voikko_free_mor_analysis", l.freeAnalysis);
        // init doubles as the mark of a complete table: with any function missing it is cleared,
        // get() returns null, and callers of a non-null table need not check single pointers.
        if (!l.terminate || !l.spell || !l.analyze || !l.value || !l.freeAnalysis)
            l.init = nullptr;
        return l;
    }
};

class VoikkoBackend : public SpellBackend {
public:
    explicit VoikkoBackend(std::string language) : language_(std::move(language)) {}
    ~VoikkoBackend() override {
        // A handle exists only if open() got a library, so get() cannot be null here.
        if (handle_)
            VoikkoLibrary::get()->terminate(handle_);
    }

    bool available() override {
        const std::lock_guard lock(mutex_);
        open();
        return handle_ != nullptr;
    }

    bool accepts(const std::string& word) override {
        // One handle for every thread that asks: Voikko's handle takes one caller at a time.
        const std::lock_guard lock(mutex_);
        open();
        if (!handle_ || word.empty())
            return false;
        // Typing asks for the same words again and again (the first word stays while the second
        // grows); the dictionary lookup is the expensive part.
        if (auto known = seen_.find(word); known != seen_.end())
            return known->second;
        const bool ok = VoikkoLibrary::get()->spell(handle_, wide(word).c_str()) == VOIKKO_SPELL_OK;
        // The cache is emptied whole when full: the 4097th different word clears 4096 answers and
        // is then stored alone.
        if (seen_.size() >= kMaxSeen)
            seen_.clear();
        seen_.emplace(word, ok);
        return ok;
    }

    std::vector<WordAnalysis> analyze(const std::string& word) override {
        const std::lock_guard lock(mutex_);
        open();
        if (!handle_ || word.empty())
            return {};
        if (auto known = analysed_.find(word); known != analysed_.end())
            return known->second;
        std::vector<WordAnalysis> readings;
        const VoikkoLibrary& voikko = *VoikkoLibrary::get();
        voikko_mor_analysis** all = voikko.analyze(handle_, wide(word).c_str());
        for (voikko_mor_analysis** a = all; a && *a; ++a) {
            std::string inflection = narrow(voikko.value(*a, "SIJAMUOTO"));
            const std::string number = narrow(voikko.value(*a, "NUMBER"));
            // "sisaolento" and "singular" become "sisaolento singular"; without a case the number
            // is dropped, leaving the text empty.
            if (!inflection.empty()) {
                inflection.push_back(' ');
                inflection.append(number);
            }
            readings.push_back({narrow(voikko.value(*a, "BASEFORM")), narrow(voikko.value(*a, "CLASS")),
                                narrow(voikko.value(*a, "STRUCTURE")), std::move(inflection)});
        }
        // The readings hold narrow's copies, so nothing points into the list once it is freed.
        if (all)
            voikko.freeAnalysis(all);
        if (analysed_.size() >= kMaxSeen)
            analysed_.clear();
        // A word without readings is stored as well, so asking again costs no second analysis.
        analysed_.emplace(word, readings);
        return readings;
    }

private:
    static constexpr std::size_t kMaxSeen = 4096;

    static std::wstring wide(const std::string& word) {
        std::wstring w;
        w.reserve(word.size());
        // Unsigned, so that bytes from 0x80 up, such as 0xE4 for "ä", do not turn negative before
        // the mapping.
        for (unsigned char c : word)
            w.push_back(static_cast<wchar_t>(win1252::toUnicode(c)));
        return w;
    }

    // An absent value is the empty text.
    static std::string narrow(const wchar_t* value) {
        std::string s;
        for (; value && *value; ++value)
            s.push_back(win1252::fromUnicode(static_cast<char32_t>(*value)));
        return s;
    }

    // Callers hold mutex_, since tried_ and handle_ have no other guard.
    void open() {
        if (tried_)
            return;
        // Set before the attempt, so a missing library or dictionary is not tried again for every
        // word.
        tried_ = true;
        const VoikkoLibrary* voikko = VoikkoLibrary::get();
        if (!voikko)
            return;
        const char* error = nullptr;
        handle_ = voikko->init(&error, language_.c_str(), nullptr);
    }

    std::string language_;
    bool tried_ = false;
    VoikkoHandle* handle_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<std::string, bool> seen_;
    std::unordered_map<std::string, std::vector<WordAnalysis>> analysed_;
};

// Made on first use; making it opens neither library nor dictionary.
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

std::vector<WordAnalysis> Speller::analyze(const std::string& word) {
    return backend()->analyze(word);
}

void Speller::setBackend(std::unique_ptr<SpellBackend> b) {
    // The assignment destroys the previous backend, and with a Voikko one its handle and caches.
    backend() = b ? std::move(b) : voikkoBackend("fi");
}

} // namespace plat
