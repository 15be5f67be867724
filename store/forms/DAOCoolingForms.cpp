// The cooling section read from and written into the slicer forms.
#include "store/DAOCooling.h"

#include "app/FieldChecks.h"
#include "store/DAOChecksum.h"
#include "store/DAONumbers.h"
#include "store/forms/DAOFormNumbers.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// A partially checked box is stored as 1, like a checked one.
int flagOf(const QCheckBox* box)
{
    return box->checkState() != Qt::Unchecked ? 1 : 0;
}

// Stores one cooling row from either slicer form; a template, because both form classes carry
// widgets of the same names. Each value is bound and added to the checksum in one step, so the two
// cannot drift apart. outKey is set only on success.
template <typename Form>
int insert(QSqlDatabase* db, qlonglong fkPrinterConf, Form* f, const QString& name, qlonglong& outKey,
           QCryptographicHash* sha1)
{
    // Runs before the first value is hashed, so a refused form leaves both the table and the
    // checksum unchanged. The fields later stored as integers are checked too.
    if (daoformnumbers::refuseNonFinite("SaveProfile_InsertCooling",
                                        {f->CoolingMinimumXYMoveSpeed, f->CoolingMinimumPrintSpeed,
                                         f->CoolingThresholdSpeedLayerTime, f->CoolingMaximumSpeed,
                                         f->CoolingThresholdFanLayerTime, f->CoolingFwdMaxSpeedRatio,
                                         f->CoolingBwdMaxSpeedRatio}))
        return -1;
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO coolingconf(Name, Description, speedOverrides, minimumXYMoveSpeed, "
                             "minimumPrintSpeed, thresholdSpeedLayerTime, fanOverrides, maximumSpeed, "
                             "thresholdFanLayerTime, debug, fwdSliceSpeedSmoothing, fwdMaxSpeedRatio, "
                             "bwdSliceSpeedSmoothing, bwdMaxSpeedRatio, FK_printerconf) VALUES (:Name, :Description, "
                             ":speedOverrides, :minimumXYMoveSpeed, :minimumPrintSpeed, :thresholdSpeedLayerTime, "
                             ":fanOverrides, :maximumSpeed, :thresholdFanLayerTime, :debug, :fwdSliceSpeedSmoothing, "
                             ":fwdMaxSpeedRatio, :bwdSliceSpeedSmoothing, :bwdMaxSpeedRatio, :FK_printerconf)"));
    // The three helpers hash in call order. Binding goes by name and would bear reordering, but a
    // changed call order would change the checksum.
    auto text = [&](const char* placeholder, const QString& value) {
        q.bindValue(QLatin1String(placeholder), value);
        DAOChecksum::addText(sha1, value);
    };
    auto integer = [&](const char* placeholder, int value) {
        q.bindValue(QLatin1String(placeholder), value);
        DAOChecksum::addInt(sha1, value);
    };
    // The text is parsed once, so the bound and the hashed number are the same double. An empty
    // field gives 0.
    auto real = [&](const char* placeholder, const QLineEdit* edit) {
        const double value = edit->text().toDouble();
        q.bindValue(QLatin1String(placeholder), value);
        DAOChecksum::addDouble(sha1, value);
    };
    // speeds and the fan speed are whole numbers once stored: bound and hashed as such, so
    // a fresh profile passes its own checksum
    const bool perSecond = !f->CoolUnitmmmin->isChecked();
    text(":Name", name);
    text(":Description", QString());
    integer(":speedOverrides", flagOf(f->CoolingSpeedOverrides));
    // The unit travels with the text, because the row holds no unit column; load shows the stored
    // number as mm/min.
    integer(":minimumXYMoveSpeed", DAOCooling::storedSpeed(f->CoolingMinimumXYMoveSpeed->text(), perSecond));
    integer(":minimumPrintSpeed", DAOCooling::storedSpeed(f->CoolingMinimumPrintSpeed->text(), perSecond));
    real(":thresholdSpeedLayerTime", f->CoolingThresholdSpeedLayerTime);
    integer(":fanOverrides", flagOf(f->CoolingFanOverrides));
    // Only the fan speed itself is stored. The percentage field has no column and is worked out
    // again by load.
    integer(":maximumSpeed", daonumbers::rounded<int>(f->CoolingMaximumSpeed->text().toDouble()));
    real(":thresholdFanLayerTime", f->CoolingThresholdFanLayerTime);
    // The forms offer no value for this column, so a saved row holds 0. It is hashed all the same,
    // as load hashes the value it reads.
    integer(":debug", 0);
    integer(":fwdSliceSpeedSmoothing", flagOf(f->CoolingFwdSliceSpeedSmoothing));
    real(":fwdMaxSpeedRatio", f->CoolingFwdMaxSpeedRatio);
    integer(":bwdSliceSpeedSmoothing", flagOf(f->CoolingBwdSliceSpeedSmoothing));
    real(":bwdMaxSpeedRatio", f->CoolingBwdMaxSpeedRatio);
    // The parent key is the one bound value left out of the checksum, so equal settings hash alike
    // under different printer configurations.
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    // By now all fourteen settings are in the checksum, so after a failed insert it describes a
    // row that does not exist.
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("SaveProfile_InsertCooling") + QStringLiteral("Error"));
        return -1;
    }
    outKey = q.lastInsertId().toLongLong();
    return 0;
}

