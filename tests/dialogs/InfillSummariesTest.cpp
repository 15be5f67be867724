// The detailed window's infill summaries on the shipped profile: the kind, density and
// overlap beside each infill button take no pick or typing of the user's; they change through
// the infill dialog the button opens, show what it holds, and that is what is sliced.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <string>

#include "app/SlicerMain.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/InfillSummaryChecks.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/SliceDialog.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"
#include "support/LogCapture.h"
#include "support/GCodeReader.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "ui_MainWindow.h"
#include "ui_slice.h"

namespace {

using dialogtesttools::clickTabsTo;

// One infill summary of the form and the button that opens its dialog.
struct Summary {
    const char* name;
    QComboBox* Ui_slice::*kind;
    QLineEdit* Ui_slice::*density;
    QLineEdit* Ui_slice::*overlap;
    QPushButton* Ui_slice::*opener;
    size_t dialog;  // into form.infillDialogs
};

const Summary kSummaries[] = {
    {"infill", &Ui_slice::InfillInfillType, &Ui_slice::InfillDensity, &Ui_slice::InfillInfillOverlap,
     &Ui_slice::infillInfillConfiguration, 0},
    {"top", &Ui_slice::TopInfillType, &Ui_slice::TopDensity, &Ui_slice::TopInfillOverlap,
     &Ui_slice::topInfillConfiguration, 1},
    {"bottom", &Ui_slice::BottomInfillType, &Ui_slice::BottomDensity, &Ui_slice::BottomInfillOverlap,
     &Ui_slice::bottomInfillConfiguration, 2},
    {"bed pillars", &Ui_slice::SupportBedInfillType, &Ui_slice::SupportBedInfillPercentage,
     &Ui_slice::SupportBedInfillOverlap, &Ui_slice::SupportBedPillarsInfillConfiguration, 3},
    {"object pillars", &Ui_slice::SupportObjInfillType, &Ui_slice::SupportObjInfillPercentage,
     &Ui_slice::SupportObjInfillOverlap, &Ui_slice::SupportObjPillarsInfillConfiguration, 4},
    {"raft thin", &Ui_slice::RaftThinInfillType, &Ui_slice::RaftThinInfillDensity, &Ui_slice::RaftThinInfillOverlap,
     &Ui_slice::raftThinInfillConfiguration, 5},
    {"raft thick", &Ui_slice::RaftThickInfillType, &Ui_slice::RaftThickInfillDensity,
     &Ui_slice::RaftThickInfillOverlap, &Ui_slice::raftThickInfillConfiguration, 6},
    {"bed top", &Ui_slice::SupportBedTopInfillType, &Ui_slice::SupportBedTopInfillDensity,
     &Ui_slice::SupportBedTopInfillOverlap, &Ui_slice::SupportBedTopInfillConfiguration, 7},
    {"object top", &Ui_slice::SupportObjTopInfillType, &Ui_slice::SupportObjTopInfillDensity,
     &Ui_slice::SupportObjTopInfillOverlap, &Ui_slice::SupportObjTopInfillConfiguration, 8},
    {"object bottom", &Ui_slice::SupportObjBottomInfillType, &Ui_slice::SupportObjBottomInfillDensity,
     &Ui_slice::SupportObjBottomInfillOverlap, &Ui_slice::SupportObjBottomInfillConfiguration, 9},
    {"bed bottom", &Ui_slice::SupportBedBottomInfillType, &Ui_slice::SupportBedBottomInfillDensity,
     &Ui_slice::SupportBedBottomInfillOverlap, &Ui_slice::SupportBedBottomInfillConfiguration, 10},
};

// The main window on the seed database, the cube imported with File > Import, the detailed
// window opened from its menu on the shipped profile.
class InfillSummariesTest : public CubeWindowTest {
protected:
    InfillSummariesTest() : CubeWindowTest("infill-summaries", false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        answerer.otherModal = [this](QWidget* modal) { return dialogtesttools::answerFileDialog(modal, fileAnswer); };
        fileAnswer = QString::fromStdString(cube);
        {
            LogCapture quiet;
            window.SlicerImportModel();
            window.ui->actionSlicerSlice->trigger();
        }
        ASSERT_EQ(instanceCount(viewer), 1u);
        slice = viewer->sliceDialog;
        ASSERT_NE(slice, nullptr);
        ASSERT_TRUE(showActive(slice->form.window));
        for (const ModalAnswerer::Box& box : answerer.boxes)
            ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
        answerer.boxes.clear();
    }
    void TearDown() override
    {
        if (slice != nullptr)
            slice->setModified(false);
    }

    Ui_slice& u() { return slice->form.ui; }

    // The summary's infill dialog, opened through its button.
    InfillDialog* infillOf(const Summary& s) { return slice->form.infillDialogs[s.dialog]; }

    // Slice, then the window's Save GCode into `name`, read back as a printer reads it.
    void sliceAndSave(const std::string& name)
    {
        const gcodereader::Report report = dialogtesttools::sliceAndSave(
            u().pushButtonSlice, window.ui->actionSliceSaveGCode, answerer, fileAnswer, env.work + "/" + name);
        ASSERT_NE(slice->slicer, nullptr);
        EXPECT_NEAR(report.highestPrinted(), 10.0, 0.5);
    }

    const SlicerConfiguration* slicedRange(int row) const
    {
        return slice->slicer->meshes.at(0)->instances.at(0)->configurations.at(size_t(std::max(row, 0)));
    }

    ModalAnswerer answerer;
    QString fileAnswer;
    SliceDialog* slice = nullptr;
};

}  // namespace

