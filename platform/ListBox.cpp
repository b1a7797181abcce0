/*
 * Shows sorted rows in a Qt view and keeps one selected row in step between program and user. A
 * change through ListItems reaches the row store between the model's begin and end calls, then
 * corrects itemIndex_ and ends in syncSelection, which makes Qt's selection follow. In the other
 * direction a key or click moves Qt's current row, and currentChanged hands it to userSelected,
 * which stores it and dispatches OnClick. The flag syncing_ tells the two apart: while it is set,
 * currentChanged reports nothing to the box. The view derives places from one row height and the
 * scroll bar's value, which counts rows.
 */
#include "platform/ListBox.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/base/Exception.h"
#include "platform/rowstore/RowStore.h"
#include "platform/text/Win1252.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace plat {

class ListModel : public QAbstractListModel {
public:
    // Keeps a reference to the box's pointer, not to the store behind it, so that after
    // assignStore swaps the store the model reads the new rows without being told.
    ListModel(const std::unique_ptr<RowStore>& store, QObject* parent)
        : QAbstractListModel(parent), store_(store) {}

    int rowCount(const QModelIndex& parent) const override {
        // The list is flat: a valid parent is itself a row, and a row has no children.
        return parent.isValid() ? 0 : static_cast<int>(store_->size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        return win1252::toQt(bytes(index.row()));
    }
    // The row unconverted, so that a paint can convert just the part that fits. The number is
    // passed on unchecked and must lie in 0 to size - 1.
    std::string_view bytes(int row) const { return store_->row(static_cast<std::size_t>(row)); }

    // Qt keeps these calls protected; the wrappers let ListItems put them around a change of the
    // store. The begin call comes before the store changes and the end call after it, or Qt's
    // stored indexes would no longer match the rows.
    void beginInsert(int row) { beginInsertRows({}, row, row); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int row) { beginRemoveRows({}, row, row); }
    void endRemove() { endRemoveRows(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

private:
    const std::unique_ptr<RowStore>& store_;
};

namespace {

// The part of a row that can show in width pixels: a row of any length costs what fits.
QString visiblePart(std::string_view row, const QFontMetrics& metrics, int width) {
    // One byte gives one character, so width + 1 bytes overfill the width if each takes a pixel.
    // For 100 pixels the tries are 101, 404, 1616 and 6464 bytes, ending at the first that is too
    // wide or reaches the row's end; the limit of 64 * 101 = 6464 lets one more try, 25856, be the
    // last. The max keeps a negative width, in a very narrow view, from turning into a huge count.
    std::size_t take = static_cast<std::size_t>(std::max(width, 1)) + 1;
    for (;;) {
        if (take >= row.size())
            return win1252::toQt(row);
        QString part = win1252::toQt(row.substr(0, take));
        // Characters are rarely narrower than a pixel; zero-width ones get a few more tries.
        if (metrics.horizontalAdvance(part) > width || take > 64 * static_cast<std::size_t>(width + 1))
            return part;
        take *= 4;
    }
}

} // namespace

// The rows have one height, so every question about them (where a row is, which row is at a
// point, how far the list scrolls) is arithmetic, and a paint draws only the rows on screen. A
// change of the rows costs what is visible, whatever the list's length. A QListView only so that
// assistive technology knows it as a list: its own layout, a pass over every row, never runs.
class ListView : public QListView {
public:
    ListView(ListBox* box, QWidget* parent) : QListView(parent), box_(box) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setDragEnabled(false);
        viewport()->setAutoFillBackground(true);
        viewport()->setBackgroundRole(QPalette::Base);
    }

    // In pixels. It must stay at least 1, as wholeRows, indexAt and paintEvent divide by it;
    // SetItemHeight sees to that.
    int rowHeight = 13;

    // There is no model until ListBox's constructor sets one, and the view may be asked for its
    // geometry before that.
    int rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }
    int top() const { return verticalScrollBar()->value(); }
    // Rows that show whole; at least one.
    int wholeRows() const { return std::max(1, viewport()->height() / rowHeight); }
    // The last row that may stand at the top: 100 rows with 10 showing whole give 90, so the list
    // ends at the bottom edge. A list that fits gives 0 and does not scroll.
    int maxTop() const { return std::max(0, rows() - wholeRows()); }
    void setTop(int row) { verticalScrollBar()->setValue(std::clamp(row, 0, maxTop())); }

    QRect visualRect(const QModelIndex& index) const override {
        if (!index.isValid())
            return {};
        // In viewport pixels: with row 5 on top and a height of 13, row 7 starts at 26. A row
        // above the top one gets a negative y.
        return {0, (index.row() - top()) * rowHeight, viewport()->width(), rowHeight};
    }
    void scrollTo(const QModelIndex& index, ScrollHint hint) override {
        if (!index.isValid())
            return;
        const int row = index.row();
        switch (hint) {
        case PositionAtTop:
            setTop(row);
            break;
        case PositionAtBottom:
            // Row 20 with 10 whole rows gives a top of 11, so rows 11 to 20 show.
            setTop(row - wholeRows() + 1);
            break;
        case PositionAtCenter:
            setTop(row - wholeRows() / 2);
            break;
        // Moves the list as little as it can: a row above comes to the top, one below to the
        // bottom, and a row that already shows whole moves nothing.
        case EnsureVisible:
            if (row < top())
                setTop(row);
            else if (row >= top() + wholeRows())
                setTop(row - wholeRows() + 1);
            break;
        }
    }
    QModelIndex indexAt(const QPoint& point) const override {
        // Division rounds toward zero, so without the test for a negative y a point just above the
        // viewport would count as the top row.
        if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
            return {};
        const long long row = top() + point.y() / rowHeight;
        return row < rows() ? model()->index(static_cast<int>(row), 0, rootIndex()) : QModelIndex();
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override {
        const int n = rows();
        if (n == 0)
            return {};
        const QModelIndex current = currentIndex();
        // With no current row the count starts at -1, so that Down leads to row 0; Up and Page Up
        // have a case of their own for it.
        int row = current.isValid() ? current.row() : -1;
        switch (action) {
        case MoveUp:
        case MoveLeft:
        case MovePrevious:
            row = row < 0 ? 0 : row - 1;
            break;
        case MoveDown:
        case MoveRight:
        case MoveNext:
            row = row + 1;
            break;
        case MovePageUp:
            // A page is one row less than what shows, so that a row of the old page stays in
            // sight: with 10 whole rows, Page Down goes from row 12 to 21, and from no row to 9,
            // the last of the first page.
            row = row < 0 ? 0 : row - (wholeRows() - 1);
            break;
        case MovePageDown:
            row = row < 0 ? wholeRows() - 1 : row + (wholeRows() - 1);
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = n - 1;
            break;
        }
        // The clamp stops every move at the ends: Up on row 0 stays there, and a page past the end
        // lands on the last row.
        return model()->index(std::clamp(row, 0, n - 1), 0, rootIndex());
    }
    int horizontalOffset() const override { return 0; }
    // Qt expects pixels here, while the scroll bar counts rows.
    int verticalOffset() const override { return top() * rowHeight; }
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override {
        // One row at most can be selected, so the corner of the rectangle decides. Where it meets
        // no row, the selection stays as it is.
        const QModelIndex at = indexAt(rect.topLeft());
        if (at.isValid())
            selectionModel()->select(at, command);
    }
    QRegion visualRegionForSelection(const QItemSelection& selection) const override {
        QRegion region;
        const int first = top();
        // One more than the whole rows, to take in a row cut off at the bottom: top 5 with 10
        // whole rows covers 5 to 15. Clipping to this keeps the region small for a selection off
        // screen.
        const int last = first + wholeRows();
        for (const QItemSelectionRange& range : selection) {
            const int from = std::max(range.top(), first);
            const int to = std::min(range.bottom(), last);
            if (from <= to)
                region +=
                    QRect(0, (from - first) * rowHeight, viewport()->width(), (to - from + 1) * rowHeight);
        }
        return region;
    }
    // A single-selection list shows only its real selection: no key or click takes the highlight
    // off the selected row.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        QItemSelectionModel::SelectionFlags command = QAbstractItemView::selectionCommand(index, event);
        if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        return command;
    }

    // Sets the bar in rows, not pixels; a smaller range also pulls the top row back to the new
    // end. Here and in the other overrides the call goes to QAbstractItemView, passing over
    // QListView, whose version would bring in its own layout.
    void updateGeometries() override {
        QScrollBar* bar = verticalScrollBar();
        bar->setSingleStep(1);
        bar->setPageStep(wholeRows());
        bar->setRange(0, maxTop());
        QAbstractItemView::updateGeometries();
    }
    // The distances come in rows, as the bar's values do, so moving the picture by them as pixels
    // would be wrong. A full repaint costs no more than the rows on screen.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void rowsInserted(const QModelIndex& parent, int start, int end) override {
        QAbstractItemView::rowsInserted(parent, start, end);
        updateGeometries();
        viewport()->update();
    }
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override {
        QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
        viewport()->update();
    }
    void doItemsLayout() override {
        updateGeometries();
        viewport()->update();
    }
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    }
    QSize viewportSizeHint() const override { return QAbstractItemView::viewportSizeHint(); }
    void reset() override {
        QAbstractItemView::reset();
        // A new list shows from its first row.
        verticalScrollBar()->setValue(0);
        updateGeometries();
        viewport()->update();
    }
    void resizeEvent(QResizeEvent* e) override {
        QAbstractItemView::resizeEvent(e);
        updateGeometries();
    }

    void paintEvent(QPaintEvent* e) override {
        QPainter painter(viewport());
        // The cast holds because ListBox's constructor sets a ListModel and no other kind.
        const auto* rowsModel = static_cast<const ListModel*>(model());
        const int width = viewport()->width();
        // Just the rows the damaged area touches: with row 5 on top and a height of 13, an area
        // from y 26 to 51 gives rows 7 and 8. In an empty list last is -1 and the loop does not
        // run.
        const int first = top() + e->rect().top() / rowHeight;
        const int last = std::min(rows() - 1, top() + e->rect().bottom() / rowHeight);
        const QModelIndex current = currentIndex();
        const QPalette& pal = palette();
        const QFontMetrics metrics = fontMetrics();
        constexpr int kMargin = 2;
        for (int row = first; row <= last; ++row) {
            const QRect rect(0, (row - top()) * rowHeight, width, rowHeight);
            const QModelIndex index = rowsModel->index(row, 0);
            const bool selected = selectionModel()->isSelected(index);
            // An enabled list takes the Active highlight whether or not it has the focus, so the
            // selected row stays as clear when the user works elsewhere.
            if (selected)
                painter.fillRect(rect, pal.brush(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                 QPalette::Highlight));
            painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
            // Clipped where the box ends: every character that fits shows, and no ellipsis.
            const QRect textRect = rect.adjusted(kMargin, 0, 0, 0);
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             visiblePart(rowsModel->bytes(row), metrics, textRect.width()));
        }
        // The focus mark stands on the current row; without one, an empty list among them, on the
        // first row's place, so that a focused list always shows it.
        const int caret = current.isValid() ? current.row() : 0;
        const QRect caretRect(0, (caret - top()) * rowHeight, width, rowHeight);
        if (hasFocus() && caretRect.intersects(e->rect())) {
            const bool selected = current.isValid() && selectionModel()->isSelected(current);
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = caretRect;
            // Tells the style what the mark is drawn over, so that it can pick a colour that shows
            // on it.
            focus.backgroundColor = pal.color(selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

    // Assistive technology hears which row, by its place in the list: QListView would ask the
    // layout that never runs here.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QAbstractItemView::currentChanged(current, previous);
        if (QAccessible::isActive() && current.isValid() && hasFocus()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            event.setChild(current.row());
            QAccessible::updateAccessibility(&event);
        }
        // A move made by code comes with syncing_ set and ends here. Anything else counts as the
        // user's choice, and losing the current row is reported as -1.
        if (!box_->syncing_)
            box_->userSelected(current.isValid() ? current.row() : -1);
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override {
        QAbstractItemView::selectionChanged(selected, deselected);
        if (QAccessible::isActive() && !selected.indexes().isEmpty()) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(selected.indexes().first().row());
            QAccessible::updateAccessibility(&event);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // A press on another row has already notified through currentChanged by the time the base
        // call returns. With row 4 selected, a click on 4 changes nothing in Qt, so userSelected
        // is called by hand below; a click on 6 has made itemIndex_ 6, and the comparison with
        // before prevents a second notice.
        const int before = box_->itemIndex_;
        QAbstractItemView::mousePressEvent(e);
        // A click on the selected row notifies again, as the user asked for it.
        QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && at.row() == before && box_->itemIndex_ == before)
            box_->userSelected(before);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QAbstractItemView::mouseDoubleClickEvent(e);
        // The place of the click is not tested, so a handler may find ItemIndex at -1.
        dispatch([this] {
            if (box_->OnDblClick)
                box_->OnDblClick(box_);
        });
    }

private:
    ListBox* box_;
};

