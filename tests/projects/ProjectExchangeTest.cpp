// Exporting the tab's project into another database file and importing projects from
// other files: what each file holds afterwards, reuse of printers and profiles, and the
// roads out that must leave both files as they were.
#include "support/LogCapture.h"
#include "support/FileConnection.h"
#include "tests/projects/ProjectBrowserFixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <sstream>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableWidget>

#include "app/GCodePPDialog.h"
#include "app/PreferencesDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "projects/OtherDatabase.h"
#include "projects/StoredDetailedProfile.h"
#include "projects/StoredQuickProfile.h"
#include "store/DAODbVersion.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "ui_Preferences.h"
#include "viewer/tools/CameraDialog.h"

namespace {

// Every table's rows of a database, "table:row" lines with the key column left out, so
// that two files holding the same data compare equal whatever keys they gave it.
QStringList rowsOf(QSqlDatabase* d, const QStringList& tables)
{
    QStringList out;
    for (const QString& table : tables) {
        // The connection comes from the caller and must already be open. The query is not checked,
        // so a table that cannot be read simply adds no rows to the list.
        QSqlQuery q(*d);
        q.exec("SELECT * FROM \"" + table + "\"");
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            // Each cell is written as name=value and the loop starts at column 0, so whatever
            // SELECT * returns takes part in a comparison, key columns too. A NULL and an empty
            // text give the same cell, because both turn into an empty string.
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.record().fieldName(i) + "=" + q.value(i).toString();
            rows << table + ":" + cells.join(",");
        }
        // SELECT without ORDER BY promises no order, so the lines are sorted before they are
        // compared. Sorting per table keeps the blocks in the order of the given table list.
        rows.sort();
        out << rows;
    }
    return out;
}

