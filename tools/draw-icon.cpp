// SPDX-License-Identifier: MIT
// Draws the application icon IDR_MAINFRAME into KbdUpdate/res/icon at every size the
// program ships. The PNGs are committed; run this only to change the picture:
//   cmake --build build --target draw-icon &&
//       QT_QPA_PLATFORM=offscreen build/tools/draw-icon KbdUpdate/res/icon
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// A keyboard on a blue tile with an upward arrow: the tool that updates a keyboard.
QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);

    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    tile.setColorAt(1, QColor(0x1f, 0x4e, 0x9a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    painter.setBrush(QColor(0xf4, 0xf6, 0xfa));
    painter.drawRoundedRect(QRectF(8, 30, 48, 26), 5, 5);
    painter.setBrush(QColor(0x2b, 0x3a, 0x55));
    const bool small = size < 32;
    const int columns = small ? 4 : 7;
    const double keyPitch = 40.0 / columns;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < columns; ++column)
            painter.drawRect(QRectF(12 + column * keyPitch, 34 + row * 7, keyPitch - 2, 4.5));
    painter.drawRect(QRectF(20, 48, 24, 4.5));

    QPainterPath arrow;
    arrow.moveTo(32, 5);
    arrow.lineTo(45, 17);
    arrow.lineTo(37, 17);
    arrow.lineTo(37, 26);
    arrow.lineTo(27, 26);
    arrow.lineTo(27, 17);
    arrow.lineTo(19, 17);
    arrow.closeSubpath();
    painter.setBrush(QColor(0x7c, 0xe0, 0x8a));
    painter.drawPath(arrow);
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-icon <output directory>\n");
        return 2;
    }
    for (int size : {16, 24, 32, 48, 256}) {
        const QString path = QStringLiteral("%1/IDR_MAINFRAME_%2.png").arg(argv[1]).arg(size);
        if (!DrawIcon(size).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
