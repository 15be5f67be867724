#pragma once

#include <array>
#include <string>

#include <QImage>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class OgreViewer;
class QWidget;
namespace Ogre {
class SceneNode;
}


// Marks the slicer dialogs the viewer made as unmodified, so that closing it asks nothing
// (a dialog never opened is not made now).
void forgetSlicerDialogEdits(OgreViewer* viewer);

// Renders the viewer's render window and reads its frame back (saved as a PNG too).
QImage grabViewer(OgreViewer* viewer, const std::string& pngName);

// Where a scene point lands in grabViewer's image of that viewer (pixels).
QPoint projectToImage(OgreViewer* viewer, float x, float y, float z);

// True when every pixel of the image has one colour.
bool isUniform(const QImage& image);

// Writes a binary STL cube of `size` millimetres with a corner at the origin (12 facets).
void writeCubeStl(const std::string& path, float size);
// The same cube with its lowest corner at (x, y, z) millimetres.
void writeCubeStlAt(const std::string& path, float size, float x, float y, float z);
// Writes axis-aligned boxes (millimetres: x0, y0, z0, x1, y1, z1) as one binary STL, 12
// outward facets each, `title` in the header.
void writeBoxesStl(const std::string& path, const std::vector<std::array<float, 6>>& boxes, const char* title);
// Writes triangles (three corners in millimetres, in facet order) as one binary STL.
using StlTriangle = std::array<std::array<float, 3>, 3>;
void writeTrianglesStl(const std::string& path, const std::vector<StlTriangle>& triangles, const char* title);
// The 12 outward facets of an axis-aligned box (x0, y0, z0, x1, y1, z1).
std::vector<StlTriangle> boxTriangles(const std::array<float, 6>& box);

// Imports `files` onto the viewer's plate as its import does (arranged on the bed, centred),
// expecting `sha1s` and `sizes` when given; returns the new instance nodes in order.
std::vector<Ogre::SceneNode*> importOntoPlate(OgreViewer* viewer, const QStringList& files,
                                              const QStringList& sha1s = {},
                                              const std::vector<qulonglong>& sizes = {}, bool arrange = true);
