// The G-code section of quick and detailed profiles: the gcodeconf row with its GPX,
// post-processing and time-estimate rows, and one extruder row per printing feature.
#include "store/DAOGCode.h"
#include "store/DAOSectionValues.h"

#include "app/FieldChecks.h"
#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "store/DAOChecksum.h"
#include "store/DAOLog.h"
#include "store/DAOSlicerConf.h"
#include "store/forms/DAOFormNumbers.h"
#include "ui_dialogBrim.h"
#include "ui_dialogSkirt.h"
#include "ui_quickSlice.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// These two texts go into the extruder rows as their description and tell rows of a quick profile
// from rows of a detailed one.
const QString kQuick = QStringLiteral("QuickSlice");
const QString kDetailed = QStringLiteral("DetailedSlice");

// A partially checked box counts as set. The "Use GPX" test further down asks for fully checked
// instead.
bool isSet(const QCheckBox* box)
{
    return box->checkState() != Qt::Unchecked;
}

void showFlag(QCheckBox* box, bool value)
{
    box->setCheckState(value ? Qt::Checked : Qt::Unchecked);
}

QString g(double value)
{
    return DAOChecksum::textOf(value);
}

// An empty text is no value at all; anything else is a number, "0" included.
void readOptional(const QLineEdit* edit, bool& has, double& value)
{
    // Three cases: "" gives has = false and 0, "0" gives has = true and 0, and "abc" gives has =
    // true and 0 as well, because only emptiness decides about has.
    has = !edit->text().isEmpty();
    value = has ? edit->text().toDouble() : 0.0;
}

// Reads the fields that both slice forms have under the same names. The record's name, the debug
// flag and the layer texts are not set here; the two record functions below add what their form
// offers.
template <class Form>
DAOGCodeConfData recordFromForm(const Form* f)
{
    DAOGCodeConfData r;
    readOptional(f->PlaterTemperature, r.hasPlaterTemperature, r.platerTemperature);
    readOptional(f->FanSpeed, r.hasFanSpeed, r.fanSpeed);
    r.sliceFromBed = isSet(f->SliceFromBed);
    r.dialect = f->gcodeDialect->currentIndex();
    r.resetExtruderLayer = isSet(f->ResetExtruderEachLayer);
    r.resetExtruderToolChange = isSet(f->ResetExtruderEachToolChange);
    r.verbose = isSet(f->GCodeVerbose) ? 1 : 0;
    // toUInt accepts whole non-negative numbers only: "3" reads 3, while "", "-1" and "2.5" all
    // read 0.
    r.XYPrecision = f->GCodeXYPrecision->text().toUInt();
    r.ZPrecision = f->GCodeZPrecision->text().toUInt();
    r.EPrecision = f->GCodeEPrecision->text().toUInt();
    r.avoidBurningPrintSurface = isSet(f->AvoidBurningPrintSurface);
    r.hasIndividualObjects = isSet(f->HasIndividualObjects);
    return r;
}

// The inverse of recordFromForm for the same shared fields. A field added to one of the two has to
// be added to the other, or a load followed by a save would change it.
template <class Form>
void recordToForm(const DAOGCodeConfData& r, Form* f)
{
    // The edit is cleared first, so a record without a temperature leaves it empty, and the next
    // save reads that as "no value" again. The fan speed follows the same rule.
    f->PlaterTemperature->clear();
    if (r.hasPlaterTemperature)
        f->PlaterTemperature->setText(g(r.platerTemperature));
    f->FanSpeed->clear();
    f->FanPercentage->clear();
    if (r.hasFanSpeed) {
        f->FanSpeed->setText(g(r.fanSpeed));
        // The percentage is derived from the fan speed for display. The save reads FanSpeed alone,
        // so the two have to be set together.
        f->FanPercentage->setText(fanPercentageText(r.fanSpeed));
    }
    showFlag(f->SliceFromBed, r.sliceFromBed);
    f->gcodeDialect->setCurrentIndex(r.dialect);
    showFlag(f->ResetExtruderEachLayer, r.resetExtruderLayer);
    showFlag(f->ResetExtruderEachToolChange, r.resetExtruderToolChange);
    showFlag(f->GCodeVerbose, r.verbose != 0);
    f->GCodeXYPrecision->setText(QString::number(r.XYPrecision));
    f->GCodeZPrecision->setText(QString::number(r.ZPrecision));
    f->GCodeEPrecision->setText(QString::number(r.EPrecision));
    showFlag(f->AvoidBurningPrintSurface, r.avoidBurningPrintSurface);
    showFlag(f->HasIndividualObjects, r.hasIndividualObjects);
}

