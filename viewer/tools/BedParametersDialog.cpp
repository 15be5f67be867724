/*
 * Edits a printer bed and its optional STL model through text fields and applies them to the plate
 * viewer, the path viewer or both. Profiles fill the fields; accepting the dialog copies them into
 * the bed, rebuilds its display and reloads the model, while rejecting it refills them from the
 * bed. A model goes from the facets collected in bedMeshes through SceneMeshBuilder to modelNode,
 * and removeModel() undoes the scene part. Where one scene, scale or unit is needed, a path viewer
 * takes precedence over the plate viewer.
 */
#include "viewer/tools/BedParametersDialog.h"
#include "app/WindowRaise.h"

#include <cmath>

#include <botan/hash.h>
#include <Ogre.h>

#include <QFileDialog>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QVariant>

#include "app/FieldChecks.h"
#include "app/PreferencesDialog.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/SceneMeshBuilder.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/MaterialDialog.h"
#include "viewer/tools/OgreBed.h"

namespace {

// Text that is not a finite number reads as 0 ("nan" and "inf" included).
double fieldNumber(const QLineEdit* edit)
{
    const double value = edit->text().toDouble();
    return std::isfinite(value) ? value : 0.0;
}

// Six significant digits: 1234.5678 becomes "1234.57", and a field filled this way reads back as
// the rounded value.
QString numberText(double value) { return QString::number(value, 'g', 6); }

}  // namespace

BedParametersDialog::BedParametersDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    _hash = Botan::HashFunction::create("SHA-1");
    ui.setupUi(this);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &BedParametersDialog::onBedParameters);
    // The empty qOverload picks the overload that opens the file dialog; the name alone would be
    // ambiguous with the one taking a filename.
    connect(ui.setFilename, &QPushButton::released, this, qOverload<>(&BedParametersDialog::setModelFilename));
    connect(ui.setMaterial, &QPushButton::released, this, &BedParametersDialog::setMaterial);
    connect(ui.setPosition, &QPushButton::released, this, &BedParametersDialog::onSetModelPosition);
    // Rejecting drops the edits by writing the bed's own values back into the fields.
    connect(this, &QDialog::rejected, this, [this] { refillFromBed(); });
    materialDialog = new MaterialDialog(this);
    connect(materialDialog, &MaterialDialog::OK, this, &BedParametersDialog::materialDialogOnOK);
    connect(materialDialog, &MaterialDialog::Cancel, this, &BedParametersDialog::materialDialogOnCancel);
    connect(materialDialog, &MaterialDialog::itemClicked, this, &BedParametersDialog::materialDialogItemClicked);
}

// The scene objects belong to the view's scene manager.
BedParametersDialog::~BedParametersDialog()
{
    // The dialog is also a QObject child of this one. Deleting it here takes it off the parent's
    // list, so it is not deleted a second time.
    delete materialDialog;
    materialDialog = nullptr;
}

// A path viewer, once set, decides alone, even if its scene manager is null. The result can
// therefore be null, and callers have to test it.
Ogre::SceneManager* BedParametersDialog::sceneManager() const
{
    if (pathViewer != nullptr)
        return pathViewer->sceneManager;
    return viewer != nullptr ? viewer->sceneManager : nullptr;
}

// The fallback of 10 over unitFactor()'s fallback of 1000 gives 0.01, the factor from micrometres
// to scene units.
double BedParametersDialog::sceneScale() const
{
    if (pathViewer != nullptr)
        return pathViewer->sceneScale;
    return viewer != nullptr ? viewer->sceneScale : 10.0;
}

double BedParametersDialog::unitFactor() const
{
    if (pathViewer != nullptr)
        return pathViewer->unitFactor;
    return viewer != nullptr ? viewer->unitFactor : 1000.0;
}

void BedParametersDialog::repaintViews()
{
    if (viewer != nullptr)
        viewer->updateOgreWidget();
    if (pathViewer != nullptr && pathViewer->ogreWidget != nullptr)
        pathViewer->ogreWidget->requestRender();
}

