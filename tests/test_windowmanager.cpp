// The real program under a real window manager: the main window and a message dialog stand
// centred on the screen with their frames, as the user sees them.

#include "support/ChildProcess.h"
#include "support/FormFixture.h"
#include "support/VirtualDisplay.h"
#include "support/XWindows.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using testing_support::Child;
using testing_support::clientRect;
using testing_support::framedRect;
using testing_support::shownWindowNamed;
using testing_support::toolOutput;
using testing_support::VirtualDisplay;
using testing_support::waitFor;
using testing_support::waitWhileRunning;

namespace {

const QSize kScreen(1280, 1024);

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(home_.isValid());
        startDesktop(kScreen);
    }

    // An X server of that size with the window manager on it, in place of any before.
    void startDesktop(QSize screen) {
        manager_.reset();
        server_.reset();
        screen_ = screen;
        server_ = std::make_unique<VirtualDisplay>(screen);
        ASSERT_FALSE(server_->display().isEmpty()) << "no X server";
        env_ = server_->environment(QProcessEnvironment::systemEnvironment());
        env_.insert("HOME", home_.path());
        env_.insert("XDG_CONFIG_HOME", home_.path());
        // The program draws on that server, whatever platform the test itself runs on.
        env_.insert("QT_QPA_PLATFORM", "xcb");
        manager_ = std::make_unique<Child>("openbox", QStringList{}, env_);
        // Openbox names itself before it takes over the screen; the client list comes once it has.
        ASSERT_TRUE(waitWhileRunning(manager_->process(), [this] {
            return run("xprop", {"-root", "_NET_CLIENT_LIST"}).contains("window id");
        })) << "openbox ended";
    }

    QString run(const QString& tool, const QStringList& arguments) {
        return toolOutput(env_, tool, arguments);
    }
    QString windowNamed(const QString& name) { return shownWindowNamed(env_, name); }
    QRect client(const QString& id) { return clientRect(env_, id); }
    QRect framed(const QString& id) { return framedRect(env_, id); }

    // Waits for the window to settle centred; fails with where it stands.
    void expectCentred(const QString& name, const QProcess& program) {
        QString id;
        ASSERT_TRUE(waitWhileRunning(program, [&] { return !(id = windowNamed(name)).isEmpty(); }))
            << name.toStdString();
        QRect frame;
        const QPointF centre(screen_.width() / 2.0, screen_.height() / 2.0);
        auto centred = [&] {
            frame = framed(id);
            const QPointF at = QRectF(frame).center();
            return !frame.isEmpty() && std::abs(at.x() - centre.x()) <= 1 &&
                   std::abs(at.y() - centre.y()) <= 1;
        };
        EXPECT_TRUE(waitFor(centred, 3000)) << name.toStdString() << " framed at " << frame.x() << ","
                                            << frame.y() << " " << frame.width() << "x" << frame.height();
    }

    QTemporaryDir home_;
    QSize screen_;
    QProcessEnvironment env_;
    std::unique_ptr<VirtualDisplay> server_;
    std::unique_ptr<Child> manager_;
};

} // namespace

TEST_F(WindowManagerTest, TheWindowAndAMessageStandCentredWithTheirFrames) {
    Child program(VELMO2_EXECUTABLE, {}, env_);
    expectCentred("Velmo II", program.process());
    // Muokkaa, Vie listaan with the entry empty: the information message.
    run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Velmo II$", "windowactivate", "--sync"});
    // Each key once what it acts on is there: the menu open before its letter, the box before Return.
    auto shown = [&] { return run("xdotool", {"search", "--onlyvisible", "--class", "velmo2"}).count('\n'); };
    const int before = shown();
    run("xdotool", {"key", "alt+m"});
    ASSERT_TRUE(waitFor([&] { return shown() > before; }, 30000)) << "no menu opened";
    run("xdotool", {"key", "v", "key", "Return"});
    expectCentred("Information", program.process());
    run("xdotool", {"key", "Return"});
}