// The skirt or brim loops, counted as their stores count them.
int perimeters(const QLineEdit* edit)
{
    // A null edit means that the skirt or brim dialog was not supplied, and counts as no loops.
    return edit ? sectionvalues::countOf(edit->text().toDouble()) : 0;
}

QString editorText(const Ui_gCodeSimpleEditor* editor)
{
    return editor && editor->textEditGCode ? editor->textEditGCode->toPlainText() : QString();
}

void setEditorText(Ui_gCodeSimpleEditor* editor, const QString& text)
{
    if (editor && editor->textEditGCode)
        editor->textEditGCode->setPlainText(text);
}

// The gcodeconf row, then its GPX row (only while "Use GPX" is set) and its
// post-processing rows. rowKey is the key of the GPX row when one was written.
bool saveConfRows(QSqlDatabase db, qlonglong printerConfKey, qlonglong timeEvalKey, const DAOGCodeConfData& record,
                  const QCheckBox* useGpx, const Ui_gpxOutputDialog* gpxForm, const Ui_gcodePProcessDialog* ppForm,
                  qlonglong& key, qlonglong& outKey, qlonglong& rowKey, QCryptographicHash* sha1)
{
    // key and outKey receive the same value, but outKey is set only once the gcodeconf row exists.
    // When the GPX or post-processing part fails afterwards the function returns false with outKey
    // already holding the new key.
    key = -1;
    if (DAOGCode::SaveProfile_GCode(db, printerConfKey, timeEvalKey, record, key, sha1) != 0)
        return false;
    outKey = key;
    rowKey = -1;
    // useGpx is looked at only when a GPX form was given, so it may be null without one. Only a
    // fully checked box writes the row, and the absence of that row is what clears the box at the
    // next load.
    if (gpxForm && useGpx->checkState() == Qt::Checked
        && DAOGCode::SaveProfile_GCodeGPX(db, key, gpxForm, rowKey, sha1) != 0)
        return false;
    return !ppForm || DAOGCode::SaveProfile_GCodePP(db, key, ppForm, sha1) == 0;
}

// The gcodeconf row into the form's shared fields, with its checksum.
template <class Form>
bool loadConfRecord(QSqlDatabase db, qlonglong gcodeKey, Form* form, DAOGCodeConfData& record,
                    qlonglong& timeEvalKey, QCryptographicHash* sha1)
{
    // Returns false both when the query fails and when the row is missing, and in either case
    // neither the form nor the checksum has been touched. The caller must keep timeEvalKey,
    // because the time-estimate values are loaded by it at the very end.
    timeEvalKey = -1;
    bool ok = false, found = false;
    if (DAOGCode::LoadProfile_GCode(db, gcodeKey, record, timeEvalKey, ok, &found) != 0) {
        DAOLog::line(QStringLiteral("LoadProfile_GCode") + QStringLiteral(" Error : LoadProfile_GCode"));
        return false;
    }
    if (!found) {
        // zeros shown for a missing row would be stored by the next save: the form keeps
        // what it holds
        DAOLog::line(QStringLiteral("LoadProfile_GCode no gcodeconf row ") + QString::number(gcodeKey));
        return false;
    }
    // The checksum is taken from the record before anything is shown, so the way numbers are
    // formatted in the form has no influence on it.
    DAOGCode::Sha1_GCode(record, sha1);
    recordToForm(record, form);
    return true;
}

// The GPX row and the post-processing rows of a gcodeconf row, each into its form when given.
bool loadFormRows(QSqlDatabase db, qlonglong gcodeKey, Ui_gpxOutputDialog* gpxForm, QCheckBox* useGpx,
                  Ui_gcodePProcessDialog* ppForm, QCryptographicHash* sha1)
{
    // GPX before post-processing, the order in which saveConfRows feeds the same checksum. A form
    // that is not given is skipped, and its rows then stay out of the checksum.
    if (gpxForm && DAOGCode::LoadProfile_GCodeGPX(db, gcodeKey, gpxForm, useGpx, sha1) != 0)
        return false;
    return !ppForm || DAOGCode::LoadProfile_GCodePP(db, gcodeKey, ppForm, sha1) == 0;
}

// Each named extruder row of a gcodeconf row into its model, in the given order; false at
// the first failure.
bool loadEachByName(QSqlDatabase db, qlonglong gcodeKey,
                    std::initializer_list<std::pair<const char*, ExtruderModel*>> rows, QCryptographicHash* sha1)
{
    // Stops at the first failure, with the models before it already loaded. The list order is also
    // the order in which the rows reach the checksum, so it has to follow the order of the save.
    for (const auto& [name, model] : rows)
        if (DAOGCode::LoadProfile_GCodeExtrudersByName(db, gcodeKey, *model, QLatin1String(name), sha1) != 0)
            return false;
    return true;
}

