// Adaptive profile import from another database file: the read-only chooser, the quick
// profiles a profile uses brought over first (reused by checksum, or copied with their printer
// and bundle) under the working file's keys, the duplicate test, the three actions and their
// one transaction each, and the release of the connection and the copy.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QBoxLayout>
#include <QCryptographicHash>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "adaptive/AdaptiveProfileTable.h"
#include "adaptive/AdaptiveSliceDialog.h"
#include "app/GCodePPDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "projects/ImportDBAdaptiveSlicer.h"
#include "projects/StoredQuickProfile.h"
#include "store/DAOAdaptiveSlicer.h"
#include "support/LogCapture.h"
#include "support/FileConnection.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/TestPaths.h"
#include "tests/store/OtherConnectionLock.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_quickSlice.h"

namespace {

const QString kName = "Import AdaptiveSlicer Profile";

QStringList columnOf(QSqlDatabase& db, const QString& query)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec(query);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

int countOf(QSqlDatabase& db, const QString& query) { return columnOf(db, query).value(0, "-1").toInt(); }

// Every table's row count, "table=n".
QStringList countsOf(QSqlDatabase& db)
{
    QStringList out;
    for (const QString& t :
         columnOf(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
        out << t + "=" + QString::number(countOf(db, "SELECT count(*) FROM \"" + t + "\""));
    return out;
}

// What the first layer and each range of the profile `name` name, "Brand Name/bundle/quick",
// first layer first, then top and bottom ranges in order. A key that names no row of its own
// parents (a quick profile outside its bundle, a bundle outside its printer) gives no line.
QStringList quickNamesOf(QSqlDatabase& db, const QString& name, qlonglong bundle)
{
    const QString profile = QString("(SELECT PK FROM adaptativesliceprofile WHERE Name = '%1' AND FK_printerconf = %2)")
                                .arg(name)
                                .arg(bundle);
    QStringList out = columnOf(db, "SELECT pc.Brand || ' ' || pc.Name || '/' || c.Name || '/' || q.name "
                                   "FROM adaptativesliceprofile a JOIN quickslicerprofile q ON q.PK = "
                                   "a.PK_firstlayer_quickprofile JOIN printerconf c ON c.PK = q.FK_PRINTERCONF "
                                   "JOIN printercore pc ON pc.PK = c.FK_PRINTERCORE WHERE a.PK = " + profile);
    out << columnOf(db, "SELECT pc.Brand || ' ' || pc.Name || '/' || c.Name || '/' || q.name "
                        "FROM adaptativesliceprofilerange r JOIN quickslicerprofile q ON q.PK = r.FK_quicksliceprofile "
                        "AND q.FK_PRINTERCONF = r.FK_printerconf JOIN printerconf c ON c.PK = r.FK_printerconf AND "
                        "c.FK_PRINTERCORE = r.FK_printer JOIN printercore pc ON pc.PK = r.FK_printer "
                        "WHERE r.FK_adaptativeslicerprofile = " + profile + " AND r.Type IN (0, 1) ORDER BY r.Type, r.PK");
    // the first-layer row names the profile's first-layer quick profile
    const QStringList firstLayer = columnOf(db, "SELECT r.FK_quicksliceprofile FROM adaptativesliceprofilerange r "
                                                "JOIN adaptativesliceprofile a ON a.PK = r.FK_adaptativeslicerprofile "
                                                "WHERE r.Type = 2 AND r.FK_quicksliceprofile <> a.PK_firstlayer_quickprofile "
                                                "AND a.PK = " + profile);
    EXPECT_TRUE(firstLayer.isEmpty()) << name.toStdString();
    return out;
}

// A quick profile of the source as an adaptive profile names it.
struct QuickRef {
    qlonglong printer = 0;
    qlonglong bundle = 0;
    qlonglong quick = 0;
};

struct Range {
    double from, to, height;
    QuickRef quick;
};

// An adaptive profile stored straight into `db` under printer `printer` and bundle `bundle`.
qlonglong storeAdaptive(QSqlDatabase& db, const QString& name, qlonglong printer, qlonglong bundle, qlonglong firstLayer,
                        const std::vector<Range>& top, const std::vector<Range>& bottom)
{
    DAOAdaptiveProfileData profile;
    profile.name = name;
    profile.description = name + " text";
    profile.date = QDateTime::currentDateTimeUtc().toString("dd.MM.yyyy hh:mm:ss.zzz");
    profile.FK_printer = printer;
    profile.FK_printerconf = bundle;
    profile.PK_firstlayer_quickprofile = firstLayer;
    const auto rangesOf = [](const std::vector<Range>& list, int type) {
        DAOAdaptiveRanges out;
        for (const Range& r : list) {
            DAOAdaptiveRangeData d;
            d.type = type;
            d.from = r.from;
            d.to = r.to;
            d.layerHeight = r.height;
            d.FK_printer = r.quick.printer;
            d.FK_printerconf = r.quick.bundle;
            d.FK_quickslicerprofile = r.quick.quick;
            out.push_back(d);
        }
        return out;
    };
    DAOAdaptiveRanges t = rangesOf(top, AdaptiveTopRange), b = rangesOf(bottom, AdaptiveBottomRange);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qlonglong key = -1;
    EXPECT_EQ(DAOAdaptiveSlicer::SaveProfile_AdaptiveSlice(&db, profile, t, b, key, &hash), 0) << name.toStdString();
    return key;
}

// Deferred deletes run, then pending events.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processEventsFor(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void nozzle(QuickSliceDialog& d, const char* size) { d.globalEntry.ui->ExtruderNozzleSize->setText(size); }

// One enabled post-processing row.
void withCommand(QuickSliceDialog& d)
{
    nozzle(d, "0.5");
    QTableWidget* table = d.globalEntry.gcodePPDialog->ui.tableWidget;
    const char* row[4] = {"Y", "Strip", "s", "strip.sh"};
    table->setRowCount(1);
    for (int c = 0; c < 4; ++c)
        table->setItem(0, c, new QTableWidgetItem(row[c]));
}

class ImportDBAdaptiveSlicerTest : public ProjectWindowTest {
protected:
    ImportDBAdaptiveSlicerTest() : ProjectWindowTest("import-db-adaptive", true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        db = viewer->database;
        target = viewer->adaptiveSliceDialog;
        ASSERT_NE(target, nullptr);
        templateFile = QString::fromStdString(testSeedDir() + "/TemplateDB.db");
        // the working file: printer "B N" with the target bundle "T" and a bundle "C1" that
        // holds a profile equal to the source's Q1
        for (const char* s : {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'B', 'N')",
                              "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'T', 't', 1), "
                              "(2, 'C1', 'c1', 1)"}) {
            QSqlQuery q(*db);
            ASSERT_TRUE(q.exec(s)) << s;
        }
        workingQ1 = storeQuickProfile(*db, "Q1", "q1", 2);
        ASSERT_NE(workingQ1.key, 0u);
        answerer.otherModal = nullptr;
    }

    void TearDown() override
    {
        if (import)
            import->releaseDB();
        settle();
        target->setModified(false);
        answerer.answers.clear();
    }

    QString fileIn(const QString& name) const { return QString::fromStdString(env.work + "/") + name; }

    // The source, keyed apart from the working file: printer "B N" (5) with bundles C1 (7),
    // C2 (8) and C3 (10), printer "B2 M" (6) with bundle D1 (9). Q1 (C1) equals the working
    // Q1, Q2 (C1) runs a command, Q3 (D1) differs, Q4 (C3) equals Q1.
    // C1's adaptive profiles: A1 "Single quick" on Q1 only; A2 "Mixed" on Q1, Q2 and Q3; A3
    // "Same ranges" with A1's ranges on Q3; A4 "Q2 again" on Q2; A5 "Broken" whose first
    // layer names no quick profile. C2: B1 "Other bundle" on Q4, B2 "Q3 only".
    // Stored by the first test that asks (the quick profiles go through whole dialogs), then
    // copied: every test starts from the same file and the same keys.
    QString makeSource(const QString& name)
    {
        struct Made {
            QString file;  // empty until stored
            QString q1Sha1, q2Sha1;
            QuickRef q1, q2, q3;
            qlonglong a1 = -1, a2 = -1, a3 = -1, a4 = -1;
        };
        static Made made;
        if (made.file.isEmpty()) {
            const QString file =
                QString::fromStdString(scratchDir("import-db-adaptive-source") + "/source.db");
            const QString q1Sha1 = storeSource(file);
            if (HasFailure())
                return QString();
            made = {file, q1Sha1, q2Sha1, q1, q2, q3, a1, a2, a3, a4};
        }
        const QString file = fileIn(name);
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(made.file, file));
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        EXPECT_EQ(made.q1Sha1, workingQ1.sha1);
        q1 = made.q1;
        q2 = made.q2;
        q3 = made.q3;
        q2Sha1 = made.q2Sha1;
        a1 = made.a1;
        a2 = made.a2;
        a3 = made.a3;
        a4 = made.a4;
        return file;
    }
    // The source stored into `file`; Q1's checksum.
    QString storeSource(const QString& file)
    {
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(templateFile, file));
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        FileConnection source(file);
        source.exec("INSERT INTO PrinterCore(PK, Brand, Name) VALUES (5, 'B', 'N'), (6, 'B2', 'M')");
        source.exec("INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (7, 'C1', 'c1', 5), "
                    "(8, 'C2', 'c2', 5), (9, 'D1', 'd1', 6), (10, 'C3', 'c3', 5)");
        const StoredQuickProfile s1 = storeQuickProfile(source.db(), "Q1", "q1", 7);
        const StoredQuickProfile s2 = storeQuickProfile(source.db(), "Q2", "q2", 7, withCommand);
        const StoredQuickProfile s3 =
            storeQuickProfile(source.db(), "Q3", "q3", 9, [](QuickSliceDialog& d) { nozzle(d, "0.6"); });
        const StoredQuickProfile s4 = storeQuickProfile(source.db(), "Q4", "q4", 10);
        q1 = {5, 7, qlonglong(s1.key)};
        q2 = {5, 7, qlonglong(s2.key)};
        q3 = {6, 9, qlonglong(s3.key)};
        const QuickRef q4{5, 10, qlonglong(s4.key)};
        q2Sha1 = s2.sha1;
        const std::vector<Range> single = {{0, 45, 0.2, q1}, {45, 90, 0.1, q1}};
        a1 = storeAdaptive(source.db(), "Single quick", 5, 7, q1.quick, single, {{0, 90, 0.3, q1}});
        a2 = storeAdaptive(source.db(), "Mixed", 5, 7, q1.quick, {{0, 30, 0.2, q2}, {30, 90, 0.15, q3}},
                           {{0, 90, 0.25, q2}});
        a3 = storeAdaptive(source.db(), "Same ranges", 5, 7, q3.quick, {{0, 45, 0.2, q3}, {45, 90, 0.1, q3}},
                           {{0, 90, 0.3, q3}});
        a4 = storeAdaptive(source.db(), "Q2 again", 5, 7, q2.quick, {{0, 90, 0.12, q2}}, {});
        storeAdaptive(source.db(), "Broken", 5, 7, 999, {{0, 90, 0.2, q1}}, {});
        storeAdaptive(source.db(), "Other bundle", 5, 8, q4.quick, {{0, 90, 0.18, q4}}, {});
        storeAdaptive(source.db(), "Q3 only", 5, 8, q3.quick, {{0, 60, 0.2, q3}, {60, 90, 0.1, q3}}, {});
        // the file's own default choice: A2
        source.exec("INSERT INTO defaultprofile(name, tablename, FK_tablename) VALUES "
                    "('AdaptativeSlice_DefaultPrinter', 'PrinterTable', 5), "
                    "('AdaptativeSlice_DefaultPrinter', 'PrinterConfTable', 7), "
                    "('AdaptativeSlice_DefaultPrinter', 'AdaptativeProfileTable', " + QString::number(a2) + ")");
        EXPECT_EQ(columnOf(source.db(), "SELECT count(DISTINCT SHA1) FROM adaptativesliceprofile WHERE Name IN "
                                        "('Single quick', 'Same ranges')"),
                  QStringList{"1"});
        return s1.sha1;
    }

