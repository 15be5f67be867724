// The quick window's support and raft infill summaries on the seed database: the kind,
// density and overlap beside each infill button take no pick or typing of the user's; they
// change through the infill dialog the button opens, show what it holds, and that is sliced.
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

#include <memory>
#include <string>

#include "app/SlicerMain.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/InfillSummaryChecks.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "slicing/QuickSlicer.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "support/LogCapture.h"
#include "support/GCodeReader.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "ui_MainWindow.h"
#include "ui_infillConfiguration.h"
#include "ui_quickSlice.h"

namespace {

using dialogtesttools::clickTabsTo;

// One support or raft infill summary of the quick form and the button that opens its dialog.
struct Summary {
    const char* name;
    QComboBox* Ui_quickSlice::*kind;
    QLineEdit* Ui_quickSlice::*density;
    QLineEdit* Ui_quickSlice::*overlap;
    QPushButton* Ui_quickSlice::*opener;
    InfillDialog* QuickSliceMeshEntry::*dialog;
};

const Summary kSummaries[] = {
    {"bed top", &Ui_quickSlice::SupportBedTopInfillType, &Ui_quickSlice::SupportBedTopInfillDensity,
     &Ui_quickSlice::SupportBedTopInfillOverlap, &Ui_quickSlice::SupportBedTopInfillConfiguration,
     &QuickSliceMeshEntry::supportBedTopInfillDialog},
    {"bed bottom", &Ui_quickSlice::SupportBedBottomInfillType, &Ui_quickSlice::SupportBedBottomInfillDensity,
     &Ui_quickSlice::SupportBedBottomInfillOverlap, &Ui_quickSlice::SupportBedBottomInfillConfiguration,
     &QuickSliceMeshEntry::supportBedBottomInfillDialog},
    {"bed pillars", &Ui_quickSlice::SupportBedInfillType, &Ui_quickSlice::SupportBedInfillPercentage,
     &Ui_quickSlice::SupportBedInfillOverlap, &Ui_quickSlice::SupportBedPillarsInfillConfiguration,
     &QuickSliceMeshEntry::supportBedPillarsInfillDialog},
    {"object top", &Ui_quickSlice::SupportObjTopInfillType, &Ui_quickSlice::SupportObjTopInfillDensity,
     &Ui_quickSlice::SupportObjTopInfillOverlap, &Ui_quickSlice::SupportObjTopInfillConfiguration,
     &QuickSliceMeshEntry::supportObjTopInfillDialog},
    {"object bottom", &Ui_quickSlice::SupportObjBottomInfillType, &Ui_quickSlice::SupportObjBottomInfillDensity,
     &Ui_quickSlice::SupportObjBottomInfillOverlap, &Ui_quickSlice::SupportObjBottomInfillConfiguration,
     &QuickSliceMeshEntry::supportObjBottomInfillDialog},
    {"object pillars", &Ui_quickSlice::SupportObjInfillType, &Ui_quickSlice::SupportObjInfillPercentage,
     &Ui_quickSlice::SupportObjInfillOverlap, &Ui_quickSlice::SupportObjPillarsInfillConfiguration,
     &QuickSliceMeshEntry::supportObjPillarsInfillDialog},
    {"raft thin", &Ui_quickSlice::RaftThinInfillType, &Ui_quickSlice::RaftThinInfillDensity,
     &Ui_quickSlice::RaftThinInfillOverlap, &Ui_quickSlice::raftThinInfillConfiguration,
     &QuickSliceMeshEntry::raftThinInfillDialog},
    {"raft thick", &Ui_quickSlice::RaftThickInfillType, &Ui_quickSlice::RaftThickInfillDensity,
     &Ui_quickSlice::RaftThickInfillOverlap, &Ui_quickSlice::raftThickInfillConfiguration,
     &QuickSliceMeshEntry::raftThickInfillDialog},
};

// A click on a check box a user ticks, its page brought forward first.
void tick(QCheckBox* box)
{
    clickTabsTo(box);
    if (!box->isChecked())
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
    ASSERT_TRUE(box->isChecked()) << box->objectName().toStdString();
}

// The main window on the seed database, the cube imported with File > Import, the quick
// window opened from its menu.
class QuickInfillSummariesTest : public CubeWindowTest {
protected:
    QuickInfillSummariesTest() : CubeWindowTest("quick-infill-summaries", false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        answerer.otherModal = [this](QWidget* modal) { return dialogtesttools::answerFileDialog(modal, fileAnswer); };
        fileAnswer = QString::fromStdString(cube);
        {
            LogCapture quiet;
            window.SlicerImportModel();
        }
        ASSERT_EQ(instanceCount(viewer), 1u);
        fileAnswer.clear();
        {
            LogCapture quiet;
            window.ui->actionSlicerQuintrel->trigger();
        }
        ASSERT_EQ(instanceCount(viewer), 1u);
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ASSERT_TRUE(showActive(quick->window));
        for (const ModalAnswerer::Box& box : answerer.boxes)
            ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
        answerer.boxes.clear();
        quick->setModified(false);
    }
    void TearDown() override
    {
        if (quick != nullptr)
            quick->setModified(false);
    }

    Ui_quickSlice& u() { return *quick->globalEntry.ui; }

    // The summary's infill dialog, opened through its button.
    InfillDialog* infillOf(const Summary& s) { return quick->globalEntry.*s.dialog; }

