#include "platform/ToolWindow.h"

#include "platform/AccessibleFactory.h"
#include "platform/Application.h"
#include "platform/Centring.h"
#include "platform/Form.h"
#include "platform/Placement.h"
#include "platform/text/Win1252.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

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
    // The frame the window manager gave it when it was last shown; none before.
    QMargins shownFrame;

protected:
    void hideEvent(QHideEvent* e) override {
        if (const QWindow* w = windowHandle(); w && !w->frameMargins().isNull())
            shownFrame = w->frameMargins();
        QWidget::hideEvent(e);
    }
};

namespace {

constexpr int kGap = 8;
constexpr int kWidth = 380;

// Assistive technology hears the window as a window named by its caption, as it hears the form;
// Qt would take a plain widget for a filler.
QAccessibleInterface* accessibleToolWindow(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<ToolWindowView*>(object))
        return new QAccessibleWidget(view, QAccessible::Window);
    return nullptr;
}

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
    delete ownerKey_.data();
    delete view_.data();
}

void ToolWindow::makeView() {
    if (view_)
        return;
    installAccessibleFactory(accessibleToolWindow);
    view_ = new ToolWindowView(owner_.window());
    view_->setObjectName(QString::fromStdString(Name));
    view_->setWindowTitle(win1252::toQt(caption_));
    // A keyboard alone reaches the window and leaves it again. The owner's keys work in a tool
    // window of its too, so one F6 goes both ways.
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), owner_.window());
    QObject::connect(f6, &QShortcut::activated, view_, [this] {
        if (view_->isActiveWindow())
            owner_.activate();
        else
            takeKeyboard();
    });
    ownerKey_ = f6;
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view_);
    QObject::connect(escape, &QShortcut::activated, view_, [this] { owner_.activate(); });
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
    table_->header()->setStretchLastSection(false);
    QStringList titles;
    for (const auto& t : titles_)
        titles << win1252::toQt(t);
    table_->setColumnCount(static_cast<int>(titles_.size()));
    table_->setHeaderLabels(titles);
    for (std::size_t r = 0; r < cells_.size(); ++r) {
        auto* item = new QTreeWidgetItem(table_);
        for (std::size_t c = 0; c < cells_[r].size(); ++c) {
            item->setText(static_cast<int>(c), win1252::toQt(cells_[r][c]));
            showLook(static_cast<int>(r), static_cast<int>(c));
        }
    }
    fitColumns();
    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    // Tall enough for every row without scrolling.
    const int rowHeight = cells_.empty() ? 0 : table_->sizeHintForRow(0);
    view_->resize(kWidth, table_->header()->sizeHint().height() + RowCount() * rowHeight +
                              2 * table_->frameWidth() + 2);
}

void ToolWindow::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    if (view_) {
        view_->setWindowTitle(win1252::toQt(caption));
        table_->setAccessibleName(win1252::toQt(caption));
    }
}

void ToolWindow::setColumns(const std::vector<std::string>& titles) {
    titles_ = titles;
    for (auto& row : cells_)
        row.resize(titles_.size());
    for (auto& row : hints_)
        row.resize(titles_.size());
    if (!view_)
        return;
    QStringList shown;
    for (const auto& t : titles_)
        shown << win1252::toQt(t);
    table_->setColumnCount(static_cast<int>(titles_.size()));
    table_->setHeaderLabels(shown);
    fitColumns();
}

void ToolWindow::SetRowCount(int rows) {
    const auto n = static_cast<std::size_t>(std::max(rows, 0));
    cells_.resize(n, std::vector<std::string>(titles_.size()));
    hints_.resize(n, std::vector<std::string>(titles_.size()));
    bold_.resize(n, false);
    if (!view_)
        return;
    // A current row that goes takes the highlight along, as rows that come have none; Qt would
    // move it onto a row that stays.
    if (ItemIndex() >= rows)
        table_->selectionModel()->clear();
    while (table_->topLevelItemCount() > rows)
        delete table_->takeTopLevelItem(table_->topLevelItemCount() - 1);
    while (table_->topLevelItemCount() < rows)
        new QTreeWidgetItem(table_);
    growToRows();
}

