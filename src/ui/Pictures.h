#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QSvgRenderer;

namespace slamvale::ui {

// The media folders beside the program.
inline constexpr const char* kWrestlersFolder = "wrestlers";
inline constexpr const char* kBeltsFolder = "belts";
inline constexpr const char* kAnnouncersFolder = "announcers";
inline constexpr const char* kSoundsFolder = "sounds";
inline constexpr const char* kMusicFolder = "music";
inline constexpr const char* kLogsFolder = "logs";

// A file name as the store keeps it: no folder part and no way out of the
// media folder. Anything else is treated as missing.
bool isBareFileName(const QString& name);

// programDir/folder/file, with the platform's separators.
QString mediaPath(const QString& programDir, const QString& folder, const QString& file);

enum class PictureStatus {
    Loaded,
    Missing, // the file or its folder does not exist (or the name is not a bare name)
    Failed,  // it exists but could not be read as a picture
};

struct LoadedPicture {
    QPixmap pixmap;
    PictureStatus status = PictureStatus::Missing;
};

LoadedPicture loadMediaPicture(const QString& programDir, const QString& folder,
                               const QString& file);

// A built-in picture from the game's resources (":/images/<name>.svg"). The
// drawing is read the first time it is needed: most screens show only the
// sizes drawn at build time and never parse the SVG at all. Copies share it.
class BuiltinPicture {
public:
    BuiltinPicture() = default;
    explicit BuiltinPicture(const QString& name);
    // True for a default picture and for a name the resources do not hold.
    bool isNull() const { return !drawing_; }
    const QString& name() const { return name_; }
    QPixmap render(QSize size) const;
    // The drawing at `size` (in device pixels for `ratio`), drawn once and
    // then kept: drawing a detailed SVG on every repaint is slow.
    QPixmap cached(QSize size, qreal ratio = 1.0) const;
    QSize naturalSize() const;

private:
    struct Drawing;
    // The drawing, parsed on first use; null if it cannot be drawn.
    QSvgRenderer* renderer() const;

    QString name_;
    std::shared_ptr<Drawing> drawing_;
};

// A picture control: shows a photo or a built-in drawing stretched to its size.
// Its key tells what it shows, so two controls can be compared and one can copy
// another's picture.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap, const QString& key);
    void setBuiltin(const BuiltinPicture& picture);
    void copyFrom(const PictureBox& other);
    void clearPicture();

    // Loads a media file; on a missing file or folder shows `blank` instead.
    // Another failure leaves the picture as it was. Returns what happened.
    PictureStatus loadOr(const QString& programDir, const QString& folder, const QString& file,
                         const BuiltinPicture& blank);

    const QString& key() const { return key_; }
    bool showsSameAs(const PictureBox& other) const { return key_ == other.key_; }
    bool hasPicture() const { return !key_.isEmpty(); }
    QPixmap currentPixmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    BuiltinPicture builtin_;
    QString key_;
};

} // namespace slamvale::ui
