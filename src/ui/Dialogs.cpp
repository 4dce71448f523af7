#include "ui/Dialogs.h"

#include "ui/Pictures.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>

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
} // namespace

void QtDialogs::notice(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, parent);
    setArenaIcon(box, QStringLiteral("message-notice"));
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    setArenaIcon(box, QStringLiteral("message-question"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const QString& startFolder,
                                           const QString& filter) {
    QFileDialog dialog(parent, kTitle, startFolder, qtFilterFrom(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The name is used exactly as typed: no extension is added behind the player's back,
    // and replacing an existing log is the player's own choice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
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
    asked_.push_back({Kind::Notice, text, {}});
}

bool ScriptedDialogs::question(QWidget*, const QString& text) {
    asked_.push_back({Kind::Question, text, {}});
    if (answers_.empty())
        return false;
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

std::optional<QString> ScriptedDialogs::saveFile(QWidget*, const QString& startFolder,
                                                 const QString& filter) {
    asked_.push_back({Kind::SaveFile, startFolder, filter});
    if (savePaths_.empty())
        return std::nullopt;
    const SaveAnswer answer = savePaths_.front();
    savePaths_.pop_front();
    if (!answer.chosen)
        return std::nullopt;
    return answer.path;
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
