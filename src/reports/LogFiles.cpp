#include "reports/LogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

namespace slamvale {

namespace {

const QString kExtension = QStringLiteral(".txt");

QString decode(const QByteArray& bytes) {
    // A stateful decoder holds back a character cut in two at the end of the
    // bytes read instead of calling it an error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f);
        if (control && u != u'\t' && u != u'\n' && u != u'\r')
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QString sizeText(qint64 bytes) {
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QList<LogFile> listLogFiles(const QString& logsFolder) {
    QList<LogFile> logs;
    const QDir folder(logsFolder);
    if (!folder.exists())
        return logs;
    // Files only: no folders, and nothing like a pipe or a device that could
    // stall the screen when it is opened.
    const QStringList names = folder.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.size() <= kExtension.size() || !name.endsWith(kExtension, Qt::CaseInsensitive))
            continue;
        logs.push_back(LogFile{name.left(name.size() - kExtension.size()), name});
    }
    return logs;
}

LogText readLogText(const QString& path, qint64 limit) {
    LogText result;
    const QFileInfo info(path);
    if (!info.isFile())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.fileSize = file.size();
    const QByteArray bytes = file.read(limit);
    if (bytes.isEmpty() && result.fileSize > 0)
        return result; // it would not read
    result.read = true;
    result.truncated = result.fileSize > bytes.size() || !file.atEnd();
    result.text = decode(bytes);
    if (result.truncated) {
        result.text.prepend(QStringLiteral("[This log is too long to show whole: here are its first "
                                           "%1 of %2.]\n\n")
                                .arg(sizeText(bytes.size()), sizeText(result.fileSize)));
    }
    return result;
}

} // namespace slamvale