    void selectTargetBundle(bool select)
    {
        target->printerTable->model->select();
        target->printerTable->selectRecord(1);
        if (select)
            target->printerConfTable->selectRecord(1);
        else
            target->printerConfTable->clearSelection();
    }

    void open(const QString& file)
    {
        import = new ImportDBAdaptiveSlicer(file, viewer);
        settle();
    }

    // The chooser shows bundle `conf` of printer `printer`.
    void chooseBundle(qlonglong conf, qlonglong printer = 5)
    {
        ASSERT_TRUE(import && import->chooser);
        AdaptiveSliceDialog* c = import->chooser;
        c->printerTable->model->select();
        c->printerTable->selectRecord(printer);
        c->printerConfTable->selectRecord(conf);
    }

    void chooseProfile(qlonglong key) { import->chooser->adaptiveProfileTable->selectRecord(key); }

    // The chooser opened on a source file (`file`), its bundle 7 and profile a1 chosen, the
    // target bundle selected.
    void chooseTheSourcesFirstProfile(QString& file)
    {
        file = makeSource("source.db");
        selectTargetBundle(true);
        open(file);
        ASSERT_TRUE(import);
        chooseBundle(7);
        chooseProfile(a1);
    }

    // The adaptive profiles of the target bundle, by name.
    QStringList targetNames()
    {
        return columnOf(*db, "SELECT Name FROM adaptativesliceprofile WHERE FK_printerconf = 1 ORDER BY PK");
    }

