#pragma once

#include "screens/editors/RecordEditor.h"

class QCheckBox;

namespace slamvale::editors {

class frmWrestlerEdit;

// The move database: the library of moves a wrestler's move slots are filled
// from. Names may repeat; the first row of a name is the one shown, saved and
// deleted. Opened over the wrestler editor for the slot in MoveSlotIndex.
class frmMoveDB : public RecordEditor {
    Q_OBJECT
public:
    frmMoveDB(Session& session, frmWrestlerEdit& wrestlers);

    void cmdSelect_Click();

    // The name without its notes in parentheses: each "(" with the first ")"
    // after it, and every other copy of that text, removed. A "(" that no ")"
    // follows starts a note that runs to the end of the name.
    static QString stripNotes(QString name);

    ui::NumericBox* txtDamage = nullptr;
    ui::NumericBox* txtBD = nullptr;
    QCheckBox* chkPin = nullptr;
    QCheckBox* chkSub = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdSelect = nullptr;

protected:
    // Where it departs: the information text on opening, and no name check
    // but the one for a blank name.
    void loadLists() override;
    bool saveChecksPass() override;
    // Its fields.
    bool showRecord(store::Database& db, std::int16_t id) override;
    void newRecordDefaults() override;
    std::int16_t storeRecord(store::Database& db, std::int16_t id) override;

private:
    frmWrestlerEdit& wrestlers_;
};

} // namespace slamvale::editors