ListItems::ListItems(ListBox& box) : box_(box) {}

// The reference lasts until the next Assign, Clear or assignStore, which put another store in its
// place.
const RowStore& ListItems::store() const {
    return *box_.store_;
}

std::uint64_t ListItems::changes() const {
    return box_.changes_;
}

int ListItems::Count() const {
    return static_cast<int>(box_.store_->size());
}

std::string ListItems::operator[](int i) const {
    if (i < 0 || i >= Count())
        throw Exception(format("List index out of bounds (%d)", i));
    return std::string(box_.store_->row(static_cast<std::size_t>(i)));
}

int ListItems::Add(const std::string& row) {
    RowStore& store = *box_.store_;
    // The store picks the sorted place and reports it through the callback, which is where
    // beginInsert learns the row it must announce.
    const auto at = static_cast<int>(
        store.add(row, [this](std::size_t i) { box_.model_->beginInsert(static_cast<int>(i)); }));
    box_.model_->endInsert();
    ++box_.changes_;
    // The selection stays with its row, not its number: with row 3 selected, an insert at 3 makes
    // it 4 and one at 5 leaves it. No selection, -1, is below every place and stays.
    if (box_.itemIndex_ >= at)
        ++box_.itemIndex_;
    box_.syncSelection();
    return at;
}

