#include "platform/ListBox.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/RowStore.h"
#include "platform/Win1252.h"

#include <QAbstractListModel>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace plat {

class ListModel : public QAbstractListModel {
public:
    ListModel(RowStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(store_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        return win1252::toQt(store_.row(static_cast<std::size_t>(index.row())));
    }

    void beginInsert(int row) { beginInsertRows({}, row, row); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int row) { beginRemoveRows({}, row, row); }
    void endRemove() { endRemoveRows(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

private:
    RowStore& store_;
};

namespace {

class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int height = 13;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height};
    }
};

} // namespace

class ListView : public QListView {
public:
    ListView(ListBox* box, QWidget* parent) : QListView(parent), box_(box) {
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTextElideMode(Qt::ElideRight);
        setLayoutMode(QListView::SinglePass);
        delegate = new RowDelegate(this);
        setItemDelegate(delegate);
    }
    RowDelegate* delegate;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QListView::currentChanged(current, previous);
        if (!box_->syncing_)
            box_->userSelected(current.isValid() ? current.row() : -1);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const int before = box_->itemIndex_;
        QListView::mousePressEvent(e);
        // A click on the selected row notifies again, as the user asked for it.
        QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && at.row() == before && box_->itemIndex_ == before)
            box_->userSelected(before);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QListView::mouseDoubleClickEvent(e);
        dispatch([this] {
            if (box_->OnDblClick)
                box_->OnDblClick(box_);
        });
    }

private:
    ListBox* box_;
};

ListItems::ListItems(ListBox& box) : box_(box) {}

void ListItems::forEach(const std::function<void(std::string_view)>& visit) const {
    box_.store_->forEach(visit);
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
    const auto at = static_cast<int>(
        store.add(row, [this](std::size_t i) { box_.model_->beginInsert(static_cast<int>(i)); }));
    box_.model_->endInsert();
    if (box_.itemIndex_ >= at)
        ++box_.itemIndex_;
    box_.syncSelection();
    return at;
}

int ListItems::IndexOf(const std::string& text) const {
    return static_cast<int>(box_.store_->indexOf(text));
}

int ListItems::IndexOfExact(const std::string& text, int from) const {
    return static_cast<int>(box_.store_->findExact(text, static_cast<std::size_t>(std::max(0, from))));
}

void ListItems::Delete(int i) {
    if (i < 0 || i >= Count())
        throw Exception(format("List index out of bounds (%d)", i));
    box_.syncing_ = true;
    box_.model_->beginRemove(i);
    box_.store_->remove(static_cast<std::size_t>(i));
    box_.model_->endRemove();
    box_.syncing_ = false;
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
    box_.syncing_ = true;
    box_.model_->beginReset();
    box_.store_->assign(rows);
    box_.model_->endReset();
    box_.itemIndex_ = -1;
    box_.syncing_ = false;
    box_.syncSelection();
}

ListBox::ListBox(Form& owner, const std::string& name)
    : Control(owner, new ListView(this, parentView(owner)), name), Items(*this),
      store_(std::make_unique<RowStore>()) {
    model_ = new ListModel(*store_, widget());
    view()->setModel(model_);
}

ListBox::~ListBox() = default;

ListView* ListBox::view() const {
    return static_cast<ListView*>(widget());
}

void ListBox::SetItemIndex(int i) {
    if (i < -1 || i >= Items.Count())
        i = -1;
    if (i == itemIndex_)
        return;
    itemIndex_ = i;
    syncSelection();
}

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
    itemIndex_ = row;
    dispatch([this] {
        if (OnClick)
            OnClick(this);
    });
}

int ListBox::TopIndex() const {
    if (Items.Count() == 0)
        return 0;
    QModelIndex top = view()->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : view()->verticalScrollBar()->value();
}

void ListBox::SetTopIndex(int i) {
    if (i < 0 || i >= Items.Count() || i == TopIndex())
        return;
    view()->scrollTo(model_->index(i), QAbstractItemView::PositionAtTop);
}

void ListBox::SetColor(const QColor& color) {
    QPalette p = view()->palette();
    p.setColor(QPalette::Base, color);
    view()->setPalette(p);
}

void ListBox::SetItemHeight(int pixels) {
    view()->delegate->height = pixels;
}

} // namespace plat