// Names the tables of a database in alphabetical order, without SQLite's own ones such as
// sqlite_sequence. The tests pass the result straight to rowsOf. Because it is read again for the
// second snapshot, a table that was added, dropped or renamed in between also shows up as a
// difference.
QStringList tablesOf(QSqlDatabase* d)
{
    QStringList names;
    QSqlQuery q(*d);
    q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Sets or clears the immutable attribute of a file (rights alone do not stop root).
bool setImmutable(const std::string& path, bool on)
{
    // Read-only is enough for the two flag calls, and it is needed: a file that is already
    // immutable cannot be opened for writing, so the attribute could not be cleared again.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the one bit changes and the other attributes read above are written back as they
        // were. With FS_IMMUTABLE_FL being 0x10, flags of 0x80000 become 0x80010 when switched on
        // and 0x80000 again when switched off.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // False also covers file systems without such attributes and a process that lacks the right to
    // set them, which lets the caller skip its check instead of failing.
    return ok;
}

// Fixture that drives the project dialog's export and import without a user. A test sets what the
// user would choose (files, project, parent, name, or a cancel flag), starts exportTo or
// importFrom, and the modal windows that open are answered from those fields by answerModal. What
// was asked and written is collected in writes, choosers, fileDialogs and the answerer's boxes,
// which the test then compares with the rows in both databases.
class ProjectExchange : public ProjectBrowserTest {
protected:
    ProjectExchange() : ProjectBrowserTest("project-exchange") {}

    void SetUp() override
    {
        ProjectBrowserTest::SetUp();
        // A failed ASSERT in the base set-up only returns from that function. Without this check
        // the code below would go on with a dialog or viewer that may not have been made.
        if (HasFatalFailure())
            return;
        // An empty database with the test schema. Its path goes into the preferences as the
        // template, and the export copies it when the user agrees to create a new file.
        templateFile = QString::fromStdString(env.work + "/Template.db");
        QString error;
        ASSERT_TRUE(DAOSchema::writeDatabaseFile(QString::fromStdString(testSchemaFile()), templateFile, error));
        dialog->preferences->ui->templateDatabase->setText(templateFile);
        // Two printers with one configuration each. Quick profile 1 and detailed profile 1 hang on
        // configuration 1, quick profile 2 on configuration 2. The keys are fixed because the
        // tests hand them to loadProfiles, and the second printer makes it visible when an export
        // takes along more than the loaded profiles need.
        for (const char* statement :
             {"INSERT INTO PrinterCore(PK, Brand, Name, volumeX) VALUES (1, 'Acme', 'P1', 200), (2, 'Other', "
              "'P2', 100)",
              "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'Bundle', 'b', 1), (2, "
              "'Second', 's', 2)",
              "INSERT INTO quickslicerprofile(PK, name, description, sha1, FK_PRINTERCONF) VALUES "
              "(1, 'Fine', 'fine layers', 'aaaa', 1), (2, 'Draft', 'fast', 'bbbb', 2)",
              "INSERT INTO detailedslicerprofile(PK, Name, Description, sha1, FK_PRINTERCONF) VALUES "
              "(1, 'Ranges', 'two ranges', 'dddd', 1)"})
            ASSERT_TRUE(exec(statement)) << statement;
        importOntoPlate(viewer, {QString::fromStdString(cube)});  // a second mesh
        // the cameras moved from where a new tab puts them
        DAOProject::Cameras moved(2);
        moved[0].Name = "Front_Cam";
        moved[1].Name = "Top_Cam";
        // Both cameras get the same position, which lets a test find them in the target file by
        // value: exactly two projectcamera rows must have 12.5, -40 and 75.
        for (DAOProject::Camera& camera : moved) {
            camera.positionX = 12.5;
            camera.positionY = -40.0;
            camera.positionZ = 75.0;
        }
        ASSERT_NE(viewer->cameraDialog, nullptr);
        viewer->cameraDialog->setCameras(moved);
        // Both loaded profiles belong to printer 1, so a plain export needs a single printer and a
        // single configuration in the target.
        loadProfiles(1, "aaaa", 1);
        // Set by hand so that a test can tell whether an export wrongly marks the tab as saved.
        viewer->modified = true;
        profileWriter();
        answerer.otherModal = [this](QWidget* modal) { return answerModal(modal); };
        // Last step on purpose: message boxes recorded during the set-up must not appear in the
        // lists the tests compare.
        answerer.boxes.clear();
    }

    // Puts the viewer's two slicing dialogs into the state of having a profile loaded, by setting
    // their fields directly; no profile is read and no widget changes. Key 0 means that no profile
    // is loaded. For example loadProfiles(2, "bbbb", 0) stands for quick profile 2 loaded,
    // unmodified, and no detailed profile.
    void loadProfiles(qulonglong quickKey, const QString& sha1, qulonglong detailedKey)
    {
        viewer->quickSliceDialog->profileLoaded = quickKey != 0;
        viewer->quickSliceDialog->loadedProfilePk = quickKey;
        viewer->quickSliceDialog->loadedProfileSha1 = sha1;
        viewer->quickSliceDialog->modified = false;
        viewer->sliceDialog->currentPkValid = detailedKey != 0;
        viewer->sliceDialog->currentPk = detailedKey;
    }

    // The profile writer: the source row copied with its checksum under the target
    // configuration (the profile save keeps the source's checksum).
    void profileWriter()
    {
        // Stands in for the dialogs' own profile save, so that most tests do not depend on
        // complete profiles. It returns 0 and sets key to the new row on success, and -1 on
        // failure with key left alone. Tests that want the real save set profileWriter to nullptr.
        dialog->profileWriter = [this](const ProjectDialog::ProfileCopyRequest& r, qlonglong& key) {
            // Noted before anything can fail, so the list holds attempted writes, refused ones
            // included. An empty list therefore proves that an existing profile was reused.
            writes << QString("%1|%2|%3").arg(r.quick ? "quick" : "detailed", r.name, r.description);
            // Fails without touching the database and without showing a box, which is why the
            // cases using this flag expect no message at all.
            if (refuseWrite)
                return -1;
            // Table and column names cannot be bound as query parameters, so they are joined into
            // the text from these fixed pairs, while the values that come from the request are
            // bound.
            const QString table = r.quick ? "quickslicerprofile" : "detailedslicerprofile";
            const QString nameColumn = r.quick ? "name" : "Name";
            const QString descriptionColumn = r.quick ? "description" : "Description";
            QSqlQuery read(*r.source);
            read.prepare("SELECT sha1 FROM " + table + " WHERE PK = :pk");
            read.bindValue(":pk", r.sourceKey);
            // A source key without a row counts as a failure just like a query that does not run.
            if (!read.exec() || !read.next())
                return -1;
            QSqlQuery q(*r.target);
            q.prepare("INSERT INTO " + table + "(" + nameColumn + ", " + descriptionColumn
                      + ", sha1, FK_PRINTERCONF) VALUES (:n, :d, :s, :c)");
            q.bindValue(":n", r.name);
            q.bindValue(":d", r.description);
            // The checksum goes over as read, so a NULL stays NULL in the copy. The test on
            // profiles without a checksum depends on this.
            q.bindValue(":s", read.value(0));
            // The configuration key must be the target's. The source row's own key belongs to
            // another file, where the same number may name a different configuration or none.
            q.bindValue(":c", r.targetConfKey);
            if (!q.exec())
                return -1;
            key = q.lastInsertId().toLongLong();
            return 0;
        };
    }

    // Answers one modal window and returns true once it has dealt with it. File dialogs take
    // chosenFiles, the two project choosers take parentName or importName, and other windows go on
    // to the base fixture's answerOther.
    bool answerModal(QWidget* modal)
    {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            fileDialogs << files->windowTitle() + "|" + files->nameFilters().join(";");
            // No chosen file means that the user cancels the file dialog.
            if (chosenFiles.isEmpty()) {
                files->reject();
                return true;
            }
            // The name field of Qt's file dialog accepts several files only as quoted names with
            // spaces between them, such as "a.db" "b.db". A single path is entered as it is.
            QStringList quoted;
            for (const QString& f : chosenFiles)
                quoted << "\"" + f + "\"";
            files->findChild<QLineEdit*>("fileNameEdit")->setText(chosenFiles.size() == 1 ? chosenFiles[0]
                                                                                          : quoted.join(" "));
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            // In the same thread this is a direct call, and the dialog is finished when it
            // returns.
            QMetaObject::invokeMethod(files, "accept");
            return true;
        }
        // The export chooser asks for a parent project, and an import opens it as well, after its
        // own chooser. One import can therefore record two entries, such as "import:Trip" followed
        // by "export:Tab".
        if (modal == dialog->exportProjectDialog || modal == dialog->importProjectDialog) {
            const bool isExport = modal == dialog->exportProjectDialog;
            QTreeWidget* t = isExport ? dialog->exportTreeWidget : dialog->importTreeWidget;
            QStringList listed;
            // The iterator walks the whole tree, children after their parent, so sub-projects are
            // listed too. A Parent with a child Sub gives "Parent,Sub".
            for (QTreeWidgetItemIterator it(t); *it != nullptr; ++it)
                listed << (*it)->text(0);
            choosers << QString(isExport ? "export" : "import") + ":" + listed.join(",");
            // The picture is taken before the selection is changed below. The suffix keeps the two
            // choosers of one import apart: "project-import" gives project-import-projects and
            // project-import-parent.
            if (!pngName.isEmpty()) {
                saveWindowPng(modal, (pngName + (isExport ? "-parent" : "-projects")).toStdString());
            }
            const QString wanted = isExport ? parentName : importName;
            // The dialogs live on between calls, so a selection left by an earlier run has to go
            // first. Otherwise a test that wants no parent could get the previous one.
            t->clearSelection();
            t->setCurrentItem(nullptr);
            // what the tree's focus does in the shown dialog: its first item current, unselected
            if (t->topLevelItemCount() > 0)
                t->selectionModel()->setCurrentIndex(t->model()->index(0, 0), QItemSelectionModel::NoUpdate);
            // A name that matches no item leaves nothing selected. This is how an empty parentName
            // asks for the top level, although the first item is current; the code under test has
            // to look at the selection and not at the current item.
            for (QTreeWidgetItemIterator it(t); *it != nullptr; ++it)
                if ((*it)->text(0) == wanted) {
                    t->setCurrentItem(*it);
                    (*it)->setSelected(true);
                }
            // The cancel flags are looked at after the selection, so a cancelled chooser may well
            // have a project selected, and that choice must then count for nothing.
            if ((isExport ? cancelParent : cancelImport))
                static_cast<QDialog*>(modal)->reject();
            else
                static_cast<QDialog*>(modal)->accept();
            return true;
        }
        return answerOther(modal);
    }

    QString fileIn(const char* name) const { return QString::fromStdString(env.work + "/") + name; }

    // A file made from the schema.
    QString schemaFileNamed(const char* name)
    {
        const QString f = fileIn(name);
        QFile::remove(f);
        QString error;
        // EXPECT and not ASSERT, because the fatal form can only be used in functions that return
        // void.
        EXPECT_TRUE(DAOSchema::writeDatabaseFile(QString::fromStdString(testSchemaFile()), f, error));
        return f;
    }

    // Sets the answers first and then starts the export, because exportProject runs its modal
    // windows before it returns. parentName and the cancel flags are not touched here and keep
    // whatever the test gave them last.
    void exportTo(const QString& file, const QString& name)
    {
        chosenFiles = QStringList{file};
        nextText = name;
        dialog->exportProject();
    }
    // Unlike exportTo this also sets the parent, so an import never inherits one from an earlier
    // call. Several files are imported in one go and each has its own project choice.
    void importFrom(const QStringList& files, const QString& project, const QString& parent, const QString& name)
    {
        chosenFiles = files;
        importName = project;
        parentName = parent;
        nextText = name;
        dialog->importProject();
    }
    // The main connection takes and ends a new transaction: no earlier one was left open.
    void expectNoOpenTransaction()
    {
        // SQLite refuses BEGIN inside a running transaction, so transaction() returns false if the
        // import forgot to commit or roll back. The rollback ends the one begun here, which keeps
        // the check free of side effects.
        EXPECT_TRUE(db->transaction()) << db->lastError().text().toStdString();
        EXPECT_TRUE(db->rollback());
    }
    // Gives a project's cameras as text without any keys, so that the same cameras stored under
    // two projects or in two files compare equal. Sorting by name makes the order independent of
    // the keys.
    QStringList cameraRows(QSqlDatabase* d, qulonglong project)
    {
        QStringList out;
        QSqlQuery q(*d);
        q.exec(QString("SELECT Name, positionX, positionY, positionZ, lookAtX, lookAtY, lookAtZ, rotateW, rotateX, "
                       "rotateY, rotateZ FROM projectcamera WHERE FK_slicerproject = %1 ORDER BY Name")
                   .arg(project));
        while (q.next()) {
            QStringList cells;
            // The bound has to match the eleven columns of the SELECT above; a column added there
            // is ignored until this number grows with it.
            for (int i = 0; i < 11; ++i)
                cells << q.value(i).toString();
            out << cells.join(",");
        }
        return out;
    }
    // Gives one line per mesh instance of a project, joining the project's link to the mesh and
    // its placement, again without keys. These are inner joins, so a link whose mesh row is
    // missing yields no line.
    QStringList meshRows(QSqlDatabase* d, qulonglong project)
    {
        QStringList out;
        QSqlQuery q(*d);
        q.exec(QString("SELECT c.filename, c.sha1, c.filesize, i.TranslationX, i.TranslationY, i.TranslationZ, "
                       "i.RotationW, i.ScaleX, i.MaterialName FROM mapslicerprojectmeshconf m JOIN meshconf c ON c.PK = "
                       "m.FK_meshconf JOIN meshinstance i ON i.FK_meshconf = c.PK WHERE m.FK_slicerproject = %1")
                   .arg(project));
        while (q.next()) {
            QStringList cells;
            // Nine columns are selected above, and the two numbers have to change together.
            for (int i = 0; i < 9; ++i)
                cells << q.value(i).toString();
            out << cells.join(",");
        }
        out.sort();
        return out;
    }

    QString templateFile;
    // What the file dialog returns; empty stands for Cancel.
    QStringList chosenFiles;
    // Texts of the items to select in the import and the parent chooser. An empty parentName means
    // the top level.
    QString importName, parentName;
    // These switches stay on until a test resets them, so loops over several cases clear them at
    // the start of each round.
    bool cancelParent = false, cancelImport = false;
    bool refuseWrite = false;
    // Base name of the pictures taken of the choosers; none are taken while it is empty.
    QString pngName;
    // Records of what happened: "quick|name|description" per attempted profile write, "export:" or
    // "import:" with the listed projects per chooser, and "title|filters" per file dialog. They
    // grow until a test clears them.
    QStringList writes, choosers, fileDialogs;
};

}  // namespace