// Fills the bed's size, grid and shape from the fields, and may rewrite the fields on the way. It
// has to run before the bed's display is built and before the outline is taken from the fields.
void BedParametersDialog::readBed(OgreBed& bed)
{
    // A number the bed cannot take is replaced, and the field shows the replacement, so
    // the view, the field and the outline for the slicers agree. A text that is no number
    // stays for the number check to flag.
    const auto limited = [](QLineEdit* field, bool (*outside)(double), double replacement) {
        // A typed grid of 0.5 is outside, so the field changes to "10" and 10 is returned. Text
        // that is no number skips the range test and leaves the field untouched.
        double typed = 0.0;
        if (!readFiniteNumber(field->text(), typed))
            return fieldNumber(field);
        if (!outside(typed))
            return typed;
        field->setText(numberText(replacement));
        return replacement;
    };
    const auto tooFine = [](double grid) { return grid < 1.0; };
    const auto tooLarge = [](double size) { return size > 1000000.0; };
    bed.gridX = limited(ui.gridX, tooFine, 10.0);
    bed.gridY = limited(ui.gridY, tooFine, 10.0);
    // Unreadable text comes back from the lambda as 0. The bed still gets a usable grid of 10
    // here, while the field keeps its text for checkValues() to mark.
    if (bed.gridX < 1.0)
        bed.gridX = 10.0;
    if (bed.gridY < 1.0)
        bed.gridY = 10.0;
    bed.volumeX = limited(ui.maxX, tooLarge, 6000.0);
    bed.volumeY = limited(ui.maxY, tooLarge, 6000.0);
    bed.volumeZ = fieldNumber(ui.maxZ);
    bed.bedShapeType = ui.bedShapeType->currentIndex();
    // Shapes other than the rectangle have one size, the larger of the two: 200 by 300 becomes 300
    // by 300. Both fields are rewritten because getBedPolygons() reads only the X field for the
    // round and hexagonal shapes.
    if (bed.bedShapeType > 0) {
        const double size = std::max(bed.volumeX, bed.volumeY);
        bed.volumeX = bed.volumeY = size;
        ui.maxX->setText(numberText(size));
        ui.maxY->setText(numberText(size));
    }
}

void BedParametersDialog::loadModelFromFields()
{
    if (!ui.filename->text().isEmpty()) {
        // The load creates a new node at the origin, so the position from the fields has to be
        // applied after it.
        setModelFilename(ui.filename->text());
        onSetModelPosition();
    } else {
        removeModel();
    }
}

// Belongs after loadModelFromFields(), which may put a default material into an empty field;
// recorded earlier, the bed would keep the empty name. A partly checked box counts as enabled.
void BedParametersDialog::recordModel(OgreBed& bed)
{
    bed.enableMesh = ui.enableModel->checkState() != Qt::Unchecked;
    bed.meshFile = ui.filename->text().toStdString();
    bed.meshMaterial = ui.material->text().toStdString();
    bed.meshPositionX = fieldNumber(ui.positionX);
    bed.meshPositionY = fieldNumber(ui.positionY);
    bed.meshPositionZ = fieldNumber(ui.positionZ);
}

void BedParametersDialog::onBedParameters()
{
    if (viewer != nullptr && viewer->sceneManager != nullptr && viewer->ogreCommon != nullptr) {
        OgreBed& bed = viewer->bed;
        readBed(bed);
        bed.buildDisplay(*viewer->ogreCommon, viewer->sceneManager, viewer->platerMaterial, "", viewer->sceneScale);
        if (viewer->axesNode != nullptr) {
            // The axes stand 100 scene units outside the bed's corner: a width of 200 at a scale
            // of 10 gives x = -200 * 0.5 * 10 - 100 = -1100. They depend on the size just read, so
            // they move after readBed().
            viewer->axesNode->setPosition(-bed.volumeX * 0.5 * viewer->sceneScale - 100,
                                          -bed.volumeY * 0.5 * viewer->sceneScale - 100, -100);
            viewer->followBedWithGizmos();
        }
        // This only reports bad fields. The steps below run regardless, with such fields read as
        // 0.
        checkValues();
        loadModelFromFields();
        recordModel(bed);
        viewer->updateOgreWidget();
        if (viewer->preferencesDialog != nullptr)
            viewer->preferencesDialog->setFromOgreBed(bed);
    }
    if (pathViewer != nullptr && pathViewer->sceneManager != nullptr && pathViewer->ogreCommon != nullptr) {
        OgreBed& bed = pathViewer->bed;
        readBed(bed);
        bed.buildDisplay(*pathViewer->ogreCommon, pathViewer->sceneManager, pathViewer->platerMaterial, "P",
                         pathViewer->sceneScale);
        if (pathViewer->axesNode != nullptr)
            pathViewer->axesNode->setPosition(-bed.volumeX * 0.5 * pathViewer->sceneScale - 100,
                                              -bed.volumeY * 0.5 * pathViewer->sceneScale - 100, -100);
        loadModelFromFields();
        recordModel(bed);
        checkValues();
        if (pathViewer->ogreWidget != nullptr)
            pathViewer->ogreWidget->requestRender();
    }
}

