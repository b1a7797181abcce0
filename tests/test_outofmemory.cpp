// Memory running out inside a command reaches the error box with the platform's own message.

#include "support/FormFixture.h"
#include "support/Sanitizer.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/ProgressDialog.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

std::size_t addressSpaceBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// What a child of this process told, and how it ended.
struct ChildSaw {
    std::string seen;
    int status = 0;
    bool ok() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs check in a child of this process whose address space may grow by no more than room, and
// gives what it tells. There only this one thread runs and no event loop, so nothing but the
// command takes or gives back memory between measuring and the command, however loaded the
// machine is.
ChildSaw inTightChild(std::size_t room, const std::function<std::string()>& check) {
    ChildSaw saw;
    int report[2];
    if (pipe(report) != 0)
        return {"no pipe", -1};
    const pid_t child = fork();
    if (child < 0)
        return {"no child", -1};
    if (child == 0) {
        close(report[0]);
        rlimit tight{};
        getrlimit(RLIMIT_AS, &tight);
        tight.rlim_cur = addressSpaceBytes() + room;
        const std::string seen = setrlimit(RLIMIT_AS, &tight) == 0 ? check() : "no limit";
        const ssize_t written = write(report[1], seen.data(), seen.size());
        _exit(written == static_cast<ssize_t>(seen.size()) ? 0 : 1);
    }
    close(report[1]);
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            saw.seen.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    close(report[0]);
    while (waitpid(child, &saw.status, 0) < 0 && errno == EINTR) {
    }
    return saw;
}

using OutOfMemoryTest = FormTest;

// Save needs a few pieces' worth of memory, not the file's size: with less left than the file
// takes, it still writes the whole list.
TEST_F(OutOfMemoryTest, ASaveWithLessMemoryLeftThanTheFileTakesStillSavesIt) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "under the address sanitizer, which ends the process instead of throwing";
    TForm1& f = form();
    // A list of 84 MB, so that the whole file in memory would take more than is left, and more
    // than the 64 MB heap of a thread's allocator arena can hold: the allocator could not find
    // that much within address space it already has.
    QTemporaryDir dir;
    const std::string file = dir.filePath("iso.txt").toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        // Rows that differ from their first bytes on: the test is about memory, not sorting.
        const std::string tail = " " + std::string(3990, 'A');
        for (int i = 0; i < 21000; ++i)
            out << "RIVI " << i << tail << "\r\n";
    }
    const qint64 size = QFile(QString::fromStdString(file)).size();
    plat::FileDialog::setNextAnswer(file);
    // Opening a list this large may show the progress box, whose paint leaves memory behind
    // that the tight limit below does not allow for: the box is answered unseen.
    plat::ProgressDialog::setNextAnswer(plat::ProgressAnswer::Finish);
    ASSERT_TRUE(press(f.BitBtn6));
    f.Edit1->SetFocus();
    typeKeys("kala putki");
    ASSERT_TRUE(press(f.BitBtn2));

    // Painting starts helper threads: paint first, so that the save below paints nothing.
    QApplication::processEvents();
    qtWindow(f)->repaint();
    // The save runs in a child of this process, where the limit is set.
    const ChildSaw saw = inTightChild(24u << 20, [&] {
        plat::ErrorBox::setNextAnswer(); // read rather than shown
        // Answered unseen, the save runs on this thread: no loop, no painting.
        plat::ProgressDialog::setNextAnswer(plat::ProgressAnswer::Finish);
        std::string seen =
            !press(f.BitBtn7) ? "not pressed" : plat::ErrorBox::last().value_or("no error box");
        seen += f.BitBtn7->Enabled() ? ", Save enabled" : ", Save disabled";
        return seen;
    });
    EXPECT_TRUE(saw.ok()) << "the child ended with status " << saw.status;
    EXPECT_EQ(saw.seen, "no error box, Save disabled");
    EXPECT_EQ(QFile(QString::fromStdString(file)).size(), size + 12) << "the list with KALA PUTKI";
}

// A file of 20 GiB that is a few rows and then a hole (NULs, as a sparse file reads): Open reads
// to the first NUL and no further, so it takes the memory of the rows, far less than the file.
TEST_F(OutOfMemoryTest, OpenOfAHugeFileOfNulsTakesTheMemoryOfItsRowsNotOfItsSize) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "under the address sanitizer, which ends the process instead of throwing";
    TForm1& f = form();
    QTemporaryDir dir;
    const struct {
        const char* what;
        std::string rows;
        const char* seen;
    } cases[] = {
        {"rows and then NULs", "KALA PUTKI\r\nLALA PUTKI\r\nAA BB", "rows 3: AA BB, KALA PUTKI, LALA PUTKI"},
        {"NULs only", "", "rows 0: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.filePath("iso.txt").toStdString();
        QFile huge(QString::fromStdString(file));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_EQ(huge.write(c.rows.data(), static_cast<qint64>(c.rows.size())),
                  static_cast<qint64>(c.rows.size()));
        if (!huge.resize(qint64(20) << 30))
            GTEST_SKIP() << "no sparse file of 20 GiB here";
        huge.close();
        // Painting starts helper threads: paint first, so that the open below paints nothing.
        QApplication::processEvents();
        qtWindow(f)->repaint();
        const ChildSaw saw = inTightChild(std::size_t{64} << 20, [&] {
            plat::ErrorBox::setNextAnswer(); // read rather than shown
            plat::FileDialog::setNextAnswer(file);
            // Answered unseen, the open runs on this thread: no loop, no painting.
            plat::ProgressDialog::setNextAnswer(plat::ProgressAnswer::Finish);
            if (!press(f.BitBtn6))
                return std::string("not pressed");
            std::string rows = "rows " + std::to_string(f.ListBox1->Items.Count()) + ": ";
            for (int i = 0; i < f.ListBox1->Items.Count(); ++i)
                rows += (i > 0 ? ", " : "") + f.ListBox1->Items[i];
            return plat::ErrorBox::last().value_or(rows);
        });
        EXPECT_TRUE(saw.ok()) << "the child ended with status " << saw.status;
        EXPECT_EQ(saw.seen, c.seen);
    }
}

} // namespace