    // What the source's profile `name` names there.
    QStringList sourceQuickNames(const QString& file, const QString& name, qlonglong bundle = 7)
    {
        FileConnection source(file);
        return quickNamesOf(source.db(), name, bundle);
    }

    std::vector<QString> boxTexts() const
    {
        std::vector<QString> out;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            out.push_back(b.title + "|" + b.text);
        return out;
    }

    ModalAnswerer answerer;
    QSqlDatabase* db = nullptr;
    AdaptiveSliceDialog* target = nullptr;
    QString templateFile;
    QPointer<ImportDBAdaptiveSlicer> import;
    StoredQuickProfile workingQ1;
    QuickRef q1, q2, q3;
    QString q2Sha1;
    qlonglong a1 = -1, a2 = -1, a3 = -1, a4 = -1;
};

TEST_F(ImportDBAdaptiveSlicerTest, TheChooserIsReadOnlyImportTakesTheSelectedRowAndCancelReleasesAll)
{
    const QString file = makeSource("source.db");
    {
        FileConnection source(file);
        source.exec("UPDATE DbVersion SET Version = 'BETA_13'");  // the last step only renames the version
    }
    const std::string bytes = readFileBytes(file.toStdString());
    answerer.answers = {QMessageBox::Yes};
    open(file);
    ASSERT_TRUE(import);
    EXPECT_EQ(answerer.titles(), std::vector<QString>{"Old DB version found"});
    EXPECT_TRUE(import->usesTemporaryCopy);
    EXPECT_EQ(import->temporaryCopyFileName, fileIn("source_0.db"));
    AdaptiveSliceDialog* chooser = import->chooser;
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(chooser->readOnly);
    // the dialog's own title, with the file's default profile, which the chooser loaded
    EXPECT_EQ(chooser->windowTitle(), "Adaptive Slicer - read only mode : B N/C1/Mixed[*]");
    EXPECT_EQ(chooser->ui.topRanges->rowCount(), 2);
    EXPECT_EQ(chooser->ui.Slice->text(), "Import");
    EXPECT_EQ(chooser->ui.Slice->toolTip(), "Import selected profile");
    EXPECT_TRUE(chooser->ui.Slice->icon().isNull());
    EXPECT_EQ(chooser->ui.SaveProfile->text(), "Cancel");
    EXPECT_EQ(chooser->ui.SaveProfile->toolTip(), "Cancel");
    EXPECT_TRUE(chooser->ui.SaveProfile->icon().isNull());
    ASSERT_NE(import->importFromBundleButton, nullptr);
    EXPECT_EQ(import->importFromBundleButton->text(), "Import from Bundle");
    EXPECT_EQ(import->importFromPrinterButton->text(), "Import from Printer");
    const int bundleAt = chooser->ui.verticalLayout_4->indexOf(import->importFromBundleButton);
    EXPECT_GE(bundleAt, 0);
    EXPECT_EQ(chooser->ui.verticalLayout_4->indexOf(import->importFromPrinterButton), bundleAt + 1);
    EXPECT_NE(chooser->printerTable->hostFlags & TableHost::ReadOnly, 0);
    EXPECT_NE(chooser->printerConfTable->hostFlags & TableHost::ReadOnly, 0);
    EXPECT_NE(chooser->adaptiveProfileTable->menuFlags & 2, 0);
    EXPECT_EQ(chooser->adaptiveProfileTable->editTriggers(), QAbstractItemView::NoEditTriggers);
    saveWindowPng(chooser, "import-adaptive-chooser-ranges");
    chooser->ui.tabWidget->setCurrentWidget(chooser->ui.tabProfile);
    saveWindowPng(chooser, "import-adaptive-chooser");

    // a second import of the kind raises the first one
    QPointer<ImportDBAdaptiveSlicer> second = new ImportDBAdaptiveSlicer(file, viewer);
    settle();
    EXPECT_FALSE(second);
    // Cancel: the chooser, the connection and the copy go; the file was only read
    chooser->ui.SaveProfile->click();
    settle();
    EXPECT_FALSE(import);
    EXPECT_FALSE(QSqlDatabase::connectionNames().contains(kName));
    EXPECT_FALSE(QFile::exists(fileIn("source_0.db")));
    EXPECT_EQ(readFileBytes(file.toStdString()), bytes);

    // the file itself now: row 1 loaded, row 2 selected, "Import"
    const auto defaultsOfFile = [&] {
        FileConnection source(file);
        source.exec("UPDATE DbVersion SET Version = 'R1_1_0'");
        return source.column(
            "SELECT PK || '/' || name || '/' || tablename || '/' || FK_tablename FROM defaultprofile ORDER BY PK");
    };
    const QStringList defaults = defaultsOfFile();
    selectTargetBundle(true);
    open(file);
    ASSERT_TRUE(import);
    EXPECT_FALSE(import->usesTemporaryCopy);
    chooseBundle(7);
    chooseProfile(a1);
    import->chooser->ui.LoadProfile->click();
    EXPECT_EQ(import->chooser->ui.topRanges->item(0, 6)->text(), QString::number(q1.quick));
    chooseProfile(a2);
    answerer.boxes.clear();
    {
        LogCapture out;
        import->chooser->ui.Slice->click();
        settle();
        EXPECT_NE(out.text().find(" Number of profiles = 4 After Optimization = 3\n"), std::string::npos)
            << out.text();
    }
    EXPECT_EQ(targetNames(), QStringList{"Mixed"});
    EXPECT_EQ(quickNamesOf(*db, "Mixed", 1), sourceQuickNames(file, "Mixed"));
    EXPECT_EQ(quickNamesOf(*db, "Mixed", 1), (QStringList{"B N/C1/Q1", "B N/C1/Q2", "B2 M/D1/Q3", "B N/C1/Q2"}));
    // the profile is the target's printer's and bundle's
    EXPECT_EQ(columnOf(*db, "SELECT FK_printer || '/' || FK_printerconf FROM adaptativesliceprofile"),
              QStringList{"1/1"});
    EXPECT_EQ(answerer.titles().back(), "Import Profile");
    // the single import leaves the chooser open; its close is Cancel
    ASSERT_TRUE(import);
    EXPECT_TRUE(import->chooser->isVisible());
    import->chooser->close();
    settle();
    EXPECT_FALSE(import);
    EXPECT_FALSE(QSqlDatabase::connectionNames().contains(kName));
    // neither the build nor the load stored a default choice in the file
    EXPECT_EQ(defaultsOfFile(), defaults);
}

