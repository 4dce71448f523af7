// The table of hidden wrestlers: its keys, its rows and the artwork that
// travels with it.

#include "hidden/UnlockTable.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>

namespace slamvale::hidden {
namespace {

// Walks the table in order, joining the keys and collecting the names; unlockableFor must return
// the address of that same row, not an equal copy.
TEST(UnlockTable, FifteenLettersEachHidingOneWrestler) {
    std::string keys;
    std::set<std::string_view> names;
    for (const Unlockable& u : unlockTable()) {
        keys += u.key;
        names.insert(u.name);
        EXPECT_EQ(unlockableFor(u.key), &u);
    }
    // Comparing the joined string fixes both which fifteen letters are used and the order of the
    // rows, so moving a row fails here.
    EXPECT_EQ(keys, "ABCDEGHMOPQRSTY");
    // The set drops repeated names, so it reaches 15 only when no two keys share a wrestler.
    EXPECT_EQ(names.size(), 15u) << "every key adds a wrestler of his own";
    // The lowercase "a" checks that lookup tells upper from lower case, and "1" that digits are
    // never keys.
    for (char free : std::string("FIJKLNUVWXZ1a"))
        EXPECT_EQ(unlockableFor(free), nullptr) << free;
}

// Every listed move and the finisher may be a pin or a hold but never both, and the style must lie
// in 1 to 4.
TEST(UnlockTable, NoMoveIsBothAPinAndAHold) {
    for (const Unlockable& u : unlockTable()) {
        for (const UnlockMove& m : u.moves)
            EXPECT_FALSE(m.pin && m.sub) << u.name << ": " << m.name;
        EXPECT_FALSE(u.finisher.pin && u.finisher.sub) << u.name;
        EXPECT_GE(u.style, 1);
        EXPECT_LE(u.style, 4);
    }
}

TEST(UnlockTable, PictureFileFollowsTheName) {
    // Traced examples: "T. J. Marlow" loses its dots, lowercases to "t j marlow" and turns spaces
    // into underscores; the apostrophe in "O'Hara Lee" is kept.
    EXPECT_EQ(unlockPictureFile("Anvil Abernathy"), "anvil_abernathy.jpg");
    EXPECT_EQ(unlockPictureFile("T. J. Marlow"), "t_j_marlow.jpg");
    EXPECT_EQ(unlockPictureFile("Dr.Quill"), "drquill.jpg");
    EXPECT_EQ(unlockPictureFile("O'Hara Lee"), "o'hara_lee.jpg");
}

TEST(UnlockTable, MessagesNameTheKind) {
    EXPECT_EQ(unlockMessagePrefix(UnlockKind::Legend), "You have unlocked wrestling legend, ");
    EXPECT_EQ(unlockMessagePrefix(UnlockKind::Deceased),
              "You have unlocked deceased wrestling superstar, ");
    EXPECT_EQ(unlockMessagePrefix(UnlockKind::Creator), "You have unlocked this game's creator, ");
}

// The asset generator draws the pictures from assets/roster/unlockables.json:
// it must list the same wrestlers as the game, and the game must carry their pictures.
TEST(UnlockTable, TheArtworkListMatchesTheTableAndEveryPictureExists) {
    const QString assets = QStringLiteral(SLAMVALE_ASSETS_DIR);
    QFile file(assets + QStringLiteral("/roster/unlockables.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Unreadable JSON or a missing "wrestlers" key gives an empty array, so the size check below
    // fails instead of the loop.
    const QJsonArray entries =
        QJsonDocument::fromJson(file.readAll()).object()["wrestlers"].toArray();
    const auto table = unlockTable();
    // Entries are matched to rows by position, so the JSON must keep the table's order.
    ASSERT_EQ(entries.size(), qsizetype(table.size()));
    // A field absent from a JSON move reads as an empty string, 0 or false, and fails the match.
    const auto flags = [](const QJsonObject& m, const UnlockMove& u) {
        return m["name"].toString().toStdString() == u.name && m["damage"].toInt() == u.damage &&
               m["bodyDamage"].toInt() == u.bodyDamage && m["pin"].toBool() == u.pin &&
               m["sub"].toBool() == u.sub;
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Unlockable& u = table[i];
        const QJsonObject e = entries[qsizetype(i)].toObject();
        EXPECT_EQ(e["key"].toString().toStdString(), std::string(1, u.key));
        EXPECT_EQ(e["name"].toString().toStdString(), u.name);
        EXPECT_EQ(e["hp"].toInt(), u.hp) << u.name;
        EXPECT_EQ(e["style"].toInt(), u.style) << u.name;
        EXPECT_EQ(e["music"].toString().toStdString(), kUnlockTheme) << u.name;
        const std::string picture = unlockPictureFile(u.name);
        EXPECT_EQ(e["picture"].toString().toStdString(), picture);
        const QJsonArray moves = e["moves"].toArray();
        ASSERT_EQ(moves.size(), 5) << u.name;
        for (int m = 0; m < 5; ++m)
            EXPECT_TRUE(flags(moves[m].toObject(), u.moves[m])) << u.name << " move " << m + 1;
        EXPECT_TRUE(flags(e["finisher"].toObject(), u.finisher)) << u.name;

        // Built into the game, and not among the starter pictures.
        const QImage image(QStringLiteral(":/hidden/") + QString::fromStdString(picture));
        // A picture missing from the built-in resources gives a null image whose size is not 300
        // by 300.
        EXPECT_EQ(image.size(), QSize(300, 300)) << picture;
        EXPECT_FALSE(QFile::exists(assets + QStringLiteral("/starter/wrestlers/") +
                                   QString::fromStdString(picture)))
            << picture;
    }
}

} // namespace
} // namespace slamvale::hidden
