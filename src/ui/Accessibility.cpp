#include "ui/Accessibility.h"

#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QTextDocument>

#include <algorithm>
#include <map>

namespace slamvale::ui {

namespace {

// "&Name" reads "Name"; "&&" stands for one "&".
QString withoutMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QString shownText(const QLabel* label) {
    QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    return label->buddy() ? withoutMnemonic(text) : text;
}

// The label whose buddy `widget` is, among its siblings.
const QLabel* labelOf(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget)
            return label;
    return nullptr;
}

// A control that was given a name of its own is not also said to be labelled
// by the caption above it: a reader speaks the label of a labelled-by link in
// place of the name, and several controls may share one caption text ("Move
// Name" over each move's box).
bool namedApart(const QWidget* control) {
    if (!control || control->accessibleName().isEmpty())
        return false;
    const QLabel* label = labelOf(control);
    return label && shownText(label) != control->accessibleName();
}

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

Relations withoutSharedCaption(const QWidget* control, Relations relations) {
    if (!namedApart(control))
        return relations;
    relations.removeIf([](const auto& relation) { return relation.second == QAccessible::Label; });
    return relations;
}

class ScreenInterface : public QAccessibleWidget {
public:
    explicit ScreenInterface(QWidget* screen) : QAccessibleWidget(screen, QAccessible::Window) {}

    QAccessible::Role role() const override {
        return widget()->parentWidget() ? QAccessible::Dialog : QAccessible::Window;
    }
};

class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        const bool picture = label()->text().isEmpty() && !label()->pixmap().isNull();
        return picture ? QAccessible::Graphic : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString shown = shownText(label());
            if (!shown.isEmpty())
                return shown;
        }
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto out = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy() && !namedApart(label()->buddy()))
            if (QAccessibleInterface* buddy =
                    QAccessible::queryAccessibleInterface(label()->buddy()))
                out.append({buddy, QAccessible::Labelled});
        return out;
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

// A drop-down list reads as a combo box named by its label, with the entry it
// shows as a read-only text. Qt 6.4 gives a combo box no Selection on the
// accessibility bus, which is where Orca looks for the chosen entry; it reads
// a combo box's text instead on focus, and after an arrow key (or Home, End,
// Page Up, Page Down) it speaks the text at a caret that moved. So a change of
// entry is told as a new text with the caret moved: to the end of the new
// entry, or to its start when the end is where the caret already was.
class ComboInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboInterface(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox), shown_(combo->currentText()),
          caret_(int(shown_.size())) {
        // The interface lives as long as its combo box, so the combo box can
        // hold the connection.
        QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                         [this](const QString& now) { entryChanged(now); });
        combo->installEventFilter(new TypingWatch(combo, &typed_));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            if (!combo()->accessibleName().isEmpty())
                return combo()->accessibleName();
            if (const QLabel* label = labelOf(combo()))
                return shownText(label);
            return combo()->currentText();
        }
        case QAccessible::Value:
            return combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    Relations relations(QAccessible::Relation match) const override {
        return withoutSharedCaption(widget(), QAccessibleWidget::relations(match));
    }

    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.expandable = true;
        st.expanded = combo()->view()->isVisible();
        st.collapsed = !st.expanded;
        return st;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The text: the entry shown, read-only, with no caret or selection of its own.
    QString text(int startOffset, int endOffset) const override {
        const QString shown = combo()->currentText();
        const int start = std::clamp(startOffset, 0, int(shown.size()));
        const int end =
            endOffset < 0 ? int(shown.size()) : std::clamp(endOffset, start, int(shown.size()));
        return shown.mid(start, end - start);
    }
    int characterCount() const override { return int(combo()->currentText().size()); }
    int cursorPosition() const override { return std::min(caret_, characterCount()); }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One run of plain text: a reader splits what it speaks by these runs.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    // The entry is one piece: after Home or End, where Orca speaks the
    // character at the caret, it speaks the whole entry, wherever the caret is.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (boundary != QAccessible::CharBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        *startOffset = 0;
        *endOffset = characterCount();
        return combo()->currentText();
    }

