#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QPainter;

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
// sizes the screens show most are drawn at build time and shown straight from
// the program's memory; any other size is drawn from the SVG when first asked
// for and then kept. The SVG is read through Qt's image plugin, so nothing of
// it is loaded with the program.
class BuiltinPicture {
public:
    BuiltinPicture() = default;
    explicit BuiltinPicture(const QString& name);
    // True for a default picture and for a name the resources do not hold.
    bool isNull() const { return path_.isEmpty(); }
    const QString& name() const { return name_; }
    // A fresh drawing at `size` pixels (transparent if it cannot be drawn).
    QPixmap render(QSize size) const;
    // The drawing at `size` (in device pixels for `ratio`), drawn once and
    // then kept: drawing a detailed SVG on every repaint is slow.
    QPixmap cached(QSize size, qreal ratio = 1.0) const;
    // Draws the picture stretched over `target`, without copying a
    // build-time drawing.
    void paint(QPainter& painter, const QRect& target, qreal ratio) const;
    // Whether paint() at that size leaves no pixel of `target` uncovered or
    // see-through, so what lies below need not be drawn first.
    bool coversOpaquely(QSize size, qreal ratio) const;
    QSize naturalSize() const;

private:
    QString name_;
    QString path_;
};

// A wrestling style's sign as a medal for a portrait's corner: wings for
// "Aerial", scales "Balanced", a fist "Brawler", a bolt "Power" and a gear
// "Technical" (any letter case). A null picture for any other text.
BuiltinPicture styleMedal(const QString& style);
// The same by the style's code in the roster (0 Aerial to 4 Technical).
BuiltinPicture styleMedal(int styleCode);

// A picture control: shows a photo or a built-in drawing stretched to its size.
// Its key tells what it shows, so two controls can be compared and one can copy
// another's picture.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap, const QString& key);
    void setBuiltin(const BuiltinPicture& picture);
    // Copies the picture and its medal.
    void copyFrom(const PictureBox& other);
    void clearPicture();

    // A medal over the lower left corner of whatever picture is shown (none
    // for a null one). A wrestler's style is drawn here when he is shown,
    // never painted into his photo, so it follows the style he has now.
    void setMedal(const BuiltinPicture& medal);
    const BuiltinPicture& medal() const { return medal_; }
    // Where the medal goes in a box of `size`: the same spot at every size.
    static QRect medalRect(QSize size);

    // Loads a media file; on a missing file or folder shows `blank` instead.
    // A file that will not decode leaves the box empty, never showing the
    // picture it showed before (another wrestler's). Returns what happened.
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
    BuiltinPicture medal_;
    QString key_;
};

} // namespace slamvale::ui
