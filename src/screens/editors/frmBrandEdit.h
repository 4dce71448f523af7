#pragma once

#include "screens/editors/RecordEditor.h"

#include <functional>

namespace slamvale::editors {

// The brand editor, opened over the wrestler editor by "Manage Brands". A
// brand name is stored exactly as typed, blanks and all; deleting a brand
// leaves its wrestlers without one. `brandsChanged` runs after every save and
// delete (the wrestler editor refills its brand list).
class frmBrandEdit : public RecordEditor {
    Q_OBJECT
public:
    frmBrandEdit(Session& session, std::function<void()> brandsChanged);

    // The ID of the brand shown last.
    std::int16_t SelectedBrandId = 0;
    QLabel* lblInfo = nullptr;

protected:
    // Its field.
    bool showRecord(store::Database& db, std::int16_t id) override;
    std::int16_t storeRecord(store::Database& db, std::int16_t id) override;
    // Its departures: the information text; uniqueness before the name check
    // and a question; the untrimmed name; its wrestlers moved on delete; the
    // wrestler editor told after every change.
    void loadLists() override;
    bool saveChecksPass() override;
    bool deleteRecord(store::Database& db, std::int16_t id) override;
    void afterStore(std::int16_t id) override;
    void afterDelete() override;

private:
    std::function<void()> brandsChanged_;
};

} // namespace slamvale::editors