void setFlag(QCheckBox* box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Reads the row into locals through the pointer-taking overload of LoadProfile_Cooling, then fills
// the form and the checksum. Both failure exits come before the first widget changes, so a failed
// load leaves the form and sha1 as they were.
template <typename Form>
int load(QSqlDatabase* db, qlonglong key, Form* f, QCryptographicHash* sha1)
{
    QString name, description;
    bool speedOverrides = false, fanOverrides = false, debug = false, fwd = false, bwd = false, found = false;
    int minXY = 0, minPrint = 0, maximum = 0;
    double speedTime = 0.0, fanTime = 0.0, fwdRatio = 0.0, bwdRatio = 0.0;
    if (DAOCooling::LoadProfile_Cooling(db, key, &name, &description, &speedOverrides, &minXY, &minPrint, &speedTime,
                                        &fanOverrides, &maximum, &fanTime, &debug, &fwd, &fwdRatio, &bwd, &bwdRatio,
                                        &found) != 0)
        return -1;
    if (!found) {
        // no row to show: the form keeps what it holds
        DAOLog::line(DAOCooling::selectStatement());
        DAOLog::line(QString());
        DAOLog::line(QString());
        return -1;
    }
    for (QCheckBox* box : {f->CoolingSpeedOverrides, f->CoolingFanOverrides, f->CoolingFwdSliceSpeedSmoothing,
                           f->CoolingBwdSliceSpeedSmoothing})
        box->setCheckState(Qt::Unchecked);
    // Emptying the fields first means a field that already held the same text still signals a
    // change when it is filled below.
    for (QLineEdit* edit : {f->CoolingMinimumXYMoveSpeed, f->CoolingMinimumPrintSpeed,
                            f->CoolingThresholdSpeedLayerTime, f->CoolingMaximumSpeed, f->CoolingMaximumSpeedPercentage,
                            f->CoolingThresholdFanLayerTime, f->CoolingFwdMaxSpeedRatio, f->CoolingBwdMaxSpeedRatio})
        edit->setText(QString());
    // Has to match the stored unit: with mm/s left on, a loaded 1200 would be read as a per-second
    // speed at the next save.
    f->CoolUnitmmmin->setChecked(true);
    f->CoolUnitmms->setChecked(false);

    setFlag(f->CoolingSpeedOverrides, speedOverrides);
    setFlag(f->CoolingFanOverrides, fanOverrides);
    setFlag(f->CoolingFwdSliceSpeedSmoothing, fwd);
    setFlag(f->CoolingBwdSliceSpeedSmoothing, bwd);
    f->CoolingMinimumXYMoveSpeed->setText(QString::number(minXY));
    f->CoolingMinimumPrintSpeed->setText(QString::number(minPrint));
    // The form gets six significant digits, so 0.1234567 shows as 0.123457 and saving the form
    // again stores the shorter number. The checksum below uses the value as read.
    f->CoolingThresholdSpeedLayerTime->setText(QString::number(speedTime, 'g', 6));
    f->CoolingMaximumSpeed->setText(QString::number(maximum));
    // on M106's scale, as the fan fields show it (a stored 256 is full)
    f->CoolingMaximumSpeedPercentage->setText(fanPercentageText(double(maximum)));
    f->CoolingThresholdFanLayerTime->setText(QString::number(fanTime, 'g', 6));
    f->CoolingFwdMaxSpeedRatio->setText(QString::number(fwdRatio, 'g', 6));
    f->CoolingBwdMaxSpeedRatio->setText(QString::number(bwdRatio, 'g', 6));
    // Passes the values in the order in which insert hashes them. The name, description and debug
    // flag have no widget here but still belong to the checksum.
    DAOCooling::Sha1_Cooling(name, description, speedOverrides, minXY, minPrint, speedTime, fanOverrides, maximum,
                             fanTime, debug, fwd, fwdRatio, bwd, bwdRatio, sha1);
    return 0;
}

} // namespace

// The quick form wins when both are given, and the form used also decides the row's name,
// "QuickSlice" or "Slice". With no form, outKey stays unset.
int DAOCooling::SaveProfile_InsertCooling(QSqlDatabase* db, qlonglong fkPrinterConf, Ui_quickSlice* quickForm,
                                          Ui_slice* detailedForm, qlonglong& outKey, QCryptographicHash* sha1)
{
    if (quickForm)
        return insert(db, fkPrinterConf, quickForm, QStringLiteral("QuickSlice"), outKey, sha1);
    if (detailedForm)
        return insert(db, fkPrinterConf, detailedForm, QStringLiteral("Slice"), outKey, sha1);
    // nothing to read the values from: no row rather than a row of unbound values
    DAOLog::line(QStringLiteral("SaveProfile_InsertCooling") + QStringLiteral(" no form given. Nothing stored."));
    return -1;
}

// Chooses the form in the same order as saving. The row's stored name is not compared with the
// form, so a row saved from one form can be loaded into the other.
int DAOCooling::LoadProfile_Cooling(QSqlDatabase* db, qlonglong key, Ui_quickSlice* quickForm, Ui_slice* detailedForm,
                                    QCryptographicHash* sha1)
{
    if (quickForm)
        return load(db, key, quickForm, sha1);
    if (detailedForm)
        return load(db, key, detailedForm, sha1);
    // Without a form nothing is read, and neither the database nor the checksum is touched.
    return -1;
}
