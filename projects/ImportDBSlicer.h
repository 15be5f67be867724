#pragma once

#include <QObject>
#include <QString>

class OgreViewer;

// The import of detailed profiles from another database file into the viewer's database. It
// has no parent object and runs on its own; the caller keeps no pointer.
class ImportDBSlicer : public QObject {
    Q_OBJECT
public:
    ImportDBSlicer(const QString& fileName, OgreViewer* viewer);
};
