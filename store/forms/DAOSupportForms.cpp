// The support tab of the slicer forms with its six infill configurations.
#include "store/DAOSupport.h"

#include "dialogs/InfillDialog.h"
#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "store/forms/DAOFormNumbers.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

// Positions of the six infill configurations in the callers' lists.
enum Infill { BedTop = 0, BedPillars = 1, ObjTop = 2, ObjBottom = 3, ObjPillars = 4, BedBottom = 5 };

// A partially checked box counts as on.
bool flagOf(const QCheckBox* box)
{
    return box->checkState() != Qt::Unchecked;
}

// A text that is not a number, or an empty one, gives 0. Infinities and NaN would pass, which is
// why save checks the fields before it calls this.
double number(const QLineEdit* edit)
{
    return edit->text().toDouble();
}

// Going through Unchecked first means that a box which is already checked still emits its state
// change when on is true; setting Checked alone would be silent there.
void showFlag(QCheckBox* box, bool on)
{
    box->setCheckState(Qt::Unchecked);
    if (on)
        box->setCheckState(Qt::Checked);
}

// Shows six significant digits: 0.25 stays "0.25", 0.1234567 becomes "0.123457".
void show(QLineEdit* edit, double value)
{
    edit->setText(QString::number(value, 'g', 6));
}

// Where the quick variant keeps its infill configurations: in the six dialogs.
struct DialogInfills {
    // Borrowed from the caller, indexed by the Infill values; it must outlive the save or load
    // call.
    InfillDialog* const* dialogs;
    QString prefix() const { return QStringLiteral("QuickSlice_"); }
    int save(QSqlDatabase* db, qlonglong fkPrinterConf, int which, const QString& table, qlonglong& key,
             QCryptographicHash* sha1) const
    {
        // Works on a copy, so the new name, such as "QuickSlice_BedTopSupportConf", goes to the
        // store while the dialog's own model keeps its old one.
        DAOInfillModel model = dialogs[which]->getModel();
        model.base.Name = prefix() + table;
        return DAOInfill::SaveProfile_InsertInfillBase(db, fkPrinterConf, model, key, sha1);
    }
    int load(QSqlDatabase* db, int which, qlonglong key, QComboBox* type, QLineEdit* overlap,
             QCryptographicHash* sha1) const
    {
        // Starts from the dialog's current model, so whatever the load does not set keeps its
        // value.
        DAOInfillModel model = dialogs[which]->getModel();
        const int r = DAOInfill::LoadProfile_InfillBase(db, key, model, type, overlap, sha1);
        if (r != 0)
            return r;
        // The model goes back only after a successful load, and before setGUIFromModel, which
        // takes no argument and shows the model the dialog holds. A failed load leaves the
        // dialog's model alone.
        dialogs[which]->setModel(model);
        dialogs[which]->setGUIFromModel();
        return 0;
    }
};

// The detailed variant: the caller's six records.
struct ModelInfills {
    // Borrowed like the dialogs above and in the same Infill order, but the records themselves
    // belong to the caller and load writes straight into them.
    DAOInfillModel* const* models;
    QString prefix() const { return QStringLiteral("Slice_"); }
    int save(QSqlDatabase* db, qlonglong fkPrinterConf, int which, const QString& table, qlonglong& key,
             QCryptographicHash* sha1) const
    {
        if (which == BedTop) {
            // the bed top record keeps its new name in the caller's hands
            models[which]->base.Name = prefix() + table;
            return DAOInfill::SaveProfile_InsertInfillBase(db, fkPrinterConf, *models[which], key, sha1);
        }
        // The other five are renamed in a copy, for instance to "Slice_ObjTopSupportConf", and the
        // caller's record keeps its name.
        DAOInfillModel copy = *models[which];
        copy.base.Name = prefix() + table;
        return DAOInfill::SaveProfile_InsertInfillBase(db, fkPrinterConf, copy, key, sha1);
    }
    int load(QSqlDatabase* db, int which, qlonglong key, QComboBox* type, QLineEdit* overlap,
             QCryptographicHash* sha1) const
    {
        // No copy in between as in DialogInfills: what the load has written before a failure stays
        // in the caller's record.
        return DAOInfill::LoadProfile_InfillBase(db, key, *models[which], type, overlap, sha1);
    }
};

