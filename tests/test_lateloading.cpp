// What the window does not need is not loaded until it is needed: the shown window has neither
// Voikko nor any of Qt's image plugins in the process; the first word checked by the
// suggestions brings Voikko in.

#include "support/FormFixture.h"

#include "platform/Edit.h"
#include "platform/speller/Speller.h"

#include <QTest>
#include <gtest/gtest.h>

#include <link.h>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The files of every shared object in the process.
std::vector<std::string> loadedObjects() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name ? info->dlpi_name : "");
            return 0;
        },
        &names);
    return names;
}

bool loaded(const std::string& part) {
    for (const std::string& name : loadedObjects())
        if (name.find(part) != std::string::npos)
            return true;
    return false;
}

class LateLoadingTest : public FormTest {};

TEST_F(LateLoadingTest, TheShownWindowHasNoSpellerNorImagePluginsUntilAWordIsChecked) {
    TForm1& f = form();
    ASSERT_TRUE(waitFor([&] { return qtWindow(f)->isVisible(); }));
    EXPECT_FALSE(loaded("libvoikko")) << "Voikko loaded with the window";
    EXPECT_FALSE(loaded("/imageformats/")) << "an image plugin loaded for the window's artwork";

    // The suggestions check their words: Voikko is there now, and finds words.
    f.Edit1->SetText("HAAMU KONTTI");
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_F2);
    ASSERT_TRUE(waitFor([&] { return loaded("libvoikko"); }));
    EXPECT_TRUE(plat::Speller::accepts("HAAMU"));
}

} // namespace