// Changes the fields only; the bed takes the values over when the dialog is accepted.
void BedParametersDialog::updateProperties(double volumeX, double volumeY, double volumeZ, double gridX,
                                           double gridY, int bedShapeType)
{
    ui.maxX->setText(numberText(volumeX));
    ui.maxY->setText(numberText(volumeY));
    ui.maxZ->setText(numberText(volumeZ));
    ui.gridX->setText(numberText(gridX));
    ui.gridY->setText(numberText(gridY));
    ui.bedShapeType->setCurrentIndex(bedShapeType);
}

// Follows three keys, from the profile to its printerconf row and from there to the printercore
// row, whose columns fill the fields. The caller supplies the first query and its placeholder,
// which is all that differs between the kinds of profile.
void BedParametersDialog::loadProfile(QSqlDatabase* db, qlonglong profileKey, const char* slotName,
                                      const char* profileQuery, const char* profileBinding)
{
    // Keys are bound signed: the driver sends an unsigned value as text.
    auto firstKey = [&](const QString& text, const char* binding, qlonglong key, const char* error) {
        QSqlQuery query(*db);
        query.prepare(text);
        query.bindValue(QString::fromLatin1(binding), key);
        if (!query.exec())
            SLOG_ERROR(View) << slotName << error;
        // A failed query or a missing row gives -1, which is passed on as the next key. If no row
        // has that key, the chain ends with nothing found and the fields are reset instead of
        // keeping the previous profile's values.
        return query.next() ? query.value(0).toLongLong() : qlonglong(-1);
    };
    const qlonglong printerConf = firstKey(QString::fromLatin1(profileQuery), profileBinding, profileKey, "Error 2");
    const qlonglong printer = firstKey(QStringLiteral("SELECT FK_PRINTERCORE FROM printerconf WHERE PK = :fk_printerconf"),
                                       ":fk_printerconf", printerConf, "Error 3");
    QSqlQuery query(*db);
    query.prepare(QStringLiteral("SELECT volumeX, volumeY, volumeZ, gridX, gridY, bedShapeType, enableMesh, meshFile, "
                                 "meshMaterial, meshPositionX, meshPositionY, meshPositionZ  FROM printercore "
                                 "WHERE PK = :fk_printercore "));
    query.bindValue(QStringLiteral(":fk_printercore"), printer);
    if (!query.exec())
        SLOG_ERROR(View) << slotName << "Error 4";
    const bool found = query.next();
    // Guards against reading a query that stands on no row. A NULL column also reads as 0.
    auto number = [&](int column) { return found ? query.value(column).toDouble() : 0.0; };
    // The column numbers here and below follow the order of the SELECT list, so a column added in
    // the middle shifts all those after it.
    updateProperties(number(0), number(1), number(2), number(3), number(4),
                     found ? query.value(5).toInt() : 0);
    ui.enableModel->setChecked(found && query.value(6).toInt() != 0);
    ui.filename->setText(found ? query.value(7).toString() : QString());
    ui.material->setText(found ? query.value(8).toString() : QString());
    ui.positionX->setText(numberText(number(9)));
    ui.positionY->setText(numberText(number(10)));
    ui.positionZ->setText(numberText(number(11)));
}

void BedParametersDialog::QuickSlice_Profile_Load(QSqlDatabase* myDB, qulonglong pk_quickslicerprofile)
{
    loadProfile(myDB, qlonglong(pk_quickslicerprofile), "QuickSlice_Profile_Load",
                "SELECT FK_PRINTERCONF FROM quickslicerprofile WHERE PK = :fk_quickslicer", ":fk_quickslicer");
}

void BedParametersDialog::Slice_Profile_Load(QSqlDatabase* myDB, qulonglong pk_detailedslicerprofile)
{
    loadProfile(myDB, qlonglong(pk_detailedslicerprofile), "Slice_Profile_Load",
                "SELECT FK_PRINTERCONF FROM detailedslicerprofile WHERE PK = :fk_detailedslicer",
                ":fk_detailedslicer");
}

