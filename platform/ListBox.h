#pragma once
// A sorted list box: rows in a row store of our own, shown by a Qt list view over a model.
// A selection made by code fires no click; one made by the user, with mouse or keys, does.

#include "platform/Control.h"

#include <QColor>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace plat {

class ListBox;
class ListModel;
class ListView;
class RowStore;

class ListItems {
public:
    explicit ListItems(ListBox& box);

    int Count() const;
    // Row i; an index that names no row fails with "List index out of bounds (%d)".
    std::string operator[](int i) const;
    // Inserts at the sorted place, after rows that compare equal; returns that index.
    int Add(const std::string& row);
    // The first row equal to text without regard to case, or -1.
    int IndexOf(const std::string& text) const;
    // The last row whose bytes are exactly text, or -1; looks only at the rows that compare
    // equal to it.
    int lastIndexOfExact(const std::string& text) const;
    void Delete(int i);
    void Clear();
    // Replaces every row at once; the view is told once.
    void Assign(const std::vector<std::string_view>& rows);
    // Replaces every row by those of rows, made ready elsewhere (e.g. on another thread), in one step.
    void assignStore(std::unique_ptr<RowStore> rows);

    // The rows themselves, for reading them all at once (a save).
    const RowStore& store() const;
    // Grows with every change of the rows, so that equal counts mean the same rows: cheaper to
    // ask than the rows themselves.
    std::uint64_t changes() const;

private:
    ListBox& box_;
};

class ListBox : public Control {
public:
    ListBox(Form& owner, const std::string& name);
    ~ListBox() override;

    ListItems Items;

    int ItemIndex() const { return itemIndex_; }
    // Selects row i (-1: none) without firing OnClick; unchanged values send nothing.
    void SetItemIndex(int i);
    int TopIndex() const;
    // Scrolls row i to the top, or as far as the list can scroll.
    void SetTopIndex(int i);
    void Clear() { Items.Clear(); }

    void SetColor(const QColor& color);
    void SetItemHeight(int pixels);

    NotifyEvent OnClick;
    NotifyEvent OnDblClick;

private:
    friend class ListItems;
    friend class ListView;
    ListView* view() const;
    void syncSelection();
    void userSelected(int row);

    std::unique_ptr<RowStore> store_;
    ListModel* model_ = nullptr;
    int itemIndex_ = -1;
    bool syncing_ = false;
    std::uint64_t changes_ = 0;
};

} // namespace plat
