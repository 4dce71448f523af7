#include "ui/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSvgRenderer>

namespace slamvale::ui {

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
    if (!isBareFileName(file))
        return result;
    const QString path = mediaPath(programDir, folder, file);
    if (!QFileInfo(path).isFile())
        return result;
    QImageReader reader(path);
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

// The build-time drawing of `name` at exactly `pixels`, or a null image.
QImage rasterFor(const QString& name, QSize pixels) {
    const QResource resource(
        QStringLiteral(":/raster/%1-%2x%3.raw").arg(name).arg(pixels.width()).arg(pixels.height()));
    if (!resource.isValid())
        return {};
    const QByteArray data =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                      qsizetype(resource.size()))
            : resource.uncompressedData();
    constexpr qsizetype header = 16;
    const auto le32 = [&data](qsizetype at) {
        const auto* b = reinterpret_cast<const uchar*>(data.constData() + at);
        return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    };
    if (data.size() < header || !data.startsWith(QByteArrayView("SVRAW1\0\0", 8)) ||
        int(le32(8)) != pixels.width() || int(le32(12)) != pixels.height() ||
        data.size() != header + qsizetype(pixels.width()) * pixels.height() * 4)
        return {};
    const QImage image(reinterpret_cast<const uchar*>(data.constData() + header), pixels.width(),
                       pixels.height(), pixels.width() * 4, QImage::Format_ARGB32_Premultiplied);
    // Uncompressed resources live as long as the program and can be shown as
    // they are; decompressed bytes die with `data`, so those are copied.
    return resource.compressionAlgorithm() == QResource::NoCompression ? image : image.copy();
}

} // namespace

struct BuiltinPicture::Drawing {
    QString path;
    bool parsed = false;
    std::unique_ptr<QSvgRenderer> renderer;
};

BuiltinPicture::BuiltinPicture(const QString& name) : name_(name) {
    const QString path = QStringLiteral(":/images/") + name + QStringLiteral(".svg");
    if (QFileInfo::exists(path))
        drawing_ = std::make_shared<Drawing>(Drawing{path, false, nullptr});
}

QSvgRenderer* BuiltinPicture::renderer() const {
    if (!drawing_)
        return nullptr;
    if (!drawing_->parsed) {
        drawing_->parsed = true;
        auto renderer = std::make_unique<QSvgRenderer>(drawing_->path);
        if (renderer->isValid())
            drawing_->renderer = std::move(renderer);
    }
    return drawing_->renderer.get();
}

QPixmap BuiltinPicture::render(QSize size) const {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (QSvgRenderer* drawing = renderer()) {
        QPainter painter(&pixmap);
        drawing->render(&painter);
    }
    return pixmap;
}

QPixmap BuiltinPicture::cached(QSize size, qreal ratio) const {
    if (!drawing_ || size.isEmpty())
        return {};
    const QSize pixels = size * ratio;
    const QString key =
        QStringLiteral("slamvale:%1:%2x%3").arg(name_).arg(pixels.width()).arg(pixels.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Drawn at build time for the sizes the screens use.
    QImage raster = rasterFor(name_, pixels);
    if (!raster.isNull()) {
        pixmap = QPixmap::fromImage(std::move(raster));
        pixmap.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }
    QSvgRenderer* drawing = renderer();
    if (!drawing)
        return {};
    pixmap = QPixmap(pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing->render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QSize BuiltinPicture::naturalSize() const {
    const QSvgRenderer* drawing = renderer();
    return drawing ? drawing->defaultSize() : QSize();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureBox::setPixmap(const QPixmap& pixmap, const QString& key) {
    pixmap_ = pixmap;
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
    key_ = other.key_;
    update();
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
    switch (loaded.status) {
    case PictureStatus::Loaded:
        setPixmap(loaded.pixmap, QStringLiteral("file:") + folder + QLatin1Char('/') + file);
        break;
    case PictureStatus::Missing:
        setBuiltin(blank);
        break;
    case PictureStatus::Failed:
        break;
    }
    return loaded.status;
}

QPixmap PictureBox::currentPixmap() const {
    return builtin_.isNull() ? pixmap_ : builtin_.cached(size());
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!builtin_.isNull())
        painter.drawPixmap(rect(), builtin_.cached(size(), devicePixelRatioF()));
    else if (!pixmap_.isNull())
        painter.drawPixmap(rect(), pixmap_);
}

} // namespace slamvale::ui
