#pragma once

#include <QString>

#include <optional>

namespace slamvale::editors {

// The holder boxes' entry for "no holder".
inline const QString kNoHolder = QStringLiteral("None");
// How a title history reads while nobody holds the belt.
inline const QString kVacant = QStringLiteral("Vacant");

// A tag-team belt needs two holders or none: true when exactly one of the
// boxes names a wrestler.
bool lonelyTagHolder(const QString& box1, const QString& box2);

// What saving a belt offers to add to its history.
struct TitleChangeOffer {
    QString question;
    QString holder; // the new entry's holder text
};

// The holder boxes are compared, as text, with the holder of the belt's last
// history entry (`lastHolder`, empty when it has none). A tag team matches in
// either order of its two names. Nothing is offered when they match.
std::optional<TitleChangeOffer> titleChangeOffer(bool tagTeam, const QString& box1,
                                                 const QString& box2, const QString& lastHolder);

} // namespace slamvale::editors
