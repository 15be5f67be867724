/*
 * Moves preferences between three places: the QSettings store, the dialog's widgets and an
 * OgreBed. kKeys is the master list of stored keys; loadPreferences goes through it to fill the
 * widgets, with a default for each empty value, and setPreferences goes through it to write them
 * back. setOgreBed and setFromOgreBed pass the bed fields to and from the viewer's bed without
 * touching the store. The constructor must bind the material keys to their boxes before the
 * material names are filled in.
 */
#include "app/PreferencesDialog.h"

#include <OgreMaterialManager.h>

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include "app/StartupDatabase.h"
#include "ui_Preferences.h"
#include "viewer/tools/OgreBed.h"

namespace {

// Values are kept as text whatever they mean, so numbers and flags are parsed where the widgets
// are set or read.
struct KeyDefault {
    const char* key;
    const char* defaultText;
};

// Every key with its default, in the order they are written.
const KeyDefault kKeys[] = {
    {"viewerSolidMaterial", "Templates/RadioactiveGreen"},
    {"viewerWireframeMaterial", "Templates/toto"},
    {"viewerPlaterMaterial", "KV/Metal"},
    {"viewerSelectionMaterial", "red_widget"},
    {"viewerLayerFromMaterial", "red_widget"},
    {"viewerLayerToMaterial", "red_widget"},
    {"viewerSplitLayerFromMaterial", "red_widget"},
    {"viewerSplitLayerToMaterial", "red_widget"},
    {"viewerAdaptativeRangeMaterial", "Templates/Grey30"},
    {"viewerSupportPillarMaterial", "green_widget"},
    {"viewerSupportPlaterPillarMaterial", "yellow_widget"},
    {"viewerSupportSelectionPillarMaterial", "red_widget"},
    {"viewerSupportFaceMaterial", "yellow_widget"},
    {"viewerSupportFaceObjMaterial", "blue_widget"},
    {"viewerSupportFacePlaterMaterial", "Ogre/Tusks"},
    {"toolpathPlaterMaterial", "KV/Metal"},
    {"toolpathInsetsMaterial", "Templates/RadioactiveGreen"},
    {"toolpathInfillMaterial", "Ogre/Earring"},
    {"toolpathTopBottomMaterial", "Ogre/Earring"},
    {"toolpathTopMaterial", "Ogre/Earring"},
    {"toolpathBottomMaterial", "Ogre/Earring"},
    {"toolpathSupportBedInsetsMaterial", "Templates/RadioactiveGreen"},
    {"toolpathSupportBedInfillsMaterial", "Ogre/Earring"},
    {"toolpathSupportObjectInsetsMaterial", "Templates/RadioactiveGreen"},
    {"toolpathSupportObjectInfillsMaterial", "Ogre/Earring"},
    {"toolpathSupportBedTopInfillsMaterial", "Ogre/Earring"},
    {"toolpathSupportObjectTopInfillsMaterial", "Ogre/Earring"},
    {"toolpathSupportObjectBottomInfillsMaterial", "Ogre/Earring"},
    {"toolpathRaftInsetsMaterial", "Templates/RadioactiveGreen"},
    {"toolpathRaftInfillsMaterial", "Ogre/Earring"},
    {"toolpathBrimInsetsMaterial", "Templates/RadioactiveGreen"},
    {"toolpathSkirtInsetsMaterial", "Templates/RadioactiveGreen"},
    {"bedVolumePrinterX", "200.0"},
    {"bedVolumePrinterY", "200.0"},
    {"bedVolumePrinterZ", "200.0"},
    {"bedShapeType", "0"},
    {"bedGridX", "10.0"},
    {"bedGridY", "10.0"},
    {"enableModel", "false"},
    {"filenameModel", ""},
    {"materialModel", ""},
    {"positionX", "0.0"},
    {"positionY", "0.0"},
    {"positionZ", "0.0"},
    {"startupDatabase", ""},  // the per-user file, set by the constructor
    {"templateDatabase", "TemplateDB.db"},
    // seconds; 0: a post-processing command runs until it ends
    {"postProcessingTimeout", "0"},
};

QString numberText(double value) { return QString::number(value, 'g', 6); }

}  // namespace

