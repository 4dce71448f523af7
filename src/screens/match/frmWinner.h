#pragma once

#include "engine/MatchResult.h"
#include "session/Session.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QPointer>

#include <array>
#include <string>

class QLabel;
class QPushButton;

namespace slamvale {

class Session;
class frmMatch;

namespace ui {
class AudioPlayer;
}

// The decision screen: who won, how and after how long, with the winner's
// theme. Its one button offers the match log and returns to the main menu.
class frmWinner : public ui::Screen {
    Q_OBJECT
public:
    frmWinner(Session& session, frmMatch& match);

    // The loading step: the singles layout is narrower.
    void Form_Load(bool tagMatch);

    QLabel* lblAnnouncement = nullptr;
    QLabel* lblWinners = nullptr;
    std::array<QLabel*, 2> lblWinner{};
    std::array<ui::PictureBox*, 2> imgWrestler{};
    QLabel* lblMethod = nullptr;
    QLabel* lblTime = nullptr;
    QPushButton* cmdBack = nullptr;
    ui::AudioPlayer* mmcAudio = nullptr;

    void cmdBack_Click();
    // A card's match: the button leads to `screen` (the card) and asks for no
    // log, as the card keeps the match's log itself.
    void leadTo(ScreenId screen);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void saveLog();
    void writeLog(const QString& path);

    Session& session_;
    QPointer<frmMatch> match_;
    bool closeAllowed_ = false;
    ScreenId next_ = ScreenId::MainMenu;
    bool offersLog_ = true;
};

} // namespace slamvale
