#pragma once

// Media files are read only when they are regular files. A FIFO, a socket or
// a device among the pictures or sounds (or a link to one) would block the
// game for good the moment it is opened, or read without end.

#include <QByteArray>
#include <QString>

#include <optional>

namespace slamvale::ui {

// The largest media file the game reads whole (a long theme in high quality
// is well below it).
inline constexpr qint64 kMaxMediaBytes = qint64(256) * 1024 * 1024;

// Whether `path` is, or links to, a regular file.
bool isRegularFile(const QString& path);

// The whole file, when `path` is (or links to) a regular file of at most
// `maxBytes` that can be read; nothing otherwise. Never blocks: the file is
// opened without waiting and checked on the open handle, so nothing can be
// swapped in between the check and the read.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes = kMaxMediaBytes);

} // namespace slamvale::ui