// Built anew from kKeys on each call, so a key added there shows up here.
QStringList PreferencesDialog::allKeys()
{
    QStringList keys;
    for (const KeyDefault& k : kKeys)
        keys << k.key;
    return keys;
}

PreferencesDialog::PreferencesDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui::Preferences)
{
    for (const KeyDefault& k : kKeys)
        defaults_.insert(k.key, k.defaultText);
    // The startup database's default is known only at run time, so it overwrites the empty entry
    // from the table; the loop has to come first.
    defaults_.insert("startupDatabase", StartupDatabase::defaultFile());
    // Creates the widgets, whose addresses the material table below takes.
    ui->setupUi(this);
    // Three toolpath boxes lack the key's "s": the keys hold.
    materialKeys_ = {
        {"viewerSolidMaterial", ui->viewerSolidMaterial},
        {"viewerWireframeMaterial", ui->viewerWireframeMaterial},
        {"viewerPlaterMaterial", ui->viewerPlaterMaterial},
        {"viewerSelectionMaterial", ui->viewerSelectionMaterial},
        {"viewerLayerFromMaterial", ui->viewerLayerFromMaterial},
        {"viewerLayerToMaterial", ui->viewerLayerToMaterial},
        {"viewerSplitLayerFromMaterial", ui->viewerSplitLayerFromMaterial},
        {"viewerSplitLayerToMaterial", ui->viewerSplitLayerToMaterial},
        {"viewerAdaptativeRangeMaterial", ui->viewerAdaptativeRangeMaterial},
        {"viewerSupportPillarMaterial", ui->viewerSupportPillarMaterial},
        {"viewerSupportPlaterPillarMaterial", ui->viewerSupportPlaterPillarMaterial},
        {"viewerSupportSelectionPillarMaterial", ui->viewerSupportSelectionPillarMaterial},
        {"viewerSupportFaceMaterial", ui->viewerSupportFaceMaterial},
        {"viewerSupportFaceObjMaterial", ui->viewerSupportFaceObjMaterial},
        {"viewerSupportFacePlaterMaterial", ui->viewerSupportFacePlaterMaterial},
        {"toolpathPlaterMaterial", ui->toolpathPlaterMaterial},
        {"toolpathInsetsMaterial", ui->toolpathInsetsMaterial},
        {"toolpathInfillMaterial", ui->toolpathInfillMaterial},
        {"toolpathTopBottomMaterial", ui->toolpathTopBottomMaterial},
        {"toolpathTopMaterial", ui->toolpathTopMaterial},
        {"toolpathBottomMaterial", ui->toolpathBottomMaterial},
        {"toolpathSupportBedInsetsMaterial", ui->toolpathSupportBedInsetsMaterial},
        {"toolpathSupportBedInfillsMaterial", ui->toolpathSupportBedInfillMaterial},
        {"toolpathSupportObjectInsetsMaterial", ui->toolpathSupportObjectInsetsMaterial},
        {"toolpathSupportObjectInfillsMaterial", ui->toolpathSupportObjectInfillMaterial},
        {"toolpathSupportBedTopInfillsMaterial", ui->toolpathSupportBedTopInfillsMaterial},
        {"toolpathSupportObjectTopInfillsMaterial", ui->toolpathSupportObjectTopInfillsMaterial},
        {"toolpathSupportObjectBottomInfillsMaterial", ui->toolpathSupportObjectBottomInfillsMaterial},
        {"toolpathRaftInsetsMaterial", ui->toolpathRaftInsetsMaterial},
        {"toolpathRaftInfillsMaterial", ui->toolpathRaftInfillMaterial},
        {"toolpathBrimInsetsMaterial", ui->toolpathBrimInsetsMaterial},
        {"toolpathSkirtInsetsMaterial", ui->toolpathSkirtInsetsMaterial},
    };
    // Tied to accepted alone: a press on Cancel does not come here.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &PreferencesDialog::setPreferences);
    connect(ui->startupDatabaseButton, &QPushButton::released, this,
            &PreferencesDialog::onStartupDatabaseButton);
    updateMaterialPreferences();
}

