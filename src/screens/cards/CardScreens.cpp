/*
 * Links card and tournament logic to the screens: it writes card matches as numbered lines, starts
 * a card match on the match screen, books or edits one through the set-up screen, and saves
 * exported documents. playCardMatch and bookCardMatch each install a CardErrand in the session
 * that keeps the player's own rules and a callback (record or addToCard) for the later screen to
 * call; endErrand puts those rules back and drops the errand, and runs whenever the next screen
 * cannot be built. Most failures become a notice to the player and a false or early return; the
 * record callback instead throws when its result was not stored.
 */
#include "screens/cards/CardScreens.h"

#include "cards/Tournament.h"
#include "session/ScreenRegistry.h"
#include "store/AtomicFile.h"
#include "store/Queries.h"
#include "ui/Dialogs.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <exception>
#include <stdexcept>

namespace slamvale::cardscreens {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The logs folder under the program directory, converted with QFile::encodeName so the path
// carries the file system's own encoding, and today's date in ISO YYYY-MM-DD form.
cards::RunPlace runPlace(const Session& session) {
    cards::RunPlace place;
    place.logsDir = std::filesystem::path(
        QFile::encodeName(session.programDir() + QLatin1Char('/') +
                          QString::fromLatin1(ui::kLogsFolder))
            .toStdString());
    place.todayIso = QDate::currentDate().toString(Qt::ISODate).toStdString();
    return place;
}

namespace {

// A missing row and any exception from the lookup both give the placeholder, so one bad id never
// stops a line being written.
QString wrestlerName(store::Database& db, std::int16_t id) {
    try {
        if (const auto row = store::findWrestler(db, id))
            return qs(row->WrestlerName);
    } catch (const std::exception&) {
    }
    return QStringLiteral("(a wrestler no longer on the roster)");
}

QString beltName(store::Database& db, std::int16_t id) {
    try {
        if (const auto row = store::findBelt(db, id))
            return qs(row->BeltName);
    } catch (const std::exception&) {
    }
    return QStringLiteral("(a title no longer in the database)");
}

} // namespace

// index is zero-based and shown one-based: index 0 gives "1. ". A match that cannot run has its
// number placed by resultLine itself; a done match gets the prefix and, if simulated, a tag.
QString matchLine(store::Database& db, const cards::CardMatch& match, std::size_t index) {
    const QString number = QString::number(index + 1) + QStringLiteral(". ");
    if (match.state == cards::MatchState::CannotRun)
        return qs(cards::resultLine(match, index + 1));
    if (match.state == cards::MatchState::Done)
        return number + qs(cards::resultLine(match)) +
               (match.simulated ? QStringLiteral(" (simulated)") : QString());
    const MatchSetup& s = match.setup;
    QString who;
    // Slots 0 and 2 form one team and slots 1 and 3 the other.
    if (s.isTag())
        who = wrestlerName(db, s.MatchWrestlerId[0]) + QStringLiteral(" & ") +
              wrestlerName(db, s.MatchWrestlerId[2]) + QStringLiteral(" vs. ") +
              wrestlerName(db, s.MatchWrestlerId[1]) + QStringLiteral(" & ") +
              wrestlerName(db, s.MatchWrestlerId[3]);
    else
        who = wrestlerName(db, s.MatchWrestlerId[0]) + QStringLiteral(" vs. ") +
              wrestlerName(db, s.MatchWrestlerId[1]);
    QString line = number + who +
                   (s.isTag() ? QStringLiteral(", tag team") : QStringLiteral(", singles"));
    // A title id of 0 or below means the match is for no title.
    if (s.MatchBeltId > 0)
        line += QStringLiteral(", ") + beltName(db, s.MatchBeltId) + QStringLiteral(" Championship");
    return line + QStringLiteral(" \u2014 waiting");
}

// Does nothing without an errand; otherwise restores the rules the player had before playing or
// booking overwrote session.rules with a match's rules.
void endErrand(Session& session) {
    if (!session.cardErrand)
        return;
    session.rules = session.cardErrand->playerRules;
    session.cardErrand.reset();
}

namespace {

// A new errand keeps the player's rules of the one it replaces.
CardErrand freshErrand(const Session& session, ScreenId returnTo) {
    CardErrand errand;
    // Taking an open errand's saved rules, rather than session.rules that it may already have
    // replaced, keeps endErrand returning the player's own rules however many errands follow one
    // another.
    errand.playerRules = session.cardErrand ? session.cardErrand->playerRules : session.rules;
    errand.returnTo = returnTo;
    return errand;
}

// Whether every row the match names is still in the store: a match whose
// wrestler, announcer or title has gone cannot run.
bool rowsPresent(store::Database& db, const MatchSetup& s) {
    // A singles match checks only slots 0 and 1; a title id of 0 or below passes.
    const int inRing = s.isTag() ? 4 : 2;
    for (int slot = 0; slot < inRing; ++slot)
        if (!store::findWrestler(db, s.MatchWrestlerId[slot]))
            return false;
    for (std::int16_t id : s.MatchAnnouncerId)
        if (!store::findAnnouncer(db, id))
            return false;
    return s.MatchBeltId <= 0 || store::findBelt(db, s.MatchBeltId).has_value();
}

} // namespace

bool playCardMatch(Session& session, QWidget* from, const cards::Card& card, std::size_t index,
                   ScreenId returnTo, std::int64_t tournamentId) {
    // An index past the card's matches does nothing and reports no screen shown.
    if (index >= card.matches.size())
        return false;
    const cards::CardMatch& match = card.matches[index];
    store::Database& db = session.db();
    try {
        if (!rowsPresent(db, match.setup)) {
            // Nothing to play: the card marks the match as one that cannot run
            // (a run that cannot load writes nothing else) and goes on.
            Rng& rng = session.rng ? *session.rng : gameRng();
            const cards::CardMatch marked =
                cards::simulateMatch(db, card, index, rng, runPlace(session));
            if (tournamentId != 0)
                cards::advance(db, tournamentId, runPlace(session));
            session.dialogs().notice(from, qs(cards::resultLine(marked, index + 1)));
            return false;
        }
    } catch (const std::exception& error) {
        session.dialogs().notice(from, QString::fromUtf8(error.what()));
        return false;
    }

    // record captures the card by value but the session by reference, so it relies on the session
    // outliving the errand it holds. The holders are read before recordPlayedMatch runs, so the
    // title decision is made against the title as it stood.
    CardErrand errand = freshErrand(session, returnTo);
    errand.setup = session.recorder.openSetup();
    errand.record = [&session, card, index, tournamentId](const MatchResult& result,
                                                          const std::string& commentary,
                                                          std::uint64_t rosterRead) {
        store::Database& store = session.db();
        // The decision as the ring announcer calls it, from the holders before the match.
        std::int16_t holder1 = 0;
        std::int16_t holder2 = 0;
        if (result.BeltId > 0)
            if (const auto belt = store::findBelt(store, result.BeltId)) {
                holder1 = belt->Holder1;
                holder2 = belt->Holder2;
            }
        const TitleDecision decision = decideTitle(result, holder1, holder2);
        const cards::CardMatch done = cards::recordPlayedMatch(
            store, card, index, result, commentary, runPlace(session), rosterRead);
        // Any state but Done means the result was not stored; its problem text is thrown to
        // whoever called record.
        if (done.state != cards::MatchState::Done)
            throw std::runtime_error(done.problem);
        if (tournamentId != 0) {
            try {
                cards::advance(store, tournamentId, runPlace(session));
            } catch (const std::exception&) {
                // The result is kept; the tournament screen moves it on when it opens.
            }
        }
        return decision;
    };
    // The errand is in place before the match screen is built; if setupToRun throws, the setup as
    // stored on the card is run unchanged.
    session.cardErrand = errand;
    try {
        // The holders as they are now: an earlier match may have changed them.
        session.setup = cards::setupToRun(db, match);
    } catch (const std::exception&) {
        session.setup = match.setup;
    }
    // The player's rules are already saved in the errand, so this overwrite is undone by
    // endErrand.
    session.rules = match.rules;
    session.setupNumber = errand.setup;

    QWidget* screen = nullptr;
    try {
        screen = buildScreen(session, ScreenId::Match);
    } catch (const std::exception& error) {
        session.dialogs().notice(from, QString::fromUtf8(error.what()));
    }
    // Covers both a thrown error and a null screen; endErrand restores the rules and drops the
    // errand just set.
    if (!screen) {
        endErrand(session);
        return false;
    }
    // Tag matches swap the banner picture when the screen has a child named imgBanner.
    if (match.setup.isTag())
        if (auto* banner = screen->findChild<ui::PictureBox*>(QStringLiteral("imgBanner")))
            banner->setBuiltin(ui::BuiltinPicture(QStringLiteral("banner-tag")));
    ui::replaceScreen(from, screen);
    return true;
}

// editIndex below 0 books a new match; otherwise the match at that index seeds the set-up screen
// and decides tag or singles, and an index out of range returns before any errand is set. A cardId
// of 0 makes a new card named newName when the match is added.
void bookCardMatch(Session& session, QWidget* from, std::int64_t cardId, const QString& newName,
                   bool tag, int editIndex) {
    CardErrand errand = freshErrand(session, ScreenId::Card);
    if (editIndex >= 0) {
        try {
            const cards::Card card = cards::loadCard(session.db(), cardId);
            if (std::size_t(editIndex) >= card.matches.size())
                return;
            errand.startFrom = card.matches[std::size_t(editIndex)].setup;
            tag = errand.startFrom->isTag();
            // The set-up screen's rules window shows and changes this match's rules.
            session.rules = card.matches[std::size_t(editIndex)].rules;
        } catch (const std::exception& error) {
            session.dialogs().notice(from, QString::fromUtf8(error.what()));
            return;
        }
    }
    errand.addToCard = [&session, cardId, name = newName.toStdString(),
                        editIndex](QWidget& setupScreen) {
        cards::Card card;
        try {
            store::Database& db = session.db();
            if (cardId != 0)
                card = cards::loadCard(db, cardId);
            else
                card.name = name;
            cards::CardMatch match;
            match.setup = session.setup;
            // Singles clear slots 2 and 3, and names are cleared so only ids are kept on the card.
            if (!match.setup.isTag())
                match.setup.MatchWrestlerId[2] = match.setup.MatchWrestlerId[3] = 0;
            match.setup.MatchWrestlerName = {};
            match.rules = session.rules;
            const auto at = std::size_t(editIndex);
            // Only a match still waiting is replaced, keeping its id; one played meanwhile, or any
            // new one, is added at the end.
            if (editIndex >= 0 && at < card.matches.size() &&
                card.matches[at].state == cards::MatchState::Waiting) {
                match.id = card.matches[at].id;
                card.matches[at] = match;
            } else {
                card.matches.push_back(match);
            }
            cards::saveCard(db, card);
        } catch (const std::exception& error) {
            // The picks stay on the set-up screen for another try or Back.
            session.dialogs().notice(&setupScreen, QString::fromUtf8(error.what()));
            return;
        }
        session.cardId = card.id;
        showScreen(session, ScreenId::Card, &setupScreen);
    };
    session.cardErrand = errand;
    session.cardId = cardId;
    // -1 marks a tag match, 0 singles.
    session.setup.TagMatch = tag ? -1 : 0;

    QWidget* next = nullptr;
    try {
        next = buildScreen(session, ScreenId::Select);
    } catch (const std::exception& error) {
        session.dialogs().notice(from, QString::fromUtf8(error.what()));
    }
    if (!next) {
        endErrand(session);
        return;
    }
    ui::replaceScreen(from, next);
}

// Slashes, backslashes and control characters become "-", so "A/B" gives "A-B"; leading dots and
// spaces are removed (".. x" gives "x") and the result is cut to 120 characters.
QString fileNameFor(const QString& name) {
    QString out;
    for (const QChar c : name)
        out += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                   ? QLatin1Char('-')
                   : c;
    while (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char(' ')))
        out.remove(0, 1);
    return out.left(120);
}