const std::string& ToolWindow::cell(int row, int column) const {
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void ToolWindow::setCell(int row, int column, const std::string& text) {
    std::string& cell = cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    if (cell == text)
        return;
    cell = text;
    if (!view_)
        return;
    table_->topLevelItem(row)->setText(column, win1252::toQt(text));
    showLook(row, column);
}

// More rows than the window shows make it taller, up to kShownRows of them; it never shrinks, so
// the window does not jump while the rows come and go.
void ToolWindow::growToRows() {
    constexpr int kShownRows = 12;
    const int rowHeight = table_->sizeHintForRow(0);
    if (rowHeight <= 0)
        return;
    int wanted = table_->header()->sizeHint().height() + std::min(RowCount(), kShownRows) * rowHeight +
                 2 * table_->frameWidth() + 2;
    // A shown window grows only as far as the screen and what of the owner stays in sight let it.
    if (view_->isVisible()) {
        std::vector<QRect> controls, keepFree;
        ownerParts(controls, keepFree);
        for (QRect& part : keepFree)
            part.adjust(0, -kGap, 0, 0); // the gap it was placed at stays
        const QRect frame = view_->frameGeometry();
        const QScreen* screen = view_->screen();
        const int room = tallestBelow(frame, screen ? screen->availableGeometry() : frame, keepFree);
        wanted = std::min(wanted, room - (frame.height() - view_->height()));
    }
    if (wanted > view_->height())
        view_->resize(view_->width(), wanted);
}

void ToolWindow::setCellHint(int row, int column, const std::string& hint) {
    std::string& h = hints_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    if (h == hint)
        return;
    h = hint;
    if (view_)
        showLook(row, column);
}

void ToolWindow::setRowBold(int row, bool bold) {
    char& b = bold_.at(static_cast<std::size_t>(row));
    if ((b != 0) == bold)
        return;
    b = bold;
    if (view_)
        for (int c = 0; c < table_->columnCount(); ++c)
            showLook(row, c);
}

bool ToolWindow::rowBold(int row) const {
    return bold_.at(static_cast<std::size_t>(row)) != 0;
}

void ToolWindow::setStretchColumn(int column) {
    stretch_ = column;
    if (view_)
        fitColumns();
}

// A cell's font and tool tip as its row and hint say.
void ToolWindow::showLook(int row, int column) {
    QTreeWidgetItem* item = table_->topLevelItem(row);
    const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(column);
    const std::string& hint = hints_[r][c];
    item->setToolTip(column, win1252::toQt(hint.empty() ? cells_[r][c] : hint));
    // The table's own font, in bold or as it is.
    const bool bold = bold_[r] != 0;
    if (item->data(column, Qt::FontRole).isValid() != bold) {
        QFont f = table_->font();
        f.setBold(true);
        item->setData(column, Qt::FontRole, bold ? QVariant(f) : QVariant());
    }
}

// The columns fit their contents and the stretching one takes the rest of the width, so they
// follow the window when it is resized; a text too long for its column is cut short, and its
// tool tip shows all of it.
void ToolWindow::fitColumns() {
    QHeaderView* header = table_->header();
    const int stretch =
        stretch_ >= 0 && stretch_ < table_->columnCount() ? stretch_ : table_->columnCount() - 1;
    for (int c = 0; c < table_->columnCount(); ++c)
        header->setSectionResizeMode(c, c == stretch ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

int ToolWindow::ItemIndex() const {
    if (!view_ || !table_->currentItem())
        return -1;
    return table_->indexOfTopLevelItem(table_->currentItem());
}

bool ToolWindow::Visible() const {
    return view_ && view_->isVisible();
}

void ToolWindow::ownerParts(std::vector<QRect>& controls, std::vector<QRect>& keepFree) const {
    const QWidget* owner = owner_.window();
    const QRect ownerFrame = owner->frameGeometry();
    // The owner's caption and menu bar, and every control that takes input or shows a value; of
    // them the entry fields stay in sight, for what is typed there is what this window shows of.
    const QWidget* client = owner_.client();
    const QPoint clientTop = client->mapToGlobal(QPoint(0, 0));
    const QRect top(ownerFrame.topLeft(), QPoint(ownerFrame.right(), clientTop.y() - 1));
    controls = {top};
    keepFree = {top};
    for (const QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            controls.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (qobject_cast<const QLineEdit*>(w))
                keepFree.push_back(controls.back());
        }
}

QRect ToolWindow::placeFor(const QMargins& frame) const {
    const QWidget* owner = owner_.window();
    std::vector<QRect> controls, keepFree;
    ownerParts(controls, keepFree);
    const QScreen* screen = owner->screen();
    const QRect area = screen ? screen->availableGeometry() : owner->frameGeometry();
    // Made smaller, it still shows two rows under the column titles, and most of its width.
    const int rowHeight = std::max(table_->sizeHintForRow(0), table_->fontMetrics().height());
    const QSize least(kWidth * 3 / 4,
                      table_->header()->sizeHint().height() + 2 * rowHeight + 2 * table_->frameWidth() + 2);
    return placeBeside(owner->frameGeometry(), view_->size().grownBy(frame), least.grownBy(frame), area,
                       controls, keepFree, kGap);
}

void ToolWindow::Show() {
    makeView();
    if (view_->isVisible())
        return;
    // Before it is first shown the window has no frame yet; the owner's tells how large it will be.
    const QWidget* owner = owner_.window();
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    const bool guessed = view_->shownFrame.isNull();
    const QMargins frame =
        guessed
            ? QMargins(ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
                       ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom())
            : view_->shownFrame;
    const QRect placed = placeFor(frame);
    view_->resize(placed.size().shrunkBy(frame));
    QPoint at = placed.topLeft();
    if (view_->testAttribute(Qt::WA_WState_Created)) {
        // Qt places a window it has made by its client area, counting the frame it knows of now,
        // which a hidden window has lost; the frame it had when shown stands in for it.
        const QPoint known = view_->geometry().topLeft() - view_->frameGeometry().topLeft();
        at += QPoint(frame.left(), frame.top()) - known;
    }
    view_->move(at);
    view_->show();
    if (guessed)
        onceFramed(view_, [this, frame] {
            // Placed again by the frame it has, where the owner's was a poor guess of it.
            if (const QMargins real = view_->windowHandle()->frameMargins(); real != frame) {
                const QRect placed = placeFor(real);
                view_->resize(placed.size().shrunkBy(real));
                view_->move(placed.topLeft());
            }
        });
}

void ToolWindow::Hide() {
    if (view_)
        view_->hide();
}

void ToolWindow::takeKeyboard() {
    if (!view_ || !view_->isVisible())
        return;
    view_->raise();
    view_->activateWindow();
    table_->setFocus(Qt::ShortcutFocusReason);
    if (!table_->currentItem() && table_->topLevelItemCount() > 0)
        table_->setCurrentItem(table_->topLevelItem(0));
}

void ToolWindow::activated(int row) {
    if (row < 0 || !OnDblClick)
        return;
    table_->setCurrentItem(table_->topLevelItem(row));
    dispatch([this] { OnDblClick(this); });
}

} // namespace plat
