// Memory running out inside a command reaches the error box with the platform's own message.

#include "support/FormFixture.h"
#include "support/Sanitizer.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ProgressDialog.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fstream>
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
    // The save runs in a child of this process, where the limit is set: there only this one
    // thread runs and no event loop, so nothing but the save takes or gives back memory
    // between measuring and saving, however loaded the machine is. The child tells what it saw.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        plat::ErrorBox::setNextAnswer(); // read rather than shown
        rlimit tight{};
        getrlimit(RLIMIT_AS, &tight);
        tight.rlim_cur = addressSpaceBytes() + (24u << 20);
        std::string seen = "no limit";
        if (setrlimit(RLIMIT_AS, &tight) == 0) {
            // Answered unseen, the save runs on this thread: no loop, no painting.
            plat::ProgressDialog::setNextAnswer(plat::ProgressAnswer::Finish);
            seen = !press(f.BitBtn7) ? "not pressed" : plat::ErrorBox::last().value_or("no error box");
            seen += f.BitBtn7->Enabled() ? ", Save enabled" : ", Save disabled";
        }
        const ssize_t written = write(report[1], seen.data(), seen.size());
        _exit(written == static_cast<ssize_t>(seen.size()) ? 0 : 1);
    }
    close(report[1]);
    std::string seen;
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            seen.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    close(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    EXPECT_EQ(seen, "no error box, Save disabled");
    EXPECT_EQ(QFile(QString::fromStdString(file)).size(), size + 12) << "the list with KALA PUTKI";
}

} // namespace