// Frees the struct of pointers; the widgets themselves are children of the dialog.
PreferencesDialog::~PreferencesDialog() { delete ui; }

// Despite its name it serves all keys in loadPreferences. An empty text counts as missing, so a
// field saved empty comes back with its default: templateDatabase as TemplateDB.db.
void PreferencesDialog::defaultMaterial(QString& value, QString defaultValue)
{
    if (value.isEmpty())
        value = defaultValue;
}

void PreferencesDialog::updateMaterialPreferences()
{
    // Clearing comes before the test for the manager, so that without one the boxes are empty and
    // show no old names.
    for (const MaterialKey& m : materialKeys_)
        m.box->clear();
    // Null as long as Ogre's material manager has not been created.
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    if (materials == nullptr)
        return;
    QStringList names;
    for (const auto& entry : materials->getResourceIterator())
        names << QString::fromStdString(entry.second->getName());
    // Adding to a cleared box selects its first entry; the earlier choice is lost, and
    // loadPreferences has to set it again.
    for (const MaterialKey& m : materialKeys_)
        m.box->addItems(names);
}

// Reads everything into a map first, then sets the widgets, so that defaults are settled in one
// place.
void PreferencesDialog::loadPreferences()
{
    QSettings settings;
    QMap<QString, QString> values;
    for (const KeyDefault& k : kKeys) {
        // A key that was never stored gives an empty string here, and so the default below.
        QString value = settings.value(k.key).toString();
        // the former default, a file of the working folder, stands for the per-user file
        if (value == QLatin1String("Core.db") && QLatin1String(k.key) == QLatin1String("startupDatabase"))
            value.clear();
        defaultMaterial(value, defaults_.value(k.key));
        values.insert(k.key, value);
    }
    // Materials loaded since the constructor ran are picked up here; it has to precede the
    // selection, which it would reset.
    updateMaterialPreferences();
    for (const MaterialKey& m : materialKeys_) {
        // A name that is not in the list gives -1 and leaves the box on its first entry, or blank
        // when there is none.
        const int index = m.box->findText(values.value(m.key), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m.box->setCurrentIndex(index);
    }
    ui->startupDatabase->setText(values.value("startupDatabase"));
    ui->templateDatabase->setText(values.value("templateDatabase"));
    ui->bedVolumePrinterX->setText(values.value("bedVolumePrinterX"));
    ui->bedVolumePrinterY->setText(values.value("bedVolumePrinterY"));
    ui->bedVolumePrinterZ->setText(values.value("bedVolumePrinterZ"));
    ui->bedGridX->setText(values.value("bedGridX"));
    ui->bedGridY->setText(values.value("bedGridY"));
    // Text that is no number becomes 0, the first shape.
    ui->bedShapeType->setCurrentIndex(values.value("bedShapeType").toInt(nullptr, 10));
    ui->enableModel->setChecked(false);
    // Only the word true, in upper or lower case, ticks the box; 1 or yes does not.
    if (values.value("enableModel").compare("true", Qt::CaseInsensitive) == 0)
        ui->enableModel->setChecked(true);
    ui->filename->setText(values.value("filenameModel"));
    ui->material->setText(values.value("materialModel"));
    ui->positionX->setText(values.value("positionX"));
    ui->positionY->setText(values.value("positionY"));
    ui->positionZ->setText(values.value("positionZ"));
    // not a number of seconds: no limit
    ui->postProcessingTimeout->setValue(values.value("postProcessingTimeout").toInt(nullptr, 10));
}

// Seconds to milliseconds, the unit of GCodePPRunner::finishTimeoutMs: 90 gives 90000, and 0 stays
// 0, which there means no limit. It reads the widget, so an edit counts before it is saved.
int PreferencesDialog::postProcessingTimeoutMs() const { return ui->postProcessingTimeout->value() * 1000; }

// The reverse of loadPreferences. A new key needs three places: its entry in kKeys, the widget set
// there and the value read here.
void PreferencesDialog::setPreferences()
{
    QMap<QString, QString> values;
    for (const MaterialKey& m : materialKeys_)
        values.insert(m.key, m.box->currentText());
    values.insert("startupDatabase", ui->startupDatabase->text());
    values.insert("templateDatabase", ui->templateDatabase->text());
    values.insert("bedVolumePrinterX", ui->bedVolumePrinterX->text());
    values.insert("bedVolumePrinterY", ui->bedVolumePrinterY->text());
    values.insert("bedVolumePrinterZ", ui->bedVolumePrinterZ->text());
    values.insert("bedGridX", ui->bedGridX->text());
    values.insert("bedGridY", ui->bedGridY->text());
    values.insert("bedShapeType", QString::number(ui->bedShapeType->currentIndex()));
    // A half-ticked box counts as on; setOgreBed uses the same test.
    values.insert("enableModel", ui->enableModel->checkState() != Qt::Unchecked ? "true" : "false");
    values.insert("filenameModel", ui->filename->text());
    values.insert("materialModel", ui->material->text());
    values.insert("positionX", ui->positionX->text());
    values.insert("positionY", ui->positionY->text());
    values.insert("positionZ", ui->positionZ->text());
    values.insert("postProcessingTimeout", QString::number(ui->postProcessingTimeout->value()));
    // Each key of kKeys is written; one that was not put into values above would be stored as an
    // empty text.
    QSettings settings;
    for (const KeyDefault& k : kKeys)
        settings.setValue(k.key, values.value(k.key));
}

void PreferencesDialog::onStartupDatabaseButton()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open startup database"),
                                                      ui->startupDatabase->text(),
                                                      tr("Database (*.db)"));
    // Empty when the user cancels the choice; the old path stays.
    if (file.isEmpty())
        return;
    ui->startupDatabase->setText(file);
    // Saves every preference at once, not just the path, so a later Cancel of this dialog does not
    // take the choice back.
    setPreferences();
    QMessageBox::warning(this, tr("Startup Database"),
                         tr("It is a good time to restart the slicer to switch to the provided database."),
                         QMessageBox::Ok);
}

