#include "platform/ToolWindow.h"

#include "platform/AccessibleFactory.h"
#include "platform/Application.h"
#include "platform/Centring.h"
#include "platform/Form.h"
#include "platform/Placement.h"
#include "platform/text/Win1252.h"

#include <QAbstractTableModel>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <QValidator>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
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
// More rows than the window shows make it taller, up to this many of them.
constexpr int kShownRows = 12;

// Assistive technology hears the window as a window named by its caption, as it
// hears the form; Qt would take a plain widget for a filler.
QAccessibleInterface* accessibleToolWindow(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<ToolWindowView*>(object))
        return new QAccessibleWidget(view, QAccessible::Window);
    return nullptr;
}

// The letters of the code page that a one-line field takes, in capitals when
// asked: what it cannot hold becomes "?", and a line break ends the text.
class CodePageValidator : public QValidator {
public:
    CodePageValidator(bool upper, QObject* parent) : QValidator(parent), upper_(upper) {}
    State validate(QString& input, int&) const override {
        qsizetype end = 0;
        while (end < input.size() && input[end] != u'\r' && input[end] != u'\n' && input[end] != u'\0')
            ++end;
        std::string bytes = win1252::fromQt(input.left(end));
        if (upper_)
            bytes = win1252::upper(bytes);
        input = win1252::toQt(bytes);
        return Acceptable;
    }

private:
    bool upper_;
};

// The caption's text without the & that marks its letter, for assistive
// technology.
QString withoutMark(const std::string& caption) {
    QString text = win1252::toQt(caption);
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    while (text.endsWith(u':'))
        text.chop(1);
    return text;
}

QLabel* captionLabel(const std::string& caption, QWidget* buddy, QWidget* bar) {
    auto* label = new QLabel(win1252::toQt(caption), bar);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// How wide a text of the code page is in a font: the sum of its characters'
// advances, each measured once, so that thousands of rows are measured in no
// time. Kerning only brings letters closer, and a pixel is added for the
// rounding.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) {
        const QFontMetricsF metrics(font);
        for (int b = 0; b < 256; ++b)
            advance_[static_cast<std::size_t>(b)] =
                metrics.horizontalAdvance(win1252::toQt(std::string(1, static_cast<char>(b))));
    }
    int of(const std::string& text) const {
        double width = 0;
        for (const char c : text)
            width += advance_[static_cast<unsigned char>(c)];
        return static_cast<int>(std::ceil(width)) + 1;
    }

private:
    std::array<double, 256> advance_{};
};

// The cells as Qt's views read them: only those drawn are ever asked for.
class RowModel : public QAbstractTableModel {
public:
    RowModel(ToolWindow& owner, QObject* parent) : QAbstractTableModel(parent), owner_(owner) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : owner_.rows_; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(owner_.titles_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const int row = index.row(), column = index.column();
        const std::size_t i = owner_.at(row, column);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return win1252::toQt(owner_.cells_[i]);
        case Qt::ToolTipRole: {
            // Over an empty cell that its right neighbour's text runs on over, that
            // text.
            if (owner_.cells_[i].empty() && column + 1 < columnCount({}) && owner_.runs(row, column + 1))
                return win1252::toQt(owner_.cells_[i + 1]);
            const std::string& hint = owner_.hints_[i];
            return win1252::toQt(hint.empty() ? owner_.cells_[i] : hint);
        }
        case Qt::FontRole:
            if (owner_.bold_[static_cast<std::size_t>(row)] != 0)
                return boldFont;
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= static_cast<int>(owner_.titles_.size()))
            return {};
        return win1252::toQt(owner_.titles_[static_cast<std::size_t>(section)]);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void beginInsert(int first, int last) { beginInsertRows({}, first, last); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int first, int last) { beginRemoveRows({}, first, last); }
    void endRemove() { endRemoveRows(); }
    void changed(int first, int last) {
        if (first <= last && columnCount({}) > 0)
            emit dataChanged(index(first, 0), index(last, columnCount({}) - 1));
    }
    void titlesChanged() {
        beginResetModel();
        endResetModel();
    }

