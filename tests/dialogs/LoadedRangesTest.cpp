// Stored numbers outside what a slice accepts, loaded by the detailed window on a copy of the
// seed database: the load names the range, page and field and the limits, instead of saying
// the profile is ready, and nothing waits for the Slice to say so.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "app/SlicerMain.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "ui_quickSlice.h"
#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "ui_MainWindow.h"
#include "ui_slice.h"

namespace {

bool exec(QSqlDatabase* db, const QString& statement)
{
    QSqlQuery query(*db);
    const bool done = query.exec(statement);
    EXPECT_TRUE(done) << statement.toStdString();
    return done;
}

QString scalarText(QSqlDatabase* db, const QString& statement)
{
    QSqlQuery query(*db);
    if (!query.exec(statement) || !query.next())
        return QString();
    return query.value(0).toString();
}

class LoadedRangesTest : public ProjectWindowTest {
protected:
    LoadedRangesTest() : ProjectWindowTest("loaded-ranges", false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        triggerQuietly(window.ui->actionSlicerSlice);
        slice = viewer->sliceDialog;
        ASSERT_NE(slice, nullptr);
        ASSERT_TRUE(slice->currentPkValid);
        ASSERT_NE(slice->database, nullptr);
    }
    void TearDown() override
    {
        if (slice != nullptr)
            slice->setModified(false);
    }

    // `assignment` on the row of `table` that the profile's first range names by `key`.
    QString updateFirstRange(const char* table, const char* key, const QString& assignment) const
    {
        return QString("UPDATE %1 SET %2 WHERE PK = (SELECT %3 FROM slicerconf WHERE PK = (SELECT FK_slicer FROM "
                       "mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = %4 ORDER BY FK_slicer LIMIT 1))")
            .arg(table, assignment, key)
            .arg(slice->currentPk);
    }

    // The window's Load Profile on the selected profile; the boxes it shows.
    std::vector<ModalAnswerer::Box> load()
    {
        ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
        {
            LogCapture quiet;
            QTest::mouseClick(slice->form.ui.LoadProfile, Qt::LeftButton);
        }
        return answerer.boxes;
    }

    SliceDialog* slice = nullptr;
};

}  // namespace

