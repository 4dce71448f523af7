#include "ui/SortedLists.h"

#include "ui/Accessibility.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include <algorithm>
#include <limits>

namespace slamvale::ui {

std::int16_t rowId(const QVariant& data) {
    bool ok = false;
    const qlonglong id = data.toLongLong(&ok);
    return ok && id > 0 && id <= std::numeric_limits<std::int16_t>::max()
               ? static_cast<std::int16_t>(id)
               : std::int16_t{0};
}

bool caseInsensitiveLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

namespace {
// The row before which `name` belongs: after every entry that does not sort
// after it, so equal names keep their order of adding.
template <typename TextAt> int insertionRow(int count, const QString& name, TextAt textAt) {
    int low = 0;
    int high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (caseInsensitiveLess(name, textAt(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}
} // namespace

SortedListWidget::SortedListWidget(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A screen reader picks an entry by selecting it, without moving the
    // current entry that the screens read: the selected entry becomes current.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> picked = selectedItems();
        if (picked.size() == 1 && picked.front() != currentItem())
            setCurrentItem(picked.front(), QItemSelectionModel::NoUpdate);
    });
}

namespace {

// Keeps every row within the list's width: a row is as wide as the visible
// area, never wider, so its text is cut short (with the list's ellipsis)
// where it would otherwise run past the edge.
class RowsWithinWidth : public QStyledItemDelegate {
public:
    explicit RowsWithinWidth(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem within = option;
        within.rect.setRight(std::min(option.rect.right(), list_->viewport()->width() - 1));
        QStyledItemDelegate::paint(painter, within, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::min(size.width(), list_->viewport()->width()));
        return size;
    }

private:
    QListWidget* list_;
};

} // namespace

void SortedListWidget::showWholeRowsOnly() {
    wholeRowsOnly_ = true;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideMiddle);
    setItemDelegate(new RowsWithinWidth(this));
    keepWholeRows();
}

void SortedListWidget::keepWholeRows() {
    if (!wholeRowsOnly_)
        return;
    ensurePolished();
    // A row's height, whether or not the list has entries yet.
    int row = count() > 0 ? sizeHintForRow(0) : 0;
    if (row <= 0) {
        QListWidget probe;
        probe.setFont(font());
        probe.addItem(QStringLiteral("Wg"));
        probe.ensurePolished();
        row = probe.sizeHintForRow(0);
    }
    row = std::max(1, row);
    const int room = std::max(0, height() - 2 * frameWidth());
    const int leftOver = room >= row ? room % row : 0;
    if (viewportMargins().bottom() != leftOver)
        setViewportMargins(0, 0, 0, leftOver);
}

void SortedListWidget::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    keepWholeRows();
}

void SortedListWidget::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        keepWholeRows();
}

int SortedListWidget::addName(const QString& name) {
    const int row = insertionRow(count(), name, [this](int i) { return item(i)->text(); });
    auto* entry = new QListWidgetItem(name);
    // The whole name on hover, wherever the list is too narrow for it.
    entry->setToolTip(name);
    insertItem(row, entry);
    return row;
}

void sortByName(std::vector<NamedEntry>& entries) {
    const auto less = [](const NamedEntry& a, const NamedEntry& b) {
        return caseInsensitiveLess(a.name, b.name);
    };
    // Names read from the store mostly come in this order already.
    if (!std::is_sorted(entries.begin(), entries.end(), less))
        std::stable_sort(entries.begin(), entries.end(), less);
}

void NameListModel::setEntries(std::vector<NamedEntry> entries) {
    sortByName(entries);
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(entries_.size()))
        return {};
    const NamedEntry& entry = entries_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry.name;
    case Qt::UserRole:
        return entry.data;
    default:
        return {};
    }
}

namespace {
// An entry of a list filled at once: its tooltip is its text and its data is
// kept beside it, both given when asked for, so that filling stores nothing
// per entry but its text. What is set on it later still takes precedence.
class NamedItem : public QListWidgetItem {
public:
    NamedItem(const QString& name, QVariant value, int role)
        : QListWidgetItem(name, nullptr, UserType), value_(std::move(value)), role_(role) {}