private:
    // Notes a letter typed on the drop-down (which picks an entry by its
    // first letters) for as long as Qt handles that key.
    class TypingWatch : public QObject {
    public:
        TypingWatch(QObject* parent, bool* typed) : QObject(parent), typed_(typed) {}

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress) {
                const auto* key = static_cast<QKeyEvent*>(event);
                const bool letter = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                                    !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
                *typed_ = letter;
                if (letter)
                    QMetaObject::invokeMethod(
                        this, [typed = typed_] { *typed = false; }, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        bool* typed_;
    };

    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    // The old entry goes out and the new one comes in, as one change of text,
    // and the caret moves.
    void entryChanged(const QString& now) {
        if (now == shown_)
            return;
        const int before = std::min(caret_, int(shown_.size()));
        const int end = int(now.size());
        caret_ = end != before ? end : 0;
        QAccessibleTextUpdateEvent changed(combo(), 0, shown_, now);
        shown_ = now;
        announce(changed);
        QAccessibleTextCursorEvent moved(combo(), caret_);
        announce(moved);
        // A caret moved by a letter key is not spoken; the entry it picked is.
        if (typed_ && combo()->hasFocus())
            tellReader(combo(), now);
    }

    QString shown_;
    int caret_ = 0;
    bool typed_ = false;
};

