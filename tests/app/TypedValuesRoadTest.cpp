// Values typed into the slicer windows on the seed database's road, then Slice: every value
// outside its range (temperatures 0 to 300 °C, the bed 0 to 150 °C, fans 0 to 255 and 0 to
// 100 %, a layer above 0 and at most 0.8 of the nozzle) or no number at all is named in one
// box, nothing is sliced and nothing is left to save; values at the edges slice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/LogCapture.h"
#include "tests/app/SlicedWindow.h"
#include "tests/dialogs/DialogTestTools.h"
#include "ui_MainWindow.h"
#include "ui_adaptiveSlicer.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

struct Typed {
    const char* field;  // object name in the window's form
    const char* text;
};

struct FormCase {
    const char* name;
    std::vector<Typed> typed;
    std::vector<const char*> lines;  // the box's lines; none: the job slices
};

class TypedValuesRoadTest : public SeedCubeRoadTest {
protected:
    // The tab pages above `w` clicked forward, then the text typed over the field's, and the
    // field left for the form's Slice button.
    void typeInto(QWidget* form, const Typed& t)
    {
        auto* field = form->findChild<QLineEdit*>(t.field);
        ASSERT_NE(field, nullptr) << t.field;
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(field));
        ASSERT_FALSE(field->isReadOnly()) << t.field;
        auto* next = form->findChild<QPushButton*>("pushButtonSlice");
        ASSERT_TRUE(dialogtesttools::typeThenLeave(field, t.text, next)) << t.field;
        ASSERT_EQ(field->text(), t.text);
    }

    // The case's values typed and Slice clicked: one box holding each line, or none and a result.
    template <class Result>
    void runCase(QWidget* form, const FormCase& c, const std::shared_ptr<Result>& result, QAction* save)
    {
        std::vector<QString> before;
        for (const Typed& t : c.typed)
            before.push_back(form->findChild<QLineEdit*>(t.field)->text());
        for (const Typed& t : c.typed)
            ASSERT_NO_FATAL_FAILURE(typeInto(form, t));
        check(form, c, result, save);
        // the next case starts from the values as they were, typed back (a job that sliced
        // hid the window: the values it sliced with stay)
        if (!form->isVisible())
            return;
        for (size_t i = c.typed.size(); i-- > 0;) {
            const QByteArray text = before[i].toUtf8();
            ASSERT_NO_FATAL_FAILURE(typeInto(form, Typed{c.typed[i].field, text.constData()}));
        }
    }

    template <class Result>
    void check(QWidget* form, const FormCase& c, const std::shared_ptr<Result>& result, QAction* save)
    {
        answerer.boxes.clear();
        answerer.answers = {QMessageBox::Yes, QMessageBox::Yes};  // an earlier result may be asked about
        click(form->findChild<QPushButton*>("pushButtonSlice"));
        std::vector<ModalAnswerer::Box> critical;
        for (const ModalAnswerer::Box& box : answerer.boxes)
            if (box.icon == QMessageBox::Critical)
                critical.push_back(box);
        answerer.boxes.clear();
        if (c.lines.empty()) {
            EXPECT_TRUE(critical.empty()) << critical[0].text.toStdString();
            EXPECT_NE(result, nullptr);
            return;
        }
        ASSERT_EQ(critical.size(), 1u) << (critical.empty() ? "no box" : critical[1].text.toStdString());
        const QString text = critical[0].text;
        EXPECT_TRUE(text.startsWith("This job cannot be printed:\n")) << text.toStdString();
        for (const char* line : c.lines)
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << " in " << text.toStdString();
        EXPECT_EQ(text.count('\n'), int(c.lines.size())) << text.toStdString();
        EXPECT_EQ(result, nullptr);
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(window.statusBar()->currentMessage(), "Not sliced: the job cannot be printed");
    }
};

}  // namespace

