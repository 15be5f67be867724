// Time-estimate, GPX and post-processing rows between the forms and the file.
#include "store/DAOGCode.h"
#include "store/forms/DAOFormNumbers.h"

#include "app/GCodePPDialogForm.h"
#include "app/GPXDialogForm.h"
#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

// Gives save and load one common order for the fourteen time-estimate edits. The position is the
// only link between an edit and its stored value, so a swap here would put the values of existing
// rows into the wrong fields. It relies on member names alone, which is why it serves both
// Ui_slice and Ui_quickSlice.
template <class Form>
QLineEdit* const* timeEvalEdits(Form* f, QLineEdit* (&edits)[14])
{
    QLineEdit* list[14] = {f->TEMinimumPlannerSpeed, f->TEMinimumFeedRate, f->TEAcceleration, f->TEMaxXYJerk,
                           f->TEMaxZJerk,           f->TEMaxEJerk,        f->TEMaxFeedRateX, f->TEMaxFeedRateY,
                           f->TEMaxFeedRateZ,       f->TEMaxFeedRateE,    f->TEMaxAccelerationX,
                           f->TEMaxAccelerationY,   f->TEMaxAccelerationZ, f->TEMaxAccelerationE};
    for (int i = 0; i < 14; ++i)
        edits[i] = list[i];
    return edits;
}

// The check comes before any conversion, so a refused form returns -1 with nothing stored and
// outKey untouched. Otherwise a text that is no number, an empty one included, goes into the row
// as 0.
template <class Form>
int saveTimeEval(QSqlDatabase db, Form* f, qlonglong& outKey)
{
    QLineEdit* edits[14];
    timeEvalEdits(f, edits);
    if (daoformnumbers::refuseNonFinite("SaveProfile_TimeEval",
                                        {edits[0], edits[1], edits[2], edits[3], edits[4], edits[5], edits[6],
                                         edits[7], edits[8], edits[9], edits[10], edits[11], edits[12], edits[13]}))
        return -1;
    double values[14];
    for (int i = 0; i < 14; ++i)
        values[i] = edits[i]->text().toDouble();
    return DAOGCode::SaveProfile_TimeEval(db, values, outKey);
}

// The values are collected in an array first and reach the form only when the query succeeded, so
// a failed load leaves every edit as it was.
template <class Form>
int loadTimeEval(QSqlDatabase db, qlonglong key, Form* f)
{
    QLineEdit* edits[14];
    timeEvalEdits(f, edits);
    // a key without a row writes no value, and the edits stay as they are
    double values[14];
    // NaN marks a slot that the load did not write. Zero could not serve as the mark, because 0 is
    // a valid stored value, while the save above refuses NaN.
    for (double& value : values)
        value = std::numeric_limits<double>::quiet_NaN();
    const int result = DAOGCode::LoadProfile_TimeEval(db, key, values);
    if (result != 0)
        return result;
    // Each slot is tested by itself: a stored 0 is shown as a number, and only a slot still
    // holding NaN leaves its edit alone.
    for (int i = 0; i < 14; ++i)
        if (!std::isnan(values[i]))
            edits[i]->setText(DAOChecksum::textOf(values[i]));
    return 0;
}

// Strict reading of a box: a partially checked one counts as 0. The extruder rows read their boxes
// the other way, with partially checked as 1, so the two helpers are not interchangeable.
int fullyChecked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked ? 1 : 0;
}

// Any value other than 0 shows as fully checked. A flag loaded this way therefore reads back as 1
// through fullyChecked, even if the row held 2.
void showFlag(QCheckBox* box, int value)
{
    box->setCheckState(value != 0 ? Qt::Checked : Qt::Unchecked);
}

} // namespace

int DAOGCode::SaveProfile_TimeEvalQuickSlice(QSqlDatabase db, Ui_quickSlice* form, qlonglong& outKey)
{
    return saveTimeEval(db, form, outKey);
}

int DAOGCode::SaveProfile_TimeEvalDetailedSlice(QSqlDatabase db, Ui_slice* form, qlonglong& outKey)
{
    return saveTimeEval(db, form, outKey);
}

int DAOGCode::LoadProfile_TimeEvalQuickSlice(QSqlDatabase db, qlonglong key, Ui_quickSlice* form)
{
    return loadTimeEval(db, key, form);
}

int DAOGCode::LoadProfile_TimeEvalDetailedSlice(QSqlDatabase db, qlonglong key, Ui_slice* form)
{
    return loadTimeEval(db, key, form);
}

