#pragma once

#include "engine/MatchResult.h"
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void saveLog();
    void writeLog(const QString& path);

    Session& session_;
    QPointer<frmMatch> match_;
    bool closeAllowed_ = false;
};

} // namespace slamvale
