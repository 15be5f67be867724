/*
 * Drives the adaptive window's profile list and the two quick-profile choosers as a user would,
 * and compares what the widgets show with what the database holds. The base fixture supplies the
 * dialog, its viewer and the stored profiles, so a test starts from a filled list. Code that opens
 * a modal box runs under a ModalAnswerer created beforehand, because the call blocks until the box
 * is answered. A chooser is driven by emitting its buttons' signals and deletes itself later, so
 * the tests hold it in a QPointer, read its results first and then flush the pending deletes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlField>
#include <QSqlTableModel>
#include <QTimer>

#include "adaptive/AdaptiveProfileTable.h"
#include "adaptive/AdaptiveTestFixture.h"
#include "adaptive/SetFirstLayerToAdaptive.h"
#include "adaptive/SetQuickSlicerToAdaptive.h"
#include "dialogs/ProfileExchange.h"
#include "dialogs/QuickSliceDialog.h"
#include "projects/StoredQuickProfile.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "support/LogCapture.h"
#include "support/PopupMenus.h"

using namespace adaptivetest;

namespace {

class AdaptiveProfileTableTest : public AdaptiveWindowTest {
protected:
    AdaptiveProfileTableTest() : AdaptiveWindowTest("adaptive-table") {}

    AdaptiveProfileTable* table() { return dialog->adaptiveProfileTable; }

    // Counts the stored rows of all bundles directly, bypassing the list's model. A failed query
    // gives -1, so it cannot pass for an empty table.
    int storedProfiles()
    {
        QSqlQuery q(*viewer->database);
        return q.exec("SELECT count(*) FROM adaptativesliceprofile") && q.next() ? q.value(0).toInt() : -1;
    }

    // The chooser's quick dialog as if the user had loaded quick profile `key` there.
    static void loadInChooser(QuickProfileChooser* chooser, qulonglong key)
    {
        // Only the flag and the key are set; no form field is filled. A test that depends on a
        // field such as the first-layer height has to write it itself.
        chooser->quickDialog->profileLoaded = true;
        chooser->quickDialog->loadedProfilePk = key;
    }

    static QPushButton* button(QuickProfileChooser* chooser, const char* name)
    {
        // The lookup goes by object name, not by label: in a chooser the button named SaveProfile
        // reads "Cancel" and pushButtonSlice reads "Set".
        return chooser->quickDialog->window->findChild<QPushButton*>(name);
    }

    // deleteLater only posts an event that waits for an event loop, and none runs between two
    // lines of a test. Sending the deferred deletes by hand, with null for every receiver, makes
    // the objects go now.
    static void finishDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(AdaptiveProfileTableTest, ColumnsRowsAndSelection)
{
    ASSERT_NE(table(), nullptr);
    // Columns 0 to 2 and 7 are hidden, which leaves 3 to 6 for the user.
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(table()->isColumnHidden(column), column <= 2 || column == 7) << column;
    // The Qt model fetches SQLite rows in blocks of 256, so a count of 300 shows that the records
    // past the first block are included.
    EXPECT_EQ(table()->getAllRecords().size(), 300u);
    // Without a selection the key is the largest unsigned value rather than 0, and name and record
    // are empty.
    EXPECT_EQ(table()->getCurrentPk(), quint64(-1));
    EXPECT_EQ(table()->getCurrentName(), "");
    EXPECT_TRUE(table()->getSelectedRecord().isEmpty());

    std::vector<QSqlRecord> announced;
    // Declared after `announced` and so destroyed before it, which cuts the connection while the
    // vector the lambda refers to still exists.
    QObject listener;  // the connection ends with the test
    QObject::connect(table(), &AdaptiveProfileTable::adaptativeProfileRowChanged, &listener,
                     [&](const QSqlRecord& record) { announced.push_back(record); });
    table()->selectRecord(300);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].value(3).toString(), "A300");
    EXPECT_EQ(table()->getCurrentPk(), 300u);
    EXPECT_EQ(table()->getCurrentDescription(), "D300");
    EXPECT_EQ(table()->getSelectedRecord().value(0).toLongLong(), 300);
    // There is no profile 301: the request changes nothing, so the signal count stays at 1 and
    // profile 300 remains current.
    table()->selectRecord(301);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(table()->getCurrentPk(), 300u);

    // another bundle, and no bundle at all
    QSqlRecord other;
    other.append(QSqlField("PK", QVariant::LongLong));
    other.setValue(0, 2);
    // A record holding just the key is enough to switch the list. Bundle 2 has no adaptive
    // profiles here, so the list becomes empty.
    table()->updateMasterRecord(other);
    EXPECT_TRUE(table()->getAllRecords().empty());
    table()->updateMasterRecord(QSqlRecord());
    EXPECT_TRUE(table()->getAllRecords().empty());
}

TEST_F(AdaptiveProfileTableTest, DeleteAsksOncePerRowFromTheHighestDown)
{
    dialog->show();
    table()->selectRow(0);
    // Two cells of row 1 are selected on top of the whole of row 0. The row must still count once,
    // or a third question would appear.
    table()->selectionModel()->select(table()->model->index(1, 3), QItemSelectionModel::Select);
    table()->selectionModel()->select(table()->model->index(1, 4), QItemSelectionModel::Select);
    {
        // row 1 is asked first (No), row 0 second (Yes)
        ModalAnswerer answerer({QMessageBox::No, QMessageBox::Yes});
        // The first argument restricts the call to one row and the second skips the question.
        // Going from the highest row down keeps the lower row numbers valid while rows disappear.
        table()->DeleteEntry(false, false);
        ASSERT_EQ(answerer.boxes.size(), 2u);
        EXPECT_EQ(answerer.boxes[0].title, "Deletion confirmation");
        EXPECT_EQ(answerer.boxes[0].text, "Really delete?");
    }
    EXPECT_EQ(storedProfiles(), 299);
    const std::vector<QSqlRecord> left = table()->getAllRecords();
    ASSERT_EQ(left.size(), 299u);
    // Row 0, profile 1, was confirmed and row 1, profile 2, was refused, so profile 2 now leads
    // the list.
    EXPECT_EQ(left[0].value(0).toLongLong(), 2);

    // single only: two rows give a message and delete nothing
    table()->selectRow(0);
    table()->selectionModel()->select(table()->model->index(1, 3), QItemSelectionModel::Select);
    {
        ModalAnswerer answerer;
        table()->DeleteEntry(true, false);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "Only a single selected entry is expected");
    }
    EXPECT_EQ(storedProfiles(), 299);
    ModalAnswerer none;
    // The refused call left both rows selected, so this one deletes the two without asking: 299
    // becomes 297.
    table()->DeleteEntry(false, true);
    EXPECT_TRUE(none.boxes.empty());
    EXPECT_EQ(storedProfiles(), 297);
}

// Records the adaptive import picker's calls instead of asking for a file.
class AdaptivePickerDouble : public ProfileExchange {
public:
    // Registers the double as the shared instance, so the menu's import reaches it for as long as
    // this object lives.
    AdaptivePickerDouble() { ProfileExchange::setInstance(this); }
    // Resetting the instance keeps later tests from calling into an object that is gone from the
    // stack.
    ~AdaptivePickerDouble() override { ProfileExchange::setInstance(nullptr); }
    int ImportDBAdaptiveSlicerProfile(OgreViewer* v) override
    {
        viewers.push_back(v);
        return 0;
    }
    std::vector<OgreViewer*> viewers;
};

TEST_F(AdaptiveProfileTableTest, ImportProfileOpensTheAdaptivePickerOnTheDialogsViewer)
{
    dialog->show();
    AdaptivePickerDouble picker;
    // The last argument names the entry to choose; the empty callback means the open menu is not
    // inspected here.
    popup::withMenu([&] { table()->ShowContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Import Profile");
    EXPECT_EQ(picker.viewers, std::vector<OgreViewer*>{viewer});
    popup::withMenu([&] { table()->ShowContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Delete Entry");
    EXPECT_EQ(picker.viewers.size(), 1u);
}

TEST_F(AdaptiveProfileTableTest, MenuEntriesAndTheReadOnlyFlag)
{
    dialog->show();
    popup::withMenu([&] { table()->ShowContextMenu(QPoint(5, 5)); },
                    [](QMenu* menu) { EXPECT_EQ(popup::entries(menu), (QStringList{"Delete Entry", "Import Profile"})); });
    table()->menuFlags = 2;
    // The starting text tells a menu that never opened apart from one that opened without entries.
    // The final check accepts both.
    QStringList seen{"<not shown>"};
    QTimer poll;
    poll.setInterval(10);
    // An open menu blocks ShowContextMenu, so the timer has to find, read and close it from within
    // the menu's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen = popup::entries(menu);
            menu->close();
        }
    });
    poll.start();
    table()->ShowContextMenu(QPoint(5, 5));
    poll.stop();
    EXPECT_TRUE(seen == QStringList{"<not shown>"} || seen.isEmpty()) << seen.join(",").toStdString();
}

TEST_F(AdaptiveProfileTableTest, QuickProfileChooserWritesTheLoadedProfile)
{
    QTableWidget* top = dialog->ui.topRanges;
    QTableWidget* bottom = dialog->ui.bottomRanges;
    // With false as the last argument the row gets no profile, so column 3 has no item until a
    // chooser writes one.
    appendRow(top, "0", "45", "0.2", false);
    appendRow(top, "45", "90", "0.1", false);
    appendRow(bottom, "0", "90", "0.3", false);

    // an empty plate: the window shows anyway
    QPointer<SetQuickSlicerToAdaptive> chooser = new SetQuickSlicerToAdaptive(dialog);
    // The scope is set after construction, because the chooser uses it only when Set is pressed.
    chooser->topTable = true;
    ASSERT_TRUE(chooser->quickDialog->window->isVisible());
    EXPECT_EQ(chooser->quickDialog->window->windowTitle(), "Quick Slicer - read only mode - [*]");
    EXPECT_EQ(button(chooser, "SaveProfile")->text(), "Cancel");
    EXPECT_EQ(button(chooser, "pushButtonSlice")->text(), "Set");
    EXPECT_TRUE(chooser->quickDialog->readOnly);

    // Set before any profile was loaded does nothing
    button(chooser, "pushButtonSlice")->released();
    EXPECT_TRUE(chooser->quickDialog->window->isVisible());
    EXPECT_EQ(top->item(0, 3), nullptr);

    // quick profile 4 (bundle 2 of printer 1) loaded: its own text and keys
    loadInChooser(chooser, 4);
    emit button(chooser, "pushButtonSlice")->released();
    // The chooser's fields can still be read after Set, since its deletion waits for finishDeletes
    // below.
    EXPECT_TRUE(chooser->accepted);
    EXPECT_EQ(chooser->quickProfilePk, 4);
    for (int row = 0; row < 2; ++row) {
        // Column 3 takes the readable text and the hidden columns 4 to 6 the keys behind it:
        // printer 1, bundle 2, quick profile 4.
        EXPECT_EQ(cellText(top, row, 3), "B1 N1/C2/Q4");
        EXPECT_EQ(cellText(top, row, 4), "1");
        EXPECT_EQ(cellText(top, row, 5), "2");
        EXPECT_EQ(cellText(top, row, 6), "4");
        EXPECT_EQ(cellText(top, row, 2), row == 0 ? "0.2" : "0.1");  // the height stays
    }
    EXPECT_EQ(bottom->item(0, 3), nullptr);  // "All Top Entries" leaves the bottom table
    finishDeletes();
    EXPECT_TRUE(chooser.isNull());

    // both tables
    chooser = new SetQuickSlicerToAdaptive(dialog);
    chooser->bothTables = true;
    // Quick profile 6 belongs to bundle 3 of printer 2, so the new text differs from the first
    // round in each part and an unwritten row would show.
    loadInChooser(chooser, 6);
    emit button(chooser, "pushButtonSlice")->released();
    EXPECT_EQ(cellText(top, 0, 3), "B2 N2/C3/Q6");
    EXPECT_EQ(cellText(bottom, 0, 3), "B2 N2/C3/Q6");
    EXPECT_EQ(cellText(bottom, 0, 6), "6");
    finishDeletes();
    EXPECT_TRUE(chooser.isNull());

    // this row only, without a current row: a message, the window stays
    chooser = new SetQuickSlicerToAdaptive(dialog);
    // With topTable false and thisRowOnly set, the target is the current row of the bottom table,
    // which the next lines take away.
    chooser->topTable = false;
    chooser->thisRowOnly = true;
    loadInChooser(chooser, 1);
    bottom->setCurrentItem(nullptr);
    {
        ModalAnswerer answerer;
        emit button(chooser, "pushButtonSlice")->released();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Adaptive Slicer");
        EXPECT_EQ(answerer.boxes[0].text, "Please select a row in the bottom ranges");
    }
    // Flushing here proves that the refused Set queued no delete: the same chooser is used again
    // once a row is current.
    finishDeletes();
    ASSERT_FALSE(chooser.isNull());
    EXPECT_TRUE(chooser->quickDialog->window->isVisible());
    bottom->setCurrentCell(0, 0);
    emit button(chooser, "pushButtonSlice")->released();
    EXPECT_EQ(cellText(bottom, 0, 3), "B1 N1/C1/Q1");
    // The top table keeps the text of the round before, since only the bottom row was the target.
    EXPECT_EQ(cellText(top, 0, 3), "B2 N2/C3/Q6");
    finishDeletes();
    EXPECT_TRUE(chooser.isNull());

    // Cancel changes nothing; closing the window by its frame ends the chooser too
    chooser = new SetQuickSlicerToAdaptive(dialog);
    chooser->bothTables = true;
    loadInChooser(chooser, 2);
    emit button(chooser, "SaveProfile")->released();
    // A profile was loaded and both tables were in scope, so a Cancel that wrote at all would have
    // put quick profile 2 into the rows.
    EXPECT_FALSE(chooser->accepted);
    EXPECT_EQ(chooser->quickProfilePk, -1);
    EXPECT_EQ(cellText(top, 0, 3), "B2 N2/C3/Q6");
    finishDeletes();
    EXPECT_TRUE(chooser.isNull());
    chooser = new SetQuickSlicerToAdaptive(dialog);
    chooser->quickDialog->window->close();
    finishDeletes();
    EXPECT_TRUE(chooser.isNull());
}

TEST_F(AdaptiveProfileTableTest, FirstLayerChooserTakesTheLoadedProfile)
{
    QPointer<SetFirstLayerToAdaptive> chooser = new SetFirstLayerToAdaptive(dialog);
    ASSERT_TRUE(chooser->quickDialog->window->isVisible());
    auto* height = chooser->quickDialog->window->findChild<QLineEdit*>("FirstLayerIncrement");
    ASSERT_NE(height, nullptr);
    // A height is typed before Cancel so that there is something that could wrongly be carried
    // over.
    height->setText("0.3");
    // Cancel leaves the first-layer state
    emit button(chooser, "SaveProfile")->released();
    EXPECT_FALSE(dialog->firstLayerProfileSet);
    EXPECT_EQ(chooser->quickProfilePk, -1);
    finishDeletes();
    EXPECT_TRUE(chooser.isNull());

    chooser = new SetFirstLayerToAdaptive(dialog);
    // The first-layer height comes from this field of the quick dialog, so it is typed here;
    // loadInChooser leaves it alone.
    chooser->quickDialog->window->findChild<QLineEdit*>("FirstLayerIncrement")->setText("0.25");
    saveWindowPng(chooser->quickDialog->window, "adaptive-first-layer-chooser");
    loadInChooser(chooser, 5);
    emit button(chooser, "pushButtonSlice")->released();
    EXPECT_TRUE(dialog->firstLayerProfileSet);
    // The printer and bundle keys are derived from quick profile 5 alone, as nothing was selected
    // in the chooser's lists.
    EXPECT_EQ(dialog->firstLayerPrinterPk, 2u);
    EXPECT_EQ(dialog->firstLayerPrinterConfPk, 3u);
    EXPECT_EQ(dialog->firstLayerQuickProfilePk, 5u);
    EXPECT_EQ(dialog->ui.firstLayerHeight->text(), "0.25");
    EXPECT_EQ(dialog->ui.firstLayerProfile->text(), "B2 N2/C3/Q5");
    finishDeletes();
    EXPECT_TRUE(chooser.isNull());

    // a profile gone from the database: the text is emptied with one line
    ASSERT_TRUE(exec("DELETE FROM quickslicerprofile WHERE PK = 5"));
    // The dialog still holds key 5, whose row is now deleted. Capturing starts right before the
    // lookup so that only its output is searched.
    LogCapture capture;
    dialog->onUpdateFirstLayerProfile();
    const std::string out = capture.text();
    EXPECT_NE(out.find("onUpdateFirstLayerProfile Error \n"), std::string::npos) << out;
    EXPECT_EQ(dialog->ui.firstLayerProfile->text(), "");
}

// Whole profiles A (bundle 2, printer 1) and B (bundle 3, printer 2): A is loaded in the
// chooser, then B selected without loading; Set must take A throughout.
TEST_F(AdaptiveProfileTableTest, ChoosersTakeTheLoadedProfileNotTheSelectedOne)
{
    QSqlDatabase& db = *viewer->database;
    // The two profiles differ in bundle and printer too, so a mix-up would show in each key and in
    // the whole text, not only in the last part.
    const StoredQuickProfile a = storeQuickProfile(db, "Alpha", "a", 2);
    const StoredQuickProfile b = storeQuickProfile(db, "Beta", "b", 3);
    ASSERT_NE(a.key, 0u);
    ASSERT_NE(b.key, 0u);
    const auto loadASelectB = [&](QuickProfileChooser* chooser) {
        QuickSliceDialog* quick = chooser->quickDialog;
        quick->printerTable->selectRecord(1);
        quick->printerConfTable->selectRecord(2);
        quick->quickProfileTable->selectRecord(qlonglong(a.key));
        {
            ModalAnswerer answerer;
            // A real load, unlike loadInChooser: it also fills the form, which the first-layer
            // check below relies on.
            quick->LoadProfile(true);
            EXPECT_TRUE(answerer.boxes.empty());
        }
        ASSERT_TRUE(quick->profileLoaded);
        ASSERT_EQ(quick->loadedProfilePk, a.key);
        quick->printerTable->selectRecord(2);
        quick->printerConfTable->selectRecord(3);
        quick->quickProfileTable->selectRecord(qlonglong(b.key));
        // Confirms that B is the selected profile; if the selection had stayed on A, the test
        // would pass without proving anything.
        ASSERT_EQ(quick->quickProfileTable->getCurrentPk(), b.key);
        ASSERT_EQ(quick->printerConfTable->getCurrentPk(), 3u);
    };

    QTableWidget* top = dialog->ui.topRanges;
    appendRow(top, "0", "45", "0.2", false);
    appendRow(top, "45", "90", "0.1", false);
    QPointer<SetQuickSlicerToAdaptive> ranges = new SetQuickSlicerToAdaptive(dialog);
    ranges->topTable = true;
    // An ASSERT inside the lambda leaves only the lambda, so this wrapper is what ends the test
    // when loading fails.
    ASSERT_NO_FATAL_FAILURE(loadASelectB(ranges));
    emit button(ranges, "pushButtonSlice")->released();
    EXPECT_TRUE(ranges->accepted);
    EXPECT_EQ(ranges->quickProfilePk, qlonglong(a.key));
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cellText(top, row, 3), "B1 N1/C2/Alpha");
        EXPECT_EQ(cellText(top, row, 4), "1");
        EXPECT_EQ(cellText(top, row, 5), "2");
        EXPECT_EQ(cellText(top, row, 6), QString::number(a.key));
    }
    finishDeletes();
    EXPECT_TRUE(ranges.isNull());

    QPointer<SetFirstLayerToAdaptive> first = new SetFirstLayerToAdaptive(dialog);
    ASSERT_NO_FATAL_FAILURE(loadASelectB(first));
    // Read before Set, while the chooser's window surely exists. It is compared with the database
    // as a number, since the text may be formatted differently.
    const QString height = first->quickDialog->window->findChild<QLineEdit*>("FirstLayerIncrement")->text();
    QSqlQuery stored(db);
    ASSERT_TRUE(stored.exec(QString("SELECT layerIncrement FROM quickslicerfirstlayer WHERE PK_quickslicerprofile = %1")
                                .arg(a.key))
                && stored.next());
    EXPECT_DOUBLE_EQ(height.toDouble(), stored.value(0).toDouble());
    emit button(first, "pushButtonSlice")->released();
    EXPECT_TRUE(dialog->firstLayerProfileSet);
    EXPECT_EQ(dialog->firstLayerPrinterPk, 1u);
    EXPECT_EQ(dialog->firstLayerPrinterConfPk, 2u);
    EXPECT_EQ(dialog->firstLayerQuickProfilePk, a.key);
    EXPECT_EQ(dialog->ui.firstLayerHeight->text(), height);
    EXPECT_EQ(dialog->ui.firstLayerProfile->text(), "B1 N1/C2/Alpha");
    finishDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(AdaptiveProfileTableTest, TheMenuEntryOpensAChooserForThisEntry)
{
    dialog->showSliceDialog();
    appendRow(dialog->ui.topRanges, "0", "90", "0.2", false);
    // The entry acts on the current row, so one is chosen before the menu opens.
    dialog->ui.topRanges->setCurrentCell(0, 0);
    popup::withMenu([&] { dialog->topRangesContextMenu(QPoint(5, 5)); }, [](QMenu*) {},
                    "Set QuickProfile for This Entry");
    QDialog* window = nullptr;
    // The menu hands back no pointer to the chooser, so its window is found among the visible
    // top-level widgets by its title.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == "Quick Slicer - read only mode - [*]")
            window = qobject_cast<QDialog*>(widget);
    ASSERT_NE(window, nullptr);
    saveWindowPng(window, "adaptive-range-chooser");
    window->findChild<QPushButton*>("SaveProfile")->released();
    EXPECT_FALSE(window->isVisible());
    // Removes the cancelled chooser before the fixture takes its dialog down.
    finishDeletes();
}

}  // namespace
