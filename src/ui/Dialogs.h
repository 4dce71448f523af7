#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QAbstractFileIconProvider;
class QWidget;

namespace slamvale::ui {

// Every message the game shows goes through here, so tests can answer them.
// All boxes are titled "Slamvale" and stand centred over the game's window
// (over the screen when no window is up yet).
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A notice with an OK button, for what went wrong or was refused: it
    // wears the red warning medal.
    virtual void notice(QWidget* parent, const QString& text) = 0;
    // A notice that only tells (a brand without wrestlers, the About box, a
    // pick the rules do not allow): the blue information medal, never the
    // red one, which is kept for what went wrong.
    virtual void information(QWidget* parent, const QString& text) { notice(parent, text); }
    // A notice that brings good news (a wrestler joins the roster): it wears
    // the game's star rather than the warning medal.
    virtual void goodNews(QWidget* parent, const QString& text) = 0;
    // A Yes/No question; only Yes consents. Yes is the default button.
    virtual bool question(QWidget* parent, const QString& text) = 0;
    // A Yes/No question whose Yes destroys something (a delete, quitting a
    // match): No is the default button and Escape's answer, so a stray Enter,
    // Space or Escape keeps what is there.
    virtual bool riskyQuestion(QWidget* parent, const QString& text) = 0;
    // A save-file dialog titled for its job ("Save the Match Log"; "Slamvale"
    // when no title is given), with `suggestedName` in its name box. `filter`
    // uses the "Description|*.ext" form. Returns the chosen path, or nothing
    // when the player cancels. A name that does not end in the filter's
    // extension gets it, as save dialogs do (see completedSavePath).
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& startFolder,
                                            const QString& filter, const QString& title = {},
                                            const QString& suggestedName = {}) = 0;
    // An open-file dialog for an existing file, titled like a save dialog;
    // nothing when the player cancels.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& startFolder,
                                            const QString& filter, const QString& title = {}) = 0;
};

// The real thing: message boxes and the file dialog.
class QtDialogs final : public Dialogs {
public:
    void notice(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    void goodNews(QWidget* parent, const QString& text) override;
    bool question(QWidget* parent, const QString& text) override;
    bool riskyQuestion(QWidget* parent, const QString& text) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& startFolder,
                                    const QString& filter, const QString& title = {},
                                    const QString& suggestedName = {}) override;
    std::optional<QString> openFile(QWidget* parent, const QString& startFolder,
                                    const QString& filter, const QString& title = {}) override;
};

// The title a file dialog shows: its job, or the game's name when it has none.
QString fileDialogTitle(const QString& title);

// What the file dialogs call each kind of file in their Type column: a
// roster or backup (.mdb) is "Roster", not the system's database name.
const QAbstractFileIconProvider& gameFileKinds();

// Converts "Text Files (*.txt)|*.txt" into Qt's "Text Files (*.txt)" form.
QString qtFilterFrom(const QString& filter);

// The path a save dialog returns for `path`: as it is when the file name ends
// in an extension of `filter` (in any letter case), else with the filter's
// first extension added: with "Text Files (*.txt)|*.txt", "logs/mine" and
// "logs/A vs. B" become "logs/mine.txt" and "logs/A vs. B.txt", while
// "logs/OLD.TXT" stays as it is.
QString completedSavePath(const QString& path, const QString& filter);

// Answers from a script and remembers what was asked. Questions without a
// scripted answer are answered No; save dialogs without one are cancelled. A
// scripted save path is completed like the real dialog's.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Notice, Question, SaveFile, OpenFile };
    struct Asked {
        Kind kind;
        QString text; // message text, or the start folder of a file dialog
        QString filter;
        bool goodNews;  // a notice with the star
        bool defaultNo; // a question whose default answer is No
        QString title;  // a file dialog's title, as shown
        QString suggestedName;
        bool information = false; // a notice with the information medal
    };

    void notice(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    void goodNews(QWidget* parent, const QString& text) override;
    bool question(QWidget* parent, const QString& text) override;
    bool riskyQuestion(QWidget* parent, const QString& text) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& startFolder,
                                    const QString& filter, const QString& title = {},
                                    const QString& suggestedName = {}) override;
    // Open dialogs without a scripted path are cancelled.
    std::optional<QString> openFile(QWidget* parent, const QString& startFolder,
                                    const QString& filter, const QString& title = {}) override;

    void openNext(const QString& path) { openPaths_.push_back(path); }
    void answerNext(bool yes) { answers_.push_back(yes); }
    void saveAsNext(const QString& path) { savePaths_.push_back({true, path}); }
    void cancelNextSave() { savePaths_.push_back({false, {}}); }

    const std::vector<Asked>& asked() const { return asked_; }
    QStringList notices() const;
    QStringList questions() const;
    void clear() { asked_.clear(); }

private:
    bool answer(const QString& text, bool defaultNo);

    std::deque<bool> answers_;
    struct SaveAnswer {
        bool chosen;
        QString path;
    };
    std::deque<SaveAnswer> savePaths_;
    std::deque<QString> openPaths_;
    std::vector<Asked> asked_;
};

} // namespace slamvale::ui
