#pragma once

#include "screens/editors/RecordEditor.h"

namespace slamvale::editors {

// The announcer editor: a name and a picture per announcer, and at least two
// announcers kept so that a match always has both voices. New keeps the
// picture that was selected.
class frmAnnouncerEdit : public RecordEditor {
    Q_OBJECT
public:
    explicit frmAnnouncerEdit(Session& session);

    QLabel* lblInfo = nullptr;

protected:
    void loadLists() override;
    bool showRecord(store::Database& db, std::int16_t id) override;
    std::int16_t storeRecord(store::Database& db, std::int16_t id) override;
};

} // namespace slamvale::editors
