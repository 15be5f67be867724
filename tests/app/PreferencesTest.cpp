/*
 * Checks how the preferences form, the stored settings and the bed record feed one another. Stored
 * texts reach the form when SlicerMain is built or loadPreferences runs, so a test that needs
 * stored values sets them before that point. OK, the startup database button and setPreferences
 * write the form back. The tests look at the store through stored(), apart from the widgets, which
 * tells an edit on screen from a saved one.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include "app/PreferencesDialog.h"
#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "tests/app/UserDatabase.h"
#include "ui_Preferences.h"
#include "viewer/tools/OgreBed.h"

namespace {

// A new fixture object is made for each test, so env is constructed first and SetUp can already
// use its work folder. The database has to be written here, before a test body builds its
// SlicerMain.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }
    // The stored keys and their texts.
    static QMap<QString, QString> stored()
    {
        // A QSettings made on the spot sees what other QSettings objects in this process have set,
        // so no window has to close first. Values come back as text: a stored bool false reads
        // "false" and an index 0 reads "0".
        QSettings settings;
        QMap<QString, QString> out;
        for (const QString& key : settings.allKeys())
            out.insert(key, settings.value(key).toString());
        return out;
    }
    GuiTestEnv env{"preferences"};
};

// Every material the scripts define, in a fixed order.
const QStringList kMaterials = {"KV/Metal", "KV/Metal1", "Templates/RadioactiveGreen", "Templates/toto",
                                "Templates/Grey30", "Template/Red50", "red_widget", "red_widget_ORIGNAL",
                                "green_widget", "blue_widget", "yellow_widget", "Ogre/Tusks", "Ogre/Earring"};

}  // namespace

TEST_F(PreferencesTest, NothingStoredGivesEveryDefault)
{
    SlicerMain window;
    PreferencesDialog* prefs = window.preferencesDialog;
    // An assertion rather than an expectation, because an empty or short list would let the loop
    // below pass with little checked.
    ASSERT_EQ(prefs->materialKeys().size(), 32u);
    for (const auto& m : prefs->materialKeys()) {
        SCOPED_TRACE(m.key.toStdString());
        EXPECT_EQ(m.box->currentText(), prefs->defaultOf(m.key));
        EXPECT_FALSE(m.box->isEditable());
        // Every material of our scripts is offered, also before any view exists.
        for (const QString& name : kMaterials)
            EXPECT_GE(m.box->findText(name), 0) << name.toStdString();
    }
    const Ui::Preferences& ui = *prefs->ui;
    EXPECT_EQ(ui.bedVolumePrinterX->text(), QString("200.0"));
    EXPECT_EQ(ui.bedVolumePrinterY->text(), QString("200.0"));
    EXPECT_EQ(ui.bedVolumePrinterZ->text(), QString("200.0"));
    EXPECT_EQ(ui.bedGridX->text(), QString("10.0"));
    EXPECT_EQ(ui.bedGridY->text(), QString("10.0"));
    EXPECT_EQ(ui.bedShapeType->currentText(), QString("Rectangle"));
    EXPECT_FALSE(ui.enableModel->isChecked());
    EXPECT_TRUE(ui.filename->text().isEmpty());
    EXPECT_TRUE(ui.material->text().isEmpty());
    EXPECT_EQ(ui.positionX->text(), QString("0.0"));
    EXPECT_EQ(ui.positionZ->text(), QString("0.0"));
    EXPECT_EQ(ui.startupDatabase->text().toStdString(), userDatabase(env));
    EXPECT_EQ(ui.templateDatabase->text(), QString("TemplateDB.db"));
    EXPECT_EQ(ui.postProcessingTimeout->value(), 0);  // no time-out
    EXPECT_EQ(prefs->postProcessingTimeoutMs(), 0);
    // The 32 material keys plus 15 others: bed, model, database and time-out settings among them.
    EXPECT_EQ(PreferencesDialog::allKeys().size(), 47);
    // Building the window shows the defaults without storing them, so a key is present only after
    // a save.
    EXPECT_TRUE(stored().isEmpty());
}

// The former default, "Core.db" of the working folder, stored by an earlier version's OK,
// stands for the per-user file: the seed in a build folder is never the user's file.
TEST_F(PreferencesTest, TheFormerDefaultStartupDatabaseIsThePerUserFile)
{
    // Has to be set before SlicerMain is built, since both the form's text and the database the
    // window opens are checked straight after construction.
    QSettings().setValue("startupDatabase", "Core.db");
    SlicerMain window;
    EXPECT_EQ(window.preferencesDialog->ui->startupDatabase->text().toStdString(), userDatabase(env));
    EXPECT_EQ(window.database.databaseName().toStdString(), userDatabase(env));
}

TEST_F(PreferencesTest, StoredMaterialsSurviveStartAndAnUneditedOk)
{
    // A non-default name per key, round the list.
    QMap<QString, QString> chosen;
    {
        QSettings settings;
        int i = 0;
        // Relies on allKeys() listing the 32 material keys first; a key of another kind in this
        // range would leave a material without its chosen name below.
        const QStringList keys = PreferencesDialog::allKeys().mid(0, 32);
        for (const QString& key : keys) {
            QString name = kMaterials[i++ % kMaterials.size()];
            // A name equal to the key's default would prove nothing about reading the store, so
            // the next one is taken. Neighbours in the list differ, also from the last of the 13
            // back to the first, so one step is enough: if index 12 is the default, index 13 % 13
            // = 0 is used.
            if (name == PreferencesDialog().defaultOf(key))
                name = kMaterials[i++ % kMaterials.size()];
            chosen.insert(key, name);
            settings.setValue(key, name);
        }
    }
    SlicerMain window;
    PreferencesDialog* prefs = window.preferencesDialog;
    for (const auto& m : prefs->materialKeys())
        EXPECT_EQ(m.box->currentText(), chosen.value(m.key)) << m.key.toStdString();
    prefs->show();
    prefs->ui->buttonBox->button(QDialogButtonBox::Ok)->click();
    const QMap<QString, QString> after = stored();
    // OK stores the whole form, not just the 32 keys set above: the other 15 are added with what
    // their widgets show.
    EXPECT_EQ(after.size(), 47);
    for (auto it = chosen.begin(); it != chosen.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    // The three boxes without the key's "s" are stored under the keys.
    EXPECT_TRUE(after.contains("toolpathSupportBedInfillsMaterial"));
    EXPECT_TRUE(after.contains("toolpathRaftInfillsMaterial"));
    EXPECT_FALSE(after.contains("toolpathRaftInfillMaterial"));
}

TEST_F(PreferencesTest, StoredTextsAreReadAsTheyStand)
{
    // One row of stored texts with what the form must make of them. The shape is stored as an
    // index and shown by name, the time-out is stored in seconds and returned in milliseconds.
    struct Case {
        const char* enableModel;
        bool checked;
        const char* shape;
        const char* shapeText;
        const char* timeout;  // seconds
        int timeoutMs;
    };
    // The model switch is on for "true" in any mix of case shown here, while "1" and "yes" leave
    // it off. A shape text that is no number falls back to index 0, Rectangle. A time-out of "90"
    // gives 90 * 1000 = 90000 ms; negative, non-numeric and empty texts give 0.
    const Case cases[] = {
        {"TRUE", true, "2", "Hexagon", "90", 90000},
        {"True", true, "1", "Circle", "-5", 0},  // below the range: none
        {"1", false, "x", "Rectangle", "ten", 0},
        {"yes", false, "", "Rectangle", "", 0},
    };
    // One window serves all rows, so each load must also undo the row before: the third has to
    // clear the check mark and replace the Circle that the second left behind.
    SlicerMain window;
    PreferencesDialog* prefs = window.preferencesDialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enableModel);
        {
            QSettings settings;
            settings.setValue("enableModel", c.enableModel);
            settings.setValue("bedShapeType", c.shape);
            // These line edits take the stored text unchanged, without parsing or trimming, so
            // neither a decimal comma nor surrounding blanks are lost. Conversion to a number
            // happens later, in setOgreBed.
            settings.setValue("bedVolumePrinterX", "abc");
            settings.setValue("bedGridY", "12,5");
            settings.setValue("positionY", " 3 ");
            settings.setValue("postProcessingTimeout", c.timeout);
        }
        prefs->loadPreferences();
        EXPECT_EQ(prefs->ui->enableModel->isChecked(), c.checked);
        EXPECT_EQ(prefs->ui->bedShapeType->currentText(), QString(c.shapeText));
        EXPECT_EQ(prefs->ui->bedVolumePrinterX->text(), QString("abc"));
        EXPECT_EQ(prefs->ui->bedGridY->text(), QString("12,5"));
        EXPECT_EQ(prefs->ui->positionY->text(), QString(" 3 "));
        EXPECT_EQ(prefs->postProcessingTimeoutMs(), c.timeoutMs);
    }
}

TEST_F(PreferencesTest, OkWritesEveryKeyCancelNone)
{
    SlicerMain window;
    PreferencesDialog* prefs = window.preferencesDialog;
    prefs->show();
    // Edited before Cancel on purpose: Cancel closes the form without storing or resetting it, and
    // showing it again does not reload it, so the later OK saves this 5.
    prefs->ui->bedGridX->setText("5");
    prefs->ui->buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(prefs->isVisible());

    prefs->show();
    prefs->ui->buttonBox->button(QDialogButtonBox::Ok)->click();
    const QMap<QString, QString> after = stored();
    // QMap returns its keys in ascending order while allKeys() has an order of its own, hence the
    // sorted copy. Comparing whole lists catches a missing key as well as an unexpected one.
    EXPECT_EQ(QStringList(after.keys()), [] {
        QStringList keys = PreferencesDialog::allKeys();
        keys.sort();
        return keys;
    }());
    EXPECT_EQ(after.value("bedGridX"), QString("5"));  // the edit stayed in the form
    EXPECT_EQ(after.value("bedShapeType"), QString("0"));
    EXPECT_EQ(after.value("enableModel"), QString("false"));
    EXPECT_EQ(after.value("viewerSolidMaterial"), QString("Templates/RadioactiveGreen"));
    // An absent key would also compare equal to the empty text; that this one is really stored
    // follows from the key list compared above.
    EXPECT_EQ(after.value("filenameModel"), QString(""));
}

TEST_F(PreferencesTest, StartupDatabaseButtonStoresTheFormAndAsksForARestart)
{
    writeVersionOnlyDatabase(env.work + "/other.db", "R1_1_0");
    const QString chosen = QString::fromStdString(env.work + "/other.db");
    SlicerMain window;
    PreferencesDialog* prefs = window.preferencesDialog;
    prefs->show();
    // An edit not yet confirmed by OK. It must stay out of the store when the file dialog is
    // cancelled and be saved along with the path when a file is chosen.
    prefs->ui->bedVolumePrinterY->setText("321");

    {
        // Cancelled file dialog: nothing changes.
        ModalAnswerer answerer;
        // The click below does not return while the file dialog is open, so the dialog has to be
        // answered from this callback.
        answerer.otherModal = [](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->reject();
                return true;
            }
            return false;
        };
        prefs->ui->startupDatabaseButton->click();
        EXPECT_TRUE(answerer.boxes.empty());
        EXPECT_TRUE(stored().isEmpty());
        EXPECT_EQ(prefs->ui->startupDatabase->text().toStdString(), userDatabase(env));
    }
    {
        ModalAnswerer answerer;
        QString caption;
        bool picked = false;
        answerer.otherModal = [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr)
                return false;
            // The callback can run again while the same dialog is open; the flag keeps the choice
            // from being scheduled twice.
            if (!picked) {
                // The dialog selects its start file once the folder is read: choose after.
                picked = true;
                caption = dialog->windowTitle();
                // With the dialog as context object, the timer's call is dropped if the dialog is
                // destroyed first. The path is captured by value.
                QTimer::singleShot(300, dialog, [dialog, chosen] {
                    dialog->selectFile(chosen);
                    // Looks up the name field of Qt's own file dialog by its object name and types
                    // the full path, so the result does not hang on selectFile alone.
                    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                        name->setText(chosen);
                    // QFileDialog::accept is protected, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(dialog, "accept");
                });
            }
            return true;
        };
        prefs->ui->startupDatabaseButton->click();
        EXPECT_EQ(caption, QString("Open startup database"));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, QString("Startup Database"));
        EXPECT_EQ(answerer.boxes[0].text,
                  QString("It is a good time to restart the slicer to switch to the provided database."));
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
    }
    const QMap<QString, QString> after = stored();
    // Choosing a database stores the whole form at once, without OK, which is why the pending 321
    // is found here too.
    EXPECT_EQ(after.size(), 47);
    EXPECT_EQ(after.value("startupDatabase").toStdString(), chosen.toStdString());
    EXPECT_EQ(after.value("bedVolumePrinterY"), QString("321"));
}

TEST_F(PreferencesTest, BedRecordGoesBothWays)
{
    SlicerMain window;
    PreferencesDialog* prefs = window.preferencesDialog;
    OgreBed bed;
    bed.volumeX = 200.0;
    bed.volumeY = 0.125;
    bed.volumeZ = 1234567.0;
    bed.gridX = 10.0;
    bed.gridY = 2.5;
    bed.bedShapeType = 1;
    bed.enableMesh = true;
    bed.meshFile = "plate \xc3\xa9.stl";
    bed.meshMaterial = "KV/Metal";
    bed.meshPositionX = -1.5;
    // Copies the record into the form; setOgreBed below goes the other way, from form to record.
    prefs->setFromOgreBed(bed);
    EXPECT_EQ(prefs->ui->bedVolumePrinterX->text(), QString("200"));
    EXPECT_EQ(prefs->ui->bedVolumePrinterY->text(), QString("0.125"));
    // Numbers are written with six significant digits: 200.0 becomes "200", without the ".0" of
    // the default text, and 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(prefs->ui->bedVolumePrinterZ->text(), QString("1.23457e+06"));
    EXPECT_EQ(prefs->ui->bedShapeType->currentIndex(), 1);
    EXPECT_TRUE(prefs->ui->enableModel->isChecked());
    // The record holds the file name as UTF-8 bytes and the form as a QString; both directions
    // must convert as UTF-8 for the name to come back equal below.
    EXPECT_EQ(prefs->ui->filename->text(), QString::fromUtf8("plate \xc3\xa9.stl"));
    EXPECT_EQ(prefs->ui->positionX->text(), QString("-1.5"));
    EXPECT_TRUE(stored().isEmpty());  // nothing stored until OK
    prefs->setPreferences();
    EXPECT_EQ(stored().value("bedVolumePrinterX"), QString("200"));

    // The store still holds "200" at this point, so the 0.0 expected below shows two things:
    // setOgreBed reads the form and not the store, and a text that is no number counts as zero.
    prefs->ui->bedVolumePrinterX->setText("abc");
    OgreBed back;
    prefs->setOgreBed(back);
    EXPECT_EQ(back.volumeX, 0.0);
    EXPECT_EQ(back.volumeY, 0.125);
    EXPECT_EQ(back.gridY, 2.5);
    EXPECT_EQ(back.bedShapeType, 1);
    EXPECT_TRUE(back.enableMesh);
    EXPECT_EQ(back.meshFile, bed.meshFile);
    EXPECT_EQ(back.meshMaterial, "KV/Metal");
    EXPECT_EQ(back.meshPositionX, -1.5);
}

TEST_F(PreferencesTest, UnknownStoredNameBecomesTheFirstMaterial)
{
    QSettings().setValue("viewerPlaterMaterial", "No/Such/Material");
    SlicerMain window;
    PreferencesDialog* prefs = window.preferencesDialog;
    const QString first = prefs->ui->viewerPlaterMaterial->itemText(0);
    // Without a first entry the comparisons below would hold between empty texts.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(prefs->ui->viewerPlaterMaterial->currentIndex(), 0);
    // Saving writes what the box shows, so the unknown name is replaced in the store even though
    // the user changed nothing.
    prefs->setPreferences();
    EXPECT_EQ(stored().value("viewerPlaterMaterial"), first);
}

TEST_F(PreferencesTest, PicturesOfEveryPage)
{
    SlicerMain window;
    PreferencesDialog* prefs = window.preferencesDialog;
    prefs->show();
    // The tab widgets are taken from the built form, so the table has to follow the window's
    // construction. The Viewer and Tool Path pages have inner tabs; a null inner marks a page
    // without them.
    const struct {
        QTabWidget* outer;
        int page;
        QTabWidget* inner;
        int innerPage;
        const char* name;
    } pages[] = {
        {prefs->ui->tabWidget, 0, prefs->ui->tabWidget_3, 0, "viewer-general"},
        {prefs->ui->tabWidget, 0, prefs->ui->tabWidget_3, 1, "viewer-support"},
        {prefs->ui->tabWidget, 0, prefs->ui->tabWidget_3, 2, "viewer-bed"},
        {prefs->ui->tabWidget, 0, prefs->ui->tabWidget_3, 3, "viewer-model"},
        {prefs->ui->tabWidget, 1, prefs->ui->tabWidget_2, 0, "toolpath-general"},
        {prefs->ui->tabWidget, 1, prefs->ui->tabWidget_2, 1, "toolpath-support"},
        {prefs->ui->tabWidget, 1, prefs->ui->tabWidget_2, 2, "toolpath-adhesion"},
        {prefs->ui->tabWidget, 2, nullptr, 0, "database"},
        {prefs->ui->tabWidget, 3, nullptr, 0, "commands"},
    };
    for (const auto& p : pages) {
        p.outer->setCurrentIndex(p.page);
        if (p.inner != nullptr)
            p.inner->setCurrentIndex(p.innerPage);
        // Pictures are told apart by the row's name, as in "preferences-viewer-bed", so names must
        // stay unique. The check is that a picture was made, not what it shows.
        const QImage image = saveWindowPng(prefs, std::string("preferences-") + p.name);
        EXPECT_FALSE(image.isNull());
    }
    EXPECT_EQ(prefs->ui->tabWidget->tabText(0), QString("Viewer"));
    EXPECT_EQ(prefs->ui->tabWidget->tabText(1), QString("Tool Path"));
    EXPECT_EQ(prefs->ui->tabWidget->tabText(2), QString("Database"));
    EXPECT_EQ(prefs->ui->tabWidget->tabText(3), QString("Commands"));
    EXPECT_EQ(prefs->windowTitle(), QString("Preferences"));
}