int ListItems::IndexOf(const std::string& text) const {
    return static_cast<int>(box_.store_->indexOf(text));
}

int ListItems::lastIndexOfExact(const std::string& text) const {
    // Rows that differ only in case compare equal, so the range is searched once more for the
    // exact bytes.
    const auto [first, last] = box_.store_->equalRange(text);
    return static_cast<int>(box_.store_->findExactBefore(text, first, last));
}

void ListItems::Delete(int i) {
    if (i < 0 || i >= Count())
        throw Exception(format("List index out of bounds (%d)", i));
    // When the current row goes, Qt moves to a neighbour by itself. Without the flag that would
    // reach userSelected and look like a click.
    box_.syncing_ = true;
    box_.model_->beginRemove(i);
    box_.store_->remove(static_cast<std::size_t>(i));
    box_.model_->endRemove();
    ++box_.changes_;
    box_.syncing_ = false;
    // Deleting the selected row leaves none selected; deleting row 2 with 5 selected makes it 4.
    // The sync afterwards also undoes the neighbour Qt may have chosen.
    if (box_.itemIndex_ == i)
        box_.itemIndex_ = -1;
    else if (box_.itemIndex_ > i)
        --box_.itemIndex_;
    box_.syncSelection();
}

void ListItems::Clear() {
    Assign({});
}

