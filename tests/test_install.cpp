// The installed program: the build's install rules into a temporary root, checked by the
// desktop's own validators, and a packager's build of the same rules. The Debian package itself is
// built and checked by tools/package.sh.

#include "support/FormFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output; // standard output and error together
};

Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted() || !p.waitForFinished(300000))
        return {-1, program.toStdString() + " did not run"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().toStdString()};
}

const QString kDesktopEntry = "usr/share/applications/" VELMO_DESKTOP_ID ".desktop";
const QString kMetainfo = "usr/share/metainfo/" VELMO_DESKTOP_ID ".metainfo.xml";
const QString kManualPage = "usr/share/man/man1/velmo2.1";
const QString kCompletion = "usr/share/bash-completion/completions/velmo2";
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

const QString kScalableIcon = "usr/share/icons/hicolor/scalable/apps/velmo2.svg";

QString iconPath(int size) {
    return QString("usr/share/icons/hicolor/%1x%1/apps/velmo2.png").arg(size);
}

// Every file the program puts on the system, relative to the root.
std::set<std::string> expectedFiles() {
    std::set<std::string> files = {"usr/bin/velmo2",
                                   kDesktopEntry.toStdString(),
                                   kMetainfo.toStdString(),
                                   "usr/share/doc/velmo2/copyright",
                                   kScalableIcon.toStdString(),
                                   kManualPage.toStdString(),
                                   kCompletion.toStdString()};
    for (const int size : kIconSizes)
        files.insert(iconPath(size).toStdString());
    return files;
}

class InstallTest : public ::testing::Test {
protected:
    // One install for the suite: the rules do not change between its tests.
    static void SetUpTestSuite() {
        root = new QTemporaryDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", root->path());
        installed = run(CMAKE_COMMAND, {"--install", VELMO_BUILD_DIR, "--prefix", "/usr"}, env);
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }
    static QString at(const QString& path) { return QDir(root->path()).filePath(path); }

    static QTemporaryDir* root;
    static Outcome installed;
};

QTemporaryDir* InstallTest::root = nullptr;
Outcome InstallTest::installed;

TEST_F(InstallTest, PutsTheProgramItsEntryItsIconsAndItsMetainfoWhereADesktopLooks) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    std::set<std::string> files;
    QDirIterator it(root->path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(root->path()).relativeFilePath(it.next()).toStdString());
    EXPECT_EQ(files, expectedFiles());
    EXPECT_TRUE(QFileInfo(at("usr/bin/velmo2")).isExecutable());
}

// What a user reads and the shell runs are the repository's files as they are.
TEST_F(InstallTest, ManualPageAndCompletionAreTheRepositorysOwn) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    for (const auto& [installedAt, source] : {std::pair{kManualPage, QString("doc/velmo2.1")},
                                              std::pair{kCompletion, QString("completion/velmo2")}}) {
        QFile got(at(installedAt)), want(QDir(VELMO_SOURCE_DIR).filePath(source));
        ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << installedAt.toStdString();
        ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << source.toStdString();
        EXPECT_EQ(got.readAll(), want.readAll()) << installedAt.toStdString();
    }
}

// bash-completion loads a command's completion on its first <Tab> from the data folders.
TEST_F(InstallTest, BashCompletionFindsTheCompletionOnItsOwn) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_DIRS", at("usr/share"));
    const Outcome loaded = run("bash",
                               {"-c", "source /usr/share/bash-completion/bash_completion && "
                                      "__load_completion velmo2 && complete -p velmo2"},
                               env);
    EXPECT_EQ(loaded.exitCode, 0) << loaded.output;
    EXPECT_EQ(loaded.output, "complete -F _velmo2 velmo2\n");
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheValidators) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    const Outcome entry = run("desktop-file-validate", {at(kDesktopEntry)});
    EXPECT_EQ(entry.exitCode, 0) << entry.output;
    // desktop-file-validate passes a file with only hints; they are faults here all the same.
    EXPECT_EQ(entry.output, "");
    const Outcome metainfo = run("appstreamcli", {"validate", "--no-net", at(kMetainfo)});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;

    // Pedantic, only what the id must be: its .example domain, which the validator does not know,
    // and its capital, which the desktop entry's reverse-DNS form and the Wayland app id share.
    const Outcome pedantic = run("appstreamcli", {"validate", "--pedantic", "--no-net", at(kMetainfo)});
    EXPECT_EQ(pedantic.exitCode, 0) << pedantic.output;
    const QRegularExpression issue("^[EWIP]: [^:]+:\\d+: (\\S+)", QRegularExpression::MultilineOption);
    int issues = 0;
    for (auto it = issue.globalMatch(QString::fromStdString(pedantic.output)); it.hasNext(); ++issues) {
        const QString tag = it.next().captured(1);
        EXPECT_TRUE(tag == "cid-maybe-not-rdns" || tag == "cid-contains-uppercase-letter") << pedantic.output;
    }
    EXPECT_LE(issues, 2) << pedantic.output;
}

