// The detailed Slice button end to end: three layer ranges set through the form and the
// layers table, the button clicked, the result saved and read back as a printer reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <Ogre.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTest>

#include "app/SlicerMain.h"
#include "app/StatusReportDialog.h"
#include "support/LogCapture.h"
#include "support/PopupMenus.h"
#include "dialogs/ExtruderDialog.h"
#include "ui_extruderConfiguration.h"
#include "support/GCodeReader.h"
#include "tests/dialogs/SliceDialogPlateFixture.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "dialogs/SlicerSubWindows.h"
#include "slicing/DetailedJobAssembly.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

// The tests reach the job in two ways. A click on the Slice button runs the whole path and leaves
// dialog->slicer, while assemble() stops at dialog->project, where the configurations can be read
// before slicing. In the click tests fillTheForm() comes before setRangesThroughTheForm(), because
// each range is stored from the form as it stands at that moment.
class SliceDialogRunTest : public SliceDialogPlateTest {
protected:
    SliceDialogRunTest() : SliceDialogPlateTest("slicedialog-run") {}

    void SetUp() override
    {
        // A fatal failure returns only from the function it occurs in. Without this wrapper, the
        // set-up would go on after a failed base set-up.
        ASSERT_NO_FATAL_FAILURE(SliceDialogPlateTest::SetUp());
        // Replaceable per test: a test that opens another modal window installs its own handler
        // and passes the rest on to answerFileDialog().
        answerer.otherModal = [this](QWidget* modal) { return answerFileDialog(modal); };
    }

    // The fields a stored profile fills and a fresh form leaves empty, as a user types them;
    // the read-only summaries of the infill dialogs show what the fresh dialogs hold.
    void fillTheForm()
    {
        Ui_slice& u = dialog->form.ui;
        const std::pair<QLineEdit*, const char*> fields[] = {
            {u.ZTopShell, "0.6"}, {u.ZBottomShell, "0.6"}, {u.FanPercentage, "100"},
            {u.CoolingMinimumXYMoveSpeed, "100"}, {u.CoolingMinimumPrintSpeed, "10"},
            {u.CoolingMaximumSpeed, "60"}, {u.CoolingMaximumSpeedPercentage, "100"},
            {u.FirmwareRetraction, "0"}, {u.FirmwareDeRetraction, "0"}, {u.polygonCleanDistance, "10"},
        };
        for (const auto& [field, text] : fields) {
            // setText() also works on a read-only field, so this check keeps the test to what a
            // user could type. It returns from fillTheForm() alone, which is why callers wrap the
            // call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_FALSE(field->isReadOnly()) << field->objectName().toStdString();
            field->setText(text);
        }
        // two insets of the default extruder's width, inserted from the table's menu
        dialog->form.defaultExtruderDialog->form()->ExtrusionWidth->setText("0.4");
        // Each pass opens the table's menu and picks "Insert", which adds one row. The width has
        // to be in the default extruder's form by then, since the new rows take it from there.
        for (int i = 0; i < 2; ++i)
            popup::withMenu([this] { dialog->insetsExtrusionWidthsContextMenu(QPoint(4, 4)); }, [](QMenu*) {},
                            "Insert");
        ASSERT_EQ(u.InsetsExtrusionWidths->rowCount(), 2);
        // one tool for every feature: no multi-tool box
        std::vector<ExtruderDialog*> extruders(dialog->form.extruderDialogs.begin(), dialog->form.extruderDialogs.end());
        // The extruder dialogs are kept in three places: per feature, per inset and the default
        // one. Leaving out a group could leave a different tool behind and bring up the multi-tool
        // box.
        extruders.insert(extruders.end(), dialog->form.insetExtruderDialogs.begin(),
                         dialog->form.insetExtruderDialogs.end());
        extruders.push_back(dialog->form.defaultExtruderDialog);
        for (ExtruderDialog* extruder : extruders)
            if (extruder != nullptr) {
                // Reading the model, changing the tool and writing it back leaves the dialog's
                // other values as they were.
                ExtruderModel model = extruder->getModel();
                model.tool = "T0";
                extruder->setModel(model);
            }
    }

