// Advanced-infill templates: per-layer infill configurations with their extruders.
#include "store/AdvancedInfillModel.h"
#include "store/DAOGCode.h"
#include "store/DAOInfill.h"
#include "store/DAOInfillTemplates.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

using DAOInfillTemplates::insertTemplateRow;
using DAOInfillTemplates::templateName;

namespace {

// Shared by loading and comparing. The order by PK turns a row's position into its template index,
// and the load uses that index to rebuild the extruder's name.
const char* const selectTemplates = "SELECT FK_overrideinfillbaseconf, FK_gcodeconf FROM mapinfilltemplateconf "
                                    "WHERE FK_infillbaseconf = :fk_infillbaseconf ORDER BY PK ASC";

// The template keys of one side and, from its first row's G-code row, the extruders whose
// name holds "AdInfill_"; a failed select counts as no rows.
void readSide(QSqlDatabase* db, qlonglong owner, QList<qlonglong>& templates, QList<ExtruderModel>& extruders)
{
    QSqlQuery q(*db);
    q.prepare(QLatin1String(selectTemplates));
    q.bindValue(QStringLiteral(":fk_infillbaseconf"), DAOKey::bind(owner));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return;
    }
    qlonglong firstGCode = -1;
    while (q.next()) {
        // The list is still empty only at the first row, so this test has to come before the
        // append below.
        if (templates.isEmpty())
            firstGCode = q.value(1).toLongLong();
        templates.append(q.value(0).toLongLong());
    }
    if (templates.isEmpty())
        return;
    QList<ExtruderModel> all;
    // The loader takes a hash to feed, but a comparison needs no digest, so this one is thrown
    // away.
    QCryptographicHash scratch(QCryptographicHash::Sha1);
    DAOGCode::LoadProfile_GCodeExtruders(*db, firstGCode, all, QString(), &scratch);
    for (const ExtruderModel& m : all)
        if (m.Name.contains(QStringLiteral("AdInfill_")))
            extruders.append(m);
}

} // namespace

// Links one template infill to the infill it belongs to and to the G-code row holding its
// extruder. The column names are easily swapped: the template goes into FK_overrideinfillbaseconf,
// the owner into FK_infillbaseconf.
int DAOInfillTemplates::insertTemplateRow(QSqlDatabase* db, qlonglong templateKey, qlonglong owner,
                                          qlonglong gcodeKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO mapinfilltemplateconf(FK_overrideinfillbaseconf, FK_infillbaseconf, "
                             "FK_gcodeconf) VALUES (:fk_override, :fk_infillbaseconf, :fk_gcodeconf)"));
    q.bindValue(QStringLiteral(":fk_override"), DAOKey::bind(templateKey));
    q.bindValue(QStringLiteral(":fk_infillbaseconf"), DAOKey::bind(owner));
    q.bindValue(QStringLiteral(":fk_gcodeconf"), DAOKey::bind(gcodeKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_InsertAdvancedInfill") + QStringLiteral("Error"), LogLevel::Error);
        DAOLog::statementReport(q);
        return -1;
    }
    return 0;
}

// Writes one G-code row shared by all templates, then for each template its infill, its extruder
// and the linking row. The infill owning the templates must already be stored, as its key goes
// into each link. The hash is passed along in the order G-code, then infill and extruder per
// template; LoadProfile_AdvancedInfill follows the same order, so a change here needs the same
// change there.
int DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                             qlonglong fkInfillBase, const AdvancedInfillModel& model,
                                                             double layerThickness, int useFirmwareRetraction,
                                                             qlonglong fkTimeEval, QCryptographicHash* sha1)
{
    // No template row could ever reach a G-code row of an empty list, and the load adds
    // nothing for it: storing it would break the profile checksum.
    if (model.infillModels.isEmpty())
        return 0;

    DAOGCodeConfData gcode;
    gcode.name = QStringLiteral("AdvancedInfill");
    gcode.sliceFromBed = true;
    gcode.dialect = -1;
    gcode.XYPrecision = 3;
    gcode.ZPrecision = 3;
    gcode.EPrecision = 6;
    qlonglong gcodeKey = -1;
    int r = DAOGCode::SaveProfile_GCode(*db, fkPrinterConf, fkTimeEval, gcode, gcodeKey, sha1);
    if (r != 0)
        return r;

    for (int i = 0; i < model.infillModels.size(); ++i) {
        // Infill and extruder get the same name, built from the index. No link row stores the
        // extruder's key, so this name is how the load finds the extruder again.
        const QString name = templateName(i);
        DAOInfillModel infill = model.infillModels.at(i);
        infill.base.Name = name;
        qlonglong templateKey = -1;
        r = SaveProfile_InsertInfillBase(db, fkPrinterConf, infill, templateKey, sha1);
        if (r != 0)
            return r;
        // The extruder list may be shorter than the infill list. With three infills and one
        // extruder, templates 1 and 2 start from a default ExtruderModel; the fields set below are
        // overwritten in either case.
        ExtruderModel extruder = i < model.extruderModels.size() ? model.extruderModels.at(i) : ExtruderModel();
        extruder.Name = name;
        extruder.Description.clear();
        extruder.order = i;
        extruder.layerThickness = layerThickness;
        extruder.useFirmwareRetraction = useFirmwareRetraction;
        qlonglong extruderKey = -1;
        r = DAOGCode::SaveProfile_GCodeExtruder(*db, gcodeKey, extruder, extruderKey, extruder.retraction, sha1);
        if (r != 0)
            return r;
        // Comes last because it needs the keys of both the template and the G-code row. Inserting
        // in index order is what makes the order by PK reproduce the index.
        r = insertTemplateRow(db, templateKey, fkInfillBase, gcodeKey);
        if (r != 0)
            return r;
    }
    return 0;
}

