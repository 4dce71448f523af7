#include "ui/Dialogs.h"

#include "ui/Screen.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace slamvale::ui {
namespace {

TEST(Dialogs, FilterIsTurnedIntoQtForm) {
    EXPECT_EQ(qtFilterFrom("Text Files (*.txt)|*.txt"), "Text Files (*.txt)");
    EXPECT_EQ(qtFilterFrom("Pictures|*.jpg;*.jpeg|All|*"), "Pictures (*.jpg *.jpeg);;All (*)");
}

// The Type column of the real open dialog, as the player reads it.
TEST(Dialogs, TheFileDialogCallsABackupARosterNotTheSystemsDatabaseKind) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"data-20240101-120000.mdb", "pack.zip", "match.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QStringList kinds;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (model) {
            const bool listed = QTest::qWaitFor(
                [&] { return model->rowCount(model->index(folder.path())) == 3; }, 5000);
            EXPECT_TRUE(listed);
            for (const char* name : {"data-20240101-120000.mdb", "pack.zip", "match.txt"})
                kinds << model->type(model->index(folder.filePath(QString::fromLatin1(name))));
        }
        dialog->reject();
    });
    QtDialogs dialogs;
    EXPECT_FALSE(dialogs.openFile(nullptr, folder.path(), QStringLiteral("All|*")));
    EXPECT_EQ(kinds, (QStringList{"Roster", "Zip file", "Text file"}));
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

// Answers the next box with a key, sent where the box has its focus, and
// notes the box's medal.
void answerNextBoxWithKey(Qt::Key key, QImage& medal) {
    QTimer::singleShot(0, [key, &medal] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        medal = box->iconPixmap().toImage();
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key);
    });
}

// A question whose Yes destroys something takes No from Enter, Space and
// Escape; another question takes Yes from Enter and Space, and No from Escape.
TEST(Dialogs, OnlyAHarmlessQuestionDefaultsToYes) {
    QtDialogs dialogs;
    const struct {
        bool risky;
        Qt::Key key;
        bool yes;
    } cases[] = {
        {true, Qt::Key_Return, false}, {true, Qt::Key_Space, false}, {true, Qt::Key_Escape, false},
        {false, Qt::Key_Return, true}, {false, Qt::Key_Space, true}, {false, Qt::Key_Escape, false},
    };
    for (const auto& c : cases) {
        QImage medal;
        answerNextBoxWithKey(c.key, medal);
        const QString text = QStringLiteral("Are you sure that you want to delete this belt?");
        const bool answer =
            c.risky ? dialogs.riskyQuestion(nullptr, text) : dialogs.question(nullptr, text);
        EXPECT_EQ(answer, c.yes) << "risky " << c.risky << ", key " << c.key;
        EXPECT_FALSE(medal.isNull());
    }
}

// Good news wears a medal of its own, not the notice's warning sign.
TEST(Dialogs, GoodNewsIsNotDressedAsAWarning) {
    QtDialogs dialogs;
    QImage notice;
    answerNextBoxWithKey(Qt::Key_Return, notice);
    dialogs.notice(nullptr, QStringLiteral("You must insert a Belt Name."));
    QImage good;
    answerNextBoxWithKey(Qt::Key_Return, good);
    dialogs.goodNews(nullptr, QStringLiteral("You have unlocked Vexorin."));
    ASSERT_FALSE(notice.isNull());
    ASSERT_FALSE(good.isNull());
    EXPECT_NE(good.convertToFormat(QImage::Format_ARGB32),
              notice.convertToFormat(QImage::Format_ARGB32));

    ScriptedDialogs scripted;
    scripted.information(nullptr, "told");
    scripted.notice(nullptr, "plain");
    scripted.goodNews(nullptr, "good");
    scripted.riskyQuestion(nullptr, "delete?");
    scripted.question(nullptr, "save?");
    EXPECT_EQ(scripted.notices(), (QStringList{"told", "plain", "good"}));
    ASSERT_EQ(scripted.asked().size(), 5u);
    EXPECT_TRUE(scripted.asked()[0].information);
    EXPECT_FALSE(scripted.asked()[1].information);
    EXPECT_FALSE(scripted.asked()[1].goodNews);
    EXPECT_TRUE(scripted.asked()[2].goodNews);
    EXPECT_TRUE(scripted.asked()[3].defaultNo);
    EXPECT_FALSE(scripted.asked()[4].defaultNo);
}

