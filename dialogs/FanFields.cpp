/*
 * Converts one fan field's text into the other's, writing only when the conversion succeeds.
 */
#include "dialogs/FanFields.h"

#include <QLineEdit>

#include "app/FieldChecks.h"

namespace fanfields {

void speedToPercentage(const QLineEdit* speed, QLineEdit* percentage)
{
    QString shown;
    if (fanPercentageOfSpeed(speed->text(), shown))
        percentage->setText(shown);
}

void percentageToSpeed(QLineEdit* percentage, QLineEdit* speed)
{
    if (!percentage->isModified())
        return;
    int value = 0;
    if (fanSpeedOfPercentage(percentage->text(), value))
        speed->setText(QString::number(value));
    // Reset even after a refused text, so leaving the field again without typing does not retry
    // it.
    percentage->setModified(false);
}

}  // namespace fanfields
