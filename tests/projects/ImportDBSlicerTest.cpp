// Detailed profile import from another database file: the chooser and the three imports,
// with the detailed dialog's load and save replaced by doubles that record what they get.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableWidget>
#include <QTest>

#include "app/GCodePPDialog.h"
#include "dialogs/SliceDialog.h"
#include "projects/ImportDBSlicer.h"
#include "store/DAODetailedSlicer.h"
#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "projects/StoredDetailedProfile.h"
#include "support/TestPaths.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "tests/store/OtherConnectionLock.h"

namespace {

// The load gives every profile one enabled post-processing row in its first range when
// its key is `withCommands`; the save writes the profile row alone.
class DetailedImportDouble : public ImportDBSlicer {
public:
    // The file is handed to start() from this body rather than to the base constructor, because
    // during base construction a virtual call would still reach the base's own loadProfile and
    // saveProfile. withCommands is set before start() runs, so a load can already compare against
    // it.
    DetailedImportDouble(const QString& file, OgreViewer* viewer, qulonglong commandsKey)
        : ImportDBSlicer(viewer), withCommands(commandsKey)
    {
        start(file);
    }
    // One entry per override call in call order, "load <key>" or "save
    // <name>|<description>|<prefix>|<suffix>|<offset>|<enabled>", so a test checks the sequence as
    // well as the values.
    QStringList calls;
    // A profile key of the source file, not of the working file.
    qulonglong withCommands;

protected:
    // Fills the widgets of `from` in place and reports success with 0; the database is not read,
    // so the bare rows of the fixture load here although they have no stored ranges.
    int loadProfile(SliceDialog* from, QSqlDatabase&, qulonglong key, QCryptographicHash& hash) override
    {
        calls << QString("load %1").arg(key);
        // Different keys feed different bytes, so two profiles with the same widgets do not end
        // with the same digest.
        hash.addData(QByteArray::number(qulonglong(key)));
        // the layer table as a load fills it: one range of 0.2 mm layers from 0 to 10 mm
        QTableWidget* layers = from->form.ui.layerWidget;
        // The row has to exist first: QTableWidget does not take an item for a cell outside its
        // current size.
        layers->setRowCount(1);
        const char* cells[] = {"0.2", "0", "10", "50", "Range"};
        for (int c = 0; c < 5; ++c)
            layers->setItem(0, c, new QTableWidgetItem(cells[c]));
        QTableWidget* table = from->globalEntry.gcodePPDialogs.at(0)->ui.tableWidget;
        // The count is set for the other keys too, since one dialog serves several loads. After
        // load 22 leaves one row, load 23 must bring the table back to 0, or the commands of 22
        // would seem to belong to 23.
        table->setRowCount(key == withCommands ? 1 : 0);
        if (key == withCommands) {
            // Column 0 holds the enabled mark that saveProfile records. Columns 1 and 3 come back
            // in the question to the user as "Upload: up.sh"; column 2 is left without an item.
            table->setItem(0, 0, new QTableWidgetItem("Y"));
            table->setItem(0, 1, new QTableWidgetItem("Upload"));
            table->setItem(0, 3, new QTableWidgetItem("up.sh"));
        }
        return 0;
    }
    // Records what arrived, then inserts a bare row under bundle `conf` and returns its key
    // through `key`. A failed insert gives -1 and leaves `key` as it was.
    int saveProfile(SliceDialog* to, QSqlDatabase& db, const DAODetailedProfileData& p, qulonglong conf,
                    qulonglong& key, QCryptographicHash&) override
    {
        QTableWidget* table = to->globalEntry.gcodePPDialogs.at(0)->ui.tableWidget;
        // Read at save time, so it shows the table after the user's answer: "N" for commands that
        // were declined, "-" when there is no row. A cell that was never set has a null item,
        // hence the second test.
        const QString enabled = table->rowCount() > 0 && table->item(0, 0) ? table->item(0, 0)->text() : "-";
        // The four texts go in with one arg() call, so a percent sign in a name or G-code is not
        // taken for a later placeholder. An offset of 2.5 is written as "2.5".
        calls << QString("save %1|%2|%3|%4|%5|%6").arg(p.Name, p.Description, p.gcodePrefix, p.gcodeSuffix)
                     .arg(p.homeOffsetX)
                     .arg(enabled);
        QSqlQuery q(db);
        // The fixed checksum 'x' differs from the one profile 23 has in the source, so 23 is no
        // duplicate after the bundle run and the same test can import it a second time.
        q.prepare("INSERT INTO detailedslicerprofile(Name, Description, sha1, FK_PRINTERCONF) VALUES (:n, :d, 'x', :c)");
        q.bindValue(":n", p.Name);
        q.bindValue(":d", p.Description);
        q.bindValue(":c", qlonglong(conf));
        if (!q.exec())
            return -1;
        key = q.lastInsertId().toULongLong();
        return 0;
    }
};

// Lets closed windows really go. Objects given to deleteLater() wait for a DeferredDelete event,
// which plain event processing may leave queued, so those are sent explicitly; the second pass
// takes objects whose deletion was requested during the 20 ms in between.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processEventsFor(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keeps two databases apart: the working file of the window, with printer 1, bundle 1 and profile
// 1, and a source file with printer 5, bundle 7 and profiles 21 to 23. The keys do not overlap, so
// a key used against the wrong file finds nothing.
class ImportDBSlicerTest : public ProjectWindowTest {
protected:
    ImportDBSlicerTest() : ProjectWindowTest("import-db-detailed", true) {}

