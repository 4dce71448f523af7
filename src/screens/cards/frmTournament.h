#pragma once

#include "cards/Cards.h"
#include "cards/Tournament.h"
#include "ui/Screen.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace slamvale {

class Session;
class BracketView;

namespace ui {
class ReaderNews;
}

// A tournament: its bracket, filled in as results come, and the round now
// running, whose matches are played or simulated one by one like a card's.
class frmTournament : public ui::Screen {
    Q_OBJECT
public:
    explicit frmTournament(Session& session);

    // Reads the tournament the session names; false (after telling the
    // player) when it cannot.
    bool Form_Load();

    const cards::Bracket& bracket() const { return bracket_; }
    const cards::Card& round() const { return round_; }

    QLabel* lblTitle = nullptr;
    BracketView* picBracket = nullptr;
    QLabel* lblRound = nullptr;
    QListWidget* lstRound = nullptr;
    QListWidget* lstBracket = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdSimulate = nullptr;
    QPushButton* cmdSimulateRound = nullptr;
    QPushButton* cmdSavePicture = nullptr;
    QPushButton* cmdSaveHtml = nullptr;
    QPushButton* cmdAbandon = nullptr;
    QPushButton* cmdBack = nullptr;

    void cmdPlay_Click();
    void cmdSimulate_Click();
    void cmdSimulateRound_Click();
    void cmdSavePicture_Click();
    void cmdSaveHtml_Click();
    void cmdAbandon_Click();
    void cmdBack_Click();

private:
    // Reads the bracket and the round now running; moves the tournament on
    // first when that round is complete.
    bool reload();
    void show();
    bool simulateNext();
    void tell(const QString& line);

    Session& session_;
    cards::Bracket bracket_;
    cards::Card round_;
    ui::ReaderNews* news_ = nullptr;
};

QWidget* openTournamentScreen(Session& session);

// The size the bracket picture is saved at: large enough to print.
QSize savedBracketSize(const cards::Bracket& bracket);

} // namespace slamvale
