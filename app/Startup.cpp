#include "app/Startup.h"

#include "platform/Application.h"
#include "platform/WarmUp.h"
#include "platform/files/ProgramArguments.h"
#include "platform/print/Printer.h"
#include "platform/rowstore/RowCollator.h"
#include "ui/Artwork.h"
#include "ui/Form1.h"

#include <memory>

namespace velmo {

void startWarmUp() {
    plat::startWarmUp(art::kResourcePrefix);
}

void setUpApplication() {
    plat::Application& app = plat::Application::instance();
    app.Initialize();
    app.SetTitle("Velmo2");
    app.setResourcePrefix(art::kResourcePrefix);
    // A bare C locale says nothing about the user's language; the program's lists are Finnish.
    plat::RowCollator::setFallbackLocale("fi_FI");
}

int runProgram(const std::string& listFile) {
    setUpApplication();
    plat::finishWarmUp();
    plat::Application& app = plat::Application::instance();
    auto form = std::make_unique<TForm1>();
    app.setMainForm(form.get());
    // Over the shown window, so that a failure's box has the window behind it.
    if (!listFile.empty())
        app.post([&] { form->openListFile(plat::argumentFilePath(listFile)); });
    const int code = app.Run();
    form->Hide();
    plat::dispatch([&] { form->FormDestroy(form.get()); });
    app.setMainForm(nullptr);
    form.reset();
    plat::resetPrinter();
    return code;
}

int runWindowProgram(const char* argv0, const std::string& listFile, const std::function<void()>& whenMade) {
    return plat::runInToolkit(
        argv0, VELMO_DESKTOP_ID,
        "velmo2: ikkunaa ei voi n\xE4ytt\xE4\xE4, koska n\xE4ytt\xF6\xF6n ei saada yhteytt\xE4\n", [&] {
            startWarmUp();
            if (whenMade)
                whenMade();
            return runProgram(listFile);
        });
}

} // namespace velmo
