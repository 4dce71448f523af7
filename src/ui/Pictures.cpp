/*
 * Loads pictures from the program's media folders and draws the game's built-in pictures. A media
 * file is checked, read into memory and decoded, and the result carries a status that tells a
 * missing file apart from a failed one. A built-in picture is drawn from a build-time raw raster
 * of exactly the pixel size needed when one exists, or else from its SVG resource. Rasters are
 * kept in a static hash and drawn pixmaps in QPixmapCache. PictureBox holds either a loaded pixmap
 * or a built-in picture, and can draw a style medal over the bottom-left corner.
 */
#include "ui/Pictures.h"

#include "ui/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>

#include <algorithm>
#include <cmath>

namespace slamvale::ui {

// The check refuses empty names, "." and "..", any separator, and any ".." inside the name, so
// even "a..b.png" is refused.
bool isBareFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    return !name.contains(QLatin1String(".."));
}

QString mediaPath(const QString& programDir, const QString& folder, const QString& file) {
    return QDir::toNativeSeparators(programDir + QLatin1Char('/') + folder + QLatin1Char('/') +
                                    file);
}

LoadedPicture loadMediaPicture(const QString& programDir, const QString& folder,
                               const QString& file) {
    LoadedPicture result;
    // A refused name returns the result untouched, just as a path that is not a regular file does.
    if (!isBareFileName(file))
        return result;
    const QString path = mediaPath(programDir, folder, file);
    // Anything but a regular file (a FIFO, a device) counts as no file and is
    // never opened; the picture is decoded from memory.
    if (!isRegularFile(path))
        return result;
    std::optional<QByteArray> bytes = readRegularFile(path);
    // A regular file that cannot be read counts as Failed, unlike an absent file.
    if (!bytes) {
        result.status = PictureStatus::Failed;
        return result;
    }
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The picture format comes from the file's bytes, not from its extension.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        result.status = PictureStatus::Failed;
        return result;
    }
    result.pixmap = QPixmap::fromImage(image);
    result.status = PictureStatus::Loaded;
    return result;
}

