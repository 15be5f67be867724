#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "slicing/WipeTowerId.h"
#include "store/DAOWipeTowers.h"
#include "ui_wipeTowers.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

class CommonSlicer;
class ExtruderDialog;
class InfillDialog;
class OgreViewer;
class QTableWidgetItem;
class StatusReportDialog;
class WipeTowerConfiguration;
class WipeTowerData;

namespace Ogre {
class ManualObject;
}  // namespace Ogre

// The plate's wipe towers: one table row per tower, its record and its scene objects (a box,
// or a cylinder's side wall with its two discs, on a node "wipeTower_"n under the scene root).
// The dialog owns the records (and their extruder and pattern objects); the scene objects
// belong to the viewer's scene, which destroys them when it clears the plate or deletes a
// node. The five maps refer to a tower's main object (the box or the side wall); removal
// never erases their entries but sets the values to null, so readers test the value.
// GUI thread only.
class WipeTowersDialog : public QDialog {
    Q_OBJECT
public:
    WipeTowersDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Frees the embedded dialogs and the records; the scene objects are the scene's.
    ~WipeTowersDialog() override;

    // The plate viewer whose scene, tree and selection the towers live in (not a slot).
    void setViewer(OgreViewer* viewer);

    // Destroys the scene objects of every tower still shown (nodes, discs, material records
    // and tree items), for a caller that replaces the towers on a plate that keeps its scene.
    void destroyTowerObjects();

    Ui_wipeTowers ui;
    std::string materialName;  // of every tower object: "blue_widget"
    std::map<Ogre::ManualObject*, WipeTowerId> objectToId;
    std::map<WipeTowerId, Ogre::ManualObject*> idToObject;  // a key has a tower when non-null
    std::map<QTableWidgetItem*, Ogre::ManualObject*> rowToObject;
    std::map<Ogre::ManualObject*, QTableWidgetItem*> objectToRow;
    std::map<QTableWidgetItem*, WipeTowerData*> rowToData;  // owned records
    OgreViewer* viewer = nullptr;                           // borrowed; null until setViewer
    std::weak_ptr<CommonSlicer> slicer;                     // the last job; expired: no job
    ExtruderDialog* extruderDialog = nullptr;               // Qt child
    InfillDialog* infillDialog = nullptr;                   // Qt child
    StatusReportDialog* statusReport = nullptr;             // borrowed; null until set
    bool errorValue = false;                                // the last checkValues() found an error

    // Scene nodes of new towers and objects of rebuilt towers, numbered for the process.
    static int nodeCounter;
    static int rebuildCounter;

signals:
    void modified();

public slots:
    void setModified(bool modified = true);
    // A tower from the form, `data` its record (used as it is), or a new record filled from
    // the form when null. A refused `data` (failed check, taken key) is not kept.
    void createWipeTower(WipeTowerData* data = nullptr);
    // Forgets the tower whose main object this is: its row, record and key. The objects
    // stay (their owner destroys them). Any other object only emits modified().
    void removeWipeTower(Ogre::ManualObject* object);
    // Forgets every tower and empties the table; the scene objects are left to the caller.
    void removeAll();
    // Replaces the selected tower by one built from the form, keeping its node's transform.
    void setWipeTower();
    void itemSelected(int row, int column);
    void itemMeshSelected(Ogre::ManualObject* object);
    void unselectAllItems();
    void updateWipeTowerTab(QTableWidgetItem* item);
    // Project load: one tower per record, in order; the dialog takes the records over.
    void createFromData(std::vector<WipeTowerData*> data);
    // Project load: row i takes the transform and material of instance i.
    void setMeshes(std::vector<DAOWipeTowers::DAOWTMI> instances);
    void updateHeightsFromSlicer_Update(WipeTowerId id, double height);
    void updateHeightsFromSlicer();
    void getConfiguration(WipeTowerConfiguration* configuration);
    void showContextMenu(QPoint position);
    void showExtruderDialog();
    void showInfillDialog();
    void updateGUIFromData(WipeTowerData* data);
    void updateDataFromGUI(WipeTowerData* data);
    void deleteHelper();
    void getTRS(Ogre::ManualObject* object, Ogre::Vector3& position, Ogre::Vector3& scale,
                Ogre::Quaternion& orientation);
    void checkValues();
    void checkValuesDeeper();
    bool getErrorValue();
    bool singleToolChangeForEachMesh();
    void wipeTowersStatus();
    bool checkReuseWipeTowerErrors(QString& report);
    void useQuickSlicerDefaultExtruder();
    void useSlicerDefaultExtruder();

private:
    // The tower of a key: its main object, row and record all exist; the first two are set.
    bool towerOf(const WipeTowerId& id, Ogre::ManualObject*& object, QTableWidgetItem*& row) const;
    // The key from the texts of the form's tool, printing phase and mesh, as typed.
    WipeTowerId keyFromForm() const;
    // The display objects of the form's tower under `name`, with query flags, material and
    // material records; `top` and `bottom` stay null for a box. Needs the viewer's scene.
    void buildSceneObjects(const std::string& name, Ogre::ManualObject*& main, Ogre::ManualObject*& top,
                           Ogre::ManualObject*& bottom);
    // Every non-null table item in row order, taken out of the table.
    std::vector<QTableWidgetItem*> takeItems();
    void putItemsBack(const std::vector<QTableWidgetItem*>& items);
    // The information box over the viewer for a key that a tower holds.
    void tellKeyTaken(const WipeTowerId& key);
    // The question before the default extruder of `source` replaces the form's; true on Yes.
    bool replaceExtruderAsked(const QString& source);
    // Before the user's towers: the extruder form from the profile's default extruder, once
    // the quick slicer has loaded a profile (and only once: a user's edits stay).
    void startFromProfile();
    // The extruder form's tool (and a tool change that only selects its old tool) is the
    // tower's: the tower serves that tool.
    void followTowerTool();
    // "T<n>" for the lowest n no tower's key holds.
    QString firstFreeTool() const;
    bool startedFromProfile = false;
    bool replacing = false;  // setWipeTower's own creation: the tower keeps its place

protected:
    // Also fills an empty size (10 mm) and an empty tool (the first free one).
    void showEvent(QShowEvent* event) override;
    // The record and its extruder and pattern objects.
    static void deleteRecord(WipeTowerData* record);
};
