#pragma once
// The platform's own dialogs speak the user's language as Qt's own dialogs do: a text of ours
// with a counterpart in Qt's dialogs takes Qt's translation of that counterpart.

#include <QCoreApplication>
#include <QLocale>
#include <QString>

namespace plat {

// Qt's translation of its text qtSource in context where the user's language has one, else ours
// (English). A translation without an accelerator letter gets its first one where ours has one.
inline QString qtWord(const char* context, const char* qtSource, const char* ours) {
    const QString translated = QCoreApplication::translate(context, qtSource);
    if (translated == QLatin1String(qtSource))
        return QString::fromLatin1(ours);
    if (QLatin1String(ours).contains(QLatin1Char('&')) && !translated.contains(QLatin1Char('&')))
        return QLatin1Char('&') + translated;
    return translated;
}

// A text of ours that Qt's dialogs have no counterpart of: Finnish, the program's own language,
// while the locale is Finnish (as the application object makes it), else English.
inline QString ownWord(const char* english, const char16_t* finnish) {
    return QLocale().language() == QLocale::Finnish ? QString::fromUtf16(finnish)
                                                    : QString::fromLatin1(english);
}

} // namespace plat