namespace {

// The raster header is 16 bytes: a 7-byte tag, an opacity byte at offset 7, then the width at
// offset 8 and the height at offset 12, both little-endian.
constexpr qsizetype kRasterHeader = 16;

// Reads a build-time drawing; see rasterize/Rasterize.cpp for its layout.
QImage readRaster(const QString& path, QSize pixels) {
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    const QByteArray data =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                      qsizetype(resource.size()))
            : resource.uncompressedData();
    // le32 is only reached after the size check in the condition below, because || stops early, so
    // it never reads past the data.
    const auto le32 = [&data](qsizetype at) {
        const auto* b = reinterpret_cast<const uchar*>(data.constData() + at);
        return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    };
    // The size must match exactly: an 80x80 drawing must be 16 + 80*80*4 = 25616 bytes.
    if (data.size() < kRasterHeader || !data.startsWith(QByteArrayView("SVRAW1\0", 7)) ||
        int(le32(8)) != pixels.width() || int(le32(12)) != pixels.height() ||
        data.size() != kRasterHeader + qsizetype(pixels.width()) * pixels.height() * 4)
        return {};
    // The eighth byte says every pixel is opaque: such a drawing is copied,
    // not blended, onto the window.
    const bool opaque = data.at(7) == 1;
    const QImage image(reinterpret_cast<const uchar*>(data.constData() + kRasterHeader),
                       pixels.width(), pixels.height(), pixels.width() * 4,
                       opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // Uncompressed resources live as long as the program and can be shown as
    // they are; decompressed bytes die with `data`, so those are copied.
    return resource.compressionAlgorithm() == QResource::NoCompression ? image : image.copy();
}

// The build-time drawing of `name` at exactly `pixels`, or a null image.
// Looked up once per name and size: the screens ask on every repaint.
QImage rasterFor(const QString& name, QSize pixels) {
    // Misses are stored as null images too, so a size with no raster is not looked up again.
    static QHash<QString, QImage> found;
    const QString path =
        QStringLiteral(":/raster/%1-%2x%3.raw").arg(name).arg(pixels.width()).arg(pixels.height());
    const auto known = found.constFind(path);
    if (known != found.constEnd())
        return *known;
    return *found.insert(path, readRaster(path, pixels));
}

// The SVG drawn at exactly `pixels`, or a null image.
QImage drawSvg(const QString& path, QSize pixels) {
    QImageReader reader(path);
    // The SVG is rendered directly at the pixel size it needs, rather than being drawn at one size
    // and scaled afterwards.
    reader.setScaledSize(pixels);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

BuiltinPicture::BuiltinPicture(const QString& name) : name_(name) {
    const QString path = QStringLiteral(":/images/") + name + QStringLiteral(".svg");
    // path_ stays empty when no SVG resource of that name exists.
    if (QFileInfo::exists(path))
        path_ = path;
}

QPixmap BuiltinPicture::render(QSize size) const {
    // When there is no drawing, the result is a transparent pixmap of the size asked for, so
    // callers still get a pixmap of the expected size.
    const QImage drawn = isNull() || size.isEmpty() ? QImage() : drawSvg(path_, size);
    if (!drawn.isNull())
        return QPixmap::fromImage(drawn);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap BuiltinPicture::cached(QSize size, qreal ratio) const {
    if (isNull() || size.isEmpty())
        return {};
    // The cache key uses device pixels: 100x100 at a ratio of 1.5 is stored as 150x150.
    const QSize pixels = size * ratio;
    const QString key =
        QStringLiteral("slamvale:%1:%2x%3").arg(name_).arg(pixels.width()).arg(pixels.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Drawn at build time for the sizes the screens use.
    QImage drawn = rasterFor(name_, pixels);
    if (drawn.isNull())
        drawn = drawSvg(path_, pixels);
    if (drawn.isNull())
        return {};
    pixmap = QPixmap::fromImage(std::move(drawn));
    // Setting the ratio makes the pixmap draw at its logical size on HiDPI screens.
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void BuiltinPicture::paint(QPainter& painter, const QRect& target, qreal ratio) const {
    if (isNull() || target.isEmpty())
        return;
    // A raster of exactly the target size is drawn directly, bypassing the pixmap cache; any other
    // size goes through cached.
    const QImage raster = rasterFor(name_, target.size() * ratio);
    if (!raster.isNull())
        painter.drawImage(target, raster);
    else
        painter.drawPixmap(target, cached(target.size(), ratio));
}

bool BuiltinPicture::coversOpaquely(QSize size, qreal ratio) const {
    if (isNull() || size.isEmpty())
        return false;
    const QImage raster = rasterFor(name_, size * ratio);
    // Only a raster marked opaque qualifies, because it is built as RGB32, which has no alpha
    // channel. A picture drawn from its SVG never qualifies.
    return !raster.isNull() && !raster.hasAlphaChannel();
}

QSize BuiltinPicture::naturalSize() const {
    // The size is read from the SVG without rendering it.
    return isNull() ? QSize() : QImageReader(path_).size();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureBox::setPixmap(const QPixmap& pixmap, const QString& key) {
    pixmap_ = pixmap;
    // The built-in picture is reset so that paintEvent falls through to the pixmap.
    builtin_ = BuiltinPicture();
    key_ = key;
    update();
}

void PictureBox::setBuiltin(const BuiltinPicture& picture) {
    pixmap_ = QPixmap();
    builtin_ = picture;
    key_ = QStringLiteral("builtin:") + picture.name();
    update();
}

void PictureBox::copyFrom(const PictureBox& other) {
    pixmap_ = other.pixmap_;
    builtin_ = other.builtin_;
    medal_ = other.medal_;
    key_ = other.key_;
    update();
}

void PictureBox::setMedal(const BuiltinPicture& medal) {
    medal_ = medal;
    update();
}

QRect PictureBox::medalRect(QSize size) {
    // A 72-pixel medal centred 44 pixels from the left and 46 from the bottom
    // of a 300-pixel portrait, scaled with the box: big enough to read on
    // the 80-pixel tag partners, clear of the face on the large pictures.
    const double scale = size.width() / 300.0;
    // For example, an 80-pixel-wide box gives a scale of about 0.267, so the medal has a side of
    // 19 at x 2, with its top 22 pixels above the bottom edge.
    const int side = std::max(1, int(std::lround(72 * scale)));
    return QRect(int(std::lround(8 * scale)), size.height() - int(std::lround(82 * scale)), side,
                 side);
}

// The match ignores letter case, and the resource name is lower case: "POWER" gives "medal-power".
// An unknown style gives a null picture.
BuiltinPicture styleMedal(const QString& style) {
    static const QStringList styles = {QStringLiteral("Aerial"), QStringLiteral("Balanced"),
                                       QStringLiteral("Brawler"), QStringLiteral("Power"),
                                       QStringLiteral("Technical")};
    for (const QString& known : styles)
        if (style.compare(known, Qt::CaseInsensitive) == 0)
            return BuiltinPicture(QStringLiteral("medal-") + known.toLower());
    return {};
}

BuiltinPicture styleMedal(int styleCode) {
    static const char* const styles[] = {"Aerial", "Balanced", "Brawler", "Power", "Technical"};
    // Codes 0 to 4 follow the order of the list: code 3 gives "medal-power".
    if (styleCode < 0 || styleCode > 4)
        return {};
    return styleMedal(QString::fromLatin1(styles[styleCode]));
}

void PictureBox::clearPicture() {
    pixmap_ = QPixmap();
    builtin_ = BuiltinPicture();
    key_.clear();
    update();
}

PictureStatus PictureBox::loadOr(const QString& programDir, const QString& folder,
                                 const QString& file, const BuiltinPicture& blank) {
    LoadedPicture loaded = loadMediaPicture(programDir, folder, file);
    // A missing file shows the blank built-in picture, while a file that cannot be decoded leaves
    // the box empty.
    switch (loaded.status) {
    case PictureStatus::Loaded:
        setPixmap(loaded.pixmap, QStringLiteral("file:") + folder + QLatin1Char('/') + file);
        break;
    case PictureStatus::Missing:
        setBuiltin(blank);
        break;
    case PictureStatus::Failed:
        clearPicture();
        break;
    }
    return loaded.status;
}

QPixmap PictureBox::currentPixmap() const {
    // A built-in picture is handed out as drawn by cached at the box's logical size.
    return builtin_.isNull() ? pixmap_ : builtin_.cached(size());
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!builtin_.isNull())
        builtin_.paint(painter, rect(), devicePixelRatioF());
    else if (!pixmap_.isNull())
        painter.drawPixmap(rect(), pixmap_);
    // The medal is painted after the picture so that it sits on top of it.
    if (hasPicture() && !medal_.isNull())
        medal_.paint(painter, medalRect(size()), devicePixelRatioF());
}

} // namespace slamvale::ui
