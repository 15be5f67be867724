// The detailed Slice button end to end: three layer ranges set through the form and the
// layers table, the button clicked, the result saved and read back as a printer reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTest>

#include "app/SlicerMain.h"
#include "app/StatusReportDialog.h"
#include "support/CoutCapture.h"
#include "support/PopupMenus.h"
#include "dialogs/ExtruderDialog.h"
#include "ui_extruderConfiguration.h"
#include "support/GCodeReader.h"
#include "tests/dialogs/SliceDialogPlateFixture.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

class SliceDialogRunTest : public SliceDialogPlateTest {
protected:
    SliceDialogRunTest() : SliceDialogPlateTest("slicedialog-run") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SliceDialogPlateTest::SetUp());
        answerer.otherModal = [this](QWidget* modal) { return answerFileDialog(modal); };
    }

    // The fields a stored profile fills and a fresh form leaves empty, as a user types them.
    void fillTheForm()
    {
        Ui_slice& u = dialog->form.ui;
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
        // two insets of the default extruder's width, inserted from the table's menu
        dialog->form.defaultExtruderDialog->form()->ExtrusionWidth->setText("0.4");
        for (int i = 0; i < 2; ++i)
            popup::withMenu([this] { dialog->insetsExtrusionWidthsContextMenu(QPoint(4, 4)); }, [](QMenu*) {},
                            "Insert");
        ASSERT_EQ(u.InsetsExtrusionWidths->rowCount(), 2);
    }

    // The layers table and globalEntry get one row and range per entry, each stored from
    // the form as a user sets it: bounds and height typed, "Set Current Layer Range".
    void setRangesThroughTheForm(const std::vector<Range>& ranges)
    {
        QTableWidget* table = dialog->form.ui.layerWidget;
        const int have = table->rowCount();
        if (int(ranges.size()) > have) {
            dialog->insertLayerRanges(&dialog->globalEntry, have, int(ranges.size()) - have);
            table->setRowCount(int(ranges.size()));
        }
        {
            // the rows a split would make, so that every interval check sees whole rows
            const QSignalBlocker block(table);
            for (int r = 0; r < table->rowCount(); ++r) {
                const Range& range = ranges[size_t(r)];
                const QString texts[] = {QString::number(range.height), QString::number(range.from),
                                         QString::number(range.to), "", "ChangeMe"};
                for (int c = 0; c < 5; ++c)
                    table->setItem(r, c, new QTableWidgetItem(texts[c]));
            }
        }
        for (size_t r = 0; r < ranges.size(); ++r) {
            dialog->form.ui.layerStart->setText(QString::number(ranges[r].from));
            dialog->form.ui.layerEnd->setText(QString::number(ranges[r].to));
            dialog->form.ui.layerHeight->setText(QString::number(ranges[r].height));
            table->setCurrentCell(int(r), 0);
            answerer.answers = {QMessageBox::Yes};
            dialog->setLayerRange();
        }
        for (const ModalAnswerer::Box& box : answerer.boxes)
            EXPECT_NE(box.icon, QMessageBox::Critical) << box.text.toStdString();
        answerer.boxes.clear();
    }

    bool answerFileDialog(QWidget* modal)
    {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (files == nullptr)
            return false;
        files->findChild<QLineEdit*>("fileNameEdit")->setText(saveAs);
        QMetaObject::invokeMethod(files, "accept");
        return true;
    }

    std::string readFile(const QString& path)
    {
        std::ifstream in(path.toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QString saveAs;
};

TEST_F(SliceDialogRunTest, TheSliceButtonSlicesEveryRangeAndTheResultSaves)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    dialog->showSliceDialog();
    answerer.boxes.clear();
    ASSERT_NO_FATAL_FAILURE(fillTheForm());
    setRangesThroughTheForm({{0.0, 2.0, 0.2}, {2.0, 4.0, 0.1}, {4.0, 10.0, 0.3}});
    ASSERT_EQ(dialog->globalEntry.rangeForms.size(), 3u);
    saveWindowPng(dialog->form.window, "detailed-slice-before-slice");

    CoutCapture out;
    QTest::mouseClick(dialog->form.ui.pushButtonSlice, Qt::LeftButton);
    const std::string log = out.text();
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    EXPECT_EQ(dialog->statusReportDialog->criticalTextEdit->toPlainText().toStdString(), "");
    answerer.boxes.clear();
    ASSERT_NE(dialog->slicer, nullptr) << log;
    EXPECT_NE(log.find("Slice : no system tray on this system \n"), std::string::npos);
    EXPECT_FALSE(dialog->form.window->isVisible());
    ASSERT_EQ(dialog->slicer->meshes.size(), 1u);
    ASSERT_EQ(dialog->slicer->meshes[0]->instances.size(), 1u);
    EXPECT_EQ(dialog->slicer->meshes[0]->instances[0]->configurations.size(), 3u);

    saveAs = QString::fromStdString(env.work + "/detailed.gcode");
    window.SlicerSliceSaveGCode();
    ASSERT_TRUE(QFile::exists(saveAs));
    const gcodereader::Report report = gcodereader::readGCode(readFile(saveAs));
    EXPECT_TRUE(report.ok()) << report.errorText();
    EXPECT_FALSE(report.extrusions.empty());
    EXPECT_NEAR(report.highestPrinted(), 10.0, 0.5);
    // the heights printed at climb by each range's own layer height
    std::set<long> heights;  // micrometres
    for (const gcodereader::Extrusion& e : report.extrusions)
        heights.insert(std::lround(e.z * 1000.0));
    ASSERT_GT(heights.size(), 3u);
    long previous = 0;
    for (long z : heights) {
        const long step = z - previous;
        previous = z;
        SCOPED_TRACE("layer at " + std::to_string(z) + " um");
        const long expected = z <= 2000 ? 200 : z <= 4000 ? 100 : 300;
        EXPECT_NEAR(double(step), double(expected), 1.0);
    }
    EXPECT_EQ(heights.size(), 10u + 20u + 20u);

    // a second click asks both questions; No to the second keeps the first result
    std::weak_ptr<Slicer> first = dialog->slicer;
    answerer.answers = {QMessageBox::Yes, QMessageBox::No};
    QTest::mouseClick(dialog->form.ui.pushButtonSlice, Qt::LeftButton);
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[0].text, "Are you sure you want to re slice ?");
    EXPECT_EQ(answerer.boxes[0].title, "Slice");
    EXPECT_EQ(answerer.boxes[1].text, "Do you want to delete the current sliced project ?");
    EXPECT_EQ(answerer.boxes[1].title, "Slicing");
    EXPECT_EQ(dialog->slicer, first.lock());
}
