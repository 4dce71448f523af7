#include "ui/Dialogs.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

TEST(Dialogs, FilterIsTurnedIntoQtForm) {
    EXPECT_EQ(qtFilterFrom("Text Files (*.txt)|*.txt"), "Text Files (*.txt)");
    EXPECT_EQ(qtFilterFrom("Pictures|*.jpg;*.jpeg|All|*"), "Pictures (*.jpg *.jpeg);;All (*)");
}

TEST(Dialogs, ScriptedAnswersAndRecordsInOrder) {
    ScriptedDialogs dialogs;
    dialogs.answerNext(true);
    dialogs.saveAsNext("/tmp/a.txt");
    dialogs.cancelNextSave();

    dialogs.notice(nullptr, "first");
    EXPECT_TRUE(dialogs.question(nullptr, "sure?"));
    EXPECT_FALSE(dialogs.question(nullptr, "unscripted means No"));
    EXPECT_EQ(dialogs.saveFile(nullptr, "/logs", "Text Files (*.txt)|*.txt"),
              std::optional<QString>("/tmp/a.txt"));
    EXPECT_EQ(dialogs.saveFile(nullptr, "/logs", "x"), std::nullopt);
    EXPECT_EQ(dialogs.saveFile(nullptr, "/logs", "x"), std::nullopt);

    EXPECT_EQ(dialogs.notices(), QStringList{"first"});
    EXPECT_EQ(dialogs.questions(), (QStringList{"sure?", "unscripted means No"}));
    ASSERT_EQ(dialogs.asked().size(), 6u);
    EXPECT_EQ(dialogs.asked()[3].kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(dialogs.asked()[3].text, "/logs");
    EXPECT_EQ(dialogs.asked()[3].filter, "Text Files (*.txt)|*.txt");
}

} // namespace
} // namespace slamvale::ui
