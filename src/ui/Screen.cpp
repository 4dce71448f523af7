#include "ui/Screen.h"

#include "ui/Accessibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace slamvale::ui {

Screen::Screen(const QString& caption, int widthTwips, int heightTwips, bool closable,
               QWidget* parent)
    : QWidget(parent) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (closable)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(widthTwips), twips(heightTwips));
    setObjectName(QStringLiteral("Screen"));
    // paintEvent covers the whole window, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installAccessibility();
}

void Screen::setBackground(const BuiltinPicture& picture) {
    background_ = picture;
    update();
}

void Screen::setWidthTwips(int widthTwips) {
    setFixedWidth(twips(widthTwips));
    centre();
}

void Screen::centre() {
    centreOver(this, nullptr);
}

namespace {

// The buttons of this window itself, not those of a window it owns.
template <typename Button> QList<Button*> ownButtons(const QWidget* window) {
    QList<Button*> out;
    for (Button* button : window->findChildren<Button*>())
        if (button->window() == window)
            out << button;
    return out;
}

} // namespace

void Screen::setCloseButton(QAbstractButton* button) {
    closeButton_ = button;
}

QAbstractButton* Screen::closeButton() const {
    if (closeButton_)
        return closeButton_;
    const QList<QAbstractButton*> buttons = ownButtons<QAbstractButton>(this);
    for (const char* name : {"cmdBack", "cmdCancel", "cmdClose"})
        for (QAbstractButton* button : buttons)
            if (button->objectName() == QLatin1String(name))
                return button;
    return nullptr;
}

QWidget* Screen::openSubordinateWindow() const {
    for (QObject* child : children()) {
        auto* window = qobject_cast<QWidget*>(child);
        if (window && window->isWindow() && window->isVisible() &&
            window->windowModality() != Qt::NonModal)
            return window;
    }
    return nullptr;
}

void Screen::closeEvent(QCloseEvent* event) {
    // Only the window manager's close is spontaneous; the game's own closes go through.
    if (event->spontaneous() && (handingOver_ || openSubordinateWindow() || closeButton())) {
        event->ignore();
        requestClose();
        return;
    }
    QWidget::closeEvent(event);
}

void Screen::requestClose() {
    if (QWidget* subordinate = openSubordinateWindow()) {
        subordinate->raise();
        subordinate->activateWindow();
        return;
    }
    // A second press would act on a screen the first one has already left
    // (a second main menu, a question asked over a screen that is gone).
    if (handingOver_ || closePressQueued_)
        return;
    QAbstractButton* button = closeButton();
    if (!button)
        return;
    closePressQueued_ = true;
    // Pressed once the window manager's event is over, as a click would be.
    QPointer<Screen> self(this);
    QPointer<QAbstractButton> target(button);
    QTimer::singleShot(0, this, [self, target] {
        if (target && target->isEnabled() && !self->handingOver_)
            target->click();
        // The press may have ended in the screen's deletion.
        if (self)
            self->closePressQueued_ = false;
    });
}

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The window an event's receiver belongs to: a widget's own, or for a
// shortcut or an action the window of the widget that holds it.
const QWidget* windowOf(const QObject* receiver) {
    for (const QObject* o = receiver; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<const QWidget*>(o)->window();
    return nullptr;
}

// Drops every piece of input still on its way to a screen that has handed
// over: the second click of a double click, the rest of a burst of keys.
// It watches the whole application, but only for the moment until the
// screen is gone.
class HandOverBlock : public QObject {
public:
    explicit HandOverBlock(QWidget* screen) : QObject(screen), screen_(screen) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return isInput(event->type()) && windowOf(watched) == screen_;
    }

private:
    const QWidget* screen_;
};

} // namespace

void Screen::beginHandOver() {
    if (handingOver_)
        return;
    handingOver_ = true;
    new HandOverBlock(this);
}

