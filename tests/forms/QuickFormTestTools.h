#pragma once

// Small tools shared by the tests of the quick form and of the G-code editor form.
#include <set>
#include <utility>

#include <QImage>
#include <QString>
#include <QTranslator>

namespace formtesttools {

// Records every text looked up, with its context, and translates nothing.
class RecordingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (context != nullptr && sourceText != nullptr)
            asked.insert({QString::fromUtf8(context), QString::fromUtf8(sourceText)});
        return QString();
    }
    bool isEmpty() const override { return false; }
    mutable std::set<std::pair<QString, QString>> asked;
};

// Distinct colours on a grid of every `step`-th pixel, counting stops at `enough`: a picture
// of a form with texts and frames has many, a blank one one or two.
inline size_t colourCount(const QImage& image, int step, size_t enough)
{
    const QImage plain = image.convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < plain.height() && colours.size() < enough; y += step)
        for (int x = 0; x < plain.width() && colours.size() < enough; x += step)
            colours.insert(plain.pixel(x, y));
    return colours.size();
}

}  // namespace formtesttools
