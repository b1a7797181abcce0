#include "app/Startup.h"

#include "platform/Application.h"
#include "ui/Form1.h"

#include <memory>

namespace velmo {

int runProgram() {
    plat::Application& app = plat::Application::instance();
    app.Initialize();
    app.SetTitle("Velmo2");
    auto form = std::make_unique<TForm1>();
    app.setMainForm(form.get());
    const int code = app.Run();
    form->window()->hide();
    plat::dispatch([&] { form->FormDestroy(form.get()); });
    app.setMainForm(nullptr);
    form.reset();
    return code;
}

} // namespace velmo