// Stores the whole tab for either form; Form supplies the widgets and Infills says where the six
// infill configurations live. The main row comes first because the eight element rows carry its
// key. Each element with an infill saves that infill first, to get the base key its own row needs.
// The first non-zero result ends the save, and nothing stored up to then is undone here.
template <typename Form, typename Infills>
int save(QSqlDatabase* db, qlonglong fkPrinterConf, Form* f, const Infills& infills, qlonglong& outKey,
         QCryptographicHash* sha1)
{
    // Runs before the first insert, so a refused tab stores nothing. It names every field read
    // with number() below, and a new one must be added. The three fields read with toInt are
    // listed too; without that, an "inf" there would quietly become 0.
    if (daoformnumbers::refuseNonFinite(
            "SaveSupportConf",
            {f->overhangsAngle, f->SupportOffsetInOutDistance, f->SupportMinLayerHeightThreshold,
             f->SupportMaxLayerHeightThreshold, f->SupportAirGapLayers, f->SupportBedTopThickness,
             f->SupportBedTopOffsetDistance, f->SupportBedTopEnlargeSmallSurfaceTo, f->SupportBedBottomThickness,
             f->SupportBedBottomOffsetDistance, f->SupportBedBottomEnlargeSmallSurfaceTo, f->SupportBedClearance,
             f->SupportBedOffsetDistance, f->SupportBedEnlargeSmallSurfaceTo, f->SupportBedEnlargeFromLayer,
             f->coneOverhangsAngle, f->SupportObjTopAirGap, f->SupportObjTopThickness, f->SupportObjTopOffsetDistance,
             f->SupportObjTopEnlargeSmallSurfaceTo, f->SupportObjBottomAirGap, f->SupportObjBottomThickness,
             f->SupportObjBottomOffsetDistance, f->SupportObjBottomEnlargeSmallSurfaceTo, f->SupportObjClearance,
             f->SupportObjOffsetDistance, f->SupportObjEnlargeSmallSurfaceTo, f->SupportObjConicBottomHeight,
             f->SupportObjConeAngle}))
        return -1;
    DAOSupportConfData c;
    c.GenerateSupports = flagOf(f->SupportGenerateSupports);
    c.OverhangAngle = number(f->overhangsAngle);
    c.GenerateBedSupports = flagOf(f->SupportGenerateBedSupports);
    c.GenerateObjectSupports = flagOf(f->SupportGenerateObjectSupports);
    c.FilterAccordingToUserSelection = flagOf(f->SupportUserFiltering);
    c.GenerateBasedOnUserSelection = flagOf(f->SupportUserGeneration);
    c.Debug = flagOf(f->SupportDebug);
    // These three are whole numbers: "20" gives 20, while "0.2" gives 0.
    c.OffsetInOut = f->SupportOffsetInOutDistance->text().toInt(nullptr, 10);
    c.minLayerHeightThreshold = f->SupportMinLayerHeightThreshold->text().toInt(nullptr, 10);
    c.maxLayerHeightThreshold = f->SupportMaxLayerHeightThreshold->text().toInt(nullptr, 10);
    qlonglong support = -1;
    if (const int r = DAOSupport::SaveSupportConf(db, fkPrinterConf, c, support, sha1))
        return r;
    // Set as soon as the main row exists, so outKey can hold a key even though a later step fails.
    // Callers have to go by the return value.
    outKey = support;

    // One variable carries the infill key for all six elements. Each element must use it right
    // after its own infill save, before the next save reuses it.
    qlonglong base = -1;
    DAOSupportTopConfData bedTop;
    // The bed top's air gap comes from SupportAirGapLayers, a widget without BedTop in its name;
    // load shows it in the same one.
    bedTop.AirGap = number(f->SupportAirGapLayers);
    bedTop.Thickness = number(f->SupportBedTopThickness);
    bedTop.OffsetDistance = number(f->SupportBedTopOffsetDistance);
    bedTop.EnlargeSmallSurfaceTo = number(f->SupportBedTopEnlargeSmallSurfaceTo);
    if (const int r = infills.save(db, fkPrinterConf, BedTop, QStringLiteral("BedTopSupportConf"), base, sha1))
        return r;
    // base comes before support here. Both are qlonglong, so swapping them would compile and link
    // the row to the wrong records.
    if (const int r = DAOSupport::SaveBedTopSupportConf(db, bedTop, base, support, sha1))
        return r;

    // The bed bottom has no air gap, hence its own record type. It is saved second although its
    // Infill value is 5: the enum gives list positions, not the save order.
    DAOSupportBottomConfData bedBottom;
    bedBottom.Thickness = number(f->SupportBedBottomThickness);
    bedBottom.OffsetDistance = number(f->SupportBedBottomOffsetDistance);
    bedBottom.EnlargeSmallSurfaceTo = number(f->SupportBedBottomEnlargeSmallSurfaceTo);
    if (const int r = infills.save(db, fkPrinterConf, BedBottom, QStringLiteral("BedBottomSupportConf"), base, sha1))
        return r;
    if (const int r = DAOSupport::SaveBedBottomSupportConf(db, bedBottom, base, support, sha1))
        return r;

    DAOSupportPillarConfData bedPillars;
    // The bed pillar widgets are named SupportBed without "Pillar", here and in load.
    bedPillars.Clearance = number(f->SupportBedClearance);
    bedPillars.OffsetDistance = number(f->SupportBedOffsetDistance);
    bedPillars.EnlargeSmallSurfaceTo = number(f->SupportBedEnlargeSmallSurfaceTo);
    if (const int r = infills.save(db, fkPrinterConf, BedPillars, QStringLiteral("BedPillarSupportConf"), base, sha1))
        return r;
    if (const int r = DAOSupport::SaveBedPillarSupportConf(db, bedPillars, base, support, sha1))
        return r;

    // A conic base has no infill, so only the main key goes with it. Its height and angle come
    // from SupportBedEnlargeFromLayer and coneOverhangsAngle, whose names do not mention the conic
    // base; load must use the same pair.
    DAOSupportConicBottomConfData bedConic;
    bedConic.Enabled = flagOf(f->SupportBedConicBase);
    bedConic.Height = number(f->SupportBedEnlargeFromLayer);
    bedConic.ConeAngle = number(f->coneOverhangsAngle);
    if (const int r = DAOSupport::SaveBedConicBottomSupportConf(db, bedConic, support, sha1))
        return r;

    DAOSupportTopConfData objTop;
    objTop.AirGap = number(f->SupportObjTopAirGap);
    objTop.Thickness = number(f->SupportObjTopThickness);
    objTop.OffsetDistance = number(f->SupportObjTopOffsetDistance);
    objTop.EnlargeSmallSurfaceTo = number(f->SupportObjTopEnlargeSmallSurfaceTo);
    if (const int r = infills.save(db, fkPrinterConf, ObjTop, QStringLiteral("ObjTopSupportConf"), base, sha1))
        return r;
    // The argument order differs from the bed calls: support stands before the record and base
    // after it. The object bottom below follows this order, the object pillars do not.
    if (const int r = DAOSupport::SaveObjTopSupportConf(db, support, objTop, base, sha1))
        return r;

    // Uses the top record type, because the object bottom has an air gap as well.
    DAOSupportTopConfData objBottom;
    objBottom.AirGap = number(f->SupportObjBottomAirGap);
    objBottom.Thickness = number(f->SupportObjBottomThickness);
    objBottom.OffsetDistance = number(f->SupportObjBottomOffsetDistance);
    objBottom.EnlargeSmallSurfaceTo = number(f->SupportObjBottomEnlargeSmallSurfaceTo);
    if (const int r = infills.save(db, fkPrinterConf, ObjBottom, QStringLiteral("ObjBottomSupportConf"), base, sha1))
        return r;
    if (const int r = DAOSupport::SaveObjBottomSupportConf(db, support, objBottom, base, sha1))
        return r;

    DAOSupportPillarConfData objPillars;
    objPillars.Clearance = number(f->SupportObjClearance);
    objPillars.OffsetDistance = number(f->SupportObjOffsetDistance);
    objPillars.EnlargeSmallSurfaceTo = number(f->SupportObjEnlargeSmallSurfaceTo);
    if (const int r = infills.save(db, fkPrinterConf, ObjPillars, QStringLiteral("ObjPillarSupportConf"), base, sha1))
        return r;
    // Back to the bed order, with base before support.
    if (const int r = DAOSupport::SaveObjPillarSupportConf(db, objPillars, base, support, sha1))
        return r;

    DAOSupportConicBottomConfData objConic;
    objConic.Enabled = flagOf(f->SupportObjConicBase);
    objConic.Height = number(f->SupportObjConicBottomHeight);
    objConic.ConeAngle = number(f->SupportObjConeAngle);
    // The last step, so its result is the result of the whole save.
    return DAOSupport::SaveObjConicBottomSupportConf(db, objConic, support, sha1);
}

