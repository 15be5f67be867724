// Build tool: writes the seed database files from the schema file.
// Usage: seeddb <schema.sql> [--defaults] <output.db> [[--defaults] <output.db>]...
// An output after "--defaults" also gets the ready printer: a generic 200 mm RepRap machine,
// its bundle and one default quick, detailed and adaptive profile, each stored by the
// dialogs' own save code so checksums and default-profile rows are the program's.
#include "store/DAOSchema.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QLineEdit>
#include <QTextEdit>
#include <QComboBox>
#include <QCheckBox>
#include <QSqlDatabase>
#include <QStringList>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "adaptive/AdaptiveSliceDialog.h"
#include "geometry/Log.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceRangeFromQuickSlice.h"
#include "dialogs/SchedulingTreeEdits.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeDialect.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelConf.h"
#include "store/DAOAdaptiveSlicer.h"
#include "store/DAODefaultProfile.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOPrinterCore.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "adaptive/AdaptiveProfileTable.h"
#include "ui_adaptiveSlicer.h"
#include "ui_extruderConfiguration.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

const char* const kProfileName = "Default";
const char* const kProfileDescription = "0.2 mm layers, 20 % infill, PLA at 210 degrees";
constexpr double kBedSize = 200.0;   // mm, square bed
constexpr double kBedHeight = 200.0; // mm

// The printer table's new-printer values, named, with one 0.4 mm extruder's limits.
DAOPrinterCoreData genericPrinter()
{
    DAOPrinterCoreData p;
    p.Brand = QStringLiteral("Generic");
    p.Name = QStringLiteral("200 mm RepRap");
    p.Description = QStringLiteral("One extruder, 0.4 mm nozzle, 1.75 mm filament, heated bed");
    p.volumeX = kBedSize;
    p.volumeY = kBedSize;
    p.volumeZ = kBedHeight;
    p.maxExtruderTemp = 260.0;
    p.heatedBed = true;
    p.maxBedTemp = 110.0;
    p.minLayerHeight = 0.1;
    p.minLayerInc = 0.02;
    // the plate is centred on 0,0: the bed's corner lies half a bed away
    p.offsetX = -kBedSize / 2.0;
    p.offsetY = -kBedSize / 2.0;
    p.gridX = 10.0;
    p.gridY = 10.0;
    return p;
}

void setText(QLineEdit* field, const char* text) { field->setText(QString::fromLatin1(text)); }

// The start of every shipped profile. It heats nothing itself: the file heats the bed and
// the nozzle before it (the nozzle waiting last), so the nozzle is hot when it primes a line
// along the bed's left edge, clear of the parts, at the first layer's height. The end of a
// print (heaters and fan off, head lifted and parked, motors released) is the program's own,
// written for the printer's dialect.
const char* const kStartGCode =
    "G90 ; absolute positions\n"
    "G21 ; millimetres\n"
    "G28 ; home every axis\n"
    "G92 E0\n"
    "G0 F600 Z2\n"
    "G0 F6000 X2 Y20\n"
    "G0 F600 Z0.2\n"
    "G1 F1200 X2 Y100 E4 ; prime line\n"
    "G0 F6000 X2 Y102 ; off the line's end\n"
    "G92 E0\n";