    QFont boldFont;

private:
    ToolWindow& owner_;
};

// A text that runs on over its empty left neighbour is drawn across both cells.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(ToolWindow& owner, QTreeView* table)
        : QStyledItemDelegate(table), owner_(owner), table_(table) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!owner_.runs(index.row(), index.column()))
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem across = option;
        across.rect.setLeft(table_->header()->sectionViewportPosition(index.column() - 1));
        QStyledItemDelegate::paint(painter, across, index);
    }

private:
    ToolWindow& owner_;
    QTreeView* table_;
};

namespace {

class RowTable : public QTreeView {
public:
    RowTable(ToolWindow* owner, QWidget* parent) : QTreeView(parent), owner_(owner) {}
    std::function<void(int row)> onActivated;
    std::function<void()> onResized;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QTreeView::resizeEvent(e);
        onResized();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QTreeView::mouseDoubleClickEvent(e);
        if (const QModelIndex at = indexAt(e->position().toPoint()); at.isValid())
            onActivated(at.row());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return QTreeView::keyPressEvent(e);
        onActivated(owner_->ItemIndex());
    }

private:
    ToolWindow* owner_;
};

class FieldBox : public QLineEdit {
public:
    explicit FieldBox(QWidget* parent) : QLineEdit(parent) {
        setValidator(new CodePageValidator(true, this));
        setMaxLength(40);
    }
};

} // namespace

// The bar's controls.

ToolControl::ToolControl(const std::string& name, const std::string& caption) : caption_(caption) {
    Name = name;
}

QWidget* ToolControl::widget() const {
    return static_cast<QWidget*>(widget_.data());
}

void ToolControl::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (widget_)
        widget()->setEnabled(enabled);
}

void ToolControl::SetHint(const std::string& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    if (widget_) {
        widget()->setToolTip(win1252::toQt(hint));
        widget()->setAccessibleDescription(win1252::toQt(hint));
    }
}

void ToolEdit::SetText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    if (widget_) {
        const QSignalBlocker quiet(widget_.data());
        static_cast<QLineEdit*>(widget_.data())->setText(win1252::toQt(text));
    }
    if (OnChange)
        OnChange(this);
}

void ToolEdit::typed(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    if (OnChange)
        dispatch([this] { OnChange(this); });
}

void ToolEdit::make(QWidget* bar, QBoxLayout* line) {
    auto* field = new FieldBox(bar);
    field->setText(win1252::toQt(text_));
    // A prefix of a word or two: a few letters wide, the window's width aside.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")));
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [this](const QString& text) { typed(win1252::fromQt(text)); });
    line->addWidget(captionLabel(caption_, field, bar));
    line->addWidget(field);
    widget_ = field;
}

ToolComboBox::ToolComboBox(const std::string& name, const std::string& caption,
                           std::vector<std::string> items)
    : ToolControl(name, caption), items_(std::move(items)) {}

void ToolComboBox::SetItemIndex(int index) {
    if (index == itemIndex_ || index < 0 || index >= static_cast<int>(items_.size()))
        return;
    itemIndex_ = index;
    if (widget_) {
        const QSignalBlocker quiet(widget_.data());
        static_cast<QComboBox*>(widget_.data())->setCurrentIndex(index);
    }
}

void ToolComboBox::make(QWidget* bar, QBoxLayout* line) {
    auto* box = new QComboBox(bar);
    for (const std::string& item : items_)
        box->addItem(win1252::toQt(item));
    box->setCurrentIndex(itemIndex_);
    // Only what the user chooses, by mouse, keys or wheel.
    QObject::connect(box, &QComboBox::activated, box, [this](int index) {
        if (index == itemIndex_)
            return;
        itemIndex_ = index;
        if (OnChange)
            dispatch([this] { OnChange(this); });
    });
    line->addWidget(captionLabel(caption_, box, bar));
    line->addWidget(box);
    widget_ = box;
}

void ToolCheckBox::SetChecked(bool checked) {
    if (checked == checked_)
        return;
    checked_ = checked;
    if (widget_) {
        const QSignalBlocker quiet(widget_.data());
        static_cast<QCheckBox*>(widget_.data())->setChecked(checked);
    }
}

