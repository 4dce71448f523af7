/*
 * Writes a finished match to the store in one transaction, and lets each match set-up write only
 * its first result. record and recordBy check the set-up before the write runs, and mark the
 * set-up only after the write returns.
 */
#include "session/MatchRecorder.h"

#include "store/Queries.h"

#include <stdexcept>

namespace slamvale {

TitleDecision recordMatch(store::Database& db, const MatchResult& result,
                          const std::string& todayIso, std::optional<std::uint64_t> rosterRead) {
    // The generation is checked before the transaction begins, so a roster changed elsewhere stops
    // the write before anything starts.
    if (rosterRead)
        db.requireGeneration(*rosterRead);
    // A throw before commit leaves every win, loss and belt change below unsaved.
    store::Transaction work(db);

    for (const RecordChange& change : recordChanges(result)) {
        if (change.Win)
            store::addWin(db, change.WrestlerId);
        else
            store::addLoss(db, change.WrestlerId);
    }

    // A match with no belt at stake still gets a decision, made with no holders (0, 0).
    TitleDecision decision = decideTitle(result, 0, 0);
    if (result.BeltId > 0) {
        auto belt = store::findBelt(db, result.BeltId);
        if (!belt)
            throw std::runtime_error("The " + result.BeltName +
                                     " Championship is no longer in the database, so the result "
                                     "of this match was not saved.");
        // The decision is made again against the holders the store has now.
        decision = decideTitle(result, belt->Holder1, belt->Holder2);
        if (decision.changesHands()) {
            belt->Holder1 = decision.Holder1;
            belt->Holder2 = decision.Holder2;
            store::updateBelt(db, *belt);
            store::insertTitleHistory(
                db, store::TitleHistoryRow{0, result.BeltId, decision.HistoryHolder, todayIso});
        }
    }

    work.commit();
    return decision;
}

std::optional<TitleDecision> MatchRecorder::record(store::Database& db, std::uint32_t setup,
                                                   const MatchResult& result,
                                                   const std::string& todayIso,
                                                   std::optional<std::uint64_t> rosterRead) {
    if (setup == 0 || setup > lastSetup_ || recorded(setup))
        return std::nullopt;
    TitleDecision decision = recordMatch(db, result, todayIso, rosterRead);
    // The set-up is marked only after the write: if the write threw, the set-up stays open and may
    // be recorded again.
    recorded_.insert(setup);
    return decision;
}

std::optional<TitleDecision> MatchRecorder::recordBy(std::uint32_t setup,
                                                     const std::function<TitleDecision()>& write) {
    if (setup == 0 || setup > lastSetup_ || recorded(setup))
        return std::nullopt;
    TitleDecision decision = write();
    recorded_.insert(setup);
    return decision;
}

} // namespace slamvale
