#include "app/CachedIconStyle.h"

#include <QApplication>
#include <QStyleOption>

CachedIconStyle::CachedIconStyle() : QProxyStyle(nullptr) {}

QIcon CachedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    // The standard icons differ only by the layout direction (the arrows), the
    // application's or the option's; the icon theme never changes while the program runs.
    const bool rightToLeft = QApplication::layoutDirection() == Qt::RightToLeft;
    const bool optionRightToLeft = option != nullptr && option->direction == Qt::RightToLeft;
    const quint64 key = (quint64(icon) << 2) | (rightToLeft ? 2u : 0u) | (optionRightToLeft ? 1u : 0u);
    auto found = icons.constFind(key);
    if (found != icons.constEnd())
        return *found;
    const QIcon made = QProxyStyle::standardIcon(icon, option, widget);
    icons.insert(key, made);
    return made;
}

void installApplicationStyle() { QApplication::setStyle(new CachedIconStyle()); }
