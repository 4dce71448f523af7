/*
 * Builds the victory-conditions dialog: three check boxes seeded from the session's rules, a
 * "Close" button and a note. Every way out goes through cmdSet_Click: the button, Escape and the
 * window's close box. cmdSet_Click refuses when all three boxes are cleared. Otherwise it writes
 * the flags back to session_.rules and sets closeAllowed_ so that the following close() gets past
 * closeEvent.
 */
#include "screens/menu/frmRules.h"

#include "session/Session.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace slamvale {

namespace {
QCheckBox* flagBox(const QString& name, const QString& caption, const QString& tip,
                   std::uint8_t flag, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setAccessibleName(caption);
    // Only a stored value of exactly 1 shows as checked: a flag of 2, for example, opens cleared
    // and is written back as 0 on "Close".
    box->setChecked(flag == 1);
    return box;
}
} // namespace

frmRules::frmRules(Session& session)
    : ui::Screen(QStringLiteral("Slamvale: Match Rules"), 5130, 1830, false), session_(session) {
    setObjectName(QStringLiteral("frmRules"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background-rules")));

    auto* lblRules = new QLabel(QStringLiteral("Victory Conditions"), this);
    lblRules->setObjectName(QStringLiteral("lblRules"));
    lblRules->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt; color: #f0c45a;"));

    const VictoryRules& rules = session_.rules;
    chkPin = flagBox(QStringLiteral("chkPin"), QStringLiteral("Pin-Fall"),
                     QStringLiteral("Once a wrestler gets a three-count, the match will end."),
                     rules.AllowPinFall, this);
    chkSubmission = flagBox(QStringLiteral("chkSubmission"), QStringLiteral("Submission"),
                            QStringLiteral("Once a wrestler gives up, the match will end."),
                            rules.AllowSubmission, this);
    chkKO = flagBox(QStringLiteral("chkKO"), QStringLiteral("Knock-Out"),
                    QStringLiteral("Once a wrestler's HP reaches zero, the match will end."),
                    rules.AllowKnockOut, this);

    auto* label1 =
        new QLabel(QStringLiteral("The match rules revert when you exit the game."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setStyleSheet(QStringLiteral("font-size: 8pt; color: #c9ccd3;"));

    cmdSet = new QPushButton(QStringLiteral("Close"), this);
    cmdSet->setObjectName(QStringLiteral("cmdSet"));
    cmdSet->setDefault(true);
    connect(cmdSet, &QPushButton::clicked, this, &frmRules::cmdSet_Click);

    // Heading and "Close" on top, the three boxes side by side, the note across the bottom.
    auto* top = new QHBoxLayout;
    top->addWidget(lblRules, 1);
    top->addWidget(cmdSet);
    // The boxes stand in a frameless group named by the heading: a screen
    // reader says the heading as the keyboard comes to them.
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grpVictory"));
    group->setFlat(true);
    group->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    // The group takes the heading's text as its accessible name, so a rename of the heading
    // carries over to what a screen reader says.
    group->setAccessibleName(lblRules->text());
    auto* boxes = new QHBoxLayout(group);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->addWidget(chkPin);
    boxes->addWidget(chkSubmission);
    boxes->addWidget(chkKO);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 8);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(label1);
}

void frmRules::cmdSet_Click() {
    // With all three cleared, the notice shows and the dialog stays open, and session_.rules keeps
    // its earlier values.
    if (!chkPin->isChecked() && !chkSubmission->isChecked() && !chkKO->isChecked()) {
        session_.dialogs().notice(
            this, QStringLiteral("You must choose at least one victory condition."));
        return;
    }
    VictoryRules& rules = session_.rules;
    // The flags are written only after the check has passed, so a refused "Close" never leaves the
    // rules half updated.
    rules.AllowPinFall = chkPin->isChecked() ? 1 : 0;
    rules.AllowSubmission = chkSubmission->isChecked() ? 1 : 0;
    rules.AllowKnockOut = chkKO->isChecked() ? 1 : 0;
    // This must come before close(): otherwise closeEvent ignores the close and queues
    // cmdSet_Click again, and the dialog could never shut.
    closeAllowed_ = true;
    hide();
    close(); // the parent screen gets its input and the focus back
}

void frmRules::closeEvent(QCloseEvent* event) {
    if (!closeAllowed_) {
        // No way out but through the check: the window's close box is "Close".
        event->ignore();
        // The check runs from the event loop after this close event is ignored, not inside it. A
        // refusal then shows its notice and leaves the dialog open.
        QTimer::singleShot(0, this, &frmRules::cmdSet_Click);
        return;
    }
    ui::Screen::closeEvent(event);
}

void frmRules::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape is taken here. Escape with any modifier goes on to the base screen's
    // handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cmdSet_Click();
        return;
    }
    ui::Screen::keyPressEvent(event);
}

} // namespace slamvale