TEST_F(ImportDBAdaptiveSlicerTest, SingleImportsReuseEqualQuickProfilesAndTellDuplicatesByTheirQuickProfiles)
{
    const QString file = makeSource("source.db");
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);

    // no target bundle: the profile is loaded, then the import stops
    selectTargetBundle(false);
    chooseProfile(a1);
    answerer.boxes.clear();
    const QStringList before = countsOf(*db);
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), -1);
    EXPECT_EQ(boxTexts(),
              std::vector<QString>{"Import issue|Please select the bundle where the profile must be imported"});
    EXPECT_EQ(countsOf(*db), before);

    // one quick profile for the first layer and all ranges, found in the working file
    selectTargetBundle(true);
    answerer.boxes.clear();
    {
        LogCapture out;
        EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
        EXPECT_NE(out.text().find(" Number of profiles = 4 After Optimization = 1\n"), std::string::npos) << out.text();
        EXPECT_NE(out.text().find(" Existing quickslice profile found in exportDB\n"), std::string::npos);
    }
    // the save says its success in the status bar
    EXPECT_EQ(boxTexts(), (std::vector<QString>{"Import Profile|Profile imported successfully"}));
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM quickslicerprofile"), 1);
    const QString working = QString::number(workingQ1.key);
    EXPECT_EQ(columnOf(*db, "SELECT DISTINCT FK_printer || '/' || FK_printerconf || '/' || FK_quicksliceprofile "
                            "FROM adaptativesliceprofilerange"),
              QStringList{"1/2/" + working});
    EXPECT_EQ(columnOf(*db, "SELECT PK_firstlayer_quickprofile FROM adaptativesliceprofile"), QStringList{working});
    const qlonglong first = columnOf(*db, "SELECT PK FROM adaptativesliceprofile").value(0).toLongLong();
    EXPECT_EQ(qlonglong(target->adaptiveProfileTable->getCurrentPk()), first);

    // the same again: found and selected, nothing added
    target->adaptiveProfileTable->clearSelection();
    answerer.boxes.clear();
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import Profile|Existing profile found in the db and selected"});
    EXPECT_EQ(targetNames(), QStringList{"Single quick"});
    EXPECT_EQ(qlonglong(target->adaptiveProfileTable->getCurrentPk()), first);

    // the same ranges on another quick profile: not the same profile; its printer and bundle
    // are made, its quick profile copied
    chooseProfile(a3);
    answerer.boxes.clear();
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
    EXPECT_EQ(targetNames(), (QStringList{"Single quick", "Same ranges"}));
    EXPECT_EQ(quickNamesOf(*db, "Same ranges", 1), sourceQuickNames(file, "Same ranges"));
    EXPECT_EQ(quickNamesOf(*db, "Same ranges", 1).value(0), "B2 M/D1/Q3");
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM printercore WHERE Brand = 'B2' AND Name = 'M'"), 1);
    // and now it is there
    answerer.boxes.clear();
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import Profile|Existing profile found in the db and selected"});
    EXPECT_EQ(targetNames().size(), 2);

    // nothing selected in the chooser
    import->chooser->adaptiveProfileTable->clearSelection();
    answerer.boxes.clear();
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), -1);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import issue|Please select the profile to be imported"});

    // a modified target: Yes shows it and imports nothing
    chooseProfile(a2);
    target->setModified(true);
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    const QStringList kept = countsOf(*db);
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), -1);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import Profile|Do you want to save the modified profile ?"});
    EXPECT_EQ(countsOf(*db), kept);
    EXPECT_TRUE(target->isVisible());
    target->setModified(false);
}

