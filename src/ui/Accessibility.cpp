#include "ui/Accessibility.h"

#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QTextDocument>

#include <algorithm>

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
        if ((match & QAccessible::Labelled) && label()->buddy())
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

private:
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
    }

    QString shown_;
    int caret_ = 0;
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

void announceFocusedEntry(QWidget* list, int row) {
    if (!list || row < 0 || !list->hasFocus())
        return;
    // A list's entries are its accessible children, one a row.
    QAccessibleEvent event(list, QAccessible::Focus);
    event.setChild(row);
    announce(event);
}

void installAccessibility() {
    // After QApplication's own factory, so this one is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(&gameInterface);
        return true;
    }();
    (void)installed;
}

} // namespace slamvale::ui