// The travel settings of every print phase: a new phase's defaults, with combing: a travel
// stays inside its island and retracts only when it leaves the island.
void fillTravelDialog(TravelConfigurationDialog* dialog)
{
    TravelConf t;
    t.reset();
    DAOTConfData m = dialog->getModel();  // its name and description
    m.useLocalMoveMatrix = t.useLocalMoveMatrix;
    m.bucketSize = int(t.bucketSize);
    m.useChebyshevDistance = t.useChebyshevDistance;
    m.useFollowDirection = t.useFollowDirection;
    m.followDirectionWeight = int(t.followDirectionWeight);
    m.minimizeRetraction = true;
    m.enableCutExtrusionBeforeMove = t.enableCutExtrusionBeforeMove;
    m.cutExtrusionBeforeMoveDistance = int(t.cutExtrusionBeforeMoveDistance);
    m.enableWipeBeforeRetraction = t.enableWipeBeforeRetraction;
    m.wipeBeforeRetractionDistance = int(t.wipeBeforeRetractionDistance);
    m.enableWipeAfterRetraction = t.enableWipeAfterRetraction;
    m.wipeAfterRetractionDistance = int(t.wipeAfterRetractionDistance);
    m.retractBetweenLayers = t.retractBetweenLayers;
    m.forceRetractionBetweenSeqIslands = t.forceRetractionBetweenSeqIslands;
    m.forceRetractionAboveDistance = false;
    m.maxNonRetractionMoveDistance = int(t.maxNonRetractionMoveDistance);
    m.nonStationaryRetraction = t.nonStationaryRetraction;
    m.nonStationaryDeRetraction = t.nonStationaryDeRetraction;
    m.enableWipeBeforeDeRetraction = t.enableWipeBeforeDeRetraction;
    m.wipeBeforeDeRetractionDistance = int(t.wipeBeforeDeRetractionDistance);
    m.useGridMoveMatrix = t.useGridMoveMatrix;
    m.gridGranularity = int(t.gridGranularity);
    m.gridNeighbourLevels = int(t.gridNeighbourLevels);
    m.avoidCrossingPerimeters = true;
    m.additionalOffset = t.additionalOffset;
    m.additionalOffsetDistance = int(t.additionalOffsetDistance);
    m.acpShortestOne = true; // the shorter way round an obstacle
    m.acpFollowPerimetersDirection = t.acpFollowPerimetersDirection;
    m.avoidCrossingPerimetersSecondStage = t.avoidCrossingPerimetersSecondStage;
    dialog->setModel(m);
    dialog->setGUIFromModel();
}

