// The plate's meshes stored with a project.
#include "viewer/OgreViewer.h"

#include <Ogre.h>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "geometry/Log.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAOMeshConf.h"
#include "store/DAOProject.h"
#include "dialogs/SupportDialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Copies the node's transform relative to its parent, which is what Mesh_Load later sets again.
// Material, supports and tree item keep their defaults here and are filled in by Mesh_Save.
MeshInstanceRecord instanceRecord(const Ogre::SceneNode& node)
{
    MeshInstanceRecord record;
    const Ogre::Vector3 position = node.getPosition();
    const Ogre::Vector3 scale = node.getScale();
    const Ogre::Quaternion rotation = node.getOrientation();
    record.TranslationX = position.x;
    record.TranslationY = position.y;
    record.TranslationZ = position.z;
    record.ScaleX = scale.x;
    record.ScaleY = scale.y;
    record.ScaleZ = scale.z;
    record.RotationW = rotation.w;
    record.RotationX = rotation.x;
    record.RotationY = rotation.y;
    record.RotationZ = rotation.z;
    return record;
}

}  // namespace

// Works in three steps: build a record tree from meshList, let the DAO write it, then copy the
// support stores back into the live objects. Returns 0 on success; on failure it reports, returns
// the DAO's code and leaves modified and the live stores untouched.
int OgreViewer::Mesh_Save(QSqlDatabase& myDB, qulonglong pk_project)
{
    savedInstanceItems.clear();
    savedInstancePKs.clear();
    DAOProject::Meshes records;
    // the support store of each instance record, so the keys the save writes come back
    std::vector<GridSupportConfigurationStore*> supportOwners;
    for (const ProjectMeshEntry& entry : meshList.entries) {
        DAOProject::Mesh record;
        record.pathname = QString::fromUtf8(entry.name.c_str());
        record.filename = QFileInfo(record.pathname).fileName();
        record.sha1 = QString::fromStdString(entry.sha1);
        // the size read together with the digest: the two are checked together on load
        record.filesize = entry.fileSize;
        for (size_t k = 0; k < entry.instances.size(); ++k) {
            Ogre::ManualObject* object = entry.instances[k];
            // A null slot yields neither a record nor an owner, so the two sequences stay in step:
            // instances {A, null, B} give two of each.
            if (object == nullptr)
                continue;
            const Ogre::SceneNode* node = object->getParentSceneNode();
            // An object attached to no scene node is still saved, with the default transform of an
            // empty record.
            MeshInstanceRecord instance = node != nullptr ? instanceRecord(*node) : MeshInstanceRecord();
            const auto material = objectMaterials.find(object);
            if (material != objectMaterials.end())
                instance.MaterialName = QString::fromStdString(material->second);
            // Stays null for an instance without supports and is pushed all the same, because the
            // copy back counts one owner for each record.
            GridSupportConfigurationStore* owner = nullptr;
            if (k < entry.supports.size() && entry.supports[k] != nullptr) {
                owner = entry.supports[k]->configurations.get();
                instance.supports = *owner;
            }
            supportOwners.push_back(owner);
            const auto item = objectTreeItems.find(object);
            // The item's address serves as an identifier in the record; it has meaning only while
            // the tree item lives in this run.
            if (item != objectTreeItems.end())
                instance.meshItem = quint64(reinterpret_cast<quintptr>(item->second));
            record.instances.append(instance);
        }
        records.append(record);
    }
    const int result = DAOProject::SaveProject_Meshes(&myDB, records, pk_project, savedInstancePKs, savedInstanceItems);
    if (result != 0) {
        QMessageBox::critical(this, tr("Cannot Save Project Meshes"), tr("SaveProject_Meshes"), QMessageBox::Ok);
        return result;
    }
    // the support dialog's next update must address the rows just written
    size_t next = 0;
    for (const DAOProject::Mesh& record : records)
        for (const MeshInstanceRecord& instance : record.instances) {
            // The counter advances for null owners too, and the loops follow the order in which
            // the records were built. With owners {s0, null, s1} the third record goes to s1;
            // skipping the increment for the null would give s1 the second record's keys.
            if (GridSupportConfigurationStore* owner = supportOwners[next++])
                *owner = instance.supports;
        }
    modified = false;
    return result;
}

