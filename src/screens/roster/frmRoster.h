#pragma once

#include "ui/Screen.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace slamvale {

class Session;

// Sharing and backing up the roster from the game: export a pack, import one
// (a dry run is shown first and the player says yes or no), and put a backup
// back. Opened over the main menu with Ctrl+R.
class frmRoster : public ui::Screen {
    Q_OBJECT
public:
    explicit frmRoster(Session& session);

    QPushButton* cmdExport;
    QPushButton* cmdImport;
    QComboBox* cboClash;
    QPushButton* cmdRestore;
    QProgressBar* prgWork;
    QPlainTextEdit* txtReport;
    QPushButton* cmdClose;

private:
    void cmdExport_Click();
    void cmdImport_Click();
    void cmdRestore_Click();
    void showProgress(std::size_t done, std::size_t total);
    void report(const QString& text);
    void setBusy(bool busy);

    Session& session_;
};

// Opens the window over `parent` (the main menu), owned by it and modal to it.
void openRosterWindow(Session& session, QWidget* parent);

} // namespace slamvale
