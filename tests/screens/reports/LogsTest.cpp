/*
 * Exercises the match logs screen and the readLogText function behind it, against a real logs
 * folder under the fixture's program directory. The fixture helpers create that folder, write raw
 * files into it, open the screen through openLogsScreen and click list items as a user would, so
 * each selection goes through real mouse and key events. The tests pin down which folder entries
 * count as logs, how their names are shown and sorted, and that each selection rereads its file.
 * They also cover unreadable, non-UTF-8, huge and very wide files, and check that viewing never
 * changes anything in the folder.
 */
#include "screens/reports/frmLogs.h"

#include "FilePermissions.h"
#include "ReportsFixture.h"
#include "app/GameScreens.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace slamvale {
namespace {

// The read-only box must show this text whenever the list is empty, compared whole, so any change
// to its wording or line breaks fails the first test.
const QString kHint = QStringLiteral(
    "You currently do not have any match logs saved.\n\nOnce completing a match, you will have "
    "the option to save a log of the action from that match. To view a log in this window, it "
    "must be saved as a text file and placed inside of the 'logs' folder.");

class LogsTest : public test::ReportsFixture {
protected:
    // mkpath also succeeds when the folder already exists, so writeLog can call this before every
    // file.
    void makeLogs() { ASSERT_TRUE(QDir(programDir()).mkpath("logs")); }

