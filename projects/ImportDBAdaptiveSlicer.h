#pragma once

#include <QObject>
#include <QString>

class OgreViewer;

// The import of adaptive profiles from another database file into the viewer's database. It
// has no parent object and runs on its own; the caller keeps no pointer.
class ImportDBAdaptiveSlicer : public QObject {
    Q_OBJECT
public:
    ImportDBAdaptiveSlicer(const QString& fileName, OgreViewer* viewer);
};