void ToolCheckBox::make(QWidget* bar, QBoxLayout* line) {
    auto* box = new QCheckBox(win1252::toQt(caption_), bar);
    box->setChecked(checked_);
    // clicked comes of the user alone: the mouse, Space and the caption's letter.
    QObject::connect(box, &QCheckBox::clicked, box, [this](bool checked) {
        checked_ = checked;
        if (OnClick)
            dispatch([this] { OnClick(this); });
    });
    line->addWidget(box);
    widget_ = box;
}

// The window.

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
    // A keyboard alone reaches the window and leaves it again. The owner's keys
    // work in a tool window of its too, so one F6 goes both ways.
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
    table->onResized = [this] {
        if (model_)
            fitColumns();
    };
    table_ = table;
    table_->setObjectName(QString::fromStdString(Name) + "Rows");
    table_->setAccessibleName(win1252::toQt(caption_));
    table_->setAccessibleDescription(win1252::toQt(note_));
    table_->setRootIsDecorated(false);
    table_->setItemsExpandable(false);
    table_->setUniformRowHeights(true);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setAllColumnsShowFocus(true);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->header()->setStretchLastSection(false);
    table_->header()->setSectionsMovable(false);
    model_ = new RowModel(*this, table_);
    QFont bold = table_->font();
    bold.setBold(true);
    model_->boldFont = bold;
    table_->setModel(model_);
    table_->setItemDelegate(new RowDelegate(*this, table_));

    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_, 1);
    if (!controls_.empty() || !note_.empty()) {
        bar_ = new QWidget(view_);
        bar_->setObjectName(QString::fromStdString(Name) + "Bar");
        auto* lines = new QVBoxLayout(bar_);
        const int margin = bar_->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
        lines->setContentsMargins(margin, margin / 2, margin, margin / 2);
        lines->setSpacing(margin / 2);
        QHBoxLayout* line = nullptr;
        for (std::size_t i = 0; i <= controls_.size(); ++i) {
            if (!line || std::count(lineBreaks_.begin(), lineBreaks_.end(), static_cast<int>(i)) > 0) {
                if (line)
                    line->addStretch(1);
                line = new QHBoxLayout;
                lines->addLayout(line);
            }
            if (i == controls_.size())
                break;
            ToolControl& c = *controls_[i];
            c.make(bar_, line);
            QWidget* w = c.widget();
            w->setObjectName(QString::fromStdString(c.Name));
            w->setAccessibleName(withoutMark(c.caption_));
            w->setEnabled(c.enabled_);
            w->setToolTip(win1252::toQt(c.hint_));
            w->setAccessibleDescription(win1252::toQt(c.hint_));
        }
        line->addStretch(1);
        noteLabel_ = new QLabel(win1252::toQt(note_), bar_);
        noteLabel_->setObjectName(QString::fromStdString(Name) + "Note");
        line->addWidget(noteLabel_);
        layout->addWidget(bar_);
    }
    fitColumns();
    // Tall enough for every row without scrolling, and wide enough for the
    // widest.
    const int rowHeight = rows_ == 0 ? 0 : table_->sizeHintForRow(0);
    view_->resize(wantedWidth(few_), table_->header()->sizeHint().height() + rows_ * rowHeight +
                                         2 * table_->frameWidth() + 2 + barHeight());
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
    std::vector<std::string> cells(static_cast<std::size_t>(rows_) * titles.size());
    std::vector<std::string> hints(cells.size());
    for (int r = 0; r < rows_; ++r)
        for (std::size_t c = 0; c < std::min(titles.size(), titles_.size()); ++c) {
            cells[static_cast<std::size_t>(r) * titles.size() + c] =
                std::move(cells_[at(r, static_cast<int>(c))]);
            hints[static_cast<std::size_t>(r) * titles.size() + c] =
                std::move(hints_[at(r, static_cast<int>(c))]);
        }
    titles_ = titles;
    cells_ = std::move(cells);
    hints_ = std::move(hints);
    widths_.assign(cells_.size(), -1);
    bulkMeasured_ = false;
    if (!view_)
        return;
    model_->titlesChanged();
    fitColumns();
}

