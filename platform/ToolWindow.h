#pragma once
// A small window of its own beside a form, never modal: a caption over a table of text rows under
// column titles, and under the rows a bar of controls that act on them (fields, choices, check
// boxes) with a line of text at its end. It stays hidden until shown, and closing it only hides
// it. Double-clicking a row, or Enter on it, fires OnDblClick with that row current. The
// component holds the cells and the controls' values; its Qt window is made at the first Show,
// so one that is never shown costs no window at all. Rows of any number cost what is on screen:
// the view asks for the cells it draws.

#include "platform/Control.h"

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

class QBoxLayout;
class QLabel;
class QTreeView;

namespace plat {

class RowModel;
class TextWidths;
class ToolWindow;
class ToolWindowView;

// A control of a tool window's bar, made and owned by the window. A write of the value it holds
// already does nothing, and a choice or a check written by code fires no event; what the user
// does with mouse or keys does.
class ToolControl : public Object {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const std::string& Hint() const { return hint_; }
    // The tool tip, and what assistive technology describes the control with.
    void SetHint(const std::string& hint);

protected:
    friend class ToolWindow;
    ToolControl(const std::string& name, const std::string& caption);
    // The control's Qt widget, made with the window's, in the bar's layout.
    virtual void make(QWidget* bar, QBoxLayout* line) = 0;
    QWidget* widget() const;

    // With & before the letter that gives the control the keyboard from anywhere in the window.
    std::string caption_;

private:
    bool enabled_ = true;
    std::string hint_;
    QPointer<QObject> widget_; // a QWidget; gone with the window
    friend class ToolEdit;
    friend class ToolComboBox;
    friend class ToolCheckBox;
};

// A one-line field after its caption, in capitals. OnChange runs inside every change of its text,
// typed or written by code, once per change.
class ToolEdit : public ToolControl {
public:
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    NotifyEvent OnChange;

private:
    friend class ToolWindow;
    using ToolControl::ToolControl;
    void make(QWidget* bar, QBoxLayout* line) override;
    void typed(const std::string& text);
    std::string text_;
};

// A choice of one of its items after its caption. OnChange runs when the user chooses another.
class ToolComboBox : public ToolControl {
public:
    const std::vector<std::string>& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    NotifyEvent OnChange;

private:
    friend class ToolWindow;
    ToolComboBox(const std::string& name, const std::string& caption, std::vector<std::string> items);
    void make(QWidget* bar, QBoxLayout* line) override;
    std::vector<std::string> items_;
    int itemIndex_ = 0;
};

// A check box with its caption. OnClick runs when the user turns it on or off.
class ToolCheckBox : public ToolControl {
public:
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    NotifyEvent OnClick;

private:
    friend class ToolWindow;
    using ToolControl::ToolControl;
    void make(QWidget* bar, QBoxLayout* line) override;
    bool checked_ = false;
};

class ToolWindow : public Object {
public:
    ToolWindow(Form& owner, const std::string& name);
    ~ToolWindow() override;

    void SetCaption(const std::string& caption);
    void setColumns(const std::vector<std::string>& titles);
    // Rows taken away take the current row along when it is among them: none is current then.
    void SetRowCount(int rows);
    int RowCount() const { return rows_; }
    const std::string& cell(int row, int column) const;
    // Writing the text a cell already holds does nothing.
    void setCell(int row, int column, const std::string& text);
    // Replaces the rows from first on (the rows after them go) by the rows of cells, one row's
    // texts after another, as many to a row as there are columns: thousands in one step. None of
    // them is bold or has a hint of its own. A current row among them goes, as with SetRowCount.
    void setRows(int first, std::vector<std::string> cells);
    // A cell's tool tip is its whole text unless it is given one of its own; the empty hint
    // gives the text back.
    void setCellHint(int row, int column, const std::string& hint);
    // A row that stands out is drawn in bold.
    void setRowBold(int row, bool bold);
    bool rowBold(int row) const;
    // The column that takes the width the others leave; they fit their contents. The last one
    // unless told. A text in a cell whose left neighbour is empty runs on over that one.
    void setStretchColumn(int column);
    // The current row, or -1.
    int ItemIndex() const;
    // Scrolls the rows so that row is the first in sight, or as far as they scroll.
    void SetTopIndex(int row);

