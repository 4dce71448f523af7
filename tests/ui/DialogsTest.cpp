#include "ui/Dialogs.h"

#include "QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

TEST(Dialogs, FilterIsTurnedIntoQtForm) {
    EXPECT_EQ(qtFilterFrom("Text Files (*.txt)|*.txt"), "Text Files (*.txt)");
    EXPECT_EQ(qtFilterFrom("Pictures|*.jpg;*.jpeg|All|*"), "Pictures (*.jpg *.jpeg);;All (*)");
}

// What the real message box looked like while it was open.
struct BoxLook {
    bool seen = false;
    bool medal = false;
    int buttonsWithIcons = 0;
    int buttons = 0;
};

// Looks at the box once it is open, then answers it with its default button.
void inspectNextBox(BoxLook& look) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [&look, timer] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        look.seen = true;
        look.medal = !box->iconPixmap().isNull();
        for (QAbstractButton* button : box->buttons()) {
            ++look.buttons;
            look.buttonsWithIcons += button->icon().isNull() ? 0 : 1;
        }
        box->defaultButton() ? box->defaultButton()->click() : box->buttons().front()->click();
    });
    timer->start();
}

// Both kinds of box wear the game's medal, not the platform's stock icons,
// and their buttons are plain like every other button of the game.
TEST(Dialogs, MessageBoxesWearTheGamesMedal) {
    QtDialogs dialogs;
    BoxLook notice;
    inspectNextBox(notice);
    dialogs.notice(nullptr,
                   QStringLiteral("There are no wrestlers assigned to the selected brand."));
    BoxLook question;
    inspectNextBox(question);
    EXPECT_TRUE(dialogs.question(nullptr, QStringLiteral("Do you want to save a log?")));
    for (const BoxLook* look : {&notice, &question}) {
        ASSERT_TRUE(look->seen);
        EXPECT_TRUE(look->medal);
        EXPECT_GT(look->buttons, 0);
        EXPECT_EQ(look->buttonsWithIcons, 0);
    }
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
