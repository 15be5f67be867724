// What a launch of either slicer dialog leaves in every window: the statistics store with its
// timestamp, the towers' view of the result, the status bar, the report and its box, and
// earlier results that previews still show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "support/LogCapture.h"
#include "support/GCodeReader.h"
#include "support/LiveAllocations.h"
#include "support/TestPaths.h"
#include "support/PopupMenus.h"
#include "tests/app/CriticalBox.h"
#include "tests/app/SlicedWindow.h"
#include "tests/store/StoreFixtures.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_MainWindow.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"
#include "ui_toolpathMainWindow.h"

namespace {

// An ISO 8601 UTC moment ("2026-12-16T23:05:00Z"), within a minute of now.
void expectRecentUtc(const QString& text)
{
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?Z$").match(text).hasMatch())
        << text.toStdString();
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    ASSERT_TRUE(moment.isValid()) << text.toStdString();
    EXPECT_EQ(moment.timeSpec(), Qt::UTC);
    EXPECT_LE(std::llabs(moment.secsTo(QDateTime::currentDateTimeUtc())), 60) << text.toStdString();
}

// The printed heights of a result's first model, slice by slice.
std::vector<double> sliceHeights(const CommonSlicer& result)
{
    std::vector<double> heights;
    for (const SliceLayer* s : result.slices.at(0))
        heights.push_back(s->accZHeight);
    return heights;
}

// A preview tab on a replaced result still reads its slices and takes a new first slice.
void expectPreviewStillReads(OgrePathViewer* preview, const std::vector<double>& heights)
{
    ASSERT_NE(preview->slicer, nullptr);
    EXPECT_EQ(sliceHeights(*preview->slicer), heights);
    preview->ui->sliceStartLineEdit->setText("2");
    preview->onToolpathSliceStartLineEdit();
    EXPECT_EQ(preview->sliceStart, 2);
}

class SliceLaunchTest : public SlicedWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SlicedWindowTest::SetUp());
        ASSERT_TRUE(store.ok) << store.error.toStdString();
        ASSERT_NE(viewer->statusBar, nullptr);
        QObject::connect(viewer->statusBar, &QStatusBar::messageChanged,
                         [this](const QString& text) { statusMessages.push_back(text); });
    }

    bool statusBarSaw(const QString& text) const
    {
        return std::find(statusMessages.begin(), statusMessages.end(), text) != statusMessages.end();
    }
    int rows(const QString& table) { return storetest::scalar(store.db(), "SELECT COUNT(*) FROM " + table).toInt(); }

    // the cube on the plate and the quick dialog opened on it, every feature on tool T0
    void openQuickSlicer()
    {
        importCube();
        window.ui->actionSlicerQuintrel->trigger();
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        answerer.boxes.clear();  // the window's database holds no profile: "Please select..."
        QuickSliceMeshEntry& e = quick->globalEntry;
        e.ui->gCodeTool->setText("T0");
        for (ExtruderDialog** d : e.placeExtruders())
            if (*d != nullptr)
                (*d)->form()->tool->setText("T0");
        quick->db = store.db();
    }
    std::string sliceQuick()
    {
        LogCapture out;
        quick->runQuickSlice();
        return out.text();
    }

    storetest::TestDatabase store{"slice-launch"};
    std::vector<QString> statusMessages;
    QuickSliceDialog* quick = nullptr;
};

}  // namespace

