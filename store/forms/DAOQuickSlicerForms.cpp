/*
 * Saves the quick slicer form as a profile and fills the form again from a stored one. A profile
 * is spread over a main row, a first-layer row and a printer mode row reached through a link, so
 * the main row is written first and its key carried to the others. While saving, one running hash
 * passes through the parts, and their order decides the digest. Speeds are stored in mm/min, which
 * is why loading switches the form to that unit. The G-code texts travel through the job settings,
 * not through the form.
 */
#include "store/DAOQuickSlicer.h"

#include "slicing/infill/InfillFactory.h"
#include "store/DAOChecksum.h"
#include "store/DAODate.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAOPrinterMode.h"
#include "ui_quickSlice.h"
#include "ui_gCodeSimpleEditor.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Empty or unreadable text gives 0 and raises no error, so a save goes on with 0. The decimal mark
// is a point whatever the system locale.
double number(const QLineEdit* edit)
{
    return edit->text().toDouble();
}

void show(QLineEdit* edit, double value)
{
    edit->setText(DAOChecksum::textOf(value));
}

// Used for the log while a save is still running: the digest so far is read, and more data is
// added to the same hash afterwards. Without a hash the text is empty.
QString hexDigest(QCryptographicHash* hash)
{
    return hash ? QString::fromLatin1(hash->result().toHex()) : QString();
}

// A null editor is skipped, so a caller can leave out the editors it does not show.
void setEditor(Ui_gCodeSimpleEditor* editor, const QString& text)
{
    if (editor && editor->textEditGCode)
        editor->textEditGCode->setPlainText(text);
}

} // namespace