void ToolWindow::dropCurrentFrom(int row) {
    // A current row that goes takes the highlight along, as rows that come have
    // none; Qt would move it onto a row that stays.
    if (view_ && ItemIndex() >= row)
        table_->selectionModel()->clear();
}

void ToolWindow::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    if (rows == rows_)
        return;
    const std::size_t n = static_cast<std::size_t>(rows) * titles_.size();
    if (bulkFirst_ >= 0) {
        if (rows <= bulkFirst_)
            bulkFirst_ = -1;
        bulkMeasured_ = false;
    }
    if (rows < rows_) {
        dropCurrentFrom(rows);
        if (view_)
            model_->beginRemove(rows, rows_ - 1);
        cells_.resize(n);
        hints_.resize(n);
        widths_.resize(n);
        bold_.resize(static_cast<std::size_t>(rows));
        rows_ = rows;
        if (view_)
            model_->endRemove();
    } else {
        if (view_)
            model_->beginInsert(rows_, rows - 1);
        cells_.resize(n);
        hints_.resize(n);
        widths_.resize(n, -1);
        bold_.resize(static_cast<std::size_t>(rows), 0);
        rows_ = rows;
        if (view_)
            model_->endInsert();
    }
    changed();
}

void ToolWindow::setRows(int first, std::vector<std::string> cells) {
    first = std::clamp(first, 0, rows_);
    const std::size_t columns = titles_.size();
    const int count = columns == 0 ? 0 : static_cast<int>(cells.size() / columns);
    cells.resize(static_cast<std::size_t>(count) * columns);
    const int total = first + count;
    dropCurrentFrom(first);
    if (total < rows_)
        SetRowCount(total);
    // The rows that stay in number are rewritten in place, the rest come.
    const int before = rows_;
    const bool inserting = total > before;
    if (view_ && inserting)
        model_->beginInsert(before, total - 1);
    const std::size_t from = at(first, 0);
    cells_.resize(from);
    std::move(cells.begin(), cells.end(), std::back_inserter(cells_));
    hints_.resize(from);
    hints_.resize(cells_.size());
    widths_.resize(from);
    widths_.resize(cells_.size(), -1);
    bold_.resize(static_cast<std::size_t>(first));
    bold_.resize(static_cast<std::size_t>(total), 0);
    rows_ = total;
    if (bulkFirst_ < 0 || first < bulkFirst_)
        bulkFirst_ = first;
    bulkMeasured_ = false;
    if (view_) {
        if (inserting)
            model_->endInsert();
        model_->changed(first, std::min(before, total) - 1);
    }
    changed();
}

const std::string& ToolWindow::cell(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= static_cast<int>(titles_.size()))
        throw std::out_of_range("ToolWindow::cell");
    return cells_[at(row, column)];
}

void ToolWindow::setCell(int row, int column, const std::string& text) {
    if (row < 0 || row >= rows_ || column < 0 || column >= static_cast<int>(titles_.size()))
        throw std::out_of_range("ToolWindow::setCell");
    std::string& cell = cells_[at(row, column)];
    if (cell == text)
        return;
    cell = text;
    widths_[at(row, column)] = -1;
    if (bulkFirst_ >= 0 && row >= bulkFirst_)
        bulkMeasured_ = false;
    if (view_)
        model_->changed(row, row);
    changed();
}

void ToolWindow::setCellHint(int row, int column, const std::string& hint) {
    if (row < 0 || row >= rows_ || column < 0 || column >= static_cast<int>(titles_.size()))
        throw std::out_of_range("ToolWindow::setCellHint");
    std::string& h = hints_[at(row, column)];
    if (h == hint)
        return;
    h = hint;
    if (view_)
        model_->changed(row, row);
}