    // Slice, then the main window's quick Save GCode into `name`, read back as a printer reads it.
    void sliceAndSave(const std::string& name)
    {
        const gcodereader::Report report = dialogtesttools::sliceAndSave(
            u().pushButtonSlice, window.ui->actionQuickSliceSaveGCode, answerer, fileAnswer, env.work + "/" + name);
        ASSERT_NE(quick->quickSlicer, nullptr);
        EXPECT_GT(report.highestPrinted(), 10.0);  // the 10 mm cube on its raft
    }

    ModalAnswerer answerer;
    QString fileAnswer;
    QuickSliceDialog* quick = nullptr;
};

}  // namespace

// A click, the arrow keys, the wheel and typing leave every summary as it was: nothing
// changes, not even for a moment, and the window is not marked modified.
TEST_F(QuickInfillSummariesTest, ASummaryTakesNoPickAndNoTyping)
{
    for (const Summary& s : kSummaries) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::expectSummaryRefusesTheUser(u().*s.kind, u().*s.density,
                                                                             u().*s.overlap, u().*s.opener));
        EXPECT_FALSE(quick->checkCurrentModified());
        EXPECT_FALSE(quick->window->isWindowModified());
    }
}

// A pattern picked and a density typed in the infill dialog, then its OK: the summary shows
// the dialog's kind, density and overlap, and the Slice builds the pattern that says.
TEST_F(QuickInfillSummariesTest, AChangeInTheInfillDialogShowsInTheSummaryAndIsSliced)
{
    struct Change {
        const Summary* summary;
        const char* pattern;    // the dialog's list
        const char* kindShown;  // the summary's kind then
        const char* density;    // typed into the page's density
        const char* fieldName;  // of that density field
    };
    const Change changes[] = {
        {&kSummaries[6], "Concentric", "Concentric", "40", "ConcentricPercentage"},
        {&kSummaries[7], "Line", "Linear", "25", "LinePercentage"},
        {&kSummaries[5], "Triangle", "Triangle", "25", "TrianglePercentage"},
    };
    ASSERT_NO_FATAL_FAILURE(tick(u().Raft));
    ASSERT_NO_FATAL_FAILURE(tick(u().SupportGenerateSupports));
    ASSERT_NO_FATAL_FAILURE(tick(u().SupportGenerateObjectSupports));
    for (const Change& c : changes) {
        SCOPED_TRACE(c.summary->name);
        InfillDialog* infill = infillOf(*c.summary);
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::openInfillDialog(infill, u().*c.summary->opener));
        ASSERT_NO_FATAL_FAILURE(dialogtesttools::changeInfill(infill, c.pattern, c.density, c.fieldName));
        EXPECT_EQ((u().*c.summary->kind)->currentText(), c.kindShown);
        EXPECT_EQ((u().*c.summary->density)->text(), c.density);
        EXPECT_EQ((u().*c.summary->overlap)->text(), infill->getCurrentOverlap());
        EXPECT_FALSE((u().*c.summary->overlap)->text().isEmpty());

        // a pick or typing in the summary afterwards neither shows nor slices
        QComboBox* kind = u().*c.summary->kind;
        QLineEdit* overlap = u().*c.summary->overlap;
        const QString overlapShown = overlap->text();
        QSignalSpy kindChanges(kind, SIGNAL(currentIndexChanged(int)));
        QSignalSpy overlapChanges(overlap, SIGNAL(textChanged(const QString&)));
        QTest::mouseClick(kind, Qt::LeftButton);
        EXPECT_FALSE(kind->view()->isVisible());
        kind->view()->hide();
        QTest::keyClick(kind, Qt::Key_Down);
        ASSERT_TRUE(dialogtesttools::typeThenLeave(overlap, "3", u().*c.summary->opener));
        EXPECT_EQ(kindChanges.count(), 0);
        EXPECT_EQ(overlapChanges.count(), 0);
        EXPECT_EQ(kind->currentText(), c.kindShown);
        EXPECT_EQ(overlap->text(), overlapShown);
    }
    const double widthMm = quick->globalEntry.raftThinInfillDialog->form()->ConcentricExtrusionWidth->text().toDouble();
    ASSERT_GT(widthMm, 0.0);

    ASSERT_NO_FATAL_FAILURE(sliceAndSave("quick-summaries"));
    const SlicerConfiguration* sliced = quick->quickSlicer->meshes.at(0)->instances.at(0)->configurations.at(0);
    ASSERT_NE(sliced->raft, nullptr);
    EXPECT_EQ(sliced->raft->thinInfillKind, 4u);
    const auto* thin = dynamic_cast<const ConcentricInfill*>(sliced->raft->thinInfill.get());
    ASSERT_NE(thin, nullptr);
    EXPECT_NEAR(thin->getDistance(), widthMm / 0.40 * 1000.0, 1.0);
    EXPECT_EQ(sliced->raft->thickInfillKind, 1u);
    const auto* thick = dynamic_cast<const ParallelLineInfill*>(sliced->raft->thickInfill.get());
    ASSERT_NE(thick, nullptr);
    EXPECT_NEAR(thick->getDistance(), thick->getExtrusionWidth() / 0.25, 1.0);
    ASSERT_NE(sliced->support, nullptr);
    EXPECT_EQ(sliced->support->objectPillars.infillKind, 3u);
    const auto* triangle = dynamic_cast<const TriangleLineInfill*>(sliced->support->objectPillars.infill.get());
    ASSERT_NE(triangle, nullptr);
    // 25 % over three line sets: each set a twelfth of its spacing in line width
    for (const ParallelLineInfill* set :
         {&triangle->horizontalLines(), &triangle->verticalLines(), &triangle->closingLines()})
        EXPECT_NEAR(set->getDistance(), set->getExtrusionWidth() * 12.0, 1.0);
}
