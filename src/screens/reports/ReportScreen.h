#pragma once

#include "ui/Pictures.h"
#include "ui/Screen.h"

class QPushButton;
class QVBoxLayout;

namespace slamvale {

class Session;

// What the three report screens share: the banner across the top, the
// full-width "Back" button along the bottom and the way back to the main
// menu. The window's close box, Alt+F4 and Escape all act as "Back". Each
// screen lays its own controls into body().
class ReportScreen : public ui::Screen {
    Q_OBJECT
public:
    ReportScreen(Session& session, const QString& caption, const QString& banner);

    // Returns to the main menu, which closes this screen.
    void cmdBack_Click();

    ui::PictureBox* imgBanner = nullptr;
    QPushButton* cmdBack = nullptr;

protected:
    QVBoxLayout* body() const { return body_; }
    Session& session() const { return session_; }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Session& session_;
    QVBoxLayout* body_ = nullptr;
    bool leaving_ = false;
};

} // namespace slamvale