// Stores one GPX row for a gcodeconf row. The form is read once into r, and both the bound values
// and the checksum come from r, so what is hashed is what was stored. outKey and the checksum
// change only after the insert succeeded; a refused offset or a failed statement returns -1 before
// either is touched.
int DAOGCode::SaveProfile_GCodeGPX(QSqlDatabase db, qlonglong gcodeKey, const Ui_gpxOutputDialog* f,
                                   qlonglong& outKey, QCryptographicHash* sha1)
{
    if (daoformnumbers::refuseNonFinite("SaveProfile_GCodeGPX", {f->XAxisOffset, f->YAxisOffset, f->ZAxisOffset}))
        return -1;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO gcodegpx(machineType, customMachineType, xaxisoffset, yaxisoffset, zaxisoffset, quiet, "
        "verbose, logToFile, reprapGCode, makerbotGCode, rewriteExtrusionValue, truncateFilename, "
        "overrideBuildPercentage, gpxPath, gpxFilename, customMachineDef, eepromSettings, outputPath, "
        "outputFilename, customCmdLine, FK_gcodeconf) VALUES (:machineType, :customMachineType, :xaxisoffset, "
        ":yaxisoffset, :zaxisoffset, :quiet, :verbose, :logToFile, :reprapGCode, :makerbotGCode, "
        ":rewriteExtrusionValue, :truncateFilename, :overrideBuildPercentage, :gpxPath, :gpxFilename, "
        ":customMachineDef, :eepromSettings, :outputPath, :outputFilename, :customCmdLine, :FK_gcodeconf)"));
    DAOGCodeGPXData r;
    // The position in the combo box is what gets stored, not its text. Reordering or inserting
    // entries in the form would give existing rows another meaning. With nothing selected the
    // index is -1.
    r.machineType = f->machineType->currentIndex();
    r.customMachineType = f->customMachineType->text();
    r.xaxisoffset = f->XAxisOffset->text().toDouble();
    r.yaxisoffset = f->YAxisOffset->text().toDouble();
    r.zaxisoffset = f->ZAxisOffset->text().toDouble();
    r.quiet = fullyChecked(f->quiet);
    r.verbose = fullyChecked(f->verbose);
    r.logToFile = fullyChecked(f->logToFile);
    r.reprapGCode = fullyChecked(f->reprapGCodeFlavor);
    r.makerbotGCode = fullyChecked(f->makerbotGCodeFlavor);
    r.rewriteExtrusionValue = fullyChecked(f->rewrite5dExtrusionValue);
    r.truncateFilename = fullyChecked(f->truncateFilename);
    r.overrideBuildPercentage = fullyChecked(f->overrideBuildPercentage);
    r.gpxPath = f->gpxPath->text();
    r.gpxFilename = f->gpxFilename->text();
    r.customMachineDef = f->customMachineDef->text();
    r.eepromSettings = f->eepromSettings->text();
    r.outputPath = f->outputPath->text();
    r.outputFilename = f->outputFilename->text();
    r.customCmdLine = f->customCmdLine->toPlainText();
    q.bindValue(QStringLiteral(":machineType"), r.machineType);
    q.bindValue(QStringLiteral(":customMachineType"), r.customMachineType);
    q.bindValue(QStringLiteral(":xaxisoffset"), r.xaxisoffset);
    q.bindValue(QStringLiteral(":yaxisoffset"), r.yaxisoffset);
    q.bindValue(QStringLiteral(":zaxisoffset"), r.zaxisoffset);
    q.bindValue(QStringLiteral(":quiet"), r.quiet);
    q.bindValue(QStringLiteral(":verbose"), r.verbose);
    q.bindValue(QStringLiteral(":logToFile"), r.logToFile);
    q.bindValue(QStringLiteral(":reprapGCode"), r.reprapGCode);
    q.bindValue(QStringLiteral(":makerbotGCode"), r.makerbotGCode);
    q.bindValue(QStringLiteral(":rewriteExtrusionValue"), r.rewriteExtrusionValue);
    q.bindValue(QStringLiteral(":truncateFilename"), r.truncateFilename);
    q.bindValue(QStringLiteral(":overrideBuildPercentage"), r.overrideBuildPercentage);
    q.bindValue(QStringLiteral(":gpxPath"), r.gpxPath);
    q.bindValue(QStringLiteral(":gpxFilename"), r.gpxFilename);
    q.bindValue(QStringLiteral(":customMachineDef"), r.customMachineDef);
    q.bindValue(QStringLiteral(":eepromSettings"), r.eepromSettings);
    q.bindValue(QStringLiteral(":outputPath"), r.outputPath);
    q.bindValue(QStringLiteral(":outputFilename"), r.outputFilename);
    q.bindValue(QStringLiteral(":customCmdLine"), r.customCmdLine);
    q.bindValue(QStringLiteral(":FK_gcodeconf"), DAOKey::bind(gcodeKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_GCodeGPX"));
        DAOLog::statementReport(q);
        return -1;
    }
    // The key is taken from the same query object that ran the insert, before anything else is
    // executed on it.
    outKey = q.lastInsertId().toLongLong();
    Sha1_GCodeGPX(r, sha1);
    return 0;
}

