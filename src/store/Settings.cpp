#include "store/Settings.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace slamvale::store {

std::string databasePassword(const std::filesystem::path& programDir) {
    const auto file = programDir / kSettingsFileName;
    const QSettings settings(QString::fromStdString(file.string()), QSettings::IniFormat);
    const QVariant value = settings.value(
        QString::fromUtf8(kPasswordKey.data(), static_cast<qsizetype>(kPasswordKey.size())));
    // An unquoted comma makes the INI reader split the value into a list; the
    // password is the text as written.
    const QString text = value.typeId() == QMetaType::QStringList
                             ? value.toStringList().join(QLatin1Char(','))
                             : value.toString();
    if (text.isEmpty()) {
        return std::string(kDefaultDatabasePassword);
    }
    return text.toStdString();
}

} // namespace slamvale::store