void ListItems::Assign(const std::vector<std::string_view>& rows) {
    // The new rows are built whole before the view hears of them: a failure leaves the list, its
    // view included, exactly as it was.
    auto fresh = std::make_unique<RowStore>();
    fresh->assign(rows);
    assignStore(std::move(fresh));
}

// Takes ownership of rows, which must not be null, as the model reads through the pointer at once.
// The swap stands between the reset calls, so the view asks again only when the new store is in
// place, and the old one lives until after that. The selection is dropped even if the new rows are
// the same.
void ListItems::assignStore(std::unique_ptr<RowStore> rows) {
    box_.syncing_ = true;
    box_.model_->beginReset();
    box_.store_.swap(rows);
    box_.model_->endReset();
    ++box_.changes_;
    box_.itemIndex_ = -1;
    box_.syncing_ = false;
    box_.syncSelection();
}

// The view and Items get a box whose members are not built yet, so they may do no more than keep
// it. The model comes after store_, which it reads, and belongs to the widget, which deletes it.
ListBox::ListBox(Form& owner, const std::string& name)
    : Control(owner, new ListView(this, parentView(owner)), name), Items(*this),
      store_(std::make_unique<RowStore>()) {
    model_ = new ListModel(store_, widget());
    view()->setModel(model_);
}

// Defined here because destroying store_ needs the whole RowStore type, which the header only
// declares.
ListBox::~ListBox() = default;

ListView* ListBox::view() const {
    return static_cast<ListView*>(widget());
}

void ListBox::SetItemIndex(int i) {
    // An index that names no row means no selection here, where the row access in ListItems
    // throws: with 3 rows, 3 becomes -1.
    if (i < -1 || i >= Items.Count())
        i = -1;
    if (i == itemIndex_)
        return;
    itemIndex_ = i;
    syncSelection();
}

// Makes Qt's current and selected row follow itemIndex_, not the reverse. Both have to be set,
// since keys start from the current row while the highlight shows the selected one. It sets and
// clears syncing_ itself, so a caller must not count on the flag still being set afterwards.
void ListBox::syncSelection() {
    syncing_ = true;
    QItemSelectionModel* sel = view()->selectionModel();
    if (itemIndex_ < 0) {
        sel->clearSelection();
        sel->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    } else {
        QModelIndex idx = model_->index(itemIndex_);
        if (sel->currentIndex() != idx || !sel->isSelected(idx))
            sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    }
    syncing_ = false;
}

void ListBox::userSelected(int row) {
    // Stored before the handler is dispatched, so that OnClick reads the new ItemIndex.
    itemIndex_ = row;
    dispatch([this] {
        if (OnClick)
            OnClick(this);
    });
}

int ListBox::TopIndex() const {
    return view()->top();
}

void ListBox::SetTopIndex(int i) {
    // A row that does not exist is ignored, not clamped. A valid one may still stop short of the
    // top: of 100 rows with 10 showing, 95 gives a top of 90.
    if (i < 0 || i >= Items.Count() || i == TopIndex())
        return;
    view()->setTop(i);
}

void ListBox::SetColor(const QColor& color) {
    fixTextBackground(view(), color);
}

void ListBox::SetItemHeight(int pixels) {
    view()->rowHeight = std::max(1, pixels);
    view()->viewport()->update();
}

} // namespace plat
