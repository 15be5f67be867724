#pragma once

// Item types of the mesh trees (the viewer's and the slicer dialogs').
enum TreeItemKind : int {
    TreeItemMeshFile = 1,
    TreeItemMeshInstance = 2,
    TreeItemGroup = 3,
    TreeItemWipeTower = 6,
};
