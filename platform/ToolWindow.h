#pragma once
// A small window of its own beside a form, never modal: a caption over a table of text rows under
// column titles. It stays hidden until shown, and closing it only hides it. Double-clicking a row,
// or Enter on it, fires OnDblClick with that row current. The component holds the cells; its Qt
// window is made at the first Show, so one that is never shown costs no window at all.

#include "platform/Control.h"

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <string>
#include <vector>

class QTreeWidget;

namespace plat {

class ToolWindowView;

class ToolWindow : public Object {
public:
    ToolWindow(Form& owner, const std::string& name);
    ~ToolWindow() override;

    void SetCaption(const std::string& caption);
    void setColumns(const std::vector<std::string>& titles);
    // Rows taken away take the current row along when it is among them: none is current then.
    void SetRowCount(int rows);
    int RowCount() const { return static_cast<int>(cells_.size()); }
    const std::string& cell(int row, int column) const;
    // Writing the text a cell already holds does nothing.
    void setCell(int row, int column, const std::string& text);
    // A cell's tool tip is its whole text unless it is given one of its own; the empty hint
    // gives the text back.
    void setCellHint(int row, int column, const std::string& hint);
    // A row that stands out is drawn in bold.
    void setRowBold(int row, bool bold);
    bool rowBold(int row) const;
    // The column that takes the width the others leave; they fit their contents. The last one
    // unless told.
    void setStretchColumn(int column);
    // The current row, or -1.
    int ItemIndex() const;

    bool Visible() const;
    // Shows it beside its owner, where it covers nothing of it if the screen has room, made
    // smaller if it must; never over the owner's menu bar or its entry fields where the screen
    // has room for it anywhere else. The focus stays where it was. While it is shown, F6 in the owner gives
    // it the keyboard, and F6 or Escape in it gives the keyboard back.
    void Show();
    void Hide();

    NotifyEvent OnDblClick;

private:
    void makeView();
    // Where its frame goes and how large it is, the frame's margins being as given.
    QRect placeFor(const QMargins& frame) const;
    // What of the owner lies under a window there (its caption, menu bar and controls) and what
    // must stay in sight (the caption, the menu bar and the entry fields), in screen coordinates.
    void ownerParts(std::vector<QRect>& controls, std::vector<QRect>& keepFree) const;
    void activated(int row);
    void takeKeyboard();
    void showLook(int row, int column);
    void fitColumns();
    void growToRows();

    Form& owner_;
    std::string caption_;
    std::vector<std::string> titles_;
    std::vector<std::vector<std::string>> cells_;
    std::vector<std::vector<std::string>> hints_;
    std::vector<char> bold_;
    int stretch_ = -1;
    QPointer<ToolWindowView> view_;
    QPointer<QObject> ownerKey_;
    QTreeWidget* table_ = nullptr;
};

} // namespace plat
