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
#include <fstream>
#include <sys/resource.h>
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

TEST_F(OutOfMemoryTest, ASaveWithoutMemoryShowsOutOfMemory) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "under the address sanitizer, which ends the process instead of throwing";
    TForm1& f = form();
    // A list of 48 MB, so that writing it out needs more than the memory left.
    QTemporaryDir dir;
    const std::string file = dir.filePath("iso.txt").toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        // Rows that differ from their first bytes on: the test is about memory, not sorting.
        const std::string tail = " " + std::string(3990, 'A');
        for (int i = 0; i < 12000; ++i)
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

    // Painting starts helper threads, which a tight limit would refuse: paint first, and let
    // the error box be read rather than shown.
    QApplication::processEvents();
    qtWindow(f)->repaint();
    plat::ErrorBox::setNextAnswer();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = addressSpaceBytes() + (24u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const bool pressed = press(f.BitBtn7);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &old), 0);

    ASSERT_TRUE(pressed);
    EXPECT_EQ(plat::ErrorBox::last(), "Out of memory.");
    EXPECT_TRUE(f.BitBtn7->Enabled()) << "the save failed";
    EXPECT_EQ(QFile(QString::fromStdString(file)).size(), size) << "the file as it was";
}

} // namespace