namespace {

// Micrometres as a polygon coordinate, held to the range the polygon library takes.
ClipperLib::cInt coordinate(double micrometres)
{
    // The limit 2^62 - 1 has no exact double and rounds up to 2^62. With >= the value 2^62 itself
    // returns the exact integer limit, and what passes both tests fits the range. The final cast
    // cuts toward zero: 99.9 becomes 99 and -99.9 becomes -99.
    const double largest = double(0x3FFFFFFFFFFFFFFFLL);
    if (micrometres >= largest) return 0x3FFFFFFFFFFFFFFFLL;
    if (micrometres <= -largest) return -0x3FFFFFFFFFFFFFFFLL;
    return ClipperLib::cInt(micrometres);
}

// Places sides + 1 points counterclockwise from the positive X axis, the last one closing the
// outline on or next to the first. With 6 sides and a radius of 100000 the first point is (100000,
// 0) and the second (49999, 86602): the step is slightly over 60 degrees, so the cosine falls just
// under 0.5 and the cast cuts the fraction off.
ClipperLib::Path regularOutline(int sides, double radius)
{
    // The step keeps the single-precision 2 pi, so the last point lies a hair past a turn.
    const float twoPi = float(M_PI) + float(M_PI);
    const double step = double(twoPi) / sides;
    ClipperLib::Path path;
    for (double i = 0; i <= double(sides); i += 1.0) {
        const double angle = i * step;
        path.emplace_back(coordinate(std::cos(angle) * radius), coordinate(std::sin(angle) * radius));
    }
    return path;
}

}  // namespace

// Gives the outline in micrometres, centred on the origin, from the current fields and not from a
// bed, so unaccepted edits count. Shape 1 becomes a polygon of 600 sides and shape 2 a hexagon,
// both with the X field as diameter across corners: 200 gives a radius of 100000. Otherwise it is
// a rectangle whose first corner is repeated at the end. The rectangle runs clockwise and the
// other two counterclockwise.
ClipperLib::Paths BedParametersDialog::getBedPolygons()
{
    const int shape = ui.bedShapeType->currentIndex();
    if (shape == 1 || shape == 2)
        return {regularOutline(shape == 1 ? 600 : 6, (fieldNumber(ui.maxX) * 1000) * 0.5)};
    const double w = fieldNumber(ui.maxX) * 1000, d = fieldNumber(ui.maxY) * 1000;
    auto point = [](double x, double y) { return ClipperLib::IntPoint(coordinate(x), coordinate(y)); };
    return {{point(-w * 0.5, -d * 0.5), point(-w * 0.5, d * 0.5), point(w * 0.5, d * 0.5), point(w * 0.5, -d * 0.5),
             point(-w * 0.5, -d * 0.5)}};
}

// Goes through all the fields before showing one message, so a second bad field is not hidden by
// the first. It returns nothing, so callers cannot tell the outcome.
void BedParametersDialog::checkValues()
{
    beginFieldCheck();
    bool anyError = false;
    for (QLineEdit* field :
         {ui.maxX, ui.maxY, ui.maxZ, ui.gridX, ui.gridY, ui.positionX, ui.positionY, ui.positionZ}) {
        bool error = false;
        checkDoubleField(field, error);
        anyError = anyError || error;
    }
    if (anyError)
        QMessageBox::critical(this, tr("Bed"), tr("A number is expected, please correct  highlighted fields."),
                              QMessageBox::Ok);
}

void BedParametersDialog::updateModelProperties(bool enabledModel, const QString& filename,
                                                const QString& materialName, const QString& positionX,
                                                const QString& positionY, const QString& positionZ)
{
    ui.enableModel->setChecked(enabledModel);
    ui.filename->setText(filename);
    ui.material->setText(materialName);
    ui.positionX->setText(positionX);
    ui.positionY->setText(positionY);
    ui.positionZ->setText(positionZ);
}

void BedParametersDialog::setModelFilename()
{
    const QString filename = QFileDialog::getOpenFileName(this, tr("Open files"), QString(), tr("STL (*.stl)"),
                                                          nullptr, QFileDialog::DontUseNativeDialog);
    // An empty name means the file dialog was cancelled, and the current model stays.
    if (filename.isEmpty())
        return;
    setModelFilename(filename);
    // Emitted only for a file picked here, not when a model is loaded from the fields. It follows
    // the load attempt whether or not that succeeded.
    emit filenameChanged(filename);
}

