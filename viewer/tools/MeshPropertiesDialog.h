#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPoint>

class OgreViewer;
class QListWidgetItem;

namespace Ogre {
class ManualObject;
class MovableObject;
class SceneNode;
}  // namespace Ogre

namespace Ui {
class meshProperties;
}

// The red copy of one part of one mesh instance, in the viewer's scene.
struct PartHighlight {
    Ogre::ManualObject* object = nullptr;
    Ogre::SceneNode* node = nullptr;
    uint32_t part = 0;      // 0-based
    uint32_t entry = 0;     // mesh entry and instance when it was made (its name carries them)
    uint32_t instance = 0;
    Ogre::MovableObject* instanceObject = nullptr;  // the instance it copies; looked up again by exports
};

// The plate viewer's mesh properties window: counts, holes, parts, volume (mm^3) and area
// (mm^2) of the selected instance, part highlights with their material, and exports of the
// highlighted parts as binary STL or OBJ in millimetres. Instances are known by their
// first object; the viewer tells the dialog when one leaves the scene (`forgetInstance`).
// GUI thread only.
class MeshPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit MeshPropertiesDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MeshPropertiesDialog() override;

    // Follows the viewer's selection.
    void setViewer(OgreViewer* viewer);
    // Destroys the highlights of an instance leaving the scene and forgets its figures and
    // part items.
    void forgetInstance(Ogre::MovableObject* instance);
    // The exports into a named file; false (after a critical box naming the file) when it
    // cannot be written. The STL export writes no file when nothing is highlighted.
    bool exportSTL(const QString& fileName);
    bool exportOBJAll(const QString& fileName);

    Ui::meshProperties* ui = nullptr;  // owned
    OgreViewer* viewer = nullptr;
    std::map<Ogre::MovableObject*, std::pair<double, double>> measuresOf;  // mm^3, mm^2
    std::map<QListWidgetItem*, PartHighlight*> highlightOf;                 // records owned
    std::map<Ogre::MovableObject*, std::vector<QListWidgetItem*>> partItemsOf;  // items owned

signals:
    void modified();

public slots:
    void setModified(bool value);
    void setModified();
    void checkAll();
    void updateGUI();
    void updateSelectedMeshes(QListWidgetItem* item);
    void clearAll();
    void clearSelection();
    void meshPropertiesContextMenu(const QPoint& pos);
    void clearSelectedMeshes(QListWidgetItem* item);
    void onChangeMaterial(QListWidgetItem* materialItem);
    void exportCurrentSelectionSTL();
    void exportCurrentSelectionOBJ();
    void exportCurrentSelectionOBJAll();

private:
    // The highlighted parts of each instance, in the key order of `partItemsOf`, with its
    // present (entry, instance) indexes; instances no longer in the mesh list are skipped.
    struct Selected {
        Ogre::MovableObject* instance = nullptr;
        uint32_t entry = 0, index = 0;
        std::vector<uint32_t> parts;
        double matrix[16];  // row-major, translation in scene units
    };
    std::vector<Selected> selection() const;
    Ogre::MovableObject* selectedInstance(uint32_t& entry, uint32_t& index) const;
    void buildHighlight(uint32_t entry, uint32_t index, uint32_t part, QListWidgetItem* item,
                        Ogre::MovableObject* instance);
    void destroyHighlight(PartHighlight* highlight);
    void deleteIfOrphan(QListWidgetItem* item);
    void takeItemsOut();
    void repaint();
    QString askExportFile(const QString& filter);
    void reportUnwritable(const QString& fileName);
};