    QVariant data(int role) const override {
        QVariant set = QListWidgetItem::data(role);
        if (set.isValid() || role == Qt::DisplayRole || role == Qt::EditRole)
            return set;
        if (role == Qt::ToolTipRole)
            return text();
        return role == role_ ? value_ : set;
    }
    QListWidgetItem* clone() const override { return new NamedItem(*this); }

private:
    QVariant value_;
    int role_;
};
} // namespace

void SortedListWidget::setEntries(std::vector<NamedEntry> entries, int role) {
    sortByName(entries);
    clear();
    if (entries.empty())
        return;
    // Every entry but the last goes in unannounced; the last one's insertion
    // then makes the view, its selection and a screen reader look at the list
    // again (a view lays out all of its rows after any insertion). Announced
    // one by one, each entry would cost a pass through all of them.
    const std::size_t last = entries.size() - 1;
    {
        const QSignalBlocker quiet(model());
        for (std::size_t row = 0; row < last; ++row)
            insertItem(int(row), new NamedItem(entries[row].name, entries[row].data, role));
    }
    insertItem(int(last), new NamedItem(entries[last].name, entries[last].data, role));
}

QStringList SortedListWidget::names() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

QString SortedListWidget::selectedText() const {
    const QListWidgetItem* current = currentItem();
    return current && current->isSelected() ? current->text() : QString();
}

bool SortedListWidget::selectName(const QString& name) {
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text() == name) {
            setCurrentRow(i);
            return true;
        }
    }
    return false;
}

void SortedListWidget::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Qt tells the reader only of the list itself ("List with 17 items"), and
    // only once this handler is done: the entry the keyboard lands on is told
    // after that, so that it is what the reader speaks last.
    QMetaObject::invokeMethod(
        this, [this] { announceFocusedEntry(this, currentRow()); }, Qt::QueuedConnection);
}

void SortedListWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QListView would tell the reader that the new entry has the focus even
    // when the keyboard is on another control (a brand filter refilling this
    // list, say); the reader would then speak a wrestler for the filter.
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid())
        announceFocusedEntry(this, current.row());
}

SortedComboBox::SortedComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentTextChanged, this, [this] { showWholeTextAsTip(); });
}

int SortedComboBox::textRoom() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style keeps a pixel or two of the field clear around the text.
    constexpr int kClear = 4;
    return std::max(0, field.width() - kClear);
}

QString SortedComboBox::shownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, textRoom());
}

void SortedComboBox::showWholeTextAsTip() {
    const QString shown = currentIndex() >= 0 ? shownText() : QString();
    setToolTip(shown == currentText() ? QString() : currentText());
}

void SortedComboBox::paintEvent(QPaintEvent*) {
    // As the stock drop-down paints itself, with a text that fits.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    } else {
        option.currentText = shownText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void SortedComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    showWholeTextAsTip();
}

void SortedComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showWholeTextAsTip();
}

int SortedComboBox::addName(const QString& name, const QVariant& data) {
    const int row = insertionRow(count(), name, [this](int i) { return itemText(i); });
    const int selected = currentIndex();
    {
        const QSignalBlocker blocker(this);
        insertItem(row, name, data);
        setCurrentIndex(selected < 0 ? -1 : (row <= selected ? selected + 1 : selected));
    }
    return row;
}

QStringList SortedComboBox::names() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

QString SortedComboBox::selectedText() const {
    return currentIndex() >= 0 ? currentText() : QString();
}

bool SortedComboBox::selectName(const QString& name) {
    const int row = findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0)
        return false;
    setCurrentIndex(row);
    return true;
}

bool SortedComboBox::selectData(const QVariant& data) {
    const int row = findData(data);
    if (row < 0)
        return false;
    setCurrentIndex(row);
    return true;
}

} // namespace slamvale::ui
