#pragma once

#include "ui/Screen.h"

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace slamvale {
class Session;
}

namespace slamvale::editors {

class SubordinateExit;

// The title-history entry dialog, opened by the belt editor over itself. It
// edits the entry the session's HistoryEntryId names, or adds one to the belt
// CurrentBeltId names when that is 0.
class frmEntryEdit : public ui::Screen {
    Q_OBJECT
public:
    static const QString kAddCaption;
    static const QString kEditCaption;
    // Told when a typed date cannot be read as a date.
    static const QString kDateFormNotice;

    // `date` is shown as typed, in the M/D/YYYY form.
    frmEntryEdit(Session& session, const QString& caption, const QString& name,
                 const QString& date);

    void cmdSave_Click();
    void cmdClose_Click();

    QLabel* lblName = nullptr;
    QLabel* lblDate = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

signals:
    // An entry was written; the belt editor refills its grid and beeps.
    void saved();

private:
    // Writes the entry; false (after telling the player) when the store
    // would not take it.
    bool writeEntry(const std::string& holder, const std::string& isoDate);

    Session& session_;
    SubordinateExit* exit_ = nullptr;
    // The store's generation when the entry was read: an entry ID read before
    // another program changed the roster may name another entry now.
    std::uint64_t readAt_ = 0;
};

} // namespace slamvale::editors