// Replaces the bed's model with the one in the given file. The name is put into the field even
// without a scene, so it can still be recorded. The old model goes first: if the new file cannot
// be read or built, no model is left in the scene.
void BedParametersDialog::setModelFilename(const QString& filename)
{
    ui.filename->setText(filename);
    Ogre::SceneManager* scene = sceneManager();
    if (scene == nullptr)
        return;
    // addStlFacet() multiplies by unitFactor() and the builder by this factor, so together they
    // apply the scene scale: 20 in the file becomes 20000 micrometres and then 200 scene units at
    // the defaults.
    const double factor = sceneScale() / unitFactor();
    // Must precede the build, because the node name used below is fixed and OGRE refuses a second
    // node of the same name.
    removeModel();
    // The replaced model's mesh is not needed again: every load reads the file anew.
    if (!bedMeshes.entries.empty()) {
        // The entry stays in the list with a null mesh. After a failed load it is the last one
        // again, and deleting null does nothing.
        delete bedMeshes.entries.back().mesh;
        bedMeshes.entries.back().mesh = nullptr;
    }
    const std::string name = filename.toUtf8().toStdString();
    ProjectMeshEntry entry;
    entry.name = name;
    entry.mesh = new MeshModel;
    // The entry is added before the file is read, because addStlFacet() writes to the last entry's
    // mesh.
    bedMeshes.entries.push_back(entry);
    if (readStlFile(name.c_str()) == -1) {
        QMessageBox::critical(this, tr("Cannot open STL file"), tr("Cannot open the following file %1").arg(filename),
                              QMessageBox::Ok);
        delete bedMeshes.entries.back().mesh;
        bedMeshes.entries.pop_back();
        return;
    }
    bedMeshes.entries.back().sha1 = _sha1;
    QString material = ui.material->text();
    // The default goes into the field too, so that recordModel() stores the material actually
    // used.
    if (material.isEmpty()) {
        material = QStringLiteral("Template/Grey10");
        ui.material->setText(material);
    }
    const std::string materialName = material.toUtf8().toStdString();
    try {
        modelNode = scene->getRootSceneNode()->createChildSceneNode("My_3DPrinter_");
        SceneMeshBuilder builder;
        // The query flags of 16 keep the bed's model out of the arrangement, which takes only
        // objects whose flags are exactly 1.
        builder.build(scene, *bedMeshes.entries.back().mesh, materialOf, materialName, materialName,
                      name + "_ManualObject_", name + "_SceneNode_", factor, 16, nullptr, nullptr, normalsOf);
        // Listed at once, so that removeModel() destroys the object if a later step throws.
        modelObjects.push_back(builder.object);
        // An object can hang on only one node, so it is detached from the builder's node before it
        // joins modelNode, which position, scale and visibility act on. The emptied node stays
        // alive as the key in normalsOf until removeModel() destroys it.
        builder.node->detachAllObjects();
        modelNode->attachObject(builder.object);
    } catch (const std::exception& e) {  // OGRE's, or a mesh past the scene's floats
        SLOG_ERROR(View) << "setModelFilename" << e.what();
        // Clears what was made so far. If creating modelNode itself threw, the pointer is still
        // null and the call returns at once.
        removeModel();
        return;
    }
    // Starts hidden, so that modelShown matches the scene whichever way the check box stands.
    hideModel();
    if (ui.enableModel->isChecked())
        showModel();
}

// Appends one facet to the last entry of bedMeshes, which must therefore exist and have a mesh.
// The arguments come grouped by axis and are stored by corner, so their order matters. Each
// coordinate is converted to micrometres, 1.5 becoming 1500 at a factor of 1000. The box grows
// with every facet, since SceneMeshBuilder::build() judges the whole mesh by it.
void BedParametersDialog::addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2, double z0,
                                      double z1, double z2)
{
    MeshModel* mesh = bedMeshes.entries.back().mesh;
    const double f = unitFactor();
    MeshTriangle t;
    t.x0 = x0 * f, t.y0 = y0 * f, t.z0 = z0 * f;
    t.x1 = x1 * f, t.y1 = y1 * f, t.z1 = z1 * f;
    t.x2 = x2 * f, t.y2 = y2 * f, t.z2 = z2 * f;
    mesh->triangles.push_back(t);
    mesh->box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
}

void BedParametersDialog::setMaterial()
{
    showRaiseActivate(materialDialog);
    materialDialog->onSetCancelMaterial(ui.material->text());
    materialDialog->onSetMaterial(ui.material->text());
    materialDialog->onOK();
}

void BedParametersDialog::showModel()
{
    if (modelNode == nullptr)
        return;
    modelNode->setVisible(true, true);
    repaintViews();
    modelShown = true;
}

void BedParametersDialog::hideModel()
{
    if (modelNode == nullptr)
        return;
    // Asks for no repaint, unlike showModel(); a caller that needs the change on screen at once
    // has to request one.
    modelNode->setVisible(false, true);
    modelShown = false;
}

