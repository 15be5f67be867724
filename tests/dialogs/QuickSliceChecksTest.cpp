// The quick slicer's value checks on the global set of a plate tab's dialog and on a
// per-mesh set: the first failing tab reported and brought forward, the rest unchecked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "slicing/SlicerConfiguration.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "ui_dialogBrim.h"
#include "ui_extruderConfiguration.h"
#include "ui_infillConfiguration.h"
#include "ui_dialogRaft.h"
#include "ui_dialogSkirt.h"
#include "ui_quickSlice.h"

namespace {

// Puts unreadable, borderline and valid text into the quick slicer's form and judges checkValues()
// by its error flag, the critical message boxes, and the field and page it leaves in front. The
// fixture imports a file and opens the dialog, so a test starts from a filled form. fails()
// empties the recorded boxes before it runs the check, and titles() and texts() then read what
// that run recorded, so they have to be called after it. turnAway() moves the tabs off the checked
// pages beforehand, so that a page found in front was brought there by the check.
const QString NumberExpected = "A number is expected, please correct  highlighted fields.";
const QString ClearanceZero = "The height clearance cannot be 0 please fix it or use the continuous mode.";
const QString GreaterThanZero = "The value must be greater than 0, please correct  highlighted fields.";

// The dialog and its form are borrowed from the viewer that the base fixture sets up, while the
// answerer is a member. Derived members are destroyed before the base class, so whatever the base
// does at its own end happens without an answerer.
class QuickSliceChecksTest : public CubeWindowTest {
protected:
    QuickSliceChecksTest() : CubeWindowTest("quickslice-checks") {}

    void SetUp() override
    {
        // A fatal failure inside a called function returns only from that function. The wrapper
        // makes SetUp() stop too, before viewer is used.
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ui = quick->globalEntry.ui;
        ASSERT_NE(ui, nullptr);
        // the form as the first opening on a plate fills it
        QStringList files{QString::fromStdString(cube)};
        // The import has to come before the opening, because the dialog fills its form for the
        // plate it finds.
        viewer->onImport(&files);
        quick->showQuickSliceDialog(false);
        ASSERT_TRUE(quick->window->isVisible());
    }

    // a modified dialog would ask on closing, after the answerer is gone
    void TearDown() override
    {
        // GoogleTest runs TearDown() even after a fatal failure in SetUp(), when quick may still
        // be null.
        if (quick != nullptr)
            quick->setModified(false);
    }

    // Clears the boxes first, so that titles() and texts() describe this run alone. The entry
    // decides which form is checked: the global one or that of a single mesh.
    bool failsOn(QuickSliceMeshEntry* entry)
    {
        answerer.boxes.clear();
        // The check reports through this reference. It starts as false, so true at the end means
        // that the run itself set it.
        bool error = false;
        quick->checkValues(entry, error);
        return error;
    }
    bool fails() { return failsOn(&quick->globalEntry); }

    // The critical boxes only: the multi-tool check may add its warnings about towers.
    std::vector<ModalAnswerer::Box> critical() const
    {
        // Boxes with another icon are dropped here, so a warning neither adds a title nor breaks
        // the exact list comparisons in the tests.
        std::vector<ModalAnswerer::Box> found;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            if (b.icon == QMessageBox::Critical)
                found.push_back(b);
        return found;
    }
    std::vector<QString> titles() const
    {
        std::vector<QString> all;
        // critical() returns a fresh vector by value, and the range-for keeps that temporary alive
        // for the whole loop.
        for (const ModalAnswerer::Box& b : critical())
            all.push_back(b.title);
        return all;
    }
    // Runs over the same filtered list as titles(), so the same index in both results belongs to
    // the same box.
    std::vector<QString> texts() const
    {
        std::vector<QString> all;
        for (const ModalAnswerer::Box& b : critical())
            all.push_back(b.text);
        return all;
    }
    // Every tab widget of a form on a page that no check brings forward.
    static void turnAway(Ui_quickSlice* f)
    {
        f->tabWidget->setCurrentWidget(f->tab_6);
        // The last page serves for tabWidget_2 and tabWidget_3. tabWidget_5 is moved once more by
        // the statement after the loop, which therefore has to stay behind it.
        for (QTabWidget* inner : {f->tabWidget_5, f->tabWidget_2, f->tabWidget_3})
            inner->setCurrentIndex(inner->count() - 1);
        f->tabWidget_5->setCurrentWidget(f->tab_44);  // Insets: no check of its own
    }
    // Checks the wanted button instead of unchecking the other one, since Qt refuses to uncheck
    // the checked button of an exclusive group.
    void sequential(bool on)
    {
        (on ? ui->sequentialPrintingMode : ui->continuousPrintingMode)->setChecked(true);
    }