TEST_F(ImportDBAdaptiveSlicerTest, BundleAndPrinterRunsCountDuplicatesAndLoadErrorsAndAFailureKeepsNothing)
{
    QString file;
    ASSERT_NO_FATAL_FAILURE(chooseTheSourcesFirstProfile(file));
    ASSERT_EQ(import->importSingleProfileFromDB(false, false, true), 0);

    // the run's third profile refused (after a duplicate and one saved): every table as
    // before, no summary, the chooser open
    const QStringList before = countsOf(*db);
    {
        QSqlQuery q(*db);
        ASSERT_TRUE(q.exec("CREATE TEMP TRIGGER refuseThird BEFORE INSERT ON adaptativesliceprofile WHEN (SELECT "
                           "count(*) FROM adaptativesliceprofile) >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};  // Q2's commands kept
    import->acceptBundle();
    settle();
    ASSERT_TRUE(import);
    EXPECT_TRUE(import->chooser->isVisible());
    EXPECT_EQ(countsOf(*db), before);
    EXPECT_EQ(boxTexts().back(), "DB Issue|SaveProfile_Insert: refused.");
    for (const ModalAnswerer::Box& box : answerer.boxes)
        EXPECT_FALSE(box.title.startsWith("Import Profiles from"));
    {
        QSqlQuery q(*db);
        q.exec("DROP TRIGGER refuseThird");
    }

    // five profiles: one already there, one that does not load
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    import->acceptBundle();
    settle();
    // the saves say their success in the status bar: no box for any of them
    std::vector<QString> saved;
    for (const QString& text : boxTexts())
        if (text.startsWith("Save Profile|"))
            saved.push_back(text);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(boxTexts().back(), "Import Profiles from Bundle|Imported profiles :3\nDuplicates :1\nLoad Errors :1\n");
    EXPECT_EQ(targetNames(), (QStringList{"Single quick", "Mixed", "Same ranges", "Q2 again"}));
    for (const char* name : {"Single quick", "Mixed", "Same ranges", "Q2 again"})
        EXPECT_EQ(quickNamesOf(*db, name, 1), sourceQuickNames(file, name)) << name;
    // a bundle run that ends releases the import
    EXPECT_FALSE(import);
    EXPECT_FALSE(QSqlDatabase::connectionNames().contains(kName));

    // the printer: without a target bundle nothing is done
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);
    selectTargetBundle(false);
    answerer.boxes.clear();
    const QStringList kept = countsOf(*db);
    EXPECT_EQ(import->importPrinterProfilesFromDB(false, false, true), -1);
    EXPECT_EQ(boxTexts(),
              std::vector<QString>{"Import issue|Please select the bundle where the profile must be imported"});
    EXPECT_EQ(countsOf(*db), kept);
    // both bundles into the target bundle; C1's four are there already, with their quick
    // profiles, and are known before they are loaded
    selectTargetBundle(true);
    answerer.boxes.clear();
    import->acceptPrinter();
    settle();
    EXPECT_EQ(boxTexts().back(), "Import Profiles from Printer|Imported profiles :2\nDuplicates :4\nLoad Errors :1\n");
    EXPECT_EQ(targetNames(),
              (QStringList{"Single quick", "Mixed", "Same ranges", "Q2 again", "Other bundle", "Q3 only"}));
    EXPECT_EQ(quickNamesOf(*db, "Q3 only", 1), sourceQuickNames(file, "Q3 only", 8));
    // the bundle C3 is new under the existing printer: Q4 is copied although Q1 equals it
    EXPECT_EQ(quickNamesOf(*db, "Other bundle", 1), (QStringList{"B N/C3/Q4", "B N/C3/Q4"}));
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM printerconf WHERE Name = 'C3' AND FK_PRINTERCORE = 1"), 1);
    EXPECT_FALSE(import);
}

// Another program holding the working file: each of the chooser's three imports says so in
// one box as it starts, stores nothing and keeps the chooser open; freed, the same click imports.
TEST_F(ImportDBAdaptiveSlicerTest, AnImportUnderAnotherProgramsLockSaysWhyAndStoresNothing)
{
    QString file;
    ASSERT_NO_FATAL_FAILURE(chooseTheSourcesFirstProfile(file));
    struct Case {
        const char* name;
        const char* button;  // of the chooser
        const char* lock;    // how the other program holds the file
    };
    const Case cases[] = {
        {"one profile, reserved", "Slice", "BEGIN IMMEDIATE"},
        {"the bundle, reserved", "importFromBundleButton", "BEGIN IMMEDIATE"},
        {"the printer, reserved", "importFromPrinterButton", "BEGIN IMMEDIATE"},
        // nobody else may even read: the duplicate check does not wait either
        {"one profile, exclusive", "Slice", "BEGIN EXCLUSIVE"},
        {"the bundle, exclusive", "importFromBundleButton", "BEGIN EXCLUSIVE"},
        {"the printer, exclusive", "importFromPrinterButton", "BEGIN EXCLUSIVE"},
    };
    const QStringList before = countsOf(*db);
    const QStringList names = targetNames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = import->chooser->findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr);
        answerer.boxes.clear();
        answerer.answers = {QMessageBox::Yes};  // commands kept, should they be asked about
        {
            OtherConnectionLock other(db->databaseName(), c.lock);
            ASSERT_TRUE(other.held());
            QTest::mouseClick(button, Qt::LeftButton);
            settle();
        }
        ASSERT_TRUE(import);
        EXPECT_TRUE(import->chooser->isVisible());
        EXPECT_EQ(boxTexts(),
                  std::vector<QString>{"Import Profile|Cannot import the profile: the database is locked by another program."});
        EXPECT_EQ(countsOf(*db), before);
        EXPECT_EQ(targetNames(), names);
    }
    answerer.boxes.clear();
    QTest::mouseClick(import->chooser->findChild<QPushButton*>("Slice"), Qt::LeftButton);
    settle();
    EXPECT_EQ(boxTexts().back(), "Import Profile|Profile imported successfully");
    EXPECT_EQ(targetNames(), names + QStringList{"Single quick"});
}

