#pragma once
// A small window of its own beside a form, never modal: a caption over a table of text rows under
// column titles. It stays hidden until shown, and closing it only hides it. Double-clicking a row,
// or Enter on it, fires OnDblClick with that row current. The component holds the cells; its Qt
// window is made at the first Show, so one that is never shown costs no window at all.

#include "platform/Control.h"

#include <QPointer>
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
    void SetRowCount(int rows);
    int RowCount() const { return static_cast<int>(cells_.size()); }
    const std::string& cell(int row, int column) const;
    // Writing the text a cell already holds does nothing.
    void setCell(int row, int column, const std::string& text);
    // The current row, or -1.
    int ItemIndex() const;

    bool Visible() const;
    // Shows it to the right of its owner, leaving the focus where it was.
    void Show();
    void Hide();

    NotifyEvent OnDblClick;

private:
    void makeView();
    void activated(int row);

    Form& owner_;
    std::string caption_;
    std::vector<std::string> titles_;
    std::vector<std::vector<std::string>> cells_;
    QPointer<ToolWindowView> view_;
    QTreeWidget* table_ = nullptr;
};

} // namespace plat