    // Not owned. It stays null until SetUp() has got past the base fixture.
    QuickSliceDialog* quick = nullptr;
    // The form of the global set only. A per-mesh entry has its own form, which tests reach
    // through the entry.
    Ui_quickSlice* ui = nullptr;
    // Collects the message boxes raised during the whole test; a test that looks at boxes without
    // going through failsOn() has to clear the list itself.
    ModalAnswerer answerer;
};

// One case of the step table: the field to spoil, and what the check must then report and bring
// forward. Pages are given as object names and compared with objectName(), so the table needs no
// form pointers.
struct StepRow {
    // Labels the trace, picks the adhesion dialog for 24 to 26 and singles out 28. The numbers 6
    // and 27 have no row.
    int step;
    // A function instead of a pointer, because some fields belong to the form and others to an
    // adhesion dialog reached through the quick slicer.
    std::function<QLineEdit*(QuickSliceDialog*, Ui_quickSlice*)> field;
    const char* title;
    const char* page;       // of tabWidget; null: not turned
    const char* innerPage;  // of the tab's inner tab widget; null: none
    std::function<QCheckBox*(Ui_quickSlice*)> box = nullptr;  // switched on for the step
    const char* ownTitle = nullptr;                            // the sub-dialog's own box
};

// Builds a lambda without captures that returns the named member of the form it is given. The name
// is a real member access, so a misspelt field does not compile.
#define FORM(name) [](QuickSliceDialog*, Ui_quickSlice* f) { return f->name; }

// Layer counts are whole numbers: "2.5" typed into either is refused on its tab.
TEST_F(QuickSliceChecksTest, TopAndBottomLayersAreWholeNumbers)
{
    for (QLineEdit* field : {ui->TopLayers, ui->BottomLayers}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QString kept = field->text();
        // The second pair types "3" into the same field, which shows that the refusal of "2.5"
        // comes from the fraction and not from the field or the way it was filled.
        for (const auto& [typed, refused] : {std::pair<const char*, bool>{"2.5", true}, {"3", false}}) {
            SCOPED_TRACE(typed);
            // Selecting everything makes the typed characters replace the old value instead of
            // joining it.
            field->selectAll();
            QTest::keyClicks(field, typed);
            // Key events pass through the line edit, which may turn characters away. This makes
            // sure that "2.5" arrived whole before the check is judged on it.
            ASSERT_EQ(field->text(), typed);
            EXPECT_EQ(fails(), refused);
            EXPECT_EQ(titles(), refused ? std::vector<QString>{"QuickSliceDialog Core TopBottom"}
                                        : std::vector<QString>{});
        }
        field->setText(kept);
    }
}

TEST_F(QuickSliceChecksTest, EachStepReportsItsFirstFieldUnderItsTitleOnItsPage)
{
    const std::vector<StepRow> rows = {
        // the nozzle, the temperatures, the fans and the layer heights have their ranges: the
        // range check's one box reports them (QuickSliceRangesTest)
        {1, FORM(XYShellThickness), "QuickSliceDialog Core General", "tab", "tab_29"},
        {2, FORM(TopLayers), "QuickSliceDialog Core TopBottom", "tab", "tab_33"},
        {3, FORM(InfillDensity), "QuickSliceDialog Core Infill", "tab", "tab_30"},
        {4, FORM(FilamentDiameter), "QuickSliceDialog Core Filament", "tab", "tab_31"},
        {5, FORM(polygonCleanDistance), "QuickSliceDialog Core Advanced", "tab", "tab_32"},
        {7, FORM(AllPrintSpeed), "QuickSliceDialog Speeds", "tab_3", nullptr},
        {8, FORM(RetractionDistance), "QuickSliceDialog Retraction", "tab_4", nullptr},
        {9, FORM(FirstLayerExtruderFlow), "QuickSliceDialog First Layer", "tab_12", nullptr},
        {10, FORM(overhangsAngle), "QuickSliceDialog Support General", "tab_8", "tab_15"},
        {11, FORM(SupportAirGapLayers), "QuickSliceDialog Support Bed Top", "tab_8", "tab_16"},
        {12, FORM(SupportBedBottomThickness), "QuickSliceDialog Support Bed Bottom", "tab_8", "tab_22"},
        {13, FORM(SupportBedClearance), "QuickSliceDialog Support Bed Pillars", "tab_8", "tab_17"},
        {14, FORM(SupportObjTopAirGap), "QuickSliceDialog Support Object Top", "tab_8", "tab_18"},
        {15, FORM(SupportObjBottomAirGap), "QuickSliceDialog Support Object Bottom", "tab_8", "tab_19"},
        {16, FORM(SupportObjClearance), "QuickSliceDialog Support Object Pillars", "tab_8", "tab_20"},
        {17, FORM(SupportMinLayerHeightThreshold), "QuickSliceDialog Support Advanced", "tab_8", "tab_21"},
        {18, FORM(CoolingMinimumXYMoveSpeed), "QuickSliceDialog Cooling", "tab_14", nullptr},
        {19, FORM(OriginX), "QuickSliceDialog GCode General", "tab_7", "tab_23"},
        {20, FORM(gCodeOffsetX), "QuickSliceDialog GCode Tool", "tab_7", "tab_37"},
        {21, FORM(GCodeXYPrecision), "QuickSliceDialog GCode Advanced", "tab_7", "tab_34"},
        {22, FORM(sequentialPrintingClearance), "QuickSliceDialog Scheduling", "tab_9", nullptr},
        {23, FORM(TEMinimumPlannerSpeed), "QuickSliceDialog Time Evaluation", "tab_11", nullptr},
        {24, [](QuickSliceDialog* q, Ui_quickSlice*) { return q->globalEntry.skirtDialog->ui.Distance; },
         "QuickSliceDialog Adhesion Skirt", nullptr, nullptr, [](Ui_quickSlice* f) { return f->Skirt; },
         "Skirt Dialog"},
        {25, [](QuickSliceDialog* q, Ui_quickSlice*) { return q->globalEntry.raftDialog->ui.Distance; },
         "QuickSliceDialog Adhesion Raft", nullptr, nullptr, [](Ui_quickSlice* f) { return f->Raft; },
         "Raft Dialog"},
        {26, [](QuickSliceDialog* q, Ui_quickSlice*) { return q->globalEntry.brimDialog->ui.Distance; },
         "QuickSliceDialog Adhesion Brim", nullptr, nullptr, [](Ui_quickSlice* f) { return f->Brim; },
         "Brim Dialog"},
        {28, FORM(printAcceleration), "QuickSliceDialog Accelerations", "tab_36", nullptr},
    };
    // A round spoils one field, runs the check once and puts the form back, so the rows do not
    // depend on each other.
    for (const StepRow& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        // an adhesion row activates its dialog: the activation may still be on its way
        ASSERT_TRUE(showActive(quick->window));
        // Has to happen before the run: a page that was already in front would pass the page
        // comparison below without the check having turned to it.
        turnAway(ui);
        QLineEdit* field = row.field(quick, ui);
        const QString kept = field->text();
        // setText() also drops any selection, so text found selected after the run was selected by
        // the check.
        field->setText("x");
        // a later step's bad field would be the next report
        const QString keptAcceleration = ui->XJerk->text();
        // With two bad fields in the form, a check that ran on after the first failure would add a
        // second title and fail the comparison below. Row 28 is the last in the table and goes
        // without this second field.
        if (row.step != 28)
            ui->XJerk->setText("x");
        // The skirt, raft and brim dialogs are looked at only while their box is on, so without
        // this the spoilt distance would pass unnoticed.
        if (row.box)
            row.box(ui)->setChecked(true);

        EXPECT_TRUE(fails());
        // An adhesion step gives two boxes in a fixed order, first the one of the sub-dialog and
        // then the one of the quick slicer. Other steps give exactly one.
        if (row.ownTitle != nullptr) {
            EXPECT_EQ(titles(), (std::vector<QString>{row.ownTitle, row.title}));
            // The three dialogs are different classes, and the conditional operator needs one
            // common type, hence the casts to QDialog.
            QDialog* shown = row.step == 24   ? static_cast<QDialog*>(quick->skirtDialog)
                             : row.step == 25 ? static_cast<QDialog*>(quick->raftDialog)
                                              : static_cast<QDialog*>(quick->brimDialog);
            EXPECT_TRUE(shown->isVisible());
            // The check opened this dialog. It is put away so that the next round can activate the
            // main window again.
            shown->hide();
        } else {
            EXPECT_EQ(titles(), std::vector<QString>{row.title});
        }
        // The text is compared whole, including the two spaces before "highlighted", and for an
        // adhesion step in both boxes.
        for (const QString& text : texts())
            EXPECT_EQ(text, NumberExpected);
        EXPECT_TRUE(field->hasSelectedText());
        if (row.page != nullptr)
            EXPECT_EQ(ui->tabWidget->currentWidget()->objectName(), row.page);
        if (row.innerPage != nullptr) {
            const std::string page = row.page;
            // The outer page tells which inner tab widget to look at: "tab" leads to tabWidget_5,
            // "tab_8" to tabWidget_2, and the remaining one with inner pages, "tab_7", to
            // tabWidget_3.
            QTabWidget* inner = page == "tab" ? ui->tabWidget_5 : page == "tab_8" ? ui->tabWidget_2 : ui->tabWidget_3;
            EXPECT_EQ(inner->currentWidget()->objectName(), row.innerPage);
        }

        // The old value returns before the next round; a leftover "x" of an earlier step would be
        // reported in place of the next row's field.
        field->setText(kept);
        ui->XJerk->setText(keptAcceleration);
        if (row.box)
            row.box(ui)->setChecked(false);
    }
    // With all values restored the form has to pass again, which shows that the failures came from
    // the spoilt fields alone.
    EXPECT_FALSE(fails());
    EXPECT_TRUE(critical().empty());
}

TEST_F(QuickSliceChecksTest, OnlyTheFirstFailingTabIsCheckedAndMarked)
{
    // Two fields are bad at once, and only the one on the infill tab may be reported.
    ui->InfillOverlap->setText("x");
    ui->TopSpeed->setText("fast");
    // Leaves the field without a selection, so that finding none after the run means that the
    // check did not mark it.
    ui->TopSpeed->deselect();
    EXPECT_TRUE(fails());
    EXPECT_EQ(titles(), std::vector<QString>{"QuickSliceDialog Core Infill"});
    EXPECT_TRUE(ui->InfillOverlap->hasSelectedText());
    EXPECT_FALSE(ui->TopSpeed->hasSelectedText());

    // the acceleration tab is reported only once every other step passed
    ui->InfillOverlap->setText("15");
    ui->TopSpeed->setText("1800");
    ui->JunctionDeviation->setText("");
    // The skirt is switched on with its values untouched. Its step must pass and leave the
    // accelerations as the only report.
    ui->Skirt->setChecked(true);
    EXPECT_TRUE(fails());
    EXPECT_EQ(titles(), std::vector<QString>{"QuickSliceDialog Accelerations"});
    EXPECT_EQ(ui->tabWidget->currentWidget(), ui->tab_36);
}

TEST_F(QuickSliceChecksTest, CountsAreCheckedAsDecimals)
{
    // "2.5" passes here although the top and bottom layer counts refuse it. "-3" reads as a number
    // and fails under the range check's title, while "three" and the empty text fail as unreadable
    // under the tab's title.
    const struct {
        const char* text;
        const char* title;  // the one box's; null: passes
    } cases[] = {{"2.5", nullptr},
                 // a number, but no count of walls: refused by its range
                 {"-3", "QuickSlice"},
                 {"three", "QuickSliceDialog Core General"},
                 {"", "QuickSliceDialog Core General"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ui->InsetsCount->setText(c.text);
        // The title doubles as the expected result: a null title stands for a run without an error
        // and without a critical box.
        EXPECT_EQ(fails(), c.title != nullptr);
        EXPECT_EQ(titles(), c.title != nullptr ? std::vector<QString>{c.title} : std::vector<QString>{});
    }
}

// A layer of no height, or no nozzle, is refused by name in the range check's one box, with
// the field's page brought forward.
TEST_F(QuickSliceChecksTest, LayerIncrementAndNozzleMustBeAboveZero)
{
    // The layer height lines end at "at most", which leaves the upper limit open, whereas the
    // nozzle line fixes its limit of 10 mm as well.
    const struct {
        QLineEdit* field;
        const char* text;
        const char* line;
    } cases[] = {
        {ui->LayerIncrement, "0", "Layer Height: 0 is not above 0 and at most"},
        {ui->LayerIncrement, "-0.2", "Layer Height: -0.2 is not above 0 and at most"},
        {ui->ExtruderNozzleSize, "0", "Extruder Nozzle size: 0 is not above 0 and at most 10 mm"},
        {ui->FirstLayerIncrement, "0", "First Layer Height: 0 is not above 0 and at most"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " " + c.text);
        const QString kept = c.field->text();
        c.field->setText(c.text);
        turnAway(ui);
        EXPECT_TRUE(fails());
        EXPECT_EQ(titles(), std::vector<QString>{"QuickSlice"});
        // Fatal on purpose, since the next line indexes the first element and an empty vector has
        // none.
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_TRUE(texts()[0].contains(c.line)) << texts()[0].toStdString();
        EXPECT_TRUE(c.field->hasSelectedText());
        // Only proves that the check left the page set by turnAway(); which page it turned to is
        // not tested here.
        EXPECT_NE(ui->tabWidget->currentWidget(), ui->tab_6);
        c.field->setText(kept);
    }
    // Zero itself is refused but the smallest step above it is not, so 0.0001 has to pass.
    ui->LayerIncrement->setText("0.0001");
    EXPECT_FALSE(fails());
}

// No printer heats below zero: a typed negative temperature is refused by name, on its page.
// A first layer's negative value as the program writes it means "as the other layers" and
// passes; typed, it is refused like any other.
TEST_F(QuickSliceChecksTest, ATypedNegativeTemperatureIsRefusedByName)
{
    const struct {
        QLineEdit* field;
        const char* line;
        QWidget* page;
    } cases[] = {
        {ui->ExtruderTemperature, "Extruder Temperature: -210 is not within 0 to 300 °C", ui->tab_2},
        {ui->StandbyTemperature, "Standby Temperature: -210 is not within 0 to 300 °C", ui->tab_2},
        {ui->PlaterTemperature, "Bed Temperature: -210 is not within 0 to 150 °C", ui->tab_2},
        {ui->FirstLayerExtruderTemperature, "First Layer Extruder Temperature: -210 is not within 0 to 300 °C",
         ui->tab_12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        const QString kept = c.field->text();
        // Typed instead of set: key events count as a user's edit in a QLineEdit, whereas
        // setText() resets its modified flag. The end of this test depends on that difference.
        c.field->clear();
        QTest::keyClicks(c.field, "-210");
        turnAway(ui);
        EXPECT_TRUE(fails());
        EXPECT_EQ(titles(), std::vector<QString>{"QuickSlice"});
        ASSERT_EQ(texts().size(), 1u);
        // The whole text is compared, so the refused temperature must be the only complaint in the
        // box. fromUtf8() is there for the degree sign, which is not plain ASCII.
        EXPECT_EQ(texts()[0], QString("This job cannot be printed:\n") + QString::fromUtf8(c.line));
        EXPECT_EQ(ui->tabWidget->currentWidget(), c.page);
        EXPECT_TRUE(c.field->hasSelectedText());
        c.field->setText(kept);
    }
    // The same "-210" that was refused above when typed is now written by the program, together
    // with a negative fan speed, and both must pass.
    ui->FirstLayerExtruderTemperature->setText("-210");
    ui->FirstLayerFanSpeed->setText("-100");
    EXPECT_FALSE(fails()) << (texts().empty() ? std::string() : texts()[0].toStdString());
}

// A temperature that reads as no finite number is refused on its page like any other; the
// form's default extruder, which the feature buttons copy, keeps the value it held.
TEST_F(QuickSliceChecksTest, ATypedNanOrInfTemperatureIsRefusedAndNotCopied)
{
    for (QLineEdit* field : {ui->ExtruderTemperature, ui->StandbyTemperature, ui->PlaterTemperature}) {
        // "1e999" is written like a number but lies beyond the largest double, about 1.8e308, so
        // it has no finite value either.
        for (const char* text : {"nan", "inf", "1e999"}) {
            SCOPED_TRACE(field->objectName().toStdString() + " " + text);
            const QString kept = field->text();
            field->clear();
            QTest::keyClicks(field, text);
            turnAway(ui);
            EXPECT_TRUE(fails());
            EXPECT_EQ(titles(), std::vector<QString>{"QuickSlice"});
            ASSERT_EQ(texts().size(), 1u);
            // Only the end is compared, because the line starts with a name that differs from
            // field to field.
            EXPECT_TRUE(texts()[0].endsWith(QString(": \"%1\" is not a number").arg(text)))
                << texts()[0].toStdString();
            EXPECT_EQ(ui->tabWidget->currentWidget(), ui->tab_2);
            EXPECT_TRUE(field->hasSelectedText());
            field->setText(kept);
        }
    }

    // "Use Default Extruder" of the raft's thin layers, answered Yes
    ExtruderDialog* thin = quick->globalEntry.raftThinExtruderDialog;
    // A copy taken before the form is spoilt; the comparisons after the click need the values as
    // they were.
    const ExtruderModel before = thin->getModel();
    // NaN is unequal even to itself, so the later comparison would say nothing if the dialog had
    // held one from the start.
    ASSERT_TRUE(std::isfinite(before.standbyTemperature));
    ui->StandbyTemperature->clear();
    QTest::keyClicks(ui->StandbyTemperature, "nan");
    ui->ExtruderTemperature->clear();
    QTest::keyClicks(ui->ExtruderTemperature, "inf");
    ui->FilamentDiameter->clear();
    QTest::keyClicks(ui->FilamentDiameter, "2.5");  // taken: the copy happened
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    ASSERT_TRUE(showActive(quick->window));
    // Climbs from the button to the window. The parent of a tab page is the tab widget's internal
    // stack, so a widget whose grandparent is a QTabWidget is a page and is brought forward. This
    // opens the nested tabs from the inside out until the button can be clicked.
    for (QWidget* w = ui->raftThinDftExtruderConfiguration; w != nullptr; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() != nullptr ? w->parentWidget()->parentWidget()
                                                                                : nullptr))
            tabs->setCurrentWidget(w);
    ASSERT_TRUE(ui->raftThinDftExtruderConfiguration->isVisible());
    QTest::mouseClick(ui->raftThinDftExtruderConfiguration, Qt::LeftButton);
    processEventsFor(100);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Raft");
    // The valid diameter must arrive while the two unreadable temperatures leave the old values in
    // place, so one bad field does not stop the rest of the copy.
    EXPECT_EQ(thin->getModel().filamentDiameter, 2.5);
    EXPECT_EQ(thin->getModel().standbyTemperature, before.standbyTemperature);
    EXPECT_EQ(thin->getModel().temperature, before.temperature);
    // The field shown in the extruder dialog is compared too, not only the model behind it.
    EXPECT_EQ(thin->form()->standbyTemperature->text().toDouble(), before.standbyTemperature);
}

TEST_F(QuickSliceChecksTest, CleanupLimitsAreWholeNumbers)
{
    for (QLineEdit* field : {ui->InsetsCleanupMinimumLength, ui->InsetsCleanupMinimumArea}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QString kept = field->text();
        field->setText("1.2");
        EXPECT_TRUE(fails());
        EXPECT_EQ(titles(), std::vector<QString>{"QuickSliceDialog Core Advanced"});
        field->setText(kept);
    }
    EXPECT_EQ(ui->InsetsCleanupMinimumLength->text(), "400");
    EXPECT_EQ(ui->InsetsCleanupMinimumArea->text(), "2400");
    EXPECT_FALSE(fails());
}

TEST_F(QuickSliceChecksTest, HeightClearanceCountsOnlyInSequentialMode)
{
    // The default is a value that sequential mode refuses, so the first run passes only because
    // continuous mode leaves the clearance rule out.
    EXPECT_EQ(ui->sequentialPrintingHeightClearance->text(), "0.0");
    sequential(false);
    EXPECT_FALSE(fails());  // a continuous plate slices from the form's defaults
    EXPECT_TRUE(critical().empty());

    sequential(true);
    for (const char* text : {"0.0", "0", "-1"}) {
        SCOPED_TRACE(text);
        ui->sequentialPrintingHeightClearance->setText(text);
        turnAway(ui);
        EXPECT_TRUE(fails());
        EXPECT_EQ(titles(), std::vector<QString>{"QuickSliceDialog Scheduling"});
        EXPECT_EQ(texts(), std::vector<QString>{ClearanceZero});
        EXPECT_EQ(ui->tabWidget->currentWidget(), ui->tab_9);
    }
    ui->sequentialPrintingHeightClearance->setText("0.0001");
    EXPECT_FALSE(fails());
    // Unreadable text draws both boxes under the same title, first the clearance message and then
    // the one about a number.
    for (const char* text : {"", "abc"}) {
        SCOPED_TRACE(text);
        ui->sequentialPrintingHeightClearance->setText(text);
        ui->sequentialPrintingHeightClearance->deselect();
        EXPECT_TRUE(fails());
        EXPECT_EQ(titles(),
                  (std::vector<QString>{"QuickSliceDialog Scheduling", "QuickSliceDialog Scheduling"}));
        EXPECT_EQ(texts(), (std::vector<QString>{ClearanceZero, NumberExpected}));
        // An empty field has no characters to select, so the mark can be expected only for "abc".
        if (*text != '\0')
            EXPECT_TRUE(ui->sequentialPrintingHeightClearance->hasSelectedText());
    }
    // an unreadable clearance still fails in continuous mode, as any field does
    sequential(false);
    // The field still holds "abc". Continuous mode takes away the clearance box, so two boxes
    // become one, but the run still fails.
    EXPECT_TRUE(fails());
    EXPECT_EQ(texts(), std::vector<QString>{NumberExpected});
}

TEST_F(QuickSliceChecksTest, AdhesionDialogsAreCheckedOnlyWhileSwitchedOn)
{
    // A fraction in a count that must be whole. It stays in the hidden dialog while the skirt is
    // off and is reported as soon as the box is switched on.
    quick->globalEntry.skirtDialog->ui.Perimeters->setText("1.5");
    ui->Skirt->setChecked(false);
    EXPECT_FALSE(fails());
    EXPECT_TRUE(critical().empty());

    ui->Skirt->setChecked(true);
    EXPECT_TRUE(fails());
    EXPECT_EQ(titles(), (std::vector<QString>{"Skirt Dialog", "QuickSliceDialog Adhesion Skirt"}));
    EXPECT_TRUE(quick->skirtDialog->isVisible());
}

// An overlap typed as nan or inf into a raft infill dialog is refused by that dialog's OK,
// which leaves the dialog open with the text; the slice reads the shown page, so the quick
// checks refuse it too, in the form's summary of that raft layer.
TEST_F(QuickSliceChecksTest, ARaftInfillOverlapLeftAsNanOrInfIsRefused)
{
    // Ties together the button that opens an infill dialog, the dialog, the form's field that
    // mirrors its overlap, and the page of tabWidget_8 on which that field lies.
    struct Place {
        const char* name;
        QPushButton* opener;
        InfillDialog* dialog;
        QLineEdit* summary;
        QWidget* page;
    };
    const Place places[] = {
        {"thin", ui->raftThinInfillConfiguration, quick->globalEntry.raftThinInfillDialog, ui->RaftThinInfillOverlap,
         ui->tab_42},
        {"thick", ui->raftThickInfillConfiguration, quick->globalEntry.raftThickInfillDialog,
         ui->RaftThickInfillOverlap, ui->tab_43},
    };
    ui->Raft->setChecked(true);
    ASSERT_FALSE(fails()) << (texts().empty() ? std::string() : texts()[0].toStdString());
    // the infill dialogs stay open as a user leaves them: the answerer must not reject them
    answerer.otherModal = [](QWidget* w) { return qobject_cast<InfillDialog*>(w) != nullptr; };
    for (const Place& p : places) {
        for (const char* text : {"nan", "inf", "1e999"}) {
            SCOPED_TRACE(std::string(p.name) + " " + text);
            ASSERT_TRUE(showActive(quick->window));
            // The same climb through the tab pages as for the raft's extruder button, needed in
            // every round because turnAway() has moved the tabs again.
            for (QWidget* w = p.opener; w != nullptr; w = w->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() != nullptr
                                                               ? w->parentWidget()->parentWidget()
                                                               : nullptr))
                    tabs->setCurrentWidget(w);
            QTest::mouseClick(p.opener, Qt::LeftButton);
            ASSERT_TRUE(showActive(p.dialog));
            QLineEdit* overlap = nullptr;  // the shown page's
            // More than one field name may end in "Overlap", so visibility decides which one
            // belongs to the shown page.
            for (QLineEdit* field : p.dialog->findChildren<QLineEdit*>())
                if (field->objectName().endsWith("Overlap") && field->isVisible())
                    overlap = field;
            ASSERT_NE(overlap, nullptr);
            const QString kept = overlap->text();
            overlap->setFocus();
            overlap->selectAll();
            QTest::keyClicks(overlap, text);
            // Emptied right before OK, so that the box found below can only come from this click.
            answerer.boxes.clear();
            QTest::mouseClick(p.dialog->form()->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
            processEventsFor(50);
            ASSERT_FALSE(answerer.boxes.empty());  // the infill dialog's own refusal
            ASSERT_TRUE(p.dialog->isVisible());
            turnAway(ui);
            EXPECT_TRUE(fails());
            EXPECT_EQ(titles(), std::vector<QString>{"QuickSliceDialog Adhesion Raft"});
            EXPECT_EQ(texts(), std::vector<QString>{NumberExpected});
            // The refused text has reached the form's summary field as typed, which is where the
            // quick check finds it.
            EXPECT_EQ(p.summary->text(), text);
            EXPECT_TRUE(p.summary->hasSelectedText());
            EXPECT_EQ(ui->tabWidget_8->currentWidget(), p.page);
            // The readable value goes back before the dialog is hidden; otherwise the thin layer's
            // bad overlap would still be there when the thick layer's turn comes.
            overlap->setText(kept);
            p.dialog->hide();
        }
    }
    EXPECT_FALSE(fails());
}

TEST_F(QuickSliceChecksTest, APerMeshEntryTurnsItsOwnForm)
{
    // Created without a Qt parent, so the unique_ptr is its only owner and frees it at the end of
    // the test.
    auto entry = std::make_unique<QuickSliceMeshEntry>(nullptr, Qt::WindowFlags());
    quick->copyMeshEntry(&quick->globalEntry, entry.get());
    Ui_quickSlice* own = entry->ui;
    turnAway(own);
    // Both forms are turned away, so the test can tell that the check moved the tabs of the
    // entry's form and left those of the global form where they were.
    turnAway(ui);
    own->InfillDensity->setText("x");
    EXPECT_TRUE(failsOn(entry.get()));
    EXPECT_EQ(titles(), std::vector<QString>{"QuickSliceDialog Core Infill"});
    EXPECT_EQ(own->tabWidget->currentWidget(), own->tab);
    EXPECT_EQ(own->tabWidget_5->currentWidget(), own->tab_30);
    EXPECT_EQ(ui->tabWidget->currentWidget(), ui->tab_6);
    EXPECT_EQ(ui->tabWidget_5->currentWidget(), ui->tab_44);

    own->InfillDensity->setText("20");
    EXPECT_FALSE(failsOn(entry.get()));
}

TEST_F(QuickSliceChecksTest, TheFormsDefaultsPass)
{
    EXPECT_FALSE(fails());
    EXPECT_TRUE(critical().empty());
    for (const ModalAnswerer::Box& b : critical())
        ADD_FAILURE() << b.title.toStdString() << ": " << b.text.toStdString();
}

}  // namespace
