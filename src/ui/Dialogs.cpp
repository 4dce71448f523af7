#include "ui/Dialogs.h"

#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

namespace slamvale::ui {

namespace {
const QString kTitle = QStringLiteral("Slamvale");

// The game's own medal instead of the platform's stock icons, which look out
// of place on the arena screens, and plain buttons like every screen's.
// Drawn for the screen's pixel ratio so it stays sharp on HiDPI displays.
void setArenaIcon(QMessageBox& box, const QString& picture) {
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    constexpr int kIconSize = 48;
    const qreal ratio = box.devicePixelRatioF();
    const BuiltinPicture icon(picture);
    if (icon.isNull())
        return;
    QPixmap pixmap = icon.render(QSize(kIconSize, kIconSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    box.setIconPixmap(pixmap);
}

// A message box that stands in the middle of the game's window, or of the
// screen when no game window is up yet (the start-up errors).
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, kTitle, text, buttons, parent), anchor_(dialogAnchor(parent)) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // settles the box's size
        centreOver(this, anchor_);
    }

private:
    QPointer<QWidget> anchor_;
};

// Runs a box on the heap: should its parent window go while it is up, the
// parent deletes it, and a box on the stack would then be freed twice.
QMessageBox::StandardButton runBox(QMessageBox::Icon icon, const QString& picture,
                                   const QString& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton, QWidget* parent) {
    QPointer<QMessageBox> box = new CentredMessageBox(icon, text, buttons, parent);
    setArenaIcon(*box, picture);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    // Escape never consents.
    if (buttons.testFlag(QMessageBox::No))
        box->setEscapeButton(QMessageBox::No);
    const int answer = box->exec();
    delete box.data();
    return static_cast<QMessageBox::StandardButton>(answer);
}

// The file kinds the game's dialogs list under their own names: the system's
// (an Access "JET database" for .mdb) mean nothing to a player.
class GameFileKinds : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        const QString suffix = info.suffix().toLower();
        if (info.isFile() && suffix == QLatin1String("mdb"))
            return QStringLiteral("Roster");
        if (info.isFile() && suffix == QLatin1String("zip"))
            return QStringLiteral("Zip file");
        if (info.isFile() && suffix == QLatin1String("txt"))
            return QStringLiteral("Text file");
        return QFileIconProvider::type(info);
    }
};

} // namespace

const QAbstractFileIconProvider& gameFileKinds() {
    static const GameFileKinds kinds;
    return kinds;
}

namespace {

// Runs a file dialog to its end and deletes it (unless its parent went first):
// the file chosen, or nothing when the player cancelled.
std::optional<QString> runFileDialog(QPointer<QFileDialog> dialog, const QString& startFolder,
                                     const QString& suggestedName = {}) {
    // The kinds are named before the folder is read: what was read is kept.
    dialog->setIconProvider(const_cast<QAbstractFileIconProvider*>(&gameFileKinds()));
    dialog->setDirectory(startFolder);
    // After the folder, so that the name is offered in it.
    if (!suggestedName.isEmpty())
        dialog->selectFile(suggestedName);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QStringList chosen = dialog ? dialog->selectedFiles() : QStringList();
    delete dialog.data();
    if (!accepted || chosen.isEmpty())
        return std::nullopt;
    return chosen.constFirst();
}

} // namespace

void QtDialogs::notice(QWidget* parent, const QString& text) {
    runBox(QMessageBox::NoIcon, QStringLiteral("message-notice"), text, QMessageBox::Ok,
           QMessageBox::NoButton, parent);
}

void QtDialogs::information(QWidget* parent, const QString& text) {
    runBox(QMessageBox::Information, QStringLiteral("message-info"), text, QMessageBox::Ok,
           QMessageBox::NoButton, parent);
}

void QtDialogs::goodNews(QWidget* parent, const QString& text) {
    runBox(QMessageBox::NoIcon, QStringLiteral("message-goodnews"), text, QMessageBox::Ok,
           QMessageBox::NoButton, parent);
}

bool QtDialogs::question(QWidget* parent, const QString& text) {
    return runBox(QMessageBox::Question, QStringLiteral("message-question"), text,
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, parent) == QMessageBox::Yes;
}

