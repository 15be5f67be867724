#include "projects/ImportDBAdaptiveSlicer.h"

#include <iostream>

#include "viewer/OgreViewer.h"

// MISSING: the adaptive import itself (opening, chooser, transfer); for now the object only goes.
ImportDBAdaptiveSlicer::ImportDBAdaptiveSlicer(const QString& fileName, OgreViewer*)
{
    std::cout << "ImportDBAdaptiveSlicer" << " : the import from " << fileName.toStdString() << " is not available. Ignored."
              << std::endl;
    deleteLater();
}
