#pragma once

#include <QDialog>

#include <map>
#include <string>
#include <vector>

#include "store/DAOWipeTowers.h"

class QTableWidget;
class QTableWidgetItem;
class WipeTowerData;

namespace Ogre {
class ManualObject;
class MovableObject;
class SceneManager;
}  // namespace Ogre

// The plate's wipe towers: one table row per tower, its record and its scene object. The
// dialog owns its records (and their extruder and pattern objects) and the scene objects.
class WipeTowersDialog : public QDialog {
    Q_OBJECT
public:
    // sceneManager receives the tower objects; materials is the plate viewer's record of the
    // material applied to each scene object. Both may be null (no scene objects then).
    WipeTowersDialog(Ogre::SceneManager* sceneManager, std::map<Ogre::MovableObject*, std::string>* materials,
                     QWidget* parent = nullptr);
    ~WipeTowersDialog() override;

    // Deletes every tower, its row and its scene object; emits modified().
    void removeAll();
    // Forgets the tower shown by `object`: its row, record and map entries. The object and
    // its node stay (their owner destroys them). Other objects are ignored.
    void removeWipeTower(Ogre::ManualObject* object);
    // Takes the records over; each becomes a tower (a row appended) unless refused: an empty
    // tool or a key that a tower already has, told in a warning titled "Wipe Towers". A
    // refused record is deleted.
    void createFromData(const std::vector<WipeTowerData*>& records);
    // The scene went with its root, and the towers' objects with it: they are forgotten
    // and no later call touches the scene. Rows and records stay.
    void forgetScene();
    // Row i takes the placement and material of instance i, while both exist.
    void setMeshes(const std::vector<DAOWipeTowers::DAOWTMI>& instances);

    QTableWidget* tableWidget = nullptr; // column 0 identifies the tower
    std::map<QTableWidgetItem*, WipeTowerData*> itemToData;
    std::map<QTableWidgetItem*, Ogre::ManualObject*> itemToObject;
    std::map<Ogre::MovableObject*, std::string>* materials = nullptr;

signals:
    void modified();

private:
    bool createWipeTower(WipeTowerData* record);
    Ogre::ManualObject* buildObject(const WipeTowerData& record);
    void destroyObject(Ogre::ManualObject* object);

    Ogre::SceneManager* sceneManager = nullptr;
};
