// Where a small window opens by its owner: beside it, above or below it where the screen has room,
// and where it has none, over the least of the owner's controls.

#include "platform/Placement.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable points in failure messages.
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << "," << p.y() << ")";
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
    // Right is tried before left, then above, then below. With the gap, a side needs 390 free
    // pixels and above or below needs 106. In the first case 402 + 475 + 8 = 885, and 885 + 382 =
    // 1267 still fits in 1280.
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
        const QPoint at = plat::placeBeside(c.owner, kTool, c.screen, {c.owner}, kGap);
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
    // At the bottom the window covers 20 rows of the status bar, at the top 45 rows of caption and
    // buttons. With controls on the left, x = 258 overlaps them by 24 columns (282 - 258) over 98
    // rows, less than the 200 by 45 covered at the top or bottom.
    const std::vector<Case> cases = {
        {"controls at the top: at the bottom", {caption, buttons, statusBar}, QPoint(82, 512 - 98)},
        {"controls below the caption: at the top", {QRect(82, 140, 475, 319)}, QPoint(82, 0)},
        {"controls on the left: on the right", {QRect(82, 53, 200, 406)}, QPoint(640 - 382, 53)},
    };
    for (const Case& c : cases) {
        const QPoint at = plat::placeBeside(owner, kTool, screen, c.controls, kGap);
        EXPECT_EQ(at, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(QRect(at, kTool))) << c.what;
    }
}

} // namespace