// The quick form as a first opening fills it, then the values of the default profile.
void fillQuickForm(QuickSliceDialog& dialog)
{
    Ui_quickSlice* f = dialog.globalEntry.ui;
    SlicerConfiguration defaults;
    dialog.SetQuickSliceUIFromConf(f, &defaults, nullptr);
    dialog.fillEmptyCheckedFields(f, nullptr);

    setText(f->ExtruderNozzleSize, "0.4");
    setText(f->LayerIncrement, "0.2");
    setText(f->InsetsCount, "2");
    setText(f->TopLayers, "4");     // 0.8 mm
    setText(f->BottomLayers, "4");
    f->TopInfillType->setCurrentText(QStringLiteral("Linear"));
    f->BottomInfillType->setCurrentText(QStringLiteral("Linear"));
    setText(f->TopInfillDensity, "100");
    setText(f->BottomInfillDensity, "100");
    f->InfillType->setCurrentText(QStringLiteral("Grid"));
    setText(f->InfillDensity, "20");
    setText(f->FilamentDiameter, "1.75");
    setText(f->FilamentExtruderFlow, "100");

    setText(f->ExtruderTemperature, "210");
    setText(f->PlaterTemperature, "60");
    setText(f->FanSpeed, "255");
    dialog.onFanSpeedChange();
    setText(f->FirstLayerExtruderTemperature, "215");
    setText(f->FirstLayerPlaterTemperature, "65");
    setText(f->FirstLayerFanSpeed, "0");
    dialog.onFanFirstLayerSpeedChange();
    setText(f->FirstLayerIncrement, "0.2");
    setText(f->FirstLayerExtruderFlow, "100");

    f->SpeedUnitmmmin->setChecked(true);
    setText(f->AllPrintSpeed, "3000");  // 50 mm/s
    setText(f->XYMoveSpeed, "9000");    // 150 mm/s
    setText(f->ZMoveSpeed, "600");
    setText(f->RetractionSpeed, "2100"); // 35 mm/s
    f->FSpeedUnitmmmin->setChecked(true);
    setText(f->FirstLayerAllPrintSpeed, "1500");

    f->RetractionEnabled->setChecked(true);
    setText(f->RetractionDistance, "1");
    setText(f->RetractionRestartDistance, "1");
    // a travel that leaves the part retracts however short the line before it was: the
    // travels inside one island never retract (combing), so nothing grinds the filament
    setText(f->RetractionMinimumExtrusionDistance, "0");

    f->Skirt->setChecked(true);
    setText(dialog.skirtDialog->ui.Perimeters, "1");

    // the shipped head's radius: a later part of a sequential print keeps this far from the earlier
    setText(f->sequentialPrintingClearance, "20");
    setText(f->OriginX, "100");
    setText(f->OriginY, "100");
    setText(f->OriginZ, "0");
    f->gcodeDialect->setCurrentIndex(int(gcodeDialectNumber(GCodeDialect::RepRap)));

    // cooling as established slicers ship it: only a layer shorter than 10 s is slowed,
    // never below 10 mm/s, and the fan tops out at full
    setText(f->CoolingThresholdSpeedLayerTime, "10");
    setText(f->CoolingMinimumPrintSpeed, "600");
    setText(f->CoolingMaximumSpeed, "255");
    dialog.onFanCoolingSpeedChange();

    dialog.onQuickSliceEditUpdateLayersInMM();
    for (QLineEdit* field : f->tabWidget->findChildren<QLineEdit*>())
        if (field->text().isEmpty())
            field->setText(QStringLiteral("0"));
    setText(f->gCodeTool, "T0");

    setText(f->XYAvoidCrossingPerimetersSpeed, "9000"); // combed travels at the travel speed
    dialog.globalEntry.startGCodeEditor->textEditGCode->setPlainText(QString::fromLatin1(kStartGCode));

    QuickSliceMeshEntry& entry = dialog.globalEntry;
    for (TravelConfigurationDialog** travel : entry.travelDialogs())
        fillTravelDialog(*travel);
    // the part's phases printed island by island, as a user groups them in the scheduling
    // tree ("Sequential on each Island"): the head leaves an island once per layer
    QTreeWidget* tree = f->SchedulingTravel;
    QList<QTreeWidgetItem*> part;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (const char* name : {"Insets", "Infills", "Top", "Bottom", "Top/Bottom"})
            if (tree->topLevelItem(i)->text(0) == QLatin1String(name))
                part.push_back(tree->topLevelItem(i));
    schedulingtree::groupTopLevel(tree, part, TravelOrderItemSequentialIsland, QStringLiteral("Sequential on each Island"));
    // every feature's extruder is the printer's: its "use default extruder" buttons
    for (ExtruderDialog** d : entry.placeExtruders())
        dialog.setExtruderDialogFromDefaultExtruder(*d);
    // supports: lines at 15 % under solid interfaces, as the infill dialogs store them
    const struct {
        InfillDialog* dialog;
        double density; // percent
    } supports[] = {{entry.supportBedPillarsInfillDialog, 15.0}, {entry.supportObjPillarsInfillDialog, 15.0},
                    {entry.supportBedTopInfillDialog, 100.0},    {entry.supportObjTopInfillDialog, 100.0},
                    {entry.supportBedBottomInfillDialog, 100.0}, {entry.supportObjBottomInfillDialog, 100.0}};
    for (const auto& s : supports) {
        const std::unique_ptr<InfillBase2D> lines(InfillFactory::generateParallelLine(400.0, s.density, 45.0));
        s.dialog->SetFromSlicerConfiguration(1, lines.get());
        // the density typed, as a user types it: the spacing the dialog stores reads back as
        // the typed value (the pattern's whole micrometres would read back as 15.0038)
        QLineEdit* density = s.dialog->forms()->ui.LinePercentage;
        density->setText(QString::number(s.density));
        s.dialog->updateDistance();
        s.dialog->onAccept();  // its OK
    }
}

bool fail(QString& error, const QString& what)
{
    error = what;
    return false;
}