// save(name, order, isBrim) once per skirt perimeter, then once per brim perimeter; false
// at the first failure.
template <class Save>
bool saveSkirtAndBrim(const Ui_dialogSkirt* skirt, const Ui_dialogBrim* brim, Save save)
{
    // The loop index becomes the order of the row: three perimeters give three rows named "Skirt
    // Insets" with orders 0, 1 and 2. A missing dialog or a count of 0 gives no row, which is not
    // a failure.
    for (int i = 0; i < perimeters(skirt ? skirt->Perimeters : nullptr); ++i)
        if (!save(QStringLiteral("Skirt Insets"), i, false))
            return false;
    for (int i = 0; i < perimeters(brim ? brim->Perimeters : nullptr); ++i)
        if (!save(QStringLiteral("Brim Insets"), i, true))
            return false;
    return true;
}

} // namespace

// The debug flag and the layer texts are left as DAOGCodeConfData initialises them, since nothing
// is read for them from the quick form.
DAOGCodeConfData DAOGCode::QuickConfRecord(Ui_quickSlice* form)
{
    DAOGCodeConfData record = recordFromForm(form);
    record.name = QStringLiteral("QuickConf");
    return record;
}

// Stores the G-code section of a quick profile. The gcodeconf row comes first, because each
// extruder row refers to its key, and then one row per printing feature follows in a fixed order.
// The first failure returns -1 with the earlier rows already written; no transaction is opened
// here. The extruder dialogs are dereferenced and must not be null, while skirt, brim, ppForm and
// gpxForm may be.
int DAOGCode::SaveProfile_GCodeQuickSlice(QSqlDatabase db, qlonglong printerConfKey, qlonglong timeEvalKey,
                                          Ui_quickSlice* form, const QList<ExtruderModel>& insets,
                                          const Ui_dialogSkirt* skirt, const Ui_dialogBrim* brim,
                                          const Ui_gcodePProcessDialog* ppForm, const Ui_gpxOutputDialog* gpxForm,
                                          ExtruderDialog* bedTop, ExtruderDialog* bedPillar,
                                          ExtruderDialog* objectTop, ExtruderDialog* objectBottom,
                                          ExtruderDialog* objectPillar, ExtruderDialog* bedBottom,
                                          ExtruderDialog* raftInsets, ExtruderDialog* thinRaft,
                                          ExtruderDialog* thickRaft, qlonglong& outKey, QCryptographicHash* sha1)
{
    Ui_quickSlice* f = form;
    // The check covers the form before the first insert, so a refusal here leaves the file
    // untouched. The GPX offsets are checked separately, by the GPX save.
    if (daoformnumbers::refuseNonFinite(
            "SaveProfile_GCodeQuickSlice",
            {f->PlaterTemperature, f->FanSpeed, f->GCodeXYPrecision, f->GCodeZPrecision, f->GCodeEPrecision,
             f->LayerIncrement, f->InsetsCount, f->ExtruderNozzleSize, f->FilamentDiameter, f->FilamentExtruderFlow,
             f->AllPrintSpeed, f->InsetSpeed, f->InfillSpeed, f->TopSpeed, f->BottomSpeed, f->XYMoveSpeed,
             f->ZMoveSpeed, f->XYAvoidCrossingPerimetersSpeed, f->ExtruderTemperature, f->StandbyTemperature,
             f->RetractionMinimumTravelDistance, f->RetractionMinimumExtrusionDistance, f->RetractionLiftZ,
             f->RetractionDistance, f->RetractionRestartDistance, f->RetractionToolChangeDistance,
             f->RetractionToolChangeRestartDistance, f->RetractionSpeed, f->RetractionRestartSpeed, f->gCodeOffsetX,
             f->gCodeOffsetY, f->gCodeOffsetZ, f->XJerk, f->YJerk, f->ZJerk, f->EJerk, f->JunctionDeviation,
             f->printAcceleration, f->retractAcceleration, f->travelAcceleration,
             skirt ? skirt->Perimeters : nullptr, brim ? brim->Perimeters : nullptr}))
        return -1;
    qlonglong key = -1;
    qlonglong rowKey = -1;
    if (!saveConfRows(db, printerConfKey, timeEvalKey, QuickConfRecord(form), form->UseGPX, gpxForm, ppForm, key,
                      outKey, rowKey, sha1))
        return -1;

    // key is captured by reference and is valid only after saveConfRows, so these helpers must not
    // be called earlier. rowKey is overwritten by each row and is not handed to the caller.
    const auto fromForm = [&](const QString& name, int order, int kind) {
        return SaveProfile_GCodeExtruderQuickSlice(db, key, form, name, kQuick, order, kind, rowKey, sha1) == 0;
    };
    const auto fromDialog = [&](const QString& name, ExtruderDialog* dialog) {
        return SaveProfile_GCodeExtruderDialog(db, key, form, name, kQuick, 0, 0, dialog, rowKey, sha1) == 0;
    };
    // With advanced insets each list entry becomes a row of its own, but the layer thickness
    // passed along is the one of the form. Without them the form's values are repeated InsetsCount
    // times and the rows differ only in their order.
    if (isSet(form->UseAdvancedInsets)) {
        const double layer = form->LayerIncrement->text().toDouble();
        for (int i = 0; i < insets.size(); ++i)
            if (SaveProfile_GCodeExtruderCopy(db, key, QStringLiteral("Insets"), kQuick, i, InsetSpeedKind,
                                              insets[i], layer, rowKey, sha1) != 0)
                return -1;
    } else {
        // toInt reads "3" as 3, but "", "abc" and "2.5" as 0, and then no inset row is written.
        const int count = form->InsetsCount->text().toInt();
        for (int i = 0; i < count; ++i)
            if (!fromForm(QStringLiteral("Insets"), i, InsetSpeedKind))
                return -1;
    }
    // A "Top" row is written in both cases. The setting only decides whether "Top/Bottom" or
    // "Bottom" follows it, so one save never writes both of these, and the load can ask for either
    // name.
    const bool merged = isSet(form->MergeTopAndBottomSurfaces);
    if (!fromForm(QStringLiteral("Infills"), 0, InfillSpeedKind) || !fromForm(QStringLiteral("Top"), 0, TopSpeedKind))
        return -1;
    // merged surfaces share the top speed; separate ones keep their own bottom speed
    if (merged && !fromForm(QStringLiteral("Top/Bottom"), 0, TopBottomSpeedKind))
        return -1;
    if (!merged && !fromForm(QStringLiteral("Bottom"), 0, BottomSpeedKind))
        return -1;
    // The support outlines take the form's values with its inset speed, while each support infill
    // has a dialog of its own. The sequence is repeated in the load and should be changed in both
    // places together.
    if (!fromForm(QStringLiteral("Supports Bed Insets"), 0, InsetSpeedKind)
        || !fromDialog(QStringLiteral("Supports Bed Pillars Infills"), bedPillar)
        || !fromForm(QStringLiteral("Supports Object Insets"), 0, InsetSpeedKind)
        || !fromDialog(QStringLiteral("Supports Object Pillars Infills"), objectPillar)
        || !fromDialog(QStringLiteral("Supports Bed Top Infills"), bedTop)
        || !fromDialog(QStringLiteral("Supports Bed Bottom Infills"), bedBottom)
        || !fromDialog(QStringLiteral("Supports Object Top Infills"), objectTop)
        || !fromDialog(QStringLiteral("Supports Object Bottom Infills"), objectBottom))
        return -1;
    // The third argument is ignored: skirt and brim rows both come from the form here, unlike in
    // the detailed save, where it selects the model.
    if (!saveSkirtAndBrim(skirt, brim, [&](const QString& name, int i, bool) { return fromForm(name, i, InsetSpeedKind); }))
        return -1;
    if (!fromDialog(QStringLiteral("Raft Insets"), raftInsets) || !fromDialog(QStringLiteral("Raft Thin Infills"), thinRaft)
        || !fromDialog(QStringLiteral("Raft Thick Infills"), thickRaft))
        return -1;
    return 0;
}