    // The layers table and globalEntry get one row and range per entry, each stored from
    // the form as a user sets it: bounds and height typed, "Set Current Layer Range".
    void setRangesThroughTheForm(const std::vector<Range>& ranges)
    {
        // The list needs at least as many entries as the table has rows, because the loop below
        // reads ranges[r] for each row. This function grows the table but does not shrink it, so a
        // caller with fewer ranges first erases the surplus from both the table and globalEntry.
        QTableWidget* table = dialog->form.ui.layerWidget;
        const int have = table->rowCount();
        if (int(ranges.size()) > have) {
            // Table row r and range r belong together, so both grow by the same number. With one
            // row present and three ranges wanted, two are inserted at position 1, which is the
            // end.
            dialog->insertLayerRanges(&dialog->globalEntry, have, int(ranges.size()) - have);
            table->setRowCount(int(ranges.size()));
        }
        {
            // the rows a split would make, so that every interval check sees whole rows
            const QSignalBlocker block(table);
            for (int r = 0; r < table->rowCount(); ++r) {
                const Range& range = ranges[size_t(r)];
                // The columns run height, from, to, while a Range is written as from, to, height:
                // {2.0, 4.0, 0.1} becomes the cells 0.1, 2 and 4.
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
            // The current row picks the range that setLayerRange() stores the form into, so it is
            // set before the call. The one prepared answer is for a question the call may ask.
            table->setCurrentCell(int(r), 0);
            answerer.answers = {QMessageBox::Yes};
            dialog->setLayerRange();
        }
        // Questions are expected while ranges are stored, but a critical box means that a range
        // was refused. The list is emptied afterwards so that a test counts only the boxes of its
        // own steps.
        for (const ModalAnswerer::Box& box : answerer.boxes)
            EXPECT_NE(box.icon, QMessageBox::Critical) << box.text.toStdString();
        answerer.boxes.clear();
    }

    // Returns false for a modal window that is not a file dialog, which tells the caller that it
    // was not handled here.
    bool answerFileDialog(QWidget* modal)
    {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (files == nullptr)
            return false;
        // The name is that of the line edit inside Qt's own widget-based file dialog; a native
        // dialog has no such child.
        files->findChild<QLineEdit*>("fileNameEdit")->setText(saveAs);
        // QFileDialog::accept() is protected, so it is called through the meta-object system.
        QMetaObject::invokeMethod(files, "accept");
        return true;
    }

    // A file that cannot be opened gives an empty string and no failure, so the tests check that
    // the file exists before they read it.
    std::string readFile(const QString& path)
    {
        std::ifstream in(path.toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A new project from the dialog as the Slice button builds it; true on an error.
    bool assemble()
    {
        // The former project is released before its pointer is overwritten. The new one stays in
        // dialog->project after the return, so a test can read it until the next call.
        dialog->releaseProject();
        dialog->project = new SlicerProject;
        bool error = false;
        LogCapture out;
        // The flag is passed by reference and starts as false, so it turns true only if the
        // assembly sets it.
        dialog->SetSlicerProjectFromSliceDialog(error);
        return error;
    }

    // The path that answerFileDialog() types. It must be set before SlicerSliceSaveGCode() is
    // called, because the file dialog is answered while that call runs.
    QString saveAs;
};

TEST_F(SliceDialogRunTest, TheSliceButtonSlicesEveryRangeAndTheResultSaves)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    // the first opening on a printer without a profile: nothing to load, nothing said
    dialog->showSliceDialog();
    // A box at this point is a failure of its own, reported with its text, and does not end the
    // test.
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    answerer.boxes.clear();
    ASSERT_NO_FATAL_FAILURE(fillTheForm());
    // The ranges touch without a gap and have three different heights, so the saved file shows
    // which range produced a layer.
    setRangesThroughTheForm({{0.0, 2.0, 0.2}, {2.0, 4.0, 0.1}, {4.0, 10.0, 0.3}});
    ASSERT_EQ(dialog->globalEntry.rangeForms.size(), 3u);
    saveWindowPng(dialog->form.window, "detailed-slice-before-slice");

    // Capturing starts right before the click, so the log holds the messages of this slice and can
    // be printed if no slicer results.
    LogCapture out;
    QTest::mouseClick(dialog->form.ui.pushButtonSlice, Qt::LeftButton);
    const std::string log = out.text();
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    EXPECT_EQ(dialog->statusReportDialog->criticalTextEdit->toPlainText().toStdString(), "");
    answerer.boxes.clear();
    // Fatal, because the lines below dereference the slicer; the log is the only hint at the
    // reason.
    ASSERT_NE(dialog->slicer, nullptr) << log;
    EXPECT_NE(log.find("Slice : no system tray on this system \n"), std::string::npos);
    EXPECT_FALSE(dialog->form.window->isVisible());
    ASSERT_EQ(dialog->slicer->meshes.size(), 1u);
    ASSERT_EQ(dialog->slicer->meshes[0]->instances.size(), 1u);
    // The single instance carries one configuration for each of the three ranges.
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
    // Whole micrometres keep floating-point noise from splitting one layer into several heights.
    // The set drops repeats and sorts, so the loop below walks the layers from the bottom up.
    for (const gcodereader::Extrusion& e : report.extrusions)
        heights.insert(std::lround(e.z * 1000.0));
    ASSERT_GT(heights.size(), 3u);
    long previous = 0;
    for (long z : heights) {
        // The step is the distance to the layer below. previous starts at 0, so the first layer is
        // measured from the bed.
        const long step = z - previous;
        previous = z;
        SCOPED_TRACE("layer at " + std::to_string(z) + " um");
        // A border height belongs to the range that ends there: the layer at 2000 um still climbs
        // by 200, the one at 2100 by 100, the one at 4000 by 100 and the one at 4300 by 300.
        const long expected = z <= 2000 ? 200 : z <= 4000 ? 100 : 300;
        EXPECT_NEAR(double(step), double(expected), 1.0);
    }
    // 2 mm at 0.2 gives 10 layers, 2 mm at 0.1 gives 20 and 6 mm at 0.3 gives 20. The total also
    // catches a missing layer at the top, where there is no further step to measure.
    EXPECT_EQ(heights.size(), 10u + 20u + 20u);

    // a second click asks one question; No keeps the first result
    std::weak_ptr<Slicer> first = dialog->slicer;
    answerer.answers = {QMessageBox::No};
    QTest::mouseClick(dialog->form.ui.pushButtonSlice, Qt::LeftButton);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to delete the current sliced project ?");
    EXPECT_EQ(answerer.boxes[0].title, "Slicing");
    // The weak pointer does not own the slicer, so the test itself cannot keep the first result
    // alive; lock() returns it only while something else still holds it.
    EXPECT_EQ(dialog->slicer, first.lock());
    answerer.boxes.clear();

    // a support warning in range 1 cancelled: nothing is launched (no question about the
    // sliced project) and no half-built project is left for the next Slice to ask about
    SliceMeshEntry& g = dialog->globalEntry;
    // Bed supports without supports in general contradict each other, and that combination brings
    // up the warning.
    g.rangeForms[1]->SupportGenerateSupports->setChecked(false);
    g.rangeForms[1]->SupportGenerateBedSupports->setChecked(true);
    answerer.answers = {QMessageBox::Cancel};
    QTest::mouseClick(dialog->form.ui.pushButtonSlice, Qt::LeftButton);
    // One box only: the warning comes before the question about the sliced project, and Cancel
    // ends the run there.
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(answerer.boxes[0].title, "Slice");
    EXPECT_EQ(dialog->slicer, first.lock());
    EXPECT_EQ(dialog->project, nullptr);
    g.rangeForms[1]->SupportGenerateBedSupports->setChecked(false);
}

// What the window shows is what is sliced: a user's edit of the layers table or of the form,
// no "Set Current Layer Range" after it, then Slice, the file saved and read back per band.
TEST_F(SliceDialogRunTest, TheSliceUsesTheRowsAndTheFormAsTheWindowShowsThem)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    dialog->showSliceDialog();
    answerer.boxes.clear();
    ASSERT_NO_FATAL_FAILURE(fillTheForm());
    Ui_slice& u = dialog->form.ui;
    QTableWidget* table = u.layerWidget;
    SplitSliceIntervalDialog* split = dialog->splitDialog;
    ASSERT_NE(split, nullptr);
    std::vector<std::vector<const char*>> intervals;  // what the user types into the split table
    // Replaces the handler from SetUp(). The lambda captures by reference, so it reads the
    // intervals when the split dialog opens, and a case must fill them before it chooses "Split".
    answerer.otherModal = [&](QWidget* modal) {
        if (modal != split)
            return answerFileDialog(modal);
        QTableWidget* rows = split->ui.tableWidget;
        {
            // Signals are blocked only while rows are added. The inner scope ends the block, so
            // the texts set below reach the dialog as cell changes.
            const QSignalBlocker block(rows);
            rows->setRowCount(int(intervals.size()));
        }
        for (int r = 0; r < int(intervals.size()); ++r)
            for (int c = 0; c < 3; ++c) {
                // Rows that were just added have no items yet, while existing ones keep theirs and
                // get a new text.
                if (rows->item(r, c) == nullptr)
                    rows->setItem(r, c, new QTableWidgetItem);
                rows->item(r, c)->setText(intervals[size_t(r)][size_t(c)]);
            }
        split->ui.buttonBox->button(QDialogButtonBox::Ok)->click();
        return true;
    };
    // Emits the table's signal directly, so the position is only a place for the menu; the rows it
    // acts on are those that select() chose before.
    const auto menu = [&](const char* entry) {
        popup::withMenu([&] { emit table->customContextMenuRequested(QPoint(4, 4)); }, [](QMenu*) {}, entry);
    };
    const auto select = [&](std::vector<int> rows) {
        table->clearSelection();
        // Making a cell current also changes the selection, so this comes before the loop.
        // Afterwards it could undo a selection of two rows, which "Join" needs.
        table->setCurrentCell(rows[0], 0);
        for (int r : rows)
            table->item(r, 0)->setSelected(true);
    };
    // Key presses make the line edit emit textEdited, as a user's typing does and setText() does
    // not. With everything selected, the first key replaces the old text.
    const auto typeInto = [](QLineEdit* field, const char* text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    // the infill pattern of the range in the form, picked on the dialog's page selector and
    // confirmed with OK
    const auto pickPattern = [&](int downs) {
        // The click returns with the infill dialog open, so the dialog is operated directly here
        // and not through the handler for modal windows.
        QTest::mouseClick(u.infillInfillConfiguration, Qt::LeftButton);
        InfillDialog* infill = dialog->form.infillDialogs[SliceMeshEntry::InfillI];
        // The steps are relative to the entry that is current, so four presses reach entry 4 only
        // when the dialog opens on entry 0.
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(infill->form()->comboBox, Qt::Key_Down);
        infill->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    };

    // Bands are listed from the bottom up, and a layer belongs to the first one whose top it does
    // not exceed.
    struct Band {
        long top;   // micrometres: the layers up to here
        long step;  // climb by this much
    };
    // Each case starts from the ranges, applies the edit and slices without storing the form
    // again, so the bands describe the window after the edit, not the ranges above them.
    struct Case {
        const char* name;
        std::vector<Range> ranges;  // set through the form first
        std::function<void()> edit;
        std::vector<Band> bands;
        const char* line;                  // a line the file holds, or null
        std::vector<uint32_t> infillKinds;  // the sliced ranges' patterns, or none to compare
    };
    // The edit lambdas only run in the loop further down, in list order, and all of them use the
    // same dialog, table and form.
    const std::vector<Case> cases = {
        {"split without Set", {{0.0, 10.0, 0.2}},
         [&] {
             // The rows hold height, from and to. The single range becomes 0 to 4 mm at 0.2 and 4
             // to 10 mm at 0.3, which are the two bands expected below.
             intervals = {{"0.2", "0", "4"}, {"0.3", "4", "10"}};
             select({0});
             menu("Split");
         },
         {{4000, 200}, {10000, 300}}, nullptr, {}},
        {"join", {{0.0, 4.0, 0.2}, {4.0, 10.0, 0.3}},
         [&] {
             // The joined range takes the height of the first row, so 0.2 is expected all the way
             // up to 10 mm.
             select({0, 1});
             menu("Join");
         },
         {{10000, 200}}, nullptr, {}},
        {"a row's height typed", {{0.0, 4.0, 0.2}, {4.0, 10.0, 0.3}},
         [&] { table->item(1, 0)->setText("0.25"); }, {{4000, 200}, {10000, 250}}, nullptr, {}},
        {"the form edited without Set", {{0.0, 10.0, 0.2}},
         [&] {
             // Both values are left in the form only. The height has to show in the layers and the
             // plater temperature in a heating command of the file.
             typeInto(u.layerHeight, "0.25");
             typeInto(u.PlaterTemperature, "62");
         },
         {{10000, 250}}, "S62\n", {}},
        {"a pattern chosen, then another range loaded and its infill dialog confirmed",
         {{0.0, 4.0, 0.2}, {4.0, 10.0, 0.3}},
         [&] {
             // "Edit" loads the selected range into the form, so the pattern picked next belongs
             // to range 0, and the click on the set button stores it there.
             select({0});
             menu("Edit");
             pickPattern(4);  // concentric
             answerer.answers = {QMessageBox::Yes};
             QTest::mouseClick(u.setLayerRange, Qt::LeftButton);
             // range 1 stored without a pattern, as a profile saved with none loads it
             dialog->globalEntry.infillModels[SliceMeshEntry::InfillI][1] = DAOInfillModel();
             // The same infill dialog object now serves range 1. Confirming it must not carry over
             // range 0's pattern: the kinds expected are 4 for range 0 and 1 for range 1.
             select({1});
             menu("Edit");
             QTest::mouseClick(u.infillInfillConfiguration, Qt::LeftButton);
             InfillDialog* infill = dialog->form.infillDialogs[SliceMeshEntry::InfillI];
             infill->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
         },
         {{4000, 200}, {10000, 300}}, nullptr, {4u, 1u}},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        // The fourth case, for example, wants one range and finds the two rows of the third: extra
        // is 1, and the range and row at index 1 go.
        const int extra = table->rowCount() - int(c.ranges.size());
        if (extra > 0) {  // the rows and ranges a case leaves behind go
            // Range and row are removed together, which restores the pairing that
            // setRangesThroughTheForm() relies on. The table's signals are blocked while its rows
            // disagree with what the case will set.
            dialog->eraseLayerRanges(&dialog->globalEntry, int(c.ranges.size()), extra);
            const QSignalBlocker block(table);
            table->setRowCount(int(c.ranges.size()));
        }
        setRangesThroughTheForm(c.ranges);
        c.edit();
        // Boxes raised by the edit are dropped here, so the check after the click covers those of
        // the slice alone.
        answerer.boxes.clear();
        answerer.answers = {QMessageBox::Yes, QMessageBox::Yes};  // a result exists after the first case
        LogCapture out;
        QTest::mouseClick(u.pushButtonSlice, Qt::LeftButton);
        const std::string log = out.text();
        // Questions are allowed, since a result of the former case may have to be replaced. A
        // warning or a critical box fails the case.
        for (const ModalAnswerer::Box& box : answerer.boxes)
            EXPECT_EQ(box.icon, QMessageBox::Question) << box.title.toStdString() << ": " << box.text.toStdString();
        answerer.boxes.clear();
        ASSERT_NE(dialog->slicer, nullptr) << log;
        if (!c.infillKinds.empty()) {
            // The configurations follow the order of the ranges, so index k compares with the k-th
            // expected kind. at() throws if there is no mesh or instance.
            const std::vector<SlicerConfiguration*>& configurations =
                dialog->slicer->meshes.at(0)->instances.at(0)->configurations;
            ASSERT_EQ(configurations.size(), c.infillKinds.size());
            for (size_t k = 0; k < configurations.size(); ++k)
                EXPECT_EQ(configurations[k]->infillKind, c.infillKinds[k]) << "range " << k;
        }
        // Each case writes a file of its own, so a failed save cannot be hidden by the file of an
        // earlier case.
        saveAs = QString::fromStdString(env.work + "/shown-" + std::to_string(n) + ".gcode");
        window.SlicerSliceSaveGCode();
        ASSERT_TRUE(QFile::exists(saveAs));
        const std::string file = readFile(saveAs);
        const gcodereader::Report report = gcodereader::readGCode(file);
        EXPECT_TRUE(report.ok()) << report.errorText();
        std::set<long> heights;  // micrometres
        for (const gcodereader::Extrusion& e : report.extrusions)
            heights.insert(std::lround(e.z * 1000.0));
        ASSERT_FALSE(heights.empty());
        // The set is sorted, so its last entry is the highest layer; it must end where the last
        // band ends.
        EXPECT_NEAR(double(*heights.rbegin()), double(c.bands.back().top), 1.0);
        long previous = 0;
        for (long z : heights) {
            const long step = z - previous;
            previous = z;
            // Stays 0 for a layer above the last band, which then fails, because its step is
            // greater than 0. The extra micrometre at the border allows for rounding: with the
            // bands 4000/200 and 10000/300, a layer at 4001 still expects 200.
            long expected = 0;
            for (const Band& band : c.bands)
                if (z <= band.top + 1) {
                    expected = band.step;
                    break;
                }
            EXPECT_NEAR(double(step), double(expected), 1.0) << "layer at " << z << " um";
        }
        // Either bed heating command will do, with or without waiting. The line ends in a newline,
        // so "S62" does not match a longer number such as S620.
        if (c.line != nullptr)
            EXPECT_TRUE(file.find(std::string("M190 ") + c.line) != std::string::npos
                        || file.find(std::string("M140 ") + c.line) != std::string::npos)
                << c.line;
    }
}

TEST_F(SliceDialogRunTest, TheAssemblyGivesEachConfiguredModelOneConfigurationPerRange)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(2));
    const std::vector<QTreeWidgetItem*> models = modelItems();
    SliceMeshEntry& g = dialog->globalEntry;
    setGlobalRanges({{0.0, 2.0, 0.2}, {2.0, 4.0, 0.1}, {4.0, 10.0, 0.3}});
    // One inset width per range, in millimetres. The configurations hold whole micrometres, so
    // 0.45 and 0.1 are looked for as 450 and 100 below.
    for (size_t k = 0; k < 3; ++k) {
        DAOInsetEWConfData inset;
        inset.extrusionWidth = 0.45;
        inset.extrusionOverlap = 0.1;
        g.insetConfs[k].widths = {inset};
    }
    g.rangeForms[0]->Skirt->setChecked(true);
    g.skirtDialogs[0]->ui.Distance->setText("3");
    g.skirtDialogs[2]->ui.Distance->setText("9");  // not used: range 2 has no skirt of its own
    // Only the last range asks for sequential printing, so the job settings checked below show
    // which range decides the print mode and its clearances.
    g.rangeForms[2]->sequentialFilesPrintingMode->setChecked(true);
    g.rangeForms[2]->sequentialPrintingHeightClearance->setText("20");
    g.rangeForms[2]->sequentialPrintingClearance->setText("30");
    dialog->form.gcodeEditors[2].textEditGCode->setPlainText("; start");
    dialog->form.gcodeEditors[3].textEditGCode->setPlainText("; end");
    {
        SCOPED_TRACE("per model, none configured: nothing to slice, no launch");
        // With the box off each model is sliced by a set of its own, and none has one yet. The
        // call reports no error in this case, so the empty mesh list and the message are what tell
        // that there is nothing to slice.
        dialog->form.ui.applyCfgAllMeshes->setChecked(false);
        EXPECT_FALSE(assemble());
        EXPECT_TRUE(dialog->project->meshes.empty());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Slice");
        EXPECT_EQ(answerer.boxes[0].text, "Nothing to slice, please import an object.");
        answerer.boxes.clear();
    }
    {
        SCOPED_TRACE("all models: each blue with a fresh copy, one mesh record each, ranges in order");
        dialog->meshEntries[models[1]] = new SliceMeshEntry(nullptr, Qt::WindowFlags());  // an own set, emptied
        // The box now makes the assembly give each model the global ranges. One model starts
        // without a set and the other with an empty one, and both must end with three ranges.
        dialog->form.ui.applyCfgAllMeshes->setChecked(true);
        EXPECT_FALSE(assemble());
        EXPECT_TRUE(answerer.boxes.empty());
        ASSERT_EQ(dialog->project->meshes.size(), 2u);
        for (size_t m = 0; m < 2; ++m) {
            SCOPED_TRACE(m);
            EXPECT_EQ(models[m]->foreground(0).color(), QColor(Qt::blue));
            ASSERT_NE(setOf(models[m]), nullptr);
            EXPECT_EQ(setOf(models[m])->rangeForms.size(), 3u);
            // Entry m of projectItems belongs to entry m of the project's meshes, which links a
            // mesh record back to its tree item.
            EXPECT_EQ(dialog->projectItems[m].first, models[m]);  // tree order
            const SlicerProjectMesh* mesh = dialog->project->meshes[m];
            ASSERT_EQ(mesh->instances.size(), 1u);
            EXPECT_NE(mesh->mesh, nullptr);
            const std::vector<SlicerConfiguration*>& c = mesh->instances[0]->configurations;
            ASSERT_EQ(c.size(), 3u);
            for (size_t k = 0; k < 3; ++k) {
                SCOPED_TRACE(k);
                EXPECT_DOUBLE_EQ(c[k]->sliceTo, g.slicerConfs[k].sliceTo);
                EXPECT_TRUE(c[k]->advancedInset);
                EXPECT_EQ(c[k]->insetExtrusionWidths, std::vector<int32_t>{450});
                EXPECT_EQ(c[k]->insetExtrusionOverlaps, std::vector<int32_t>{100});
                // Range 0's distance of 3 mm appears as 3000 in all three ranges. Range 2's dialog
                // holds 9, which would show as 9000 if it were read.
                ASSERT_NE(c[k]->skirt, nullptr);  // range 0's, spread
                EXPECT_EQ(c[k]->skirt->distance, 3000);
                EXPECT_EQ(c[k]->wipeTowers, nullptr);
                EXPECT_EQ(c[k]->support, nullptr);
            }
        }
        // These values exist once per job, not per range, so the assembly has to choose the range
        // they come from.
        const DetailedJobSettings& s = *dialog->jobSettings;
        EXPECT_EQ(s.gcodePrefix, "; start");
        EXPECT_EQ(s.gcodeSuffix, "; end");
        EXPECT_EQ(s.printMode, 2u);  // the last range's, with its head clearances
        EXPECT_DOUBLE_EQ(s.heightClearance, 20.0);
        EXPECT_DOUBLE_EQ(s.clearance, 30.0);
    }
    {
        SCOPED_TRACE("merged surfaces: only the top/bottom pattern");
        // The box for all models is still ticked, so the assembly copies the global set again and
        // this change reaches both models.
        g.rangeForms[1]->MergeTopAndBottomSurfaces->setChecked(true);
        g.infillModels[SliceMeshEntry::TopI][1].base.kind = 1;
        EXPECT_FALSE(assemble());
        const SlicerConfiguration* c = dialog->project->meshes[0]->instances[0]->configurations[1];
        EXPECT_EQ(c->topInfill, nullptr);
        EXPECT_EQ(c->bottomInfill, nullptr);
        EXPECT_NE(c->topBottomInfill, nullptr);
        // The merged pattern takes the kind of the top infill record, set to 1 above, while the
        // separate top and bottom infills stay null.
        EXPECT_EQ(c->topBottomInfillKind, 1u);
        g.rangeForms[1]->MergeTopAndBottomSurfaces->setChecked(false);
    }
    struct Stop {
        const char* name;
        // A pointer to member names the check box, so one loop can tick the skirt in one pass and
        // the brim in the next on the same range form.
        QCheckBox* Ui_slice::*box;
        QString text;
    };
    const Stop stops[] = {
        {"a skirt only in range 2", &Ui_slice::Skirt,
         "Error there is a Skirt defined for the layer range at index 2 put it on the first range instead and it "
         "will be propagated"},
        {"a brim only in range 2", &Ui_slice::Brim,
         "Error there is a Brim defined for the layer range at index 2 put it on the first range instead and it "
         "will be propagated"},
    };
    // Range 0 has to be without a skirt, so that range 2 is the only one that asks for it.
    g.rangeForms[0]->Skirt->setChecked(false);
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        (g.rangeForms[2]->*stop.box)->setChecked(true);
        EXPECT_TRUE(assemble());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Slice");
        EXPECT_EQ(answerer.boxes[0].text, stop.text);
        answerer.boxes.clear();
        // the ranges before the stop stay with the first instance
        EXPECT_EQ(dialog->project->meshes[0]->instances[0]->configurations.size(), 3u);
        (g.rangeForms[2]->*stop.box)->setChecked(false);
    }
    {
        SCOPED_TRACE("a support warning cancelled: error, the earlier ranges kept");
        g.rangeForms[1]->SupportGenerateSupports->setChecked(false);
        g.rangeForms[1]->SupportGenerateBedSupports->setChecked(true);
        QString warnings, errors;
        // Runs the support checks directly first, so a missing box further down can be told from
        // switches that no longer contradict each other.
        slicersubwindows::collectSupportChecks(g.rangeForms[1], warnings, errors);
        ASSERT_FALSE(warnings.isEmpty()) << "no contradicting switches";
        answerer.answers = {QMessageBox::Cancel};
        EXPECT_TRUE(assemble());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
        answerer.boxes.clear();
        // The cancel comes at range 1, so only range 0's configuration was added. The skirt and
        // brim stops above come at range 2 and leave all three.
        EXPECT_EQ(dialog->project->meshes[0]->instances[0]->configurations.size(), 1u);
        g.rangeForms[1]->SupportGenerateBedSupports->setChecked(false);
    }
}