// A load step's result: its failure, or -1 with a line when the row is missing. found is
// taken by reference so that it is read after the load passed as result has run.
int required(int result, const bool& found, const char* table)
{
    // A failed load is handed on as it is, before found is looked at, so a database failure is not
    // logged as a missing row.
    if (result != 0)
        return result;
    if (!found) {
        DAOLog::line(QStringLiteral("LoadProfile_Support no ") + QLatin1String(table) + QStringLiteral(" row"));
        return -1;
    }
    return 0;
}

// An element without an infill base (stored for a kind the infill store does not know)
// keeps its infill settings as they are.
template <typename Infills>
int loadInfill(const Infills& infills, QSqlDatabase* db, int which, qlonglong base, QComboBox* type,
               QLineEdit* overlap, QCryptographicHash* sha1)
{
    // Returning 0 lets the load go on with the next element; this infill then adds nothing to the
    // digest.
    return base == -1 ? 0 : infills.load(db, which, base, type, overlap, sha1);
}

// Mirrors save: the same elements in the same order, each looked up by the main row's key, not by
// a key of its own. The digest depends on this order: main values first, then for each element its
// infill followed by its own values. Widgets are filled as the rows arrive, so a failure halfway
// leaves the earlier elements on screen and in the digest, and the later ones untouched.
template <typename Form, typename Infills>
int load(QSqlDatabase* db, qlonglong key, Form* f, const Infills& infills, QCryptographicHash* sha1)
{
    // a missing row fails the load: showing zeros for it would lose the stored settings
    bool found = false;
    DAOSupportConfData c;
    // found is shared by all the steps and is true after each one that passes, so every later load
    // has to write it for its own row.
    if (const int r = required(DAOSupport::LoadSupportConf(db, key, c, &found), found, "supportconf"))
        return r;
    // Hashes the stored values rather than the widget texts, which carry only six significant
    // digits.
    DAOSupport::Sha1_SupportConf(c, sha1);
    showFlag(f->SupportGenerateSupports, c.GenerateSupports);
    show(f->overhangsAngle, c.OverhangAngle);
    showFlag(f->SupportGenerateBedSupports, c.GenerateBedSupports);
    showFlag(f->SupportGenerateObjectSupports, c.GenerateObjectSupports);
    showFlag(f->SupportUserFiltering, c.FilterAccordingToUserSelection);
    showFlag(f->SupportUserGeneration, c.GenerateBasedOnUserSelection);
    showFlag(f->SupportDebug, c.Debug);
    f->SupportOffsetInOutDistance->setText(QString::number(c.OffsetInOut));
    f->SupportMinLayerHeightThreshold->setText(QString::number(c.minLayerHeightThreshold));
    f->SupportMaxLayerHeightThreshold->setText(QString::number(c.maxLayerHeightThreshold));

    // Rewritten by each element's load and used at once by the loadInfill that follows it, where
    // -1 means that there is no infill.
    qlonglong base = -1;
    DAOSupportTopConfData bedTop;
    if (const int r = required(DAOSupport::LoadBedTopSupportConf(db, key, bedTop, base, &found), found,
                               "BedTopSupportConf"))
        return r;
    show(f->SupportAirGapLayers, bedTop.AirGap);
    show(f->SupportBedTopThickness, bedTop.Thickness);
    show(f->SupportBedTopOffsetDistance, bedTop.OffsetDistance);
    show(f->SupportBedTopEnlargeSmallSurfaceTo, bedTop.EnlargeSmallSurfaceTo);
    // The infill is loaded before the element is hashed, because it feeds the same sha1. Swapping
    // the two would change the digest of an unchanged profile.
    if (const int r = loadInfill(infills, db, BedTop, base, f->SupportBedTopInfillType,
                                   f->SupportBedTopInfillOverlap, sha1))
        return r;
    DAOSupport::Sha1_SupportTopConf(bedTop, sha1);

    DAOSupportBottomConfData bedBottom;
    if (const int r = required(DAOSupport::LoadBedBottomSupportConf(db, key, bedBottom, base, &found), found,
                               "BedBottomSupportConf"))
        return r;
    show(f->SupportBedBottomThickness, bedBottom.Thickness);
    show(f->SupportBedBottomOffsetDistance, bedBottom.OffsetDistance);
    show(f->SupportBedBottomEnlargeSmallSurfaceTo, bedBottom.EnlargeSmallSurfaceTo);
    if (const int r = loadInfill(infills, db, BedBottom, base, f->SupportBedBottomInfillType,
                                   f->SupportBedBottomInfillOverlap, sha1))
        return r;
    DAOSupport::Sha1_SupportBottomConf(bedBottom, sha1);

    DAOSupportPillarConfData bedPillars;
    if (const int r = required(DAOSupport::LoadBedPillarSupportConf(db, key, bedPillars, base, &found), found,
                               "BedPillarSupportConf"))
        return r;
    show(f->SupportBedClearance, bedPillars.Clearance);
    show(f->SupportBedOffsetDistance, bedPillars.OffsetDistance);
    show(f->SupportBedEnlargeSmallSurfaceTo, bedPillars.EnlargeSmallSurfaceTo);
    // The pillar infill widgets are SupportBedInfillType and SupportBedInfillOverlap, again
    // without "Pillar" in their names.
    if (const int r = loadInfill(infills, db, BedPillars, base, f->SupportBedInfillType,
                                   f->SupportBedInfillOverlap, sha1))
        return r;
    DAOSupport::Sha1_SupportPillarConf(bedPillars, sha1);

    DAOSupportConicBottomConfData bedConic;
    // No base key and no infill for a conic base, so the row is shown and hashed directly.
    if (const int r = required(DAOSupport::LoadBedConicBottomSupportConf(db, key, bedConic, &found), found,
                               "BedConicBottomSupportConf"))
        return r;
    showFlag(f->SupportBedConicBase, bedConic.Enabled);
    show(f->SupportBedEnlargeFromLayer, bedConic.Height);
    show(f->coneOverhangsAngle, bedConic.ConeAngle);
    DAOSupport::Sha1_SupportConicBottomConf(bedConic, sha1);

    DAOSupportTopConfData objTop;
    if (const int r = required(DAOSupport::LoadObjTopSupportConf(db, key, objTop, base, &found), found,
                               "ObjTopSupportConf"))
        return r;
    show(f->SupportObjTopAirGap, objTop.AirGap);
    show(f->SupportObjTopThickness, objTop.Thickness);
    show(f->SupportObjTopOffsetDistance, objTop.OffsetDistance);
    show(f->SupportObjTopEnlargeSmallSurfaceTo, objTop.EnlargeSmallSurfaceTo);
    if (const int r = loadInfill(infills, db, ObjTop, base, f->SupportObjTopInfillType,
                                   f->SupportObjTopInfillOverlap, sha1))
        return r;
    DAOSupport::Sha1_SupportTopConf(objTop, sha1);

    DAOSupportTopConfData objBottom;
    if (const int r = required(DAOSupport::LoadObjBottomSupportConf(db, key, objBottom, base, &found), found,
                               "ObjBottomSupportConf"))
        return r;
    show(f->SupportObjBottomAirGap, objBottom.AirGap);
    show(f->SupportObjBottomThickness, objBottom.Thickness);
    show(f->SupportObjBottomOffsetDistance, objBottom.OffsetDistance);
    show(f->SupportObjBottomEnlargeSmallSurfaceTo, objBottom.EnlargeSmallSurfaceTo);
    if (const int r = loadInfill(infills, db, ObjBottom, base, f->SupportObjBottomInfillType,
                                   f->SupportObjBottomInfillOverlap, sha1))
        return r;
    // Hashed with the top function, since the object bottom shares that record type.
    DAOSupport::Sha1_SupportTopConf(objBottom, sha1);

    DAOSupportPillarConfData objPillars;
    if (const int r = required(DAOSupport::LoadObjPillarSupportConf(db, key, objPillars, base, &found), found,
                               "ObjPillarSupportConf"))
        return r;
    show(f->SupportObjClearance, objPillars.Clearance);
    show(f->SupportObjOffsetDistance, objPillars.OffsetDistance);
    show(f->SupportObjEnlargeSmallSurfaceTo, objPillars.EnlargeSmallSurfaceTo);
    if (const int r = loadInfill(infills, db, ObjPillars, base, f->SupportObjInfillType,
                                   f->SupportObjInfillOverlap, sha1))
        return r;
    DAOSupport::Sha1_SupportPillarConf(objPillars, sha1);

    DAOSupportConicBottomConfData objConic;
    if (const int r = required(DAOSupport::LoadObjConicBottomSupportConf(db, key, objConic, &found), found,
                               "ObjConicBottomSupportConf"))
        return r;
    showFlag(f->SupportObjConicBase, objConic.Enabled);
    show(f->SupportObjConicBottomHeight, objConic.Height);
    show(f->SupportObjConeAngle, objConic.ConeAngle);
    DAOSupport::Sha1_SupportConicBottomConf(objConic, sha1);
    return 0;
}

} // namespace

