/*
 * Builds the match-log viewer on ReportScreen: a count label and a sorted list of log files on the
 * left, a read-only wrapping text box on the right. openLogsScreen constructs it and calls
 * Form_Load, which runs Transfer_Logs to list the files of the logs folder under the program
 * directory, each entry keeping the file name it came from, and selects the first. Each change of
 * current row runs lstLogs_Click, which reads that file into the box. When no logs are found the
 * list stays empty and the box shows kHint instead.
 */
#include "screens/reports/frmLogs.h"

#include "session/Session.h"
#include "ui/Pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace slamvale {

namespace {
constexpr int kListWidth = 220;
// The item data role holding each entry's file name, which need not match the name shown in the
// list.
constexpr int kFileNameRole = Qt::UserRole;
} // namespace

const QString frmLogs::kHint = QStringLiteral(
    "You currently do not have any match logs saved.\r\n\r\nOnce completing a match, you will "
    "have the option to save a log of the action from that match. To view a log in this "
    "window, it must be saved as a text file and placed inside of the 'logs' folder.");

frmLogs::frmLogs(Session& session)
    : ReportScreen(session, QStringLiteral("Slamvale: Match Logs"), QStringLiteral("banner-logs")) {
    setObjectName(QStringLiteral("frmLogs"));

    lblTotal = new QLabel(QStringLiteral("Total Match Logs:"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    lstLogs = new ui::SortedListWidget(this);
    lstLogs->setObjectName(QStringLiteral("lstLogs"));
    lstLogs->setFixedWidth(kListWidth);
    lstLogs->setAccessibleName(QStringLiteral("Match logs"));
    lstLogs->setAccessibleDescription(QStringLiteral("Pick a saved match log to read it."));
    lblTotal->setBuddy(lstLogs);

    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    // Read-only, yet the player can still move through it and select text by keyboard.
    txtLog->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the Back button instead of being taken by the box.
    txtLog->setTabChangesFocus(true);
    txtLog->setAccessibleName(QStringLiteral("Match log text"));

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(lblTotal);
    left->addWidget(lstLogs, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addLayout(left);
    row->addWidget(txtLog, 1);
    body()->addLayout(row);

    // Any change of current row replaces the box's text with the newly selected log.
    connect(lstLogs, &QListWidget::currentRowChanged, this, [this] { lstLogs_Click(); });
    setTabOrder(lstLogs, txtLog);
    setTabOrder(txtLog, cmdBack);
    lstLogs->setFocus();
}

QString frmLogs::logsFolder() const {
    // Built afresh on each call from the session's program directory, joined with '/'.
    return session().programDir() + QLatin1Char('/') + QLatin1String(ui::kLogsFolder);
}

void frmLogs::Form_Load() {
    Transfer_Logs();
    // The list is checked after filling, so the hint appears only when no log was listed.
    if (lstLogs->count() == 0)
        txtLog->setPlainText(kHint);
}

void frmLogs::Transfer_Logs() {
    const QList<LogFile> logs = listLogFiles(logsFolder());
    // With no logs the list is left untouched and the label keeps "Total Match Logs:" with no
    // number after it.
    if (logs.isEmpty())
        return; // the total keeps its bare caption
    {
        // The blocker keeps each addition from firing currentRowChanged, so no file is read while
        // the list is built; the one read comes when the first row is selected below.
        const QSignalBlocker quiet(lstLogs);
        lstLogs->clear();
        for (const LogFile& log : logs) {
            const int at = lstLogs->addName(log.shownName);
            // The entry opens the very file it came from.
            lstLogs->item(at)->setData(kFileNameRole, log.fileName);
        }
    }
    // This runs after the blocker has gone out of scope, so currentRowChanged fires and the first
    // log is read into the box.
    lstLogs->setCurrentRow(0);
    lblTotal->setText(QStringLiteral("Total Match Logs: ") + QString::number(lstLogs->count()));
}

void frmLogs::lstLogs_Click() {
    // Cleared first, so a missing selection or an unreadable file leaves the box empty rather than
    // showing the previous log.
    txtLog->clear();
    const QListWidgetItem* item = lstLogs->currentItem();
    if (!item)
        return;
    const LogText log =
        readLogText(logsFolder() + QLatin1Char('/') + item->data(kFileNameRole).toString());
    // A file that cannot be read leaves the box empty.
    if (log.read)
        txtLog->setPlainText(log.text);
}

QWidget* openLogsScreen(Session& session) {
    auto* screen = new frmLogs(session);
    screen->Form_Load();
    return screen;
}

} // namespace slamvale
