// Build-time helper: draws a built-in SVG at one size into raw pixels, so the
// game can show its large pictures (backgrounds, banners) without drawing or
// decoding anything while a screen opens.
// Usage: slamvale-rasterize <in.svg> <out.raw|out.png> <width> <height>
// A name ending in ".png" gets a PNG file (the desktop's icons); any other
// gets the raw form below.
// The file: "SVRAW1\0", a byte that is 1 when every pixel is opaque (else 0),
// width and height as 32-bit little-endian numbers, then the rows of
// premultiplied ARGB32 pixels in the machine's byte order.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: slamvale-rasterize <in.svg> <out.raw|out.png> <width> <height>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
    if (!renderer.isValid()) {
        std::fprintf(stderr, "slamvale-rasterize: %s is not a picture it can draw\n", argv[1]);
        return 1;
    }
    QImage image(QString::fromLatin1(argv[3]).toInt(), QString::fromLatin1(argv[4]).toInt(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    const QString outName = QString::fromLocal8Bit(argv[2]);
    if (outName.endsWith(QLatin1String(".png"))) {
        if (!image.save(outName, "PNG")) {
            std::fprintf(stderr, "slamvale-rasterize: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    QFile out(outName);
    const auto le32 = [](quint32 v) {
        const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                               char(v >> 24)};
        return QByteArray(bytes, 4);
    };
    bool opaque = true;
    for (int y = 0; y < image.height() && opaque; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width() && opaque; ++x)
            opaque = qAlpha(row[x]) == 255;
    }
    QByteArray data("SVRAW1\0", 7);
    data += char(opaque ? 1 : 0);
    data += le32(quint32(image.width())) + le32(quint32(image.height()));
    for (int y = 0; y < image.height(); ++y)
        data.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size()) {
        std::fprintf(stderr, "slamvale-rasterize: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