bool saveDocument(Session& session, QWidget* over, const QString& title, const QString& filter,
                  const QString& suggestedName, const QByteArray& contents) {
    const QString start =
        session.programDir() + QLatin1Char('/') + QString::fromLatin1(ui::kLogsFolder);
    // The dialogs may outlive `over`; the QPointer turns null if it is destroyed, and every step
    // after a dialog checks it before going on.
    QPointer<QWidget> guard(over);
    for (;;) {
        const auto chosen = session.dialogs().saveFile(over, start, filter, title, suggestedName);
        // A cancelled dialog or a name that is blank once trimmed ends the save with false.
        if (!guard || !chosen || QFileInfo(*chosen).fileName().trimmed().isEmpty())
            return false;
        // isSymLink covers a link whose target is missing, which exists() reports as absent.
        if (QFileInfo::exists(*chosen) || QFileInfo(*chosen).isSymLink()) {
            const bool replace = session.dialogs().riskyQuestion(
                over, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                          .arg(QDir::toNativeSeparators(*chosen)));
            if (!guard)
                return false;
            if (!replace)
                continue; // another name, or Cancel
        }
        // Only FileWriteError is turned into a notice; any other exception from the write passes
        // to the caller.
        try {
            store::writeFileAtomically(QFile::encodeName(*chosen).toStdString(),
                                       std::string_view(contents.constData(),
                                                        std::size_t(contents.size())));
            return true;
        } catch (const store::FileWriteError& error) {
            session.dialogs().notice(over, QStringLiteral("\"%1\" could not be saved: %2")
                                               .arg(QDir::toNativeSeparators(*chosen),
                                                    QString::fromStdString(error.reason())));
            return false;
        }
    }
}

} // namespace slamvale::cardscreens