TEST_F(ProjectExchange, ANewFileGetsThePlateThePrintersAndTheProfilesAtTheTopLevel)
{
    // the detailed dialog's table shows another printer than the one owning the loaded profile
    PrinterTable* printers = viewer->sliceDialog->printerTable;
    ASSERT_NE(printers, nullptr);
    ASSERT_NE(printers->model, nullptr);
    printers->model->select();
    printers->selectRecord(2);
    ASSERT_EQ(printers->getCurrentPk(), 2);
    const QString file = fileIn("new.db");
    // The target does not exist yet, so the export asks whether to create it. This single Yes
    // answers that question.
    answerer.answers = {QMessageBox::Yes};
    // Taken before the export to show that keys given out by the other file do not replace those
    // the tab keeps for its own saved instances.
    const auto keysBefore = viewer->savedInstancePKs;
    exportTo(file, "Out");
    EXPECT_EQ(boxes(), (QStringList{"Export project|Do you want to create a new empty DB ?",
                                    "Export project|Project successfully exported"}));
    EXPECT_EQ(fileDialogs, QStringList{"Export project|DB (*.db)"});
    EXPECT_TRUE(choosers.isEmpty());  // a new file: no chooser
    // the profiles' own names, not a table's selected row
    EXPECT_EQ(writes, (QStringList{"quick|Fine|fine layers", "detailed|Ranges|two ranges"}));
    // the tab is still as unsaved as before
    EXPECT_TRUE(viewer->modified);
    EXPECT_EQ(viewer->savedInstancePKs, keysBefore);

    FileConnection out(file);
    // The cast makes the text independent of how the number is stored: 200 and 200.0 both read as
    // 200.
    EXPECT_EQ(out.scalar("SELECT Brand || '/' || Name || '/' || CAST(volumeX AS INTEGER) FROM PrinterCore").toString(),
              "Acme/P1/200");
    EXPECT_EQ(out.count("PrinterCore"), 1);
    EXPECT_EQ(out.scalar("SELECT Name || '/' || Description FROM PrinterConf").toString(), "Bundle/b");
    EXPECT_EQ(out.scalar("SELECT count(*) FROM slicerproject WHERE Name = 'Out' AND FK_parentproject IS NULL").toInt(),
              1);
    // Safe without a condition because the file was just created and holds this one project.
    const qulonglong key = out.scalar("SELECT PK FROM slicerproject").toULongLong();
    EXPECT_EQ(meshRows(&out.db(), key).size(), 2);
    EXPECT_EQ(out.count("mapslicerprojectgroup"), 0);
    EXPECT_EQ(out.scalar("SELECT count(*) FROM mapslicerprojectquickslicerprofile l JOIN quickslicerprofile p ON "
                         "p.PK = l.FK_quickslicerprofile WHERE p.sha1 = 'aaaa'")
                  .toInt(),
              1);
    EXPECT_EQ(out.scalar("SELECT count(*) FROM mapslicerprojectdetailedslicerprofile l JOIN detailedslicerprofile p "
                         "ON p.PK = l.FK_detailedslicerprofile WHERE p.sha1 = 'dddd'")
                  .toInt(),
              1);
    // no statistics travel with an export
    EXPECT_EQ(out.count("statentry"), 0);
    // Four rows are expected, but only the two cameras moved in SetUp may have the new position,
    // which the next query counts.
    EXPECT_EQ(cameraRows(&out.db(), key).size(), 4);
    EXPECT_EQ(out.scalar(QString("SELECT count(*) FROM projectcamera WHERE FK_slicerproject = %1 AND positionX = 12.5 "
                                 "AND positionY = -40 AND positionZ = 75").arg(key)).toInt(),
              2);
}