// Adds what only the detailed form and its two editors provide. The default extruder's save builds
// its record here too, so a change affects both. A null editor gives an empty text.
DAOGCodeConfData DAOGCode::DetailedConfRecord(Ui_slice* form, const Ui_gCodeSimpleEditor* layerStartEditor,
                                              const Ui_gCodeSimpleEditor* layerEndEditor)
{
    DAOGCodeConfData record = recordFromForm(form);
    record.name = QStringLiteral("DetailedConf");
    record.debug = isSet(form->GCodeDebug);
    record.layerStart = editorText(layerStartEditor);
    record.layerEnd = editorText(layerEndEditor);
    return record;
}

// Unlike the quick save, this one takes no extruder values from the form: each row is a copy of a
// model that the caller supplies. The form contributes the gcodeconf fields, the skirt and brim
// dialogs contribute the number of loops, and the range contributes the layer thickness.
int DAOGCode::SaveProfile_GCodeDetailedSlice(
    Ui_slice* form, const DAOSlicerConfData& range, Ui_gCodeSimpleEditor* layerStartEditor,
    Ui_gCodeSimpleEditor* layerEndEditor, const Ui_dialogSkirt* skirt, const Ui_dialogBrim* brim,
    const QList<ExtruderModel>& insets, const ExtruderModel& infills, const ExtruderModel& top,
    const ExtruderModel& bottom, const ExtruderModel& brimModel, const ExtruderModel& skirtModel,
    const ExtruderModel& raftInsets, const ExtruderModel& thinRaft, const ExtruderModel& thickRaft,
    const ExtruderModel& bedSupports, const ExtruderModel& objectSupports, const ExtruderModel& bedTop,
    const ExtruderModel& objectTop, const ExtruderModel& objectBottom, const ExtruderModel& bedBottom, GPXDialog* gpx,
    GCodePPDialog* pp, QSqlDatabase db, qlonglong printerConfKey, qlonglong timeEvalKey, qlonglong& outKey,
    QCryptographicHash* sha1)
{
    // Only the fields read here need the check. Per-extruder numbers arrive in the models, so the
    // list is far shorter than the quick form's.
    if (daoformnumbers::refuseNonFinite("SaveProfile_GCodeDetailedSlice",
                                        {form->PlaterTemperature, form->FanSpeed, form->GCodeXYPrecision,
                                         form->GCodeZPrecision, form->GCodeEPrecision,
                                         skirt ? skirt->Perimeters : nullptr, brim ? brim->Perimeters : nullptr}))
        return -1;
    qlonglong key = -1;
    qlonglong rowKey = -1;
    if (!saveConfRows(db, printerConfKey, timeEvalKey, DetailedConfRecord(form, layerStartEditor, layerEndEditor),
                      form->UseGPX, gpx ? &gpx->ui : nullptr, pp ? &pp->ui : nullptr, key, outKey, rowKey, sha1))
        return -1;

    const double layer = range.sliceInc;
    // Every row gets the same layer thickness from the range, and the detailed description. The
    // captured key has to be the one saveConfRows has just filled in.
    const auto copy = [&](const QString& name, int order, const ExtruderModel& model) {
        return SaveProfile_GCodeExtruderCopy(db, key, name, kDetailed, order, 0, model, layer, rowKey, sha1) == 0;
    };
    for (int i = 0; i < insets.size(); ++i)
        if (!copy(QStringLiteral("Insets"), i, insets[i]))
            return -1;
    // Each support model is stored twice, once as insets and once as infills. The load names the
    // same pairs and reads both rows into one model.
    if (!copy(QStringLiteral("Infills"), 0, infills) || !copy(QStringLiteral("Top"), 0, top)
        || !copy(QStringLiteral("Bottom"), 0, bottom)
        || !copy(QStringLiteral("Supports Bed Insets"), 0, bedSupports)
        || !copy(QStringLiteral("Supports Bed Infills"), 0, bedSupports)
        || !copy(QStringLiteral("Supports Object Insets"), 0, objectSupports)
        || !copy(QStringLiteral("Supports Object Infills"), 0, objectSupports)
        || !copy(QStringLiteral("Supports Bed Top Infills"), 0, bedTop)
        || !copy(QStringLiteral("Supports Bed Bottom Infills"), 0, bedBottom)
        || !copy(QStringLiteral("Supports Object Top Infills"), 0, objectTop)
        || !copy(QStringLiteral("Supports Object Bottom Infills"), 0, objectBottom))
        return -1;
    // Skirt and brim loops share the counting code; the flag picks the model to copy for each
    // loop.
    const auto perimeter = [&](const QString& name, int i, bool isBrim) {
        return copy(name, i, isBrim ? brimModel : skirtModel);
    };
    if (!saveSkirtAndBrim(skirt, brim, perimeter))
        return -1;
    if (!copy(QStringLiteral("Raft Insets"), 0, raftInsets) || !copy(QStringLiteral("Raft Thin Infills"), 0, thinRaft)
        || !copy(QStringLiteral("Raft Thick Infills"), 0, thickRaft))
        return -1;
    return 0;
}

