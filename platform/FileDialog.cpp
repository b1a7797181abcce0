#include "platform/FileDialog.h"

#include "platform/base/TestSeam.h"
#include "platform/text/Win1252.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <utility>
#include <vector>

namespace plat {
namespace {

// The answer: the path, or none for cancel.
TestSeam<std::optional<FilePath>> seam;

QString qtName(const FilePath& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

FilePath fromQtName(const QString& name) {
    return FilePath::fromNative(QFile::encodeName(name).toStdString());
}

struct NameFilter {
    QString description;
    QStringList patterns;
};

// "Description|pattern[|Description|pattern...]"; a pattern may list several, split by ';'.
std::vector<NameFilter> parseFilter(const std::string& filter) {
    std::vector<NameFilter> filters;
    if (filter.empty())
        return filters;
    const QStringList parts = win1252::toQt(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        NameFilter f{parts[i], {}};
        const QString patterns = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
        for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (const QString t = p.trimmed(); !t.isEmpty())
                f.patterns << t;
        if (f.patterns.isEmpty())
            f.patterns << QStringLiteral("*");
        filters.push_back(std::move(f));
    }
    return filters;
}

// The name as the dialog returns it: DefaultExt added when the file's name has no dot.
FilePath withDefaultExt(const FilePath& chosen, std::string_view ext) {
    if (!ext.empty() && ext.front() == '.')
        ext.remove_prefix(1);
    std::string path = chosen.native();
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (!ext.empty() && nameStart < path.size() && path.find('.', nameStart) == std::string::npos) {
        path += '.';
        path += nativeName(std::string(ext));
    }
    return FilePath::fromNative(std::move(path));
}

// A name holding a wildcard filters the listing by it, as file dialogs do, rather than naming a
// file; a folder before it is entered first.
class ListFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* model = findChild<QFileSystemModel*>();
        const QString typed = edit ? edit->text().trimmed() : QString();
        if (!model || !(typed.contains(u'*') || typed.contains(u'?'))) {
            QFileDialog::accept();
            return;
        }
        const qsizetype slash = typed.lastIndexOf(u'/');
        if (slash >= 0)
            setDirectory(QDir(directory()).absoluteFilePath(typed.left(slash + 1)));
        const QString pattern = typed.mid(slash + 1);
        model->setNameFilters(QStringList{pattern});
        edit->setText(pattern);
    }
};

} // namespace

void FileDialog::setNextAnswer(std::optional<FilePath> path) {
    seam.setNextAnswer(std::move(path));
}

bool FileDialog::dropNextAnswer() {
    return seam.dropNextAnswer();
}

bool FileDialog::Execute() {
    FilePath chosen;
    if (auto answer = seam.take()) {
        if (!*answer)
            return false;
        chosen = std::move(**answer);
    } else {
        ListFileDialog dialog(QApplication::activeWindow());
        dialog.setObjectName(win1252::toQt(Name));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (mode_ == Mode::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
        }
        std::string_view ext = DefaultExt;
        if (!ext.empty() && ext.front() == '.')
            ext.remove_prefix(1);
        dialog.setDefaultSuffix(win1252::toQt(ext));

        // The dialog shows each description as it is, but would also filter by the patterns
        // it finds in its brackets (they need not agree with those after the bar). Its model
        // is made to filter by the bar's patterns instead, without regard to case; directories
        // pass always.
        const std::vector<NameFilter> filters = parseFilter(Filter);
        auto* model = dialog.findChild<QFileSystemModel*>();
        const auto usePatterns = [filters, model](const QString& description) {
            for (const NameFilter& f : filters)
                if (f.description == description && model != nullptr)
                    model->setNameFilters(f.patterns);
        };
        if (!filters.empty()) {
            dialog.setFilter(dialog.filter() & ~QDir::Filters(QDir::CaseSensitive));
            QStringList descriptions;
            for (const NameFilter& f : filters)
                descriptions << f.description;
            dialog.setNameFilters(descriptions);
            dialog.selectNameFilter(descriptions.front());
            usePatterns(descriptions.front());
            // Picking a filter again makes the dialog re-apply the bracketed patterns first.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, usePatterns);
        }

        QString directory = qtName(InitialDir);
        QString file = qtName(FileName);
        if (file.contains(QLatin1Char('/'))) {
            // A name with its folder starts there, unless the folder is gone.
            const QFileInfo info(file);
            if (info.absoluteDir().exists())
                directory = info.absolutePath();
            file = info.fileName();
        }
        if (!directory.isEmpty())
            dialog.setDirectory(directory);
        if (!file.isEmpty())
            dialog.selectFile(file);

        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QStringList selected = dialog.selectedFiles();
        if (selected.isEmpty())
            return false;
        chosen = fromQtName(selected.front());
    }
    FileName = withDefaultExt(chosen, DefaultExt);
    return true;
}

FilePath startFolder(const FilePath& listFile) {
    if (!listFile.empty())
        if (const QFileInfo folder(QFileInfo(qtName(listFile)).absolutePath()); folder.isDir())
            return fromQtName(folder.absoluteFilePath());
    return fromQtName(QDir::homePath());
}

} // namespace plat