void ToolWindow::setRowBold(int row, bool bold) {
    char& b = bold_.at(static_cast<std::size_t>(row));
    if ((b != 0) == bold)
        return;
    b = bold;
    for (int c = 0; c < static_cast<int>(titles_.size()); ++c)
        widths_[at(row, c)] = -1;
    if (bulkFirst_ >= 0 && row >= bulkFirst_)
        bulkMeasured_ = false;
    if (view_)
        model_->changed(row, row);
    changed();
}

bool ToolWindow::rowBold(int row) const {
    return bold_.at(static_cast<std::size_t>(row)) != 0;
}

void ToolWindow::setStretchColumn(int column) {
    stretch_ = column;
    if (view_)
        fitColumns();
}

bool ToolWindow::runs(int row, int column) const {
    return column > 0 && cells_[at(row, column - 1)].empty() && !cells_[at(row, column)].empty();
}

void ToolWindow::changed() {
    if (!view_)
        return;
    fitColumns();
    growToRows();
}

int ToolWindow::stretchColumn() const {
    const int columns = static_cast<int>(titles_.size());
    return stretch_ >= 0 && stretch_ < columns ? stretch_ : columns - 1;
}

// What the rows from..to want of each column: each cell's text, measured once
// in its row's font, and its margins.
void ToolWindow::measure(int from, int to, Needs& needs) const {
    const auto columns = titles_.size();
    needs.own.assign(columns, 0);
    needs.run.assign(columns, 0);
    const int margin =
        2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) + 1;
    for (int r = from; r < to; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
            const std::size_t i = at(r, static_cast<int>(c));
            if (cells_[i].empty())
                continue;
            if (widths_[i] < 0)
                widths_[i] =
                    (bold_[static_cast<std::size_t>(r)] ? *boldWidths_ : *plainWidths_).of(cells_[i]);
            int& need = (runs(r, static_cast<int>(c)) ? needs.run : needs.own)[c];
            need = std::max(need, widths_[i] + margin);
        }
}

// The columns fit their contents and the stretching one takes the rest of the
// width, so they follow the window when it is resized; a text too long for its
// column is cut short, and its tool tip shows all of it. The rows set one by
// one (the few) are seen whole where the window is wide enough for them; the
// rest give way first.
void ToolWindow::fitColumns() {
    if (!plainWidths_) {
        plainWidths_ = std::make_unique<TextWidths>(table_->font());
        boldWidths_ = std::make_unique<TextWidths>(model_->boldFont);
    }
    QHeaderView* header = table_->header();
    const int columns = static_cast<int>(titles_.size());
    const int single = bulkFirst_ >= 0 ? std::min(bulkFirst_, rows_) : rows_;
    measure(0, single, few_);
    for (int c = 0; c < columns; ++c) {
        int& need = few_.own[static_cast<std::size_t>(c)];
        need = std::max(need, header->sectionSizeHint(c));
    }
    all_ = few_;
    if (bulkFirst_ >= 0 && bulkFirst_ < rows_) {
        if (!bulkMeasured_) {
            measure(bulkFirst_, rows_, bulk_);
            bulkMeasured_ = true;
        }
        for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
            all_.own[c] = std::max(all_.own[c], bulk_.own[c]);
            all_.run[c] = std::max(all_.run[c], bulk_.run[c]);
        }
    }
    // Where all do not fit, every column gives the same share of what it wants
    // beyond what the few want of it, the stretching one included.
    const int stretch = stretchColumn();
    int wanted = 0, least = 0;
    for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
        wanted += all_.own[c];
        least += few_.own[c];
    }
    const int width = table_->viewport()->width();
    const double share = wanted <= width || wanted == least
                             ? 1.0
                             : std::clamp(static_cast<double>(width - least) / (wanted - least), 0.0, 1.0);
    for (int c = 0; c < columns; ++c) {
        if (c == stretch) {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        const auto i = static_cast<std::size_t>(c);
        const int size = few_.own[i] + static_cast<int>((all_.own[i] - few_.own[i]) * share);
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        if (header->sectionSize(c) != size)
            header->resizeSection(c, size);
    }
}

