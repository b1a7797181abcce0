// The manual page as man and groff read it: no warning from either, and the version it carries
// is the program's.

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {

const QString kPage = VELMO_SOURCE_DIR "/doc/velmo2.1";

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

Outcome run(const QString& program, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("MANWIDTH", "80");
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

TEST(ManualPage, RendersWithoutWarnings) {
    const Outcome man = run("man", {"--warnings", "-l", kPage});
    EXPECT_EQ(man.exitCode, 0);
    EXPECT_EQ(man.err, "");
    // The page itself, with its Finnish letters, not an empty one.
    EXPECT_NE(man.out.find("velmo2 - suomenkielisten sananmuunnosten keräin"), std::string::npos) << man.out;
    const Outcome groff = run("groff", {"-man", "-ww", "-z", "-K", "utf8", kPage});
    EXPECT_EQ(groff.exitCode, 0);
    EXPECT_EQ(groff.err, "");
    // The whatis line that mandb and lintian read.
    const Outcome whatis = run("lexgrog", {kPage});
    EXPECT_EQ(whatis.exitCode, 0) << whatis.out;
    EXPECT_NE(whatis.out.find("\"velmo2 - "), std::string::npos) << whatis.out;
}

TEST(ManualPage, CarriesTheProgramsVersion) {
    QFile f(kPage);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(".TH ")) {
            EXPECT_TRUE(line.contains(" \"Velmo II " VELMO_VERSION "\" ")) << line.toStdString();
            return;
        }
    ADD_FAILURE() << "no .TH line";
}

} // namespace