// Writes the main row, the first layer, the printer mode and the link between profile and mode, in
// that order, then passes the hash to UpdateProfile_QuickConf. The first failing step ends the
// save. outProfileKey is set as soon as the main row is in, so it can hold a new key even when a
// later step returns an error.
int DAOQuickSlicer::SaveProfile_QuickConf(QSqlDatabase db, const QString& name, const QString& description,
                                          qlonglong printerConfKey, Ui_quickSlice* form,
                                          InfillFactory* jobSettings, qlonglong& outProfileKey,
                                          QCryptographicHash* hash)
{
    // The G-code texts come from the job settings; without them the row would be incomplete.
    if (!jobSettings) {
        DAOLog::line(QStringLiteral("SaveProfile_QuickConf")
                     + QStringLiteral(" quickSliceConfiguration not set... Nothing saved."));
        return -1;
    }
    // Factor from the shown unit to the stored mm/min: 50 mm/s becomes 3000, while a value already
    // in mm/min keeps its number.
    const double unit = form->SpeedUnitmms->isChecked() ? 60.0 : 1.0;
    DAOQuickProfileData record;
    record.name = name;
    record.description = description;
    record.nozzleDiameter = number(form->ExtruderNozzleSize);
    record.allPrintSpeed = number(form->AllPrintSpeed) * unit;
    record.lastInsetPrintSpeed = number(form->LastInsetSpeed) * unit;
    // The position in the box is stored, not a kind, and the load sets the same position again.
    // Reordering the box's entries would change what existing profiles show.
    record.infillType = form->InfillType->currentIndex();
    record.infillPercentage = number(form->InfillDensity);
    record.gcodePrefix = QString::fromStdString(jobSettings->gcodePrefix);
    record.gcodeSuffix = QString::fromStdString(jobSettings->gcodeSuffix);
    record.layerStartGCode = QString::fromStdString(jobSettings->layerStartGCode);
    record.layerEndGCode = QString::fromStdString(jobSettings->layerEndGCode);
    record.homeOffsetX = number(form->OriginX);
    record.homeOffsetY = number(form->OriginY);
    record.homeOffsetZ = number(form->OriginZ);
    // The box asks for detailed speeds and the column says one speed for all, so the sense is
    // turned round here and turned back when loading. A partially checked box counts as detailed.
    record.enableAllPrintSpeed = form->DetailedPrintSpeeds->checkState() == Qt::Unchecked;
    record.topInfillPercentage = number(form->TopInfillDensity);
    record.bottomInfillPercentage = number(form->BottomInfillDensity);
    record.CreationDate = DAODate::nowStored();

    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO quickslicerprofile(name, description, nozzleDiameter, allPrintSpeed, "
        "infillPercentage, infillType, gcodePrefix, gcodeSuffix, layerStartGCode, layerEndGCode, "
        "homeOffsetX, homeOffsetY, homeOffsetZ, lastInsetPrintSpeed, enableAllPrintSpeed,  "
        "topInfillPercentage, bottomInfillPercentage, CreationDate, FK_PRINTERCONF) VALUES (:name, "
        ":description, :nozzleDiameter, :allPrintSpeed, :infillPercentage, :infillType, :gcodePrefix, "
        ":gcodeSuffix, :layerStartGCode, :layerEndGCode, :homeOffsetX, :homeOffsetY, :homeOffsetZ, "
        ":lastInsetPrintSpeed, :enableAllPrintSpeed,  :topInfillPercentage, :bottomInfillPercentage, "
        ":CreationDate, :FK_PRINTERCONF)"));
    // Values are bound by name, so the order of these calls is free, but each placeholder in the
    // statement needs its own.
    query.bindValue(QStringLiteral(":name"), record.name);
    query.bindValue(QStringLiteral(":description"), record.description);
    query.bindValue(QStringLiteral(":nozzleDiameter"), record.nozzleDiameter);
    query.bindValue(QStringLiteral(":allPrintSpeed"), record.allPrintSpeed);
    query.bindValue(QStringLiteral(":lastInsetPrintSpeed"), record.lastInsetPrintSpeed);
    query.bindValue(QStringLiteral(":infillPercentage"), record.infillPercentage);
    query.bindValue(QStringLiteral(":infillType"), record.infillType);
    query.bindValue(QStringLiteral(":gcodePrefix"), record.gcodePrefix);
    query.bindValue(QStringLiteral(":gcodeSuffix"), record.gcodeSuffix);
    query.bindValue(QStringLiteral(":layerStartGCode"), record.layerStartGCode);
    query.bindValue(QStringLiteral(":layerEndGCode"), record.layerEndGCode);
    query.bindValue(QStringLiteral(":homeOffsetX"), record.homeOffsetX);
    query.bindValue(QStringLiteral(":homeOffsetY"), record.homeOffsetY);
    query.bindValue(QStringLiteral(":homeOffsetZ"), record.homeOffsetZ);
    query.bindValue(QStringLiteral(":topInfillPercentage"), record.topInfillPercentage);
    query.bindValue(QStringLiteral(":bottomInfillPercentage"), record.bottomInfillPercentage);
    query.bindValue(QStringLiteral(":CreationDate"), record.CreationDate);
    query.bindValue(QStringLiteral(":FK_PRINTERCONF"), DAOKey::bind(printerConfKey));
    query.bindValue(QStringLiteral(":enableAllPrintSpeed"), record.enableAllPrintSpeed);
    if (!query.exec()) {
        DAOLog::statementReport(query);
        return -1;
    }
    // Read right after the insert, from the same query; the first-layer row and the printer mode
    // link both refer to this key.
    outProfileKey = query.lastInsertId().toLongLong();

    // The main record enters the hash only once its row is stored, and ahead of the first layer
    // and the printer mode.
    Sha1_QuickConf(record, hash);
    DAOLog::line(QStringLiteral("SaveProfile_QuickConf") + QStringLiteral(" Saved SHA1 QuickConf = ")
                 + hexDigest(hash));

    if (SaveProfile_QuickSlicerFirstLayer(db, form, outProfileKey, hash) != 0)
        return -1;
    DAOLog::line(QStringLiteral("SaveProfile_QuickConf")
                 + QStringLiteral(" Saved SHA1 QuickSlicerFirstLayer = ") + hexDigest(hash));

    // The mode becomes a row of its own under the printer configuration, and a second row links it
    // to this profile. The link call gets no hash, so the link adds nothing to the digest.
    const DAOPrinterModeConfData printerMode = DAOPrinterMode::readForm(form);
    qlonglong printerModeKey = -1;
    int status = DAOPrinterMode::SaveProfile_PrinterModeConf(db, printerConfKey, printerMode, printerModeKey, hash);
    if (status != 0)
        return status;
    qlonglong linkKey = -1;
    status = DAOPrinterMode::SaveProfile_QuickSlicerPrinterModeConf(db, outProfileKey, printerModeKey, linkKey);
    if (status != 0)
        return status;
    DAOLog::line(QStringLiteral("SaveProfile_QuickConf") + QStringLiteral(" Saved SHA1 QuickConf = ")
                 + hexDigest(hash));
    // Has to stay last, as the digest must already include the main record, the first layer and
    // the printer mode.
    return UpdateProfile_QuickConf(db, outProfileKey, hash);
}

