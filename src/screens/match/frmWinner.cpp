/*
 * The decision window shown when a match ends: it builds the winner's pictures, names, method,
 * match length and a single button in a tag-team layout, which Form_Load narrows to one wrestler
 * for a singles match. Pressing the button may offer to save the match log, then shows the screen
 * held in next_, asks the match screen to close and closes this window. closeEvent refuses every
 * close until that handler has set closeAllowed_, so the close box goes through requestClose
 * instead. Saving asks for a file name until one is not blank, then writes the whole log in one
 * atomic write.
 */
#include "screens/match/frmWinner.h"

#include "screens/match/frmMatch.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "store/AtomicFile.h"
#include "ui/AudioPlayer.h"
#include "ui/Dialogs.h"

#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace slamvale {

namespace {
// Sizes in twips, given to ui::Screen and setWidthTwips: the tag width holds two pictures side by
// side, and a singles match narrows the window to 6560 with a 6190-twip inner column centred in
// it.
constexpr int kTagWidthTwips = 9000;
constexpr int kHeightTwips = 6450;
constexpr int kSinglesWidthTwips = 6560;
constexpr int kSinglesInnerTwips = 6190;

// Each label gets its object name, so Form_Load can find Label1 and Label3 again by name; the
// style string is read as Latin-1.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const char* style) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

// Today's date from Qt's clock as a std::chrono date, used for both the suggested log name and the
// log's text.
std::chrono::year_month_day today() {
    const QDate d = QDate::currentDate();
    return std::chrono::year_month_day{std::chrono::year(d.year()),
                                       std::chrono::month(unsigned(d.month())),
                                       std::chrono::day(unsigned(d.day()))};
}
} // namespace

