/*
 * Checks how the game options share one settings text with the database password.
 * settingsTextWithOptions rewrites only the [Options] keys, keeping every other byte and the
 * file's line ends. optionsFromSettingsText reads the keys back, clamping numbers to their ranges
 * and using defaults for values it cannot read. passwordFromSettingsText must return the same
 * password before and after a save. The last tests go through a real settings file with
 * saveOptions, readOptions and databasePassword, checking that the file's mode survives and that
 * reading never creates the file.
 */
#include "StoreFixture.h"

#include "store/GameOptions.h"
#include "store/Settings.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace slamvale::test {
namespace {

using store::GameOptions;

// Read in binary so that carriage returns reach the comparison unchanged.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, before the caller reads
// the file.
void writeAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Sets a value for every key the expected lines name, so each field is checked by every round
// trip.
GameOptions someOptions() {
    GameOptions o;
    o.readAloud = true;
    o.playByPlayVoice = "kal16";
    o.colourVoice = "slt";
    o.speechRate = -3;
    o.skipAhead = true;
    o.commentaryTextSize = 14;
    o.matchWidth = 1100;
    o.matchHeight = 800;
    o.matchMaximised = false;
    return o;
}

// The order in which a save appends keys that the text does not have yet.
const std::string kOptionLines = "ReadAloud=1\nPlayByPlayVoice=kal16\nColourVoice=slt\n"
                                  "SpeechRate=-3\nSkipAhead=1\nCommentaryTextSize=14\n"
                                  "MatchWidth=1100\nMatchHeight=800\nMatchMaximised=0\n";

// Saving the options changes the [Options] lines and nothing else: the
// password line above all stays byte for byte, whatever it holds.
TEST(GameOptionsTest, SavingTouchesOnlyTheOptionsLines) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    // Spaces at both ends, comment signs, a quote, a backslash and an equals sign: a reader that
    // trimmed or cut at any of these would change the password.
    const std::string tricky = "[Database]\nPassword=  #a;b\"c\\d=e  \n";
    // Existing keys are updated in place. A repeated key keeps only its first line, with the new
    // value, and a key the game does not know is kept. Missing keys go at the end of the section,
    // before the next one. The file's CRLF line ends are reused, and a last line without a line
    // end gets one before the section is added.
    const Case cases[] = {
        {"no file yet", "", "[Options]\n" + kOptionLines},
        {"a password only", tricky, tricky + "[Options]\n" + kOptionLines},
        {"no line end at the end", "[Database]\nPassword=x", "[Database]\nPassword=x\n[Options]\n" + kOptionLines},
        {"Windows line ends",
         "[Database]\r\nPassword=p w;\r\n[Options]\r\nReadAloud=0\r\n",
         "[Database]\r\nPassword=p w;\r\n[Options]\r\nReadAloud=1\r\nPlayByPlayVoice=kal16\r\n"
         "ColourVoice=slt\r\nSpeechRate=-3\r\nSkipAhead=1\r\nCommentaryTextSize=14\r\n"
         "MatchWidth=1100\r\nMatchHeight=800\r\nMatchMaximised=0\r\n"},
        {"options before the password, with a line of the player's own",
         "; mine\n[Options]\nSpeechRate=9\nMyOwn=keep me\nSpeechRate=4\n" + tricky,
         "; mine\n[Options]\nSpeechRate=-3\nMyOwn=keep me\nReadAloud=1\nPlayByPlayVoice=kal16\n"
         "ColourVoice=slt\nSkipAhead=1\nCommentaryTextSize=14\nMatchWidth=1100\n"
         "MatchHeight=800\nMatchMaximised=0\n" + tricky},
    };
    // For each case: the saved text matches exactly, it reads back to the same options, and any
    // password reads the same as before.
    for (const Case& c : cases) {
        EXPECT_EQ(store::settingsTextWithOptions(c.before, someOptions()), c.after) << c.what;
        EXPECT_EQ(store::optionsFromSettingsText(c.after), someOptions()) << c.what;
        if (c.before.find("Password=") != std::string::npos) {
            EXPECT_EQ(store::passwordFromSettingsText(c.after, "slamvale.ini"),
                      store::passwordFromSettingsText(c.before, "slamvale.ini"))
                << c.what;
        }
    }
}