// dialogs must hold six non-null entries in the order of the Infill values, as each one is used
// without a check.
int DAOSupport::SaveSupportConfQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf, Ui_quickSlice* form,
                                          InfillDialog* const* dialogs, qlonglong& outKey, QCryptographicHash* sha1)
{
    return save(db, fkPrinterConf, form, DialogInfills{dialogs}, outKey, sha1);
}

// A dialog whose infill was loaded also refreshes its own widgets; one whose element has no infill
// base is left alone.
int DAOSupport::LoadProfile_SupportQuickSlice(QSqlDatabase* db, qlonglong key, Ui_quickSlice* form,
                                              InfillDialog* const* dialogs, QCryptographicHash* sha1)
{
    return load(db, key, form, DialogInfills{dialogs}, sha1);
}

// models must hold six records in the order of the Infill values. The bed top record comes back
// renamed, the others unchanged.
int DAOSupport::SaveSupportConfDetailedSlice(QSqlDatabase* db, qlonglong fkPrinterConf, Ui_slice* form,
                                             DAOInfillModel* const* models, qlonglong& outKey,
                                             QCryptographicHash* sha1)
{
    return save(db, fkPrinterConf, form, ModelInfills{models}, outKey, sha1);
}

// The loaded infill settings land directly in the caller's six records, apart from those whose
// element has no base.
int DAOSupport::LoadProfile_Support(QSqlDatabase* db, qlonglong key, Ui_slice* form, DAOInfillModel* const* models,
                                    QCryptographicHash* sha1)
{
    return load(db, key, form, ModelInfills{models}, sha1);
}
