// Where a small window opens by its owner: beside it, above or below it where the screen has room,
// smaller where it has room only for that, and where it has none, over the least of the owner's
// controls and never over what must stay in sight; and how far it may grow.

#include "platform/Placement.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable points and rectangles in failure messages.
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << "," << p.y() << ")";
}
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}

namespace {

// Checks plat::placeBeside by its results: each case gives an owner, a screen and the top-left
// corner expected for a window of one fixed size. The first test leaves room on some side, so the
// window must clear the owner. The second leaves none, so the choice turns on the rectangles
// passed as controls. In both the window must stay wholly on the screen.
constexpr int kGap = 8;
const QSize kTool(382, 98);

TEST(PlacementTest, BesideAboveOrBelowWhereTheScreenHasRoom) {
    struct Case {
        const char* what;
        QRect screen;
        QRect owner;
        QPoint expected;
    };
    const std::vector<Case> cases = {
        {"right, tops level", QRect(0, 0, 1280, 1024), QRect(402, 309, 475, 406), QPoint(885, 309)},
        {"right of an owner dragged half off the screen", QRect(0, 0, 1280, 1024), QRect(-200, 40, 475, 406),
         QPoint(283, 40)},
        {"left where the right has no room", QRect(0, 0, 1280, 1024), QRect(800, 100, 475, 406),
         QPoint(800 - kGap - 382, 100)},
        {"above where neither side has room", QRect(0, 0, 853, 683), QRect(189, 138, 475, 406),
         QPoint(189, 138 - kGap - 98)},
        {"below where neither side nor above has", QRect(0, 0, 853, 683), QRect(189, 60, 475, 406),
         QPoint(189, 60 + 406 + kGap)},
        {"above, pushed onto the screen sideways", QRect(0, 0, 853, 683), QRect(-100, 300, 700, 300),
         QPoint(0, 300 - kGap - 98)},
        {"on a screen that does not start at 0", QRect(1280, 0, 1280, 1024), QRect(1682, 309, 475, 406),
         QPoint(2165, 309)},
    };
    for (const Case& c : cases) {
        const QPoint at = plat::placeBeside(c.owner, kTool, kTool, c.screen, {c.owner}, {}, kGap).topLeft();
        EXPECT_EQ(at, c.expected) << c.what;
        const QRect placed(at, kTool);
        EXPECT_TRUE(c.screen.contains(placed)) << c.what;
        EXPECT_FALSE(placed.intersects(c.owner)) << c.what;
    }
}

TEST(PlacementTest, WithoutRoomItCoversTheLeastOfTheControls) {
    // The owner fills a small screen but for 53 pixels above and below.
    const QRect screen(0, 0, 640, 512);
    const QRect owner(82, 53, 475, 406);
    const QRect caption(82, 53, 475, 41);
    const QRect buttons(82, 94, 475, 30);
    const QRect statusBar(83, 440, 473, 20);
    struct Case {
        const char* what;
        std::vector<QRect> controls;
        QPoint expected;
    };
    const std::vector<Case> cases = {
        {"controls at the top: at the bottom", {caption, buttons, statusBar}, QPoint(82, 512 - 98)},
        {"controls below the caption: at the top", {QRect(82, 140, 475, 319)}, QPoint(82, 0)},
        {"controls on the left: on the right", {QRect(82, 53, 200, 406)}, QPoint(640 - 382, 53)},
    };
    for (const Case& c : cases) {
        const QPoint at = plat::placeBeside(owner, kTool, kTool, screen, c.controls, {}, kGap).topLeft();
        EXPECT_EQ(at, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(QRect(at, kTool))) << c.what;
    }
}

// A window that has grown with its rows, on a screen of 960 x 600 (1920 x 1200 at twice the scale).
TEST(PlacementTest, WhereNoSideHasRoomForItsSizeItIsMadeShorterElseNarrower) {
    const QRect screen(0, 0, 960, 600);
    const QSize grown(382, 250), least(285, 70);
    struct Case {
        const char* what;
        QRect owner;
        QRect expected;
    };
    const std::vector<Case> cases = {
        {"shorter above", QRect(243, 110, 475, 400), QRect(243, 0, 382, 110 - kGap)},
        {"shorter below where above has not room for two rows", QRect(243, 60, 475, 400),
         QRect(243, 460 + kGap, 382, 600 - 460 - kGap)},
        {"narrower on the right where neither above nor below has", QRect(100, 40, 480, 520),
         QRect(580 + kGap, 40, 960 - 580 - kGap, 250)},
        {"narrower on the left", QRect(308, 40, 475, 520), QRect(0, 40, 308 - kGap, 250)},
    };
    for (const Case& c : cases) {
        const QRect placed = plat::placeBeside(c.owner, grown, least, screen, {c.owner}, {}, kGap);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(placed)) << c.what;
        EXPECT_FALSE(placed.intersects(c.owner)) << c.what;
    }
}

TEST(PlacementTest, WithoutRoomItCoversNothingThatMustStayInSightWhereItCan) {
    const QRect screen(0, 0, 640, 512);
    const QRect owner(82, 53, 475, 406);
    const QRect caption(82, 53, 475, 20), entry(90, 100, 201, 21), picture(82, 300, 475, 150);
    const QRect statusBar(83, 440, 473, 18);
    struct Case {
        const char* what;
        std::vector<QRect> keepFree;
        QPoint expected;
    };
    const std::vector<Case> cases = {
        // On the right it would cover the least, but over the caption and the entry.
        {"the caption and the entry in sight: at the bottom", {caption, entry}, QPoint(82, 512 - 98)},
        {"no place without: the least covered", {caption, entry, statusBar}, QPoint(640 - 382, 53)},
    };
    for (const Case& c : cases) {
        const QRect placed = plat::placeBeside(owner, kTool, kTool, screen,
                                               {caption, entry, picture, statusBar}, c.keepFree, kGap);
        EXPECT_EQ(placed.topLeft(), c.expected) << c.what;
        EXPECT_EQ(placed.size(), kTool) << c.what;
    }
}

TEST(PlacementTest, WhereThePlacesCoverAlikeTheFirstInTheOrderIsTaken) {
    // The owner fills a small screen but for 53 pixels above and below and 82 at either side.
    const QRect screen(0, 0, 640, 512);
    const QRect owner(82, 53, 476, 406);
    struct Case {
        const char* what;
        std::vector<QRect> controls;
        QPoint expected;
    };
    const std::vector<Case> cases = {
        {"no controls: on the right", {}, QPoint(640 - 382, 53)},
        // Pushed onto the screen, the places above and below cover 45 rows of it, either side 300
        // columns.
        {"a control filling the owner: at the top", {owner}, QPoint(82, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::placeBeside(owner, kTool, kTool, screen, c.controls, {}, kGap).topLeft(), c.expected)
            << c.what;
}

TEST(PlacementTest, AWindowGrowsDownToTheScreensEdgeOrWhatMustStayInSight) {
    const QRect screen(0, 0, 960, 600);
    const QRect caption(243, 110, 475, 30);
    struct Case {
        const char* what;
        QRect frame;
        int tallest;
    };
    const std::vector<Case> cases = {
        {"above the owner: to its caption", QRect(243, 0, 382, 60), 110},
        {"beside the owner: to the screen's edge", QRect(0, 0, 200, 60), 600},
        {"under the caption already: to the screen's edge", QRect(243, 200, 382, 60), 400},
        {"past the screen's edge already: as tall as it is", QRect(0, 500, 200, 150), 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::tallestBelow(c.frame, screen, {caption}), c.tallest) << c.what;
}

} // namespace
