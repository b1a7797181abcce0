/*
 * Runs X command-line tools as child processes and parses their printed text. The id that
 * shownWindowNamed finds goes to clientRect or framedRect, and the latter widens the former's
 * result. Each call asks the server anew.
 */
#include "XWindows.h"

#include <QMargins>
#include <QProcess>
#include <QRegularExpression>

namespace testing_support {

QString toolOutput(const QProcessEnvironment& env, const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(tool, arguments);
    p.closeWriteChannel();
    // After a timeout, QProcess's destructor kills the tool still running.
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString shownWindowNamed(const QProcessEnvironment& env, const QString& title) {
    return toolOutput(env, "xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"})
        .section('\n', 0, 0)
        .trimmed();
}

QRect clientRect(const QProcessEnvironment& env, const QString& id) {
    const QString info = toolOutput(env, "xwininfo", {"-id", id});
    auto number = [&info](const char* label) {
        const auto m = QRegularExpression(QString(label) + R"(:\s+(-?\d+))").match(info);
        // A label that is not found counts as 0, so output without a size gives an empty
        // rectangle.
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

QRect framedRect(const QProcessEnvironment& env, const QString& id) {
    const QString extents = toolOutput(env, "xprop", {"-id", id, "_NET_FRAME_EXTENTS"});
    const auto m = QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(extents);
    if (!m.hasMatch())
        return {};
    // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom: "=
    // 1, 2, 20, 3" becomes QMargins(1, 20, 2, 3).
    const QMargins frame(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                         m.captured(4).toInt());
    return clientRect(env, id).marginsAdded(frame);
}

} // namespace testing_support
