// The default extruder of a detailed profile, saved from and loaded into its dialog.
#include "store/DAODefaultExtruder.h"

#include "dialogs/ExtruderDialog.h"
#include "store/DAOGCode.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// Both sides must use the same text: the save hands it to the dialog as the extruder's name, and
// the load first queries by it and then looks for it inside each model's Name.
const QString kDefaultExtruder = QStringLiteral("DefaultExtruder");
}

// Three writes chained by gcodeKey: the G-code configuration row comes first and yields the key,
// the dialog stores its extruder under that key, and the map row ties the key to the detailed
// profile. The first failure ends the chain. No transaction is opened here, so a caller that wants
// all rows or none has to wrap the call in one.
int DAODefaultExtruder::SaveProfile_DefaultExtruder(Ui_slice* firstRangeForm, Ui_gCodeSimpleEditor* layerStartEditor,
                                                    Ui_gCodeSimpleEditor* layerEndEditor, QSqlDatabase db,
                                                    qlonglong printerConfKey, qlonglong timeEvalKey,
                                                    qlonglong detailedProfileKey, ExtruderDialog* dialog,
                                                    QCryptographicHash* sha1)
{
    const DAOGCodeConfData record = DAOGCode::DetailedConfRecord(firstRangeForm, layerStartEditor, layerEndEditor);
    qlonglong gcodeKey = -1;
    int result = DAOGCode::SaveProfile_GCode(db, printerConfKey, timeEvalKey, record, gcodeKey, sha1);
    if (result != 0)
        return result;
    // the dialog's own UseFirmwareRetraction box decides the flag
    result = dialog->saveModelToDB(dialog, &db, gcodeKey, kDefaultExtruder, QString(), 0, 0.1, nullptr, sha1);
    if (result != 0)
        return result;

    // The link goes in last because it needs the key that SaveProfile_GCode filled in, and so that
    // no link is written when the extruder could not be stored.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO mapdefaultextruder(FK_detailedprofile, FK_gcodeconf) VALUES "
                             "(:fk_detailedprofile,  :fk_gcodeconf)"));
    q.bindValue(QStringLiteral(":fk_detailedprofile"), DAOKey::bind(detailedProfileKey));
    q.bindValue(QStringLiteral(":fk_gcodeconf"), DAOKey::bind(gcodeKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_DefaultExtruder") + QStringLiteral("Error"));
        DAOLog::statementReport(q);
        return -1;
    }
    return 0;
}

// A profile without a mapped row is no error: the loop never runs, 0 is returned, and the dialog
// and the checksum stay as they were.
int DAODefaultExtruder::LoadProfile_DefaultExtruder(QSqlDatabase db, qlonglong detailedProfileKey,
                                                    ExtruderDialog* dialog, QCryptographicHash* sha1)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT FK_gcodeconf FROM mapdefaultextruder WHERE FK_detailedprofile = "
                             ":pk_detailedprofile ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":pk_detailedprofile"), DAOKey::bind(detailedProfileKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    bool first = true;
    while (q.next()) {
        const qlonglong gcodeKey = q.value(0).toLongLong();
        DAOGCodeConfData record;
        qlonglong timeEvalKey = -1;
        bool ok = false;
        int result = DAOGCode::LoadProfile_GCode(db, gcodeKey, record, timeEvalKey, ok);
        if (result != 0)
            return result;
        // Every mapped configuration enters the checksum, but only the one with the lowest PK goes
        // on to its extruders and the dialog.
        DAOGCode::Sha1_GCode(record, sha1);
        if (!first)
            continue;
        first = false;
        QList<ExtruderModel> models;
        result = DAOGCode::LoadProfile_GCodeExtruders(db, gcodeKey, models, kDefaultExtruder, sha1);
        if (result != 0)
            return result;
        for (const ExtruderModel& m : models) {
            // A substring test, so "DefaultExtruder 2" would match as well. With several matches
            // setModel runs once for each, in list order.
            if (m.Name.contains(kDefaultExtruder))
                dialog->setModel(m);
        }
    }
    return 0;
}
