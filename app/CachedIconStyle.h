#pragma once
// The application's style: the platform's own, with its standard icons made once.
// Every button box asks its style for the icons of its buttons, and the standard style
// decodes each icon's image files anew on every call; the many dialogs of a plate tab
// would read the same few files hundreds of times.
#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class CachedIconStyle : public QProxyStyle {
public:
    CachedIconStyle();
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<quint64, QIcon> icons;
};

// Gives the application the caching style; called once the QApplication exists.
void installApplicationStyle();
