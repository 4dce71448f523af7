#include "screens/editors/TitleChange.h"

namespace slamvale::editors {

namespace {
QString team(const QString& first, const QString& second) {
    return first + QStringLiteral(" & ") + second;
}
} // namespace

bool lonelyTagHolder(const QString& box1, const QString& box2) {
    return (box1 == kNoHolder) != (box2 == kNoHolder);
}

std::optional<TitleChangeOffer> titleChangeOffer(bool tagTeam, const QString& box1,
                                                 const QString& box2, const QString& lastHolder) {
    // "None" is compared as it stands, so a vacant belt whose history ends
    // in "Vacant" is still asked about; the player may record it again.
    if (!tagTeam) {
        if (box1 == lastHolder)
            return std::nullopt;
        return TitleChangeOffer{
            QStringLiteral("The current title holder does not have the same name as the last "
                           "title history entry. Do you want to add a new entry?"),
            box1 == kNoHolder ? kVacant : box1};
    }
    if (team(box1, box2) == lastHolder || team(box2, box1) == lastHolder)
        return std::nullopt;
    const bool vacant = box1 == kNoHolder && box2 == kNoHolder;
    return TitleChangeOffer{
        QStringLiteral("The current title holders do not have the same names as the last title "
                       "history entry. Do you want to add a new entry?"),
        vacant ? kVacant : team(box1, box2)};
}

} // namespace slamvale::editors
