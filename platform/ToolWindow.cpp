#include "platform/ToolWindow.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/text/Win1252.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace plat {

class ToolWindowView : public QWidget {
public:
    explicit ToolWindowView(QWidget* parent)
        : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        // Typing goes on in the form while this window is shown.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_WindowPropagation);
    }
};

namespace {

constexpr int kGap = 8;

class RowTable : public QTreeWidget {
public:
    RowTable(ToolWindow* owner, QWidget* parent) : QTreeWidget(parent), owner_(owner) {}
    std::function<void(int row)> onActivated;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QTreeWidget::mouseDoubleClickEvent(e);
        if (QTreeWidgetItem* item = itemAt(e->position().toPoint()))
            onActivated(indexOfTopLevelItem(item));
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return QTreeWidget::keyPressEvent(e);
        onActivated(owner_->ItemIndex());
    }

private:
    ToolWindow* owner_;
};

} // namespace

ToolWindow::ToolWindow(Form& owner, const std::string& name) : owner_(owner) {
    Name = name;
}

ToolWindow::~ToolWindow() {
    delete view_.data();
}

void ToolWindow::makeView() {
    if (view_)
        return;
    view_ = new ToolWindowView(owner_.window());
    view_->setObjectName(QString::fromStdString(Name));
    view_->setWindowTitle(win1252::toQt(caption_));
    view_->setAccessibleName(win1252::toQt(caption_));
    auto* table = new RowTable(this, view_);
    table->onActivated = [this](int row) { activated(row); };
    table_ = table;
    table_->setObjectName(QString::fromStdString(Name) + "Rows");
    table_->setAccessibleName(win1252::toQt(caption_));
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setAllColumnsShowFocus(true);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns sized once to their titles and the first contents: sizing them to every new text
    // would lay the table out again on each keystroke.
    table_->header()->setSectionResizeMode(QHeaderView::Interactive);
    table_->header()->setStretchLastSection(true);
    QStringList titles;
    for (const auto& t : titles_)
        titles << win1252::toQt(t);
    table_->setColumnCount(static_cast<int>(titles_.size()));
    table_->setHeaderLabels(titles);
    for (const auto& row : cells_) {
        auto* item = new QTreeWidgetItem(table_);
        for (std::size_t c = 0; c < row.size(); ++c)
            item->setText(static_cast<int>(c), win1252::toQt(row[c]));
    }
    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    constexpr int width = 380;
    for (int c = 0; c + 1 < table_->columnCount(); ++c) {
        table_->resizeColumnToContents(c);
        table_->setColumnWidth(c, std::max(table_->columnWidth(c), width / table_->columnCount()));
    }
    // Tall enough for every row without scrolling.
    const int rowHeight = cells_.empty() ? 0 : table_->sizeHintForRow(0);
    view_->resize(width, table_->header()->sizeHint().height() + RowCount() * rowHeight +
                             2 * table_->frameWidth() + 2);
}

void ToolWindow::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    if (view_)
        view_->setWindowTitle(win1252::toQt(caption));
}

void ToolWindow::setColumns(const std::vector<std::string>& titles) {
    titles_ = titles;
    for (auto& row : cells_)
        row.resize(titles_.size());
    if (!view_)
        return;
    QStringList shown;
    for (const auto& t : titles_)
        shown << win1252::toQt(t);
    table_->setColumnCount(static_cast<int>(titles_.size()));
    table_->setHeaderLabels(shown);
}

void ToolWindow::SetRowCount(int rows) {
    cells_.resize(static_cast<std::size_t>(std::max(rows, 0)), std::vector<std::string>(titles_.size()));
    if (!view_)
        return;
    while (table_->topLevelItemCount() > rows)
        delete table_->takeTopLevelItem(table_->topLevelItemCount() - 1);
    while (table_->topLevelItemCount() < rows)
        new QTreeWidgetItem(table_);
}

const std::string& ToolWindow::cell(int row, int column) const {
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void ToolWindow::setCell(int row, int column, const std::string& text) {
    std::string& cell = cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    if (cell == text)
        return;
    cell = text;
    if (view_)
        table_->topLevelItem(row)->setText(column, win1252::toQt(text));
}

int ToolWindow::ItemIndex() const {
    if (!view_ || !table_->currentItem())
        return -1;
    return table_->indexOfTopLevelItem(table_->currentItem());
}

bool ToolWindow::Visible() const {
    return view_ && view_->isVisible();
}

void ToolWindow::Show() {
    makeView();
    if (view_->isVisible())
        return;
    // Right of the owner, else left of it, else as far right as the screen allows.
    const QRect owner = owner_.window()->frameGeometry();
    // Before it is first shown the window has no frame yet; the owner's tells how wide it will be.
    const int frame = owner.width() - owner_.window()->geometry().width();
    const int width = view_->width() + frame;
    int left = owner.right() + kGap;
    if (const QScreen* screen = owner_.window()->screen()) {
        const QRect area = screen->availableGeometry();
        if (left + width > area.right() + 1)
            left = owner.left() - kGap - width;
        if (left < area.left())
            left = std::max(area.left(), area.right() + 1 - width);
    }
    view_->move(left, owner.top());
    view_->show();
}

void ToolWindow::Hide() {
    if (view_)
        view_->hide();
}

void ToolWindow::activated(int row) {
    if (row < 0 || !OnDblClick)
        return;
    table_->setCurrentItem(table_->topLevelItem(row));
    dispatch([this] { OnDblClick(this); });
}

} // namespace plat