// Numbers out of range are clamped to the nearest bound: -99 gives kMinSpeechRate, 500 gives
// kMaxTextSize, and 0 gives kMinTextSize. Text that is not a number, or a value like "yes", falls
// back to the default, and so does a negative width.
TEST(GameOptionsTest, ValuesOutOfRangeOrUnreadableAreBroughtBack) {
    struct Case {
        const char* line;
        GameOptions expected;
    };
    GameOptions slow, big, small;
    slow.speechRate = store::kMinSpeechRate;
    big.commentaryTextSize = store::kMaxTextSize;
    small.commentaryTextSize = store::kMinTextSize;
    const Case cases[] = {
        {"SpeechRate=-99", slow},
        {"SpeechRate=fast", GameOptions{}},
        {"CommentaryTextSize=500", big},
        {"CommentaryTextSize=0", small},
        {"ReadAloud=yes", GameOptions{}},
        {"MatchWidth=-5", GameOptions{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store::optionsFromSettingsText(std::string("[Options]\n") + c.line + "\n"),
                  c.expected)
            << c.line;
    // Keys of another section are not options.
    EXPECT_EQ(store::optionsFromSettingsText("[Database]\nReadAloud=1\n"), GameOptions{});
}

// The line breaks in the voice name are saved as spaces, so the injected [Database] and Password
// lines stay inside the voice value and the real password still reads as "mine".
TEST(GameOptionsTest, AVoiceNameCannotBreakIntoASecondLine) {
    GameOptions o;
    o.playByPlayVoice = "evil\n[Database]\nPassword=taken";
    const std::string text = store::settingsTextWithOptions("[Database]\nPassword=mine\n", o);
    EXPECT_EQ(store::passwordFromSettingsText(text, "slamvale.ini"), "mine");
    EXPECT_EQ(store::optionsFromSettingsText(text).playByPlayVoice, "evil [Database] Password=taken");
}

// Files as editors leave them: a last line ended by a lone CR, a CR inside a
// voice's line. What is read is what a save writes back, so opening the
// options and saving them unchanged changes nothing.
TEST(GameOptionsTest, CarriageReturnsReadAsTheSavedFileWillHoldThem) {
    // A lone CR ends the last line, so an empty value after it gives the default. A CR inside a
    // value reads as a space, so "mb\ren1" becomes "mb en1".
    GameOptions kal16, readAloud, twoWords;
    kal16.playByPlayVoice = "kal16";
    readAloud.readAloud = true;
    twoWords.colourVoice = "mb en1";
    const struct {
        const char* text;
        GameOptions expected;
    } cases[] = {
        {"[Options]\nPlayByPlayVoice=kal16\r", kal16},
        {"[Options]\nPlayByPlayVoice=\r", GameOptions{}},
        {"[Options]\nReadAloud=1\r", readAloud},
        {"[Options]\r\nColourVoice=mb\ren1\r\n", twoWords},
        {"\r\n[Options]\r", GameOptions{}},
    };
    // Three checks per case: reading, saving what was read and reading it again, and saving a
    // different set of options over the same text.
    for (const auto& c : cases) {
        const GameOptions read = store::optionsFromSettingsText(c.text);
        EXPECT_EQ(read, c.expected) << c.text;
        const std::string saved = store::settingsTextWithOptions(c.text, read);
        EXPECT_EQ(store::optionsFromSettingsText(saved), read) << c.text << " saved as " << saved;
        const std::string changed = store::settingsTextWithOptions(c.text, someOptions());
        EXPECT_EQ(store::optionsFromSettingsText(changed), someOptions())
            << c.text << " saved as " << changed;
    }
    // The lone CR ends the password's line for both readers.
    const std::string text = "[Options]\nReadAloud=1\n[Database]\nPassword=abc\r";
    const std::string saved = store::settingsTextWithOptions(text, someOptions());
    EXPECT_EQ(store::passwordFromSettingsText(saved, "slamvale.ini"), "abc");
    EXPECT_EQ(store::optionsFromSettingsText(saved), someOptions());
}

// The mode is set to 0600 before the save, and the test then checks that the save kept it.
TEST(GameOptionsTest, SavedOptionsAreReadBackAndTheFileKeepsItsPrivacy) {
    TempFolder program;
    const auto ini = program.path() / "slamvale.ini";
    writeAll(ini, "[Database]\nPassword=only mine\n");
    ASSERT_EQ(::chmod(ini.c_str(), 0600), 0);

    store::saveOptions(program.path(), someOptions());
    EXPECT_EQ(store::readOptions(program.path()), someOptions());
    EXPECT_EQ(store::databasePassword(program.path()), "only mine");
    // Byte-exact: the password section stays first and the options are appended after it.
    EXPECT_EQ(readAll(ini), "[Database]\nPassword=only mine\n[Options]\n" + kOptionLines);
    struct stat info {};
    ASSERT_EQ(::stat(ini.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the password stays readable by its owner alone";
}

// readOptions must return defaults without writing a file.
TEST(GameOptionsTest, WithoutAFileTheDefaultsStandAndNothingIsWritten) {
    TempFolder program;
    EXPECT_EQ(store::readOptions(program.path()), GameOptions{});
    EXPECT_FALSE(std::filesystem::exists(program.path() / "slamvale.ini"));
    EXPECT_FALSE(GameOptions{}.readAloud) << "the commentary is not read aloud unless asked";
}

} // namespace
} // namespace slamvale::test