// Reads the stored records, imports each mesh file once per instance, then puts the stored
// transform, material and supports onto the imported objects. A nonzero result means the records
// could not be read; an exception in importing one mesh is logged and the loop goes on.
int OgreViewer::Mesh_Load(QSqlDatabase& myDB, qulonglong pk_project)
{
    savedInstanceItems.clear();
    savedInstancePKs.clear();
    DAOProject::Meshes records;
    const int result = DAOProject::LoadProject_Meshes(&myDB, pk_project, &records);
    if (result != 0) {
        QMessageBox::critical(this, tr("Cannot Load Project Meshes"), tr("LoadProject_Meshes"), QMessageBox::Ok);
        return result;
    }
    // Gathered over all meshes, so that the user gets one warning at the end instead of one per
    // instance.
    bool severalDefaultsSeen = false;
    for (const DAOProject::Mesh& record : records) {
        const int n = record.instances.size();
        QStringList paths, sha1s;
        std::vector<qulonglong> sizes;
        // The importer takes parallel lists with an element for each object to create, so a mesh
        // with three instances is listed three times with the same path, digest and size.
        for (int k = 0; k < n; ++k) {
            paths.append(record.pathname);
            sha1s.append(record.sha1);
            sizes.push_back(qulonglong(record.filesize));
        }
        std::vector<Ogre::ManualObject*> objects;
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<InstanceKey> keys;
        Fixes<QString> fileFixes, sha1Fixes;
        Fixes<qulonglong> sizeFixes;
        try {
            importFiles(paths, sha1s, sizes, objects, nodes, keys, false, fileFixes, sha1Fixes, sizeFixes, true,
                        nullptr);
        } catch (const std::exception& e) {
            SLOG_ERROR(Mesh) << "Mesh_Load" << " " << e.what();
        }

        // Asks only when path, digest and size all have a fix, since the update below writes the
        // three together.
        if (!fileFixes.empty() && !sha1Fixes.empty() && !sizeFixes.empty() &&
            QMessageBox::question(this, tr("Load"),
                                  tr("Do you want to store permanently in the DB the entries that you fixed ?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) == QMessageBox::Yes) {
            // Stops at the shortest of the three lists. Each update addresses record.key, because
            // all copies in the lists stem from that one stored mesh. A failed update is logged
            // and does not stop the load.
            for (size_t f = 0; f < fileFixes.size() && f < sha1Fixes.size() && f < sizeFixes.size(); ++f)
                if (DAOMeshConf::Update(&myDB, record.key, fileFixes[f].second, sha1Fixes[f].second,
                                        qlonglong(sizeFixes[f].second)) != 0)
                    DAOLog::line(QStringLiteral("Mesh_Load") + QStringLiteral(" error "));
        }
        // the recent files get the names actually opened
        for (const auto& fix : fileFixes)
            if (int(fix.first) < paths.size())
                paths[int(fix.first)] = fix.second;
        if (slicerMain != nullptr)
            for (const QString& path : paths)
                slicerMain->setCurrentFile(path);

        // Pairs the k-th imported object with the k-th stored instance and stops at the shortest
        // list: if three instances were stored and the import gave two objects, the third instance
        // is left out.
        for (size_t k = 0; k < objects.size() && k < keys.size() && k < size_t(n); ++k) {
            const MeshInstanceRecord& instance = record.instances[int(k)];
            Ogre::ManualObject* object = objects[k];
            Ogre::SceneNode* node = object->getParentSceneNode();
            const Ogre::Vector3 scale(Ogre::Real(instance.ScaleX), Ogre::Real(instance.ScaleY),
                                      Ogre::Real(instance.ScaleZ));
            const Ogre::Quaternion rotation(Ogre::Real(instance.RotationW), Ogre::Real(instance.RotationX),
                                            Ogre::Real(instance.RotationY), Ogre::Real(instance.RotationZ));
            const Ogre::Vector3 position(Ogre::Real(instance.TranslationX), Ogre::Real(instance.TranslationY),
                                         Ogre::Real(instance.TranslationZ));
            if (node != nullptr) {
                node->setScale(scale);
                node->setOrientation(rotation);
                node->setPosition(position);
            }
            // no stored name keeps the material the import gave
            if (!instance.MaterialName.isEmpty()) {
                const std::string material = instance.MaterialName.toStdString();
                // Section 0 exists only once the manual object has geometry, and addressing it in
                // an empty object is an error in Ogre. The name is remembered below in either
                // case, so that the next Mesh_Save writes it again.
                if (!object->getSections().empty())
                    object->setMaterialName(0, material, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
                objectMaterials[object] = material;
            }

            // A key holds the entry's position in meshList first and the instance's position
            // within that entry second.
            ProjectMeshEntry& entry = meshList.entries[keys[k].first];
            // The supports list may be shorter than the instance list, so the position is checked
            // before use and a missing slot is treated as no supports.
            MeshInstanceSupport* support =
                keys[k].second < entry.supports.size() ? entry.supports[keys[k].second] : nullptr;
            if (support != nullptr) {
                *support->configurations = instance.supports;
                bool any = false, hasDefault = false, severalDefaults = false;
                int index = -1;
                MeshInstanceSupport::findDefaultSupportConfiguration(support->configurations->configurations,
                                                                     any, hasDefault, severalDefaults, index);
                // The index is used only when a default was found; otherwise it may still be -1.
                // Without a default the configurations are restored, but no pillars are shown.
                if (hasDefault) {
                    bool desynchronized = false;
                    support->loadConfigurationAtIndex(index, desynchronized);
                    if (desynchronized)
                        DAOLog::line(QStringLiteral("Mesh_Load") +
                                     QStringLiteral(" Error while loading configuration for supports "));
                    // The support dialog's current materials take precedence; the viewer's own
                    // members serve while no dialog exists.
                    const std::string bedMaterial =
                        supportsDialog != nullptr ? supportsDialog->supportMaterials[SupportDialog::BedPillar]
                                                  : supportPlaterPillarMaterial;
                    const std::string objectMaterial =
                        supportsDialog != nullptr ? supportsDialog->supportMaterials[SupportDialog::ModelPillar]
                                                  : supportPillarMaterial;
                    support->showPillarsOnExit(this, true, true, bedMaterial, objectMaterial);
                    // The reference is the same transform that was given to the node above, with
                    // the quaternion stored w first.
                    support->referencePosition = {position.x, position.y, position.z};
                    support->referenceOrientation = {rotation.w, rotation.x, rotation.y, rotation.z};
                    support->referenceScale = {scale.x, scale.y, scale.z};
                }
                severalDefaultsSeen = severalDefaultsSeen || severalDefaults;
            }

            const auto item = objectTreeItems.find(object);
            QTreeWidgetItem* treeItem = item != objectTreeItems.end() ? item->second : nullptr;
            // The two maps are inverses, stored key to tree item and tree item to stored key, and
            // must be filled together.
            savedInstanceItems[qulonglong(instance.key)] = treeItem;
            savedInstancePKs[treeItem] = qulonglong(instance.key);
        }
    }
    if (severalDefaultsSeen)
        QMessageBox::warning(this, tr("Load Meshes"),
                             tr("At least a mesh is having multiple default configurations for supports, the last "
                                "one has been loaded."),
                             QMessageBox::Ok);
    // Set last, so that changes made while restoring the plate do not count as edits by the user.
    modified = false;
    return 0;
}

// Looks up the project's mesh keys, then deletes each mesh row and its instance rows. It returns
// -1 at the first failing statement and 0 otherwise, also when the project has no meshes. No
// transaction is opened here, so deletions made before a failure stand unless the caller has one
// open.
int OgreViewer::Mesh_Delete(QSqlDatabase& myDB, qulonglong pk_project)
{
    QSqlQuery select(myDB);
    select.prepare(QStringLiteral("SELECT FK_meshconf FROM mapslicerprojectmeshconf WHERE FK_slicerproject = "
                                  ":fk_slicerproject"));
    select.bindValue(QStringLiteral(":fk_slicerproject"), DAOKey::bind(qlonglong(pk_project)));
    if (!select.exec()) {
        DAOLog::line(QStringLiteral("Mesh_Delete") + QStringLiteral(" Error "));
        return -1;
    }
    // The keys are collected completely before anything is deleted, so the result set is not being
    // read while rows disappear.
    QList<qlonglong> keys;
    while (select.next())
        keys.append(select.value(0).toLongLong());

    QSqlQuery mesh(myDB);
    // Both statements are prepared once and only rebound for each key in the loop.
    mesh.prepare(QStringLiteral("DELETE FROM meshconf WHERE PK = :my_pk"));
    QSqlQuery instances(myDB);
    instances.prepare(QStringLiteral("DELETE FROM meshinstance WHERE FK_meshconf = :fk_meshconf"));
    for (qlonglong key : keys) {
        mesh.bindValue(QStringLiteral(":my_pk"), DAOKey::bind(key));
        bool ok = mesh.exec();
        // The instance rows are deleted only if the mesh row went through, and ok then carries the
        // second result, so one check covers both statements.
        if (ok) {
            instances.bindValue(QStringLiteral(":fk_meshconf"), DAOKey::bind(key));
            ok = instances.exec();
        }
        if (!ok) {
            DAOLog::line(QStringLiteral("Mesh_Delete") + QStringLiteral(" Error "));
            return -1;
        }
    }
    return 0;
}