// On failure the model may be partly filled, and hasTemplates is set only on success. If an
// extruder fails to load, infillModels is one entry longer than extruderModels.
int DAOInfill::LoadProfile_AdvancedInfill(QSqlDatabase* db, qlonglong fkInfillBase, AdvancedInfillModel& model,
                                          bool& hasTemplates, QCryptographicHash* sha1)
{
    model.infillModels.clear();
    model.extruderModels.clear();
    QList<QPair<qlonglong, qlonglong>> rows; // template key, G-code key
    {
        QSqlQuery q(*db);
        q.prepare(QLatin1String(selectTemplates));
        q.bindValue(QStringLiteral(":fk_infillbaseconf"), DAOKey::bind(fkInfillBase));
        if (!q.exec()) {
            DAOLog::statementReport(q);
            return -1;
        }
        while (q.next())
            rows.append(qMakePair(q.value(0).toLongLong(), q.value(1).toLongLong()));
    }
    for (int i = 0; i < rows.size(); ++i) {
        // Saving hashes the shared G-code row once, before the templates, so it is hashed for the
        // first row only. Doing it for each row would change the digest of any profile with two or
        // more templates.
        if (i == 0) {
            DAOGCodeConfData gcode;
            qlonglong timeEval = -1;
            bool ok = false;
            const int r = DAOGCode::LoadProfile_GCode(*db, rows[i].second, gcode, timeEval, ok);
            if (r != 0)
                return r;
            DAOGCode::Sha1_GCode(gcode, sha1);
            gcode.dump();
        }
        DAOInfillModel infill;
        int r = LoadProfile_InfillBase(db, rows[i].first, infill, sha1);
        if (r != 0)
            return r;
        model.infillModels.append(infill);
        ExtruderModel extruder;
        // The infill has just been appended, so size() - 1 equals i: at the third row the size is
        // 3 and the name is that of template 2.
        r = DAOGCode::LoadProfile_GCodeExtrudersByName(*db, rows[i].second, extruder,
                                                       templateName(model.infillModels.size() - 1), sha1);
        if (r != 0)
            return r;
        model.extruderModels.append(extruder);
    }
    hasTemplates = !rows.isEmpty();
    return 0;
}

// Pairs templates and extruders by position. If the counts differ it returns false at once and
// leaves `diff` as it was, so `diff` has meaning only when both sides have equally many.
bool DAOInfill::Equals_AdvancedInfill(QSqlDatabase* srcDb, QSqlDatabase* tgtDb, qlonglong srcKey, qlonglong tgtKey,
                                      DAOAdvancedInfillDiff& diff)
{
    QList<qlonglong> srcTemplates, tgtTemplates;
    QList<ExtruderModel> srcExtruders, tgtExtruders;
    readSide(srcDb, srcKey, srcTemplates, srcExtruders);
    readSide(tgtDb, tgtKey, tgtTemplates, tgtExtruders);
    if (srcExtruders.size() != tgtExtruders.size())
        return false;
    bool equal = true;
    for (int i = 0; i < srcExtruders.size(); ++i)
        equal = srcExtruders[i].Equals(tgtExtruders[i]) && equal;
    if (srcTemplates.size() != tgtTemplates.size())
        return false;
    QList<DAOInfillBaseDiff> infills;
    for (int i = 0; i < srcTemplates.size(); ++i) {
        DAOInfillBaseDiff d;
        // The call stands left of && so that it still runs, and fills `d`, after an earlier
        // mismatch. The other way round, later entries would stay at their defaults.
        equal = Equals_InfillBase(srcDb, srcTemplates[i], tgtDb, tgtTemplates[i], d) && equal;
        infills.append(d);
    }
    // Extruder differences are not itemised; they show only in the return value.
    diff.extruders.clear();
    diff.infills = infills;
    return equal;
}
