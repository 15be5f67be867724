#pragma once

#include <QString>

// The file dialogs' filter of the mesh files the importer reads: one filter for every form,
// so a typed name of any of them is taken.
inline QString meshFileFilter()
{
    return QStringLiteral("Mesh files (*.stl *.obj *.gltf *.glb)");
}