// Lays everything out for a tag match at the tag width; Form_Load has to run afterwards to switch
// a singles match to the narrow layout.
frmWinner::frmWinner(Session& session, frmMatch& match)
    : ui::Screen(QStringLiteral("Slamvale: Decision"), kTagWidthTwips, kHeightTwips, false),
      session_(session), match_(&match) {
    setObjectName(QStringLiteral("frmWinner"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));

    lblAnnouncement = label(this, QStringLiteral("lblAnnouncement"), {},
                            "color: #ffffff; font-size: 12pt; font-weight: bold;");
    lblAnnouncement->setWordWrap(true);
    lblWinners = label(this, QStringLiteral("lblWinners"), QStringLiteral("Winners"),
                       "color: #e0b040; font-size: 14pt; font-weight: 900;");
    for (int i = 0; i < 2; ++i) {
        imgWrestler[i] = new ui::PictureBox(this);
        imgWrestler[i]->setObjectName(QStringLiteral("imgWrestler%1").arg(i));
        lblWinner[i] = label(this, QStringLiteral("lblWinner%1").arg(i), {},
                             "color: #ffffff; font-size: 11pt; font-weight: bold;");
    }
    auto* label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Method"),
                         "color: #d9b45a; font-size: 8pt; font-weight: bold;");
    lblMethod = label(this, QStringLiteral("lblMethod"), {},
                      "color: #ffffff; font-size: 11pt; font-weight: bold;");
    auto* label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Match Length"),
                         "color: #d9b45a; font-size: 8pt; font-weight: bold;");
    lblTime = label(this, QStringLiteral("lblTime"), {},
                    "color: #ffffff; font-size: 11pt; font-weight: bold;");
    lblTime->setToolTip(QStringLiteral("Match length in minutes."));
    cmdBack = new QPushButton(QStringLiteral("Back to Main Screen"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setAccessibleName(cmdBack->text());
    cmdBack->setDefault(true);
    connect(cmdBack, &QPushButton::clicked, this, &frmWinner::cmdBack_Click);

    mmcAudio = new ui::AudioPlayer(this);
    mmcAudio->setObjectName(QStringLiteral("mmcAudio"));
    // The keyboard starts on the button, which is also the default, so Enter presses it once the
    // carried keys below are no longer ignored.
    cmdBack->setFocus();
    // Space steps the match up to the moment this window appears: held, or
    // pressed once more, it must not press the button and skip the decision.
    ui::ignoreCarriedKeys(this, session.clock);

    // The designed (tag team) layout.
    const int w = width();
    // Positions are pixels measured from the current width, so the right-hand picture and name
    // mirror the left ones: with w = 600, imgWrestler[1] starts at 340 and lblWinner[1] at 310.
    lblAnnouncement->setGeometry(12, 10, w - 24, 52);
    lblWinners->setGeometry(0, 64, w, 26);
    imgWrestler[0]->setGeometry(60, 94, 200, 200);
    imgWrestler[1]->setGeometry(w - 260, 94, 200, 200);
    lblWinner[0]->setGeometry(30, 298, 260, 22);
    lblWinner[1]->setGeometry(w - 290, 298, 260, 22);
    label1->setGeometry(0, 326, w / 2, 16);
    lblMethod->setGeometry(0, 342, w / 2, 22);
    label3->setGeometry(w / 2, 326, w / 2, 16);
    lblTime->setGeometry(w / 2, 342, w / 2, 22);
    cmdBack->setGeometry(12, height() - 44, w - 24, 30);
}

// A tag match keeps the constructor's layout. Otherwise the second wrestler is hidden, the window
// narrowed, and the controls recentred in the inner column with margin = (width - inner) / 2.
void frmWinner::Form_Load(bool tagMatch) {
    if (tagMatch)
        return;
    lblWinners->setText(QStringLiteral("Winner"));
    imgWrestler[1]->hide();
    lblWinner[1]->hide();
    setWidthTwips(kSinglesWidthTwips);
    const int inner = ui::twips(kSinglesInnerTwips);
    const int margin = (width() - inner) / 2;
    const int w = width();
    lblAnnouncement->setGeometry(margin, 10, inner, 52);
    lblWinners->setGeometry(0, 64, w, 26);
    imgWrestler[0]->setGeometry((w - 200) / 2, 94, 200, 200);
    lblWinner[0]->setGeometry(0, 298, w, 22);
    cmdBack->setGeometry(margin, height() - 44, inner, 30);
    // The method and length headings and values are found by name or pointer and split the narrow
    // width in half, each keeping its top and height from the tag layout.
    for (QLabel* l : findChildren<QLabel*>()) {
        if (l->objectName() == QLatin1String("Label1") || l == lblMethod)
            l->setGeometry(0, l->y(), w / 2, l->height());
        else if (l->objectName() == QLatin1String("Label3") || l == lblTime)
            l->setGeometry(w / 2, l->y(), w / 2, l->height());
    }
}

// Sets the screen the button leads to and stops the log offer; any screen other than Tournament is
// called the Card. The accessible name is set again so a screen reader says the new text.
void frmWinner::leadTo(ScreenId screen) {
    next_ = screen;
    offersLog_ = false;
    cmdBack->setText(screen == ScreenId::Tournament ? QStringLiteral("Back to the Tournament")
                                                    : QStringLiteral("Back to the Card"));
    cmdBack->setAccessibleName(cmdBack->text());
}

void frmWinner::cmdBack_Click() {
    // Whatever the answers, the button leads back to the main menu: the hand-over
    // starts now, and a second press (a close request or a key still on its way)
    // finds it under way.
    if (handingOver())
        return;
    beginHandOver();
    // The question dialog can run while other events are handled, so the window may be deleted
    // during it; self is checked after the dialog and again before going on.
    QPointer<frmWinner> self(this);
    if (offersLog_ &&
        session_.dialogs().question(
            this, QStringLiteral("Do you want to save a log of the previous match")) &&
        self)
        saveLog();
    if (!self)
        return;
    if (!showScreen(session_, next_, nullptr))
        return; // the program is ending
    if (match_)
        match_->closeAfterDecision();
    // Only now may closeEvent let the window close, after the next screen is shown and the match
    // screen told to close.
    closeAllowed_ = true;
    hide();
    close();
}

namespace {

// A name of blanks alone (with or without the extension) names no log.
bool isBlankLogName(const QString& path) {
    // For example "  .TXT" loses its extension, whatever its case, and leaves "  ", which trims to
    // empty, so it counts as blank.
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        name.chop(4);
    return name.trimmed().isEmpty();
}

} // namespace

void frmWinner::saveLog() {
    if (!match_)
        return;
    const QString logs =
        session_.programDir() + QStringLiteral("/") + QString::fromLatin1(ui::kLogsFolder);
    const QString suggested =
        QString::fromStdString(matchLogFileName(match_->state().Setup, today()));
    QPointer<frmWinner> self(this);
    // Repeats until the player cancels, gives a non-blank name, or the window or match is gone;
    // each blank name brings a notice and then the same suggestion again.
    for (;;) {
        const auto chosen =
            session_.dialogs().saveFile(this, logs, QStringLiteral("Text Files (*.txt)|*.txt"),
                                        QStringLiteral("Save the Match Log"), suggested);
        if (!self || !chosen || chosen->isEmpty() || !match_)
            return;
        if (!isBlankLogName(*chosen)) {
            writeLog(*chosen);
            return;
        }
        session_.dialogs().notice(
            this, QStringLiteral("A match log needs a name of more than blanks. Choose another "
                                 "name, or Cancel to save no log."));
        if (!self)
            return;
    }
}

void frmWinner::writeLog(const QString& path) {
    // The log is built from the set-up, the commentary exactly as frmMatch keeps it, and today's
    // date; the path goes through QFile::encodeName to become a file-system name.
    const std::string text = matchLogText(match_->state().Setup, match_->commentary(), today());
    try {
        // Whole or not at all: a full disk leaves an older log of that name as it was.
        store::writeFileAtomically(QFile::encodeName(path).toStdString(), text);
    } catch (const store::FileWriteError& error) {
        // The player asked for this log: say so rather than drop it silently.
        session_.dialogs().notice(this,
                                  QStringLiteral("The match log could not be saved to \"%1\": %2")
                                      .arg(path, QString::fromStdString(error.reason())));
    }
}

void frmWinner::closeEvent(QCloseEvent* event) {
    if (!closeAllowed_) {
        // The button is the only way out: the window's close box presses it,
        // once however many closes come.
        event->ignore();
        requestClose();
        return;
    }
    // The audio player is closed before the base class handles the close.
    mmcAudio->close();
    ui::Screen::closeEvent(event);
}

} // namespace slamvale