// Q2 runs a command; "Mixed" and then "Q2 again" use it, imported in turn with the same answer.
class ImportedCommandsInTurnTest : public ImportDBAdaptiveSlicerTest {
protected:
    void importInTurn(QMessageBox::StandardButton answer)
    {
        const QString file = makeSource("source.db");
        selectTargetBundle(true);
        open(file);
        ASSERT_TRUE(import);
        chooseBundle(7);
        chooseProfile(a2);
        answerer.boxes.clear();
        answerer.answers = {answer};
        ASSERT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
        ASSERT_FALSE(answerer.boxes.empty());
        EXPECT_EQ(answerer.boxes.front().title, "Imported commands");
        EXPECT_NE(answerer.boxes.front().text.indexOf("Strip: strip.sh"), -1);
        // Q3 runs nothing: no box for it; the save says its success in the status bar
        EXPECT_EQ(answerer.titles().size(), 2u);

        chooseProfile(a4);
        answerer.boxes.clear();
        answerer.answers = {answer};
        LogCapture out;
        ASSERT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
        reused = out.text().find(" Existing quickslice profile found in exportDB") != std::string::npos;
        asked = !answerer.boxes.empty() && answerer.boxes.front().title == "Imported commands";
        EXPECT_EQ(quickNamesOf(*db, "Q2 again", 1), (QStringList{"B N/C1/Q2", "B N/C1/Q2"}));
    }

