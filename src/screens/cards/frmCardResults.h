#pragma once

#include "cards/Cards.h"
#include "ui/Screen.h"

class QListWidget;
class QPushButton;

namespace slamvale {

class Session;

// A card's results: every match, who won, how, in what time, and every title
// change, to be read here or saved as a text log or a web page.
class frmCardResults : public ui::Screen {
    Q_OBJECT
public:
    frmCardResults(Session& session, cards::Card card);

    QListWidget* lstResults = nullptr;
    QPushButton* cmdSaveText = nullptr;
    QPushButton* cmdSaveHtml = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdSaveText_Click();
    void cmdSaveHtml_Click();

private:
    Session& session_;
    cards::Card card_;
};

// Opens the results of `card` as a subordinate window of `over`.
frmCardResults* openCardResults(Session& session, QWidget* over, const cards::Card& card);

} // namespace slamvale
