/*
 * Turns hidden key presses into game actions. On the match screen, a key pressed with Shift alone
 * becomes a CheatKey: the digits by their top-row position, the rest by Qt's key code.
 * performCheat then runs it against the match, with a StoreCheatSource that reads belts, wrestlers
 * and pictures from the store. On the main menu, Shift and a letter look up an unlockable
 * wrestler, insert his row unless the name is taken, write his built-in picture into the wrestlers
 * folder and announce him.
 */
#include "hidden/HiddenKeys.h"

#include "hidden/UnlockTable.h"
#include "session/Session.h"
#include "session/StoreMatchSource.h"
#include "store/AtomicFile.h"
#include "store/Queries.h"
#include "store/StoreError.h"
#include "ui/Dialogs.h"
#include "ui/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace slamvale::hidden {

namespace {

struct KeyBinding {
    int key;
    CheatKey cheat;
};

// Searched in order; each Qt key appears once, so no binding hides another.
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
    // The digits 1 to 4 go by the key, not by what it reads: see topRowDigit.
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

int topRowDigit(int key, quint32 nativeScanCode) {
    // With a scan code, the key's position alone decides: keycode 12 gives 3, and 14 gives 5,
    // hence 0. A keycode below 10 is refused by the first test, since the unsigned subtraction
    // would wrap.
    if (nativeScanCode != 0) {
        const quint32 digit = nativeScanCode - kTopRowOneKeycode + 1;
        return nativeScanCode >= kTopRowOneKeycode && digit <= 4 ? int(digit) : 0;
    }
    return key >= Qt::Key_1 && key <= Qt::Key_4 ? key - Qt::Key_1 + 1 : 0;
}

std::optional<CheatKey> cheatKeyFor(int key, quint32 nativeScanCode) {
    // Digit n picks the key n - 1 places after ReplaceSlot0, so 3 gives ReplaceSlot0 plus 2.
    if (const int digit = topRowDigit(key, nativeScanCode))
        return static_cast<CheatKey>(int(CheatKey::ReplaceSlot0) + digit - 1);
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

bool StoreCheatSource::pictureFails(std::string_view file) {
    const ui::LoadedPicture picture =
        ui::loadMediaPicture(programDir_, QString::fromLatin1(ui::kWrestlersFolder), qs(file));
    // Only a Failed load counts; any other status lets the picture be used.
    return picture.status == ui::PictureStatus::Failed;
}

void Cheat_Code(Session& session, QWidget* screen, MatchState& st, MatchEvents& events,
                const QKeyEvent& key) {
    // Keys without Shift alone, or with no cheat behind them, return before a cheat source is
    // built.
    if (!shiftAlone(key.modifiers()))
        return;
    const std::optional<CheatKey> cheat = cheatKeyFor(key.key(), key.nativeScanCode());
    if (!cheat)
        return;
    CheatOutcome outcome;
    try {
        StoreCheatSource source(session.db(), session.programDir());
        outcome = performCheat(st, *cheat, *session.rng, source, session.rules, events);
    } catch (const std::exception&) {
        // A key that cannot read the roster simply stops where it failed.
    }
    // The names of the last match stay with the run, replaced ones included.
    session.setup.MatchWrestlerName = st.Setup.MatchWrestlerName;
    // A non-empty refusal is shown as a notice over the match screen.
    if (!outcome.refusal.empty())
        session.dialogs().notice(screen, qs(outcome.refusal));
}

// ---- The main menu

bool layOutHiddenPicture(const QString& programDir, const std::string& file) {
    const QString name = QString::fromStdString(file);
    // Anything but a bare file name is refused before the folder is touched.
    if (!ui::isBareFileName(name))
        return false;
    QFile builtIn(QStringLiteral(":/hidden/") + name);
    const QString target =
        ui::mediaPath(programDir, QString::fromLatin1(ui::kWrestlersFolder), name);
    // A file already there is kept, and so is a symlink whose target is missing, which exists
    // reports as absent; a missing built-in resource also returns false.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink() ||
        !builtIn.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = builtIn.readAll();
    try {
        // mkpath makes the folder when it is absent; only a FileWriteError is caught, and it turns
        // into false.
        QDir(programDir).mkpath(QString::fromLatin1(ui::kWrestlersFolder));
        store::writeFileAtomically(std::filesystem::path(QFile::encodeName(target).toStdString()),
                                   std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const store::FileWriteError&) {
        return false;
    }
    return true;
}

bool Unlock_Code(store::Database& db, ui::Dialogs& dialogs, QWidget* menu,
                 const QString& programDir, std::int16_t lowestBrandId, int key,
                 Qt::KeyboardModifiers modifiers) {
    if (!shiftAlone(modifiers) || key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    // Qt's letter keys carry the codes of the capitals A to Z, so the cast yields the table's key
    // letter.
    const Unlockable* wrestler = unlockableFor(static_cast<char>(key));
    if (!wrestler)
        return false;
    try {
        // The store compares names without regard to letter case.
        if (store::countWrestlersNamed(db, wrestler->name) > 0)
            return false;
        const store::WrestlerRow row = unlockRow(*wrestler, lowestBrandId);
        store::insertWrestler(db, row);
        // The result is not checked: the wrestler stays added even when his picture was not
        // written.
        layOutHiddenPicture(programDir, row.Picture);
    } catch (const store::StoreError& error) {
        // A store failure gives a notice with the wrestler's name and the store's message, and
        // reports that nothing was added.
        dialogs.notice(menu, QStringLiteral("%1 could not be added to the roster: %2")
                                 .arg(qs(wrestler->name), QString::fromUtf8(error.what())));
        return false;
    }
    dialogs.goodNews(menu, qs(unlockMessagePrefix(wrestler->kind)) + qs(wrestler->name) +
                               QLatin1Char('.'));
    return true;
}

void installUnlockKeys(Session& session) {
    // The callback keeps a reference to the session, which must outlive it. Without a database
    // connection a key does nothing, and Unlock_Code's result is dropped.
    session.unlockCode = [&session](QWidget& menu, std::int16_t lowestBrandId, int key,
                                    Qt::KeyboardModifiers modifiers) {
        if (!session.DbConnection)
            return;
        Unlock_Code(*session.DbConnection, session.dialogs(), &menu, session.programDir(),
                    lowestBrandId, key, modifiers);
    };
}

} // namespace slamvale::hidden