    bool reused = false;
    bool asked = false;
};

TEST_F(ImportedCommandsInTurnTest, KeptCommandsKeepTheChecksumSoTheNextImportReusesTheProfile)
{
    ASSERT_NO_FATAL_FAILURE(importInTurn(QMessageBox::Yes));
    EXPECT_TRUE(reused);
    EXPECT_FALSE(asked);
    EXPECT_EQ(columnOf(*db, "SELECT sha1 FROM quickslicerprofile WHERE name = 'Q2'"), QStringList{q2Sha1});
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM gcodepostprocess WHERE Enabled = 'Y'"), 1);
}

TEST_F(ImportedCommandsInTurnTest, DisabledCommandsMakeAnotherProfileSoTheNextImportCopiesAgain)
{
    ASSERT_NO_FATAL_FAILURE(importInTurn(QMessageBox::No));
    EXPECT_FALSE(reused);
    EXPECT_TRUE(asked);
    const QStringList sha1s = columnOf(*db, "SELECT sha1 FROM quickslicerprofile WHERE name = 'Q2'");
    EXPECT_EQ(sha1s.size(), 2);
    EXPECT_FALSE(sha1s.contains(q2Sha1));
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM gcodepostprocess WHERE Enabled = 'Y'"), 0);
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM gcodepostprocess WHERE Enabled = 'N'"), 2);
}

}  // namespace