    void SetUp() override
    {
        // A fatal failure inside the base SetUp leaves that function alone; this wrapper makes it
        // stop here too, before the window is used.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        db = &window.database;
        target = viewer->sliceDialog;
        ASSERT_NE(target, nullptr);
        // Parents come before children, so each foreign key names a row that already exists. The
        // checksum 'same' of "Mine" is repeated by source profile 21, which makes that one the
        // duplicate.
        for (const char* s :
             {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'B', 'N')",
              "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'T', 't', 1)",
              "INSERT INTO detailedslicerprofile(PK, Name, sha1, FK_PRINTERCONF) VALUES (1, 'Mine', 'same', 1)"}) {
            QSqlQuery q(*db);
            ASSERT_TRUE(q.exec(s)) << s;
        }
        source = QString::fromStdString(env.work + "/detailed.db");
        ASSERT_TRUE(QFile::copy(QString::fromStdString(testSeedDir() + "/TemplateDB.db"), source));
        // QFile::copy carries the permissions over, so a read-only seed would give a read-only
        // copy and the inserts below would fail.
        QFile(source).setPermissions(QFile(source).permissions() | QFileDevice::WriteOwner);
        // A named connection of its own, so the default connection and the window's are not
        // replaced.
        QSqlDatabase s = QSqlDatabase::addDatabase("QSQLITE", "detailed-source");
        s.setDatabaseName(source);
        ASSERT_TRUE(s.open());
        // Profile 21 matches the checksum in the target; 22 is the key the double gives commands
        // to. The offsets 1, 2.5 and 3 and the separate prefixes let a recorded save show which
        // row it came from.
        for (const char* statement :
             {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (5, 'B', 'N')",
              "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (7, 'C1', 'c1', 5)",
              "INSERT INTO detailedslicerprofile(PK, Name, Description, gcodePrefix, gcodeSuffix, homeOffsetX, sha1, "
              "FK_PRINTERCONF) VALUES (21, 'Equal', 'e', 'G28', 'M84', 1, 'same', 7), "
              "(22, 'Commands', 'c', 'G29', 'M85', 2.5, 'other', 7), (23, 'Third', 't', 'G30', 'M86', 3, '', 7)"}) {
            QSqlQuery q(s);
            ASSERT_TRUE(q.exec(statement)) << statement << q.lastError().text().toStdString();
        }
        s.close();
        // The handle is dropped before the connection is removed, since removeDatabase() must not
        // run while a QSqlDatabase still refers to that connection.
        s = QSqlDatabase();
        QSqlDatabase::removeDatabase("detailed-source");
        // The printer was inserted by plain SQL behind the model's back, so the model is read
        // again before the row can be selected. The printer is selected before its bundle;
        // together they set the import's destination.
        target->printerTable->model->select();
        target->printerTable->selectRecord(1);
        target->printerConfTable->selectRecord(1);
    }

    void TearDown() override
    {
        // The pointer is null when the test already closed the chooser. Otherwise the importer
        // still has its database open and must let go of it here.
        if (import)
            import->releaseDB();
        settle();
        target->setModified(false);
        answerer.answers.clear();
    }

    // Selects the source bundle from the parent down, printer 5 and then bundle 7, after reading
    // the printers again. No profile is selected; a test that needs one does it afterwards.
    void chooseBundle()
    {
        SliceDialog* c = import->chooser;
        c->printerTable->model->select();
        c->printerTable->selectRecord(5);
        c->printerConfTable->selectRecord(7);
    }