// Quick profile, then a detailed profile of one range made from it, then an adaptive
// profile whose first layer and ranges use the quick one; each becomes its dialog's default.
bool seedProfiles(QSqlDatabase& db, qlonglong printerKey, qlonglong confKey, QString& error)
{
    QWidget owner;
    QuickSliceDialog quick(nullptr, Qt::WindowFlags());
    quick.db = &db;
    quick.createWindow(&owner);
    quick.createDialogs();
    quick.SetCore(true);
    fillQuickForm(quick);
    qulonglong quickKey = 0;
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        db.transaction();
        if (quick.SaveProfile_Insert(db, kProfileName, kProfileDescription, qulonglong(confKey), quickKey, hash) != 0) {
            db.rollback();
            return fail(error, "cannot store the quick profile");
        }
        quick.quickProfileTable->updateModel();
        quick.printerTable->selectRecord(printerKey);
        quick.printerConfTable->selectRecord(confKey);
        quick.quickProfileTable->selectRecord(qlonglong(quickKey));
        if (DAODefaultProfile::SaveDefaultProfile_PrinterQuickSlice(quick.printerTable, quick.printerConfTable,
                                                                    quick.quickProfileTable, &db)
            != 0) {
            db.rollback();
            return fail(error, "cannot store the quick default profile");
        }
        db.commit();
    }

    {
        SliceDialog detailed;
        detailed.database = &db;
        detailed.createWindow(&owner);
        detailed.createDialogs();
        detailed.setCore(true);
        Ui_slice& ui = detailed.form.ui;
        // the default extruder is the printer's, as the quick form's
        quick.copyDefaultExtruderFromForm(quick.globalEntry.ui, detailed.form.defaultExtruderDialog);
        // two ranges, as the adaptive hand-over makes them: the first layer with the quick
        // profile's first-layer values (hotter, no fan), then every layer above it
        const struct {
            double from, to; // mm
            bool firstLayer;
        } ranges[] = {{0.0, 0.2, true}, {0.2, kBedHeight, false}};
        QTableWidget* table = ui.layerWidget;
        detailed.deleteLayerRangeDialogs(&detailed.globalEntry);
        table->clearContents();
        table->setRowCount(2);
        detailed.resizeLayerRanges(&detailed.globalEntry, 2);
        detailed.allocateLayerRanges(&detailed.globalEntry, 0, 2);
        for (int r = 0; r < 2; ++r) {
            SetSliceRangeFromQuickSliceEntry(&quick.globalEntry, &detailed.globalEntry, r, ranges[r].firstLayer);
            // the patterns chosen on the form as a user chooses them, each infill dialog then
            // building its pattern from its kind and density
            detailed.globalEntry.loadLayerRangeToUI(r, &detailed);
            const struct {
                int kind;
                std::unique_ptr<InfillBase2D> pattern;
            } patterns[3] = {
                {2, std::unique_ptr<InfillBase2D>(InfillFactory::generateGridLine(400.0, 20.0))},
                {1, std::unique_ptr<InfillBase2D>(InfillFactory::generateParallelLine(400.0, 100.0, 45.0))},
                {1, std::unique_ptr<InfillBase2D>(InfillFactory::generateParallelLine(400.0, 100.0, 45.0))}};
            for (size_t k = 0; k < 3; ++k) {
                detailed.form.infillDialogs[k]->SetFromSlicerConfiguration(patterns[k].kind,
                                                                            patterns[k].pattern.get());
                detailed.form.infillDialogs[k]->onUpdate();
            }
            detailed.globalEntry.storeLayerRangeFromUI(detailed.form.window, detailed.form, r);
            const double height = ranges[r].to - ranges[r].from;
            table->setItem(r, 0, new QTableWidgetItem(QStringLiteral("0.2")));
            table->setItem(r, 1, new QTableWidgetItem(QString::number(ranges[r].from, 'g', 6)));
            table->setItem(r, 2, new QTableWidgetItem(QString::number(ranges[r].to, 'g', 6)));
            table->setItem(r, 3, new QTableWidgetItem(QString::number(int(std::lround(height / 0.2)))));
        }
        detailed.storeAllLayerRanges();
        // the form shows the first range, as after the hand-over
        detailed.globalEntry.loadLayerRangeToUI(0, &detailed);
        ui.OriginX->setText(QStringLiteral("100"));
        ui.OriginY->setText(QStringLiteral("100"));
        ui.OriginZ->setText(QStringLiteral("0"));
        ui.sequentialPrintingClearance->setText(quick.globalEntry.ui->sequentialPrintingClearance->text());
        detailed.form.gcodeEditors[2].textEditGCode->setPlainText(QString::fromLatin1(kStartGCode));
        DAODetailedProfileData record = detailed.profileRecordFromForm(kProfileName, kProfileDescription);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qulonglong detailedKey = 0;
        db.transaction();
        if (detailed.SaveProfile_Insert(db, record, qulonglong(confKey), detailedKey, hash) != 0) {
            db.rollback();
            return fail(error, "cannot store the detailed profile");
        }
        detailed.detailedProfileTable->updateModel();
        detailed.printerTable->selectRecord(printerKey);
        detailed.printerConfTable->selectRecord(confKey);
        detailed.detailedProfileTable->selectRecord(qlonglong(detailedKey));
        if (DAODefaultProfile::SaveDefaultProfile_Printer(detailed.printerTable, detailed.printerConfTable,
                                                          detailed.detailedProfileTable, &db)
            != 0) {
            db.rollback();
            return fail(error, "cannot store the detailed default profile");
        }
        db.commit();
        detailed.setModified(false);
    }

    {
        AdaptiveSliceDialog adaptive(&owner);
        adaptive.database = &db;
        adaptive.readOnly = true;  // no default choice yet: stored below
        adaptive.createSliceDialog();
        DAOAdaptiveProfileData profile;
        profile.name = kProfileName;
        profile.description = kProfileDescription;
        profile.date = QDateTime::currentDateTime().toUTC().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
        profile.FK_printer = printerKey;
        profile.FK_printerconf = confKey;
        profile.PK_firstlayer_quickprofile = qlonglong(quickKey);
        // every slope, flat to wall, at the quick profile's layer height
        DAOAdaptiveRangeData range;
        range.from = 0.0;
        range.to = 90.0;
        range.layerHeight = 0.2;
        range.FK_printer = printerKey;
        range.FK_printerconf = confKey;
        range.FK_quickslicerprofile = qlonglong(quickKey);
        range.type = AdaptiveTopRange;
        DAOAdaptiveRanges top{range};
        range.type = AdaptiveBottomRange;
        DAOAdaptiveRanges bottom{range};
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qlonglong adaptiveKey = -1;
        db.transaction();
        if (DAOAdaptiveSlicer::SaveProfile_AdaptiveSlice(&db, profile, top, bottom, adaptiveKey, &hash) != 0
            || DAOAdaptiveSlicer::UpdateSha1(&db, adaptiveKey, &hash) != 0) {
            db.rollback();
            return fail(error, "cannot store the adaptive profile");
        }
        adaptive.adaptiveProfileTable->updateModel();
        adaptive.printerTable->selectRecord(printerKey);
        adaptive.printerConfTable->selectRecord(confKey);
        adaptive.adaptiveProfileTable->selectRecord(adaptiveKey);
        if (DAODefaultProfile::SaveDefaultProfile_PrinterAdaptativeSlice(adaptive.printerTable, adaptive.printerConfTable,
                                                                         adaptive.adaptiveProfileTable, &db)
            != 0) {
            db.rollback();
            return fail(error, "cannot store the adaptive default profile");
        }
        db.commit();
        adaptive.setModified(false);
    }
    quick.setModified(false);
    return true;
}

