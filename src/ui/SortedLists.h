#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QListWidget>
#include <QString>

#include <cstdint>
#include <vector>

namespace slamvale::ui {

// The row ID an entry keeps as its data, checked: 0 ("none") for anything
// that is not an ID the game can hold (1..32767). IDs are never narrowed silently.
std::int16_t rowId(const QVariant& data);

// Alphabetical order without regard to letter case. Names equal but for case
// keep the order in which they were added.
bool caseInsensitiveLess(const QString& a, const QString& b);

// A list that keeps its entries in case-insensitive alphabetical order,
// whatever the order of adding. The selected entry is always the current one,
// however it was selected (a click, the keyboard, a screen reader), so the
// current-row signal reports every pick. A screen reader hears the current
// entry when the keyboard comes into the list and as it moves there, and
// nothing of a list that changes while the keyboard is elsewhere.
// A name with what it stands for (a row ID, say), for filling a list at once.
struct NamedEntry {
    QString name;
    QVariant data;
};

// Puts entries in the lists' order: case-insensitive, equal names in the order given.
void sortByName(std::vector<NamedEntry>& entries);

// Names with their data (under Qt::UserRole) in the lists' order, read-only:
// drop-downs that offer the same long list share one, filled once, where each
// would otherwise take an insertion per name.
class NameListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every entry, putting them in order.
    void setEntries(std::vector<NamedEntry> entries);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<NamedEntry> entries_;
};

class SortedListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit SortedListWidget(QWidget* parent = nullptr);

    // Adds an entry at its place, its text also its tooltip; returns its row.
    int addName(const QString& name);
    // Replaces every entry with `entries`, each carrying its data under `role`:
    // the order and tooltips of addName one by one, equal names in the order
    // given, but in one insertion, so that thousands of names fill at once.
    void setEntries(std::vector<NamedEntry> entries, int role);
    QStringList names() const;
    // The text of the selected entry, or an empty text.
    QString selectedText() const;
    // Selects the first entry whose text equals `name` exactly; returns false
    // when there is none.
    bool selectName(const QString& name);

    // From now on the list shows whole rows only, whatever height a layout
    // gives it (what is left over stays empty at the bottom), and never
    // scrolls sideways: a text wider than the list is cut short in the
    // middle with an ellipsis (a file name keeps its extension in view), the
    // whole of it in the entry's tooltip.
    void showWholeRowsOnly();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void keepWholeRows();
    bool wholeRowsOnly_ = false;
};


// A drop-down list with the same ordering. It starts with nothing selected,
// and adding entries never changes the selection.
class SortedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit SortedComboBox(QWidget* parent = nullptr);

    // Adds an entry at its place, with `data` (an ID, say) kept beside it.
    int addName(const QString& name, const QVariant& data = {});
    QStringList names() const;
    QString selectedText() const;
    bool selectName(const QString& name);
    // Selects the first entry that carries `data`; false when there is none.
    bool selectData(const QVariant& data);

    // The entry's text as the closed drop-down shows it: whole when it fits,
    // else cut short with an ellipsis (never a letter cut in half). The whole
    // text stays the drop-down's text for a screen reader, and is its tool
    // tip while it is cut short.
    QString shownText() const;
    // The room the closed drop-down gives its text, in pixels.
    int textRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showWholeTextAsTip();
};

} // namespace slamvale::ui
