#include "dialogs/WipeTowersDialog.h"

#include "dialogs/WipeTowerData.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"

#include <Ogre.h>

#include <QMessageBox>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr float SceneUnitsPerMm = 10.0f;
constexpr float TowerHeight = 100.0f; // scene units, until the towers are sliced

void deleteRecord(WipeTowerData* record)
{
    delete record->extruder;
    delete record->infill;
    delete record;
}

QString keyText(const WipeTowerId& id)
{
    return QString::fromStdString(id.tool + "_" + id.printingPhase + "_" + id.mesh);
}

} // namespace

WipeTowersDialog::WipeTowersDialog(Ogre::SceneManager* scene, std::map<Ogre::MovableObject*, std::string>* materialMap,
                                   QWidget* parent)
    : QDialog(parent), materials(materialMap), sceneManager(scene)
{
    setWindowTitle(tr("Wipe Towers"));
    tableWidget = new QTableWidget(0, 1, this);
    tableWidget->setHorizontalHeaderLabels({tr("Wipe Tower")});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tableWidget);
}

WipeTowersDialog::~WipeTowersDialog()
{
    const bool blocked = blockSignals(true);
    removeAll();
    blockSignals(blocked);
}

void WipeTowersDialog::removeAll()
{
    for (auto& entry : itemToData)
        deleteRecord(entry.second);
    for (auto& entry : itemToObject)
        destroyObject(entry.second);
    itemToData.clear();
    itemToObject.clear();
    tableWidget->clearContents();
    tableWidget->setRowCount(0);
    emit modified();
}

void WipeTowersDialog::forgetScene()
{
    for (auto& entry : itemToObject) {
        if (materials)
            materials->erase(entry.second);
        entry.second = nullptr;
    }
    sceneManager = nullptr;
}

void WipeTowersDialog::removeWipeTower(Ogre::ManualObject* object)
{
    if (object == nullptr)
        return;
    for (auto at = itemToObject.begin(); at != itemToObject.end(); ++at) {
        if (at->second != object)
            continue;
        QTableWidgetItem* item = at->first;
        itemToObject.erase(at);
        const auto data = itemToData.find(item);
        if (data != itemToData.end()) {
            deleteRecord(data->second);
            itemToData.erase(data);
        }
        if (materials)
            materials->erase(object);
        tableWidget->removeRow(item->row());  // deletes the item
        emit modified();
        return;
    }
}

void WipeTowersDialog::createFromData(const std::vector<WipeTowerData*>& records)
{
    for (WipeTowerData* record : records)
        if (record && !createWipeTower(record))
            deleteRecord(record);
}

bool WipeTowersDialog::createWipeTower(WipeTowerData* record)
{
    if (record->id.tool.empty()) {
        QMessageBox::warning(this, tr("Wipe Towers"), tr("The tool cannot be empty"));
        return false;
    }
    for (const auto& entry : itemToData) {
        if (entry.second->id == record->id) {
            QMessageBox::warning(this, tr("Wipe Towers"),
                                 tr("You already set a wipe tower for this tool: %1").arg(keyText(record->id)));
            return false;
        }
    }
    const int row = tableWidget->rowCount();
    tableWidget->setRowCount(row + 1);
    auto* item = new QTableWidgetItem(keyText(record->id));
    tableWidget->setItem(row, 0, item);
    itemToData[item] = record;
    itemToObject[item] = buildObject(*record);
    emit modified();
    return true;
}

Ogre::ManualObject* WipeTowersDialog::buildObject(const WipeTowerData& record)
{
    if (!sceneManager)
        return nullptr;
    Ogre::ManualObject* object = sceneManager->createManualObject();
    const float w = static_cast<float>(record.width) * SceneUnitsPerMm;
    const float l = static_cast<float>(record.length) * SceneUnitsPerMm;
    object->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    if (record.rectangular) {
        for (int corner = 0; corner < 8; ++corner)
            object->position((corner & 1) ? w : 0.0f, (corner & 2) ? l : 0.0f, (corner & 4) ? TowerHeight : 0.0f);
        const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& f : faces)
            object->triangle(f[0], f[1], f[2]);
    } else {
        const int sides = 24;
        const float r = w / 2.0f;
        for (int i = 0; i < sides; ++i) {
            const float a = 2.0f * static_cast<float>(M_PI) * i / sides;
            object->position(r + r * std::cos(a), r + r * std::sin(a), 0.0f);
            object->position(r + r * std::cos(a), r + r * std::sin(a), TowerHeight);
        }
        for (int i = 0; i < sides; ++i) {
            const int j = (i + 1) % sides;
            object->triangle(2 * i, 2 * j, 2 * i + 1);
            object->triangle(2 * j, 2 * j + 1, 2 * i + 1);
        }
    }
    object->end();
    sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(object);
    return object;
}

void WipeTowersDialog::destroyObject(Ogre::ManualObject* object)
{
    if (!object || !sceneManager)
        return;
    if (materials)
        materials->erase(object);
    Ogre::SceneNode* node = object->getParentSceneNode();
    sceneManager->destroyManualObject(object);
    if (node)
        sceneManager->destroySceneNode(node);
}

void WipeTowersDialog::setMeshes(const std::vector<DAOWipeTowers::DAOWTMI>& instances)
{
    for (int i = 0; i < tableWidget->rowCount() && i < static_cast<int>(instances.size()); ++i) {
        const DAOWipeTowers::DAOWTMI& m = instances[static_cast<size_t>(i)];
        auto found = itemToObject.find(tableWidget->item(i, 0));
        if (found == itemToObject.end() || !found->second)
            continue;
        Ogre::ManualObject* object = found->second;
        Ogre::SceneNode* node = object->getParentSceneNode();
        if (node) {
            node->setScale(static_cast<float>(m.ScaleX), static_cast<float>(m.ScaleY), static_cast<float>(m.ScaleZ));
            node->setOrientation(Ogre::Quaternion(static_cast<float>(m.RotationW), static_cast<float>(m.RotationX),
                                                  static_cast<float>(m.RotationY), static_cast<float>(m.RotationZ)));
            node->setPosition(static_cast<float>(m.TranslationX), static_cast<float>(m.TranslationY),
                              static_cast<float>(m.TranslationZ));
        }
        const std::string material = m.MaterialName.toStdString();
        object->setMaterialName(0, material, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        if (materials)
            (*materials)[object] = material;
    }
}
