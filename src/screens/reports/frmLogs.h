#pragma once

#include "screens/reports/LogFiles.h"
#include "screens/reports/ReportScreen.h"
#include "ui/SortedLists.h"

class QLabel;
class QPlainTextEdit;

namespace slamvale {

// The match-log viewer: the text files of the logs folder in a list, the
// selected one in a read-only box. It never writes or deletes a file.
class frmLogs : public ReportScreen {
    Q_OBJECT
public:
    explicit frmLogs(Session& session);

    // The loading step: lists the logs, or shows the hint when there are none.
    void Form_Load();
    // Fills the list from the logs folder, selects the first log and sets the total.
    void Transfer_Logs();
    // Shows the selected log in place of whatever the box held.
    void lstLogs_Click();

    QLabel* lblTotal = nullptr;
    ui::SortedListWidget* lstLogs = nullptr;
    QPlainTextEdit* txtLog = nullptr;

    static const QString kHint;

private:
    QString logsFolder() const;
};

QWidget* openLogsScreen(Session& session);

} // namespace slamvale
