#include "screens/reports/LogFiles.h"

#include "ui/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <utility>

namespace slamvale {

namespace {

const QString kExtension = QStringLiteral(".txt");

QString decode(const QByteArray& bytes) {
    // A stateful decoder holds back a character cut in two at the end of the
    // bytes read instead of calling it an error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        decoded = QString::fromLatin1(bytes);
    QString text;
    text.reserve(decoded.size() + decoded.size() / kLongestShownLine);
    int lineLength = 0;
    for (QChar c : std::as_const(decoded)) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r') {
            lineLength = 0;
        } else if (c.isLowSurrogate()) {
            ++lineLength; // room was made for it with the half before it
        } else {
            // A character beyond the first plane (most emoji) is two units:
            // a break goes before it, never between its halves.
            const int width = c.isHighSurrogate() ? 2 : 1;
            if (lineLength + width > kLongestShownLine) {
                text += QLatin1Char('\n');
                lineLength = 0;
            }
            ++lineLength;
        }
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f);
        text += control && u != u'\t' && u != u'\n' && u != u'\r'
                    ? QChar(QChar::ReplacementCharacter)
                    : c;
    }
    return text;
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kKilobyte = 1024;
    constexpr qint64 kMegabyte = 1024 * kKilobyte;
    if (bytes < kMegabyte)
        return QString::number((bytes + kKilobyte / 2) / kKilobyte) + QStringLiteral(" KB");
    return QString::number(static_cast<double>(bytes) / kMegabyte, 'f', 1) + QStringLiteral(" MB");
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
        // Qt counts a link to a device as a file; a log is a regular file.
        if (!ui::isRegularFile(folder.filePath(name)))
            continue;
        logs.push_back(LogFile{name.left(name.size() - kExtension.size()), name});
    }
    return logs;
}

LogText readLogText(const QString& path, qint64 limit) {
    LogText result;
    if (!ui::isRegularFile(path))
        return result; // a pipe or a device would hold the screen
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
        result.text.prepend(
            QStringLiteral("[This log is too long to show whole: here are its first "
                           "%1 of %2.]\n\n")
                .arg(sizeText(bytes.size()), sizeText(result.fileSize)));
    }
    return result;
}

} // namespace slamvale