// One result after the other through the question, with a preview on the first; each run's
// statistics, towers, status bar and report.
TEST_F(SliceLaunchTest, QuickLaunchesTellEveryWindowAndPreviewsKeepTheirResult)
{
    ASSERT_NO_FATAL_FAILURE(openQuickSlicer());
    quick->profileLoaded = true;
    quick->loadedProfilePk = 7;
    // travels long enough to retract after too little extrusion: info texts only
    Ui_quickSlice* ui = quick->globalEntry.ui;
    ui->RetractionEnabled->setChecked(true);
    ui->RetractionMinimumTravelDistance->setText("0");
    ui->RetractionMinimumExtrusionDistance->setText("100000");

    // the first launch asks nothing
    const std::string log = sliceQuick();
    EXPECT_NE(log.find("QuickSlice : no system tray on this system \n"), std::string::npos);
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    std::shared_ptr<QuickSlicer> firstResult = quick->quickSlicer;
    ASSERT_NE(firstResult, nullptr);
    // only info text: no box, the report stays hidden
    EXPECT_TRUE(quick->statusReportDialog->criticalTextEdit->toPlainText().isEmpty());
    EXPECT_FALSE(quick->statusReportDialog->infoTextEdit->toPlainText().isEmpty());
    EXPECT_FALSE(quick->statusReportDialog->isVisible());
    EXPECT_FALSE(quick->window->isVisible());
    // the statistics under the current profile, stamped in UTC
    ASSERT_EQ(rows("mapquickslicertostats"), 1);
    EXPECT_EQ(storetest::scalar(store.db(), "SELECT FK_quickslicerprofile FROM mapquickslicertostats").toInt(), 7);
    expectRecentUtc(storetest::scalar(store.db(), "SELECT datetime FROM mapquickslicertostats").toString());
    EXPECT_TRUE(quick->statsStored);
    EXPECT_EQ(quick->statsLinkKey, storetest::scalar(store.db(), "SELECT PK FROM mapquickslicertostats").toULongLong());
    EXPECT_TRUE(quick->statDialog->textEdit->toPlainText().contains("Run time on: "));
    EXPECT_TRUE(statusBarSaw("Slicing progress: Projection [DONE]"));
    EXPECT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    EXPECT_TRUE(window.ui->actionQuickSlicePrintPreview->isEnabled());
    // the towers see the result without holding it: the dialog, the statistics window, here
    WipeTowersDialog* towers = viewer->wipeTowersDialog;
    ASSERT_NE(towers, nullptr);
    EXPECT_EQ(towers->slicer.lock(), firstResult);
    EXPECT_EQ(firstResult.use_count(), 3);

    // a preview on the first result
    window.SlicerQuickSlicePrintPreview();
    auto* preview = qobject_cast<OgrePathViewer*>(window.tabs->currentWidget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->slicer, firstResult);
    const std::vector<double> heights = sliceHeights(*firstResult);
    ASSERT_FALSE(heights.empty());
    window.tabs->setCurrentWidget(viewer);

    // No keeps it current, previewable and savable
    answerer.answers = {QMessageBox::No};
    sliceQuick();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Slicing");
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to delete the current sliced project ?");
    EXPECT_EQ(quick->quickSlicer, firstResult);
    EXPECT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    EXPECT_EQ(rows("mapquickslicertostats"), 1);

    // Yes replaces it; the preview keeps reading the first
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    statusMessages.clear();
    sliceQuick();
    EXPECT_EQ(answerer.boxes.size(), 1u);
    ASSERT_NE(quick->quickSlicer, nullptr);
    EXPECT_NE(quick->quickSlicer, firstResult);
    EXPECT_EQ(towers->slicer.lock(), quick->quickSlicer);
    EXPECT_EQ(quick->quickSlicer.use_count(), 2);  // the dialog and the statistics window
    EXPECT_EQ(quick->statDialog->result, quick->quickSlicer);
    EXPECT_TRUE(statusBarSaw("Slicing progress: Projection [DONE]"));
    EXPECT_EQ(rows("mapquickslicertostats"), 2);
    std::weak_ptr<QuickSlicer> first = firstResult;
    firstResult.reset();
    ASSERT_FALSE(first.expired());  // the preview holds it
    expectPreviewStillReads(preview, heights);

    // its tab closed, the first result goes
    window.closeTab_(window.tabs->indexOf(preview), true);
    EXPECT_TRUE(first.expired());
    quick->db = nullptr;
}

// The quick dialog hands its project's records to every launch: a launch that replaces the
// result frees the old one whole (the job, the copies of the records it took, its slices,
// what the windows showed of it) and leaves the next job its own.
TEST_F(SliceLaunchTest, EachQuickLaunchFreesTheResultItReplacesWithItsMeshRecords)
{
    ASSERT_NO_FATAL_FAILURE(openQuickSlicer());
    sliceQuick();
    ASSERT_NE(quick->quickSlicer, nullptr);
    // the replacing launch through its question
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    sliceQuick();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to delete the current sliced project ?");
    // The counted launches find the dialog's hold on the old result dropped, as Yes drops
    // it, so no box comes: the box's X window sends its events on the server's time, and
    // under load they reach the loop in another launch's count. The statistics window still
    // holds the old result, so the launch is what frees it.
    int freedLate = 0;
    const auto cycle = [this, &freedLate] {
        answerer.boxes.clear();
        statusMessages.clear();
        const std::weak_ptr<QuickSlicer> replaced = quick->quickSlicer;
        quick->quickSlicer.reset();
        ASSERT_FALSE(replaced.expired());
        sliceQuick();
        freedLate += !replaced.expired();
    };
    settleEvents();
    cycle();
    settleEvents();
    const int64_t least = liveallocations::leastLeftBehind([&] { cycle(); settleEvents(); }, 6);
    EXPECT_EQ(freedLate, 0);
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    ASSERT_NE(quick->quickSlicer, nullptr);
    ASSERT_EQ(quick->quickSlicer->meshes.size(), 1u);
    EXPECT_FALSE(quick->quickSlicer->meshes[0]->instances.at(0)->configurations.empty());
    EXPECT_FALSE(quick->quickSlicer->slices.at(0).empty());
    if (liveallocations::available()) {
        EXPECT_EQ(least, 0);
    }
}

