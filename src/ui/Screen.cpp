#include "ui/Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QSvgRenderer>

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
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    move(available.center() - QPoint(width() / 2, height() / 2));
}

void Screen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!background_.isNull())
        painter.drawPixmap(rect(), background_.cached(size(), devicePixelRatioF()));
    else
        painter.fillRect(rect(), QColor(0x17, 0x18, 0x1c));
}

void replaceScreen(QWidget* current, QWidget* next) {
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

void openSubordinate(QWidget* parent, QWidget* child) {
    child->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guardedParent(parent);
    if (parent) {
        parent->setEnabled(false);
        QObject::connect(child, &QObject::destroyed, parent, [guardedParent] {
            if (!guardedParent)
                return;
            guardedParent->setEnabled(true);
            guardedParent->activateWindow();
            guardedParent->setFocus();
        });
        child->move(parent->geometry().center() - QPoint(child->width() / 2, child->height() / 2));
    }
    child->show();
    child->raise();
    child->activateWindow();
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
QCheckBox { spacing: 6px; }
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
    QApplication::setPalette(palette);
    app.setStyleSheet(arenaStyleSheet());
}

} // namespace slamvale::ui
