// The real program beside a Wayland compositor of the test's own: where an X server is there too
// and the user has chosen no platform, its windows go to the X server, where the suggestions
// window can stand beside the main window; where the user chose Wayland, or there is no X server,
// it runs on Wayland.

#include "support/ChildProcess.h"
#include "support/FormFixture.h"
#include "support/PrivateWeston.h"
#include "support/VirtualDisplay.h"
#include "support/XWindows.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::Child;
using testing_support::framedRect;
using testing_support::PrivateWeston;
using testing_support::shownWindowNamed;
using testing_support::toolOutput;
using testing_support::VirtualDisplay;
using testing_support::waitFor;
using testing_support::waitWhileRunning;

namespace {

class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("weston").isEmpty())
            GTEST_SKIP() << "weston is not installed";
        ASSERT_TRUE(home_.isValid());
    }

    // A user's session with nothing of the test's own surroundings: no display, no platform.
    QProcessEnvironment session() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE"})
            env.remove(name);
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.filePath("config"));
        env.insert("XDG_CACHE_HOME", home_.filePath("cache"));
        return env;
    }

    Child program(const QProcessEnvironment& env) const {
        return Child(VELMO2_EXECUTABLE, {}, env, home_.filePath("velmo2.err"));
    }

    QTemporaryDir home_;
};

} // namespace

// An X server with a window manager that places windows where they ask (as a desktop's own does
// for XWayland's windows), and a Wayland compositor beside it: the program's windows go to the X
// server, and F2 opens the suggestions beside the main window with the tops level.
TEST_F(WaylandTest, BesideACompositorTheWindowsGoToTheXServerAndStandSideBySide) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is not installed";
    PrivateWeston weston(false);
    ASSERT_TRUE(weston.started()) << weston.error().toStdString();
    VirtualDisplay server;
    ASSERT_FALSE(server.display().isEmpty()) << "no X server";
    const QProcessEnvironment env = server.environment(weston.environment(session()));
    Child manager("openbox", {}, env);
    ASSERT_TRUE(waitWhileRunning(manager.process(), [&] {
        return toolOutput(env, "xprop", {"-root", "_NET_CLIENT_LIST"}).contains("window id");
    })) << "openbox ended";

    Child velmo = program(env);
    QString mainId, toolId;
    // Until the main window is on the X server, or on the compositor instead.
    waitWhileRunning(velmo.process(), [&] {
        return (!(mainId = shownWindowNamed(env, "Velmo II")).isEmpty() &&
                !framedRect(env, mainId).isEmpty()) ||
               weston.hasWaylandWindow("Velmo II");
    });
    ASSERT_FALSE(mainId.isEmpty()) << "no main window on the X server; " << velmo.errors();
    toolOutput(env, "xdotool", {"windowactivate", "--sync", mainId, "key", "F2"});
    ASSERT_TRUE(waitWhileRunning(velmo.process(), [&] {
        return !(toolId = shownWindowNamed(env, "Ehdotukset")).isEmpty() &&
               !framedRect(env, toolId).isEmpty();
    })) << velmo.errors();
    QRect main, tool;
    EXPECT_TRUE(waitFor(
        [&] {
            main = framedRect(env, mainId);
            tool = framedRect(env, toolId);
            return tool.top() == main.top() && tool.left() > main.right();
        },
        3000))
        << "main " << main.x() << "," << main.y() << " " << main.width() << "x" << main.height()
        << ", suggestions " << tool.x() << "," << tool.y() << " " << tool.width() << "x" << tool.height();
    EXPECT_FALSE(weston.hasWaylandWindow("Velmo II"));
}

// Under the compositor's own XWayland (DISPLAY and WAYLAND_DISPLAY both set) the main window and,
// after F2 typed on the X display, the suggestions are X windows, none a Wayland one. Where the
// suggestions stand is weston's own choice there: its window manager places a window that
// belongs to another itself. The compositor runs in a window of an X server of the test's own, so
// that it has a keyboard.
TEST_F(WaylandTest, UnderXWaylandTheWindowsAreXWindows) {
    VirtualDisplay outer;
    ASSERT_FALSE(outer.display().isEmpty()) << "no X server";
    PrivateWeston weston(true, outer.display());
    ASSERT_TRUE(weston.started()) << weston.error().toStdString();
    const QProcessEnvironment env = weston.environment(session());
    Child velmo = program(env);
    QString mainId;
    waitWhileRunning(velmo.process(), [&] {
        return !(mainId = shownWindowNamed(env, "Velmo II")).isEmpty() || weston.hasWaylandWindow("Velmo II");
    });
    ASSERT_FALSE(mainId.isEmpty()) << "no main window on XWayland's display; " << velmo.errors();
    // The key once the main window has the keyboard: weston gives it when it has mapped the window.
    toolOutput(env, "xdotool", {"windowactivate", "--sync", mainId});
    ASSERT_TRUE(
        waitFor([&] { return toolOutput(env, "xdotool", {"getwindowfocus"}).trimmed() == mainId; }, 30000))
        << "the main window never had the keyboard";
    toolOutput(env, "xdotool", {"key", "F2"});
    EXPECT_TRUE(waitFor([&] { return !shownWindowNamed(env, "Ehdotukset").isEmpty(); }, 30000))
        << velmo.errors();
    EXPECT_FALSE(weston.hasWaylandWindow("Velmo II"));
    EXPECT_FALSE(weston.hasWaylandWindow("Ehdotukset"));
}

// Where the user chose Wayland, where there is no X server, and where DISPLAY names one that is
// gone, the main window is a Wayland window and the program runs on.
TEST_F(WaylandTest, OnWaylandWhereTheUserOrTheSessionHasNoXServer) {
    struct Case {
        const char* what;
        bool xwayland;
        const char* platform; // QT_QPA_PLATFORM, or none
        bool goneDisplay;
    };
    // A display number no server has taken.
    auto goneDisplay = [] {
        int n = 7100;
        while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) ||
               QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
            ++n;
        return QString(":%1").arg(n);
    };
    for (const Case& c :
         std::vector<Case>{{"the user's QT_QPA_PLATFORM=wayland beside XWayland", true, "wayland", false},
                           {"no X server", false, nullptr, false},
                           {"a DISPLAY whose server is gone", false, nullptr, true}}) {
        SCOPED_TRACE(c.what);
        PrivateWeston weston(c.xwayland);
        ASSERT_TRUE(weston.started()) << weston.error().toStdString();
        QProcessEnvironment env = weston.environment(session());
        if (c.platform)
            env.insert("QT_QPA_PLATFORM", c.platform);
        if (c.goneDisplay)
            env.insert("DISPLAY", goneDisplay());
        Child velmo = program(env);
        // Until the main window is on the compositor, or on XWayland's display instead.
        waitWhileRunning(velmo.process(), [&] {
            return weston.hasWaylandWindow("Velmo II") ||
                   (c.xwayland && !shownWindowNamed(env, "Velmo II").isEmpty());
        });
        EXPECT_TRUE(weston.hasWaylandWindow("Velmo II")) << "no Wayland window; " << velmo.errors();
        EXPECT_EQ(velmo.process().state(), QProcess::Running) << velmo.errors();
        if (c.xwayland) {
            EXPECT_TRUE(shownWindowNamed(env, "Velmo II").isEmpty()) << "an X window";
        }
    }
}
