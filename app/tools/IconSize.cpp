// Build tool: the program's icon at one of the sizes a desktop's icon theme asks for.
// Usage: iconsize <source.png> <size> <output.png>
// A larger picture (the theme's next size up) is scaled down smoothly; a smaller one is
// centred on a transparent square of the size, never scaled up.
#include <iostream>

#include <QImage>
#include <QPainter>
#include <QString>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "Usage: iconsize <source.png> <size> <output.png>\n";
        return 2;
    }
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (!isNumber || size <= 0 || source.isNull()) {
        std::cerr << "iconsize: cannot read " << argv[1] << " or the size " << argv[2] << "\n";
        return 1;
    }
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
        const QImage picture = source.width() > size || source.height() > size
                                   ? source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   : source;
        QPainter painter(&icon);
        painter.drawImage((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    }
    if (!icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::cerr << "iconsize: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
