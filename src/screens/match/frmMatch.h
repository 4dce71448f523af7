#pragma once

#include "engine/MatchEvents.h"
#include "engine/MatchResult.h"
#include "engine/MatchSource.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace slamvale {

class Session;
class frmWinner;

namespace ui {
class AudioPlayer;
class ReaderNews;
}

// The match screen: both halves of the ring, the middle column, the
// commentary and the "Continue" button. It renders what the engine reports.
class frmMatch : public ui::Screen, private MatchEvents {
    Q_OBJECT
public:
    frmMatch(Session& session, Rng& rng);
    ~frmMatch() override;

    // The loading step: reads the match from `source` and plays its opening.
    // Throws MatchLoadError when a row of the set-up has gone.
    void Form_Load(MatchSource& source);

    const MatchState& state() const { return state_; }
    MatchState& mutableState() { return state_; }
    // The commentary box's text exactly as the match log keeps it (CR LF).
    const std::string& commentary() const { return log_; }
    // The decision screen, once the match has ended.
    frmWinner* winner() const { return winner_; }

    // Lets the cheat keys see every key pressed on the match's controls.
    std::function<void(const QKeyEvent& key)> cheatCode;
    // The events sink the cheat keys raise their own events through.
    MatchEvents& events() { return *this; }

    // Controls under their screen names (index = side, or slot for the pictures).
    std::array<QLabel*, 2> lblWrestlerName{};
    std::array<ui::PictureBox*, 4> imgWrestler{};
    std::array<QLabel*, 4> lblHP{};
    std::array<QLabel*, 4> lblBD{};
    std::array<QLabel*, 2> lblStyle{};
    std::array<QLabel*, 2> lblMoves{};
    std::array<QLabel*, 2> lblFinish{};
    std::array<QLabel*, 2> lblFinisher{};
    std::array<ui::PictureBox*, 2> imgControl{};
    std::array<ui::PictureBox*, 2> imgShift{};
    std::array<QLabel*, 6> lblPartner{};
    std::array<ui::PictureBox*, 2> imgAnnouncer{};
    QLabel* lblMatchRules = nullptr;
    QLabel* lblTime = nullptr;
    ui::PictureBox* imgMiddle = nullptr;
    ui::PictureBox* imgBelt = nullptr;
    ui::PictureBox* imgBanner = nullptr;
    QLabel* lblAnnouncers = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdBack = nullptr;
    ui::AudioPlayer* mmcAudio = nullptr;

    // The built-in pictures the screen copies from.
    ui::BuiltinPicture imgCount[3];
    ui::BuiltinPicture imgHold, imgSubmit, imgVexorin;
    ui::BuiltinPicture imgBlankWrestler, imgBlankAnnouncer, imgBlankBelt;

    void Active_Info();
    void Partner_Info();
    // Shows or hides the partner columns and sets the caption for the kind of match.
    void Match_Layout();

    void cmdContinue_Click();
    void cmdBack_Click();
    // Closes the screen once the decision screen is done with it.
    void closeAfterDecision();

    // ---- heard as well as read (frmMatchReading.cpp) ----

    // What "Where am I" (F2) says: the names, HP and BD of the wrestlers in
    // the ring (and of the partners), and the time.
    QString whereAmI() const;
    // The decision as it is spoken.
    QString decisionText() const;
    // Makes the commentary larger (+1) or smaller (-1) by a point.
    void changeTextSize(int step);
    // What a screen reader was told last, as news.
    QString lastNews() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ---- heard as well as read (frmMatchReading.cpp) ----
    void setUpReading();
    // The lines the log gained since `from`, said by `who`: read aloud and
    // passed to a screen reader once the step that wrote them is over.
    void heard(std::size_t from, Announcer who);
    void sayPending();
    // Makes a screen reader say `text` now, while the focus stays where it is.
    void tellScreenReader(const QString& text);
    // Places the controls for the window's size: the ring keeps its size in
    // the middle, the commentary takes the rest.
    void placeForSize();
    void applyTextSize();
    // Leaving the match: silence at once, and the screen's size kept.
    void leaveReading();
    void speakDecision();

    struct HeardLine {
        QString text;
        Announcer who;
    };
    std::vector<HeardLine> pendingLines_;
    bool sayQueued_ = false;
    bool leaving_ = false;
    QWidget* ring_ = nullptr;
    ui::ReaderNews* news_ = nullptr;

    // The store's generation when the match read its wrestlers: the result is
    // not written over a roster another program has changed since.
    std::uint64_t rosterRead_ = 0;

    // Sizes and places a side's in-ring name label for the name it shows.
    void placeName(int side);

    // MatchEvents
    void commentary(Announcer who, std::int16_t code) override;
    void commentaryText(std::string_view text, TextPlacement where) override;
    void prepareSound(std::string_view file) override;
    void stopSound() override;
    void playSound(std::string_view file) override;
    void refresh(Display what, int side) override;
    void matchEnded(WinMethod method) override;

    void buildSide(int side);
    void buildPartner(int side);
    void buildMiddle();
    void buildBottom();
    void appendToBox(std::size_t from);
    // `inRingSide` is the side of an in-ring column, or -1 for a partner's picture.
    void showWrestlerPicture(ui::PictureBox* box, int slot, int inRingSide);
    void refreshHP(int side);
    void refreshBD(int side);
    void refreshMiddle();
    void refreshBelt();
    void refreshAnnouncers();
    void End_Game(WinMethod method);
    // Whether this match is one of a card's (the session's errand names its set-up).
    bool forCard() const;
    // Writes the result once for the set-up: as a single match, or through the card.
    std::optional<TitleDecision> recordResult(const MatchResult& result);
    QString soundPath(std::string_view file) const;

    // The headings over each side's values, placed with them by Match_Layout.
    struct SideHeadings {
        QLabel* hp = nullptr;
        QLabel* bd = nullptr;
        QLabel* style = nullptr;
        QLabel* moves = nullptr;
    };
    std::array<SideHeadings, 2> headings_{};

    Session& session_;
    Rng& rng_;
    MatchState state_;
    std::string log_;
    frmWinner* winner_ = nullptr;
    bool closeAllowed_ = false;
    std::uint32_t setupNumber_ = 0; // the set-up this match records its result under
};

// The match screen's factory for the set-up screen: builds the screen and loads
// the match the set-up record describes. Returns null (after telling the
// player) when a wrestler, belt or announcer of the set-up has gone.
QWidget* openMatchScreen(Session& session);

} // namespace slamvale
