#pragma once

// What the card and tournament screens share: running a match of a card
// (played on the match screen or simulated), the line that describes a match,
// and saving a document without writing over a file unasked.

#include "cards/Cards.h"
#include "session/Session.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class QWidget;

namespace slamvale::cardscreens {

QString qs(const std::string& text);

// Where a card's match logs go and the date its results carry.
cards::RunPlace runPlace(const Session& session);

// How a card's match reads in a list, for the eye and a screen reader alike:
// "1. Kestrel Vane vs. Dax Ferrow, singles, Ironclad Championship — waiting",
// or its result once run.
QString matchLine(store::Database& db, const cards::CardMatch& match, std::size_t index);

// Sends match `index` of `card` to the match screen in place of `from`: the
// match records its result through the card (and, for a tournament's round,
// moves the tournament on), and its decision leads back to `returnTo`.
// Returns whether the match screen came up; when not, the player was told.
bool playCardMatch(Session& session, QWidget* from, const cards::Card& card, std::size_t index,
                   ScreenId returnTo, std::int64_t tournamentId = 0);

// Sends the set-up screen to add a match to a card (or, with `editIndex`,
// to change that match), in place of `from`. The card is saved when the
// set-up screen hands its picks back; a new card (id 0) is made then, named
// `newName`.
void bookCardMatch(Session& session, QWidget* from, std::int64_t cardId, const QString& newName,
                   bool tag, int editIndex = -1);

// Ends a card's errand: the player's own rules for single matches come back.
void endErrand(Session& session);

// Asks where to save `contents` with a file dialog titled `title`, asks
// before replacing a file that is there, and writes it whole or not at all.
// Returns whether it was written.
bool saveDocument(Session& session, QWidget* over, const QString& title, const QString& filter,
                  const QString& suggestedName, const QByteArray& contents);

// A name made fit to suggest in a save dialog: no slashes or control characters.
QString fileNameFor(const QString& name);

} // namespace slamvale::cardscreens