// Applies the position fields times the scene scale, so 15 becomes 150 scene units at a scale of
// 10. The views are repainted even without a model, which also covers a model just loaded hidden.
void BedParametersDialog::onSetModelPosition()
{
    const float scale = float(sceneScale());
    const Ogre::Vector3 position(float(fieldNumber(ui.positionX)) * scale, float(fieldNumber(ui.positionY)) * scale,
                                 float(fieldNumber(ui.positionZ)) * scale);
    if (modelNode != nullptr)
        modelNode->setPosition(position);
    repaintViews();
}

// Takes scene units directly; the position fields are neither read nor updated, and no repaint is
// requested.
void BedParametersDialog::setModelPosition(const Ogre::Vector3& newPosition)
{
    if (modelNode != nullptr)
        modelNode->setPosition(newPosition);
}

void BedParametersDialog::setModelScale(const Ogre::Vector3& scale)
{
    if (modelNode != nullptr)
        modelNode->setScale(scale);
}

bool BedParametersDialog::modelVisible() { return modelShown; }

// Destroys the model's objects and nodes and leaves the mesh data in bedMeshes alone.
// sceneManager() must still return the scene the model was built in. Without a model it does
// nothing, so it may be called repeatedly.
void BedParametersDialog::removeModel()
{
    Ogre::SceneManager* scene = sceneManager();
    if (modelNode == nullptr || scene == nullptr)
        return;
    for (Ogre::ManualObject* object : modelObjects)
        scene->destroyManualObject(object);
    // The nodes here are the emptied ones left by the builder. The map is cleared only after the
    // loop, as it is being walked while its nodes and normals objects are destroyed.
    for (const auto& [node, normals] : normalsOf) {
        if (normals != nullptr)
            scene->destroyManualObject(normals);
        scene->destroySceneNode(node);
    }
    scene->destroySceneNode(modelNode);
    // The pointer and the containers now refer to destroyed objects. Resetting them together stops
    // a later call from using or destroying them again.
    modelNode = nullptr;
    modelObjects.clear();
    materialOf.clear();
    normalsOf.clear();
}

void BedParametersDialog::materialDialogOnOK()
{
    ui.material->setText(materialDialog->getMaterial());
    emit materialChanged(ui.material->text());
}

// Emits the signal just as OK does, so listeners learn which name the field ends up with.
void BedParametersDialog::materialDialogOnCancel()
{
    ui.material->setText(materialDialog->getCancelMaterial());
    emit materialChanged(ui.material->text());
}

// Tries the clicked material on the loaded model without touching the material field, which
// changes only on OK or Cancel.
void BedParametersDialog::materialDialogItemClicked(QListWidgetItem* item)
{
    if (item == nullptr || modelNode == nullptr)
        return;
    const std::string name = item->text().toUtf8().toStdString();
    for (unsigned short i = 0; i < modelNode->numAttachedObjects(); ++i) {
        Ogre::MovableObject* object = modelNode->getAttachedObject(i);
        // The type test is what makes the static_cast below valid.
        if (object->getMovableType() != Ogre::ManualObjectFactory::FACTORY_TYPE_NAME)
            continue;
        try {
            // Section 0 is the only one, since the builder fills the object between a single
            // begin() and end(). An exception is logged per object and the loop goes on.
            static_cast<Ogre::ManualObject*>(object)->setMaterialName(
                0, name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        } catch (const Ogre::Exception& e) {
            SLOG_ERROR(View) << "materialDialogItemClicked" << e.getFullDescription();
        }
    }
    // Makes the model visible even if it was hidden, so that the clicked material can be seen.
    showModel();
}

// Writes the bed's values back into the fields, taking the path viewer's bed if there is one and
// otherwise the plate viewer's. With neither, the fields stay as they are. The model in the scene
// is not reloaded.
void BedParametersDialog::refillFromBed()
{
    const OgreBed* bed = pathViewer != nullptr ? &pathViewer->bed : viewer != nullptr ? &viewer->bed : nullptr;
    if (bed != nullptr) {
        updateProperties(bed->volumeX, bed->volumeY, bed->volumeZ, bed->gridX, bed->gridY, bed->bedShapeType);
        updateModelProperties(bed->enableMesh, QString::fromStdString(bed->meshFile),
                              QString::fromStdString(bed->meshMaterial), numberText(bed->meshPositionX),
                              numberText(bed->meshPositionY), numberText(bed->meshPositionZ));
    }
}
