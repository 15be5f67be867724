// The quick slicer's advanced-infill templates and its infill section load.
#include "store/DAOInfill.h"

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "store/DAOChecksum.h"
#include "store/DAOGCode.h"
#include "store/DAOInfillTemplates.h"
#include "ui_quickSlice.h"

namespace {

void setChecked(QCheckBox* box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Stores the dialog's entries as template rows below fkInfillBase. One G-code row is shared by the
// whole list; each entry then adds an infill base row, an extruder row below the G-code row, and
// the template row that ties the two keys to fkInfillBase. With three entries that makes one
// G-code row and three of each other kind. The first non-zero status ends the save, and nothing
// here takes back the rows already inserted.
int DAOInfill::SaveProfile_InsertAdvancedInfillQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                          qlonglong fkInfillBase, AdvancedInfillDialog* dialog,
                                                          double layerThickness, int useFirmwareRetraction,
                                                          Ui_quickSlice* form, QCryptographicHash* sha1)
{
    // as in the detailed save: a G-code row no template row reaches would break the checksum
    const int count = dialog->entryCount();
    if (count == 0)
        return 0;

    // Read once from the form ahead of the loop, because each entry's extruder and template row
    // needs the key this insert gives.
    const DAOGCodeConfData gcode = DAOGCode::QuickConfRecord(form);
    qlonglong gcodeKey = -1;
    int r = DAOGCode::SaveProfile_GCode(*db, fkPrinterConf, -1, gcode, gcodeKey, sha1);
    if (r != 0)
        return r;
    gcode.dump();

    for (int i = 0; i < count; ++i) {
        const QString name = DAOInfillTemplates::templateName(i);
        DAOInfillModel infill = dialog->entryInfill(i);
        // The infill base and the extruder of entry i get the same generated name, which replaces
        // whatever name the dialog's copies carried.
        infill.base.Name = name;
        qlonglong templateKey = -1;
        r = SaveProfile_InsertInfillBase(db, fkPrinterConf, infill, templateKey, sha1);
        if (r != 0)
            return r;
        // the entry's extruder keeps what is stored with it, as a dialog's saved model does
        ExtruderModel extruder = dialog->entryExtruder(i);
        extruder.Name = name;
        extruder.Description = QString();
        // Any non-zero argument is stored as 1, so the column and the digest see just 0 or 1.
        extruder.useFirmwareRetraction = useFirmwareRetraction != 0 ? 1 : 0;
        extruder.layerThickness = layerThickness;
        // The extruder order equals the entry's position. Template rows carry no extruder key, so
        // this order and the shared name are what pair an extruder with its template.
        extruder.order = i;
        // The dialog gets the completed extruder before the insert, so it holds these values even
        // when the insert fails.
        dialog->setEntryExtruder(i, extruder);
        qlonglong extruderKey = -1;
        r = DAOGCode::SaveProfile_GCodeExtruder(*db, gcodeKey, extruder, extruderKey, extruder.retraction, sha1);
        if (r != 0)
            return r;
        r = DAOInfillTemplates::insertTemplateRow(db, templateKey, fkInfillBase, gcodeKey);
        if (r != 0)
            return r;
    }
    return 0;
}

namespace {

// One feature's templates into its dialog and switch; the dialog gets the switch too.
int loadTemplates(QSqlDatabase* db, qlonglong key, AdvancedInfillDialog* dialog, QCheckBox* box,
                  QCryptographicHash* sha1)
{
    AdvancedInfillModel model;
    bool has = false;
    const int r = DAOInfill::LoadProfile_AdvancedInfill(db, key, model, has, sha1);
    if (r != 0)
        return r;
    // A null dialog is allowed: the model is still read and hashed, and the switch still set. The
    // model must be in the dialog before its widgets are filled from it.
    if (dialog) {
        dialog->setModel(model);
        dialog->setGUIFromModel();
        dialog->advancedInfillCheckBox = box;
    }
    setChecked(box, has);
    return 0;
}

} // namespace

// Reads the skin row first, since it yields the four infill keys, then the base rows, the simple
// infills and last the templates. The calls that take sha1 feed one running digest, and a digest
// depends on the order of its input, so swapping two of them changes the result for an unchanged
// profile.
int DAOInfill::LoadProfile_InfillQuickSlice(QSqlDatabase* db, qlonglong skinKey, Ui_quickSlice* form,
                                            AdvancedInfillDialog* sparseDialog, AdvancedInfillDialog* topDialog,
                                            AdvancedInfillDialog* bottomDialog, QCryptographicHash* sha1)
{
    // preset, so that a skin key without a row fails at the first read with defined values
    DAOSkinConfData skin;
    qlonglong fkInfill = -1, fkShared = -1, fkTop = -1, fkBottom = -1;
    bool shared = false;
    int r = LoadProfile_Skin(db, skinKey, skin, fkInfill, shared, fkShared, fkTop, fkBottom);
    if (r != 0)
        return r;

    setChecked(form->MergeTopAndBottomSurfaces, shared);
    form->TopLayers->setText(QString::number(skin.upCount));
    form->BottomLayers->setText(QString::number(skin.downCount));
    // Provisional: once the sparse infill has loaded, its own overlap replaces this text.
    form->InfillOverlap->setText(QString::number(skin.infillOverlap));
    setChecked(form->VaseMode, skin.vaseMode != 0);

    DAOInfillBaseConfData sparse, top, bottom;
    qlonglong printerConf = -1;
    r = LoadProfile_InfillBaseHelper(db, fkInfill, sparse, printerConf, sha1);
    if (r != 0)
        return r;
    // A shared skin has one row for both surfaces, so fkTop and fkBottom are not used, and both
    // overlap edits show that row's overlap.
    if (shared) {
        r = LoadProfile_InfillBaseHelper(db, fkShared, top, printerConf, sha1);
        if (r == 0)
            r = LoadProfile_SimpleInfill(db, fkShared, top.kind, form->TopInfillType, sha1);
        if (r != 0)
            return r;
        form->TopInfillOverlap->setText(DAOChecksum::textOf(top.overlap));
        form->BottomInfillOverlap->setText(DAOChecksum::textOf(top.overlap));
        // The shared kind is loaded into the top box alone and its index copied, so this has to
        // follow the top load, and both boxes must list their kinds in the same order.
        form->BottomInfillType->setCurrentIndex(form->TopInfillType->currentIndex());
    } else {
        // Both base rows are read before either simple infill. The overlap texts wait until all
        // four reads succeed, but a type box may already have changed, as the simple load sets its
        // box before it reads.
        r = LoadProfile_InfillBaseHelper(db, fkTop, top, printerConf, sha1);
        if (r == 0)
            r = LoadProfile_InfillBaseHelper(db, fkBottom, bottom, printerConf, sha1);
        if (r == 0)
            r = LoadProfile_SimpleInfill(db, fkTop, top.kind, form->TopInfillType, sha1);
        if (r == 0)
            r = LoadProfile_SimpleInfill(db, fkBottom, bottom.kind, form->BottomInfillType, sha1);
        if (r != 0)
            return r;
        form->TopInfillOverlap->setText(DAOChecksum::textOf(top.overlap));
        form->BottomInfillOverlap->setText(DAOChecksum::textOf(bottom.overlap));
    }
    r = LoadProfile_SimpleInfill(db, fkInfill, sparse.kind, form->InfillType, sha1);
    if (r != 0)
        return r;
    form->InfillOverlap->setText(DAOChecksum::textOf(sparse.overlap));

    r = loadTemplates(db, fkInfill, sparseDialog, form->UseAdvancedInfill, sha1);
    if (r == 0)
        r = loadTemplates(db, shared ? fkShared : fkTop, topDialog, form->UseAdvancedTopInfill, sha1);
    // a shared skin's bottom key stays -1: no template list matches it
    if (r == 0)
        r = loadTemplates(db, fkBottom, bottomDialog, form->UseAdvancedBottomInfill, sha1);
    if (r != 0)
        return r;
    // The skin goes into the digest last, after every other read has succeeded, although its row
    // was the first one read.
    Sha1_Skin(skin, sha1);
    return 0;
}
