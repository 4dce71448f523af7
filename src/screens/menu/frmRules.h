#pragma once

#include "ui/Screen.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace slamvale {

class Session;

// The victory-conditions dialog. It writes the flags only on "Close", and
// refuses to close with all three cleared.
class frmRules : public ui::Screen {
    Q_OBJECT
public:
    explicit frmRules(Session& session);

    QCheckBox* chkPin;
    QCheckBox* chkSubmission;
    QCheckBox* chkKO;
    QPushButton* cmdSet;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape does what the close box does: "Close", with its check.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdSet_Click();

    Session& session_;
    bool closeAllowed_ = false;
};

} // namespace slamvale