// Shows the GPX row of a gcodeconf row and reports through the box whether there was one. Without
// a row the result is still 0, the edits keep their texts and the checksum is unchanged. Should
// several rows share the key, each one enters the checksum and the last one read stays visible.
int DAOGCode::LoadProfile_GCodeGPX(QSqlDatabase db, qlonglong gcodeKey, Ui_gpxOutputDialog* f, QCheckBox* useGpxBox,
                                   QCryptographicHash* sha1)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT machineType, customMachineType, xaxisoffset, yaxisoffset, zaxisoffset, quiet, verbose, logToFile, "
        "reprapGCode, makerbotGCode, rewriteExtrusionValue, truncateFilename, overrideBuildPercentage, gpxPath, "
        "gpxFilename, customMachineDef, eepromSettings, outputPath, outputFilename, customCmdLine FROM gcodegpx "
        "WHERE FK_gcodeconf = :FK_gcodeconf"));
    q.bindValue(QStringLiteral(":FK_gcodeconf"), DAOKey::bind(gcodeKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_GCodeGPX") + QStringLiteral(" Error "));
        return -1;
    }
    // An absent row is how a profile without GPX is stored, since the section save writes one only
    // while the box is checked. The box is therefore cleared first and set again only by a row
    // that was read in full. A failed query returns earlier and leaves it alone.
    useGpxBox->setCheckState(Qt::Unchecked);
    while (q.next()) {
        DAOGCodeGPXData r;
        r.machineType = q.value(0).toInt();
        r.customMachineType = q.value(1).toString();
        // a nan or inf offset is no setting: nothing of the row reaches the form
        bool bad = false;
        r.xaxisoffset = DAOFinite::value(q, 2, bad);
        r.yaxisoffset = DAOFinite::value(q, 3, bad);
        r.zaxisoffset = DAOFinite::value(q, 4, bad);
        if (bad)
            return -1;
        // Set only after the three offsets passed, so a first row with a bad offset leaves the box
        // unchecked and the edits unchanged.
        useGpxBox->setCheckState(Qt::Checked);
        r.quiet = q.value(5).toInt();
        r.verbose = q.value(6).toInt();
        r.logToFile = q.value(7).toInt();
        r.reprapGCode = q.value(8).toInt();
        r.makerbotGCode = q.value(9).toInt();
        r.rewriteExtrusionValue = q.value(10).toInt();
        r.truncateFilename = q.value(11).toInt();
        r.overrideBuildPercentage = q.value(12).toInt();
        r.gpxPath = q.value(13).toString();
        r.gpxFilename = q.value(14).toString();
        r.customMachineDef = q.value(15).toString();
        r.eepromSettings = q.value(16).toString();
        r.outputPath = q.value(17).toString();
        r.outputFilename = q.value(18).toString();
        r.customCmdLine = q.value(19).toString();

        f->machineType->setCurrentIndex(r.machineType);
        f->customMachineType->setText(r.customMachineType);
        // The edits get the text form of the offsets, while the checksum below is taken from the
        // numbers in r. A later edit of these fields cannot affect a checksum already computed.
        f->XAxisOffset->setText(DAOChecksum::textOf(r.xaxisoffset));
        f->YAxisOffset->setText(DAOChecksum::textOf(r.yaxisoffset));
        f->ZAxisOffset->setText(DAOChecksum::textOf(r.zaxisoffset));
        showFlag(f->quiet, r.quiet);
        showFlag(f->verbose, r.verbose);
        showFlag(f->logToFile, r.logToFile);
        showFlag(f->reprapGCodeFlavor, r.reprapGCode);
        showFlag(f->makerbotGCodeFlavor, r.makerbotGCode);
        showFlag(f->rewrite5dExtrusionValue, r.rewriteExtrusionValue);
        showFlag(f->truncateFilename, r.truncateFilename);
        showFlag(f->overrideBuildPercentage, r.overrideBuildPercentage);
        f->gpxPath->setText(r.gpxPath);
        f->gpxFilename->setText(r.gpxFilename);
        f->customMachineDef->setText(r.customMachineDef);
        f->eepromSettings->setText(r.eepromSettings);
        f->outputPath->setText(r.outputPath);
        f->outputFilename->setText(r.outputFilename);
        f->customCmdLine->setPlainText(r.customCmdLine);
        Sha1_GCodeGPX(r, sha1);
    }
    return 0;
}

