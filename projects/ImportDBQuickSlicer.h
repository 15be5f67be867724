#pragma once

#include <QObject>
#include <QString>

class OgreViewer;

// The import of quick profiles from another database file into the viewer's database. It
// has no parent object and runs on its own; the caller keeps no pointer.
class ImportDBQuickSlicer : public QObject {
    Q_OBJECT
public:
    ImportDBQuickSlicer(const QString& fileName, OgreViewer* viewer);
};