TEST_F(SliceDialogRunTest, ThreeInstancesSliceTheSameTwiceInTreeOrderAndAMissingNodeIsLeftOut)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(3));
    const std::vector<QTreeWidgetItem*> models = modelItems();
    dialog->showSliceDialog();
    answerer.boxes.clear();
    ASSERT_NO_FATAL_FAILURE(fillTheForm());
    setRangesThroughTheForm({{0.0, 4.0, 0.25}, {4.0, 10.0, 0.3}});
    // With this box on, all three instances are sliced by the global set that was just filled.
    ASSERT_EQ(dialog->form.ui.applyCfgAllMeshes->isChecked(), true);

    std::vector<std::string> files;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        answerer.answers = {QMessageBox::Yes};  // the second run's one question
        LogCapture out;
        QTest::mouseClick(dialog->form.ui.pushButtonSlice, Qt::LeftButton);
        ASSERT_NE(dialog->slicer, nullptr) << out.text();
        for (const ModalAnswerer::Box& box : answerer.boxes)
            EXPECT_EQ(box.icon, QMessageBox::Question) << box.title.toStdString() << ": " << box.text.toStdString();
        // The first run has no result to replace and asks nothing, so its prepared answer goes
        // unused. The second run asks once whether the first result may go.
        EXPECT_EQ(answerer.boxes.size(), run == 0 ? 0u : 1u);
        ASSERT_EQ(dialog->projectItems.size(), 3u);
        for (size_t m = 0; m < 3; ++m)
            EXPECT_EQ(dialog->projectItems[m].first, models[m]);  // tree order
        ASSERT_EQ(dialog->slicer->meshes.size(), 3u);
        saveAs = QString::fromStdString(env.work + "/three-" + std::to_string(run) + ".gcode");
        window.SlicerSliceSaveGCode();
        ASSERT_TRUE(QFile::exists(saveAs));
        files.push_back(readFile(saveAs));
        const gcodereader::Report report = gcodereader::readGCode(files.back());
        EXPECT_TRUE(report.ok()) << report.errorText();
        EXPECT_FALSE(report.extrusions.empty());
        answerer.boxes.clear();
    }
    ASSERT_EQ(files.size(), 2u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both whole files on a mismatch.
    // Equality means that the output does not depend on the run, for instance on addresses or on
    // what the first slice left in the dialog.
    EXPECT_TRUE(files[0] == files[1]) << "the two runs' files differ";

    // Kept outside the blocks: the first block takes the pointer out of the dialog's map, the
    // second puts it back.
    Ogre::ManualObject* second = nullptr;

    {
        SCOPED_TRACE("the second instance's node gone behind the dialog's back");
        second = dialog->itemInstances[models[1]];
        dialog->itemInstances[models[1]] = nullptr;
        dialog->releaseProject();
        dialog->project = new SlicerProject;
        bool error = false;
        LogCapture out;
        dialog->SetSlicerProjectFromSliceDialog(error);
        const std::string log = out.text();
        // A missing instance is no error: it is logged and left out, and the other two are still
        // assembled.
        EXPECT_FALSE(error);
        EXPECT_NE(log.find("SetSlicerProjectFromSliceDialog manualObject Null pointer \n"), std::string::npos) << log;
        EXPECT_NE(log.find("SetSlicerProjectFromSliceDialog : instance left out\n"), std::string::npos);
        ASSERT_EQ(dialog->project->meshes.size(), 2u);
        ASSERT_EQ(dialog->projectItems.size(), 2u);
        EXPECT_EQ(dialog->projectItems[0].first, models[0]);
        // The second entry is now the third model. After an instance is left out, an index into
        // projectItems is no longer an index into the tree.
        EXPECT_EQ(dialog->projectItems[1].first, models[2]);
        for (const SlicerProjectMesh* mesh : dialog->project->meshes) {
            EXPECT_NE(mesh->mesh, nullptr);
            ASSERT_EQ(mesh->instances.size(), 1u);
            EXPECT_EQ(mesh->instances[0]->configurations.size(), 2u);
        }
    }
    {
        SCOPED_TRACE("the third instance deleted from the plate, the dialog not told");
        // With the second instance back, the third is the only one missing in this block.
        dialog->itemInstances[models[1]] = second;
        Ogre::ManualObject* third = dialog->itemInstances[models[2]];
        ASSERT_NE(third, nullptr);
        // the viewer finds no item of it in the dialog, and so tells the dialog nothing
        const auto kept = dialog->instanceItems.find(third);
        ASSERT_NE(kept, dialog->instanceItems.end());
        // The tree item is saved before the erase, which invalidates the iterator, so that the
        // entry can be put back once the viewer has deleted the instance.
        QTreeWidgetItem* thirdItem = kept->second;
        dialog->instanceItems.erase(kept);
        viewer->onDeleteHelper(third->getParentSceneNode());
        // From here on third serves only as a map key and is not dereferenced by the test.
        dialog->instanceItems[third] = thirdItem;
        // Confirms the mismatch that the block needs: two instances on the plate, three items in
        // the dialog.
        ASSERT_EQ(instanceCount(viewer), 2u);
        ASSERT_EQ(modelItems().size(), 3u);  // the dialog still lists it
        dialog->releaseProject();
        dialog->project = new SlicerProject;
        bool error = false;
        LogCapture out;
        dialog->SetSlicerProjectFromSliceDialog(error);
        const std::string log = out.text();
        EXPECT_FALSE(error);
        // A different message from the block above. There the dialog's pointer was null; here it
        // is set, but no model is found for it.
        EXPECT_NE(log.find("SetSlicerProjectFromSliceDialog meshModel Null pointer \n"), std::string::npos) << log;
        EXPECT_NE(log.find("SetSlicerProjectFromSliceDialog : instance left out\n"), std::string::npos);
        ASSERT_EQ(dialog->projectItems.size(), 2u);
        EXPECT_EQ(dialog->projectItems[0].first, models[0]);
        EXPECT_EQ(dialog->projectItems[1].first, models[1]);
        ASSERT_EQ(dialog->project->meshes.size(), 2u);
        for (const SlicerProjectMesh* mesh : dialog->project->meshes) {
            // Both remaining records use the one model in the viewer's list, as the cubes are
            // instances of the same entry.
            EXPECT_EQ(mesh->mesh, viewer->meshList.entries[0].mesh);
            ASSERT_EQ(mesh->instances.size(), 1u);
            EXPECT_EQ(mesh->instances[0]->configurations.size(), 2u);
        }
        // the stale entry goes, as the viewer's own delete would have taken it
        dialog->itemInstances[models[2]] = nullptr;
        dialog->instanceItems.erase(third);
    }
}

