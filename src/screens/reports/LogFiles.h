#pragma once

// The saved match logs: the text files of the logs folder, listed and read for
// the log viewer. Nothing here ever writes, moves or deletes a file.

#include <QList>
#include <QString>

namespace slamvale {

struct LogFile {
    QString shownName; // the file name without its ".txt"
    QString fileName;  // the file's own name in the folder
};

// The folder's plain files whose names end in ".txt" (in any letter case),
// in no particular order. A missing folder has none.
QList<LogFile> listLogFiles(const QString& logsFolder);

// How much of a log the viewer shows: a match log runs to some tens of
// kilobytes, and a text box takes half a megabyte of short lines in a
// fraction of a second.
inline constexpr qint64 kLogShownBytes = 512 * 1024;
// A text box lays out a line as a whole: a megabyte without a line break (a
// file that is no log) would hold the screen for minutes. Longer lines are
// broken after this many characters.
inline constexpr int kLongestShownLine = 2000;

struct LogText {
    bool read = false;      // false: the file could not be opened or read
    QString text;           // what to show
    bool truncated = false; // only the beginning is shown
    qint64 fileSize = 0;
};

// Reads at most `limit` bytes of the file as text. UTF-8 where the bytes are
// UTF-8, else one character per byte (Latin-1), so any file shows something;
// control characters other than tab and line breaks show as U+FFFD, and lines
// longer than kLongestShownLine are broken. A longer file shows its beginning
// under a note that says so.
LogText readLogText(const QString& path, qint64 limit = kLogShownBytes);

} // namespace slamvale