// A notice that only tells wears the blue information medal; the red one
// is kept for what went wrong.
TEST(Dialogs, OnlyWhatWentWrongWearsTheRedMedal) {
    QtDialogs dialogs;
    const struct {
        const char* name;
        std::function<void()> show;
        bool red;
    } cases[] = {
        {"information",
         [&] { dialogs.information(nullptr, "There are no wrestlers assigned to the selected brand."); },
         false},
        {"notice", [&] { dialogs.notice(nullptr, "The database file could not be read."); }, true},
    };
    for (const auto& c : cases) {
        QImage medal;
        answerNextBoxWithKey(Qt::Key_Return, medal);
        c.show();
        ASSERT_FALSE(medal.isNull()) << c.name;
        // The disc inside the gold ring, just above the glyph.
        const QColor disc = medal.pixelColor(medal.width() / 2 - medal.width() / 5,
                                             medal.height() / 2);
        EXPECT_EQ(disc.red() > disc.blue(), c.red)
            << c.name << " " << disc.name().toStdString();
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

// Any name that does not end in the filter's extension gets it: a dot in the
// name ("A vs. B") is no extension, and a log saved as "mine.log" would never
// show in Match Logs, which lists the ".txt" files.
TEST(Dialogs, ANameWithoutTheFiltersExtensionGetsIt) {
    const QString text = QStringLiteral("Text Files (*.txt)|*.txt");
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/logs/mine", "/logs/mine.txt"},
        {"/logs/mine.txt", "/logs/mine.txt"},
        {"/logs/mine.TXT", "/logs/mine.TXT"},
        {"/logs/mine.Txt", "/logs/mine.Txt"},
        {"/logs/Sully vs. Cassius", "/logs/Sully vs. Cassius.txt"},
        {"/logs/A vs. B.txt", "/logs/A vs. B.txt"},
        {"/logs/mine.log", "/logs/mine.log.txt"},
        {"/logs/title.match", "/logs/title.match.txt"},
        {"/logs/mine.txt.bak", "/logs/mine.txt.bak.txt"},
        {"/logs/mine.", "/logs/mine.txt"},
        {"/my.logs/mine", "/my.logs/mine.txt"}, // a dot in a folder is not an extension
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(completedSavePath(c.typed, text), c.saved) << c.typed;
    // The scripted dialog answers as the real one would.
    ScriptedDialogs dialogs;
    dialogs.saveAsNext("/logs/mine");
    EXPECT_EQ(dialogs.saveFile(nullptr, "/logs", text), std::optional<QString>("/logs/mine.txt"));
    EXPECT_EQ(completedSavePath("/logs/mine", "Pictures|*.jpg;*.jpeg|All|*"), "/logs/mine.jpg");
    EXPECT_EQ(completedSavePath("/logs/mine.JPEG", "Pictures|*.jpg;*.jpeg|All|*"),
              "/logs/mine.JPEG");
    EXPECT_EQ(completedSavePath("/logs/mine", "All|*"), "/logs/mine");
}

// A file dialog names its job in its title and offers the suggested name;
// one given no title is the game's.
TEST(Dialogs, FileDialogsAreTitledForTheirJobAndOfferAName) {
    QTemporaryDir folder;
    const struct {
        QString title;
        QString suggested;
        QString shownTitle;
    } cases[] = {
        {"Save the Match Log", "Ace vs. Bo 2026-12-17.txt", "Save the Match Log"},
        {"", "", "Slamvale"},
    };
    for (const auto& c : cases) {
        QString title;
        QString name;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name = edit->text();
            dialog->reject();
        });
        QtDialogs dialogs;
        EXPECT_EQ(dialogs.saveFile(nullptr, folder.path(), "Text Files (*.txt)|*.txt", c.title,
                                   c.suggested),
                  std::nullopt);
        EXPECT_EQ(title, c.shownTitle);
        EXPECT_EQ(name, c.suggested);
    }
    ScriptedDialogs scripted;
    scripted.saveFile(nullptr, "/logs", "Text Files (*.txt)|*.txt", "Save the Match Log", "x.txt");
    scripted.openFile(nullptr, "/home", "Roster Packs (*.zip)|*.zip");
    ASSERT_EQ(scripted.asked().size(), 2u);
    EXPECT_EQ(scripted.asked()[0].title, "Save the Match Log");
    EXPECT_EQ(scripted.asked()[0].suggestedName, "x.txt");
    EXPECT_EQ(scripted.asked()[1].title, "Slamvale");
}

// Runs `inspect` on the message box as soon as it is up, then answers it.
void whileTheBoxIsUp(const std::function<void(QMessageBox*)>& inspect) {
    QTimer::singleShot(0, [inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(box);
        if (QApplication::activeModalWidget() == box)
            box->done(QMessageBox::Ok);
    });
}

TEST(Dialogs, MessageBoxesStandInTheMiddleOfTheGameWindowOrTheScreen) {
    QtDialogs dialogs;
    Screen game("game", 11910, 8520);
    game.setAttribute(Qt::WA_DeleteOnClose, false);

    // Before the first screen is up (the start-up errors): the screen's middle.
    QPoint centre;
    QString title;
    whileTheBoxIsUp([&](QMessageBox* box) {
        centre = box->frameGeometry().center();
        title = box->windowTitle();
    });
    dialogs.notice(&game, "The database for Slamvale is not in the same directory.");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((centre - area.center()).manhattanLength(), 4);
    EXPECT_EQ(title, "Slamvale");

    game.move(0, 0);
    game.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&game));
    for (QWidget* parent : {static_cast<QWidget*>(&game), static_cast<QWidget*>(nullptr)}) {
        whileTheBoxIsUp([&](QMessageBox* box) { centre = box->frameGeometry().center(); });
        dialogs.question(parent, "Are you sure?");
        EXPECT_LE((centre - game.frameGeometry().center()).manhattanLength(), 4);
    }
}

TEST(Dialogs, AMessageBoxWhoseWindowGoesWhileItIsUpIsFreedOnce) {
    QtDialogs dialogs;
    QPointer<Screen> window = new Screen("rules", 5130, 1830);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    QTimer::singleShot(0, [window] { delete window.data(); });
    dialogs.notice(window, "You must choose at least one victory condition.");
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace slamvale::ui