    // The boxes shown so far as "title|text", oldest first, so back() is the latest one. Tests
    // clear answerer.boxes before the step they look at.
    std::vector<QString> boxTexts() const
    {
        std::vector<QString> out;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            out.push_back(b.title + "|" + b.text);
        return out;
    }

    ModalAnswerer answerer;
    // Points into the window's own member, so it is not to be deleted or closed here.
    QSqlDatabase* db = nullptr;
    SliceDialog* target = nullptr;
    QString source;
    // Turns null by itself when the importer is destroyed, which is how the tests see that the
    // chooser has closed for good.
    QPointer<ImportDBSlicer> import;
};

TEST_F(ImportDBSlicerTest, ImportsThroughTheDialogsLoadAndSaveIntoTheSelectedBundle)
{
    // Kept under its own type as well, because `calls` is not reachable through the base pointer.
    auto* imports = new DetailedImportDouble(source, viewer, 22);
    import = imports;
    settle();
    ASSERT_TRUE(import);
    QDialog* window = import->chooserWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Qt replaces "[*]" by the modified mark on screen, but windowTitle() returns the text with
    // the placeholder still in it.
    EXPECT_EQ(window->windowTitle(), "Detailed Slicer - read only mode: " + source + "[*]");
    EXPECT_EQ(window->findChild<QPushButton*>("SaveProfile")->text(), "Cancel");
    EXPECT_EQ(import->importFromPrinterButton->text(), "Import from Printer");
    EXPECT_EQ(import->chooser->detailedProfileTable->editTriggers(), QAbstractItemView::NoEditTriggers);
    saveWindowPng(window, "import-detailed-chooser");
    chooseBundle();

    // the bundle: the equal checksum is skipped before any load, the commands are asked about
    answerer.boxes.clear();
    // One answer is enough: profile 22 is the one with commands, and the summary box needs no
    // decision.
    answerer.answers = {QMessageBox::No};
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), 0);
    // Traced by key: 21 does not appear at all; 22 is saved with "N" because the answer was No; 23
    // has no command row and gives "-". Loads and saves alternate, so each profile is stored
    // before the next one overwrites the widgets.
    EXPECT_EQ(imports->calls, (QStringList{"load 22", "save Commands|c|G29|M85|2.5|N", "load 23",
                                           "save Third|t|G30|M86|3|-"}));
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[0].title, "Imported commands");
    EXPECT_NE(answerer.boxes[0].text.indexOf("Upload: up.sh"), -1);
    // The three numbers add up to the three source rows: 22 and 23 imported, 21 a duplicate, none
    // failed.
    EXPECT_EQ(boxTexts()[1], "Import Profiles from Bundle|Imported profiles :2\nDuplicates :1\nLoad Errors :0\n");
    QSqlQuery q(*db);
    q.exec("SELECT Name FROM detailedslicerprofile WHERE FK_PRINTERCONF = 1 ORDER BY PK");
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, (QStringList{"Mine", "Commands", "Third"}));
    // the target's layer table has the ranges' rows, which its save writes
    ASSERT_EQ(target->form.ui.layerWidget->rowCount(), 1);
    // Column 2 is the third cell the load filled, the upper end of its 0 to 10 mm range, so the
    // row was carried from the chooser's dialog to the target's.
    EXPECT_EQ(target->form.ui.layerWidget->item(0, 2)->text(), "10");
    EXPECT_EQ(target->globalEntry.rangeForms.size(), 1u);
    // a bundle run leaves no profile selected
    EXPECT_LT(TableFrame::firstSelectedRow(target->detailedProfileTable), 0);

    // "Import" of one: the chooser table's name; the new row selected; the chooser closes
    imports->calls.clear();
    import->chooser->detailedProfileTable->selectRecord(23);
    answerer.boxes.clear();
    import->accept();
    // A single box: profile 23 has no commands, so no question comes before the success message.
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import Profile|Profile imported successfully"});
    ASSERT_EQ(imports->calls.size(), 2);
    EXPECT_TRUE(imports->calls[1].startsWith("save Third|t|")) << imports->calls[1].toStdString();
    // The chooser is deleted later, not inside accept(), so events have to run before the pointer
    // and the named connection can be checked.
    settle();
    EXPECT_FALSE(import);
    EXPECT_FALSE(QSqlDatabase::contains("Import Slicer Profile"));
}

