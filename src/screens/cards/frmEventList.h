#pragma once

#include "ui/Screen.h"

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace slamvale {

class Session;

// The saved cards (or tournaments): open one to go on where it was left, or
// delete it (the question defaults to No).
class frmEventList : public ui::Screen {
    Q_OBJECT
public:
    enum class Kind { Cards, Tournaments };
    frmEventList(Session& session, Kind kind);

    // Reads the list from the store.
    void Form_Load();

    QListWidget* lstEvents = nullptr;
    QLabel* lblEmpty = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdBack = nullptr;

    void cmdOpen_Click();
    void cmdDelete_Click();
    void cmdBack_Click();

private:
    void updateButtons();

    Session& session_;
    Kind kind_;
    std::vector<std::int64_t> ids_;
};

QWidget* openCardList(Session& session);
QWidget* openTournamentList(Session& session);

} // namespace slamvale