namespace {

// The detailed dialog of the cube's plate with the fields a stored profile fills typed in.
class DetailedLaunchTest : public SliceLaunchTest {
protected:
    void openDetailedSlicer()
    {
        importCube();
        detailed = viewer->sliceDialog;
        ASSERT_NE(detailed, nullptr);
        detailed->showSliceDialog();
        answerer.boxes.clear();
        Ui_slice& u = detailed->form.ui;
        const std::pair<QLineEdit*, const char*> fields[] = {
            {u.InsetsXYShellThickness, "0.8"}, {u.InfillDensity, "20"}, {u.InfillInfillOverlap, "15"},
            {u.ZTopShell, "0.6"}, {u.TopDensity, "100"}, {u.TopInfillOverlap, "15"},
            {u.ZBottomShell, "0.6"}, {u.BottomDensity, "100"}, {u.BottomInfillOverlap, "15"},
            {u.FanPercentage, "100"}, {u.RaftThinInfillDensity, "100"}, {u.RaftThinInfillOverlap, "15"},
            {u.RaftThickInfillDensity, "100"}, {u.RaftThickInfillOverlap, "15"},
            {u.CoolingMinimumXYMoveSpeed, "100"}, {u.CoolingMinimumPrintSpeed, "10"},
            {u.CoolingMaximumSpeed, "60"}, {u.CoolingMaximumSpeedPercentage, "100"},
            {u.FirmwareRetraction, "0"}, {u.FirmwareDeRetraction, "0"}, {u.polygonCleanDistance, "10"},
        };
        for (const auto& [field, text] : fields)
            field->setText(text);
        detailed->form.defaultExtruderDialog->form()->ExtrusionWidth->setText("0.4");
        for (int i = 0; i < 2; ++i)
            popup::withMenu([this] { detailed->insetsExtrusionWidthsContextMenu(QPoint(4, 4)); }, [](QMenu*) {},
                            "Insert");
        std::vector<ExtruderDialog*> extruders(detailed->form.extruderDialogs.begin(),
                                               detailed->form.extruderDialogs.end());
        extruders.insert(extruders.end(), detailed->form.insetExtruderDialogs.begin(),
                         detailed->form.insetExtruderDialogs.end());
        extruders.push_back(detailed->form.defaultExtruderDialog);
        for (ExtruderDialog* extruder : extruders)
            if (extruder != nullptr) {
                ExtruderModel model = extruder->getModel();
                model.tool = "T0";
                extruder->setModel(model);
            }
        // one range over the whole cube, stored from the form as a user sets it
        QTableWidget* table = u.layerWidget;
        if (table->rowCount() == 0) {
            detailed->insertLayerRanges(&detailed->globalEntry, 0, 1);
            table->setRowCount(1);
        }
        {
            const QSignalBlocker block(table);
            const QString texts[] = {"0.2", "0", "10", "", "ChangeMe"};
            for (int c = 0; c < 5; ++c)
                table->setItem(0, c, new QTableWidgetItem(texts[c]));
        }
        u.layerStart->setText("0");
        u.layerEnd->setText("10");
        u.layerHeight->setText("0.2");
        table->setCurrentCell(0, 0);
        answerer.answers = {QMessageBox::Yes};
        detailed->setLayerRange();
        for (const ModalAnswerer::Box& box : answerer.boxes)
            EXPECT_NE(box.icon, QMessageBox::Critical) << box.text.toStdString();
        answerer.boxes.clear();
        answerer.answers.clear();
        detailed->database = store.db();
    }
    void TearDown() override
    {
        if (detailed != nullptr) {
            detailed->form.modified = false;
            std::fill(detailed->globalEntry.modified.begin(), detailed->globalEntry.modified.end(), false);
            detailed->database = nullptr;
        }
    }
    std::string sliceDetailed()
    {
        LogCapture out;
        detailed->runSlice();
        return out.text();
    }

