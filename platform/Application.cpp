#include "platform/Application.h"

#include "platform/Form.h"
#include "platform/StandardIcons.h"
#include "platform/base/TestSeam.h"
#include "platform/files/FileOps.h"
#include "platform/files/ProgramArguments.h"
#include "platform/text/Win1252.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QThread>
#include <QTranslator>

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

namespace {

// The Finnish of Qt's words that its Finnish catalogue lacks: the file dialog's types.
class MissingFinnish : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static constexpr std::pair<const char*, const char16_t*> fileTypes[] = {
            {"Drive", u"Asema"}, {"Folder", u"Kansio"}, {"Unknown", u"Tuntematon"}};
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            for (const auto& [english, finnish] : fileTypes)
                if (qstrcmp(source, english) == 0)
                    return QString::fromUtf16(finnish);
        return {};
    }
};

} // namespace

Application& Application::instance() {
    static Application app;
    return app;
}

void Application::Initialize() {
    if (hintHooked_)
        return;
    hintHooked_ = true;
    QApplication::setQuitOnLastWindowClosed(false);
    fileops::failWritesPastTheSizeLimit();
    deferRareStandardIcons();
    // The program keeps no settings between runs, nor does Qt for it (the file dialog's
    // history, last folder and view): its settings live in a folder that cannot exist.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    // The program speaks Finnish whatever the desktop's locale, and so do Qt's dialogs in it:
    // their words and the file types they name. Qt's catalogue is searched before the words it
    // lacks, so that it has the last word where it has one.
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    QLocale::setDefault(finnish);
    QCoreApplication::installTranslator(new MissingFinnish(this));
    auto* translator = new QTranslator(this);
    if (translator->load(finnish, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // The loop about to wait for events is the platform's idle moment, modal loops included.
    connect(QAbstractEventDispatcher::instance(QThread::currentThread()),
            &QAbstractEventDispatcher::aboutToBlock, this, &Application::updateHint);
}

void Application::SetTitle(const std::string& title) {
    title_ = title;
    QCoreApplication::setApplicationName(win1252::toQt(title));
}

void Application::setMainForm(Form* form) {
    mainForm_ = form;
}

int Application::Run() {
    if (mainForm_) {
        // The task bar names the program by its title, the window by its caption.
        mainForm_->window()->setWindowIconText(win1252::toQt(title_));
        mainForm_->Show();
    }
    terminated_ = false;
    return QApplication::exec();
}

void Application::post(std::function<void()> handler) {
    QMetaObject::invokeMethod(
        this, [this, handler = std::move(handler)] { dispatch(handler); }, Qt::QueuedConnection);
}

void Application::Terminate() {
    if (terminated_)
        return;
    terminated_ = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Application::updateHint() {
    if (menuOpen_ || !mainForm_)
        return;
    std::string hint;
    QWidget* at = QApplication::widgetAt(QCursor::pos());
    // Over a disabled windowed control the windowing system reports the window beneath it.
    Control* c = at ? Control::of(at) : nullptr;
    while (c && c->windowed() && !c->widget()->isEnabled() && c->widget()->parentWidget())
        c = Control::of(c->widget()->parentWidget());
    for (const QWidget* w = c ? c->widget() : nullptr; w; w = w->parentWidget()) {
        if (Control* owner = Control::of(w); owner && !owner->Hint().empty()) {
            hint = owner->Hint();
            break;
        }
    }
    setHintText(hint);
}

void Application::setMenuHint(const std::string& hint) {
    menuOpen_ = true;
    setHintText(hint);
}

void Application::menuClosed() {
    menuOpen_ = false;
    setHintText("");
}

void Application::setHintText(const std::string& text) {
    std::string hint = text;
    if (auto bar = hint.find('|'); bar != std::string::npos)
        hint = hint.substr(bar + 1);
    if (hint == hint_)
        return;
    hint_ = hint;
    if (OnHint)
        dispatch([&] { OnHint(this); });
}

std::string Application::errorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

namespace {
// The one answer of the box is OK.
struct Ok {};
TestSeam<Ok, std::string> errorBoxSeam;
} // namespace

void ErrorBox::setNextAnswer() {
    errorBoxSeam.setNextAnswer(Ok{});
}

bool ErrorBox::dropNextAnswer() {
    return errorBoxSeam.dropNextAnswer();
}

std::optional<std::string> ErrorBox::last() {
    return errorBoxSeam.last();
}

void Application::HandleException(const std::string& message) {
    errorBoxSeam.record(errorBoxText(message));
    if (errorBoxSeam.take())
        return;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QWidget* active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, win1252::toQt(title_), win1252::toQt(errorBoxText(message)),
                    QMessageBox::Ok);
    box.setObjectName("ErrorBox");
    box.setTextFormat(Qt::PlainText); // a file name is shown as it is, tags and all
    box.exec();
    if (active)
        active->activateWindow();
}

namespace {

// What Qt says while the application object is made, held back until it is known whether the
// start failed.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::mutex heldLock;
std::vector<HeldMessage> held;
std::string noDisplayText;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt gives up on a platform it cannot start with a fatal message; an abort would follow.
    if (type == QtFatalMsg) {
        printError(noDisplayText);
        std::_Exit(1);
    }
    const std::lock_guard lock(heldLock);
    held.push_back({type, context.category ? context.category : "", text});
}

} // namespace

std::unique_ptr<QApplication> makeQApplication(int& argc, char** argv, const std::string& noDisplay) {
    noDisplayText = noDisplay;
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto qt = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    const std::lock_guard lock(heldLock);
    for (const HeldMessage& m : held)
        previous(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.c_str()), m.text);
    held.clear();
    return qt;
}

namespace {

// A Wayland client cannot place its windows (xdg-shell gives a top-level no position, and Qt
// ignores a move there), so windows that stand beside one another want an X server where there is
// one, XWayland under a Wayland compositor, and Wayland only where there is none. The user's own
// choice of platform is left alone.
bool prefersX() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

int runInToolkit(const char* argv0, const std::string& desktopEntry, const std::string& noDisplay,
                 const std::function<int()>& run) {
    char name[] = "velmo2";
    char platformOption[] = "-platform";
    char platforms[] = "xcb;wayland";
    int qtArgc = 1;
    char* qtArgv[] = {argv0 ? const_cast<char*>(argv0) : name, nullptr, nullptr, nullptr};
    // An argument rather than the environment, so that what the window starts chooses for itself.
    if (prefersX()) {
        qtArgv[qtArgc++] = platformOption;
        qtArgv[qtArgc++] = platforms;
    }
    const std::unique_ptr<QApplication> qt = makeQApplication(qtArgc, qtArgv, noDisplay);
    // Wayland names the window's program by its desktop entry.
    QGuiApplication::setDesktopFileName(QString::fromStdString(desktopEntry));
    return run();
}

} // namespace plat
