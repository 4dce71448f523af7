#pragma once

#include "cards/Cards.h"
#include "ui/Screen.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace slamvale {

class Session;

namespace ui {
class ReaderNews;
}

// A card of matches: booked here (Add Match goes through the set-up screen),
// reordered, then run in order, each match played on the match screen or
// simulated. It shows the card the session names (a new one when none).
class frmCard : public ui::Screen {
    Q_OBJECT
public:
    explicit frmCard(Session& session);

    // Reads the card; false (after telling the player) when it cannot.
    bool Form_Load();

    const cards::Card& card() const { return card_; }

    QLineEdit* txtName = nullptr;
    QListWidget* lstMatches = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* cmdAdd = nullptr;
    QMenu* mnuAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdSimulate = nullptr;
    QPushButton* cmdSimulateRest = nullptr;
    QPushButton* cmdResults = nullptr;
    QPushButton* cmdBack = nullptr;

    void addMatch(bool tag);
    void cmdEdit_Click();
    void cmdRemove_Click();
    void move(int step);
    void cmdPlay_Click();
    void cmdSimulate_Click();
    void cmdSimulateRest_Click();
    void cmdResults_Click();
    void cmdBack_Click();

private:
    void fillList(int keepRow);
    void updateButtons();
    // The name in the box, checked; empty (after telling the player) when unfit.
    QString checkedName();
    void renameCard();
    bool saveOrTell();
    bool simulateNext();
    int selectedWaiting() const;

    Session& session_;
    cards::Card card_;
    ui::ReaderNews* news_ = nullptr;
};

QWidget* openCardScreen(Session& session);

} // namespace slamvale