// A click, the arrow keys, the wheel and typing leave every summary as it was: nothing
// changes, not even for a moment, and the window is not marked modified.
TEST_F(InfillSummariesTest, ASummaryTakesNoPickAndNoTyping)
{
    for (const Summary& s : kSummaries) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::expectSummaryRefusesTheUser(u().*s.kind, u().*s.density,
                                                                             u().*s.overlap, u().*s.opener));
        EXPECT_FALSE(slice->checkCurrentModified());
        EXPECT_FALSE(slice->form.window->isWindowModified());
    }
}

// A pattern picked and a density typed in the infill dialog, then its OK: the summary shows
// the dialog's kind, density and overlap, and the Slice builds the pattern that says.
TEST_F(InfillSummariesTest, AChangeInTheInfillDialogShowsInTheSummaryAndIsSliced)
{
    struct Change {
        const Summary* summary;
        const char* pattern;     // the dialog's list
        const char* kindShown;   // the summary's kind then
        const char* density;     // typed into the page's density
        const char* fieldName;   // of that density field
    };
    const Change changes[] = {
        {&kSummaries[0], "Triangle", "Triangle", "25", "TrianglePercentage"},
        {&kSummaries[5], "Concentric", "Concentric", "40", "ConcentricPercentage"},
        {&kSummaries[7], "Line", "Linear", "25", "LinePercentage"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.summary->name);
        InfillDialog* infill = infillOf(*c.summary);
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::openInfillDialog(infill, u().*c.summary->opener));
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::changeInfill(infill, c.pattern, c.density, c.fieldName));
        EXPECT_EQ((u().*c.summary->kind)->currentText(), c.kindShown);
        EXPECT_EQ((u().*c.summary->density)->text(), c.density);
        EXPECT_EQ((u().*c.summary->overlap)->text(), infill->getCurrentOverlap());
        EXPECT_FALSE((u().*c.summary->overlap)->text().isEmpty());
    }

    // the form shows the range of the layers table's current row
    const int shown = u().layerWidget->currentRow();
    ASSERT_GE(shown, 0);
    ASSERT_NO_FATAL_FAILURE(sliceAndSave("triangle-25"));
    const SlicerConfiguration* sliced = slicedRange(shown);
    EXPECT_EQ(sliced->infillKind, 3u);
    const auto* triangle = dynamic_cast<const TriangleLineInfill*>(sliced->infill.get());
    ASSERT_NE(triangle, nullptr);
    // 25 % over three line sets of 0.4 mm lines: 4.8 mm between the lines of each
    for (const ParallelLineInfill* set :
         {&triangle->horizontalLines(), &triangle->verticalLines(), &triangle->closingLines()})
        EXPECT_EQ(set->getDistance(), 4800u);
}

namespace {

// Percent of the area a sliced pattern of lines covers: its line sets together.
double slicedDensity(const InfillBase2D* pattern)
{
    const auto lines = [](const ParallelLineInfill& set) {
        return 100.0 * double(set.getExtrusionWidth()) / double(set.getDistance());
    };
    if (const auto* triangle = dynamic_cast<const TriangleLineInfill*>(pattern))
        return lines(triangle->horizontalLines()) + lines(triangle->verticalLines()) + lines(triangle->closingLines());
    if (const auto* grid = dynamic_cast<const GridLineInfill*>(pattern))
        return lines(grid->horizontalLines()) + lines(grid->verticalLines());
    if (const auto* set = dynamic_cast<const ParallelLineInfill*>(pattern))
        return lines(*set);
    if (const auto* rings = dynamic_cast<const ConcentricInfill*>(pattern))
        return 100.0 * double(rings->getExtrusionWidth()) / double(rings->getDistance());
    if (const auto* zigzag = dynamic_cast<const ZigZagInfill*>(pattern))
        return 100.0 * double(zigzag->getExtrusionWidth()) / double(zigzag->getDistance());
    return -1.0;
}

}  // namespace

// Vase mode ticked and cleared again: the infill and top summaries show 15 % and 100 % because
// their infill dialogs hold them, and the Slice builds those densities.
TEST_F(InfillSummariesTest, VaseModeOffSetsTheInfillDensitiesThroughTheirDialogs)
{
    QCheckBox* vase = u().VaseMode;
    ASSERT_NO_FATAL_FAILURE(clickTabsTo(vase));
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(vase, Qt::LeftButton, {}, QPoint(2, vase->height() / 2));
    ASSERT_FALSE(vase->isChecked());

    struct Shown {
        const Summary* summary;
        const char* density;
    };
    for (const Shown& s : {Shown{&kSummaries[0], "15"}, Shown{&kSummaries[1], "100"}}) {
        SCOPED_TRACE(s.summary->name);
        InfillDialog* infill = slice->form.infillDialogs[s.summary->dialog];
        EXPECT_EQ((u().*s.summary->density)->text(), s.density);
        EXPECT_EQ(infill->getCurrentPercentage(), s.density);
        EXPECT_EQ(QString::fromLatin1(s.summary->name) == "infill" ? u().InfillDensity->text() : u().TopDensity->text(),
                  s.density);
    }

    const int shown = u().layerWidget->currentRow();
    ASSERT_GE(shown, 0);
    ASSERT_NO_FATAL_FAILURE(sliceAndSave("vase-off"));
    const SlicerConfiguration* sliced = slicedRange(shown);
    EXPECT_NEAR(slicedDensity(sliced->infill.get()), 15.0, 0.01);
    // merged again: the top pattern serves the top and the bottom
    ASSERT_TRUE(u().MergeTopAndBottomSurfaces->isChecked());
    EXPECT_NEAR(slicedDensity(sliced->topBottomInfill.get()), 100.0, 0.01);
}
