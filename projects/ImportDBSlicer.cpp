#include "projects/ImportDBSlicer.h"

#include <iostream>

#include "viewer/OgreViewer.h"

// MISSING: the detailed import itself (opening, chooser, transfer); for now the object only goes.
ImportDBSlicer::ImportDBSlicer(const QString& fileName, OgreViewer*)
{
    std::cout << "ImportDBSlicer" << " : the import from " << fileName.toStdString() << " is not available. Ignored."
              << std::endl;
    deleteLater();
}