int ToolWindow::wantedWidth(const Needs& needs) const {
    int width = 0, runShort = 0;
    for (std::size_t c = 0; c < needs.own.size(); ++c) {
        width += needs.own[c];
        if (c > 0 && needs.run[c] > 0)
            runShort = std::max(runShort, needs.run[c] - needs.own[c - 1] - needs.own[c]);
    }
    width += runShort + 2 * table_->frameWidth();
    if (rows_ > kShownRows)
        width += table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
    if (bar_)
        width = std::max(width, bar_->sizeHint().width());
    // Up to two thirds of the screen; a longer text is cut short, and its tool
    // tip shows all of it.
    const QScreen* screen = view_->screen() ? view_->screen() : owner_.window()->screen();
    if (screen)
        width = std::min(width, screen->availableGeometry().width() * 2 / 3);
    return std::max(width, kWidth);
}

int ToolWindow::barHeight() const {
    return bar_ ? bar_->sizeHint().height() : 0;
}

// More rows than the window shows make it taller, up to kShownRows of them, and
// a wider row makes it wider; it never shrinks, so the window does not jump
// while the rows come and go. Where the few rows do not fit where it stands it
// is placed again, as when shown; the many only widen it as far as it can grow
// where it is.
void ToolWindow::growToRows() {
    const int rowHeight = table_->sizeHintForRow(0);
    int tall = rowHeight <= 0
                   ? 0
                   : table_->header()->sizeHint().height() + std::min(rows_, kShownRows) * rowHeight +
                         2 * table_->frameWidth() + 2 + barHeight();
    const int fewWide = wantedWidth(few_);
    int wide = wantedWidth(all_);
    if (tall <= view_->height() && wide <= view_->width())
        return;
    tall = std::max(tall, view_->height());
    if (!view_->isVisible()) {
        view_->resize(std::max(fewWide, view_->width()), tall);
        return;
    }
    // A shown window grows only as far as the screen and what of the owner stays
    // in sight let it.
    std::vector<QRect> controls, keepFree;
    ownerParts(controls, keepFree);
    // The frame as Qt knows it now, the same that it places the window by.
    const QRect frame = view_->frameGeometry();
    const QRect client = view_->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QScreen* screen = view_->screen();
    const QRect area = screen ? screen->availableGeometry() : frame;
    // The gap it was placed at stays.
    std::vector<QRect> below = keepFree, right = keepFree;
    for (QRect& part : below)
        part.adjust(0, -kGap, 0, 0);
    for (QRect& part : right)
        part.adjust(-kGap, 0, 0, 0);
    const int roomWide = widestRightward(frame, area, right) - margins.left() - margins.right();
    if (fewWide > roomWide && fewWide > view_->width()) {
        // Too wide for where it stands: placed again as when shown, at the size it
        // wants, where that leaves in sight what must stay so.
        const QRect placed = placeFor(margins, QSize(fewWide, tall));
        if (std::none_of(keepFree.begin(), keepFree.end(),
                         [&](const QRect& part) { return placed.intersects(part); })) {
            if (placed.size().shrunkBy(margins) != view_->size())
                view_->resize(placed.size().shrunkBy(margins));
            if (placed.topLeft() != frame.topLeft())
                view_->move(placed.topLeft());
            return;
        }
    }
    // One that covers some of it already, where there was no room, grows no further over it.
    auto over = [&](const std::vector<QRect>& parts) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const QRect& part) { return frame.intersects(part); });
    };
    tall = over(below) ? view_->height()
                       : std::min(tall, tallestBelow(frame, area, below) - margins.top() - margins.bottom());
    wide = over(right) ? view_->width() : std::min(wide, roomWide);
    if (tall > view_->height() || wide > view_->width())
        view_->resize(std::max(wide, view_->width()), std::max(tall, view_->height()));
}