// Every screenshot the metainfo names is a PNG of the repository, published under the homepage
// by its path there, of the size the metainfo gives.
TEST_F(InstallTest, ScreenshotsAreTheRepositorysPictures) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    QFile f(at(kMetainfo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    const QString home = VELMO_HOMEPAGE "/";
    int images = 0;
    QString homepage;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"url" && attributes.value("type") == u"homepage")
            homepage = xml.readElementText();
        if (xml.name() != u"image")
            continue;
        ++images;
        const QString url = xml.readElementText();
        SCOPED_TRACE(url.toStdString());
        ASSERT_TRUE(url.startsWith(home));
        QFile picture(QDir(VELMO_SOURCE_DIR).filePath(url.mid(home.size())));
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        const QByteArray bytes = picture.readAll();
        EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage image = QImage::fromData(bytes, "PNG");
        ASSERT_FALSE(image.isNull());
        if (attributes.hasAttribute("width")) {
            EXPECT_EQ(image.width(), attributes.value("width").toInt());
        }
        if (attributes.hasAttribute("height")) {
            EXPECT_EQ(image.height(), attributes.value("height").toInt());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(homepage, QString(VELMO_HOMEPAGE));
    EXPECT_GE(images, 1);
}

TEST_F(InstallTest, DesktopEntryStartsTheInstalledProgramOnAFile) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    QFile f(at(kDesktopEntry));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(f.readAll());
    // %f is what offers it in a file manager's "Open with" list for any file.
    for (const char* line : {"Name=Velmo II", "Exec=velmo2 %f", "Icon=velmo2"})
        EXPECT_TRUE(entry.split('\n').contains(line)) << line;
}

// The list files are plain text like any other, so the program claims no type: installed beside
// an editor of plain text, it leaves that editor the default for every .txt.
TEST_F(InstallTest, TextFilesKeepTheirEditorAsDefault) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    QTemporaryDir home;
    const QDir editor(home.filePath("editor"));
    ASSERT_TRUE(QDir().mkpath(editor.filePath("applications")) && QDir().mkpath(editor.filePath("bin")));
    QFile entry(editor.filePath("applications/editori.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Editori\nExec=editori %F\nMimeType=text/plain;\n");
    entry.close();
    // GIO leaves out an entry whose program is not on the path.
    QFile program(editor.filePath("bin/editori"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    // The cache is what a package's trigger leaves; the other tests see the root as installed.
    const auto uncache = qScopeGuard([] { QFile::remove(at("usr/share/applications/mimeinfo.cache")); });
    for (const QString& dir : {at("usr/share/applications"), editor.filePath("applications")}) {
        const Outcome cache = run("update-desktop-database", {dir});
        ASSERT_EQ(cache.exitCode, 0) << cache.output;
    }
    const QString gio = QStandardPaths::findExecutable("gio");
    ASSERT_FALSE(gio.isEmpty());
    // Only the temporary folders, the program's first: the earlier folder wins a tie, as
    // /usr/local/share does over /usr/share, and within one folder our id sorts before most.
    QProcessEnvironment env;
    env.insert("PATH", at("usr/bin") + ":" + editor.filePath("bin"));
    env.insert("HOME", home.path());
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("XDG_DATA_DIRS", at("usr/share") + ":" + editor.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CONFIG_DIRS", home.filePath("etc-xdg"));
    const Outcome mime = run(gio, {"mime", "text/plain"}, env);
    ASSERT_EQ(mime.exitCode, 0) << mime.output;
    EXPECT_EQ(QString::fromStdString(mime.output).section('\n', 0, 0),
              QString("Default application for \u201ctext/plain\u201d: editori.desktop"))
        << mime.output;
}

// The theme's icons are the window's icon: the same pixels, enlarged by whole factors, and at the
// other sizes close to it.
TEST_F(InstallTest, ThemeIconsAreTheWindowIcon) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    const QImage window = QImage(":/ui/art/icon.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(window.size(), QSize(32, 32));
    for (const int size : kIconSizes) {
        const QImage icon = QImage(at(iconPath(size))).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        if (size % 32 == 0) {
            EXPECT_EQ(icon, window.scaled(size, size)) << size;
            continue;
        }
        const QImage reference = window.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        long difference = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb a = icon.pixel(x, y), b = reference.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
            }
        EXPECT_LT(difference / (size * size * 3), 24) << size;
    }
}

// The scalable icon drawn by a desktop's own renderer is the theme's icon pixel for pixel at every
// size where the theme's icon keeps the window icon's pixels sharp.
TEST_F(InstallTest, ScalableIconIsTheThemeIconsPixels) {
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    QTemporaryDir out;
    for (const int size : kIconSizes) {
        if (size % 32 != 0)
            continue;
        const QString png = out.filePath(QString("%1.png").arg(size));
        const Outcome drawn = run("rsvg-convert", {"-w", QString::number(size), "-h", QString::number(size),
                                                   "-o", png, at(kScalableIcon)});
        ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
        const QImage svg = QImage(png).convertToFormat(QImage::Format_ARGB32);
        const QImage theme = QImage(at(iconPath(size))).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(svg.size(), QSize(size, size)) << size;
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differing += svg.pixel(x, y) != theme.pixel(x, y);
        EXPECT_EQ(differing, 0) << size;
    }
}

// A packager's build: without the tests it asks for none of their libraries (each disabled
// below fails a configure that looks for it) and turns no warning into an error.
TEST(Package, APackagersBuildNeedsNoTestLibraries) {
    QTemporaryDir build;
    const Outcome configured =
        run(CMAKE_COMMAND,
            {"-S", VELMO_SOURCE_DIR, "-B", build.path(), "-G", CMAKE_GENERATOR, "-DBUILD_TESTING=OFF",
             "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON",
             "-DCMAKE_DISABLE_FIND_PACKAGE_Cups=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON"});
    ASSERT_EQ(configured.exitCode, 0) << configured.output;
    QFile commands(build.filePath("compile_commands.json"));
    ASSERT_TRUE(commands.open(QIODevice::ReadOnly));
    const QByteArray all = commands.readAll();
    EXPECT_TRUE(all.contains("app/main.cpp"));
    EXPECT_FALSE(all.contains("-Werror"));
}

} // namespace
