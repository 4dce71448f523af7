#pragma once

#include "cards/Tournament.h"
#include "ui/Screen.h"

#include <QString>

#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace slamvale {

class Session;

// A new tournament: its name, 4, 8 or 16 entrants (wrestlers or tag teams)
// chosen from the roster, the seeding, the championship at stake, the
// announcers and the rules.
class frmTournamentSetup : public ui::Screen {
    Q_OBJECT
public:
    explicit frmTournamentSetup(Session& session);

    // Fills the roster, titles and announcers from the store.
    void Form_Load();

    QLineEdit* txtName = nullptr;
    QComboBox* cboSize = nullptr;
    QComboBox* cboKind = nullptr;
    QComboBox* cboSeeding = nullptr;
    QComboBox* cboBelt = nullptr;
    QComboBox* cboPBP = nullptr;
    QComboBox* cboColor = nullptr;
    QCheckBox* chkPinFall = nullptr;
    QCheckBox* chkSubmission = nullptr;
    QCheckBox* chkKnockOut = nullptr;
    QLineEdit* txtFind = nullptr;
    QListWidget* lstRoster = nullptr;
    QListWidget* lstEntrants = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdRandom = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdBack = nullptr;

    const std::vector<cards::Entrant>& entrants() const { return entrants_; }
    int size() const;
    bool tag() const;

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdRandom_Click();
    void cmdStart_Click();
    void cmdBack_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadBelts();
    void filterRoster(const QString& text);
    void showEntrants();
    bool chosen(std::int16_t id) const;
    void addWrestler(std::int16_t id, const QString& name);
    // The first problem with the set-up, fit for the player; empty when none.
    QString problem() const;

    Session& session_;
    std::vector<cards::Entrant> entrants_;
    std::map<std::int16_t, QString> names_; // each chosen wrestler's name, by row ID
};

QWidget* openTournamentSetup(Session& session);

} // namespace slamvale
