#include "app/Batch.h"

#include "app/LineStream.h"
#include "platform/files/FileOps.h"
#include "platform/files/ProgramArguments.h"
#include "platform/speller/Speller.h"
#include "platform/text/Win1252.h"
#include "words/WordSources.h"
#include "words/WordTexts.h"

#include <QStringDecoder>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace velmo {

namespace {

// One line of text (Windows-1252, no line end) and its suggestions, as convertLines prints it.
void convertLine(std::string line, const Dictionary& dictionary, std::string& out) {
    // A tab would part the columns: it stands as a space.
    std::replace(line.begin(), line.end(), '\t', ' ');
    out += line;
    // As the entry holds it: upper case.
    for (const Suggestion& s : suggestionsFor(plat::win1252::upper(line), dictionary)) {
        out += '\t';
        out += s.result ? *s.result : CannotApplyText;
        out += '\t';
        out += marksText(s.words);
    }
    out += '\n';
}

// Line by line, so that a file put together from both kinds keeps its letters. A byte order mark
// is taken off the file's first line only.
std::string lineText(std::string_view bytes, bool first) {
    // Stateless: a character cut short by the end of the line is an error, not left for more.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | (first ? QStringDecoder::Flag::Default
                                                                 : QStringDecoder::Flag::ConvertInitialBom));
    const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? std::string(bytes) : plat::win1252::fromQt(text);
}

// Text as printOut writes it: the locale's encoding. In slices, so that a long line's output
// takes no Unicode copy of itself; each byte is a character of its own.
void appendPrinted(std::string_view text, std::string& out) {
    constexpr std::size_t kSlice = 64 * 1024;
    for (std::size_t at = 0; at < text.size(); at += kSlice) {
        const QByteArray bytes = plat::win1252::toQt(text.substr(at, kSlice)).toLocal8Bit();
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
}

// The word checks are most of the work and independent from line to line. Each thread holds a
// Voikko of its own, some megabytes of dictionary: three take the conversion well past a hundred
// thousand lines a second and keep it within its memory.
unsigned conversionThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 3u);
}

} // namespace

std::string convertLines(std::string_view text, const Dictionary& dictionary) {
    std::string out;
    out.reserve(text.size() * 8);
    while (!text.empty()) {
        // A line ends at CR, LF or CR LF, as in a list file.
        const std::size_t end = text.find_first_of("\r\n");
        convertLine(std::string(text.substr(0, end)), dictionary, out);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        text = text.substr(next);
    }
    return out;
}

int runConversion(const std::string& file) {
    const bool fromInput = file.empty() || file == "-";
    const std::string name = fromInput ? "-" : plat::argumentText(file);
    const int input = fromInput ? STDIN_FILENO : plat::fileops::open(file, O_RDONLY);
    if (input < 0) {
        plat::printError("velmo2: tiedostoa ei voi lukea: " + name + "\n");
        return 2;
    }
    struct Closer {
        int fd;
        ~Closer() {
            if (fd != STDIN_FILENO)
                plat::fileops::close(fd);
        }
    } closer{input};
    const bool checked = plat::Speller::available();
    if (!checked)
        plat::printError("velmo2: sanatarkistus puuttuu (voikko-fi ei ole asennettu)\n");
    // A reader gone (a closed pipe) is a write that fails, told as such, not a death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    LineStreamOptions options;
    options.threads = conversionThreads();
    // 16 KiB is thousands of words, no pair or phrase. The rules mark every word of each result,
    // so that a line's conversion takes some hundred times its length in memory (one of 256 KiB
    // took 60 MB): a longer line is cut, and told.
    options.maxLine = 16 * 1024;
    // The dictionary's headwords and the genre's words are words too, though Voikko lacks some.
    const std::shared_ptr<const Lexicon> words = checked ? markWords() : nullptr;
    // Each thread its own Voikko: one takes one caller at a time.
    const auto makeConverter = [checked, words]() -> LineConverter {
        return [dictionary = checked ? dictionaryOf(voikkoJudge({words})) : Dictionary{},
                printed = std::string()](std::string_view line, LinePlace place, std::string& out) mutable {
            std::string text = lineText(line, place.first);
            // A file of a byte order mark alone holds no line.
            if (place.first && !place.ended && text.empty() && !line.empty())
                return;
            printed.clear();
            convertLine(std::move(text), dictionary, printed);
            appendPrinted(printed, out);
        };
    };
    const auto tellCut = [&options](std::uint64_t line) {
        plat::printError("velmo2: rivi " + std::to_string(line) + " on yli " +
                         std::to_string(options.maxLine) +
                         " tavua pitk\xE4: pitkist\xE4 riveist\xE4 muunnetaan vain alku\n");
    };
    const LineStreamResult result = streamLines(input, STDOUT_FILENO, makeConverter, options, tellCut);
    switch (result.end) {
    case LineStreamResult::End::Done:
        return 0;
    case LineStreamResult::End::ReadFailed:
        plat::printError("velmo2: tiedostoa ei voi lukea: " + name + "\n");
        return 2;
    case LineStreamResult::End::WriteFailed:
        break;
    }
    plat::printError("velmo2: tulostetta ei voi kirjoittaa\n");
    return 1;
}

} // namespace velmo
