/*
 * Keeps the Save button and its menu item in step, and enables both after a row change only when a
 * file name is set.
 */
#include "ui/ListDocument.h"

#include "platform/BitBtn.h"
#include "platform/Menu.h"

namespace velmo {

void ListDocument::setSaveEnabled(bool enabled) {
    saveItem_.SetEnabled(enabled);
    saveButton_.SetEnabled(enabled);
}

void ListDocument::rowsChanged() {
    if (!ListFileName.empty())
        setSaveEnabled(true);
}

} // namespace velmo
