// Binary STL export of the whole plate or of the selected instance, in millimetres, with
// every instance's placement applied.
#include <array>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

#include <Ogre.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryFile>

#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "viewer/OgreViewer.h"

namespace {

const char* const exportHeader = "Exported by Quintrel3D Slicer";

// One export into one file, written into a temporary file beside it and renamed over it
// once every write succeeded, so a failure leaves a file that was there before untouched.
// The first write creates the temporary file, later ones append; the first failure ends it.
class StlExport {
public:
    StlExport(OgreViewer* viewer, const QString& fileName) : viewer_(viewer), fileName_(fileName) {
        QFileInfo target(fileName);
        // a link is written through: its target is the file replaced
        if (target.isSymLink() && target.exists()) {
            finalName_ = target.canonicalFilePath();
            target = QFileInfo(finalName_);
        } else {
            finalName_ = fileName;
        }
        if (target.exists() && (!target.isFile() || !target.isWritable())) {
            SLOG_ERROR(Mesh) << "exportSTL" << " " << fileName.toStdString()
                             << " is not a writable file. Not written.";
            failed_ = true;
            return;
        }
        QTemporaryFile temporary(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
        temporary.setAutoRemove(false);
        if (!temporary.open()) {
            SLOG_ERROR(Mesh) << "exportSTL" << " no temporary file beside " << fileName.toStdString()
                             << ". Not written.";
            failed_ = true;
            return;
        }
        temporaryName_ = temporary.fileName();
        path_ = QFile::encodeName(temporaryName_);
    }

    // False once a write has failed; nothing more is written then.
    bool write(MeshModel& placed, uint32_t facetTotal) {
        if (failed_) return false;
        if (placed.toSTL(path_.constData(), exportHeader, facetTotal, viewer_->unitFactor,
                         started_) != 0)
            failed_ = true;
        started_ = true;
        return !failed_;
    }

    // Puts the written file in place; after a failure the temporary file goes and the user
    // is told which file could not be written.
    void finish() {
        if (!failed_) {
            // the permissions a new file would get (or the old file's), not the temporary's
            if (QFileInfo::exists(finalName_)) {
                QFile::setPermissions(temporaryName_, QFile::permissions(finalName_));
            } else {
                const mode_t mask = umask(0);
                umask(mask);
                chmod(path_.constData(), 0666 & ~mask);
            }
            if (std::rename(path_.constData(), QFile::encodeName(finalName_).constData()) == 0) return;
            SLOG_ERROR(Mesh) << "exportSTL" << " cannot rename " << temporaryName_.toStdString() << " to "
                             << finalName_.toStdString() << ". Not written.";
        }
        if (!temporaryName_.isEmpty()) QFile::remove(temporaryName_);
        QMessageBox::critical(viewer_, OgreViewer::tr("Export STL"),
                              OgreViewer::tr("The STL file could not be written:\n%1")
                                  .arg(QDir::toNativeSeparators(fileName_)));
    }

private:
    OgreViewer* viewer_;
    QString fileName_;       // as the user named it
    QString finalName_;      // the file replaced: fileName_, or a link's target
    QString temporaryName_;  // empty when none could be made
    QByteArray path_;        // of the temporary file
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace

MeshModel* OgreViewer::generateFromSceneNode(Ogre::SceneNode*, uint modelIndex, uint instanceIndex)
{
    if (modelIndex >= meshList.entries.size())
        return nullptr;
    const ProjectMeshEntry& entry = meshList.entries[modelIndex];
    if (entry.mesh == nullptr || instanceIndex >= entry.instances.size() || entry.instances[instanceIndex] == nullptr)
        return nullptr;
    Ogre::Matrix4 transform = Ogre::Matrix4::IDENTITY;
    meshList.nodeTransform(transform, entry.instances[instanceIndex]);
    double matrix[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r * 4 + c] = transform[r][c];
    return entry.mesh->transformedCopy(matrix);
}

void OgreViewer::exportBedToSTL(QString fileName) {
    if (fileName.isEmpty()) return;  // no file chosen
    uint64_t facetTotal = 0;
    for (const ProjectMeshEntry& entry : meshList.entries)
        if (entry.mesh != nullptr)
            for (Ogre::ManualObject* object : entry.instances)
                if (object != nullptr) facetTotal += entry.mesh->triangles.size();
    if (facetTotal == 0) return;

    StlExport out(this, fileName);
    for (uint e = 0; e < meshList.entries.size(); ++e) {
        const ProjectMeshEntry& entry = meshList.entries[e];
        if (entry.mesh == nullptr) continue;
        for (uint i = 0; i < entry.instances.size(); ++i) {
            if (entry.instances[i] == nullptr) continue;
            const std::unique_ptr<MeshModel> placed(generateFromSceneNode(nullptr, e, i));
            if (!out.write(*placed, uint32_t(facetTotal))) {
                out.finish();
                return;
            }
        }
    }
    out.finish();
}

void OgreViewer::exportSelectionToSTL(QString fileName) {
    if (fileName.isEmpty() || selectedNode == nullptr || selectionMode != 1) return;
    for (Ogre::MovableObject* attached : selectedNode->getAttachedObjects()) {
        if (attached->getMovableType() != "ManualObject") continue;
        const auto* object = static_cast<const Ogre::ManualObject*>(attached);
        std::array<uint32_t, 2> at{};
        if (!meshList.findIndexesByNode(object, at)) continue;  // its normals, say
        if (meshList.entries[at[0]].mesh == nullptr) return;
        const std::unique_ptr<MeshModel> placed(generateFromSceneNode(nullptr, at[0], at[1]));
        StlExport out(this, fileName);
        out.write(*placed, uint32_t(placed->triangles.size()));
        out.finish();
        return;
    }
}