// A one-line text box. Qt's own reading of one tells a reader that its text
// has no formatting by giving every offset an empty run of attributes; Orca
// takes the end of the last run for the end of the text and drops the last
// character ("Cassius Merriweathe", "4" for 44). Here the whole text is one
// run. A box that hides what is typed shows the reader no more than it shows
// the eye.
class LineEditInterface : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit LineEditInterface(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return shown();
        QString out = QAccessibleWidget::text(t);
        if (out.isEmpty() && t == QAccessible::Description)
            out = box()->placeholderText();
        return out;
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            replaceText(0, int(box()->text().size()), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.editable = true;
        st.readOnly = box()->isReadOnly();
        st.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        st.selectableText = true;
        return st;
    }

    Relations relations(QAccessible::Relation match) const override {
        return withoutSharedCaption(widget(), QAccessibleWidget::relations(match));
    }

    // The text as a reader gets it.
    QString text(int startOffset, int endOffset) const override {
        const QString all = shown();
        const int start = std::clamp(startOffset, 0, int(all.size()));
        const int end = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index != 0 || !box()->hasSelectedText())
            return;
        *startOffset = box()->selectionStart();
        *endOffset = *startOffset + int(box()->selectedText().size());
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        if (index == 0)
            box()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }
    QRect characterRect(int offset) const override {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        const QRect inside = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(box()->font());
        // cursorRect() is where the caret is; the other offsets are measured
        // from it along the text.
        const QString all = shown();
        const int caret = box()->cursorPosition();
        const int x = inside.center().x() +
                      (offset >= caret ? metrics.horizontalAdvance(all.mid(caret, offset - caret))
                                       : -metrics.horizontalAdvance(all.mid(offset, caret - offset)));
        const QRect local(x, inside.top(), metrics.horizontalAdvance(character), inside.height());
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Editing through the reader is typing: the same checks and limits hold.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override {
        replaceText(offset, offset, text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (box()->isReadOnly())
            return;
        const int size = int(box()->text().size());
        const int start = std::clamp(startOffset, 0, size);
        const int end = std::clamp(endOffset, start, size);
        box()->setSelection(start, end - start);
        box()->insert(text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }

    QString shown() const {
        switch (box()->echoMode()) {
        case QLineEdit::Normal:
            return box()->text();
        case QLineEdit::NoEcho:
            return {};
        default:
            return QString(box()->text().size(), QLatin1Char('*'));
        }
    }
};

// A list of names (every list the game shows is a QListWidget). Qt's own
// reading marks the current entry of every list as focused, whether the list
// has the focus or not: five entries claimed the focus at once on the set-up
// screen. Here the current entry is focused only while its list is.
class ListInterface;

class ListEntryInterface : public QAccessibleInterface {
public:
    ListEntryInterface(QListWidget* list, int row) : list_(list), row_(row) {}

    bool isValid() const override { return list_ && row_ >= 0 && row_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        const QListWidgetItem* item = entry();
        if (!item)
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString spoken = item->data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? item->text() : spoken;
        }
        case QAccessible::Description:
            return item->data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override {
        const QListWidgetItem* item = entry();
        if (!item)
            return {};
        const QRect local = list_->visualItemRect(item);
        return QRect(list_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State st;
        const QListWidgetItem* item = entry();
        if (!item)
            return st;
        const QRect shown = list_->viewport()->rect();
        if (!list_->isVisible() || !shown.intersects(list_->visualItemRect(item)))
            st.invisible = true;
        if (item->flags() & Qt::ItemIsSelectable) {
            st.selectable = true;
            st.focusable = true;
        }
        st.selected = item->isSelected();
        st.focused = list_->hasFocus() && list_->currentItem() == item;
        if (!(item->flags() & Qt::ItemIsEnabled) || !list_->isEnabled())
            st.disabled = true;
        return st;
    }

    int row() const { return row_; }

private:
    QListWidgetItem* entry() const { return isValid() ? list_->item(row_) : nullptr; }

    QPointer<QListWidget> list_;
    int row_;
};

class ListInterface : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListInterface(QListWidget* list) : QAccessibleWidget(list, QAccessible::List) {
        // Entries past the end go when the list gets shorter.
        // The list may outlive this reading of it, or die first: the
        // connections go with whichever goes first.
        QAbstractItemModel* model = list->model();
        const auto trim = [this] {
            if (this->list())
                forgetFrom(this->list()->count());
        };
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &guard_, trim);
        QObject::connect(model, &QAbstractItemModel::modelReset, &guard_, trim);
    }
    ~ListInterface() override { forgetFrom(0); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= list()->count())
            return nullptr;
        const auto found = entries_.find(index);
        if (found != entries_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* entry = new ListEntryInterface(list(), index);
        entries_[index] = QAccessible::registerAccessibleInterface(entry);
        return entry;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* entry = dynamic_cast<const ListEntryInterface*>(child);
        return entry && entry->parent() == this ? entry->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = list()->indexAt(local);
        return index.isValid() ? child(index.row()) : nullptr;
    }

    // One column of entries.
    QAccessibleInterface* cellAt(int row, int column) const override {
        return column == 0 ? child(row) : nullptr;
    }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return list()->count(); }
    int selectedCellCount() const override { return int(list()->selectedItems().size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        for (int row : selectedRows())
            out << child(row);
        return out;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> out;
        for (const QListWidgetItem* item : list()->selectedItems())
            out << list()->row(item);
        std::sort(out.begin(), out.end());
        return out;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        const QListWidgetItem* item = list()->item(row);
        return item && item->isSelected();
    }
    bool selectRow(int row) override {
        QListWidgetItem* item = list()->item(row);
        if (!item || list()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        if (list()->selectionMode() == QAbstractItemView::SingleSelection)
            list()->clearSelection();
        item->setSelected(true);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override {
        QListWidgetItem* item = list()->item(row);
        if (!item)
            return false;
        item->setSelected(false);
        return true;
    }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {
        if (list())
            forgetFrom(list()->count());
    }

private:
    QListWidget* list() const { return static_cast<QListWidget*>(widget()); }

    void forgetFrom(int row) const {
        for (auto it = entries_.lower_bound(row); it != entries_.end();) {
            QAccessible::deleteAccessibleInterface(it->second);
            it = entries_.erase(it);
        }
    }

    mutable std::map<int, QAccessible::Id> entries_;
    QObject guard_;
};

class PictureInterface : public QAccessibleWidget {
public:
    explicit PictureInterface(QWidget* picture)
        : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }
};

// The pop-up list of a drop-down. Qt's list tells the reader that its new
// entry has the focus even while the pop-up is closed (a letter typed on the
// drop-down searches the list), and the reader's focus then goes into a list
// no one sees: after that the arrow keys are silent. Closed, it keeps quiet;
// opened, it tells the reader the entry that is highlighted.
class DropDownView : public QListView {
public:
    explicit DropDownView(QWidget* parent) : QListView(parent) {
        setObjectName(QStringLiteral("dropDownList"));
    }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (isVisible())
            QListView::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }

    void showEvent(QShowEvent* event) override {
        QListView::showEvent(event);
        // After Qt has told the reader of the pop-up itself.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isVisible() || !currentIndex().isValid())
                    return;
                QAccessibleEvent highlighted(this, QAccessible::Focus);
                highlighted.setChild(currentIndex().row());
                announce(highlighted);
            },
            Qt::QueuedConnection);
    }
};

