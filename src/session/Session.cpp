/*
 * Holds the state of one run. db() refuses use of the store before it is opened, a failure to save
 * options is shown as a notice, and the speaker is made on first use.
 */
#include "session/Session.h"

#include "store/AtomicFile.h"
#include "store/StoreError.h"
#include "ui/Dialogs.h"

#include <stdexcept>

namespace slamvale {

Session::Session(QString programDir, ui::Dialogs& dialogs)
    : programDir_(std::move(programDir)), dialogs_(dialogs) {}

store::Database& Session::db() {
    if (!DbConnection)
        throw std::logic_error("the store is used before the main menu opened it");
    return *DbConnection;
}

bool Session::saveOptions(QWidget* over) {
    try {
        store::saveOptions(std::filesystem::path(programDir_.toStdString()), options);
        return true;
    } catch (const std::exception& error) {
        dialogs_.notice(over, QStringLiteral("Your options could not be saved: %1")
                                  .arg(QString::fromUtf8(error.what())));
        return false;
    }
}

ui::Speaker& Session::speaker() {
    // The speaker is made only once; one put in by setSpeaker beforehand is kept.
    if (!speaker_)
        speaker_ = std::make_unique<ui::Speaker>();
    return *speaker_;
}

void Session::requestEnd() {
    // The flag is set before endProgram runs, so whatever endProgram reaches already sees the end
    // requested.
    endRequested_ = true;
    if (endProgram)
        endProgram();
}

} // namespace slamvale
