#pragma once

#include "screens/editors/RecordEditor.h"
#include "ui/AudioPlayer.h"

#include <QPointer>

#include <array>

class QCheckBox;

namespace slamvale::editors {

// The wrestler editor: each wrestler's name, HP, record, brand, style,
// picture, theme music and six moves (five regular moves and the finisher).
// Opens the move database to fill a move slot and the brand editor.
class frmWrestlerEdit : public RecordEditor {
    Q_OBJECT
public:
    static constexpr int kSlots = 6;
    static constexpr int kFinisher = 5;

    explicit frmWrestlerEdit(Session& session);
    ~frmWrestlerEdit() override;

    // Refills the brand list ("None" among the brands) and selects its first
    // entry. The brand editor calls it after every save and delete.
    void Load_BrandCombo();
    // The ID of the brand the brand list names, 0 for none.
    std::int16_t Get_BrandID();
    void Transfer_Music();

    void cmdDB_Click(int slot);
    void cmdBrands_Click();
    void cmdPlay_Click();
    void lstMusic_Click();

    // A move handed over from the move database: the damage and BD lowered
    // to the slot's limits, then "Pin Attempt" and after it "Submission".
    void fillMoveSlot(int slot, const QString& name, const QString& damage, const QString& bd,
                      bool pin, bool sub);

    // The most damage a slot's move may do.
    static int damageMaximum(int slot) { return slot == kFinisher ? 15 : 5; }
    static constexpr int kBDMaximum = 5;
    static constexpr int kHPMaximum = 60;

    ui::NumericBox* txtHP = nullptr;
    ui::NumericBox* txtWins = nullptr;
    ui::NumericBox* txtLosses = nullptr;
    ui::SortedComboBox* cboBrand = nullptr;
    QPushButton* cmdBrands = nullptr;
    std::array<QLineEdit*, kSlots> txtMoveName{};
    std::array<QPushButton*, kSlots> cmdDB{};
    std::array<ui::NumericBox*, kSlots> txtDamage{};
    std::array<ui::NumericBox*, kSlots> txtBD{};
    std::array<QCheckBox*, kSlots> chkPin{};
    std::array<QCheckBox*, kSlots> chkSub{};
    ui::SortedComboBox* cboStyle = nullptr;
    ui::SortedListWidget* lstMusic = nullptr;
    QPushButton* cmdPlay = nullptr;
    ui::AudioPlayer player;

    // The window open over this one, if any (the move database or the brand editor).
    QWidget* openSubordinateWindow() const { return subordinate_; }

protected:
    // Its fields.
    bool showRecord(store::Database& db, std::int16_t id) override;
    void newRecordDefaults() override;
    std::int16_t storeRecord(store::Database& db, std::int16_t id) override;
    // Its departures: styles, music and brands listed on opening; the move
    // names checked between the name and its uniqueness; the music stopped on leaving.
    void loadLists() override;
    bool saveChecksPass() override;
    void windowClosing() override;

private:
    QLayout* buildTopRow();
    QLayout* buildSlots();
    QLayout* buildRightColumn();
    void closeMusic();
    void musicFinished();
    void open(RecordEditor* window);

    QPointer<QWidget> subordinate_;
};

} // namespace slamvale::editors