// Loads a quick profile in the order in which it was saved, because the digest depends on the
// order of its input. Rows already shown stay on the form when a later step fails, so -1 does not
// mean that the form is unchanged. The time-estimate values come last and take no part in this
// checksum.
int DAOGCode::LoadProfile_GCodeQuickSlice(QSqlDatabase db, qlonglong gcodeKey, Ui_quickSlice* form,
                                          QList<ExtruderModel>& insets, Ui_gcodePProcessDialog* ppForm,
                                          Ui_gpxOutputDialog* gpxForm, ExtruderModel& bedTop,
                                          ExtruderModel& bedSupports, ExtruderModel& objectTop,
                                          ExtruderModel& objectBottom, ExtruderModel& objectSupports,
                                          ExtruderModel& bedBottom, ExtruderModel& raftInsets,
                                          ExtruderModel& thinRaft, ExtruderModel& thickRaft, QCryptographicHash* sha1)
{
    DAOGCodeConfData record;
    qlonglong timeEvalKey = -1;
    if (!loadConfRecord(db, gcodeKey, form, record, timeEvalKey, sha1)
        || !loadFormRows(db, gcodeKey, gpxForm, form->UseGPX, ppForm, sha1))
        return -1;
    // The list may already hold entries when the function is called. Remembering the old size lets
    // the loaded rows be told apart: with 2 held and 3 loaded, mid(2) returns just the 3 new ones.
    const int held = insets.size();
    if (LoadProfile_GCodeExtruders(db, gcodeKey, insets, QStringLiteral("Insets"), sha1) != 0)
        return -1;
    // inset rows built from the form carry its inset speed; rows from the advanced inset
    // list carry their own
    QList<ExtruderModel> working;
    // This load reads the box but never sets it, so its state at the time of the call decides
    // whether the inset rows are shown on the form.
    if (!isSet(form->UseAdvancedInsets))
        working = insets.mid(held);
    // The sequence counts for the form too: the first entry of working sets all the speed fields,
    // and later entries override the field that belongs to their name.
    for (const char* name : {"Infills", "Top", "Bottom", "Top/Bottom"})
        if (LoadProfile_GCodeExtruders(db, gcodeKey, working, QLatin1String(name), sha1) != 0)
            return -1;
    LoadProfile_GCodeExtrudersToGUI(form, working);
    // Each support model appears twice, insets before pillars, so the pillar row is the last one
    // read into it. Both lookups are needed because both rows were hashed by the save.
    if (!loadEachByName(db, gcodeKey,
                        {{"Supports Bed Insets", &bedSupports},
                         {"Supports Bed Pillars Infills", &bedSupports},
                         {"Supports Object Insets", &objectSupports},
                         {"Supports Object Pillars Infills", &objectSupports},
                         {"Supports Bed Top Infills", &bedTop},
                         {"Supports Bed Bottom Infills", &bedBottom},
                         {"Supports Object Top Infills", &objectTop},
                         {"Supports Object Bottom Infills", &objectBottom}},
                        sha1))
        return -1;
    // skirt and brim rows only enter the checksum
    for (const char* name : {"Skirt Insets", "Brim Insets"}) {
        // The form has already been filled from this list, so it can be emptied and reused to
        // receive rows that are not shown.
        working.clear();
        if (LoadProfile_GCodeExtruders(db, gcodeKey, working, QLatin1String(name), sha1) != 0)
            return -1;
    }
    LoadProfile_GCodeExtrudersByName(db, gcodeKey, raftInsets, QStringLiteral("Raft Insets"), sha1);
    LoadProfile_GCodeExtrudersByName(db, gcodeKey, thinRaft, QStringLiteral("Raft Thin Infills"), sha1);
    LoadProfile_GCodeExtrudersByName(db, gcodeKey, thickRaft, QStringLiteral("Raft Thick Infills"), sha1);
    // The key comes from the gcodeconf row read at the top. If no time-estimate row belongs to it,
    // the edits keep their texts, as loadTimeEval skips values that were not read.
    return LoadProfile_TimeEvalQuickSlice(db, timeEvalKey, form);
}

