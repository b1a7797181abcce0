#pragma once
// The list document: the current list file's name and the Save command that writes the rows back
// to it. The form owns one.

#include "platform/files/NativeName.h"

namespace plat {
class BitBtn;
class MenuItem;
} // namespace plat

namespace velmo {

class ListDocument {
public:
    // The Save command: the button and the menu item, which share one enabled state.
    ListDocument(plat::BitBtn& saveButton, plat::MenuItem& saveItem)
        : saveButton_(saveButton), saveItem_(saveItem) {}

    // The full path of the current list file, in the file system's bytes; empty until the first
    // successful Open or Save As.
    plat::FilePath ListFileName;

    void setSaveEnabled(bool enabled);
    // After a change to the rows: Save is offered once the list has a file.
    void rowsChanged();

private:
    plat::BitBtn& saveButton_;
    plat::MenuItem& saveItem_;
};

} // namespace velmo
