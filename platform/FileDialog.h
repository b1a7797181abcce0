#pragma once
// The open and save dialogs of the list files. State as the window's components hold it:
// InitialDir, FileName, Filter, DefaultExt; Execute() shows the modal dialog.

#include "platform/Control.h"
#include "platform/files/NativeName.h"

#include <optional>
#include <string>

namespace plat {

class Form;

class FileDialog : public Object {
public:
    enum class Mode { Open, Save };
    explicit FileDialog(Mode mode) : mode_(mode) {}
    // One of a form's components, owned by the form.
    FileDialog(Form&, const std::string& name, Mode mode) : mode_(mode) { Name = name; }

    // "Description|pattern": the description is shown, the pattern (matched without regard to
    // case) selects the files listed.
    std::string Filter;
    std::string DefaultExt;
    FilePath InitialDir;
    FilePath FileName;

    // True when the user confirmed a file: FileName then holds its full path, with DefaultExt
    // added when the name has no extension, whatever letters it has. False on cancel; FileName
    // stays.
    bool Execute();

    // The test seam, in the style of every modal service of the platform: the next Execute() of
    // any file dialog shows nothing and answers with path (std::nullopt: cancel), consumed once;
    // dropNextAnswer discards one not taken and says whether there was one.
    static void setNextAnswer(std::optional<FilePath> path);
    static bool dropNextAnswer();

private:
    Mode mode_;
};

// Where the file dialogs start: the folder of listFile, the open list's full path, while there is
// one; else the user's home folder.
FilePath startFolder(const FilePath& listFile);

} // namespace plat