// One import and the viewer's Duplicate: two instances of one model file, each a mesh record
// of its own on the same model with its own placement. With a set per instance the job takes
// the home offsets of the last instance's first range.
TEST_F(SliceDialogRunTest, ADuplicatedInstanceIsAMeshRecordOfItsOwnAndTheLastGivesTheOffsets)
{
    ASSERT_NO_FATAL_FAILURE(importCubes(1));
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    viewer->onDuplicateHelper(viewer->meshList.entries[0].instances.at(0)->getParentSceneNode(), 1, nullptr);
    // Duplicating adds an instance to the existing entry and no second entry, so the two mesh
    // records below come from one model.
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    ASSERT_EQ(viewer->meshList.entries[0].instances.size(), 2u);
    const std::vector<QTreeWidgetItem*> models = modelItems();
    ASSERT_EQ(models.size(), 2u);
    // Both items hang under the same tree item, whose text both mesh records take as their name.
    ASSERT_EQ(models[0]->parent(), models[1]->parent());
    setGlobalRanges({{0.0, 4.0, 0.2}, {4.0, 10.0, 0.25}});
    SliceMeshEntry& g = dialog->globalEntry;
    for (size_t k = 0; k < 2; ++k) {
        DAOInsetEWConfData inset;
        inset.extrusionWidth = 0.4;
        g.insetConfs[k].widths = {inset};
    }
    // Set in the global set's first range only. With the box for all models ticked, both instances
    // get a copy of it, so the job's offset must be 1.
    g.rangeForms[0]->OriginX->setText("1");

    dialog->form.ui.applyCfgAllMeshes->setChecked(true);
    ASSERT_FALSE(assemble());
    EXPECT_TRUE(answerer.boxes.empty());
    ASSERT_EQ(dialog->project->meshes.size(), 2u);
    const SlicerProjectMesh* first = dialog->project->meshes[0];
    const SlicerProjectMesh* second = dialog->project->meshes[1];
    EXPECT_EQ(first->mesh, viewer->meshList.entries[0].mesh);
    // The records share the model by pointer, while each has an instance of its own that points
    // back to its record as the owner.
    EXPECT_EQ(second->mesh, first->mesh);
    EXPECT_EQ(first->name, models[0]->parent()->text(0).toStdString());
    EXPECT_EQ(second->name, first->name);
    ASSERT_EQ(first->instances.size(), 1u);
    ASSERT_EQ(second->instances.size(), 1u);
    EXPECT_NE(first->instances[0], second->instances[0]);
    EXPECT_EQ(first->instances[0]->owner, first);
    EXPECT_EQ(second->instances[0]->owner, second);
    // std::equal compares the transforms element by element, so one differing element is enough to
    // tell the two placements apart.
    EXPECT_FALSE(std::equal(std::begin(first->instances[0]->transform), std::end(first->instances[0]->transform),
                            std::begin(second->instances[0]->transform)))
        << "the duplicate has the first instance's placement";
    for (const SlicerProjectMesh* mesh : {first, second})
        EXPECT_EQ(mesh->instances[0]->configurations.size(), 2u);
    EXPECT_DOUBLE_EQ(dialog->jobSettings->homeOffsetX, 1.0);

    // a set per instance, the fresh copies edited: the last instance's first range counts
    dialog->form.ui.applyCfgAllMeshes->setChecked(false);
    struct Offsets {
        QTreeWidgetItem* model;
        size_t range;
        const char* x;
        const char* y;
        const char* z;
    };
    // No value occurs twice, so an offset found in the job names its source: 7, 8 and 0.25 can
    // only come from the last instance's first range.
    const Offsets offsets[] = {
        {models[0], 0, "3", "4", "0.5"},
        {models[1], 0, "7", "8", "0.25"},
        {models[1], 1, "11", "12", "0.75"},  // not a first range
    };
    for (const Offsets& o : offsets) {
        // The assembly with the box ticked gave each model a copy of the global ranges. With the
        // box off these copies are what gets sliced, so they are edited here and the global set is
        // left alone.
        SliceMeshEntry* set = setOf(o.model);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->rangeForms.size(), 2u);
        set->rangeForms[o.range]->OriginX->setText(o.x);
        set->rangeForms[o.range]->OriginY->setText(o.y);
        set->rangeForms[o.range]->OriginZ->setText(o.z);
    }
    ASSERT_FALSE(assemble());
    EXPECT_TRUE(answerer.boxes.empty());
    ASSERT_EQ(dialog->project->meshes.size(), 2u);
    ASSERT_EQ(dialog->projectItems.size(), 2u);
    EXPECT_EQ(dialog->projectItems[1].first, models[1]);
    const DetailedJobSettings& s = *dialog->jobSettings;
    // Neither the first instance's 3 nor the 11 from the last instance's second range may reach
    // the job.
    EXPECT_DOUBLE_EQ(s.homeOffsetX, 7.0);
    EXPECT_DOUBLE_EQ(s.homeOffsetY, 8.0);
    EXPECT_DOUBLE_EQ(s.homeOffsetZ, 0.25);
    // each configuration keeps its own range's offsets
    const std::vector<SlicerConfiguration*>& last = dialog->project->meshes[1]->instances[0]->configurations;
    ASSERT_EQ(last.size(), 2u);
    // The job takes one range's offsets, but the configurations are not levelled to it: 11 stays
    // with the last instance's range 1 and 3 with the first instance's range 0.
    EXPECT_DOUBLE_EQ(last[1]->homeOffsetX, 11.0);
    EXPECT_DOUBLE_EQ(dialog->project->meshes[0]->instances[0]->configurations[0]->homeOffsetX, 3.0);
}
