// The wipe-tower store's save and load through the plate's wipe towers dialog.
#include "store/DAOWipeTowers.h"

#include "store/WipeTowerData.h"
#include "dialogs/WipeTowersDialog.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"
#include "viewer/OgreViewer.h"

#include <Ogre.h>

#include <QTableWidget>

namespace {

// Frees records that no dialog has taken, each with its extruder and infill, which the record does
// not share with anyone at this point. Null members are fine for delete. Do not call it for
// records already given to createFromData.
void deleteRecords(std::vector<WipeTowerData*>& records)
{
    for (WipeTowerData* t : records) {
        delete t->extruder;
        delete t->infill;
        delete t;
    }
    records.clear();
}

// Restores the dialog's signal state on every way out.
class SignalBlock
{
public:
    // blockSignals returns the state it replaces, so nested blocks work: an inner one puts back
    // "blocked" and only the outermost restores the dialog's own state.
    explicit SignalBlock(QObject* object) : object(object), previous(object->blockSignals(true)) {}
    ~SignalBlock() { object->blockSignals(previous); }

private:
    QObject* object;
    bool previous;
};

} // namespace

// Collects the towers in table order, stores them, then stores one placement for each. The lists
// records, items, towerKeys and instances are matched by index, so an entry skipped in one must be
// skipped in all.
int DAOWipeTowers::SaveProfile(QSqlDatabase* db, qulonglong projectKey, WipeTowersDialog* dialog,
                               QCryptographicHash* sha1)
{
    std::vector<WipeTowerData*> records;
    std::vector<QTableWidgetItem*> items;
    for (int row = 0; row < dialog->ui.tableWidget->rowCount(); ++row) {
        QTableWidgetItem* item = dialog->ui.tableWidget->item(row, 0);
        auto found = dialog->rowToData.find(item);
        // A row without tower data is left out of both lists, which keeps them the same length.
        if (found == dialog->rowToData.end() || found->second == nullptr)
            continue;
        records.push_back(found->second);
        items.push_back(item);
    }
    std::vector<qulonglong> towerKeys;
    // The towers go first because the placements are stored under the keys this call fills in.
    const int r = SaveProfile(db, projectKey, records, towerKeys, sha1);
    if (r != 0)
        return r;

    std::vector<DAOWTMI> instances;
    // A tower without a scene object or node still gets an entry with the default values of
    // DAOWTMI. Leaving it out would shift the later placements onto the wrong towers.
    for (QTableWidgetItem* item : items) {
        DAOWTMI m;
        auto found = dialog->rowToObject.find(item);
        Ogre::ManualObject* object = found == dialog->rowToObject.end() ? nullptr : found->second;
        Ogre::SceneNode* node = object ? object->getParentSceneNode() : nullptr;
        if (node) {
            const Ogre::Vector3& p = node->getPosition();
            const Ogre::Vector3& s = node->getScale();
            const Ogre::Quaternion& o = node->getOrientation();
            m.TranslationX = p.x;
            m.TranslationY = p.y;
            m.TranslationZ = p.z;
            m.ScaleX = s.x;
            m.ScaleY = s.y;
            m.ScaleZ = s.z;
            m.RotationW = o.w;
            m.RotationX = o.x;
            m.RotationY = o.y;
            m.RotationZ = o.z;
        }
        if (object && dialog->viewer) {
            auto material = dialog->viewer->objectMaterials.find(object);
            if (material != dialog->viewer->objectMaterials.end())
                m.MaterialName = QString::fromStdString(material->second);
        }
        instances.push_back(m);
    }
    return SaveMeshInstances(db, towerKeys, instances, sha1);
}

int DAOWipeTowers::LoadProfile(QSqlDatabase* db, qulonglong projectKey, WipeTowersDialog* dialog)
{
    SignalBlock block(dialog);
    std::vector<WipeTowerData*> records;
    std::vector<qulonglong> towerKeys;
    // Everything is read into local lists before the dialog is touched, so a failed read does not
    // cost the user the towers on show.
    const int r = LoadProfile(db, projectKey, records, towerKeys);
    if (r != 0) {
        // the records read so far have no owner: the dialog keeps its towers
        deleteRecords(records);
        return r;
    }
    // the plate keeps its scene: the shown towers leave it before they are forgotten
    dialog->destroyTowerObjects();
    dialog->removeAll();
    // record by record: a refused one gets no row, and its placement must go with it
    std::vector<qulonglong> shownKeys;
    for (size_t i = 0; i < records.size(); ++i) {
        const int rows = dialog->ui.tableWidget->rowCount();
        // The row count tells whether the record was taken. With three records and the second
        // refused, shownKeys holds the first and third key, matching the two table rows.
        dialog->createFromData({records[i]});
        if (dialog->ui.tableWidget->rowCount() > rows)
            shownKeys.push_back(towerKeys[i]);
    }
    std::vector<DAOWTMI> instances;
    for (qulonglong towerKey : shownKeys) {
        std::vector<DAOWTMI> own;
        // Asked one key at a time, so that a tower without a stored placement is noticed and gets
        // the default instead of its neighbour's. If several are stored, the last one read is
        // used.
        if (const int r = LoadMeshInstances(db, {towerKey}, own))
            return r;
        DAOWTMI placement; // none stored: the tower stays as it was built
        placement.MaterialName = QStringLiteral("BaseWhiteNoLighting");
        instances.push_back(own.empty() ? placement : own.back());
    }
    dialog->setMeshes(instances);
    return 0;
}
