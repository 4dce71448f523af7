#include "hidden/HiddenKeys.h"

#include "hidden/UnlockTable.h"
#include "session/Session.h"
#include "session/StoreMatchSource.h"
#include "store/Queries.h"
#include "store/StoreError.h"
#include "ui/Dialogs.h"

#include <algorithm>

namespace slamvale::hidden {

namespace {

struct KeyBinding {
    int key;
    CheatKey cheat;
};

constexpr KeyBinding kCheatKeys[] = {
    {Qt::Key_A, CheatKey::TagSide0},
    {Qt::Key_B, CheatKey::TagSide1},
    {Qt::Key_C, CheatKey::RandomTitle},
    {Qt::Key_I, CheatKey::RunIn},
    {Qt::Key_K, CheatKey::SwitchKnockOuts},
    {Qt::Key_M, CheatKey::ShiftSide0},
    {Qt::Key_N, CheatKey::ShiftSide1},
    {Qt::Key_P, CheatKey::SwitchPinFalls},
    {Qt::Key_R, CheatKey::TakeTitleAway},
    {Qt::Key_S, CheatKey::SwitchSubmissions},
    {Qt::Key_T, CheatKey::HandOverControl},
    {Qt::Key_V, CheatKey::Curse},
    {Qt::Key_1, CheatKey::ReplaceSlot0},
    {Qt::Key_2, CheatKey::ReplaceSlot1},
    {Qt::Key_3, CheatKey::ReplaceSlot2},
    {Qt::Key_4, CheatKey::ReplaceSlot3},
    // With Shift held most layouts report the symbol on the digit key rather
    // than the digit: US "!@#$", UK and German '"', "£" and "§".
    {Qt::Key_Exclam, CheatKey::ReplaceSlot0},
    {Qt::Key_At, CheatKey::ReplaceSlot1},
    {Qt::Key_QuoteDbl, CheatKey::ReplaceSlot1},
    {Qt::Key_NumberSign, CheatKey::ReplaceSlot2},
    {Qt::Key_sterling, CheatKey::ReplaceSlot2},
    {Qt::Key_section, CheatKey::ReplaceSlot2},
    {Qt::Key_Dollar, CheatKey::ReplaceSlot3},
    {Qt::Key_F1, CheatKey::RevealFinisher0},
    {Qt::Key_F2, CheatKey::RevealFinisher1},
};

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

bool shiftAlone(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::ShiftModifier;
}

// ---- The match screen

std::optional<CheatKey> cheatKeyFor(int key) {
    for (const KeyBinding& binding : kCheatKeys)
        if (binding.key == key)
            return binding.cheat;
    return std::nullopt;
}

std::vector<BeltChoice> StoreCheatSource::beltsOfType(std::int16_t type) {
    std::vector<BeltChoice> belts;
    for (const store::BeltRow& row : store::listBeltsOfType(db_, type))
        belts.push_back({row.ID, row.BeltName, row.Picture});
    return belts;
}

std::vector<std::int16_t>
StoreCheatSource::wrestlerIdsExcept(std::span<const std::int16_t> excluded) {
    // The lightest full list of the roster; its order does not matter to a uniform draw.
    std::vector<std::int16_t> ids;
    for (const store::RecordRow& row : store::listRecords(db_))
        if (std::find(excluded.begin(), excluded.end(), row.ID) == excluded.end())
            ids.push_back(row.ID);
    return ids;
}

std::optional<WrestlerData> StoreCheatSource::wrestler(std::int16_t id) {
    const auto row = store::findWrestler(db_, id);
    if (!row)
        return std::nullopt;
    return toWrestlerData(*row);
}

void Cheat_Code(Session& session, QWidget* screen, MatchState& st, MatchEvents& events, int key,
                Qt::KeyboardModifiers modifiers) {
    if (!shiftAlone(modifiers))
        return;
    const std::optional<CheatKey> cheat = cheatKeyFor(key);
    if (!cheat)
        return;
    CheatOutcome outcome;
    try {
        StoreCheatSource source(session.db());
        outcome = performCheat(st, *cheat, *session.rng, source, session.rules, events);
    } catch (const std::exception&) {
        // A key that cannot read the roster simply stops where it failed.
    }
    // The names of the last match stay with the run, replaced ones included.
    session.setup.MatchWrestlerName = st.Setup.MatchWrestlerName;
    if (!outcome.refusal.empty())
        session.dialogs().notice(screen, qs(outcome.refusal));
}

// ---- The main menu

bool Unlock_Code(store::Database& db, ui::Dialogs& dialogs, QWidget* menu,
                 std::int16_t lowestBrandId, int key, Qt::KeyboardModifiers modifiers) {
    if (!shiftAlone(modifiers) || key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    const Unlockable* wrestler = unlockableFor(static_cast<char>(key));
    if (!wrestler)
        return false;
    try {
        // The store compares names without regard to letter case.
        if (store::countWrestlersNamed(db, wrestler->name) > 0)
            return false;
        store::insertWrestler(db, unlockRow(*wrestler, lowestBrandId));
    } catch (const store::StoreError& error) {
        dialogs.notice(menu, QStringLiteral("%1 could not be added to the roster: %2")
                                 .arg(qs(wrestler->name), QString::fromUtf8(error.what())));
        return false;
    }
    dialogs.goodNews(menu, qs(unlockMessagePrefix(wrestler->kind)) + qs(wrestler->name) +
                               QLatin1Char('.'));
    return true;
}

void installUnlockKeys(Session& session) {
    session.unlockCode = [&session](QWidget& menu, std::int16_t lowestBrandId, int key,
                                    Qt::KeyboardModifiers modifiers) {
        if (!session.DbConnection)
            return;
        Unlock_Code(*session.DbConnection, session.dialogs(), &menu, lowestBrandId, key, modifiers);
    };
}

} // namespace slamvale::hidden