// Runs with the real load and save. The rows 21 to 23 exist without ranges or settings, so they
// cannot be loaded, and the run has to go on past them.
TEST_F(ImportDBSlicerTest, TheDialogsOwnLoadAndSaveCopyAWholeProfileAndBareRowsAreLoadErrors)
{
    // one whole profile beside the bare rows of the fixture, stored as the detailed dialog saves it
    qulonglong whole = 0;
    int sourceRanges = 0;
    {
        QSqlDatabase s = QSqlDatabase::addDatabase("QSQLITE", "detailed-source");
        s.setDatabaseName(source);
        ASSERT_TRUE(s.open());
        whole = storeDetailedProfile(s, "Whole", "w", 7);
        QSqlQuery q(s);
        ASSERT_TRUE(q.exec(QString("SELECT COUNT(*) FROM mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = %1")
                               .arg(whole)) && q.next());
        sourceRanges = q.value(0).toInt();
        s.close();
    }
    QSqlDatabase::removeDatabase("detailed-source");
    ASSERT_NE(whole, 0u);
    // Without at least one range the comparison of counts at the end would hold as 0 == 0 and
    // prove nothing.
    ASSERT_GT(sourceRanges, 0);

    // the dialog's own load writes into the file it reads: the file itself must stay as it is
    const std::string sourceBytes = readFileBytes(source.toStdString());
    import = new ImportDBSlicer(source, viewer);
    settle();
    ASSERT_TRUE(import);
    ASSERT_TRUE(import->usesTemporaryCopy);
    // Noted now, because the importer is gone by the time the test checks that its temporary file
    // was removed.
    const QString copy = import->temporaryCopyFileName;
    EXPECT_NE(copy, source);
    chooseBundle();
    answerer.boxes.clear();
    LogCapture out;
    // The result is 0 although two profiles fail: failures of single profiles are counted in the
    // summary, not returned.
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), 0);
    // each bare row fails in the dialog's own load, with its box; the summary comes last
    std::vector<QString> boxes = boxTexts();
    ASSERT_FALSE(boxes.empty());
    // Four rows lie in the bundle: "Whole" is imported, 21 is the duplicate, 22 and 23 fail to
    // load.
    EXPECT_EQ(boxes.back(), "Import Profiles from Bundle|Imported profiles :1\nDuplicates :1\nLoad Errors :2\n")
        << boxes.back().toStdString();
    // Written as i + 1 < size() to leave out the last box, the summary.
    for (size_t i = 0; i + 1 < boxes.size(); ++i)
        EXPECT_TRUE(boxes[i].startsWith("DB Issue|")) << boxes[i].toStdString();

    QSqlQuery q(*db);
    ASSERT_TRUE(q.exec("SELECT PK, sha1 FROM detailedslicerprofile WHERE Name = 'Whole'") && q.next());
    const qulonglong copied = q.value(0).toULongLong();
    // A SHA-1 digest has 20 bytes, so 40 characters in hex: the copy got a real checksum on
    // saving.
    EXPECT_EQ(q.value(1).toString().size(), 40);
    EXPECT_FALSE(q.next()) << "one copy";
    ASSERT_TRUE(q.exec(QString("SELECT COUNT(*) FROM mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = %1")
                           .arg(copied)) && q.next());
    EXPECT_EQ(q.value(0).toInt(), sourceRanges);

    // the copy loads back in the working file without a checksum question
    answerer.boxes.clear();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    EXPECT_EQ(target->LoadProfile(*db, copied, hash), 0);
    EXPECT_TRUE(boxTexts().empty());

    import->chooserWindow()->close();
    settle();
    EXPECT_FALSE(import);
    EXPECT_FALSE(QSqlDatabase::contains("Import Slicer Profile"));
    // Compared with the bytes read before the importer was created, so opening, loading and
    // closing are all covered.
    EXPECT_EQ(readFileBytes(source.toStdString()), sourceBytes);
    EXPECT_FALSE(QFile::exists(copy));
}