    SliceDialog* detailed = nullptr;
};

}  // namespace

// The detailed twin of the statistics store: its table, its box, and the flag and key.
TEST_F(DetailedLaunchTest, TheDetailedLaunchStoresItsStatisticsAndAFailureLeavesNoLink)
{
    ASSERT_NO_FATAL_FAILURE(openDetailedSlicer());
    const QString links = "mapdetailslicertostats";

    // no current profile: nothing stored, no flag
    detailed->statsStored = true;
    const std::string log = sliceDetailed();
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    ASSERT_NE(detailed->slicer, nullptr) << log;
    EXPECT_NE(log.find("Slice : no system tray on this system \n"), std::string::npos);
    EXPECT_FALSE(detailed->statsStored);
    EXPECT_EQ(rows(links), 0);
    EXPECT_TRUE(statusBarSaw("Slicing progress: Projection [DONE]"));
    EXPECT_TRUE(detailed->statDialog->textEdit->toPlainText().contains("Run time on: "));
    EXPECT_TRUE(window.ui->actionSliceSaveGCode->isEnabled());
    EXPECT_TRUE(window.ui->actionSlicePrintPreview->isEnabled());
    WipeTowersDialog* towers = viewer->wipeTowersDialog;
    EXPECT_EQ(towers->slicer.lock(), detailed->slicer);
    EXPECT_EQ(detailed->slicer.use_count(), 2);  // the dialog and the statistics window

    // a current profile: one row under its key, stamped in UTC
    detailed->currentPkValid = true;
    detailed->currentPk = 9;
    answerer.answers = {QMessageBox::Yes};
    sliceDetailed();
    ASSERT_EQ(answerer.boxes.size(), 1u);  // the one question before a re-slice
    ASSERT_EQ(rows(links), 1);
    EXPECT_EQ(storetest::scalar(store.db(), "SELECT FK_detailslicerprofile FROM " + links).toInt(), 9);
    expectRecentUtc(storetest::scalar(store.db(), "SELECT datetime FROM " + links).toString());
    EXPECT_TRUE(detailed->statsStored);
    EXPECT_EQ(detailed->statsLinkKey, storetest::scalar(store.db(), "SELECT PK FROM " + links).toULongLong());
    EXPECT_EQ(towers->slicer.lock(), detailed->slicer);

    // a refused store: its box, no flag, no key, and the launch still completes
    ASSERT_TRUE(storetest::exec(store.db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON mapdetailslicertostats "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes, QMessageBox::Ok};
    detailed->form.window->show();
    sliceDetailed();
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[1].title, "Slicing issue");
    EXPECT_EQ(answerer.boxes[1].text, "Cannot store stats in the DB");
    EXPECT_FALSE(detailed->statsStored);
    EXPECT_EQ(detailed->statsLinkKey, qulonglong(-1));
    EXPECT_FALSE(detailed->form.window->isVisible());
    EXPECT_EQ(rows(links), 1);
}

// The second and third launches: one question each, No keeping the first result, Yes
// replacing it while a preview tab keeps reading it; the statistics window holds each
// run's own report and is not shown; the new result saves after the old one went.
TEST_F(DetailedLaunchTest, LaterLaunchesAskOnceAndAPreviewKeepsTheReplacedResult)
{
    ASSERT_NO_FATAL_FAILURE(openDetailedSlicer());
    const std::string log = sliceDetailed();
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    std::shared_ptr<Slicer> firstResult = detailed->slicer;
    ASSERT_NE(firstResult, nullptr) << log;
    EXPECT_NE(firstResult->runTimeReport.find("Run time on: "), std::string::npos);
    EXPECT_EQ(detailed->statDialog->textEdit->toPlainText(), QString::fromStdString(firstResult->runTimeReport));
    EXPECT_EQ(detailed->statDialog->result, firstResult);
    EXPECT_FALSE(detailed->statDialog->isVisible());
    EXPECT_FALSE(detailed->statusReportDialog->isVisible());
    EXPECT_FALSE(detailed->form.window->isVisible());
    WipeTowersDialog* towers = viewer->wipeTowersDialog;
    ASSERT_NE(towers, nullptr);
    EXPECT_EQ(towers->statusReport, detailed->statusReportDialog);

    window.SlicerSlicePrintPreview();
    auto* preview = qobject_cast<OgrePathViewer*>(window.tabs->currentWidget());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->slicer, firstResult);
    const std::vector<double> heights = sliceHeights(*firstResult);
    ASSERT_GT(heights.size(), 2u);
    window.tabs->setCurrentWidget(viewer);

    // one question before the re-slice: No keeps the result and the new project
    answerer.answers = {QMessageBox::No};
    sliceDetailed();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Slicing");
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to delete the current sliced project ?");
    EXPECT_EQ(detailed->slicer, firstResult);
    EXPECT_EQ(detailed->statDialog->result, firstResult);
    ASSERT_NE(detailed->project, nullptr);
    EXPECT_EQ(detailed->project->meshes.size(), 1u);
    EXPECT_TRUE(window.ui->actionSliceSaveGCode->isEnabled());
    EXPECT_TRUE(window.ui->actionSlicePrintPreview->isEnabled());

    // Yes: a new result everywhere, the preview still on the first
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    sliceDetailed();
    EXPECT_EQ(answerer.boxes.size(), 1u);
    std::shared_ptr<Slicer> second = detailed->slicer;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, firstResult);
    EXPECT_EQ(detailed->statDialog->result, second);
    EXPECT_EQ(detailed->statDialog->textEdit->toPlainText(), QString::fromStdString(second->runTimeReport));
    EXPECT_EQ(towers->slicer.lock(), second);
    std::weak_ptr<Slicer> first = firstResult;
    firstResult.reset();
    ASSERT_FALSE(first.expired());  // the preview holds it
    EXPECT_EQ(preview->slicer, first.lock());
    expectPreviewStillReads(preview, heights);

    // its tab closed, the first result goes; the second still saves whole
    window.closeTab_(window.tabs->indexOf(preview), true);
    EXPECT_TRUE(first.expired());
    second.reset();
    answerNextFileDialog(work("after-replace"));
    window.ui->actionSliceSaveGCode->trigger();
    const QString saved = work("after-replace.gcode");
    ASSERT_TRUE(QFile::exists(saved));
    const gcodereader::Report report = gcodereader::readGCode(readFileBytes(saved.toStdString()));
    EXPECT_TRUE(report.ok()) << report.errorText();
    EXPECT_FALSE(report.extrusions.empty());
    EXPECT_NEAR(report.highestPrinted(), 10.0, 0.5);
}