void Screen::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier && escapeLeaves_) {
        // No control wanted Escape: it leaves the way the close button does.
        QAbstractButton* button = closeButton();
        if (button && button->isVisible() && button->isEnabled()) {
            event->accept();
            button->click();
            return;
        }
    }
    if (enter && mods == Qt::NoModifier) {
        // The focused control did not want Enter: it presses the default button.
        for (QPushButton* button : ownButtons<QPushButton>(this)) {
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                event->accept();
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void Screen::showEvent(QShowEvent* event) {
    // Outside a dialog Qt's buttons ignore Enter unless told otherwise. The
    // default button keeps its own flag: auto-default would drop it when it
    // loses the focus.
    for (QPushButton* button : ownButtons<QPushButton>(this))
        if (!button->isDefault())
            button->setAutoDefault(true);
    QWidget::showEvent(event);
}

void Screen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // The window paints every pixel itself (see the constructor): the floor
    // colour goes down first unless the background hides all of it.
    if (!background_.coversOpaquely(size(), ratio))
        painter.fillRect(rect(), QColor(0x17, 0x18, 0x1c));
    background_.paint(painter, rect(), ratio);
}

void replaceScreen(QWidget* current, QWidget* next) {
    if (auto* leaving = qobject_cast<Screen*>(current); leaving && current != next)
        leaving->beginHandOver();
    if (auto* screen = qobject_cast<Screen*>(next))
        screen->centre();
    next->show();
    next->raise();
    next->activateWindow();
    if (current && current != next) {
        current->hide();
        current->close();
    }
}

namespace {

// While a subordinate window is up, its parent window never keeps the
// activation: a click on the greyed parent (which the window manager answers
// by activating it) hands it straight back, so Escape, Tab and Space stay with
// the small window. Owned by the child, so it goes when the child goes.
class KeepActivation : public QObject {
public:
    KeepActivation(QWidget* parentWindow, QWidget* child) : QObject(child), child_(child) {
        parentWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && child_->isVisible()) {
            // After the window manager's activation is over, or it wins again.
            QPointer<QWidget> child(child_);
            QTimer::singleShot(0, child_, [child] {
                if (child && child->isVisible()) {
                    child->raise();
                    child->activateWindow();
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* child_;
};

} // namespace

void openSubordinate(QWidget* parent, QWidget* child) {
    child->setAttribute(Qt::WA_DeleteOnClose);
    if (parent) {
        // The control that opened the child (the focused one) gets the focus
        // back when the child closes: disabling the parent takes it away.
        QPointer<QWidget> opener = parent->window()->focusWidget();
        parent->setEnabled(false);
        // Owned and window-modal: the window manager keeps the child above its
        // parent, and the parent's window takes no input while it is up.
        // A dialog, not a plain window: X11 window managers only keep a
        // dialog above the window it is transient for.
        child->setParent(parent, (child->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        child->setWindowModality(Qt::WindowModal);
        child->setEnabled(true); // a disabled parent would disable its windows too
        QPointer<QWidget> guardedParent(parent);
        QObject::connect(child, &QObject::destroyed, parent,
                         [guardedParent, opener](QObject* gone) {
                             // Deleted with its parent (which empties its list of children
                             // first)? Then there is nothing left to give the input back to.
                             if (!guardedParent || !guardedParent->children().contains(gone))
                                 return;
                             guardedParent->setEnabled(true);
                             guardedParent->activateWindow();
                             if (opener && opener->isVisible() && opener->isEnabled() &&
                                 opener->window() == guardedParent->window())
                                 opener->setFocus(Qt::OtherFocusReason);
                             else
                                 guardedParent->setFocus();
                         });
        new KeepActivation(parent->window(), child);
        centreOver(child, parent->window());
    }
    child->show();
    child->raise();
    child->activateWindow();
}

namespace {

class CarriedKeys : public QObject {
public:
    CarriedKeys(QWidget* window, InputClock clock, std::chrono::milliseconds settle)
        : QObject(window), window_(window), clock_(std::move(clock)), settle_(settle) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && watched == window_ && !shownAt_)
            shownAt_ = clock_();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride)
            return false;
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_)
            return false;
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return true;
        return !shownAt_ || clock_() - *shownAt_ < settle_;
    }

private:
    QWidget* window_;
    InputClock clock_;
    std::chrono::milliseconds settle_;
    std::optional<std::chrono::steady_clock::time_point> shownAt_;
};

} // namespace

void ignoreCarriedKeys(QWidget* window, InputClock clock, std::chrono::milliseconds settle) {
    new CarriedKeys(window, std::move(clock), settle);
}

QWidget* dialogAnchor(QWidget* parent) {
    if (parent && parent->window()->isVisible())
        return parent->window();
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && qobject_cast<Screen*>(active))
        return active;
    // Not active (another program has the focus): the game's top window.
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* screen = qobject_cast<Screen*>(window);
        if (screen && screen->isVisible() && !screen->openSubordinateWindow())
            found = screen;
    }
    return found;
}

void centreOver(QWidget* window, QWidget* anchor) {
    const QScreen* screen = anchor && anchor->screen() ? anchor->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect bounds = screen->availableGeometry();
    const QRect area = anchor ? anchor->frameGeometry() : bounds;
    QPoint topLeft = area.center() - QPoint(window->width() / 2, window->height() / 2);
    topLeft.setX(std::clamp(topLeft.x(), bounds.left(),
                            std::max(bounds.left(), bounds.right() + 1 - window->width())));
    topLeft.setY(std::clamp(topLeft.y(), bounds.top(),
                            std::max(bounds.top(), bounds.bottom() + 1 - window->height())));
    window->move(topLeft);
}

QString arenaStyleSheet() {
    return QStringLiteral(R"(
QWidget { color: #f2f2f2; font-family: "DejaVu Sans"; font-size: 9pt; }
QToolTip { color: #f2f2f2; background: #26282e; border: 1px solid #d4a437; }
QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a4e57, stop:1 #2b2e35);
    border: 1px solid #6b707a; border-radius: 4px; padding: 4px 10px; font-weight: bold;
}
QPushButton:hover { border-color: #d4a437; }
QPushButton:focus { border: 2px solid #d4a437; }
QPushButton:pressed { background: #1e2026; }
QPushButton:disabled { color: #7d818a; border-color: #3c3f46; background: #2a2c31; }
QListWidget, QComboBox, QLineEdit, QTextEdit, QPlainTextEdit, QTableWidget, QTableView {
    background: #3a3c42; color: #ffffff; border: 1px solid #5a5e68;
    selection-background-color: #b3261e; selection-color: #ffffff;
}
QComboBox QAbstractItemView { background: #3a3c42; color: #ffffff; }
QHeaderView::section { background: #2b2d33; color: #ffffff; border: 1px solid #4a4d55; padding: 2px; }
QWidget:disabled { color: #7d818a; }
QListWidget:disabled, QListView:disabled, QComboBox:disabled, QLineEdit:disabled,
QTextEdit:disabled, QPlainTextEdit:disabled, QTableWidget:disabled, QTableView:disabled {
    background: #2a2c31; color: #7d818a; border-color: #3c3f46;
    selection-background-color: #4a3230; selection-color: #9a9ea6;
}
QHeaderView::section:disabled { background: #24262b; color: #7d818a; border-color: #3c3f46; }
QCheckBox, QRadioButton { spacing: 6px; border: 1px solid transparent; border-radius: 3px; padding: 1px 3px; }
QListWidget:focus, QListView:focus, QTreeView:focus, QComboBox:focus, QLineEdit:focus,
QTextEdit:focus, QPlainTextEdit:focus, QTableWidget:focus, QTableView:focus, QSpinBox:focus {
    border: 2px solid #d4a437;
}
QCheckBox:focus, QRadioButton:focus { border: 1px solid #d4a437; background: rgba(212, 164, 55, 40); }
QLabel { background: transparent; }
)");
}

void applyArenaTheme(QApplication& app) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QPalette palette;
    const QColor window(0x24, 0x26, 0x2b);
    const QColor base(0x3a, 0x3c, 0x42);
    const QColor text(0xf2, 0xf2, 0xf2);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3b, 0x3e, 0x46));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(0xb3, 0x26, 0x1e));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9e, 0xa6));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7d, 0x81, 0x8a));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7d, 0x81, 0x8a));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7d, 0x81, 0x8a));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x2a, 0x2c, 0x31));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0x2a, 0x2c, 0x31));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x4a, 0x32, 0x30));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(0x9a, 0x9e, 0xa6));
    QApplication::setPalette(palette);
    app.setStyleSheet(arenaStyleSheet());
    installAccessibility();
}

} // namespace slamvale::ui