// Another program holding the working file: each of the chooser's three imports says so in
// one box at once, however long the window's connection waits for a lock, stores nothing
// and keeps the chooser open; freed, the same click imports.
TEST_F(ImportDBSlicerTest, AnImportUnderAnotherProgramsLockSaysWhyAndStoresNothing)
{
    qulonglong whole = 0;
    {
        QSqlDatabase s = QSqlDatabase::addDatabase("QSQLITE", "detailed-source");
        s.setDatabaseName(source);
        ASSERT_TRUE(s.open());
        whole = storeDetailedProfile(s, "Whole", "w", 7);
        s.close();
    }
    QSqlDatabase::removeDatabase("detailed-source");
    ASSERT_NE(whole, 0u);
    import = new ImportDBSlicer(source, viewer);
    settle();
    ASSERT_TRUE(import);
    chooseBundle();
    import->chooser->detailedProfileTable->selectRecord(qlonglong(whole));
    // Row counts of the profile table, the map to its ranges and two tables of settings, so an
    // import that stops halfway shows up even if the profile row itself is missing.
    const auto rows = [this] {
        QStringList counts;
        for (const char* table : {"detailedslicerprofile", "mapdetailedslicertoslicer", "slicerconf", "polygonconf"}) {
            QSqlQuery q(*db);
            q.exec(QString("SELECT count(*) FROM %1").arg(table));
            counts << (q.next() ? q.value(0).toString() : QString("-"));
        }
        return counts;
    };
    const QStringList before = rows();
    // the window's connection waits long for a lock: the import must not
    QSqlQuery(*db).exec("PRAGMA busy_timeout = 60000");
    struct Case {
        const char* button;  // of the chooser
        const char* lock;    // how the other program holds the file
        const char* box;     // the last box, title|text
    };
    // BEGIN IMMEDIATE still lets others read, so the duplicate check passes and the write is what
    // fails. BEGIN EXCLUSIVE stops that check already, hence the other text. Three buttons under
    // two locks make the six cases.
    const Case cases[] = {
        {"pushButtonSlice", "BEGIN IMMEDIATE",
         "Import Profile|Cannot import the profile: the database is locked by another program."},
        {"importFromBundleButton", "BEGIN IMMEDIATE",
         "Import Profile|Cannot import the profile: the database is locked by another program."},
        {"importFromPrinterButton", "BEGIN IMMEDIATE",
         "Import Profile|Cannot import the profile: the database is locked by another program."},
        // nobody else may even read: the duplicate check before the write says so
        {"pushButtonSlice", "BEGIN EXCLUSIVE",
         "Import Profile|Cannot read the profiles of the target bundle: the database is locked by another program."},
        {"importFromBundleButton", "BEGIN EXCLUSIVE",
         "Import Profile|Cannot read the profiles of the target bundle: the database is locked by another program."},
        {"importFromPrinterButton", "BEGIN EXCLUSIVE",
         "Import Profile|Cannot read the profiles of the target bundle: the database is locked by another program."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + ", " + c.lock);
        auto* button = import->chooserWindow()->findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr);
        // Chosen again in each round, because a bundle or printer run moves the selection off the
        // profile.
        chooseBundle();
        import->chooser->detailedProfileTable->selectRecord(qlonglong(whole));
        answerer.boxes.clear();
        QElapsedTimer clock;
        {
            LogCapture quiet;
            // Held until the end of this block. The counts are read after it, since under an
            // exclusive lock that query would itself wait for the connection's 60 seconds.
            OtherConnectionLock other(db->databaseName(), c.lock);
            ASSERT_TRUE(other.held());
            // Started once the lock is held, so only the click and its events are timed. The limit
            // of 30000 ms is half the connection's wait, enough to tell an immediate answer from
            // one that waited.
            clock.start();
            QTest::mouseClick(button, Qt::LeftButton);
            settle();
        }
        // told in a moment, not after the connection's minute
        EXPECT_LT(clock.elapsed(), 30000);
        ASSERT_TRUE(import);
        EXPECT_TRUE(import->chooserWindow()->isVisible());
        ASSERT_FALSE(answerer.boxes.empty());
        EXPECT_EQ(boxTexts().back(), c.box);
        EXPECT_EQ(rows(), before);
    }
    // the bundle and printer runs went through the bundle's rows: the profile chosen again
    chooseBundle();
    import->chooser->detailedProfileTable->selectRecord(qlonglong(whole));
    answerer.boxes.clear();
    {
        LogCapture quiet;
        QTest::mouseClick(import->chooserWindow()->findChild<QPushButton*>("pushButtonSlice"), Qt::LeftButton);
        settle();
    }
    EXPECT_EQ(boxTexts().back(), "Import Profile|Profile imported successfully");
    QSqlQuery q(*db);
    ASSERT_TRUE(q.exec("SELECT count(*) FROM detailedslicerprofile WHERE Name = 'Whole'") && q.next());
    // Exactly one: six refused attempts added nothing and the last click added its row.
    EXPECT_EQ(q.value(0).toInt(), 1);
}

}  // namespace
