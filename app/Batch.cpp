#include "app/Batch.h"

#include "platform/files/ProgramArguments.h"
#include "platform/speller/Speller.h"
#include "platform/text/Win1252.h"
#include "words/WordSources.h"
#include "words/WordTexts.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace velmo {

namespace {

// The whole of a file, or nothing when it cannot be read.
std::optional<std::string> readAll(std::FILE* f) {
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    if (std::ferror(f))
        return std::nullopt;
    return bytes;
}

} // namespace

std::string textOfBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Line by line, so that a file put together from both kinds keeps its letters.
    for (bool first = true; !bytes.empty(); first = false) {
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(0, next);
        bytes.remove_prefix(next);
        // A byte order mark counts only at the start of the file.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            first ? QStringDecoder::Flag::Default : QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
        out += utf8.hasError() ? std::string(line) : plat::win1252::fromQt(text);
    }
    return out;
}

std::string convertLines(std::string_view text, const Dictionary& dictionary) {
    std::string out;
    out.reserve(text.size() * 8);
    while (!text.empty()) {
        // A line ends at CR, LF or CR LF, as in a list file.
        const std::size_t end = text.find_first_of("\r\n");
        // A tab would part the columns: it stands as a space.
        std::string line(text.substr(0, end));
        std::replace(line.begin(), line.end(), '\t', ' ');
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        text = text.substr(next);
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
    return out;
}

int runConversion(const std::string& file) {
    const bool fromInput = file.empty() || file == "-";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(
        fromInput ? nullptr : std::fopen(file.c_str(), "rb"), &std::fclose);
    std::optional<std::string> bytes;
    if (fromInput)
        bytes = readAll(stdin);
    else if (opened)
        bytes = readAll(opened.get());
    if (!bytes) {
        const std::string name = fromInput ? "-" : plat::win1252::fromQt(QString::fromLocal8Bit(file));
        plat::printError("velmo2: tiedostoa ei voi lukea: " + name + "\n");
        return 2;
    }
    Dictionary dictionary;
    if (plat::Speller::available())
        dictionary = voikkoDictionary();
    else
        plat::printError("velmo2: sanatarkistus puuttuu (voikko-fi ei ole asennettu)\n");
    if (!plat::printOut(convertLines(textOfBytes(*bytes), dictionary))) {
        plat::printError("velmo2: tulostetta ei voi kirjoittaa\n");
        return 1;
    }
    return 0;
}

} // namespace velmo