    // The bar's controls, in the order made along its line; newBarLine begins another line.
    ToolEdit* addEdit(const std::string& name, const std::string& caption);
    ToolComboBox* addComboBox(const std::string& name, const std::string& caption,
                              std::vector<std::string> items);
    ToolCheckBox* addCheckBox(const std::string& name, const std::string& caption);
    void newBarLine();
    // The text at the end of the bar (a count, say); assistive technology hears it as the
    // description of the rows too.
    const std::string& note() const { return note_; }
    void setNote(const std::string& text);

    bool Visible() const;
    // Shows it beside its owner, where it covers nothing of it if the screen has room, made
    // smaller if it must; never over the owner's menu bar or its entry fields where the screen
    // has room for it anywhere else. It is wide enough for its widest row, up to two thirds of
    // the screen, and placed again where that width does not fit where it stands. The focus stays where it
    // was. While it is shown, F6 in the owner gives it the keyboard, and F6 or Escape in it gives the
    // keyboard back.
    void Show();
    void Hide();

    NotifyEvent OnDblClick;

private:
    friend class RowModel;
    friend class RowDelegate;

    void makeView();
    // Where its frame goes and how large it is, the frame's margins being as given, for a
    // window of size.
    QRect placeFor(const QMargins& frame, const QSize& size) const;
    // What of the owner lies under a window there (its caption, menu bar and controls) and what
    // must stay in sight (the caption, the menu bar and the entry fields), in screen coordinates.
    void ownerParts(std::vector<QRect>& controls, std::vector<QRect>& keepFree) const;
    void activated(int row);
    void takeKeyboard();
    // Takes away the current row when it is row or later.
    void dropCurrentFrom(int row);
    // Whether the cell's text runs on over its empty left neighbour.
    bool runs(int row, int column) const;
    // After a change of the rows: the columns fit them, the window grows to them.
    void changed();
    // What rows want of each column for themselves, and what a text running on over its left
    // neighbour wants of both.
    struct Needs {
        std::vector<int> own, run;
    };
    void measure(int from, int to, Needs& needs) const;
    int stretchColumn() const;
    void fitColumns();
    // The width rows wanting needs and the bar want, and the height of the part outside the rows.
    int wantedWidth(const Needs& needs) const;
    int barHeight() const;
    void growToRows();

    std::size_t at(int row, int column) const {
        return static_cast<std::size_t>(row) * titles_.size() + static_cast<std::size_t>(column);
    }

    Form& owner_;
    std::string caption_;
    std::vector<std::string> titles_;
    int rows_ = 0;
    // Row after row, titles_.size() to a row.
    std::vector<std::string> cells_, hints_;
    // Each cell's text width in its row's font, -1 until measured.
    mutable std::vector<int> widths_;
    std::vector<char> bold_;
    // Rows from bulkFirst_ on came in one step; the widths they want are kept apart, so that a
    // change of the rows before them (the usual one) measures only those.
    int bulkFirst_ = -1;
    bool bulkMeasured_ = false;
    // What the rows from bulkFirst_ on want, the rows before them with the titles (the few), and
    // all of them.
    Needs bulk_, few_, all_;
    int stretch_ = -1;
    std::vector<std::unique_ptr<ToolControl>> controls_;
    std::vector<int> lineBreaks_;
    std::string note_;
    QPointer<ToolWindowView> view_;
    QPointer<QObject> ownerKey_;
    QTreeView* table_ = nullptr;
    RowModel* model_ = nullptr;
    QWidget* bar_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    std::unique_ptr<TextWidths> plainWidths_, boldWidths_;
};

} // namespace plat
