// The program from start to exit through its real start-up: the ways the loop ends, and what
// shutdown does after it.

#include "support/FormFixture.h"

#include "app/Startup.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

using namespace testing_support;

namespace {

QMainWindow* programWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Form1" && w->isVisible())
            return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

// Runs the program; once its window is up, user acts on it. Returns the exit code; a loop that
// does not end within 10 s is ended with -1.
int runProgramWith(const std::function<void(QMainWindow*)>& user) {
    QTimer::singleShot(0, [&] {
        QMainWindow* window = nullptr;
        if (!waitFor([&] { return (window = programWindow()) != nullptr; })) {
            ADD_FAILURE() << "the window did not open";
            return;
        }
        user(window);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    watchdog.start(10000);
    return velmo::runProgram();
}

QAction* action(QMainWindow* window, const char* name) {
    return window->findChild<QAction*>(name);
}

} // namespace

TEST(Shutdown, EveryWayOutEndsTheLoopAndEmptiesTheClipboard) {
    struct Case {
        const char* way;
        std::function<void(QMainWindow*)> user;
    };
    const std::vector<Case> cases = {
        {"Sulje",
         [](QMainWindow* w) {
             // The refresh runs by itself: the row count shows.
             auto* count = w->findChild<QLabel*>("Label2");
             EXPECT_TRUE(
                 waitFor([&] { return count && count->text() == QString::fromUtf8("Rivien määrä: 0"); }));
             chooseIn(w, action(w, "Sulje1"));
         }},
        {"the close box", [](QMainWindow* w) { w->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        QApplication::clipboard()->setText("someone else's");
        EXPECT_EQ(runProgramWith(c.user), 0);
        EXPECT_EQ(programWindow(), nullptr);
        EXPECT_EQ(QApplication::clipboard()->text(), "");
    }
}
