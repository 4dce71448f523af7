/*
 * Builds the window for sharing and repairing the roster: exporting it to a pack, importing a pack
 * under a chosen rule for clashing names, and restoring a backup, with a progress bar and a
 * read-only report box. Each action asks for a file through the session's dialogs, confirms the
 * risky steps, disables controls through setBusy while it works, writes a summary into the box and
 * shows any std::exception's message as a notice. With no open database connection only restore
 * and close are usable, and restore goes through restoreWithoutTheRoster, which replaces the
 * roster file directly and then calls the restored callback.
 */
#include "screens/roster/frmRoster.h"

#include "roster/Backups.h"
#include "roster/Export.h"
#include "roster/Import.h"
#include "roster/PackError.h"
#include "roster/PackFormat.h"
#include "session/Session.h"
#include "store/Settings.h"
#include "store/Startup.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <filesystem>
#include <utility>

namespace slamvale {

namespace {

const QString kPackFilter = QStringLiteral("Roster Packs (*.zip)|*.zip");
const QString kBackupFilter = QStringLiteral("Backups (*.mdb)|*.mdb");

// Goes through the UTF-8 std::string that toStdString returns.
std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // The accessible name drops the "...", so "Export Roster..." is read as "Export Roster".
    b->setAccessibleName(QString(caption).remove(QStringLiteral("...")));
    return b;
}

// The gold frame of the background, as shares of the window: the picture is
// stretched over the whole window, and the controls stay inside the frame.
constexpr double kFrameLeft = 4.5 / 342;
// Each share is frame thickness over picture size, so the frame's margin scales with the window
// the picture is stretched over.
constexpr double kFrameTop = 8.5 / 122;
constexpr double kFrameRight = 4.5 / 342;
constexpr double kFrameBottom = 7.5 / 122;
constexpr int kInsideFrame = 12; // pixels between the frame and the controls
constexpr int kBesideRivets = 16; // at the sides, where the rivets sit inside the frame

// Joins the lines with '\n'; an empty vector gives an empty string.
QString joined(const std::vector<std::string>& lines) {
    QStringList out;
    for (const auto& line : lines)
        out << QString::fromStdString(line);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// restored_ may be empty; it is called only after restoreWithoutTheRoster has put a backup in
// place.
frmRoster::frmRoster(Session& session, std::function<void()> restored)
    : ui::Screen(QStringLiteral("Slamvale: Share the Roster"), 7200, 5400), session_(session),
      restored_(std::move(restored)) {
    setObjectName(QStringLiteral("frmRoster"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background-rules")));

    cmdExport = button(QStringLiteral("cmdExport"), QStringLiteral("Export Roster..."), this);
    cmdImport = button(QStringLiteral("cmdImport"), QStringLiteral("Import Roster..."), this);
    cmdRestore = button(QStringLiteral("cmdRestore"), QStringLiteral("Restore a Backup..."), this);
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("Close"), this);

    auto* lblClash = new QLabel(QStringLiteral("When a name is taken:"), this);
    lblClash->setObjectName(QStringLiteral("lblClash"));
    cboClash = new QComboBox(this);
    cboClash->setObjectName(QStringLiteral("cboClash"));
    // The order of these entries matters: cmdImport_Click casts the current index straight to
    // roster::OnClash.
    cboClash->addItems({QStringLiteral("Skip the pack's"), QStringLiteral("Replace mine"),
                        QStringLiteral("Rename the pack's")});
    cboClash->setAccessibleName(lblClash->text());
    lblClash->setBuddy(cboClash);

    prgWork = new QProgressBar(this);
    prgWork->setObjectName(QStringLiteral("prgWork"));
    prgWork->setAccessibleName(QStringLiteral("Progress"));
    // Nothing has started: the bar is empty and shows no share.
    prgWork->setRange(0, 1);
    prgWork->reset();

    txtReport = new QPlainTextEdit(this);
    txtReport->setObjectName(QStringLiteral("txtReport"));
    txtReport->setReadOnly(true);
    // The caret goes line by line with the arrow keys, and a screen reader
    // with it: the report is read past its first line.
    txtReport->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtReport->setAccessibleName(QStringLiteral("Report"));
    // The same colour as the grids' header colour, with white text.
    txtReport->setStyleSheet(QStringLiteral("background: #2b2d33; color: white;"));

    auto* grid = new QGridLayout;
    grid->addWidget(cmdExport, 0, 0);
    grid->addWidget(cmdRestore, 0, 1);
    grid->addWidget(cmdImport, 1, 0);
    auto* clash = new QVBoxLayout;
    clash->addWidget(lblClash);
    clash->addWidget(cboClash);
    grid->addLayout(clash, 1, 1);
    auto* layout = new QVBoxLayout(this);
    const QSize size(ui::twips(7200), ui::twips(5400));
    // Each margin is the frame's share of the window rounded up, plus a gap; for a window 480
    // pixels wide, 4.5/342 × 480 ≈ 6.32 rounds up to 7, plus 16 gives a left margin of 23.
    layout->setContentsMargins(
        static_cast<int>(std::ceil(kFrameLeft * size.width())) + kBesideRivets,
        static_cast<int>(std::ceil(kFrameTop * size.height())) + kInsideFrame,
        static_cast<int>(std::ceil(kFrameRight * size.width())) + kBesideRivets,
        static_cast<int>(std::ceil(kFrameBottom * size.height())) + kInsideFrame);
    layout->addLayout(grid);
    layout->addWidget(prgWork);
    layout->addWidget(txtReport, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);

    connect(cmdExport, &QPushButton::clicked, this, &frmRoster::cmdExport_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmRoster::cmdImport_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &frmRoster::cmdRestore_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setTabOrder(cmdExport, cmdImport);
    setTabOrder(cmdImport, cboClash);
    setTabOrder(cboClash, cmdRestore);
    setTabOrder(cmdRestore, txtReport);
    setTabOrder(txtReport, cmdClose);
    cmdExport->setFocus();
    // Repair mode: setBusy(false) leaves export, import and the clash choice disabled because no
    // connection is open, so focus moves to Restore and the report explains why.
    if (!session_.DbConnection) {
        setBusy(false);
        cmdRestore->setFocus();
        report(QStringLiteral("Your roster did not open, so it can be neither exported nor "
                              "imported into. Restore a Backup puts one of its backups in its "
                              "place; the roster that does not open is kept beside it."));
    }
}

void frmRoster::setBusy(bool busy) {
    // Restore and Close depend only on being busy, so they are usable with or without an open
    // roster.
    for (QWidget* w : {static_cast<QWidget*>(cmdRestore), static_cast<QWidget*>(cmdClose)})
        w->setEnabled(!busy);
    // Export and import work on the open roster only.
    const bool open = session_.DbConnection.has_value();
    for (QWidget* w : {static_cast<QWidget*>(cmdExport), static_cast<QWidget*>(cmdImport),
                       static_cast<QWidget*>(cboClash)})
        w->setEnabled(!busy && open);
}

void frmRoster::showProgress(std::size_t done, std::size_t total) {
    // The maximum is at least 1, so a total of 0 still gives a range of 0 to 1 and never the busy
    // bar.
    prgWork->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
    prgWork->setValue(static_cast<int>(done));
    // Keeps the window painted while a large pack is worked through; input
    // waits, so nothing else can touch the roster meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmRoster::report(const QString& text) {
    txtReport->setPlainText(text);
}

void frmRoster::cmdExport_Click() {
    // Starts in the home folder with "roster.zip" offered as the name.
    const auto file = session_.dialogs().saveFile(this, QDir::homePath(), kPackFilter,
                                                  QStringLiteral("Export the Roster"),
                                                  QStringLiteral("roster.zip"));
    if (!file)
        return;
    const auto programDir = toPath(session_.programDir());
    const auto target = toPath(*file);
    // Where no pack may go is refused before anything is asked; a file that
    // may be replaced is replaced only when the player says so.
    bool replace = false;
    try {
        // Any exception from the check is shown as a notice before the controls are disabled, and
        // nothing is written.
        if (roster::checkExportTarget(programDir, target) == roster::ExportTarget::Replaces) {
            if (!session_.dialogs().riskyQuestion(
                    this, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                              .arg(*file)))
                return;
            replace = true;
        }
    } catch (const std::exception& error) {
        session_.dialogs().notice(this, QString::fromStdString(error.what()));
        return;
    }
    setBusy(true);
    try {
        // The share from 0 to 1 is turned into thousandths for the bar: a share of 0.25 shows as
        // 250 of 1000.
        const auto summary = roster::exportPack(
            session_.db(), programDir, target, {},
            [this](double share) { showProgress(static_cast<std::size_t>(share * 1000), 1000); },
            replace);
        QString text = QStringLiteral("Exported %1 wrestlers, %2 brands, %3 belts, %4 announcers, "
                                      "%5 moves and %6 files to %7.")
                           .arg(summary.wrestlers)
                           .arg(summary.brands)
                           .arg(summary.belts)
                           .arg(summary.announcers)
                           .arg(summary.moves)
                           .arg(summary.files)
                           .arg(*file);
        // Rows, things that were not files and things that were missing are each added on a line
        // of their own below the totals.
        for (const auto& row : summary.leftOut)
            text += QStringLiteral("\nleft out: ") + QString::fromStdString(roster::printable(row));
        for (const auto& thing : summary.notFiles)
            text += QStringLiteral("\nnot a file, left out: ") +
                    QString::fromStdString(roster::printable(thing));
        for (const auto& missing : summary.missing)
            text += QStringLiteral("\nnot found, left out: ") +
                    QString::fromStdString(roster::printable(missing));
        report(text);
    } catch (const std::exception& error) {
        // The report is cleared so no earlier result stands beside the failure.
        report(QString());
        session_.dialogs().notice(this, QString::fromStdString(error.what()));
    }
    // Reached after both the success and the caught failure, so the controls come back either way.
    setBusy(false);
}

void frmRoster::cmdImport_Click() {
    const auto file = session_.dialogs().openFile(this, QDir::homePath(), kPackFilter,
                                                  QStringLiteral("Import a Roster"));
    if (!file)
        return;
    roster::ImportOptions options;
    // Relies on the combo's entries being in the same order as roster::OnClash.
    options.onClash = static_cast<roster::OnClash>(cboClash->currentIndex());
    const auto programDir = toPath(session_.programDir());
    const auto progress = [this](std::size_t done, std::size_t total) {
        showProgress(done, total);
    };
    setBusy(true);
    try {
        // The first run is a dry run with the same options and progress; its lines fill the report
        // as a preview before anything is asked.
        options.dryRun = true;
        const auto preview =
            roster::importPack(session_.db(), programDir, toPath(*file), options, progress);
        report(joined(preview.lines()));
        // The controls are usable again while the question is up; on No the return leaves them
        // that way.
        setBusy(false);
        // Replacing the player's own rows is destructive: No is the default then.
        const QString question =
            QString::fromStdString(preview.totals()) +
            QStringLiteral("\n\nImport the pack into your roster? A backup of the "
                           "roster is made first.");
        const bool yes = options.onClash == roster::OnClash::Replace
                             ? session_.dialogs().riskyQuestion(this, question)
                             : session_.dialogs().question(this, question);
        if (!yes)
            return;
        setBusy(true);
        options.dryRun = false;
        // An import is backed up first, as the run's first write is: the copy
        // is put in place only if the import commits, so a refused or failed
        // import leaves the backups as they were. It stands for the run's
        // first-write backup too, so the roster is not copied twice.
        roster::backUpBeforeFirstWrite(session_.db(), store::databasePassword(programDir),
                                       programDir, roster::systemClock,
                                       [this](const std::string& problem) {
                                           // Problems the backup meets are shown to the player as
                                           // notices.
                                           session_.dialogs().notice(
                                               this, QString::fromStdString(problem));
                                       });
        // The second run, with dryRun off, is the one that writes into the roster.
        const auto done =
            roster::importPack(session_.db(), programDir, toPath(*file), options, progress);
        report(joined(done.lines()));
    } catch (const std::exception& error) {
        // An exception from the backup or the real run lands here, and the report box keeps the
        // dry run's lines.
        session_.dialogs().notice(this, QString::fromStdString(error.what()));
    }
    setBusy(false);
}

void frmRoster::cmdRestore_Click() {
    const auto programDir = toPath(session_.programDir());
    // The file dialog starts in the backup folder under the program directory.
    const auto file = session_.dialogs().openFile(
        this, QString::fromStdString(roster::backupFolder(programDir).string()), kBackupFilter,
        QStringLiteral("Restore a Backup"));
    if (!file)
        return;
    // With no open roster the restore cannot go through the database, so the file is replaced
    // directly instead.
    if (!session_.DbConnection) {
        restoreWithoutTheRoster(*file);
        return;
    }
    if (!session_.dialogs().riskyQuestion(
            this, QStringLiteral("Put the backup %1 in place of your roster? Your roster as it is "
                                 "now is backed up first.")
                      .arg(*file)))
        return;
    setBusy(true);
    try {
        // kept is where the roster that was replaced now lies, named in the report.
        const auto kept = roster::restoreBackup(session_.db(), store::databasePassword(programDir),
                                                programDir, toPath(*file), roster::systemClock);
        report(QStringLiteral("Restored %1. The roster it replaced is in %2.")
                   .arg(*file, QString::fromStdString(kept.string())));
    } catch (const std::exception& error) {
        session_.dialogs().notice(this, QString::fromStdString(error.what()));
    }
    setBusy(false);
}

void frmRoster::restoreWithoutTheRoster(const QString& file) {
    const auto programDir = toPath(session_.programDir());
    std::error_code ec;
    // symlink_status looks at a link itself, so a dangling link at the roster's path still counts
    // as present.
    const bool missing =
        !std::filesystem::exists(std::filesystem::symlink_status(store::databaseFile(programDir), ec));
    const QString asked =
        missing ? QStringLiteral("Put the backup %1 in place as your roster? There is no "
                                 "data.mdb now.")
                : QStringLiteral("Put the backup %1 in place of your roster? Your roster, which "
                                 "does not open, is kept beside it as data.mdb.broken-<time>.");
    if (!session_.dialogs().riskyQuestion(this, asked.arg(file)))
        return;
    setBusy(true);
    try {
        const auto outcome = roster::restoreRoster(programDir, store::databasePassword(programDir),
                                                   toPath(file), roster::systemClock);
        // The set-aside file is named when there is one, else the previous roster; when both are
        // empty no earlier roster existed and none is named.
        const auto kept = outcome.setAside.empty() ? outcome.previous : outcome.setAside;
        if (kept.empty())
            report(QStringLiteral("Restored %1 as your roster.").arg(file));
        else
            report(QStringLiteral("Restored %1. The roster it replaced is in %2.")
                       .arg(file, QString::fromStdString(kept.string())));
    } catch (const std::exception& error) {
        // The controls are re-enabled before the notice, and the return skips the callback, as
        // nothing new was put in place.
        setBusy(false);
        session_.dialogs().notice(this, QString::fromStdString(error.what()));
        return;
    }
    // Opening the roster put in place may tell the player about it and
    // end the game; the window may be gone then.
    QPointer<frmRoster> self(this);
    if (restored_)
        restored_();
    // The QPointer is null once the window has been deleted during the callback, so setBusy is
    // never called on a destroyed window.
    if (self)
        setBusy(false);
}

void openRosterWindow(Session& session, QWidget* parent) {
    // Without a connection this opens nothing; the repair path is openRosterWindowToRepair.
    if (!session.DbConnection)
        return;
    ui::openSubordinate(parent, new frmRoster(session));
}

frmRoster* openRosterWindowToRepair(Session& session, QWidget* parent,
                                    std::function<void()> restored) {
    // Opens even with no connection, carrying the callback that runs once a backup has been put in
    // place.
    auto* window = new frmRoster(session, std::move(restored));
    ui::openSubordinate(parent, window);
    return window;
}

} // namespace slamvale
