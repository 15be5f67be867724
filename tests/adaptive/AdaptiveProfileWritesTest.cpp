// The adaptive window's save as a user drives it: the first-layer height typed is the one
// stored and loaded back, a save without its bundle or under another program's lock says so
// and writes nothing, success is told in the status bar.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>

#include "adaptive/AdaptiveProfileTable.h"
#include "adaptive/AdaptiveTestFixture.h"
#include "tables/ProfileTables.h"
#include "tests/store/OtherConnectionLock.h"

namespace {

using namespace adaptivetest;

class AdaptiveProfileWritesTest : public AdaptiveWindowTest {
protected:
    AdaptiveProfileWritesTest() : AdaptiveWindowTest("adaptive-writes") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AdaptiveWindowTest::SetUp());
        // the first-layer quick profile says 0.2
        ASSERT_TRUE(exec("INSERT INTO quickslicerfirstlayer(layerIncrement, PK_quickslicerprofile) VALUES (0.2, 1)"));
        dialog->printerTable->selectRecord(1);
        dialog->printerConfTable->selectRecord(1);
        dialog->firstLayerProfileSet = true;
        dialog->firstLayerPrinterPk = 1;
        dialog->firstLayerPrinterConfPk = 1;
        dialog->firstLayerQuickProfilePk = 1;
        dialog->ui.firstLayerHeight->setText("0.2");
        appendRow(dialog->ui.topRanges, "0", "90", "0.2");
        appendRow(dialog->ui.bottomRanges, "0", "90", "0.1");
    }

    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(*viewer->database);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    int profiles() { return scalar("SELECT COUNT(*) FROM adaptativesliceprofile").toInt(); }
    int ranges() { return scalar("SELECT COUNT(*) FROM adaptativesliceprofilerange").toInt(); }

    // A click on Save, the name prompt answered with `name`; the boxes shown.
    std::vector<ModalAnswerer::Box> clickSave(const char* name, bool* asked = nullptr)
    {
        ModalAnswerer answerer;
        answerer.otherModal = [name, asked](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (input == nullptr)
                return false;
            if (asked != nullptr)
                *asked = true;
            input->setTextValue(name);
            input->accept();
            return true;
        };
        dialog->ui.SaveProfile->click();
        return answerer.boxes;
    }
};

// The height typed over the one the first-layer profile gave is saved, and the load shows it
// again, not the profile's.
TEST_F(AdaptiveProfileWritesTest, TheTypedFirstLayerHeightIsStoredAndLoadedBack)
{
    ASSERT_TRUE(showActive(dialog));
    QLineEdit* height = dialog->ui.firstLayerHeight;
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, "0.25");
    ASSERT_EQ(height->text(), "0.25");

    const std::vector<ModalAnswerer::Box> boxes = clickSave("typed");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(window.statusBar()->currentMessage(), "Profile saved");
    const qlonglong key = scalar("SELECT PK FROM adaptativesliceprofile WHERE Name = 'typed'").toLongLong();
    ASSERT_GT(key, 0);
    EXPECT_EQ(scalar(QString("SELECT _From || '|' || _To || '|' || LayerHeight || '|' || FK_printer || '|' || "
                             "FK_printerconf || '|' || FK_quicksliceprofile FROM adaptativesliceprofilerange "
                             "WHERE Type = 2 AND FK_adaptativeslicerprofile = %1")
                         .arg(key))
                  .toString(),
              "0.0|0.25|0.25|1|1|1");

    height->setText("0.3");
    dialog->adaptiveProfileTable->updateModel();
    dialog->adaptiveProfileTable->selectRecord(key);
    {
        ModalAnswerer answerer;
        dialog->ui.LoadProfile->click();
        EXPECT_TRUE(answerer.boxes.empty());
    }
    EXPECT_EQ(height->text(), "0.25");
}

// No bundle chosen: one box, no name asked, no row.
TEST_F(AdaptiveProfileWritesTest, ASaveWithoutItsBundleSaysSoAndWritesNothing)
{
    const int before = profiles();
    dialog->printerConfTable->clearSelection();
    bool asked = false;
    std::vector<ModalAnswerer::Box> boxes = clickSave("orphan", &asked);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].title, "Save Profile");
    EXPECT_EQ(boxes[0].text, "Please select a printer configuration to save the profile in.");
    EXPECT_FALSE(asked);
    EXPECT_EQ(profiles(), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM adaptativesliceprofile WHERE FK_printerconf = -1").toInt(), 0);
}

TEST_F(AdaptiveProfileWritesTest, ASaveUnderAnotherProgramsLockSaysWhyAndWritesNothing)
{
    const int before = profiles();
    const int beforeRanges = ranges();
    // the profile list (300 rows, fetched in part) keeps a read open on this connection, so
    // another program can take the write lock only, not the exclusive one
    for (const char* lock : {"BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        std::vector<ModalAnswerer::Box> boxes;
        {
            OtherConnectionLock other(viewer->database->databaseName(), lock);
            ASSERT_TRUE(other.held());
            boxes = clickSave("locked");
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Adaptive Slicer");
        EXPECT_EQ(boxes[0].text, "Cannot save the profile: the database is locked by another program.");
        EXPECT_EQ(profiles(), before);
        EXPECT_EQ(ranges(), beforeRanges);
    }
    // the default choice a load leaves is kept where the file takes it: under another
    // program's lock the load goes on without a box and the choice stays as it was
    EXPECT_TRUE(clickSave("free").empty());
    const qlonglong key = scalar("SELECT PK FROM adaptativesliceprofile WHERE Name = 'free'").toLongLong();
    ASSERT_GT(key, 0);
    dialog->adaptiveProfileTable->selectRecord(key);
    const QVariant stored = scalar("SELECT group_concat(FK_tablename) FROM defaultprofile");
    {
        OtherConnectionLock other(viewer->database->databaseName(), "BEGIN IMMEDIATE");
        ASSERT_TRUE(other.held());
        ModalAnswerer answerer;
        dialog->ui.LoadProfile->click();
        EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
    }
    EXPECT_EQ(scalar("SELECT group_concat(FK_tablename) FROM defaultprofile"), stored);
}

}  // namespace
