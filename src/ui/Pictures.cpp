#include "ui/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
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

BuiltinPicture::BuiltinPicture(const QString& name)
    : name_(name),
      renderer_(std::make_shared<QSvgRenderer>(QStringLiteral(":/images/") + name +
                                               QStringLiteral(".svg"))) {
    if (!renderer_->isValid())
        renderer_.reset();
}

QPixmap BuiltinPicture::render(QSize size) const {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (renderer_) {
        QPainter painter(&pixmap);
        renderer_->render(&painter);
    }
    return pixmap;
}

QSize BuiltinPicture::naturalSize() const {
    return renderer_ ? renderer_->defaultSize() : QSize();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureBox::setPixmap(const QPixmap& pixmap, const QString& key) {
    pixmap_ = pixmap;
    svg_.reset();
    key_ = key;
    update();
}

void PictureBox::setBuiltin(const BuiltinPicture& picture) {
    pixmap_ = QPixmap();
    svg_ = picture.renderer();
    key_ = QStringLiteral("builtin:") + picture.name();
    update();
}

void PictureBox::copyFrom(const PictureBox& other) {
    pixmap_ = other.pixmap_;
    svg_ = other.svg_;
    key_ = other.key_;
    update();
}

void PictureBox::clearPicture() {
    pixmap_ = QPixmap();
    svg_.reset();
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
    if (svg_) {
        QPixmap pixmap(size());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg_->render(&painter);
        return pixmap;
    }
    return pixmap_;
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (svg_)
        svg_->render(&painter, QRectF(rect()));
    else if (!pixmap_.isNull())
        painter.drawPixmap(rect(), pixmap_);
}

} // namespace slamvale::ui
