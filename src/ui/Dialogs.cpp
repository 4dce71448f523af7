#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace slamvale::ui {

namespace {
const QString kTitle = QStringLiteral("Slamvale");
}

void QtDialogs::notice(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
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