int ToolWindow::ItemIndex() const {
    if (!view_)
        return -1;
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ToolWindow::SetTopIndex(int row) {
    if (view_ && row >= 0 && row < rows_)
        table_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
}

ToolEdit* ToolWindow::addEdit(const std::string& name, const std::string& caption) {
    auto* edit = new ToolEdit(name, caption);
    controls_.emplace_back(edit);
    return edit;
}

ToolComboBox* ToolWindow::addComboBox(const std::string& name, const std::string& caption,
                                      std::vector<std::string> items) {
    auto* box = new ToolComboBox(name, caption, std::move(items));
    controls_.emplace_back(box);
    return box;
}

ToolCheckBox* ToolWindow::addCheckBox(const std::string& name, const std::string& caption) {
    auto* box = new ToolCheckBox(name, caption);
    controls_.emplace_back(box);
    return box;
}

void ToolWindow::newBarLine() {
    lineBreaks_.push_back(static_cast<int>(controls_.size()));
}

void ToolWindow::setNote(const std::string& text) {
    if (text == note_)
        return;
    note_ = text;
    if (!view_)
        return;
    if (noteLabel_)
        noteLabel_->setText(win1252::toQt(text));
    table_->setAccessibleDescription(win1252::toQt(text));
}

bool ToolWindow::Visible() const {
    return view_ && view_->isVisible();
}

void ToolWindow::ownerParts(std::vector<QRect>& controls, std::vector<QRect>& keepFree) const {
    const QWidget* owner = owner_.window();
    const QRect ownerFrame = owner->frameGeometry();
    // The owner's caption and menu bar, and every control that takes input or
    // shows a value; of them the entry fields stay in sight, for what is typed
    // there is what this window shows of.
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

QRect ToolWindow::placeFor(const QMargins& frame, const QSize& size) const {
    const QWidget* owner = owner_.window();
    std::vector<QRect> controls, keepFree;
    ownerParts(controls, keepFree);
    const QScreen* screen = owner->screen();
    const QRect area = screen ? screen->availableGeometry() : owner->frameGeometry();
    // Made smaller, it still shows two rows under the column titles, its bar, and
    // most of its width.
    const int rowHeight = std::max(table_->sizeHintForRow(0), table_->fontMetrics().height());
    const QSize least(kWidth * 3 / 4, table_->header()->sizeHint().height() + 2 * rowHeight +
                                          2 * table_->frameWidth() + 2 + barHeight());
    return placeBeside(owner->frameGeometry(), size.grownBy(frame), least.grownBy(frame), area, controls,
                       keepFree, kGap);
}

void ToolWindow::Show() {
    makeView();
    if (view_->isVisible())
        return;
    // Before it is first shown the window has no frame yet; the owner's tells how
    // large it will be.
    const QWidget* owner = owner_.window();
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    const bool guessed = view_->shownFrame.isNull();
    const QMargins frame =
        guessed
            ? QMargins(ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
                       ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom())
            : view_->shownFrame;
    // As wide as its rows want, where it is placed.
    const QRect placed = placeFor(frame, QSize(std::max(view_->width(), wantedWidth(few_)), view_->height()));
    view_->resize(placed.size().shrunkBy(frame));
    QPoint at = placed.topLeft();
    if (view_->testAttribute(Qt::WA_WState_Created)) {
        // Qt places a window it has made by its client area, counting the frame it
        // knows of now, which a hidden window has lost; the frame it had when shown
        // stands in for it.
        const QPoint known = view_->geometry().topLeft() - view_->frameGeometry().topLeft();
        at += QPoint(frame.left(), frame.top()) - known;
    }
    view_->move(at);
    view_->show();
    if (guessed)
        onceFramed(view_, [this, frame] {
            // Placed again by the frame it has, where the owner's was a poor guess of
            // it.
            if (const QMargins real = view_->windowHandle()->frameMargins(); real != frame) {
                const QRect placed = placeFor(real, view_->size());
                view_->resize(placed.size().shrunkBy(real));
                view_->move(placed.topLeft());
            }
        });
    // Placed, it grows as far as it can where it stands to what all its rows
    // want.
    onceFramed(view_, [this] { growToRows(); });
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
    if (!table_->currentIndex().isValid() && rows_ > 0)
        table_->setCurrentIndex(model_->index(0, 0));
}

void ToolWindow::activated(int row) {
    if (row < 0 || !OnDblClick)
        return;
    table_->setCurrentIndex(model_->index(row, 0));
    dispatch([this] { OnDblClick(this); });
}

} // namespace plat