bool seedPrinter(const QString& path, QString& error)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seeddb"));
        db.setDatabaseName(path);
        if (!db.open())
            return fail(error, "cannot open " + path);
        qlonglong printerKey = -1, confKey = -1;
        if (DAOPrinterCore::Save_Insert(&db, genericPrinter(), printerKey) != 0)
            error = "cannot store the printer";
        else if (DAOPrinterConf::Save_Insert(&db, QStringLiteral("PLA 1.75 mm"), QStringLiteral("0.4 mm nozzle, PLA"),
                                             printerKey, confKey)
                 != 0)
            error = "cannot store the bundle";
        else
            ok = seedProfiles(db, printerKey, confKey, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seeddb"));
    return ok;
}

}  // namespace

namespace {

// Every log line while it is installed.
class TraceSink : public LogSink {
public:
    void write(const LogEntry& entry) override { text += entry.text + "\n"; }
    std::string text;
};

} // namespace

int main(int argc, char** argv)
{
    // the dialogs that store the profiles are never shown
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::cerr << "usage: seeddb <schema.sql> [--defaults] <output.db>..." << std::endl;
        return 2;
    }
    bool defaults = false;
    for (int i = 2; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--defaults")) {
            defaults = true;
            continue;
        }
        QString error;
        if (!DAOSchema::writeDatabaseFile(args.at(1), args.at(i), error)) {
            std::cerr << "seeddb: " << error.toUtf8().constData() << std::endl;
            return 1;
        }
        if (defaults) {
            // the dialogs' own log lines are shown only when the seeding fails
            TraceSink trace;
            logging::addSink(&trace, LogLevel::Debug);
            const bool seeded = seedPrinter(args.at(i), error);
            logging::removeSink(&trace);
            if (!seeded) {
                std::cerr << "seeddb: " << args.at(i).toUtf8().constData() << ": "
                          << error.toUtf8().constData() << std::endl;
                std::cerr << trace.text;
                return 1;
            }
        }
        defaults = false;
    }
    return 0;
}
