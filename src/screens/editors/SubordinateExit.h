#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace slamvale::editors {

// Makes a subordinate window's own exit button ("Cancel", "Close") the one
// way out: the close box, Alt+F4 and Escape press that button instead of
// closing the window. The button's handler ends with leave(), which closes
// the window for real (ui::openSubordinate then gives the opener its input
// and the focus back). The record editors use it for their subordinate
// windows; a dialog without a name list can use it alone.
class SubordinateExit : public QObject {
public:
    SubordinateExit(QWidget* window, QPushButton* exit);

    void leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QPushButton* exit_;
    bool leaving_ = false;
};

} // namespace slamvale::editors
