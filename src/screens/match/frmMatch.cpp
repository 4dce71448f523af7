/*
 * Builds and runs the match screen: a ring area with a mirrored column per side, partner columns
 * shown only in tag team, a middle column for rules, clock and pictures, and a commentary box with
 * Continue and Quit Match below. Form_Load fills the shared match state through loadMatch, and
 * each Continue press hands that state to continueMatch. The engine calls back into commentary,
 * commentaryText, the sound methods, refresh and matchEnded, which redraw controls from state_ and
 * the text log log_. End_Game makes the frmWinner screen once, records the result and opens it
 * over this screen. From then on, winner_ and closeAllowed_ decide which quit and close requests
 * are honoured.
 */
#include "screens/match/frmMatch.h"

#include "commentary/Commentary.h"
#include "engine/MatchCaption.h"
#include "engine/MatchLoading.h"
#include "engine/MatchResult.h"
#include "engine/TurnLoop.h"
#include "hidden/HiddenKeys.h"
#include "screens/match/frmWinner.h"
#include "session/MatchRecorder.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "session/StoreMatchSource.h"
#include "store/StoreError.h"
#include "ui/AudioPlayer.h"
#include "ui/Dialogs.h"
#include "ui/TextFitting.h"

#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace slamvale {

namespace {

// Width of the ring area, and the axis mirrored() reflects about: side 1's rectangle keeps the
// same distance from the right edge that side 0's keeps from the left.
constexpr int kWidth = 794;
constexpr int kPicture = 150;       // 2250 twips
constexpr int kPartnerPicture = 80; // 1200 twips
constexpr int kNameTop = 58;
constexpr int kPictureTop = 82;
// Each side's in-ring column ends where the middle one begins; in tag team it
// starts past the partner's column.
constexpr int kColumnRight = 296;
constexpr int kSinglesColumnLeft = 12;
constexpr int kTagColumnLeft = 100;
constexpr int kSideEdge = 4;
// The ring's part of the screen, above the announcers and the commentary.
constexpr int kRingHeight = 430;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Today's date as yyyy-MM-dd, handed to the recorder as the match's date.
std::string todayIso() {
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

// Side 1 mirrors side 0 across the middle of the screen.
QRect mirrored(int side, QRect r) {
    // Example: mirrored(1, QRect(4, 82, 90, 18)) gives x = 794 - 4 - 90 = 700, so the rectangle
    // ends 4 pixels from the right edge as side 0's starts 4 from the left.
    if (side == 0)
        return r;
    return QRect(kWidth - r.x() - r.width(), r.y(), r.width(), r.height());
}

// Every label on the screen comes from here: it gets an object name, an alignment that is centred
// unless another is given, and a style sheet read as Latin-1 text.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const char* style,
                  Qt::Alignment align = Qt::AlignCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(align);
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

// Shared style sheets: gold headings, white values, larger white names and light body text.
const char* const kHeading = "color: #d9b45a; font-size: 8pt; font-weight: bold;";
const char* const kValue = "color: #ffffff; font-size: 10pt; font-weight: bold;";
const char* const kName = "color: #ffffff; font-size: 12pt; font-weight: bold;";
const char* const kText = "color: #e8e8ea; font-size: 9pt;";

} // namespace

// Creates every control once. Match_Layout later moves them for singles or tag team, and Form_Load
// and the engine's refresh calls fill them.
frmMatch::frmMatch(Session& session, Rng& rng)
    : ui::Screen(QStringLiteral("Slamvale: Singles Match"), 11910, 8520), session_(session),
      rng_(rng) {
    setObjectName(QStringLiteral("frmMatch"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));

    // count1 to count3 go into indexes 0 to 2, which refreshMiddle picks with the MiddlePicture
    // count value minus Count1.
    for (int i = 0; i < 3; ++i)
        imgCount[i] = ui::BuiltinPicture(QStringLiteral("count%1").arg(i + 1));
    imgHold = ui::BuiltinPicture(QStringLiteral("hold"));
    imgSubmit = ui::BuiltinPicture(QStringLiteral("tapout"));
    imgVexorin = ui::BuiltinPicture(QStringLiteral("vexorin"));
    imgBlankWrestler = ui::BuiltinPicture(QStringLiteral("blank-wrestler"));
    imgBlankAnnouncer = ui::BuiltinPicture(QStringLiteral("blank-announcer"));
    imgBlankBelt = ui::BuiltinPicture(QStringLiteral("blank-belt"));

    // The ring's controls keep their size and stand in the middle of a larger window.
    ring_ = new QWidget(this);
    ring_->setObjectName(QStringLiteral("ring"));
    ring_->setGeometry(0, 0, kWidth, kRingHeight);

    imgBanner = new ui::PictureBox(ring_);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setGeometry(0, 0, kWidth, 54);
    imgBanner->setBuiltin(ui::BuiltinPicture(QStringLiteral("banner-singles")));

    // Partner controls are placed once here, because their position never changes. The in-ring
    // controls wait for Match_Layout, because their column depends on the match type.
    for (int side = 0; side < 2; ++side) {
        buildSide(side);
        buildPartner(side);
    }
    buildMiddle();
    buildBottom();

    mmcAudio = new ui::AudioPlayer(this);
    mmcAudio->setObjectName(QStringLiteral("mmcAudio"));
    setUpReading();
    // The player steps the match from the keyboard with Space.
    cmdContinue->setFocus();
}

frmMatch::~frmMatch() {
    leaveReading();
}

// Creates one side's in-ring controls without placing them. The finisher labels, control marker
// and shift picture start hidden until the engine's FinisherShown, ControlShown and ShiftShown
// flags show them.
void frmMatch::buildSide(int side) {
    lblWrestlerName[side] =
        makeLabel(ring_, QStringLiteral("lblWrestlerName%1").arg(side), {}, kName);
    imgWrestler[side] = new ui::PictureBox(ring_);
    imgWrestler[side]->setObjectName(QStringLiteral("imgWrestler%1").arg(side));

    auto heading = [this, side](const QString& name, const QString& text) {
        return makeLabel(ring_, name + QString::number(side), text, kHeading);
    };
    // Kept per side so Match_Layout can place the headings next to their values.
    SideHeadings& headings = headings_[side];
    headings.hp = heading(QStringLiteral("lblHPHeading"), QStringLiteral("HP"));
    headings.bd = heading(QStringLiteral("lblBDHeading"), QStringLiteral("BD"));
    headings.style = heading(QStringLiteral("lblStyleHeading"), QStringLiteral("Wrestling Style"));
    headings.moves = heading(QStringLiteral("lblMovesHeading"), QStringLiteral("Basic Moves"));

    lblHP[side] = makeLabel(ring_, QStringLiteral("lblHP%1").arg(side), {}, kValue);
    lblHP[side]->setToolTip(QStringLiteral("Hit Points left."));
    lblBD[side] = makeLabel(ring_, QStringLiteral("lblBD%1").arg(side), {}, kValue);
    lblBD[side]->setToolTip(QStringLiteral("Body Damage taken thus far."));
    lblStyle[side] = makeLabel(ring_, QStringLiteral("lblStyle%1").arg(side), {}, kValue);
    lblMoves[side] = makeLabel(ring_, QStringLiteral("lblMoves%1").arg(side), {}, kText);
    lblMoves[side]->setToolTip(
        QStringLiteral("The list of moves that the active wrestler can perform."));
    // The Moves heading shows the same tooltip as the move list beneath it.
    headings.moves->setToolTip(lblMoves[side]->toolTip());
    lblFinish[side] = makeLabel(ring_, QStringLiteral("lblFinish%1").arg(side),
                                QStringLiteral("Finishing Move"), kHeading);
    lblFinisher[side] = makeLabel(ring_, QStringLiteral("lblFinisher%1").arg(side), {},
                                  "color: #ff6a4d; font-size: 10pt; font-weight: bold;");
    lblFinish[side]->hide();
    lblFinisher[side]->hide();

    imgControl[side] = new ui::PictureBox(ring_);
    imgControl[side]->setObjectName(QStringLiteral("imgControl%1").arg(side));
    imgControl[side]->setBuiltin(ui::BuiltinPicture(QStringLiteral("control")));
    imgControl[side]->hide();
    imgShift[side] = new ui::PictureBox(ring_);
    imgShift[side]->setObjectName(QStringLiteral("imgShift%1").arg(side));
    imgShift[side]->setBuiltin(ui::BuiltinPicture(QStringLiteral("shift")));
    imgShift[side]->hide();
}

void frmMatch::buildPartner(int side) {
    // Partner slots follow the two in-ring slots. lblPartner holds the Partner, HP and BD headings
    // at side, 2 + side and 4 + side, so side 1 uses slot 3 and labels 1, 3 and 5.
    const int slot = side + 2;
    lblPartner[side] = makeLabel(ring_, QStringLiteral("lblPartner%1").arg(side),
                                 QStringLiteral("Partner"), kHeading);
    lblPartner[2 + side] = makeLabel(ring_, QStringLiteral("lblPartner%1").arg(2 + side),
                                     QStringLiteral("HP"), kHeading);
    lblPartner[4 + side] = makeLabel(ring_, QStringLiteral("lblPartner%1").arg(4 + side),
                                     QStringLiteral("BD"), kHeading);
    imgWrestler[slot] = new ui::PictureBox(ring_);
    imgWrestler[slot]->setObjectName(QStringLiteral("imgWrestler%1").arg(slot));
    lblHP[slot] = makeLabel(ring_, QStringLiteral("lblHP%1").arg(slot), {}, kValue);
    lblHP[slot]->setToolTip(QStringLiteral("Hit Points left."));
    lblBD[slot] = makeLabel(ring_, QStringLiteral("lblBD%1").arg(slot), {}, kValue);
    lblBD[slot]->setToolTip(QStringLiteral("Body Damage taken thus far."));

    // The partner's column starts level with the in-ring picture, leaving the
    // name row above free for a long in-ring name.
    lblPartner[side]->setGeometry(mirrored(side, QRect(4, kPictureTop, 90, 18)));
    // Worked numbers: the picture's top is 82 + 20 = 102, and the HP and BD headings start at 102
    // + 80 + 6 = 188, with the values 16 pixels lower.
    const int partnerPicture = kPictureTop + 20;
    imgWrestler[slot]->setGeometry(
        mirrored(side, QRect(9, partnerPicture, kPartnerPicture, kPartnerPicture)));
    const int partnerHeadings = partnerPicture + kPartnerPicture + 6;
    lblPartner[2 + side]->setGeometry(mirrored(side, QRect(4, partnerHeadings, 45, 16)));
    lblPartner[4 + side]->setGeometry(mirrored(side, QRect(49, partnerHeadings, 45, 16)));
    lblHP[slot]->setGeometry(mirrored(side, QRect(4, partnerHeadings + 16, 45, 20)));
    lblBD[slot]->setGeometry(mirrored(side, QRect(49, partnerHeadings + 16, 45, 20)));
    // Hidden here; Match_Layout shows all six controls when the match is a tag team match.
    for (QWidget* w :
         {static_cast<QWidget*>(lblPartner[side]), static_cast<QWidget*>(lblPartner[2 + side]),
          static_cast<QWidget*>(lblPartner[4 + side]), static_cast<QWidget*>(imgWrestler[slot]),
          static_cast<QWidget*>(lblHP[slot]), static_cast<QWidget*>(lblBD[slot])})
        w->hide();
}

// The middle column runs from x = 300 to x = 494, between the two side columns. The middle picture
// and belt stay hidden until refreshMiddle and refreshBelt have something to show.
void frmMatch::buildMiddle() {
    auto* matchType = makeLabel(ring_, QStringLiteral("lblMatchTypeHeading"),
                                QStringLiteral("Match Type"), kHeading);
    matchType->setGeometry(300, 62, 194, 16);
    lblMatchRules = makeLabel(ring_, QStringLiteral("lblMatchRules"), {}, kValue);
    lblMatchRules->setGeometry(300, 78, 194, 20);
    auto* elapsed =
        makeLabel(ring_, QStringLiteral("lblTimeHeading"), QStringLiteral("Time Elapsed"), kHeading);
    elapsed->setGeometry(300, 102, 194, 16);
    lblTime = makeLabel(ring_, QStringLiteral("lblTime"), QStringLiteral("0:00"),
                        "color: #ffffff; font-size: 15pt; font-weight: bold;");
    lblTime->setToolTip(QStringLiteral("Time elapsed."));
    lblTime->setGeometry(300, 118, 194, 26);
    auto* vs = makeLabel(ring_, QStringLiteral("lblVS"), QStringLiteral("VS"),
                         "color: #e0b040; font-size: 28pt; font-weight: 900;");
    vs->setGeometry(300, 146, 194, 44);
    imgMiddle = new ui::PictureBox(ring_);
    imgMiddle->setObjectName(QStringLiteral("imgMiddle"));
    imgMiddle->setGeometry(337, 194, 120, 120);
    imgMiddle->hide();
    imgBelt = new ui::PictureBox(ring_);
    imgBelt->setObjectName(QStringLiteral("imgBelt"));
    imgBelt->setGeometry(322, 320, 150, 90);
    imgBelt->hide();
}

// These controls sit on the screen itself, below the ring area. The commentary box and both
// buttons get this screen as event filter, so eventFilter sees their key presses.
void frmMatch::buildBottom() {
    lblAnnouncers = makeLabel(this, QStringLiteral("lblAnnouncers"), QStringLiteral("Announcers: "),
                              "color: #d9b45a; font-size: 9pt; font-weight: bold;");
    lblAnnouncers->setGeometry(94, 426, 606, 18);
    for (int side = 0; side < 2; ++side) {
        imgAnnouncer[side] = new ui::PictureBox(this);
        imgAnnouncer[side]->setObjectName(QStringLiteral("imgAnnouncer%1").arg(side));
        imgAnnouncer[side]->setGeometry(mirrored(side, QRect(8, 446, 80, 80)));
    }
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setAccessibleName(QStringLiteral("Commentary"));
    txtComments->setReadOnly(true);
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComments->setGeometry(94, 446, 606, 84);
    txtComments->installEventFilter(this);

    cmdContinue = new QPushButton(QStringLiteral("Continue"), this);
    cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    cmdContinue->setAccessibleName(QStringLiteral("Continue"));
    cmdContinue->setGeometry(245, 536, 150, 26);
    // The default button, so Enter steps the match as well.
    cmdContinue->setDefault(true);
    cmdContinue->installEventFilter(this);
    connect(cmdContinue, &QPushButton::clicked, this, &frmMatch::cmdContinue_Click);

    cmdBack = new QPushButton(QStringLiteral("Quit Match"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setAccessibleName(QStringLiteral("Quit Match"));
    cmdBack->setGeometry(405, 536, 150, 26);
    cmdBack->installEventFilter(this);
    connect(cmdBack, &QPushButton::clicked, this, &frmMatch::cmdBack_Click);
}

// Reached through refresh(Display::MatchLayout). It sets the title and banner for the match's
// kind, shows or hides the partner controls, and places each side's in-ring controls.
void frmMatch::Match_Layout() {
    const bool tag = state_.Setup.isTag();
    setWindowTitle(tag ? QStringLiteral("Slamvale: Tag Team Match")
                       : QStringLiteral("Slamvale: Singles Match"));
    imgBanner->setBuiltin(
        ui::BuiltinPicture(tag ? QStringLiteral("banner-tag") : QStringLiteral("banner-singles")));
    for (int side = 0; side < 2; ++side) {
        for (QWidget* w :
             {static_cast<QWidget*>(lblPartner[side]), static_cast<QWidget*>(lblPartner[2 + side]),
              static_cast<QWidget*>(lblPartner[4 + side]),
              static_cast<QWidget*>(imgWrestler[side + 2]), static_cast<QWidget*>(lblHP[side + 2]),
              static_cast<QWidget*>(lblBD[side + 2])})
            w->setVisible(tag);

        // The in-ring column: wider in singles, moved inwards past the partner in tag team.
        const int left = tag ? kTagColumnLeft : kSinglesColumnLeft;
        // Singles: 296 - 12 = 284 pixels wide; tag team: 296 - 100 = 196.
        const int width = kColumnRight - left;
        const auto at = [side](int x, int y, int w, int h) {
            return mirrored(side, QRect(x, y, w, h));
        };
        placeName(side);
        // Centres the picture in the column: singles 12 + (284 - 150) / 2 = 79, tag team 100 +
        // (196 - 150) / 2 = 123.
        const int pictureLeft = left + (width - kPicture) / 2;
        imgWrestler[side]->setGeometry(at(pictureLeft, kPictureTop, kPicture, kPicture));
        imgControl[side]->setGeometry(at(pictureLeft + kPicture + 6, kPictureTop + 2, 28, 28));
        imgShift[side]->setGeometry(
            at(pictureLeft + kPicture - 40, kPictureTop + kPicture - 46, 56, 56));
        // HP and BD are short numbers; the style name gets the rest of the row.
        const int third = tag ? 46 : width / 3;
        const SideHeadings& headings = headings_[side];
        headings.hp->setGeometry(at(left, 238, third, 16));
        headings.bd->setGeometry(at(left + third, 238, third, 16));
        headings.style->setGeometry(at(left + 2 * third, 238, width - 2 * third, 16));
        headings.moves->setGeometry(at(left, 278, width, 16));
        lblHP[side]->setGeometry(at(left, 254, third, 20));
        lblBD[side]->setGeometry(at(left + third, 254, third, 20));
        lblStyle[side]->setGeometry(at(left + 2 * third, 254, width - 2 * third, 20));
        lblMoves[side]->setGeometry(at(left, 294, width, 100));
        lblFinish[side]->setGeometry(at(left, 396, width, 14));
        lblFinisher[side]->setGeometry(at(left, 409, width, 18));
    }
}

// The in-ring name stands centred over his picture. A name wider than the
// column takes the room beside it (the partner's column keeps clear of the
// name row), as far as the side's edge and the middle column.
void frmMatch::placeName(int side) {
    // The name is laid out again whenever its text changes (Active_Info) or the column changes
    // (Match_Layout).
    QLabel* label = lblWrestlerName[side];
    const int left = state_.Setup.isTag() ? kTagColumnLeft : kSinglesColumnLeft;
    const int width = kColumnRight - left;
    // Wider than all that room (a run of wide letters): a smaller size, not a cut.
    ui::shrinkToFit(label, QSize(kColumnRight - kSideEdge - 8, 22));
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 8;
    // The label is at least the column's width, so a short name stays centred over the picture. It
    // is at most the room from the side's edge to the middle column.
    const int shown = std::clamp(needed, width, kColumnRight - kSideEdge);
    // Example in tag team with a name needing 250 pixels: 100 + (196 - 250) / 2 = 73 is clamped to
    // 296 - 250 = 46, so the label spans 46 to 296. A short name gets shown = 196 and x = 100.
    const int x = std::clamp(left + (width - shown) / 2, kSideEdge, kColumnRight - shown);
    label->setGeometry(mirrored(side, QRect(x, kNameTop, shown, 22)));
}

// Keeps the set-up number and the database generation as they are when the match loads.
// recordResult and forCard use them later, even if the session's own values change during the
// match.
void frmMatch::Form_Load(MatchSource& source) {
    setupNumber_ = session_.setupNumber;
    log_.clear();
    txtComments->clear();
    if (session_.DbConnection)
        rosterRead_ = session_.DbConnection->generation();
    loadMatch(state_, session_.setup, session_.rules, source, rng_, *this);
    // The names of the last match stay with the run (the log and the decision use them).
    session_.setup.MatchWrestlerName = state_.Setup.MatchWrestlerName;
}

void frmMatch::cmdContinue_Click() {
    // Ignored once the match has ended and while the screen is handing over, so extra clicks or
    // Space presses never step a finished match.
    if (state_.MatchEnded || handingOver())
        return;
    continueMatch(state_, rng_, *this);
}

void frmMatch::cmdBack_Click() {
    // Once End_Game has made the winner screen, quitting is no longer offered.
    if (handingOver() || winner_)
        return;
    // Watches for this screen being deleted while the modal question waits, so nothing below
    // touches a deleted object.
    QPointer<frmMatch> self(this);
    const bool quit = session_.dialogs().riskyQuestion(
        this, QStringLiteral("Are you sure that you want to quit and exit to the main screen?"));
    // The question waited for the player; the screen may have gone meanwhile.
    if (!self || handingOver())
        return;
    if (!quit) {
        cmdContinue->setFocus(); // so Space goes on with the match
        return;
    }
    mmcAudio->close();
    leaveReading();
    // Set before showScreen so any close of this screen that follows goes through closeEvent's
    // leaving path, not the quit question.
    closeAllowed_ = true;
    // A card's match returns to the place the card asked for; any other match returns to the main
    // menu.
    showScreen(session_, forCard() ? session_.cardErrand->returnTo : ScreenId::MainMenu, this);
}

// Leaves for good: reading stops, the hand-over begins and closeAllowed_ lets closeEvent accept.
// The window is hidden before it closes.
void frmMatch::closeAfterDecision() {
    leaveReading();
    beginHandOver();
    closeAllowed_ = true;
    hide();
    close();
}

bool frmMatch::eventFilter(QObject* watched, QEvent* event) {
    // Every key press on the three watched widgets reaches cheatCode first, Space included, before
    // the Space handling below.
    if (event->type() == QEvent::KeyPress && cheatCode) {
        cheatCode(*static_cast<QKeyEvent*>(event));
    }
    if (watched == txtComments && event->type() == QEvent::KeyPress) {
        // Space steps the match from the commentary box as well as from "Continue".
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Space steps the match. Space with modifiers, like every other key, goes on
        // to the base filter.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            cmdContinue->click();
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

void frmMatch::closeEvent(QCloseEvent* event) {
    if (!closeAllowed_) {
        // The window's close box is "Quit Match" while the match runs, asked
        // once however many closes come; once it is decided, only the
        // decision screen's button leads away.
        event->ignore();
        if (!winner_ || openSubordinateWindow())
            requestClose();
        return;
    }
    // Only a permitted close gets here. The sound and reading stop before the base class closes
    // the window.
    mmcAudio->close();
    leaveReading();
    ui::Screen::closeEvent(event);
}

// ---- what the engine reports ----

void frmMatch::commentary(Announcer who, std::int16_t code) {
    // The log's length before the announcer speaks marks where the new text starts, so only that
    // piece is added to the box and read out.
    const std::size_t before = log_.size();
    if (who == Announcer::PlayByPlay)
        commentary::Com_PBP(state_, code, rng_, log_);
    else
        commentary::Com_Color(state_, code, rng_, log_);
    appendToBox(before);
    heard(before, who);
}

void frmMatch::commentaryText(std::string_view text, TextPlacement where) {
    // ReplaceAll swaps the whole log and box for the text. Any other placement appends after the
    // current log.
    if (where == TextPlacement::ReplaceAll) {
        log_.assign(text);
        txtComments->clear();
        appendToBox(0);
        heard(0, Announcer::PlayByPlay);
        return;
    }
    const std::size_t before = log_.size();
    log_.append(text);
    appendToBox(before);
    heard(before, Announcer::PlayByPlay);
}

void frmMatch::appendToBox(std::size_t from) {
    // The log keeps CR LF line ends; the box shows plain line breaks.
    QString piece = QString::fromUtf8(log_.data() + from, qsizetype(log_.size() - from));
    piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor cursor = txtComments->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(piece);
    txtComments->setTextCursor(cursor);
    // Scrolls to the bottom so the newest line is in view after every addition.
    txtComments->verticalScrollBar()->setValue(txtComments->verticalScrollBar()->maximum());
}

// Sound files are looked up in the sounds folder under the program directory.
QString frmMatch::soundPath(std::string_view file) const {
    return ui::mediaPath(session_.programDir(), QString::fromLatin1(ui::kSoundsFolder),
                         QString::fromUtf8(file.data(), qsizetype(file.size())));
}

void frmMatch::prepareSound(std::string_view file) {
    mmcAudio->open(soundPath(file));
}

void frmMatch::stopSound() {
    mmcAudio->close();
}

void frmMatch::playSound(std::string_view file) {
    mmcAudio->play(soundPath(file));
}

// Handles the engine's redraw requests. side matters only for HP and BD; the other cases read both
// sides from state_.
void frmMatch::refresh(Display what, int side) {
    switch (what) {
    case Display::RulesCaption: {
        // The caption is worked out from the rules only for its tooltip; the label's text comes
        // from state_.MatchRulesCaption.
        const RuleSetCaption caption = Match_Caption(state_.Rules);
        lblMatchRules->setText(qs(state_.MatchRulesCaption));
        lblMatchRules->setToolTip(
            QString::fromUtf8(caption.tooltip.data(), qsizetype(caption.tooltip.size())));
        break;
    }
    case Display::MatchLayout:
        Match_Layout();
        break;
    case Display::Belt:
        refreshBelt();
        break;
    case Display::Announcers:
        refreshAnnouncers();
        break;
    case Display::ActiveInfo:
        Active_Info();
        break;
    case Display::PartnerInfo:
        Partner_Info();
        break;
    case Display::HP:
        refreshHP(side);
        break;
    case Display::BD:
        refreshBD(side);
        break;
    case Display::ControlMarker:
        for (int s = 0; s < 2; ++s)
            imgControl[s]->setVisible(state_.ControlShown[s]);
        break;
    case Display::MiddlePicture:
        refreshMiddle();
        break;
    case Display::ShiftPictures:
        for (int s = 0; s < 2; ++s)
            imgShift[s]->setVisible(state_.ShiftShown[s]);
        break;
    case Display::FinisherLabels:
        for (int s = 0; s < 2; ++s) {
            lblFinish[s]->setVisible(state_.FinisherShown[s]);
            lblFinisher[s]->setVisible(state_.FinisherShown[s]);
        }
        break;
    case Display::Clock:
        lblTime->setText(qs(clockText(state_)));
        break;
    }
}

// inRingSide is -1 for partner boxes, so the visitor's fallback picture never applies there. In
// the ring, the name in slot inRingSide decides it.
void frmMatch::showWrestlerPicture(ui::PictureBox* box, int slot, int inRingSide) {
    const QString name = qs(state_.nameOf(slot));
    // The masked visitor has no photo of his own: in the ring column of the side
    // whose first slot he holds, his picture stands in for the blank one.
    const bool visitor =
        inRingSide >= 0 && qs(state_.nameOf(inRingSide)) == QLatin1String("Vexorin");
    // An empty or unloadable picture file falls back to the blank wrestler, or to the visitor's
    // built-in picture.
    box->loadOr(session_.programDir(), QString::fromLatin1(ui::kWrestlersFolder),
                qs(state_.PictureFile[slot]), visitor ? imgVexorin : imgBlankWrestler);
    // The medal of the style he wrestles in now, never one painted into a file.
    box->setMedal(ui::styleMedal(qs(state_.SlotStyle[slot])));
    box->setToolTip(name);
}

// Redraws both sides from their active slots: name and its placement, picture, HP, BD and style.
// The regular moves from StyleMove1 up to FinisherMove go one per line, and the finisher goes to
// its own label.
void frmMatch::Active_Info() {
    for (int side = 0; side < 2; ++side) {
        const int slot = state_.ActiveSlot[side];
        const QString name = qs(state_.nameOf(slot));
        lblWrestlerName[side]->setText(name);
        placeName(side);
        showWrestlerPicture(imgWrestler[side], slot, side);
        refreshHP(side);
        refreshBD(side);
        lblStyle[side]->setText(qs(state_.SlotStyle[slot]));
        imgControl[side]->setToolTip(name + QStringLiteral(" has control."));
        QStringList moves;
        for (int i = StyleMove1; i < FinisherMove; ++i)
            moves << qs(state_.MoveSet[slot][i].Name);
        lblMoves[side]->setText(moves.join(QLatin1Char('\n')));
        lblFinisher[side]->setText(qs(state_.MoveSet[slot][FinisherMove].Name));
    }
}

void frmMatch::Partner_Info() {
    // Singles has no partners, and their controls stay hidden.
    if (!state_.Setup.isTag())
        return;
    for (int side = 0; side < 2; ++side) {
        const int slot = state_.PartnerSlot[side];
        showWrestlerPicture(imgWrestler[side + 2], slot, -1);
        lblHP[side + 2]->setText(QString::number(state_.SlotHP[slot]));
        lblBD[side + 2]->setText(QString::number(state_.SlotBD[slot]));
    }
}

void frmMatch::refreshHP(int side) {
    // Side values other than 0 and 1 are ignored, so a refresh meant for no particular side
    // changes nothing.
    if (side < 0 || side > 1)
        return;
    lblHP[side]->setText(QString::number(state_.SlotHP[state_.ActiveSlot[side]]));
}

void frmMatch::refreshBD(int side) {
    if (side < 0 || side > 1)
        return;
    lblBD[side]->setText(QString::number(state_.SlotBD[state_.ActiveSlot[side]]));
}

void frmMatch::refreshMiddle() {
    switch (state_.Middle) {
    case MiddlePicture::None:
        imgMiddle->hide();
        return;
    case MiddlePicture::Count1:
    case MiddlePicture::Count2:
    case MiddlePicture::Count3:
        // Count1 to Count3 map to indexes 0 to 2 of imgCount; for example, Count2 shows count2.
        imgMiddle->setBuiltin(imgCount[int(state_.Middle) - int(MiddlePicture::Count1)]);
        break;
    case MiddlePicture::Hold:
        imgMiddle->setBuiltin(imgHold);
        break;
    case MiddlePicture::TapOut:
        imgMiddle->setBuiltin(imgSubmit);
        break;
    case MiddlePicture::Intruder:
        imgMiddle->loadOr(session_.programDir(), QString::fromLatin1(ui::kWrestlersFolder),
                          qs(state_.IntruderPicture), imgBlankWrestler);
        break;
    case MiddlePicture::HiddenCharacter:
        imgMiddle->setBuiltin(imgVexorin);
        break;
    }
    // Every case except None ends here, so the picture shows once it is set.
    imgMiddle->show();
}

void frmMatch::refreshBelt() {
    // An empty belt name means the match is not for a title, and the belt picture is hidden.
    if (state_.MatchBeltName.empty()) {
        imgBelt->hide();
        return;
    }
    imgBelt->loadOr(session_.programDir(), QString::fromLatin1(ui::kBeltsFolder),
                    qs(state_.MatchBeltPicture), imgBlankBelt);
    imgBelt->setToolTip(qs(state_.MatchBeltName) + QStringLiteral(" Championship"));
    imgBelt->show();
}

void frmMatch::refreshAnnouncers() {
    lblAnnouncers->setText(QStringLiteral("Announcers: ") + qs(state_.MatchAnnouncerName[0]) +
                           QStringLiteral(" & ") + qs(state_.MatchAnnouncerName[1]));
    // Long announcer names shrink the label's font instead of being cut.
    ui::shrinkToFit(lblAnnouncers);
    for (int i = 0; i < 2; ++i) {
        imgAnnouncer[i]->loadOr(session_.programDir(), QString::fromLatin1(ui::kAnnouncersFolder),
                                qs(state_.MatchAnnouncerPicture[i]), imgBlankAnnouncer);
        imgAnnouncer[i]->setToolTip(qs(state_.MatchAnnouncerName[i]));
    }
}

void frmMatch::matchEnded(WinMethod method) {
    End_Game(method);
}

} // namespace slamvale

namespace slamvale {

// Builds the winner screen, records the result, fills the screen from this one, announces the
// decision, opens the screen over this one and starts the winner's music, in that order.
void frmMatch::End_Game(WinMethod method) {
    if (winner_)
        return; // a match ends once
    const MatchResult result = matchResult(state_, method);

    // winner_ is set before recording, so while a notice below waits, cmdBack_Click and closeEvent
    // already treat the match as decided.
    winner_ = new frmWinner(session_, *this);
    winner_->Form_Load(result.TagMatch);
    if (forCard())
        winner_->leadTo(session_.cardErrand->returnTo);

    TitleDecision decision;
    try {
        // No value means this set-up's result was recorded already; otherwise the decision is the
        // one from recording.
        const std::optional<TitleDecision> recorded = recordResult(result);
        if (recorded) {
            decision = *recorded;
        } else {
            // A second match from one set-up: the first one's result stands.
            session_.dialogs().notice(this, QStringLiteral("The result of a match from this set-up "
                                                           "is saved already: this one changes no "
                                                           "records."));
            MatchResult noTitle = result;
            // Every path that records nothing zeroes the belt, so the announcement claims no
            // change of title.
            noTitle.BeltId = 0;
            decision = decideTitle(noTitle, 0, 0);
        }
    } catch (const store::StoreError& error) {
        // The match still has its winner; only the store could not take it.
        session_.dialogs().notice(this,
                                  QStringLiteral("The result of this match could not be saved: %1")
                                      .arg(QString::fromUtf8(error.what())));
        MatchResult noTitle = result;
        noTitle.BeltId = 0;
        decision = decideTitle(noTitle, 0, 0);
    } catch (const std::exception& error) {
        // Its message already says that nothing was saved.
        session_.dialogs().notice(this, QString::fromUtf8(error.what()));
        MatchResult noTitle = result;
        noTitle.BeltId = 0;
        decision = decideTitle(noTitle, 0, 0);
    }

    // The pictures as this screen shows them, blank or not.
    const int winSide = state_.ControlSide;
    if (result.TagMatch) {
        // The partner's box is winSide + 2, and the partner's picture goes to the winner screen's
        // second box.
        winner_->imgWrestler[1]->copyFrom(*imgWrestler[winSide + 2]);
        winner_->imgWrestler[1]->setToolTip(qs(result.PartnerName));
        winner_->lblWinner[1]->setText(qs(result.PartnerName));
    }
    winner_->lblAnnouncement->setText(qs(decision.Announcement));
    winner_->imgWrestler[0]->copyFrom(*imgWrestler[winSide]);
    winner_->imgWrestler[0]->setToolTip(qs(result.WinnerName));
    winner_->lblWinner[0]->setText(qs(result.WinnerName));
    // Long names and titles keep to their places: the announcement never
    // runs down onto "Winner", a name never loses its ends.
    for (QLabel* label : {winner_->lblAnnouncement, winner_->lblWinner[0], winner_->lblWinner[1]})
        ui::shrinkToFit(label);
    winner_->lblMethod->setText(
        QString::fromUtf8(methodText(method).data(), qsizetype(methodText(method).size())));
    winner_->lblTime->setText(lblTime->text());

    const QString music = qs(state_.MusicFile[result.WinnerSlot]);
    // Music is opened only for a bare file name in the music folder; play is still called at the
    // end.
    if (ui::isBareFileName(music))
        winner_->mmcAudio->open(
            ui::mediaPath(session_.programDir(), QString::fromLatin1(ui::kMusicFolder), music));
    speakDecision();
    // Owned and window-modal: it stays above this screen, which is disabled behind it.
    ui::openSubordinate(this, winner_);
    winner_->mmcAudio->play();
}

} // namespace slamvale

namespace slamvale {

// A card's match only when the card has a record function and its set-up number matches the one
// this match loaded.
bool frmMatch::forCard() const {
    return session_.cardErrand && session_.cardErrand->record &&
           session_.cardErrand->setup == setupNumber_;
}

// Returns the title decision, or nothing when this set-up's result is recorded already. Store
// failures reach End_Game as exceptions.
std::optional<TitleDecision> frmMatch::recordResult(const MatchResult& result) {
    if (!forCard())
        return session_.recorder.record(session_.db(), setupNumber_, result, todayIso(),
                                        rosterRead_);
    // A card's match: the card writes the records with its own progress and log.
    const auto record = session_.cardErrand->record;
    // recordBy keeps the set-up check and calls the card's own record with the result, the whole
    // commentary log and the generation read at load.
    return session_.recorder.recordBy(setupNumber_,
                                      [&] { return record(result, log_, rosterRead_); });
}

QWidget* openMatchScreen(Session& session) {
    // Owned by a unique_ptr until loading succeeds, so a failed load destroys the screen before it
    // is returned.
    auto match = std::make_unique<frmMatch>(session, *session.rng);
    try {
        StoreMatchSource source(session.db());
        match->Form_Load(source);
    } catch (const std::exception& error) {
        session.dialogs().notice(nullptr, QString::fromUtf8(error.what()));
        // After the notice, a load failure leaves the caller with no screen.
        return nullptr;
    }
    // Shift and a key on the commentary, "Continue" or "Quit Match" bends the match.
    frmMatch* screen = match.get();
    // Set only after a successful load. It captures the session by reference and the screen's raw
    // pointer, and it is stored in that same screen, so it never outlives the pointer.
    screen->cheatCode = [&session, screen](const QKeyEvent& key) {
        hidden::Cheat_Code(session, screen, screen->mutableState(), screen->events(), key);
    };
    // Ownership passes to the caller.
    return match.release();
}

} // namespace slamvale