// Inserts the first-layer row for an existing profile and hashes its values on the way. They are
// hashed while being bound, before the insert runs, so after a failure the hash already contains
// them and should not be used further.
int DAOQuickSlicer::SaveProfile_QuickSlicerFirstLayer(QSqlDatabase db, Ui_quickSlice* form, qlonglong profileKey,
                                                      QCryptographicHash* hash)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO quickslicerfirstlayer(layerIncrement, extruderFlow, bedTemperature, "
        "extruderTemperature, fanSpeed, allPrintSpeed, enableAllPrintSpeed, insetPrintSpeed, "
        "infillPrintSpeed, topPrintSpeed, bottomPrintSpeed, lastInsetPrintSpeed, PK_quickslicerprofile) "
        "VALUES( :layerIncrement, :extruderFlow, :bedTemperature, :extruderTemperature, :fanSpeed, "
        ":allPrintSpeed, :enableAllPrintSpeed, :insetPrintSpeed, :infillPrintSpeed, :topPrintSpeed, "
        ":bottomPrintSpeed, :lastInsetPrintSpeed, :PK_quickslicerprofile)"));
    // Binds and hashes the same number in one step, so the stored and the hashed value cannot
    // drift apart. It also makes the order of the calls below the order of the digest: the
    // database would not notice a swap, but the checksum would.
    const auto bindNumber = [&](const char* placeholder, double value) {
        query.bindValue(QLatin1String(placeholder), value);
        DAOChecksum::addDouble(hash, value);
    };
    bindNumber(":layerIncrement", number(form->FirstLayerIncrement));
    bindNumber(":extruderFlow", number(form->FirstLayerExtruderFlow));
    bindNumber(":bedTemperature", number(form->FirstLayerPlaterTemperature));
    bindNumber(":extruderTemperature", number(form->FirstLayerExtruderTemperature));
    bindNumber(":fanSpeed", number(form->FirstLayerFanSpeed));
    const bool oneSpeed = form->FirstLayerDetailedPrintSpeeds->checkState() == Qt::Unchecked;
    // Bound without the helper because it is hashed as a flag, not as a double; its place between
    // the fan speed and the speeds is part of the digest's order.
    query.bindValue(QStringLiteral(":enableAllPrintSpeed"), oneSpeed ? 1 : 0);
    DAOChecksum::addFlag(hash, oneSpeed);
    // stored and hashed in mm/min whatever the tab shows
    const double unit = form->FSpeedUnitmms->isChecked() ? 60.0 : 1.0;
    // The first layer has its own unit buttons, independent of the main speeds: 20 mm/s is stored
    // as 1200.
    bindNumber(":allPrintSpeed", number(form->FirstLayerAllPrintSpeed) * unit);
    bindNumber(":insetPrintSpeed", number(form->FirstLayerInsetPrintSpeed) * unit);
    bindNumber(":lastInsetPrintSpeed", number(form->FirstLayerLastInsetPrintSpeed) * unit);
    bindNumber(":infillPrintSpeed", number(form->FirstLayerInfillPrintSpeed) * unit);
    bindNumber(":topPrintSpeed", number(form->FirstLayerTopPrintSpeed) * unit);
    bindNumber(":bottomPrintSpeed", number(form->FirstLayerBottomPrintSpeed) * unit);
    // The profile key is left out of the hash, so equal settings give equal input whatever row
    // they belong to.
    query.bindValue(QStringLiteral(":PK_quickslicerprofile"), DAOKey::bind(profileKey));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        return -1;
    }
    return 0;
}

// Reads the first-layer row into the caller's record and shows it. An error status returns before
// any widget is touched.
int DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayerToGUI(QSqlDatabase db, qlonglong profileKey,
                                                           Ui_quickSlice* form,
                                                           DAOQuickFirstLayerData& firstLayerRecord)
{
    bool found = false;
    const int status = LoadProfile_QuickSlicerFirstLayer(db, profileKey, firstLayerRecord, found);
    if (status != 0)
        return status;
    show(form->FirstLayerIncrement, firstLayerRecord.layerIncrement);
    show(form->FirstLayerExtruderFlow, firstLayerRecord.extruderFlow);
    show(form->FirstLayerPlaterTemperature, firstLayerRecord.bedTemperature);
    show(form->FirstLayerExtruderTemperature, firstLayerRecord.extruderTemperature);
    show(form->FirstLayerFanSpeed, firstLayerRecord.fanSpeed);
    // Going through the unchecked state first means that a profile with detailed speeds changes
    // the box on each load, even when it was checked before.
    form->FirstLayerDetailedPrintSpeeds->setCheckState(Qt::Unchecked);
    if (!firstLayerRecord.enableAllPrintSpeed)
        form->FirstLayerDetailedPrintSpeeds->setCheckState(Qt::Checked);
    // The stored numbers are in mm/min, so the unit buttons are set to match and the speeds shown
    // unconverted. A stored 1200 appears as 1200, and saving it again with factor 1 stores 1200.
    form->FSpeedUnitmms->setChecked(false);
    form->FSpeedUnitmmmin->setChecked(true);
    show(form->FirstLayerAllPrintSpeed, firstLayerRecord.allPrintSpeed);
    show(form->FirstLayerInsetPrintSpeed, firstLayerRecord.insetPrintSpeed);
    show(form->FirstLayerInfillPrintSpeed, firstLayerRecord.infillPrintSpeed);
    show(form->FirstLayerTopPrintSpeed, firstLayerRecord.topPrintSpeed);
    // The bottom speed is optional in the record; where it is absent the top speed is shown in its
    // place.
    show(form->FirstLayerBottomPrintSpeed,
         firstLayerRecord.bottomPrintSpeed.value_or(firstLayerRecord.topPrintSpeed));
    show(form->FirstLayerLastInsetPrintSpeed, firstLayerRecord.lastInsetPrintSpeed);
    return 0;
}