// Writes one row for each table row, from top to bottom. The order matters twice: the load sorts
// by PK to get the same sequence back, and the checksum takes the rows in this order. A failure
// returns -1 at once, with the rows before it already inserted and hashed.
int DAOGCode::SaveProfile_GCodePP(QSqlDatabase db, qlonglong gcodeKey, const Ui_gcodePProcessDialog* ppForm,
                                  QCryptographicHash* sha1)
{
    const QTableWidget* table = ppForm->tableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO gcodepostprocess(Enabled, Name, Description, CmdLine, FK_gcodeconf) "
                                 "VALUES (:Enabled, :Name, :Description, :CmdLine, :FK_gcodeconf)"));
        q.bindValue(QStringLiteral(":FK_gcodeconf"), DAOKey::bind(gcodeKey));
        // QTableWidget returns a null item for a cell that was never filled. Such a cell becomes a
        // null QString here, which the bindings below treat as an empty text.
        const auto text = [table, row](int column) {
            const QTableWidgetItem* item = table->item(row, column);
            return item ? item->text() : QString();
        };
        DAOGCodePPData r;
        // texts kept exactly as typed; an empty Enabled or Description is stored NULL
        r.enabled = text(0);
        // A QVariant built from a type alone is null, and Qt binds it as SQL NULL.
        q.bindValue(QStringLiteral(":Enabled"), r.enabled.isEmpty() ? QVariant(QVariant::String) : r.enabled);
        r.description = text(2);
        q.bindValue(QStringLiteral(":Description"),
                    r.description.isEmpty() ? QVariant(QVariant::String) : r.description);
        r.name = text(1);
        // The reverse of the Enabled rule: a null QString would be bound as NULL, so a cell
        // without an item is turned into an empty, non-null text. Name and CmdLine therefore never
        // reach the row as NULL.
        q.bindValue(QStringLiteral(":Name"), r.name.isNull() ? QStringLiteral("") : r.name);
        r.cmdLine = text(3);
        q.bindValue(QStringLiteral(":CmdLine"), r.cmdLine.isNull() ? QStringLiteral("") : r.cmdLine);
        if (!q.exec()) {
            DAOLog::line(QStringLiteral("SaveProfile_GCodePP"));
            DAOLog::statementReport(q);
            return -1;
        }
        // The checksum is fed with the cell texts held in r, not with the bound variants, and only
        // for a row that was really stored.
        Sha1_GCodePP(r, sha1);
    }
    return 0;
}

// Replaces the whole table with the stored rows. The query runs before the table is emptied, so a
// failed query leaves the old rows on screen. A key without rows ends with an empty table and 0.
int DAOGCode::LoadProfile_GCodePP(QSqlDatabase db, qlonglong gcodeKey, Ui_gcodePProcessDialog* ppForm,
                                  QCryptographicHash* sha1)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT Enabled, Name, Description, CmdLine FROM gcodepostprocess WHERE "
                             "FK_gcodeconf = :FK_gcodeconf ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":FK_gcodeconf"), DAOKey::bind(gcodeKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_GCodePP") + QStringLiteral(" Error "));
        return -1;
    }
    QTableWidget* table = ppForm->tableWidget;
    // Both calls leave the header in place; they remove the cells and then the rows.
    table->clearContents();
    table->setRowCount(0);
    while (q.next()) {
        DAOGCodePPData r;
        r.enabled = q.value(0).toString();
        r.name = q.value(1).toString();
        r.description = q.value(2).toString();
        r.cmdLine = q.value(3).toString();
        Sha1_GCodePP(r, sha1);
        // The row count before growing is the index of the new row: with two rows present, row is
        // 2, the count becomes 3 and the items go to index 2.
        const int row = table->rowCount();
        table->setRowCount(row + 1);
        // Every column gets an item, even one beyond the four stored values or one that is NULL in
        // the file, so that no cell is left without one. The column number also indexes the query,
        // which works because the SELECT lists its values in table order. The table takes
        // ownership of each item.
        for (int column = 0; column < table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem();
            if (column < 4 && !q.isNull(column))
                item->setText(q.value(column).toString());
            table->setItem(row, column, item);
        }
    }
    return 0;
}