TEST_F(WindowManagerTest, TheSuggestionsWindowLeavesTheMainWindowFreeAtEveryScale) {
    struct Case {
        const char* scale;
        bool roomBeside; // else room above or below only, or no room at all
        bool room;
    };
    for (const Case& c : std::vector<Case>{{"1", true, true}, {"1.5", false, true}, {"2", false, false}}) {
        SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + c.scale);
        QProcessEnvironment env = env_;
        env.insert("QT_SCALE_FACTOR", c.scale);
        Child program(VELMO2_EXECUTABLE, {}, env);
        expectCentred("Velmo II", program.process());
        const QString mainId = windowNamed("Velmo II");
        run("xdotool", {"windowactivate", "--sync", mainId, "key", "F2"});
        QString toolId;
        ASSERT_TRUE(waitWhileRunning(program.process(), [&] {
            return !(toolId = windowNamed("Ehdotukset")).isEmpty() && !framed(toolId).isEmpty();
        }));
        QRect main, tool;
        const QRect screen(QPoint(0, 0), kScreen);
        // Beside with the tops level, else clear of it; with no room anywhere, over no more than
        // the main window's last quarter: the status line, not its buttons, counters or entry.
        auto placed = [&] {
            main = framed(mainId);
            tool = framed(toolId);
            if (main.isEmpty() || tool.isEmpty() || !screen.contains(tool))
                return false;
            if (c.roomBeside)
                return tool.top() == main.top() && tool.left() > main.right();
            if (c.room)
                return !tool.intersects(main);
            return tool.top() >= main.top() + main.height() * 3 / 4;
        };
        EXPECT_TRUE(waitFor(placed, 3000))
            << "main " << main.x() << "," << main.y() << " " << main.width() << "x" << main.height()
            << ", suggestions " << tool.x() << "," << tool.y() << " " << tool.width() << "x" << tool.height();
        if (!c.roomBeside)
            continue;
        // Hidden, the main window dragged by its caption, shown again: the tops still level.
        run("xdotool", {"key", "F2"});
        ASSERT_TRUE(waitWhileRunning(program.process(), [&] { return windowNamed("Ehdotukset").isEmpty(); }));
        const QPoint grip(main.left() + 150, main.top() + 8);
        const QPoint to = grip - QPoint(300, 150);
        run("xdotool", {"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1",
                        "sleep", "0.2", "mousemove", QString::number(grip.x() - 100),
                        QString::number(grip.y() - 50), "sleep", "0.2", "mousemove", QString::number(to.x()),
                        QString::number(to.y()), "sleep", "0.2", "mouseup", "1"});
        ASSERT_TRUE(
            waitFor([&] { return framed(mainId).topLeft() == main.topLeft() - QPoint(300, 150); }, 10000))
            << framed(mainId).x() << "," << framed(mainId).y();
        run("xdotool", {"windowactivate", "--sync", mainId, "key", "F2"});
        ASSERT_TRUE(waitWhileRunning(program.process(), [&] {
            return !(toolId = windowNamed("Ehdotukset")).isEmpty() && !framed(toolId).isEmpty();
        }));
        EXPECT_TRUE(waitFor(placed, 3000))
            << "after the drag: main " << main.y() << ", suggestions " << tool.y();
    }
}

// At twice the scale on a screen of 1920 x 1200 no side of the main window has room for the
// suggestions window: it may cover the main window's lower part, or be made smaller, but never
// the caption, the menu bar or the entry, neither as it opens nor as its rows come.
TEST_F(WindowManagerTest, TheSuggestionsWindowNeverCoversTheMenuOrTheEntry) {
    startDesktop(QSize(1920, 1200));
    QProcessEnvironment env = env_;
    env.insert("QT_SCALE_FACTOR", "2");
    Child program(VELMO2_EXECUTABLE, {}, env);
    expectCentred("Velmo II", program.process());
    const QString mainId = windowNamed("Velmo II");
    QString toolId;
    QRect main, tool, kept;
    const QRect screen(QPoint(0, 0), screen_);
    // From the top of the frame down to the entry's lower edge, which lies (366 - 59) pixels of
    // the window's definition above the client area's lower edge.
    auto clear = [&] {
        main = framed(mainId);
        tool = framed(toolId);
        kept = QRect(main.topLeft(), QPoint(main.right(), client(mainId).bottom() - (366 - 59) * 2));
        return !main.isEmpty() && !tool.isEmpty() && screen.contains(tool) && !tool.intersects(kept);
    };
    auto where = [&] {
        return "kept in sight " + std::to_string(kept.top()) + ".." + std::to_string(kept.bottom()) +
               ", suggestions " + std::to_string(tool.x()) + "," + std::to_string(tool.y()) + " " +
               std::to_string(tool.width()) + "x" + std::to_string(tool.height());
    };
    auto shown = [&] {
        return waitWhileRunning(program.process(), [&] {
            return !(toolId = windowNamed("Ehdotukset")).isEmpty() && !framed(toolId).isEmpty();
        });
    };
    run("xdotool", {"windowactivate", "--sync", mainId, "key", "F2"});
    ASSERT_TRUE(shown());
    EXPECT_TRUE(waitFor(clear, 3000)) << "opened: " << where();

    // A word brings a row more; the window has taken it once F6 has given it the keyboard.
    run("xdotool", {"type", "kala"});
    run("xdotool", {"key", "F6"});
    ASSERT_TRUE(waitWhileRunning(program.process(),
                                 [&] { return run("xdotool", {"getactivewindow"}).trimmed() == toolId; }));
    EXPECT_TRUE(waitFor(clear, 3000)) << "with the word's rows: " << where();

    // Grown to all its rows beside the main window moved to the screen's left edge, where it had
    // room, then shown again by the main window back where it was.
    const QPoint centred = client(mainId).topLeft();
    auto moveMain = [&](const QPoint& to) {
        run("xdotool", {"key", "F6", "key", "F2"});
        EXPECT_TRUE(waitWhileRunning(program.process(), [&] { return windowNamed("Ehdotukset").isEmpty(); }));
        run("xdotool", {"windowmove", mainId, QString::number(to.x()), QString::number(to.y())});
        EXPECT_TRUE(waitFor([&] { return client(mainId).topLeft() == to; }, 10000))
            << client(mainId).x() << "," << client(mainId).y();
        run("xdotool", {"windowactivate", "--sync", mainId, "key", "F2"});
        ASSERT_TRUE(shown());
        run("xdotool", {"key", "F6"});
        ASSERT_TRUE(waitWhileRunning(
            program.process(), [&] { return run("xdotool", {"getactivewindow"}).trimmed() == toolId; }));
    };
    moveMain(QPoint(0, centred.y()));
    const int grown = framed(toolId).height();
    moveMain(centred);
    EXPECT_TRUE(waitFor(clear, 3000)) << "grown to " << grown << " beside, shown again: " << where();
}