// The counterpart of the detailed save. Extruder rows go into the caller's models rather than onto
// the form, the one exception being the line widths of the insets. A failure returns -1 at the
// step where it happens, and whatever was loaded before stays in place.
int DAOGCode::LoadProfile_GCodeDetailedSlice(
    QSqlDatabase db, qlonglong gcodeKey, Ui_slice* form, Ui_gCodeSimpleEditor* layerStartEditor,
    Ui_gCodeSimpleEditor* layerEndEditor, QList<ExtruderModel>& insets, ExtruderModel& infills, ExtruderModel& top,
    ExtruderModel& bottom, ExtruderModel& bedSupports, ExtruderModel& objectSupports, ExtruderModel& brim,
    ExtruderModel& skirt, ExtruderModel& bedTop, ExtruderModel& objectTop, ExtruderModel& objectBottom,
    ExtruderModel& bedBottom, ExtruderModel& raftInsets, ExtruderModel& thinRaft, ExtruderModel& thickRaft,
    GPXDialog* gpx, GCodePPDialog* pp, QCryptographicHash* sha1)
{
    DAOGCodeConfData record;
    qlonglong timeEvalKey = -1;
    if (!loadConfRecord(db, gcodeKey, form, record, timeEvalKey, sha1))
        return -1;
    // recordToForm covers the shared fields only, so the debug flag and the layer texts have to be
    // shown here. Null editors are skipped.
    showFlag(form->GCodeDebug, record.debug);
    setEditorText(layerStartEditor, record.layerStart);
    setEditorText(layerEndEditor, record.layerEnd);
    if (!loadFormRows(db, gcodeKey, gpx ? &gpx->ui : nullptr, form->UseGPX, pp ? &pp->ui : nullptr, sha1))
        return -1;
    if (LoadProfile_GCodeExtruders(db, gcodeKey, insets, QStringLiteral("Insets"), sha1) != 0)
        return -1;
    // The table gets one row per entry of the whole list, entries held before the call included.
    // setItem passes ownership of the new item to the table and deletes the one it replaces.
    QTableWidget* widths = form->InsetsExtrusionWidths;
    widths->setRowCount(insets.size());
    for (int i = 0; i < insets.size(); ++i)
        widths->setItem(i, 0, new QTableWidgetItem(g(insets[i].lineWidth)));
    // Skirt and brim models are filled here, whereas the quick load only hashes those rows. The
    // names follow the order of the detailed save, and a new feature has to be added at the same
    // position in both.
    if (!loadEachByName(db, gcodeKey,
                        {{"Infills", &infills},
                         {"Top", &top},
                         {"Bottom", &bottom},
                         {"Supports Bed Insets", &bedSupports},
                         {"Supports Bed Infills", &bedSupports},
                         {"Supports Object Insets", &objectSupports},
                         {"Supports Object Infills", &objectSupports},
                         {"Supports Bed Top Infills", &bedTop},
                         {"Supports Bed Bottom Infills", &bedBottom},
                         {"Supports Object Top Infills", &objectTop},
                         {"Supports Object Bottom Infills", &objectBottom},
                         {"Skirt Insets", &skirt},
                         {"Brim Insets", &brim},
                         {"Raft Insets", &raftInsets},
                         {"Raft Thin Infills", &thinRaft},
                         {"Raft Thick Infills", &thickRaft}},
                        sha1))
        return -1;
    return LoadProfile_TimeEvalDetailedSlice(db, timeEvalKey, form);
}

