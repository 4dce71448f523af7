#pragma once

#include "screens/editors/RecordEditor.h"

#include <QPointer>

#include <array>
#include <utility>

class QComboBox;
class QTableView;

namespace slamvale::editors {

class TitleHistoryModel;
class frmEntryEdit;

// The belt editor: name, type, holders and picture of every belt, and the
// belt's title history through the entry dialog. Saving a belt whose holders
// differ from the last history entry offers to record the change; deleting
// a belt takes its whole history with it.
class frmBeltEdit : public RecordEditor {
    Q_OBJECT
public:
    explicit frmBeltEdit(Session& session);
    ~frmBeltEdit() override;

    // "None" and every wrestler's name, in both holder boxes.
    void Load_Wrestlers();
    // Refills the grid with the history of the belt selected in the list.
    void Load_TitleHistory();
    // The IDs of the wrestlers the holder boxes name, in name order; (0, 0)
    // when they name nobody.
    std::pair<std::int16_t, std::int16_t> Get_WrestlerIDs();

    void cboType_Click();
    void cmdAddEntry_Click();
    void cmdEditEntry_Click();
    void cmdDeleteEntry_Click();

    // The grid row Edit and Delete Entry work on.
    int currentHistoryRow() const;

    QLabel* lblType = nullptr;
    QComboBox* cboType = nullptr;
    std::array<ui::SortedComboBox*, 2> cboHolder{};
    QLabel* lblHistory = nullptr;
    QTableView* flxHistory = nullptr;
    TitleHistoryModel* history = nullptr;
    QPushButton* cmdAddEntry = nullptr;
    QPushButton* cmdEditEntry = nullptr;
    QPushButton* cmdDeleteEntry = nullptr;
    // The entry dialog while it is open.
    QPointer<frmEntryEdit> entryDialog;

protected:
    void loadLists() override;
    bool showRecord(store::Database& db, std::int16_t id) override;
    void newRecordDefaults() override;
    bool saveChecksPass() override;
    std::int16_t storeRecord(store::Database& db, std::int16_t id) override;
    void afterStore(std::int16_t id) override;
    bool deleteRecord(store::Database& db, std::int16_t id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* buildFields();
    QLayout* buildHistory();
    QLayout* buildPicture();
    bool isTagTeam() const;
    // Selects the holder with that wrestler ID in a holder box, "None" for 0
    // or a wrestler not listed.
    void selectHolder(int box, std::int16_t wrestlerId);
    void enableEntryButtons(bool add, bool editAndDelete);
    void openEntryDialog(const QString& caption, const QString& name, const QString& date);

    // "None" and the roster, shown by both holder boxes.
    ui::NameListModel* holderNames_ = nullptr;
};

} // namespace slamvale::editors
