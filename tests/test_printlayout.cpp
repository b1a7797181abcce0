// The printer text device's layout: rows written as lines in, text runs and page breaks out,
// measured with a fixed-width font.

#include "platform/print/PrintLayout.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every character 10 pixels wide, "i" 3; text 12 high; average width 5, so tab stops every 40.
struct FixedMeasure : plat::TextMeasure {
    // The narrow "i" lets a row end between multiples of ten: "AAAiii" is 3 * 10 + 3 * 3 = 39
    // wide, one pixel short of the tab stop at 40.
    int width(std::string_view text) const override {
        int w = 0;
        for (char c : text)
            w += c == 'i' ? 3 : 10;
        return w;
    }
    int height(std::string_view) const override { return 12; }
    int averageCharWidth() const override { return 5; }
    // The step down for a row without text, where a row with text takes 14: after one empty row
    // the next text is at y 12.
    int fullCharHeight() const override { return 12; }
};

// Runs as "x,y:text", page breaks as "|".
struct Recorder : plat::PageSurface {
    std::vector<std::string> out;
    void drawText(int x, int y, std::string_view text) override {
        // The text is copied into a string of its own, so the record does not depend on how long
        // the view stays valid.
        out.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::string(text));
    }
    // Breaks go into the same list as the runs, so their place among the text is checked too.
    void newPage() override { out.push_back("|"); }
};

struct Case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> expected;
    int width = 100;
    int height = 100; // a text line is 14 high, so a page holds 100 / 14 - 1 = 6 of them
};

// Found by googletest through the namespace of Case; without it a failure would dump the struct's
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> repeat(const std::string& row, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), row);
}

// What n rows of "R" give on one page: linesAt(3) is "0,0:R", "0,14:R", "0,28:R". It knows no page
// breaks, so n may be at most 6 at the default height.
std::vector<std::string> linesAt(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("0," + std::to_string(14 * i) + ":R");
    return out;
}

// Takes a by value, so that the sum is built in a copy and adding a vector to itself would not
// insert a range into its own source.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two characters more than the 128 of one run, 1300 pixels in all. Defined before kCases, which
// copies it while being initialized.
const std::string k130(130, 'A');

// Tabs go strictly forward: from 40 the next stop is 80, and from 90 it is 120, past the edge at
// 100. A tab that ends its row there leaves an empty line, so the next row is at 14 + 12 = 26.
// Eight empty rows reach 96, still on the page; nine reach 108 and break it.
const Case kCases[] = {
    {"OneRowAtTheTopLeft", {"KUSTI"}, {"0,0:KUSTI"}},
    {"RowsOneALine", {"AA", "BB", "CC"}, {"0,0:AA", "0,14:BB", "0,28:CC"}},
    {"WideRowBreaksMidWordAtTheLastCharacterThatFits",
     {"KUSTI POLKEE KOTIIN", "X"},
     {"0,0:KUSTI POLK", "0,14:EE KOTIIN", "0,28:X"}},
    {"RowExactlyAsWideAsThePage", {"ABCDEFGHIJ", "X"}, {"0,0:ABCDEFGHIJ", "0,14:X"}},
    {"TabToTheNextStop", {"\tX", "A\tX", "AAAA\tX"}, {"40,0:X", "0,14:A", "40,14:X", "0,28:AAAA", "80,28:X"}},
    {"TabOnePixelShortOfAStopGoesToTheOneAfter", {"AAAiii\tX"}, {"0,0:AAAiii", "80,0:X"}},
    {"TabPastTheRightEdgeStartsANewLine", {"AAAAAAAAA\tX"}, {"0,0:AAAAAAAAA", "0,14:X"}},
    {"TabPastTheRightEdgeEndsTheLineItself", {"AAAAAAAAA\t", "X"}, {"0,0:AAAAAAAAA", "0,26:X"}},
    {"FormFeedGoesOnAtTheTopLeftOfANewPage", {"AB\fCD", "EF"}, {"0,0:AB", "|", "0,0:CD", "0,14:EF"}},
    {"CarriageReturnKeepsThePosition", {"ABC\rX", "Y"}, {"0,0:ABC", "30,0:X", "0,14:Y"}},
    {"EmptyRowAdvancesByTheCharacterHeight", {"", "A"}, {"0,12:A"}},
    {"EmptyRowsBreakThePageOnlyPastTheBottom",
     repeat("", 8) + std::vector<std::string>{"A"},
     {"0,96:A", "|"}},
    {"EmptyRowsPastTheBottomStartANewPage", repeat("", 9) + std::vector<std::string>{"A"}, {"|", "0,0:A"}},
    {"FullPageEndsWithAnEmptyPage", repeat("R", 6), linesAt(6) + std::vector<std::string>{"|"}},
    {"OneRowFewerGivesOnePage", repeat("R", 5), linesAt(5)},
    {"NextPageStartsAtTheTop", repeat("R", 7), linesAt(6) + std::vector<std::string>{"|", "0,0:R"}},
    {"LongRowGoesOnSeamlesslyAfterTheBuffer", {k130}, {"0,0:" + std::string(128, 'A'), "1280,0:AA"}, 2000},
    {"CharacterWiderThanThePageStandsAlone", {"AB"}, {"0,0:A", "0,14:B"}, 5},
};

class PrintLayoutTable : public ::testing::TestWithParam<Case> {};

TEST_P(PrintLayoutTable, RunsAndPageBreaks) {
    const Case& c = GetParam();
    FixedMeasure measure;
    Recorder paper;
    plat::PrintLayout layout(measure, paper, c.width, c.height);
    for (const std::string& row : c.rows)
        layout.writeLine(row);
    // Compared while the layout still exists and with no closing call, so the break after a full
    // page must have come by the end of the last writeLine.
    EXPECT_EQ(paper.out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layout, PrintLayoutTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
