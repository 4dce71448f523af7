#include "session/Session.h"

#include <stdexcept>

namespace slamvale {

Session::Session(QString programDir, ui::Dialogs& dialogs)
    : programDir_(std::move(programDir)), dialogs_(dialogs) {}

store::Database& Session::db() {
    if (!DbConnection)
        throw std::logic_error("the store is used before the main menu opened it");
    return *DbConnection;
}

void Session::requestEnd() {
    endRequested_ = true;
    if (endProgram)
        endProgram();
}

} // namespace slamvale
