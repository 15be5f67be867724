#pragma once

#include <string>

#include <QImage>

class OgreViewer;
class QWidget;


// Renders the viewer's render window and reads its frame back (saved as a PNG too).
QImage grabViewer(OgreViewer* viewer, const std::string& pngName);

// Where a scene point lands in grabViewer's image of that viewer (pixels).
QPoint projectToImage(OgreViewer* viewer, float x, float y, float z);

// True when every pixel of the image has one colour.
bool isUniform(const QImage& image);

// Writes a binary STL cube of `size` millimetres with a corner at the origin (12 facets).
void writeCubeStl(const std::string& path, float size);