// Shows the extruders on a form that has room for one. Each entry overwrites the common fields, so
// the last one stays visible; only the print speeds are spread over separate fields by name. An
// empty list changes nothing, and the result is always 0.
int DAOGCode::LoadProfile_GCodeExtrudersToGUI(Ui_quickSlice* f, const QList<ExtruderModel>& extruders)
{
    // speeds are kept in mm/min; the form shows its own unit, as its save expects
    const bool mms = f->SpeedUnitmms->isChecked();
    // The fraction of a mm/min value is dropped before conversion: 3000.7 becomes 3000 and is
    // shown as 50 in mm/s or as "3000" in mm/min.
    const auto speed = [mms](double mmPerMin) {
        const double whole = std::trunc(mmPerMin);
        return mms ? g(whole / 60.0) : QString::number(static_cast<qlonglong>(whole));
    };
    // Dividing by 60.0 keeps the fraction that an integer division would lose: 2000 is shown as
    // about 33.3333 rather than 33, and the save rounds the product back to 2000.
    const auto wholeSpeed = [mms](int mmPerMin) {
        return mms ? g(mmPerMin / 60.0) : QString::number(mmPerMin);
    };
    for (int i = 0; i < extruders.size(); ++i) {
        const ExtruderModel& m = extruders[i];
        // The line width goes into the nozzle field because the quick save stores the nozzle size
        // as the line width.
        f->ExtruderNozzleSize->setText(g(m.lineWidth));
        f->LayerIncrement->setText(g(m.layerThickness));
        f->FilamentDiameter->setText(g(m.filamentDiameter));
        f->FilamentExtruderFlow->setText(g(m.flow));
        showFlag(f->UseFirmwareRetraction, m.useFirmwareRetraction != 0);
        f->FirmwareRetraction->setText(m.firmwareRetraction);
        f->FirmwareDeRetraction->setText(m.firmwareDeRetraction);
        f->XYMoveSpeed->setText(speed(m.moveSpeed));
        f->AllPrintSpeed->setText(speed(m.writeSpeed));
        f->XYAvoidCrossingPerimetersSpeed->setText(speed(m.avoidCrossingPerimetersMoveSpeed));
        const QString write = speed(m.writeSpeed);
        // The first entry resets the state: detailed speeds off and its own speed in all five
        // fields. Fields whose feature has no entry of its own keep that speed. With advanced
        // insets the inset rows are left out, so the inset field starts with the speed of the
        // first other row.
        if (i == 0) {
            f->DetailedPrintSpeeds->setCheckState(Qt::Unchecked);
            for (QLineEdit* edit : {f->AllPrintSpeed, f->InsetSpeed, f->InfillSpeed, f->TopSpeed, f->BottomSpeed})
                edit->setText(write);
        } else {
            // These names must match the row names used by the save exactly. Merged surfaces have
            // one speed, so "Top/Bottom" fills both fields.
            if (m.Name == QLatin1String("Insets")) {
                f->InsetSpeed->setText(write);
            } else if (m.Name == QLatin1String("Infills")) {
                f->InfillSpeed->setText(write);
            } else if (m.Name == QLatin1String("Top/Bottom")) {
                f->TopSpeed->setText(write);
                f->BottomSpeed->setText(write);
            } else if (m.Name == QLatin1String("Top")) {
                f->TopSpeed->setText(write);
            } else if (m.Name == QLatin1String("Bottom")) {
                f->BottomSpeed->setText(write);
            }
            // Comparing neighbours is enough, because a list in which no two neighbours differ
            // holds a single speed. Nothing clears the box after the first entry. With speeds
            // 1800, 3600, 1800 the second entry checks it and it stays checked. Fractions are cut
            // as for display, so 1800.2 and 1800.9 count as equal.
            if (std::trunc(m.writeSpeed) != std::trunc(extruders[i - 1].writeSpeed))
                f->DetailedPrintSpeeds->setCheckState(Qt::Checked);
        }
        // The fraction is kept for this speed: 90.5 mm/min is shown as such, where the other move
        // speeds would show 90.
        f->ZMoveSpeed->setText(mms ? g(m.zMoveSpeed / 60.0) : g(m.zMoveSpeed));
        f->ExtruderTemperature->setText(g(m.temperature));
        f->StandbyTemperature->setText(g(m.standbyTemperature));
        showFlag(f->UseStandbyTemperatureTC, m.useStandbyTemperatureOnTC != 0);
        showFlag(f->BlockUntilStandbyTemperature, m.blockUntilStandbyTemperature != 0);
        f->gCodeOffsetX->setText(g(m.offsetX));
        f->gCodeOffsetY->setText(g(m.offsetY));
        f->gCodeOffsetZ->setText(g(m.offsetZ));
        f->gCodeToolChange->setPlainText(m.toolChange);
        f->gCodePostToolChange->setPlainText(m.postToolChange);
        f->gCodeTool->setText(m.tool);
        f->FilamentCost->setText(g(m.filamentCost));
        f->FilamentDensity->setText(g(m.filamentDensity));
        const RetractionModel& r = m.retraction;
        showFlag(f->RetractionEnabled, r.enabled != 0);
        showFlag(f->UseRetractionRestartSpeed, r.enableRetractionRestartSpeed != 0);
        f->RetractionSpeed->setText(wholeSpeed(r.retractionSpeed));
        f->RetractionDistance->setText(g(r.retractionDistance));
        f->RetractionMinimumTravelDistance->setText(g(r.minimumTravelDistance));
        f->RetractionMinimumExtrusionDistance->setText(g(r.minimumExtrusionDistance));
        f->RetractionRestartDistance->setText(g(r.retractionRestartDistance));
        f->RetractionLiftZ->setText(g(r.liftZ));
        f->RetractionToolChangeDistance->setText(g(r.toolchangeDistance));
        f->RetractionToolChangeRestartDistance->setText(g(r.toolchangeRestartDistance));
        f->RetractionRestartSpeed->setText(wholeSpeed(r.retractionRestartSpeed));
        // Pairing each box with its flag keeps the two from drifting apart. The numbers below are
        // shown whether or not their flag is set, just as the save stores them.
        const std::pair<QCheckBox*, int> limits[] = {
            {f->hasXJerk, m.hasXJerk},
            {f->hasYJerk, m.hasYJerk},
            {f->hasZJerk, m.hasZJerk},
            {f->hasEJerk, m.hasEJerk},
            {f->hasJunctionDeviation, m.hasJunctionDeviation},
            {f->hasPrintAcceleration, m.hasPrintAcceleration},
            {f->hasRetractAcceleration, m.hasRetractAcceleration},
            {f->hasTravelAcceleration, m.hasTravelAcceleration},
        };
        for (const auto& [box, set] : limits)
            showFlag(box, set != 0);
        f->XJerk->setText(g(m.XJerk));
        f->YJerk->setText(g(m.YJerk));
        f->ZJerk->setText(g(m.ZJerk));
        f->EJerk->setText(g(m.EJerk));
        f->JunctionDeviation->setText(g(m.JunctionDeviation));
        f->printAcceleration->setText(g(m.printAcceleration));
        f->travelAcceleration->setText(g(m.travelAcceleration));
        f->retractAcceleration->setText(g(m.retractAcceleration));
    }
    return 0;
}
