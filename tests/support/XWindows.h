#pragma once
// Looks at an X server from outside, as a user's tools do: what xdotool, xwininfo and xprop say of
// its windows. Each names the server by env's DISPLAY.

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

namespace testing_support {

// What tool prints on standard output, run with env; what it printed by then if it takes over 10 s.
QString toolOutput(const QProcessEnvironment& env, const QString& tool, const QStringList& arguments);

// The first shown window of exactly that title; empty where there is none.
QString shownWindowNamed(const QProcessEnvironment& env, const QString& title);

// The window without its frame, in screen coordinates.
QRect clientRect(const QProcessEnvironment& env, const QString& id);

// The window with its frame, in screen coordinates; empty until the window manager framed it.
QRect framedRect(const QProcessEnvironment& env, const QString& id);

} // namespace testing_support