// Gives every drop-down that pop-up list as it is first got ready to show.
class DropDownFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* combo = qobject_cast<QComboBox*>(watched))
                giveReaderPopup(combo);
        return false;
    }
};

QAccessibleInterface* gameInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    // Qt asks once for every class up the object's family tree; answering for
    // its own class (the first question) is enough.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (qobject_cast<Screen*>(widget))
        return new ScreenInterface(widget);
    if (qobject_cast<PictureBox*>(widget))
        return new PictureInterface(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        return new ComboInterface(combo);
    if (auto* box = qobject_cast<QLineEdit*>(widget))
        return new LineEditInterface(box);
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return new ListInterface(list);
    if (auto* news = qobject_cast<ReaderNews*>(widget))
        return new QAccessibleWidget(news, QAccessible::Notification);
    // Every label: its interface is made as it is built, before any name is set.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return new LabelInterface(label);
    return nullptr;
}

AccessibilitySink& sink() {
    static AccessibilitySink current;
    return current;
}

} // namespace

void setAccessibilitySink(AccessibilitySink next) {
    sink() = std::move(next);
}

void announce(QAccessibleEvent& event) {
    if (sink())
        sink()(event);
    else
        QAccessible::updateAccessibility(&event);
}

ReaderNews::ReaderNews(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("readerNews"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Shown, so that it counts for the reader, but too small to be seen.
    setGeometry(0, 0, 1, 1);
}

void ReaderNews::tell(const QString& text) {
    if (text.isEmpty())
        return;
    setAccessibleName(text);
    // It appears again with the news: what the reader speaks.
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    announce(hidden);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    announce(shown);
}

void tellReader(QWidget* where, const QString& text) {
    if (!where || text.isEmpty())
        return;
    QWidget* window = where->window();
    auto* news = window->findChild<ReaderNews*>(QString(), Qt::FindDirectChildrenOnly);
    if (!news) {
        news = new ReaderNews(window);
        news->lower();
        if (window->isVisible())
            news->show(); // else it shows with its window
    }
    news->tell(text);
}

void announceFocusedEntry(QWidget* list, int row) {
    if (!list || row < 0 || !list->hasFocus())
        return;
    // A list's entries are its accessible children, one a row.
    QAccessibleEvent event(list, QAccessible::Focus);
    event.setChild(row);
    announce(event);
}

void giveReaderPopup(QComboBox* combo) {
    if (combo && !dynamic_cast<DropDownView*>(combo->view()))
        combo->setView(new DropDownView(combo));
}

void installAccessibility() {
    // After QApplication's own factory, so this one is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(&gameInterface);
        if (qApp)
            qApp->installEventFilter(new DropDownFitter(qApp));
        return true;
    }();
    (void)installed;
}

} // namespace slamvale::ui