// Takes the values as they stand in the widgets, saved or not. A field that does not parse as a
// number gives 0.
void PreferencesDialog::setOgreBed(OgreBed& bed)
{
    bed.volumeX = ui->bedVolumePrinterX->text().toDouble();
    bed.volumeY = ui->bedVolumePrinterY->text().toDouble();
    bed.volumeZ = ui->bedVolumePrinterZ->text().toDouble();
    bed.gridX = ui->bedGridX->text().toDouble();
    bed.gridY = ui->bedGridY->text().toDouble();
    bed.bedShapeType = ui->bedShapeType->currentIndex();
    bed.enableMesh = ui->enableModel->checkState() != Qt::Unchecked;
    // toStdString writes UTF-8, which fromStdString in setFromOgreBed reads back.
    bed.meshFile = ui->filename->text().toStdString();
    bed.meshMaterial = ui->material->text().toStdString();
    bed.meshPositionX = ui->positionX->text().toDouble();
    bed.meshPositionY = ui->positionY->text().toDouble();
    bed.meshPositionZ = ui->positionZ->text().toDouble();
}

// Changes the widgets only; the store follows when setPreferences runs. Numbers are rounded to six
// digits on the way, so a bed passed through here and back can differ slightly.
void PreferencesDialog::setFromOgreBed(const OgreBed& bed)
{
    ui->bedVolumePrinterX->setText(numberText(bed.volumeX));
    ui->bedVolumePrinterY->setText(numberText(bed.volumeY));
    ui->bedVolumePrinterZ->setText(numberText(bed.volumeZ));
    ui->bedGridX->setText(numberText(bed.gridX));
    ui->bedGridY->setText(numberText(bed.gridY));
    ui->bedShapeType->setCurrentIndex(bed.bedShapeType);
    ui->enableModel->setChecked(false);
    if (bed.enableMesh)
        ui->enableModel->setChecked(true);
    ui->filename->setText(QString::fromStdString(bed.meshFile));
    ui->material->setText(QString::fromStdString(bed.meshMaterial));
    ui->positionX->setText(numberText(bed.meshPositionX));
    ui->positionY->setText(numberText(bed.meshPositionY));
    ui->positionZ->setText(numberText(bed.meshPositionZ));
}