TEST_F(ProjectExchange, TwiceIntoOneFileReusesPrinterBundleAndProfilesAndHonoursTheChosenParent)
{
    const QString file = fileIn("twice.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "First");
    ASSERT_EQ(boxes().last(), "Export project|Project successfully exported");
    // Each case exports into the file that already holds First. The first puts Child under First;
    // the second selects no parent and gives an empty name, which must be stored as ChangeMe at
    // the top level.
    struct Case {
        const char* parent;  // the chooser's item, "" for none ("Deselect")
        const char* name;
        const char* storedName;
        const char* storedParent;
    } cases[] = {{"First", "Child", "Child", "First"}, {"", "", "ChangeMe", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.boxes.clear();
        writes.clear();
        choosers.clear();
        parentName = c.parent;
        // Only the case with a chosen parent takes a picture: "First" starts with a character
        // other than 0, while "" consists of the terminating 0 alone.
        pngName = c.parent[0] != 0 ? "project-export" : "";
        // The capture has to begin before the export, since the messages about reused profiles are
        // printed and not shown in a box.
        LogCapture output;
        exportTo(file, c.name);
        const std::string printed = output.text();
        EXPECT_EQ(boxes(), QStringList{"Export project|Project successfully exported"});
        // The checksums aaaa and dddd are already in the file from the first export, so both
        // profiles are linked and the writer is not called.
        EXPECT_TRUE(writes.isEmpty()) << writes.join(";").toStdString();
        EXPECT_NE(printed.find(" Existing quickslice profile found in exportDB"), std::string::npos);
        EXPECT_NE(printed.find(" Existing detailedslice profile found in exportDB"), std::string::npos);
        EXPECT_NE(printed.find("Stat Equal"), std::string::npos);
        EXPECT_EQ(choosers.size(), 1);
        FileConnection out(file);
        EXPECT_EQ(out.count("PrinterCore"), 1);
        EXPECT_EQ(out.count("PrinterConf"), 1);
        EXPECT_EQ(out.count("quickslicerprofile"), 1);
        EXPECT_EQ(out.count("detailedslicerprofile"), 1);
        // The left join keeps a project without a parent in the result, and ifnull turns its
        // missing parent name into "". An inner join would return no row for ChangeMe.
        EXPECT_EQ(out.scalar(QString("SELECT ifnull(p.Name, '') FROM slicerproject s LEFT JOIN slicerproject p ON p.PK "
                                     "= s.FK_parentproject WHERE s.Name = '%1'")
                                 .arg(c.storedName))
                      .toString(),
                  c.storedParent);
    }
    // First, Child and ChangeMe.
    EXPECT_EQ(FileConnection(file).count("slicerproject"), 3);

    // a new file takes the project at the top level whatever the chooser still holds
    ASSERT_GT(dialog->exportTreeWidget->topLevelItemCount(), 0);
    // Leaves an item of the previous file current in the chooser. Its key means nothing in the new
    // file, so using it as the parent would link Fresh to a wrong or missing project.
    dialog->exportTreeWidget->setCurrentItem(dialog->exportTreeWidget->topLevelItem(0));
    choosers.clear();
    answerer.answers = {QMessageBox::Yes};
    exportTo(fileIn("fresh.db"), "Fresh");
    EXPECT_TRUE(choosers.isEmpty());
    EXPECT_EQ(FileConnection(fileIn("fresh.db"))
                  .scalar("SELECT count(*) FROM slicerproject WHERE Name = 'Fresh' AND FK_parentproject IS NULL")
                  .toInt(),
              1);
}

TEST_F(ProjectExchange, AProfileWithoutAChecksumIsNeverTakenForAnother)
{
    // With no checksum there is nothing to recognise the profile by, so two exports must write it
    // twice, while the printer, found by other data, is still shared.
    ASSERT_TRUE(exec("UPDATE quickslicerprofile SET sha1 = NULL WHERE PK = 1"));
    loadProfiles(1, "", 0);
    const QString file = fileIn("nosum.db");
    // One Yes is enough for both exports, because the second finds the file in place and has
    // nothing to ask.
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "A");
    exportTo(file, "B");
    EXPECT_EQ(writes, (QStringList{"quick|Fine|fine layers", "quick|Fine|fine layers"}));
    FileConnection out(file);
    EXPECT_EQ(out.count("quickslicerprofile"), 2);
    EXPECT_EQ(out.count("PrinterCore"), 1);
    EXPECT_EQ(out.count("slicerproject"), 2);
}

TEST_F(ProjectExchange, TheClosingMessageNamesAFileWhoseChoiceIsCancelled)
{
    const QString first = fileIn("first.db");
    const QString second = fileIn("second.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(first, "One");
    answerer.answers = {QMessageBox::Yes};
    exportTo(second, "Two");
    answerer.boxes.clear();
    choosers.clear();
    const int projects = count("SELECT count(*) FROM slicerproject");
    // Counts openings of the import chooser. The increment stands behind the comparison, so the
    // parent chooser that opens in between does not count, and the second opening belongs to the
    // second file.
    int projectChoices = 0;
    // the second file's project chooser is cancelled
    answerer.otherModal = [&](QWidget* modal) {
        if (modal == dialog->importProjectDialog && ++projectChoices == 2) {
            static_cast<QDialog*>(modal)->reject();
            choosers << "import:cancelled";
            return true;
        }
        return answerModal(modal);
    };
    importFrom({first, second}, "One", "", "Imported");
    // The parent chooser of the first file lists nothing because the main database has no project
    // yet. No parent chooser follows the cancelled one, so the second file is given up at that
    // point.
    EXPECT_EQ(choosers, (QStringList{"import:One", "export:", "import:cancelled"}));
    // The message gives both results: one project came in, and the file left out is named with its
    // path and the reason. Cancelling the second file must not undo the first import, which the
    // counts below confirm.
    EXPECT_EQ(boxes(), QStringList{"Import project|Projects imported: 1.\nNot imported:\n" + second + ": no project chosen"});
    EXPECT_EQ(count("SELECT count(*) FROM slicerproject"), projects + 1);
    EXPECT_EQ(count("SELECT count(*) FROM slicerproject WHERE Name = 'Imported'"), 1);
}

TEST_F(ProjectExchange, EveryRoadOutLeavesTheFileAsItWas)
{
    const QString file = fileIn("kept.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "Kept");
    ASSERT_EQ(boxes().last(), "Export project|Project successfully exported");
    // a second printer with its own profile: the export must insert rows before the chooser
    loadProfiles(2, "bbbb", 0);
    // arrange sets up one way to fail and expected lists the boxes it must show. An empty list
    // means that the export stops without a message, as after a cancel.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QStringList expected;
    } cases[] = {
        {"chooser cancelled", [this] { cancelParent = true; }, {}},
        {"name cancelled", [this] { cancelInput = true; }, {}},
        {"camera refused",
         [&file] {
             FileConnection(file).exec("CREATE TRIGGER refuse BEFORE INSERT ON projectcamera BEGIN SELECT "
                                       "RAISE(ABORT, 'refused'); END");
         },
         {"Save Project|DB issue dao.SaveProject_Cameras"}},
        {"profile write refused", [this] { refuseWrite = true; }, {}},
        {"configuration table missing",
         [&file] { FileConnection(file).exec("ALTER TABLE PrinterConf RENAME TO PrinterConfGone"); },
         {"Export project|DB issue daoPc.LoadByName"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before arrange runs, so that each case fails for its own reason and not because
        // of the previous one.
        cancelParent = cancelInput = refuseWrite = false;
        c.arrange();
        // The snapshot is taken after arrange, because a trigger or a renamed table belongs to the
        // state the export must preserve. The inner block closes this connection before the bytes
        // are read and the export starts.
        QStringList before;
        {
            FileConnection out(file);
            before = rowsOf(&out.db(), tablesOf(&out.db()));
        }
        const std::string bytes = readFileBytes(file.toStdString());
        answerer.boxes.clear();
        exportTo(file, "Lost");
        EXPECT_EQ(boxes(), c.expected);
        FileConnection out(file);
        EXPECT_EQ(rowsOf(&out.db(), tablesOf(&out.db())), before);
        // Stricter than the row comparison: it also catches changes outside the tables' rows, such
        // as an added index or a rewritten page. The rows are compared as well because they show
        // what differs.
        EXPECT_EQ(readFileBytes(file.toStdString()), bytes);
        // Undoes the arrangement for the next case. The trigger is dropped in every round, which
        // IF EXISTS makes harmless, while the table can only be renamed back where it was renamed.
        out.exec("DROP TRIGGER IF EXISTS refuse");
        if (QString(c.what) == "configuration table missing")
            out.exec("ALTER TABLE PrinterConfGone RENAME TO PrinterConf");
    }
    // The connection the export registers under this name must be removed on every one of these
    // exits; a leftover would keep the file open and clash with the next export.
    EXPECT_FALSE(QSqlDatabase::contains("Export project"));
}

TEST_F(ProjectExchange, AFileThatIsNoDatabaseOrCannotBeWrittenKeepsItsBytes)
{
    const QString garbage = fileIn("garbage.db");
    // 4096 bytes of x do not start with SQLite's file header, so the file exists, no question
    // about a new one is due, and the failure comes from reading it.
    writeFileBytes(garbage.toStdString(), std::string(4096, 'x'));
    exportTo(garbage, "X");
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_FALSE(boxes().join("\n").contains("successfully"));
    EXPECT_EQ(readFileBytes(garbage.toStdString()), std::string(4096, 'x'));

    // The second half needs a valid database that can be read but not written, so that the export
    // gets past opening it and fails later.
    const QString locked = schemaFileNamed("locked.db");
    if (!setImmutable(locked.toStdString(), true))
        GTEST_SKIP() << "the file system keeps no immutable attribute";
    const std::string bytes = readFileBytes(locked.toStdString());
    answerer.boxes.clear();
    exportTo(locked, "X");
    // Cleared straight after the export and before the checks, since an immutable file cannot be
    // deleted when the working folder is cleaned up.
    setImmutable(locked.toStdString(), false);
    EXPECT_FALSE(boxes().join("\n").contains("successfully")) << boxes().join("\n").toStdString();
    EXPECT_GE(boxes().size(), 1);
    EXPECT_EQ(readFileBytes(locked.toStdString()), bytes);
}

TEST_F(ProjectExchange, TheDialogsProfileSaveThatWritesNothingStopsTheExport)
{
    dialog->profileWriter = nullptr;  // the slicer dialogs' own save
    const QString file = schemaFileNamed("plain.db");
    // This connection stays open beside the export's own. The trigger is an ordinary one, stored
    // in the file, because a TEMP trigger would exist for this connection alone and the export
    // would never meet it.
    FileConnection before(file);
    // the file itself refuses detailed profiles (the export writes through a connection of its own)
    ASSERT_TRUE(before.exec("CREATE TRIGGER refuse BEFORE INSERT ON detailedslicerprofile "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList rows = rowsOf(&before.db(), tablesOf(&before.db()));
    exportTo(file, "X");
    ASSERT_FALSE(boxes().isEmpty());
    // Only the last box is compared, since the dialog's save may report the refusal itself before
    // the export gives its own message.
    EXPECT_EQ(boxes().last(), "Export project|DB issue SaveProfile_Insert");
    EXPECT_FALSE(boxes().join("\n").contains("successfully")) << boxes().join("\n").toStdString();
    EXPECT_EQ(rowsOf(&before.db(), tablesOf(&before.db())), rows);
}

TEST_F(ProjectExchange, ARoundTripGivesTheTabsMeshesAndCamerasLinkedToTheMainFilesOwnProfiles)
{
    const QString file = fileIn("round.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "Trip");
    ASSERT_EQ(boxes().last(), "Export project|Project successfully exported");
    // Saves the same plate into the main file, which gives the round trip something to be compared
    // with: Back must hold what Tab holds.
    const qulonglong tabKey = saveAs("Tab", nullptr);
    ASSERT_NE(tabKey, 0u);
    answerer.boxes.clear();
    writes.clear();
    // Counted before the import to show that it adds neither a printer nor a quick profile when
    // the main file has them already.
    const int printers = count("SELECT count(*) FROM PrinterCore");
    const int profiles = count("SELECT count(*) FROM quickslicerprofile");
    pngName = "project-import";
    LogCapture output;
    importFrom({file}, "Trip", "Tab", "Back");
    const std::string printed = output.text();
    EXPECT_EQ(boxes(), QStringList{"Import project|Project successfully imported"});
    EXPECT_EQ(choosers, (QStringList{"import:Trip", "export:Tab"}));
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_NE(printed.find(" Existing quickslice profile found in existing DB"), std::string::npos);
    EXPECT_NE(printed.find(" Existing detailedslice profile found in exportDB"), std::string::npos);
    const qulonglong back = scalar("SELECT PK FROM slicerproject WHERE Name = 'Back'").toULongLong();
    ASSERT_NE(back, 0u);
    EXPECT_EQ(scalar(QString("SELECT FK_parentproject FROM slicerproject WHERE PK = %1").arg(back)).toULongLong(),
              tabKey);
    EXPECT_EQ(meshRows(db, back), meshRows(db, tabKey));
    EXPECT_EQ(meshRows(db, back).size(), 2);
    EXPECT_EQ(cameraRows(db, back), cameraRows(db, tabKey));
    // Key 1 is the main file's own profile from SetUp. The link must point there, whatever key the
    // profile has in the other file.
    EXPECT_EQ(scalar(QString("SELECT FK_quickslicerprofile FROM mapslicerprojectquickslicerprofile WHERE "
                             "FK_slicerproject = %1").arg(back)).toInt(), 1);
    EXPECT_EQ(scalar(QString("SELECT FK_detailedslicerprofile FROM mapslicerprojectdetailedslicerprofile WHERE "
                             "FK_slicerproject = %1").arg(back)).toInt(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM PrinterCore"), printers);
    EXPECT_EQ(count("SELECT count(*) FROM quickslicerprofile"), profiles);
    expectNoOpenTransaction();
    EXPECT_FALSE(QSqlDatabase::contains("Import project"));
}

TEST_F(ProjectExchange, AProjectOfAnotherFileBringsItsPrinterAndProfileOnce)
{
    // The keys used in this file (7, 4, 9, 3 and 5) are chosen apart from the main file's 1 and 2,
    // so a key carried over without translation would show up as a wrong or missing link.
    const QString file = schemaFileNamed("other.db");
    {
        FileConnection other(file);
        for (const char* s :
             {"INSERT INTO PrinterCore(PK, Brand, Name, volumeX) VALUES (7, 'Zeta', 'Z1', 321)",
              "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (4, 'ZB', 'zb', 7)",
              "INSERT INTO quickslicerprofile(PK, name, description, sha1, FK_PRINTERCONF) VALUES (9, 'ZQ', 'zq', "
              "'zzzz', 4)",
              "INSERT INTO slicerproject(PK, Name) VALUES (3, 'Parent')",
              "INSERT INTO slicerproject(PK, Name, FK_parentproject) VALUES (5, 'Sub', 3)",
              "INSERT INTO mapslicerprojectquickslicerprofile(FK_slicerproject, FK_quickslicerprofile) VALUES (5, 9)",
              "INSERT INTO projectcamera(FK_slicerproject, Name, positionX) VALUES (5, 'Top_Cam', 3.5)"})
            ASSERT_TRUE(other.exec(s));
        // one slice's statistics stored for the file's profile
        DAOStats::StatEntry entry;
        // Makes one statistics entry with one value and a log, stored for profile 9, so the test
        // can see whether statistics follow the profile when it is copied.
        entry.core.append({"Layers", "", "42"});
        entry.logs = "sliced";
        qulonglong linkKey = 0, entryKey = 0;
        ASSERT_EQ(DAOStats::SaveStats_QuickSlice(&other.db(), 9, entry, linkKey, entryKey), 0);
    }
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        answerer.boxes.clear();
        writes.clear();
        importFrom({file}, "Sub", "", QString("Imported%1").arg(run));
        EXPECT_EQ(boxes(), QStringList{"Import project|Project successfully imported"});
        // Each import opens two choosers, the project's and the parent's, and the list is not
        // cleared between the runs. The project chooser is thus entry 0 in run 1 and entry 2 in
        // run 2.
        EXPECT_EQ(choosers.at(2 * run - 2), "import:Parent,Sub");  // sub-projects listed
        // the first run copies, the second links the copy
        EXPECT_EQ(writes, run == 1 ? QStringList{"quick|ZQ|zq"} : QStringList{});
    }
    // no parent chosen: both at the top level, the second not under the first
    EXPECT_EQ(count("SELECT count(*) FROM slicerproject WHERE Name LIKE 'Imported%' AND FK_parentproject IS NULL"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM PrinterCore WHERE Brand = 'Zeta' AND Name = 'Z1' AND volumeX = 321"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM PrinterConf WHERE Name = 'ZB'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM quickslicerprofile WHERE sha1 = 'zzzz'"), 1);
    // the statistics came with the copy only, not with the reuse
    QVector<DAOStats::StatEntry> entries;
    ASSERT_EQ(DAOStats::LoadStats_QuickSliceEntries(
                  db, scalar("SELECT PK FROM quickslicerprofile WHERE sha1 = 'zzzz'").toULongLong(), entries),
              0);
    // One entry after two imports. Had the second run, which only links the profile, brought the
    // statistics again, there would be two.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].logs, "sliced");
    // Both imported projects must point to the same profile, so the number of different keys is 1
    // although there are two links.
    EXPECT_EQ(count("SELECT count(DISTINCT l.FK_quickslicerprofile) FROM mapslicerprojectquickslicerprofile l JOIN "
                    "slicerproject s ON s.PK = l.FK_slicerproject WHERE s.Name LIKE 'Imported%'"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM projectcamera c JOIN slicerproject s ON s.PK = c.FK_slicerproject WHERE "
                    "s.Name LIKE 'Imported%' AND c.Name = 'Top_Cam' AND c.positionX = 3.5"),
              2);
    expectNoOpenTransaction();
}

TEST_F(ProjectExchange, AnImportThatStopsLeavesTheMainFileAsItWas)
{
    const QString file = fileIn("source.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "Source");
    ASSERT_EQ(boxes().last(), "Export project|Project successfully exported");
    {
        // a printer the main file lacks, so profiles are copied before the stop
        FileConnection out(file);
        // Printers are matched by name among other things, so the renamed one is not found in the
        // main file and its profiles have to be copied. The stops below then come when rows may
        // already have been written, and a missing rollback would show.
        ASSERT_TRUE(out.exec("UPDATE PrinterCore SET Name = 'Renamed'"));
    }
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QStringList expected;
    } cases[] = {
        {"file dialog cancelled", [this] { chosenFiles.clear(); }, {}},
        {"parent chooser cancelled", [this] { cancelParent = true; }, {}},
        {"name cancelled", [this] { cancelInput = true; }, {}},
        {"profile write refused", [this] { refuseWrite = true; }, {}},
        {"mesh refused",
         [this] {
             // A TEMP trigger acts on the main connection, through which the import writes, but is
             // not stored in the main file.
             exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON meshconf BEGIN SELECT RAISE(ABORT, 'refused'); END");
         },
         {"Save Project|DB issue dao.SaveProject_Meshes"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        cancelParent = cancelInput = refuseWrite = false;
        // The default choice is set before arrange, because the first case works by emptying it.
        chosenFiles = QStringList{file};
        const QStringList before = rowsOf(db, tablesOf(db));
        answerer.boxes.clear();
        c.arrange();
        const QStringList files = chosenFiles;
        importName = "Source";
        parentName.clear();
        nextText = "Lost";
        chosenFiles = files;
        dialog->importProject();
        EXPECT_EQ(boxes(), c.expected);
        EXPECT_EQ(rowsOf(db, tablesOf(db)), before);
        // The trigger lives as long as the connection, so it has to be dropped before the next
        // case.
        exec("DROP TRIGGER IF EXISTS refuse");
        expectNoOpenTransaction();
    }
    EXPECT_FALSE(QSqlDatabase::contains("Import project"));
}

TEST_F(ProjectExchange, AnOlderFileIsReadThroughAnUpgradedCopyThatGoesAfterwards)
{
    const QString file = schemaFileNamed("beta.db");
    {
        FileConnection old(file);
        // the last upgrade step adds wipetower.mesh; without it the file is what that step starts from
        ASSERT_TRUE(old.exec("ALTER TABLE wipetower DROP COLUMN mesh"));
        // The version text decides whether a file counts as old, so it has to go back together
        // with the column dropped above.
        ASSERT_TRUE(old.exec("UPDATE DbVersion SET Version = 'BETA_13'"));
        ASSERT_TRUE(old.exec("INSERT INTO slicerproject(PK, Name) VALUES (2, 'Old')"));
        ASSERT_TRUE(old.exec("INSERT INTO projectcamera(FK_slicerproject, Name, positionZ) VALUES (2, 'Side_Cam', 9)"));
    }
    const std::string bytes = readFileBytes(file.toStdString());
    // The same file is offered twice. No must leave the main file without a new project, Yes must
    // add exactly one, and the question has to come both times because the file itself is never
    // upgraded.
    struct Case {
        QMessageBox::StandardButton answer;
        bool imported;
    } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imported);
        answerer.boxes.clear();
        answerer.answers = {c.answer};
        const int projects = count("SELECT count(*) FROM slicerproject");
        importFrom({file}, "Old", "", "FromBeta");
        ASSERT_FALSE(boxes().isEmpty());
        EXPECT_EQ(boxes().first(),
                  "Old DB version found|The version of the provided DB is an older version that this version does "
                  "not support. Can we upgrade it in a temporary DB to allow the import ?");
        EXPECT_EQ(count("SELECT count(*) FROM slicerproject"), projects + (c.imported ? 1 : 0));
        // The upgrade may only change the temporary copy. The bytes are the same after both
        // answers, and the copy beside the file, beta_0.db, must be gone as well.
        EXPECT_EQ(readFileBytes(file.toStdString()), bytes);
        EXPECT_FALSE(QFile::exists(fileIn("beta_0.db")));
        expectNoOpenTransaction();
    }
    // One camera in total: the declined round stored none and the accepted one stored the old
    // file's.
    EXPECT_EQ(count("SELECT count(*) FROM projectcamera WHERE Name = 'Side_Cam' AND positionZ = 9"), 1);
}

TEST_F(ProjectExchange, ANewerFileIsSkippedLikeOneThatDoesNotOpen)
{
    const QString newer = schemaFileNamed("newer.db");
    {
        FileConnection f(newer);
        // A version this program does not know as one of its older ones, so there is no upgrade
        // path and no question to ask.
        ASSERT_TRUE(f.exec("UPDATE DbVersion SET Version = 'R9_0_0'"));
        ASSERT_TRUE(f.exec("INSERT INTO slicerproject(PK, Name) VALUES (1, 'Future')"));
    }
    const int projects = count("SELECT count(*) FROM slicerproject");
    importFrom({newer}, "Future", "", "X");
    // The version is checked before any project is offered, so no chooser opens although the file
    // holds a project.
    EXPECT_TRUE(choosers.isEmpty());
    EXPECT_EQ(boxes(), QStringList{"Import project|No project imported.\nNot imported:\n" + newer
                                   + ": the DB is of a newer version (R9_0_0) than this product reads"});
    EXPECT_EQ(count("SELECT count(*) FROM slicerproject"), projects);
}

TEST_F(ProjectExchange, AProjectWhoseMeshLinkNamesAMissingRowStaysOutAndIsNamed)
{
    const QString file = fileIn("dangling.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "Trip");
    ASSERT_EQ(boxes().last(), "Export project|Project successfully exported");
    {
        FileConnection out(file);
        ASSERT_TRUE(out.exec("UPDATE PrinterCore SET Name = 'Elsewhere'"));  // its profiles would be copied
        // Removes the mesh row but keeps the link to it. The smallest linked key is taken so that
        // the row is certain to belong to the project, which still has its second mesh.
        ASSERT_TRUE(out.exec("DELETE FROM meshconf WHERE PK = (SELECT min(FK_meshconf) FROM mapslicerprojectmeshconf)"));
        // a file of an older program without a lookup index: reading it adds none
        ASSERT_TRUE(out.exec("DROP INDEX lookupidx_project_meshconf"));
    }
    // Read after the changes above and once their connection is closed, so that these bytes are
    // the state the import gets to see.
    const std::string bytes = readFileBytes(file.toStdString());
    const QStringList before = rowsOf(db, tablesOf(db));
    answerer.boxes.clear();
    importFrom({file}, "Trip", "", "Back");
    // Here the message names the project and not the file path, because the file opened and a
    // project was chosen before the fault was found.
    EXPECT_EQ(boxes(), QStringList{"Import project|No project imported.\nNot imported:\n"
                                   "Trip: a mesh of the project is missing from its DB file"});
    EXPECT_EQ(rowsOf(db, tablesOf(db)), before);
    // the chosen file was only read
    EXPECT_EQ(readFileBytes(file.toStdString()), bytes);
    expectNoOpenTransaction();
}

TEST_F(ProjectExchange, TheHiddenQuickDialogCopiesAWholeProfileOrNothing)
{
    // a whole quick profile, loaded in the viewer's quick dialog and exported through its save
    const StoredQuickProfile source = storeQuickProfile(*db, "Whole", "every section", 1);
    ASSERT_NE(source.key, 0u);
    QCryptographicHash viewerHash(QCryptographicHash::Sha1);
    // The profile is really loaded into the widgets here, since the dialog's own save takes its
    // values from them. Setting the fields through loadProfiles alone would not be enough.
    ASSERT_EQ(viewer->quickSliceDialog->Profile_Load(*db, source.key, viewerHash, true), 0);
    loadProfiles(source.key, source.sha1, 0);
    dialog->profileWriter = nullptr;  // the quick dialogs' own load and save, both ways
    const QString file = fileIn("hidden.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "Hidden");
    ASSERT_EQ(boxes().last(), "Export project|Project successfully exported");
    {
        FileConnection out(file);
        // Changes the file after the export so that its printer no longer matches the main one.
        // Without this the import would find the same checksum and link the source profile, and
        // nothing would be copied.
        ASSERT_TRUE(out.exec("UPDATE PrinterCore SET Name = 'Elsewhere'"));  // nothing to reuse
        EXPECT_EQ(out.scalar("SELECT sha1 FROM quickslicerprofile").toString(), source.sha1);
    }

    struct Case {
        const char* what;
        const char* refuse;  // a trigger of the main file, or null
        QStringList expected;
    } cases[] = {
        // first, while nothing is there to reuse; the sections stored before it must go too
        {"first-layer row refused",
         "CREATE TEMP TRIGGER refuse BEFORE INSERT ON quickslicerfirstlayer BEGIN SELECT RAISE(ABORT, 'refused'); END",
         {"DB Issue|SaveProfile_QuickConf: refused.", "Import project|DB issue qd.SaveProfile_Insert"}},
        {"copied", nullptr, {"Import project|Project successfully imported"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refuse != nullptr) {
            ASSERT_TRUE(exec(c.refuse));
        }
        const QStringList before = rowsOf(db, tablesOf(db));
        const int profiles = count("SELECT count(*) FROM quickslicerprofile");
        answerer.boxes.clear();
        // The case's text also serves as the project's name, which lets the query below find the
        // profile linked by this very import.
        importFrom({file}, "Hidden", "", c.what);
        EXPECT_EQ(boxes().join("\n").toStdString(), c.expected.join("\n").toStdString());
        if (c.refuse != nullptr) {
            // The refusal comes in the middle of a profile made of several tables, so equal
            // snapshots show that the parts already stored were taken back too.
            EXPECT_EQ(rowsOf(db, tablesOf(db)), before);
        } else {
            EXPECT_EQ(count("SELECT count(*) FROM quickslicerprofile"), profiles + 1);
            const qulonglong copy = scalar(QString("SELECT l.FK_quickslicerprofile FROM "
                                                   "mapslicerprojectquickslicerprofile l JOIN slicerproject s ON "
                                                   "s.PK = l.FK_slicerproject WHERE s.Name = '%1'")
                                               .arg(c.what))
                                        .toULongLong();
            ASSERT_NE(copy, 0u);
            // A copy and not a link: the main file now holds two profiles with the same checksum,
            // told apart by their printer.
            EXPECT_NE(copy, source.key);
            EXPECT_EQ(scalar(QString("SELECT c.Name FROM quickslicerprofile p JOIN PrinterConf f ON f.PK = "
                                     "p.FK_PRINTERCONF JOIN PrinterCore c ON c.PK = f.FK_PRINTERCORE WHERE p.PK = %1")
                                 .arg(copy))
                          .toString(),
                      "Elsewhere");
            EXPECT_EQ(scalar(QString("SELECT sha1 FROM quickslicerprofile WHERE PK = %1").arg(copy)).toString(),
                      source.sha1);
            // the copy loads back whole, to the source's checksum
            answerer.boxes.clear();
            QString loaded;
            EXPECT_EQ(loadQuickProfile(*db, copy, loaded), 0);
            EXPECT_EQ(loaded, source.sha1);
            EXPECT_TRUE(answerer.boxes.empty()) << boxes().join("\n").toStdString();
        }
        exec("DROP TRIGGER IF EXISTS refuse");
        expectNoOpenTransaction();
        EXPECT_FALSE(QSqlDatabase::contains("Import project"));
    }
}

TEST_F(ProjectExchange, TheDetailedDialogsCopyAWholeDetailedProfileBothWays)
{
    // a whole detailed profile, loaded in the viewer's detailed dialog and exported through its save
    const qulonglong sourceKey = storeDetailedProfile(*db, "WholeRanges", "every range", 1);
    ASSERT_NE(sourceKey, 0u);
    SliceDialog* detailed = viewer->sliceDialog;
    // The order matters: the printer is selected first, then its configuration, then the profile,
    // and only then is the profile loaded from these selections.
    detailed->printerTable->model->select();
    detailed->printerTable->selectRecord(1);
    detailed->printerConfTable->selectRecord(1);
    detailed->detailedProfileTable->model->select();
    detailed->detailedProfileTable->selectRecord(qlonglong(sourceKey));
    detailed->SliceLoadProfile(true);
    ASSERT_TRUE(detailed->currentPkValid);
    loadProfiles(0, "", sourceKey);
    const QString sourceSha1 = scalar(QString("SELECT sha1 FROM detailedslicerprofile WHERE PK = %1").arg(sourceKey))
                                   .toString();
    // A SHA-1 sum has 160 bits and is written as 40 hex digits. This makes sure that a real
    // checksum was stored before it is compared with the copies.
    ASSERT_EQ(sourceSha1.size(), 40);
    const auto rangesOf = [](QSqlDatabase* in, qulonglong key) {
        QSqlQuery q(*in);
        q.exec(QString("SELECT count(*) FROM mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = %1").arg(key));
        // -1 for a query that gives no row, a value that no real count can equal.
        return q.next() ? q.value(0).toInt() : -1;
    };
    const int ranges = rangesOf(db, sourceKey);
    // With no ranges in the source the later comparisons would hold as 0 equals 0 and prove
    // nothing.
    ASSERT_GT(ranges, 0);

    dialog->profileWriter = nullptr;  // the detailed dialogs' own load and save, both ways
    const QString file = fileIn("hidden-detailed.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "Ranges");
    ASSERT_EQ(boxes().last(), "Export project|Project successfully exported");
    {
        FileConnection out(file);
        EXPECT_EQ(out.scalar("SELECT Name || '/' || sha1 FROM detailedslicerprofile").toString(),
                  "WholeRanges/" + sourceSha1);
        // No condition on the profile is needed, as the exported file holds a single detailed
        // profile.
        EXPECT_EQ(out.scalar("SELECT count(*) FROM mapdetailedslicertoslicer").toInt(), ranges);
        ASSERT_TRUE(out.exec("UPDATE PrinterCore SET Name = 'Elsewhere'"));  // nothing to reuse
    }

    const int profiles = count("SELECT count(*) FROM detailedslicerprofile");
    answerer.boxes.clear();
    importFrom({file}, "Ranges", "", "Back");
    EXPECT_EQ(boxes(), QStringList{"Import project|Project successfully imported"});
    EXPECT_EQ(count("SELECT count(*) FROM detailedslicerprofile"), profiles + 1);
    const qulonglong copy = scalar("SELECT l.FK_detailedslicerprofile FROM mapslicerprojectdetailedslicerprofile l "
                                   "JOIN slicerproject s ON s.PK = l.FK_slicerproject WHERE s.Name = 'Back'")
                                .toULongLong();
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, sourceKey);
    EXPECT_EQ(scalar(QString("SELECT sha1 FROM detailedslicerprofile WHERE PK = %1").arg(copy)).toString(), sourceSha1);
    EXPECT_EQ(rangesOf(db, copy), ranges);
    expectNoOpenTransaction();
    EXPECT_FALSE(QSqlDatabase::contains("Import project"));
}

TEST_F(ProjectExchange, ACopiedProfilesCommandsAreKeptOnlyWhenTheUserSaysSo)
{
    // a quick profile with an enabled post-processing row, exported with the tab's project
    const StoredQuickProfile source = storeQuickProfile(*db, "Commands", "runs a script", 1, [](QuickSliceDialog& d) {
        // Fills one row of the post-processing table before the profile is stored. Cell 0 is the
        // enabled mark that is read back later, and cells 1 and 3 reappear in the question as
        // "Upload: up.sh".
        QTableWidget* table = d.globalEntry.gcodePPDialog->ui.tableWidget;
        table->setRowCount(1);
        const char* cells[] = {"Y", "Upload", "u", "up.sh"};
        for (int c = 0; c < 4; ++c)
            table->setItem(0, c, new QTableWidgetItem(cells[c]));
    });
    ASSERT_NE(source.key, 0u);
    QCryptographicHash viewerHash(QCryptographicHash::Sha1);
    ASSERT_EQ(viewer->quickSliceDialog->Profile_Load(*db, source.key, viewerHash, true), 0);
    loadProfiles(source.key, source.sha1, 0);
    dialog->profileWriter = nullptr;
    const QString file = fileIn("commands.db");
    answerer.answers = {QMessageBox::Yes};
    exportTo(file, "Scripted");
    ASSERT_EQ(boxes().last(), "Export project|Project successfully exported");
    {
        FileConnection out(file);
        ASSERT_TRUE(out.exec("UPDATE PrinterCore SET Name = 'Elsewhere'"));  // nothing to reuse
    }
    const QString question = "Imported commands|The imported profile runs these commands after each slice:\n\n"
                             "Upload: up.sh\n\nKeep them enabled ?";
    const QString copies = "SELECT count(*) FROM quickslicerprofile WHERE name = 'Commands'";
    // Reads the mark as a user would get it: finds the profile linked to the imported project,
    // loads it into a fresh dialog and takes the first cell of its table. A missing row gives an
    // empty string, which matches neither Y nor N.
    const auto enabledOfCopy = [this](const QString& project) {
        const qulonglong copy = scalar(QString("SELECT l.FK_quickslicerprofile FROM mapslicerprojectquickslicerprofile l "
                                               "JOIN slicerproject s ON s.PK = l.FK_slicerproject WHERE s.Name = '%1'")
                                           .arg(project))
                                    .toULongLong();
        QuickSliceDialog loaded(nullptr, Qt::WindowFlags());
        prepareQuickProfileDialog(loaded, *db);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        EXPECT_EQ(loaded.Profile_Load(*db, copy, hash, true), 0);
        const QTableWidgetItem* item = loaded.globalEntry.gcodePPDialog->ui.tableWidget->item(0, 0);
        loaded.setModified(false);
        return item != nullptr ? item->text() : QString();
    };

    // The cases build on each other and must stay in this order. Counting profiles named Commands,
    // the main file starts with 1, goes to 2 and 3 with the two refusals and to 4 with the first
    // Yes, and stays at 4 when the last import links that copy.
    struct Case {
        const char* project;
        QMessageBox::StandardButton answer;
        bool asked;     // the copy's commands are asked about
        int newCopies;  // quick profiles the import adds
        const char* enabled;
    } cases[] = {
        // No: stored disabled under another checksum, so the next import copies it again
        {"No 1", QMessageBox::No, true, 1, "N"},
        {"No 2", QMessageBox::No, true, 1, "N"},
        // Yes: stored as in the source, so the next import links that copy and asks nothing
        {"Yes 1", QMessageBox::Yes, true, 1, "Y"},
        {"Yes 2", QMessageBox::Yes, false, 0, "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        const int before = count(copies);
        answerer.boxes.clear();
        answerer.answers = {c.answer};
        importFrom({file}, "Scripted", "", c.project);
        // contains looks for a box with exactly this text, so the commands shown to the user are
        // checked along with whether the question came at all.
        EXPECT_EQ(boxes().contains(question), c.asked) << boxes().join("\n").toStdString();
        EXPECT_EQ(boxes().last(), "Import project|Project successfully imported");
        EXPECT_EQ(count(copies), before + c.newCopies);
        EXPECT_EQ(enabledOfCopy(c.project), c.enabled);
    }
}

TEST_F(ProjectExchange, NoFileNoTabOrNoNewFileWritesNothing)
{
    const QString file = fileIn("never.db");
    // Each case ends before a file is made. The boxes show how far it got: no box after a
    // cancelled file dialog, the question alone when it is declined, and the question plus an
    // error when the template is missing.
    struct Case {
        const char* what;
        QStringList files;
        bool otherTab;
        QMessageBox::StandardButton answer;
        QString templateName;
        QStringList expected;
    } cases[] = {
        {"file dialog cancelled", {}, false, QMessageBox::No, templateFile, {}},
        {"new file declined", {file}, false, QMessageBox::No, templateFile,
         {"Export project|Do you want to create a new empty DB ?"}},
        {"template missing", {file}, false, QMessageBox::Yes, fileIn("missing-template.db"),
         {"Export project|Do you want to create a new empty DB ?", "Export project|Cannot copy the Template DB to the file"}},
        {"no plate viewer tab", {file}, true, QMessageBox::No, templateFile,
         {"Export project|Please select a tab containing the project you want to export"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other tab stays in front from here on, so this case has to be the last.
        if (c.otherTab) {
            auto* other = new QWidget;
            window.tabs->addTab(other, "Other");
            window.tabs->setCurrentWidget(other);
        }
        answerer.boxes.clear();
        answerer.answers = {c.answer};
        dialog->preferences->ui->templateDatabase->setText(c.templateName);
        chosenFiles = c.files;
        nextText = "X";
        dialog->exportProject();
        EXPECT_EQ(boxes(), c.expected);
        // Holds for the missing template too: although the user said Yes, a failed copy must not
        // leave an empty or partial file.
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(writes.isEmpty());
    }
}

// A relative template name is the installed seed's, whatever folder the program was started
// from: a stray TemplateDB.db there is never copied into a new export file.
TEST(ExportTemplate, ARelativeNameIsTheInstalledTemplate) {
    GuiTestEnv env("export-template");
    // the test programs' resource folder is the working folder, the seeds in its seed/
    QDir().mkpath(QString::fromStdString(env.work + "/seed"));
    // The two files differ in content, so the bytes of the exported file tell which one was
    // copied. They need not be databases, as this step only copies.
    writeFileBytes(env.work + "/seed/TemplateDB.db", "installed");
    writeFileBytes(env.work + "/TemplateDB.db", "stray");
    const QString name = templateDatabaseName(nullptr);
    EXPECT_EQ(name.toStdString(), env.work + "/seed/TemplateDB.db");
    const std::string target = env.root + "/export.db";
    ModalAnswerer answerer({QMessageBox::Yes});
    // 1 reports that a new file was made, while the failing call below returns -1.
    EXPECT_EQ(prepareExportFile(nullptr, "Export", QString::fromStdString(target), name), 1);
    EXPECT_EQ(readFileBytes(target), "installed");

    // a template that cannot be read to its end (a folder) leaves no file behind
    answerer.answers = {QMessageBox::Yes};
    const std::string failed = env.root + "/failed.db";
    EXPECT_EQ(prepareExportFile(nullptr, "Export", QString::fromStdString(failed),
                                QString::fromStdString(env.work + "/seed")),
              -1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(failed)));
    // A copy in progress goes by a name ending in .part, and hidden files are listed too, so an
    // unfinished copy cannot go unnoticed.
    EXPECT_EQ(
        QDir(QString::fromStdString(env.root)).entryList({"*.part"}, QDir::Files | QDir::Hidden),
        QStringList());
}