bool QtDialogs::riskyQuestion(QWidget* parent, const QString& text) {
    return runBox(QMessageBox::Question, QStringLiteral("message-question"), text,
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No, parent) == QMessageBox::Yes;
}

QString fileDialogTitle(const QString& title) {
    return title.isEmpty() ? kTitle : title;
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const QString& startFolder,
                                           const QString& filter, const QString& title,
                                           const QString& suggestedName) {
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent, fileDialogTitle(title), QString(), qtFilterFrom(filter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Replacing an existing log is the player's own choice.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    const std::optional<QString> chosen = runFileDialog(dialog, startFolder, suggestedName);
    if (!chosen)
        return std::nullopt;
    return completedSavePath(*chosen, filter);
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& startFolder,
                                           const QString& filter, const QString& title) {
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent, fileDialogTitle(title), QString(), qtFilterFrom(filter));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, startFolder);
}

QString completedSavePath(const QString& path, const QString& filter) {
    if (path.isEmpty())
        return path;
    // The extensions the filter names: "*.txt" gives "txt".
    static const QRegularExpression extension(QStringLiteral(R"(\*\.([A-Za-z0-9]+))"));
    QStringList extensions;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 1; i < parts.size(); i += 2)
        for (auto it = extension.globalMatch(parts[i]); it.hasNext();)
            extensions << it.next().captured(1);
    if (extensions.isEmpty())
        return path;
    // Only the filter's own extensions count: the dot in "A vs. B" makes none.
    for (const QString& known : extensions)
        if (path.endsWith(QLatin1Char('.') + known, Qt::CaseInsensitive))
            return path;
    QString completed = path;
    if (!completed.endsWith(QLatin1Char('.')))
        completed += QLatin1Char('.');
    return completed + extensions.constFirst();
}

QString qtFilterFrom(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!description.contains(QLatin1Char('(')))
            description += QStringLiteral(" (") + patterns + QLatin1Char(')');
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}

void ScriptedDialogs::notice(QWidget*, const QString& text) {
    asked_.push_back({Kind::Notice, text, {}, false, false, {}, {}, false});
}

void ScriptedDialogs::information(QWidget*, const QString& text) {
    asked_.push_back({Kind::Notice, text, {}, false, false, {}, {}, true});
}

void ScriptedDialogs::goodNews(QWidget*, const QString& text) {
    asked_.push_back({Kind::Notice, text, {}, true, false, {}, {}, false});
}

bool ScriptedDialogs::question(QWidget*, const QString& text) {
    return answer(text, false);
}

bool ScriptedDialogs::riskyQuestion(QWidget*, const QString& text) {
    return answer(text, true);
}

bool ScriptedDialogs::answer(const QString& text, bool defaultNo) {
    asked_.push_back({Kind::Question, text, {}, false, defaultNo, {}, {}, false});
    if (answers_.empty())
        return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

std::optional<QString> ScriptedDialogs::saveFile(QWidget*, const QString& startFolder,
                                                 const QString& filter, const QString& title,
                                                 const QString& suggestedName) {
    asked_.push_back(
        {Kind::SaveFile, startFolder, filter, false, false, fileDialogTitle(title), suggestedName,
         false});
    if (savePaths_.empty())
        return std::nullopt;
    const SaveAnswer answer = savePaths_.front();
    savePaths_.pop_front();
    if (!answer.chosen)
        return std::nullopt;
    return completedSavePath(answer.path, filter);
}

QStringList ScriptedDialogs::notices() const {
    QStringList out;
    for (const auto& a : asked_)
        if (a.kind == Kind::Notice)
            out << a.text;
    return out;
}

QStringList ScriptedDialogs::questions() const {
    QStringList out;
    for (const auto& a : asked_)
        if (a.kind == Kind::Question)
            out << a.text;
    return out;
}

} // namespace slamvale::ui

namespace slamvale::ui {

std::optional<QString> ScriptedDialogs::openFile(QWidget*, const QString& startFolder,
                                                 const QString& filter, const QString& title) {
    asked_.push_back(
        {Kind::OpenFile, startFolder, filter, false, false, fileDialogTitle(title), {}, false});
    if (openPaths_.empty())
        return std::nullopt;
    QString path = openPaths_.front();
    openPaths_.pop_front();
    return path;
}

} // namespace slamvale::ui
