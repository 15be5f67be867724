#include "projects/ImportDBQuickSlicer.h"

#include <iostream>

#include "viewer/OgreViewer.h"

// MISSING: the quick import itself (opening, chooser, transfer); for now the object only goes.
ImportDBQuickSlicer::ImportDBQuickSlicer(const QString& fileName, OgreViewer*)
{
    std::cout << "ImportDBQuickSlicer" << " : the import from " << fileName.toStdString() << " is not available. Ignored."
              << std::endl;
    deleteLater();
}