// Two profiles of the other file that differ only in their first-layer height are two
// profiles: the second is imported beside the first, not taken for it; each imported again
// is found.
TEST_F(ImportDBAdaptiveSlicerTest, ProfilesDifferingOnlyInTheFirstLayerAreBothImported) {
    const QString file = makeSource("first-layers.db");
    qlonglong low = -1, high = -1;
    {
        FileConnection source(file);
        const std::vector<Range> ranges = {{0, 45, 0.2, q1}, {45, 90, 0.1, q1}};
        low = storeAdaptive(source.db(), "First 0.2", 5, 7, q1.quick, ranges, {});
        high = storeAdaptive(source.db(), "First 0.3", 5, 7, q1.quick, ranges, {});
        for (const auto& [key, height] : {std::pair<qlonglong, double>{low, 0.2}, {high, 0.3}}) {
            DAOAdaptiveRangeData first;
            first.FK_adaptativeslicerprofile = key;
            first.type = AdaptiveFirstLayerRange;
            first.from = 0.0;
            first.to = height;
            first.layerHeight = height;
            first.FK_printer = q1.printer;
            first.FK_printerconf = q1.bundle;
            first.FK_quickslicerprofile = q1.quick;
            ASSERT_EQ(DAOAdaptiveSlicer::InsertAdaptiveRange(&source.db(), first), 0);
        }
    }
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);
    selectTargetBundle(true);
    for (const qlonglong key : {low, high}) {
        chooseProfile(key);
        answerer.boxes.clear();
        EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
        EXPECT_EQ(boxTexts(),
                  (std::vector<QString>{"Import Profile|Profile imported successfully"}));
    }
    EXPECT_EQ(targetNames(), (QStringList{"First 0.2", "First 0.3"}));
    EXPECT_EQ(columnOf(*db,
                       "SELECT _To FROM adaptativesliceprofilerange WHERE Type = 2 ORDER BY "
                       "FK_adaptativeslicerprofile"),
              (QStringList{"0.2", "0.3"}));
    for (const qlonglong key : {low, high}) {
        chooseProfile(key);
        answerer.boxes.clear();
        EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
        EXPECT_EQ(boxTexts(), std::vector<QString>{
                                  "Import Profile|Existing profile found in the db and selected"});
    }
    EXPECT_EQ(targetNames().size(), 2);
}