    // Writes raw bytes with no text conversion, so tests control line endings and encoding
    // exactly; the QFile destructor closes and flushes the file before the screen reads it.
    void writeLog(const QString& name, const QByteArray& content) {
        makeLogs();
        QFile file(folder("logs") + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // openLogsScreen hands back a more general type, hence the cast; showing the screen gives the
    // list real geometry for the clicks in pick.
    frmLogs* open() {
        auto* screen = static_cast<frmLogs*>(openLogsScreen(session_));
        screen->show();
        return screen;
    }

    // Clicks the centre of the one item whose text matches exactly, through the list's viewport,
    // so the selection change reaches the screen by the same path as a user's click; a missing or
    // duplicated name fails here with the name printed.
    static void pick(frmLogs& screen, const QString& name) {
        const auto found = screen.lstLogs->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect at = screen.lstLogs->visualItemRect(found.front());
        QTest::mouseClick(screen.lstLogs->viewport(), Qt::LeftButton, {}, at.center());
    }

    // Every file of the logs folder with its size, time and content.
    QStringList snapshot() const {
        QStringList entries;
        // Hidden and system entries are included so that any extra file the viewer might leave,
        // even a dot file, changes the snapshot.
        QDirIterator it(folder("logs"),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            QFile file(path);
            QByteArray hash;
            // A file that cannot be opened keeps an empty hash instead of failing, so its name,
            // size and time are still recorded.
            if (file.open(QIODevice::ReadOnly))
                hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
            entries << info.fileName() + " " + QString::number(info.size()) + " " +
                           info.lastModified().toString(Qt::ISODateWithMs) + " " + hash;
        }
        // Sorting makes the result independent of the order in which QDirIterator visits entries.
        entries.sort();
        return entries;
    }
};

TEST_F(LogsTest, AnEmptyOrMissingFolderShowsTheHint) {
    // The first pass runs with no logs folder at all, the second with an empty one; each pass
    // opens its own screen and deletes it at the end.
    for (const bool folderExists : {false, true}) {
        if (folderExists)
            makeLogs();
        frmLogs* screen = open();
        EXPECT_EQ(screen->windowTitle(), "Slamvale: Match Logs");
        EXPECT_EQ(screen->lstLogs->count(), 0);
        EXPECT_EQ(screen->lblTotal->text(), "Total Match Logs:");
        EXPECT_EQ(screen->txtLog->toPlainText(), kHint);
        EXPECT_TRUE(screen->txtLog->isReadOnly());
        // Looking never makes the folder.
        EXPECT_EQ(QDir(folder("logs")).exists(), folderExists);
        delete screen;
    }
}

TEST_F(LogsTest, ListsTextFilesWithoutTheirExtensionIgnoringCase) {
    // The CRLF written here is expected back as a single newline below, so reading normalises line
    // endings.
    writeLog("Match 1.txt", "Ring side: one\r\n");
    writeLog("beta bout.txt", "beta");
    writeLog("Alpha Clash.txt", "alpha");
    writeLog("zeta.txt", "zeta");
    writeLog("notes.md", "not a log");
    writeLog("no extension", "not a log");
    writeLog(".hidden.txt", "not shown");
    // A directory whose name ends in .txt must not be listed either.
    ASSERT_TRUE(QDir(folder("logs")).mkdir("folder.txt"));
    // Nothing that is not a regular file: opening one would hold the screen.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder("logs") + "/pipe.txt").constData(), 0600), 0);
    // The link to the pipe must also be left out, so the check has to look at what a link points
    // to, not only at the link itself.
    ASSERT_TRUE(QFile::link(folder("logs") + "/pipe.txt", folder("logs") + "/linked.txt"));
    // A link to /dev/zero, which never runs out of bytes, must also be left out.
    ASSERT_TRUE(QFile::link("/dev/zero", folder("logs") + "/device.txt"));
    frmLogs* screen = open();
    // Only the four regular .txt files remain, shown without .txt and sorted without regard to
    // case (A, b, M, z); the .md file, the file with no extension and the dot file are left out.
    EXPECT_EQ(screen->lstLogs->names(),
              (QStringList{"Alpha Clash", "beta bout", "Match 1", "zeta"}));
    EXPECT_EQ(screen->lblTotal->text(), "Total Match Logs: 4");
    // The first log is selected and shown at once.
    EXPECT_EQ(screen->lstLogs->currentRow(), 0);
    EXPECT_EQ(screen->txtLog->toPlainText(), "alpha");

    pick(*screen, "Match 1");
    EXPECT_EQ(screen->txtLog->toPlainText(), "Ring side: one\n");
    // Picked again after another log, it opens Match 1.txt again.
    pick(*screen, "zeta");
    // The file is replaced on disk while the screen is open, and the new text must show, so each
    // selection reads the file again instead of keeping an earlier copy.
    ASSERT_TRUE(QFile::remove(folder("logs") + "/Match 1.txt"));
    writeLog("Match 1.txt", "Ring side: rewritten");
    pick(*screen, "Match 1");
    EXPECT_EQ(screen->txtLog->toPlainText(), "Ring side: rewritten");
}

TEST_F(LogsTest, EachSelectionReplacesTheText) {
    writeLog("First.txt", "first log");
    writeLog("Second.txt", "second log");
    writeLog("Third.txt", "third log");
    frmLogs* screen = open();
    // Third is picked twice, the second time after First, so returning to a log already seen must
    // show its text again.
    for (const auto& [name, text] :
         std::initializer_list<std::pair<QString, QString>>{{"Second", "second log"},
                                                            {"Third", "third log"},
                                                            {"First", "first log"},
                                                            {"Third", "third log"}}) {
        pick(*screen, name);
        EXPECT_EQ(screen->txtLog->toPlainText(), text) << name.toStdString();
    }
    // The keyboard selects as well.
    screen->lstLogs->setFocus();
    // Home and Down change the current row, and the box must follow them just as it follows
    // clicks.
    QTest::keyClick(screen->lstLogs, Qt::Key_Home);
    EXPECT_EQ(screen->txtLog->toPlainText(), "first log");
    QTest::keyClick(screen->lstLogs, Qt::Key_Down);
    EXPECT_EQ(screen->txtLog->toPlainText(), "second log");
}

TEST_F(LogsTest, NamesWithTxtInsideOrCapitalExtensionsOpenTheirOwnFile) {
    // Only the final .txt is taken off the shown name, so this file lists as "Match.txt notes" and
    // must still open itself, not Match notes.txt.
    writeLog("Match.txt notes.txt", "inside");
    // An upper-case extension also counts as a log and is stripped the same way.
    writeLog("LOUD.TXT", "capitals");
    writeLog("Match notes.txt", "a different log");
    frmLogs* screen = open();
    // "Match notes" comes before "Match.txt notes" because a space sorts before a dot.
    EXPECT_EQ(screen->lstLogs->names(), (QStringList{"LOUD", "Match notes", "Match.txt notes"}));
    pick(*screen, "Match.txt notes");
    EXPECT_EQ(screen->txtLog->toPlainText(), "inside");
    pick(*screen, "LOUD");
    EXPECT_EQ(screen->txtLog->toPlainText(), "capitals");
}

TEST_F(LogsTest, AnUnreadableOrVanishedFileLeavesTheBoxEmpty) {
    writeLog("A Readable.txt", "fine");
    writeLog("B Locked.txt", "secret");
    writeLog("C Gone.txt", "soon gone");
    frmLogs* screen = open();
    ASSERT_EQ(screen->lstLogs->names(), (QStringList{"A Readable", "B Locked", "C Gone"}));
    {
        const auto locked = std::filesystem::path((folder("logs") + "/B Locked.txt").toStdString());
        // noAccess exists only inside this block, around the one pick of the locked file.
        test::FilePermissions noAccess(locked, 0);
        pick(*screen, "B Locked");
        // Failing to open the file leaves an empty box, not the previous log's text and not a
        // message.
        EXPECT_EQ(screen->txtLog->toPlainText(), "");
    }
    pick(*screen, "A Readable");
    EXPECT_EQ(screen->txtLog->toPlainText(), "fine");
    // The file disappears after the list was built, so the list still offers it and picking it
    // must clear the box.
    ASSERT_TRUE(QFile::remove(folder("logs") + "/C Gone.txt"));
    pick(*screen, "C Gone");
    EXPECT_EQ(screen->txtLog->toPlainText(), "");
    EXPECT_TRUE(dialogs_.asked().empty()) << "nothing is ever reported";
}

TEST_F(LogsTest, TextThatIsNotUtf8OrNotTextStillShows) {
    // These bytes are not valid UTF-8, yet the expected string below shows they are still read as
    // text instead of being dropped.
    writeLog("Accents.txt", QByteArray("Caf\xe9 fight: Jos\xe9 wins"));
    // The explicit length 15 keeps the embedded NUL bytes, where the plain C-string constructor
    // would stop at the first one.
    writeLog("Binary.txt", QByteArray("\x89PNG\r\n\x1a\n\x00\x00 tail", 15));
    writeLog("Utf8.txt", QByteArray("Br\xc3\xb8nn vs \xc3\x85sa \xe2\x80\x94 clean"));
    frmLogs* screen = open();
    pick(*screen, "Accents");
    EXPECT_EQ(screen->txtLog->toPlainText(), QString::fromUtf8("Café fight: José wins"));
    pick(*screen, "Utf8");
    EXPECT_EQ(screen->txtLog->toPlainText(), QString::fromUtf8("Brønn vs Åsa — clean"));
    // Line breaks in the binary file are normalised as in text, and the expected string gives what
    // stands in for each byte that cannot be shown.
    pick(*screen, "Binary");
    EXPECT_EQ(screen->txtLog->toPlainText(),
              QString::fromUtf8("\xef\xbf\xbdPNG\n\xef\xbf\xbd\n\xef\xbf\xbd\xef\xbf\xbd tail"));
}

TEST_F(LogsTest, AHugeLogShowsItsBeginningWithANote) {
    // A line repeated to twice the size the box shows.
    const QByteArray line = "Pat Booth: And the crowd is on its feet!\r\n";
    QByteArray content;
    // The loop can overshoot by up to one line, so truncate brings the file to exactly twice the
    // limit.
    while (content.size() < 2 * kLogShownBytes)
        content += line;
    content.truncate(2 * kLogShownBytes);
    writeLog("Marathon.txt", content);
    frmLogs* screen = open();
    // Only the first kLogShownBytes bytes are expected; fromLatin1 gives the same text a UTF-8
    // reading would, because the repeated line is plain ASCII.
    QString expected = QString::fromLatin1(content.left(kLogShownBytes));
    // Both CRLF and a lone CR become a newline, matching how the screen normalises the part it
    // shows.
    expected.replace("\r\n", "\n").replace('\r', '\n');
    // The sizes in the note are fixed text, so this test holds only while kLogShownBytes is 512 KB
    // and the file is twice that.
    expected.prepend(
        "[This log is too long to show whole: here are its first 512 KB of 1.0 MB.]\n\n");
    EXPECT_EQ(screen->txtLog->toPlainText(), expected);
}

TEST(LogText, ReadsUpToTheLimitAndSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A two-byte character cut in half by the limit is held back, not garbled.
    file.write(QByteArray("abcd\xc3\xa9"
                          "fgh"));
    file.close();

    // A limit above the file size reads everything and leaves truncated false.
    const LogText whole = readLogText(path, 100);
    EXPECT_TRUE(whole.read);
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(whole.text, QString::fromUtf8("abcd\xc3\xa9"
                                            "fgh"));

    // A limit of 5 ends just after the first byte of the two-byte character, so that byte is
    // dropped and the text ends in abcd after the note and its blank line, while fileSize still
    // reports all 9 bytes.
    const LogText start = readLogText(path, 5);
    EXPECT_TRUE(start.read);
    EXPECT_TRUE(start.truncated);
    EXPECT_EQ(start.fileSize, 9);
    EXPECT_TRUE(start.text.endsWith("\n\nabcd")) << start.text.toStdString();
    EXPECT_TRUE(start.text.startsWith("[This log is too long to show whole"));

    // A file without line breaks is broken into lines a text box can lay out quickly.
    QFile wide(dir.path() + "/wide.txt");
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    // Writing L for kLongestShownLine, the 2L + 10 x's are expected back as lines of L, L and 10
    // characters, while "short" and a line of exactly L y's stay whole.
    wide.write(QByteArray(2 * kLongestShownLine + 10, 'x') + "\nshort\n" +
               QByteArray(kLongestShownLine, 'y'));
    wide.close();
    EXPECT_EQ(readLogText(dir.path() + "/wide.txt").text,
              QString(kLongestShownLine, 'x') + "\n" + QString(kLongestShownLine, 'x') + "\n" +
                  QString(10, 'x') + "\nshort\n" + QString(kLongestShownLine, 'y'));

    // An emoji is two units of text: where one would straddle the break, the
    // break comes before it, and no half of it shows as a stray mark.
    const QString party = QString::fromUtf8("\xf0\x9f\x8e\x89");
    QString emoji = "a";
    // The text is "a" plus L/2 + 5 emoji, which makes 1 + L + 10 units in all.
    for (int i = 0; i < kLongestShownLine / 2 + 5; ++i)
        emoji += party;
    QFile emojiFile(dir.path() + "/emoji.txt");
    ASSERT_TRUE(emojiFile.open(QIODevice::WriteOnly));
    emojiFile.write(emoji.toUtf8());
    emojiFile.close();
    // "a" and L/2 - 1 emoji fill 1 + 2(L/2 - 1) units, which is L - 1 when L is even; the next
    // emoji would end at L + 1, so the break comes before it and the 6 emoji left form the second
    // line.
    QString expected = "a" + party.repeated(kLongestShownLine / 2 - 1) + "\n" + party.repeated(6);
    EXPECT_EQ(readLogText(dir.path() + "/emoji.txt").text, expected);

    // A missing path and a directory both come back with read false, not with empty text.
    EXPECT_FALSE(readLogText(dir.path() + "/missing.txt").read);
    EXPECT_FALSE(readLogText(dir.path()).read) << "a folder is no log";
}

TEST_F(LogsTest, TheViewerNeverChangesAFile) {
    writeLog("One.txt", "one");
    writeLog("Two.txt", QByteArray("two\x00", 4));
    writeLog("Empty.txt", "");
    writeLog("other.dat", "data");
    // Taken before the screen opens, to compare with the folder once the screen is gone.
    const QStringList before = snapshot();
    registerGameScreens(session_);
    frmEnter* menu = showMainMenu(session_, nullptr);
    ASSERT_TRUE(menu);
    QTest::mouseClick(menu->cmdLogs, Qt::LeftButton);
    // Deferred deletes are flushed so that the window closed by the click is really gone before
    // the visible screen is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<frmLogs> screen = visibleWindow<frmLogs>();
    ASSERT_TRUE(screen);
    // Every log is opened, including the empty one and the one holding a NUL byte, so every file
    // goes through the viewer.
    for (const QString& name : screen->lstLogs->names())
        pick(*screen, name);
    // Back must delete the screen and bring the main menu back, which the next checks confirm
    // after deferred deletes run.
    QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(visibleWindow<frmEnter>());
    // Names, sizes, modification times and hashes must all match; other.dat shows that files which
    // are not logs are also left alone.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LogsTest, KeyboardOrderAndAccessibleNames) {
    writeLog("One.txt", "one");
    frmLogs* screen = open();
    // Starting at the list, three Tab presses are expected to reach the text box, then Back, then
    // the list again.
    EXPECT_EQ(tabRound(screen, screen->lstLogs, 3),
              (QList<QWidget*>{screen->txtLog, screen->cmdBack, screen->lstLogs}));
    // Each focusable control needs a name for screen readers; its object name is printed on
    // failure.
    for (QWidget* w :
         std::initializer_list<QWidget*>{screen->lstLogs, screen->txtLog, screen->cmdBack})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    // Escape from the text box goes back to the main menu.
    registerGameScreens(session_);
    // QPointer turns null when the screen is deleted, so the check below never touches a dangling
    // pointer.
    QPointer<frmLogs> guarded(screen);
    // Escape goes to the read-only text box, which must pass it on so the screen closes.
    QTest::keyClick(screen->txtLog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarded.isNull());
    EXPECT_TRUE(visibleWindow<frmEnter>());
}

} // namespace
} // namespace slamvale