TEST_F(LoadedRangesTest, AStoredValueOutOfRangeIsNamedAtLoad)
{
    struct Case {
        const char* table;   // of the first range
        const char* key;     // its column in slicerconf
        const char* column;
        const char* stored;  // SQL literal
        const char* good;    // put back after the row
        const char* said;    // the end of the load's line
    };
    const Case cases[] = {
        // a bed below freezing and one hotter than any bed heats
        {"gcodeconf", "FK_gcodeconf", "platerTemperature", "-5", "60", ": -5 is not within 0 to 150 °C"},
        {"gcodeconf", "FK_gcodeconf", "platerTemperature", "400", "60", ": 400 is not within 0 to 150 °C"},
        // a fan below off and beyond full
        {"gcodeconf", "FK_gcodeconf", "fanSpeed", "-5", "255", ": -5 is not within 0 to 256"},
        {"gcodeconf", "FK_gcodeconf", "fanSpeed", "300", "255", ": 300 is not within 0 to 256"},
        {"coolingconf", "FK_coolingconf", "maximumSpeed", "300", "255", ": 300 is not within 0 to 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored);
        ASSERT_TRUE(exec(slice->database, updateFirstRange(c.table, c.key, QString("%1 = %2").arg(c.column, c.stored))));
        const std::vector<ModalAnswerer::Box> boxes = load();
        ASSERT_FALSE(boxes.empty());
        const ModalAnswerer::Box& said = boxes.back();
        EXPECT_EQ(said.title, "Load Profile");
        EXPECT_EQ(said.icon, QMessageBox::Warning) << said.text.toStdString();
        EXPECT_TRUE(said.text.startsWith("The profile holds values that cannot be sliced:\nRange 1"))
            << said.text.toStdString();
        EXPECT_TRUE(said.text.contains(QString(c.said) + "\n")) << said.text.toStdString();
        for (const ModalAnswerer::Box& b : boxes)
            EXPECT_NE(b.text, "Profile loaded, ready to slice");
        ASSERT_TRUE(exec(slice->database, updateFirstRange(c.table, c.key, QString("%1 = %2").arg(c.column, c.good))));
    }
    // every value within its range again: the usual word
    const std::vector<ModalAnswerer::Box> boxes = load();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Profile loaded, ready to slice");
}

// What the layers table and the range's extruders hold: a layer far thicker than the nozzle
// lays, an extruder hotter than any nozzle goes.
TEST_F(LoadedRangesTest, AStoredRowOrExtruderOutOfRangeIsNamedAtLoad)
{
    struct Case {
        const char* update;  // of the first range's rows
        const char* undo;
        const char* said;    // a line of the load's box
    };
    const QString firstSlicer = QString("(SELECT FK_slicer FROM mapdetailedslicertoslicer WHERE "
                                        "FK_detailedslicerprofile = %1 ORDER BY FK_slicer LIMIT 1)")
                                    .arg(slice->currentPk);
    const QString sliceInc =
        scalarText(slice->database, QString("SELECT sliceInc FROM slicerconf WHERE PK = %1").arg(firstSlicer));
    ASSERT_FALSE(sliceInc.isEmpty());
    const Case cases[] = {
        {"UPDATE slicerconf SET sliceInc = 200 WHERE PK = %1", "UPDATE slicerconf SET sliceInc = %2 WHERE PK = %1",
         ", Layer Height: 200 is not above 0 and at most 0.32 mm\n"},
        {"UPDATE gcodeextruderconf SET temperature = temperature + 400",
         "UPDATE gcodeextruderconf SET temperature = temperature - 400", ", Infill Extruder Temperature: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        ASSERT_TRUE(exec(slice->database, QString(c.update).replace("%1", firstSlicer)));
        const std::vector<ModalAnswerer::Box> boxes = load();
        ASSERT_FALSE(boxes.empty());
        const ModalAnswerer::Box& said = boxes.back();
        EXPECT_EQ(said.icon, QMessageBox::Warning) << said.text.toStdString();
        EXPECT_TRUE(said.text.startsWith("The profile holds values that cannot be sliced:\nRange 1"))
            << said.text.toStdString();
        EXPECT_TRUE(said.text.contains(c.said)) << said.text.toStdString();
        ASSERT_TRUE(exec(slice->database, QString(c.undo).replace("%1", firstSlicer).replace("%2", sliceInc)));
    }
    const std::vector<ModalAnswerer::Box> boxes = load();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Profile loaded, ready to slice");
}

namespace {

// One stored value out of range for the quick window, on a copy of the seed of its own.
struct QuickCase {
    const char* name;
    const char* update;  // on the seed copy
    const char* said;    // the end of the load's line
};

class QuickLoadedRangesTest : public ProjectWindowTest, public testing::WithParamInterface<QuickCase> {
protected:
    QuickLoadedRangesTest() : ProjectWindowTest("quick-loaded-ranges", false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        triggerQuietly(window.ui->actionSlicerQuintrel);
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ASSERT_NE(quick->db, nullptr);
    }
    void TearDown() override
    {
        if (quick != nullptr)
            quick->setModified(false);
    }

    std::vector<ModalAnswerer::Box> load()
    {
        ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
        {
            LogCapture quiet;
            QTest::mouseClick(quick->globalEntry.ui->LoadProfile, Qt::LeftButton);
        }
        return answerer.boxes;
    }

    QuickSliceDialog* quick = nullptr;
};

}  // namespace

TEST_P(QuickLoadedRangesTest, AStoredValueOutOfRangeIsNamedAtLoad)
{
    const QuickCase& c = GetParam();
    {
        // as shipped: the usual word
        const std::vector<ModalAnswerer::Box> boxes = load();
        ASSERT_FALSE(boxes.empty());
        ASSERT_EQ(boxes.back().text, "Profile loaded, ready to slice");
    }
    ASSERT_TRUE(exec(quick->db, c.update));
    const std::vector<ModalAnswerer::Box> boxes = load();
    ASSERT_FALSE(boxes.empty());
    const ModalAnswerer::Box& said = boxes.back();
    EXPECT_EQ(said.title, "Load Profile");
    EXPECT_EQ(said.icon, QMessageBox::Warning) << said.text.toStdString();
    EXPECT_TRUE(said.text.startsWith("The profile holds values that cannot be sliced:\n")) << said.text.toStdString();
    EXPECT_TRUE(said.text.contains(QString(c.said) + "\n")) << said.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Values, QuickLoadedRangesTest,
    testing::Values(
        // a bed below freezing, one hotter than any bed heats
        QuickCase{"ColdBed", "UPDATE gcodeconf SET platerTemperature = -5", ": -5 is not within 0 to 150 °C"},
        QuickCase{"HotBed", "UPDATE gcodeconf SET platerTemperature = 400", ": 400 is not within 0 to 150 °C"},
        // a fan beyond full
        QuickCase{"FanBeyondFull", "UPDATE gcodeconf SET fanSpeed = 300", ": 300 is not within 0 to 256"},
        // a layer far thicker than the nozzle lays
        QuickCase{"ThickLayer", "UPDATE gcodeextruderconf SET layerThickness = 200", ": 200 is not above 0 and at most 0.32 mm"},
        // an extruder hotter than any nozzle goes
        QuickCase{"HotExtruder", "UPDATE gcodeextruderconf SET temperature = 500", ": 500 is not within 0 to 300 °C"}),
    [](const testing::TestParamInfo<QuickCase>& info) { return std::string(info.param.name); });