TEST_F(TypedValuesRoadTest, TheQuickFormNamesEveryValueOutOfRangeInOneBox)
{
    const std::vector<FormCase> cases = {
        // a sign typed into the first layer's temperature is not taken as "the other layers'"
        {"first layer below zero", {{"FirstLayerExtruderTemperature", "-5"}},
         {"First Layer Extruder Temperature: -5 is not within 0 to 300 °C"}},
        // a letter in the first layer's fan is not read as 0 through its percentage
        {"letters in the fan", {{"FirstLayerFanSpeed", "abc"}}, {"First Layer Fan Speed: \"abc\" is not a number"}},
        // the XY shell follows the count: no box about the shell hides the count's own fault
        {"walls below zero", {{"InsetsCount", "-2"}}, {"Insets Count: -2 is not within 0 to 1000"}},
        {"every field at once",
         {{"PlaterTemperature", "151"},
          {"ExtruderTemperature", "301"},
          {"FanPercentage", "-5"},
          {"LayerIncrement", "0.5"},
          {"FirstLayerPlaterTemperature", "200"}},
         {"Extruder Temperature: 301 is not within 0 to 300 °C", "Bed Temperature: 151 is not within 0 to 150 °C",
          "Fan Percentage: -5 is not within 0 to 100 %", "First Layer Bed Temperature: 200 is not within 0 to 150 °C",
          "Layer Height: 0.5 is not above 0 and at most 0.32 mm"}},
        // the edges of every range slice
        {"the edges",
         {{"PlaterTemperature", "0"},
          {"ExtruderTemperature", "300"},
          {"FanSpeed", "255"},
          {"LayerIncrement", "0.32"},
          {"FirstLayerExtruderTemperature", "0"},
          {"FirstLayerFanSpeedPercentage", "100"}},
         {}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            LogCapture quiet;
            window.ui->actionSlicerQuintrel->trigger();  // a Slice that printed hid it
        }
        QuickSliceDialog* quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ASSERT_TRUE(quick->window->isVisible());
        ASSERT_NO_FATAL_FAILURE(
            runCase(quick->window, c, quick->quickSlicer, window.ui->actionQuickSliceSaveGCode));
        quick->setModified(false);
    }
}

TEST_F(TypedValuesRoadTest, TheDetailedFormNamesEveryValueOutOfRangeInOneBox)
{
    // the seed's detailed profile holds the first layer in the table's row 1 and the rest in
    // row 2, the range the form shows when the window opens; the box numbers them so
    const std::vector<FormCase> cases = {
        {"a cold bed and a fan past full",
         {{"PlaterTemperature", "-5"}, {"FanSpeed", "300"}},
         {"Layer range 2, Bed Temperature: -5 is not within 0 to 150 °C",
          "Layer range 2, Fan Speed: 300 is not within 0 to 256"}},
        {"a letter in the fan's percentage", {{"FanPercentage", "5x"}},
         {"Layer range 2, Fan Percentage: \"5x\" is not a number"}},
        // not sliced with as many walls of the other sign
        {"walls below zero", {{"InsetsCount", "-2"}}, {"Layer range 2, Insets Count: -2 is not within 0 to 1000"}},
        // a range's layers thicker than 0.8 of the 0.4 mm nozzle
        {"a thick layer", {{"layerHeight", "1.0"}}, {"Layer range 2, Layer Height: 1.0 is not above 0 and at most 0.32 mm"}},
        {"the edges", {{"PlaterTemperature", "150"}, {"FanSpeed", "0"}, {"layerHeight", "0.3"}}, {}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            LogCapture quiet;
            window.ui->actionSlicerSlice->trigger();
        }
        SliceDialog* detailed = viewer->sliceDialog;
        ASSERT_NE(detailed, nullptr);
        ASSERT_TRUE(detailed->form.window->isVisible());
        ASSERT_NO_FATAL_FAILURE(runCase(detailed->form.window, c, detailed->slicer, window.ui->actionSliceSaveGCode));
        detailed->setModified(false);
    }
}

// The adaptive window's first layer height: a letter, no height or one thicker than 0.8 of the
// nozzle is named in one box and nothing is handed on; a height within range generates the ranges.
TEST_F(TypedValuesRoadTest, TheAdaptiveFirstLayerHeightIsANumberAboveZeroWithinTheNozzlesReach)
{
    {
        LogCapture quiet;
        window.ui->actionSlicerAdaptative->trigger();
    }
    AdaptiveSliceDialog* adaptive = viewer->adaptiveSliceDialog;
    ASSERT_NE(adaptive, nullptr);
    const struct {
        const char* text;
        const char* line;  // null: generated
    } cases[] = {{"abc", "First Layer Height: \"abc\" is not a number"},
                 {"0", "First Layer Height: 0 is not above 0 and at most 0.32 mm"},
                 {"-0.2", "First Layer Height: -0.2 is not above 0 and at most 0.32 mm"},
                 // held to 0.8 of the first layer profile's 0.4 mm nozzle, as the other forms hold it
                 {"5", "First Layer Height: 5 is not above 0 and at most 0.32 mm"},
                 {"0.25", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(dialogtesttools::typeThenLeave(adaptive->ui.firstLayerHeight, c.text,
                                                   adaptive->ui.GenerateDetailedSlicerProfile));
        answerer.boxes.clear();
        click(adaptive->ui.GenerateDetailedSlicerProfile);
        if (c.line == nullptr) {
            EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
            EXPECT_NE(adaptive->faceMapping, nullptr);
            continue;
        }
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, c.line);
        EXPECT_EQ(adaptive->faceMapping, nullptr);
    }
    answerer.boxes.clear();
    adaptive->setModified(false);
}