// Loads the main row, the first layer and the printer mode in turn, filling the form, the job
// settings, the editors and the three records. Widgets are filled as each part arrives, so an
// error in a later part returns with the earlier ones already on the form.
int DAOQuickSlicer::LoadProfile_QuickSliceToGUI(QSqlDatabase db, qlonglong profileKey, Ui_quickSlice* form,
                                                InfillFactory* jobSettings, DAOQuickProfileData& record,
                                                DAOQuickFirstLayerData& firstLayerRecord,
                                                DAOPrinterModeConfData& printerModeRecord,
                                                Ui_gCodeSimpleEditor* prefixEditor,
                                                Ui_gCodeSimpleEditor* suffixEditor,
                                                Ui_gCodeSimpleEditor* layerStartEditor,
                                                Ui_gCodeSimpleEditor* layerEndEditor)
{
    bool found = false;
    int status = LoadProfile_QuickSlice(db, profileKey, record, found);
    if (status != 0)
        return status;
    // Reverses the save's reading of the box: one speed for all means unchecked.
    form->DetailedPrintSpeeds->setCheckState(record.enableAllPrintSpeed ? Qt::Unchecked : Qt::Checked);
    show(form->ExtruderNozzleSize, record.nozzleDiameter);
    // Switches to the stored unit, so the two speeds that follow appear without conversion.
    form->SpeedUnitmmmin->setChecked(true);
    form->SpeedUnitmms->setChecked(false);
    show(form->AllPrintSpeed, record.allPrintSpeed);
    show(form->LastInsetSpeed, record.lastInsetPrintSpeed);
    show(form->InfillDensity, record.infillPercentage);
    form->InfillType->setCurrentIndex(record.infillType);
    show(form->TopInfillDensity, record.topInfillPercentage);
    show(form->BottomInfillDensity, record.bottomInfillPercentage);
    // Unlike the save, the load goes on without job settings: it logs the fact and still fills the
    // form and the editors. The speed copied here stays in mm/min.
    if (jobSettings) {
        jobSettings->gcodePrefix = record.gcodePrefix.toStdString();
        jobSettings->gcodeSuffix = record.gcodeSuffix.toStdString();
        jobSettings->layerStartGCode = record.layerStartGCode.toStdString();
        jobSettings->layerEndGCode = record.layerEndGCode.toStdString();
        jobSettings->lastInsetSpeed = record.lastInsetPrintSpeed;
        jobSettings->enableAllPrintSpeed = record.enableAllPrintSpeed;
        jobSettings->topDensity = record.topInfillPercentage;
        jobSettings->bottomDensity = record.bottomInfillPercentage;
        jobSettings->infillDensity = record.infillPercentage;
    } else {
        DAOLog::line(QStringLiteral("LoadProfile_QuickSlice") + QStringLiteral(" quickSliceConfiguration not set..."));
    }
    setEditor(prefixEditor, record.gcodePrefix);
    setEditor(suffixEditor, record.gcodeSuffix);
    setEditor(layerStartEditor, record.layerStartGCode);
    setEditor(layerEndEditor, record.layerEndGCode);
    show(form->OriginX, record.homeOffsetX);
    show(form->OriginY, record.homeOffsetY);
    show(form->OriginZ, record.homeOffsetZ);

    status = LoadProfile_QuickSlicerFirstLayerToGUI(db, profileKey, form, firstLayerRecord);
    if (status != 0)
        return status;
    // The mode is found in two steps: the link row gives the key, and the key gives the mode row.
    qlonglong printerModeKey = -1;
    status = DAOPrinterMode::LoadProfile_QuickSlicerPrinterModeConf(db, profileKey, printerModeKey);
    if (status != 0)
        return status;
    status = DAOPrinterMode::LoadProfile_PrinterModeConf(db, printerModeKey, printerModeRecord, found);
    if (status != 0)
        return status;
    form->continuousPrintingMode->setChecked(false);
    form->sequentialPrintingMode->setChecked(false);
    form->sequentialFilesPrintingMode->setChecked(false);
    // A mode number outside the three known ones fails the whole load, although by now the other
    // widgets show the profile and no mode button is checked.
    if (!DAOPrinterMode::writeForm(printerModeRecord, form)) {
        DAOLog::line(QStringLiteral("LoadProfile_QuickSlice") + QStringLiteral(" : Unknown kind of printMode "));
        return -1;
    }
    return 0;
}
