#pragma once

#include "ui/Screen.h"

#include <functional>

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
//
// Opened while the roster does not open (damaged, another key, not a file),
// it can only put a backup in place: the backup is the one file it needs.
// `restored` then runs, to open the roster put in place.
class frmRoster : public ui::Screen {
    Q_OBJECT
public:
    explicit frmRoster(Session& session, std::function<void()> restored = {});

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
    void restoreWithoutTheRoster(const QString& file);

    Session& session_;
    std::function<void()> restored_;
};

// Opens the window over `parent` (the main menu), owned by it and modal to it.
void openRosterWindow(Session& session, QWidget* parent);

// Opens the window over `parent` while the roster does not open, to put a
// backup in place; `restored` runs once one is. Returns the window.
frmRoster* openRosterWindowToRepair(Session& session, QWidget* parent,
                                    std::function<void()> restored);

} // namespace slamvale
