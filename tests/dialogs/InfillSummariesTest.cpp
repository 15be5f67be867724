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
#include "support/CoutCapture.h"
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

// The list opened by a click, the entry reached by the keys, Return, as a user picks.
void pick(QComboBox* list, const QString& entry)
{
    QTest::mouseClick(list, Qt::LeftButton);
    ASSERT_TRUE(list->view()->isVisible());
    const int row = list->findText(entry);
    ASSERT_GE(row, 0) << entry.toStdString();
    QTest::keyClick(list->view(), Qt::Key_Home);
    for (int down = 0; down < row; ++down)
        QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    ASSERT_EQ(list->currentText(), entry);
}

// The main window on the seed database, the cube imported with File > Import, the detailed
// window opened from its menu on the shipped profile.
class InfillSummariesTest : public CubeWindowTest {
protected:
    InfillSummariesTest() : CubeWindowTest("infill-summaries", false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        answerer.otherModal = [this](QWidget* modal) { return answerFileDialog(modal); };
        fileAnswer = QString::fromStdString(cube);
        {
            CoutCapture quiet;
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

    bool answerFileDialog(QWidget* modal)
    {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (files == nullptr)
            return false;
        files->findChild<QLineEdit*>("fileNameEdit")->setText(fileAnswer);
        QMetaObject::invokeMethod(files, "accept");
        return true;
    }

    Ui_slice& u() { return slice->form.ui; }

    // The summary's infill dialog through its button.
    InfillDialog* open(const Summary& s)
    {
        InfillDialog* infill = slice->form.infillDialogs[s.dialog];
        EXPECT_NE(infill, nullptr);
        QPushButton* opener = u().*s.opener;
        clickTabsTo(opener);
        {
            ModalAnswerer opening;  // the dialog checks itself as it opens
            QTest::mouseClick(opener, Qt::LeftButton);
        }
        EXPECT_TRUE(infill->isVisible()) << s.name;
        return infill;
    }

    // Slice, then the window's Save GCode into `name`, read back as a printer reads it.
    void sliceAndSave(const std::string& name)
    {
        {
            CoutCapture quiet;
            QTest::mouseClick(u().pushButtonSlice, Qt::LeftButton);
        }
        for (const ModalAnswerer::Box& box : answerer.boxes)
            ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
        answerer.boxes.clear();
        ASSERT_NE(slice->slicer, nullptr);
        fileAnswer = QString::fromStdString(env.work + "/" + name);
        {
            CoutCapture quiet;
            window.ui->actionSliceSaveGCode->trigger();
        }
        const QString saved = fileAnswer + ".gcode";
        ASSERT_TRUE(QFile::exists(saved)) << saved.toStdString();
        const gcodereader::Report report = gcodereader::readGCode(readFileBytes(saved.toStdString()));
        EXPECT_TRUE(report.ok()) << report.errorText();
        EXPECT_FALSE(report.extrusions.empty());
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
        QComboBox* kind = u().*s.kind;
        QLineEdit* density = u().*s.density;
        QLineEdit* overlap = u().*s.overlap;
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(kind));
        const int index = kind->currentIndex();
        const QString densityText = density->text();
        const QString overlapText = overlap->text();
        QSignalSpy kindChanges(kind, SIGNAL(currentIndexChanged(int)));
        QSignalSpy densityChanges(density, SIGNAL(textChanged(const QString&)));
        QSignalSpy overlapChanges(overlap, SIGNAL(textChanged(const QString&)));

        QTest::mouseClick(kind, Qt::LeftButton);
        EXPECT_FALSE(kind->view()->isVisible());
        kind->view()->hide();
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home})
            QTest::keyClick(kind, key);
        const QPoint inside(kind->width() / 2, kind->height() / 2);
        QWheelEvent wheel(inside, kind->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(kind, &wheel);
        EXPECT_TRUE(density->isReadOnly());
        EXPECT_TRUE(overlap->isReadOnly());
        ASSERT_TRUE(dialogtesttools::typeThenLeave(density, "55", u().*s.opener));
        ASSERT_TRUE(dialogtesttools::typeThenLeave(overlap, "7", u().*s.opener));

        EXPECT_EQ(kind->currentIndex(), index);
        EXPECT_EQ(density->text(), densityText);
        EXPECT_EQ(overlap->text(), overlapText);
        EXPECT_EQ(kindChanges.count(), 0);
        EXPECT_EQ(densityChanges.count(), 0);
        EXPECT_EQ(overlapChanges.count(), 0);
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
        InfillDialog* infill = open(*c.summary);
        ASSERT_NE(infill, nullptr);
        ASSERT_NO_FATAL_FAILURE(pick(infill->ui.comboBox, c.pattern));
        auto* density = infill->findChild<QLineEdit*>(c.fieldName);
        ASSERT_NE(density, nullptr);
        ASSERT_TRUE(dialogtesttools::typeThenLeave(density, c.density, infill->ui.comboBox));
        {
            ModalAnswerer closing;
            QTest::mouseClick(infill->ui.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
            EXPECT_TRUE(closing.boxes.empty());
        }
        ASSERT_FALSE(infill->isVisible());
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
    const auto* triangle = dynamic_cast<const TriangleLineInfill*>(sliced->infill);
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
    EXPECT_NEAR(slicedDensity(sliced->infill), 15.0, 0.01);
    // merged again: the top pattern serves the top and the bottom
    ASSERT_TRUE(u().MergeTopAndBottomSurfaces->isChecked());
    EXPECT_NEAR(slicedDensity(sliced->topBottomInfill), 100.0, 0.01);
}