// A critical issue: the box, then the report; the next run without one shows neither.
TEST_F(DetailedLaunchTest, ACriticalIssueIsAnnouncedThenItsReportShown)
{
    ASSERT_NO_FATAL_FAILURE(openDetailedSlicer());
    const double height = viewer->bed.volumeZ;
    viewer->bed.volumeZ = 5.0;  // the 10 mm cube is taller than the bed allows
    // the ranges end within the machine's height, which the interval check holds them to
    QTableWidget* ranges = detailed->form.ui.layerWidget;
    QStringList tops;
    {
        const QSignalBlocker block(ranges);
        for (int r = 0; r < ranges->rowCount(); ++r) {
            tops << ranges->item(r, 2)->text();
            if (tops.back().toDouble() > 5.0)
                ranges->item(r, 2)->setText("5");
        }
    }
    sliceDetailed();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    // the box names the issues of the report below its sentence
    expectCriticalBoxNamesItsReport(answerer.boxes[0], *detailed->statusReportDialog);
    EXPECT_FALSE(detailed->statusReportDialog->criticalTextEdit->toPlainText().isEmpty());
    EXPECT_TRUE(detailed->statusReportDialog->isVisible());
    EXPECT_FALSE(detailed->form.window->isVisible());
    EXPECT_NE(detailed->slicer, nullptr);  // the result stays, previewable and savable
    EXPECT_TRUE(window.ui->actionSliceSaveGCode->isEnabled());
    saveWindowPng(detailed->statusReportDialog, "detailed-slice-critical-report");

    detailed->statusReportDialog->hide();
    viewer->bed.volumeZ = height;
    {
        const QSignalBlocker block(ranges);
        for (int r = 0; r < ranges->rowCount(); ++r)
            ranges->item(r, 2)->setText(tops.value(r));
    }
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    sliceDetailed();
    ASSERT_EQ(answerer.boxes.size(), 1u);  // the one question only
    EXPECT_EQ(answerer.boxes[0].title, "Slicing");
    EXPECT_TRUE(detailed->statusReportDialog->criticalTextEdit->toPlainText().isEmpty());
    EXPECT_FALSE(detailed->statusReportDialog->isVisible());
}
