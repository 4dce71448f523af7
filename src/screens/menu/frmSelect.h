#pragma once

#include "engine/MatchState.h"
#include "engine/Rng.h"
#include "session/RosterViews.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"
#include "ui/SortedLists.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace slamvale {

class Session;

// The match set-up screen: who wrestles, who calls the match and which title
// is at stake. Every pick goes straight into the session's set-up record; the
// match screen reads it after this screen has closed.
class frmSelect : public ui::Screen, public RosterView {
    Q_OBJECT
public:
    // `rng` draws the random wrestlers; it must outlive the screen.
    frmSelect(Session& session, Rng& rng);

    // The loading step: lays out singles or tag team, fills every list and
    // makes the first picks.
    void Form_Load();

    void nameSlotsByTeam();
    void Load_Brands();
    void Load_Wrestlers(int slot);
    void Load_Announcers();
    void Load_Belts();

    // The player's actions. Selecting an entry from code runs the same
    // handler as a click.
    void cboBrand_Click(int slot);
    void lstWrestler_Click(int slot);
    void cmdRandom_Click(int slot);
    void lstAnnouncer_Click(int index);
    void cboBelt_Click();
    void cmdStart_Click();
    void cmdRules_Click();
    void cmdBack_Click();

    // The wrestler shown in a slot (the list's current entry), empty when none.
    QString wrestlerName(int slot) const;
    // The ID of that wrestler's row, 0 when none.
    std::int16_t wrestlerId(int slot) const;
    QString announcerName(int index) const;
    bool isTagTeam() const { return tag_; }

    // Controls under their screen names; arrays are indexed by slot (wrestlers)
    // or by role (announcers: 0 play-by-play, 1 colour).
    std::array<ui::SortedComboBox*, 4> cboBrand{};
    // Never shown: the screen draws no caption over a brand filter, but a
    // screen reader is told by these which label names each one.
    std::array<QLabel*, 4> lblBrand{};
    std::array<ui::SortedListWidget*, 4> lstWrestler{};
    std::array<QPushButton*, 4> cmdRandom{};
    std::array<ui::PictureBox*, 4> imgWrestler{};
    QLabel* lblVS = nullptr;
    QLabel* lblPBP = nullptr;
    QLabel* lblColor = nullptr;
    std::array<ui::SortedListWidget*, 2> lstAnnouncer{};
    std::array<ui::PictureBox*, 2> imgAnnouncer{};
    QLabel* lblBelt = nullptr;
    ui::SortedComboBox* cboBelt = nullptr;
    ui::PictureBox* imgBelt = nullptr;
    QLabel* lblHolder = nullptr;
    std::array<QLabel*, 2> lblHolderName{};
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdRules = nullptr;
    QPushButton* cmdBack = nullptr;
    ui::PictureBox* imgBanner = nullptr;

    // The built-in pictures the screen copies from.
    ui::BuiltinPicture imgTag;
    ui::BuiltinPicture imgBlankWrestler, imgBlankAnnouncer, imgBlankBelt;

    Rng* rng = nullptr;

    // Another program changed the roster: every list is filled anew and keeps
    // the player's picks (brand filters, wrestlers, announcers, title) by their
    // rows where those rows are still there.
    void readRosterAgain() override;

private:
    // Whether another program changed the roster since the lists were read;
    // when it did, they are read again (and the player told) before anything
    // can start from IDs that may name other rows now.
    bool rosterChangedSinceRead();
    void buildSlot(int slot);
    void buildAnnouncer(int index);
    void buildBelt();
    void buildButtons();
    void arrange();
    int activeSlots() const { return tag_ ? 4 : 2; }
    // Shows the first message of the checks "Start Match" runs, or asks about
    // absent champions; true when the match may start.
    bool startChecksPass();
    bool championsQuestionAgreed();
    void openMatch();
    // A card's errand: the screen adds its picks to the card instead of
    // starting a match, starting from the picks of the match being edited.
    void becomeCardBooking();
    void showPicks(const MatchSetup& picks);
    // The names and IDs of every wrestler, or of one brand's (0: no brand), in list order.
    std::vector<ui::NamedEntry> wrestlerEntries(std::optional<std::int16_t> brandId);

    Session& session_;
    bool tag_ = false;
    // The IDs of the chosen title's holders (0 for none), for the champions' question.
    std::array<std::int16_t, 2> holderId_{};
    // The store's generation when the lists were read.
    std::uint64_t readAt_ = 0;
    // The whole roster while Load_Brands fills every slot from one read.
    const std::vector<ui::NamedEntry>* wholeRoster_ = nullptr;
};

// Builds the set-up screen for the session's kind of match and runs its
// loading step. The first form draws from `rng`, the second from the
// session's generator (the game's own when the session has none).
QWidget* openSelectScreen(Session& session, Rng& rng);
QWidget* openSelectScreen(Session& session);

} // namespace slamvale
