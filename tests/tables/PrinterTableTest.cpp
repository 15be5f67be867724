/*
 * Exercises the printer grid and the form that edits one printer, from the stored columns to the
 * form's fields and back. A test selects a row, opens the form through the context menu, changes
 * fields and presses OK, then reads the columns by SQL. The form isn't modal, so the selection,
 * the rows and even the database can change while it is open, and several tests do just that
 * between loading and OK. Null, empty and zero are kept apart throughout, which is why most values
 * are compared through quote().
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextEdit>

#include "TableFixtures.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_printerConfDialog.h"
#include "support/LogCapture.h"

namespace {

class PrinterTableTest : public TableTest {
protected:
    void SetUp() override {
        // A fatal failure in the base class returns from that SetUp alone; the macro makes this
        // one stop too.
        ASSERT_NO_FATAL_FAILURE(TableTest::SetUp());
        // printer 1: heated bed flag null with a bed temperature, heated chamber, home
        // directions and a bed model; printer 2: a bed flag 0 and nothing optional
        ASSERT_TRUE(storetest::exec(db(),
                                    "UPDATE printercore SET volumeX = 210, volumeY = 220, volumeZ "
                                    "= 230, maxExtruderTemp = 260, "
                                    "heatedBed = NULL, maxBedTemp = 60, heatedChamber = 1, "
                                    "maxChamberTemp = 45, minLayerHeight = 0.05, "
                                    "minLayerInc = 0.01, homeDirectionX = -1, homeDirectionY = 1, "
                                    "homeDirectionZ = -1, offsetX = -105, "
                                    "offsetY = -110, offsetZ = 0.5, gridX = 5, gridY = 6, "
                                    "bedShapeType = 2, enableMesh = 1, "
                                    "meshFile = 'bed.stl', meshMaterial = 'Glass', meshPositionX = "
                                    "12.3456789, meshPositionY = -3, "
                                    "meshPositionZ = 0 WHERE PK = 1"));
        // The temperature 70 beside a flag of 0 shows later that the flag, not the presence of a
        // temperature, decides what the form displays.
        ASSERT_TRUE(storetest::exec(
            db(),
            "UPDATE printercore SET heatedBed = 0, maxBedTemp = 70, bedShapeType = 1 "
            "WHERE PK = 2"));
        // Created after the updates, so its first read already sees them.
        printers.reset(new PrinterTable(db(), nullptr));
    }

    // The table owns the form, so the reference is valid as long as printers is.
    Ui_printerConfDialog& form() { return *printers->editForm; }
    // Takes a grid row, not a key: row 0 is printer 1 and row 1 is printer 2. It returns with the
    // form still open, because the form isn't modal.
    void editRow(int row) {
        printers->selectRow(row);
        choose(printers.get(), "Edit Entry");
    }
    // Clicks the real button, so the dialog's own connections run. A click also works while the
    // dialog is hidden, which the test with two databases relies on.
    void pressOk() { form().buttonBox->button(QDialogButtonBox::Ok)->click(); }
    // The expression goes into the SQL as it stands, so it may join columns with ||. One null
    // operand makes the whole result null, hence quote() around columns that can be null.
    QString columnOf(qlonglong printer, const char* expression) {
        return scalar(
                   QString("SELECT %1 FROM printercore WHERE PK = %2").arg(expression).arg(printer))
            .toString();
    }

    // A member of the derived fixture, so it is destroyed before the base class part.
    std::unique_ptr<PrinterTable> printers;
};

}  // namespace

TEST_F(PrinterTableTest, ShowsTheTextsAndAddsAPrinterWithItsDefaults) {
    // Of the 29 columns only 1 to 3 are visible: brand, name and description.
    for (int column = 0; column <= 28; ++column)
        EXPECT_EQ(printers->isColumnHidden(column), column == 0 || column > 3) << column;
    captureLog();
    choose(printers.get(), "Add New Entry");
    EXPECT_EQ(capturedLog(), "Selected\n");
    const qlonglong added = scalar("SELECT MAX(PK) FROM printercore").toLongLong();
    // Unlike a new part, a new printer becomes the selected row, so the getCurrent methods answer
    // for it at once.
    EXPECT_EQ(printers->getCurrentPk(), added);
    EXPECT_EQ(printers->getCurrentBrand(), "ChangeMe");
    EXPECT_EQ(printers->getCurrentName(), "ChangeMe");
    struct Stored {
        const char* column;
        const char* value;  // quote() of the stored value
    };
    // The literals also show the kind of value: 200.0 is a real, 1 an integer flag, and '' an
    // empty text as opposed to NULL.
    const Stored expected[] = {
        {"Description", "NULL"},
        {"volumeX", "200.0"},
        {"volumeY", "200.0"},
        {"volumeZ", "200.0"},
        {"maxExtruderTemp", "220.0"},
        {"heatedBed", "1"},
        {"maxBedTemp", "NULL"},
        {"heatedChamber", "0"},
        {"maxChamberTemp", "NULL"},
        {"minLayerHeight", "0.1"},
        {"minLayerInc", "0.02"},
        {"homeDirectionX", "NULL"},
        {"offsetX", "-100.0"},
        {"offsetY", "-100.0"},
        {"offsetZ", "0.0"},
        {"gridX", "10.0"},
        {"gridY", "10.0"},
        {"bedShapeType", "0"},
        {"enableMesh", "0"},
        {"meshFile", "''"},
        {"meshMaterial", "''"},
        {"meshPositionX", "0.0"},
        {"meshPositionZ", "0.0"},
    };
    // The temporary byte array lives until the end of the full expression, so the pointer taken
    // from it is valid during the call.
    for (const Stored& s : expected)
        EXPECT_EQ(columnOf(added, QString("quote(%1)").arg(s.column).toLatin1().constData()),
                  s.value)
            << s.column;
    // Adding rereads the rows, which must not reveal the hidden columns.
    for (int column = 0; column <= 28; ++column)
        EXPECT_EQ(printers->isColumnHidden(column), column == 0 || column > 3) << column;
}

// Takes printer 1, with nearly everything set, and printer 2, with almost nothing, through load,
// change and OK.
TEST_F(PrinterTableTest, TheFormShowsAPrinterAsStoredAndWritesItBack) {
    EXPECT_FALSE(printers->editDialog->isVisible());
    choose(printers.get(), "Edit Entry");  // nothing selected: no form
    EXPECT_FALSE(printers->editDialog->isVisible());

    editRow(0);
    EXPECT_TRUE(printers->editDialog->isVisible());
    EXPECT_FALSE(printers->editDialog->isModal());
    EXPECT_EQ(printers->editDialog->parent(), printers.get());
    EXPECT_EQ(form().brand->text(), "Acme");
    EXPECT_EQ(form().maxExtruderTemperature->text(), "260");
    // a null bed flag hides the stored bed temperature
    EXPECT_FALSE(form().heatedBed->isChecked());
    EXPECT_EQ(form().maxBedTemperature->text(), "");
    EXPECT_TRUE(form().heatedChamber->isChecked());
    EXPECT_EQ(form().maxChamberTemperature->text(), "45");
    EXPECT_EQ(form().volumeY->text(), "220");
    EXPECT_EQ(form().bedShapeType->currentIndex(), 2);
    EXPECT_TRUE(form().enableModel->isChecked());
    EXPECT_EQ(form().filename->text(), "bed.stl");
    // The stored 12.3456789 is shortened for display; the column itself keeps its digits until OK
    // is pressed.
    EXPECT_EQ(form().positionX->text(), "12.3457");  // six significant digits
    EXPECT_EQ(form().positionY->text(), "-3");
    EXPECT_EQ(form().homeDirectionX->text(), "-1");
    EXPECT_EQ(form().offsetZ->text(), "0.5");

    form().description->setPlainText("plain words");
    form().heatedChamber->setChecked(true);
    form().maxChamberTemperature->setText("50.5");
    // A cleared field means "no value" for the home direction and the model position, which become
    // NULL.
    form().homeDirectionY->clear();
    form().positionZ->clear();
    // A cleared offset is stored as 0.0 instead, unlike the two fields above.
    form().offsetY->clear();
    form().gridX->setText("7.5");
    pressOk();
    EXPECT_FALSE(printers->editDialog->isVisible());
    // The bed box was left unchecked, so OK turns the null flag into 0 and drops the stored 60,
    // which the form never showed.
    EXPECT_EQ(columnOf(1, "quote(heatedBed) || ' ' || quote(maxBedTemp)"), "0 NULL");
    EXPECT_EQ(columnOf(1, "quote(heatedChamber) || ' ' || quote(maxChamberTemp)"), "1 50.5");
    EXPECT_EQ(columnOf(1, "quote(homeDirectionX) || ' ' || quote(homeDirectionY)"), "-1 NULL");
    EXPECT_EQ(columnOf(1, "quote(meshPositionY) || ' ' || quote(meshPositionZ)"), "-3.0 NULL");
    EXPECT_EQ(columnOf(1, "quote(offsetY) || ' ' || quote(gridX) || ' ' || quote(gridY)"),
              "0.0 7.5 6.0");
    // Four columns joined: bed.stl, Glass, then 1 for the enabled model and 2 for the bed shape.
    EXPECT_EQ(columnOf(1, "meshFile || meshMaterial || enableMesh || bedShapeType"),
              "bed.stlGlass12");
    // The text went in as plain words, but the form writes the whole HTML document of its editor.
    const QString description = columnOf(1, "Description");
    EXPECT_TRUE(description.startsWith("<!DOCTYPE HTML")) << description.toStdString();
    EXPECT_TRUE(description.contains("plain words"));
    // Finds the printer again by key and reads the model, which shows that the grid holds the new
    // description and not the one from before OK.
    printers->selectRecord(1);
    EXPECT_EQ(printers->model
                  ->data(printers->model->index(TableFrame::firstSelectedRow(printers.get()), 3))
                  .toString(),
              description);

    // a bed flag 0 hides the bed temperature too; an unchecked chamber stores no temperature
    editRow(1);
    EXPECT_FALSE(form().heatedBed->isChecked());
    EXPECT_EQ(form().maxBedTemperature->text(), "");
    EXPECT_EQ(form().homeDirectionZ->text(), "");  // null home directions show empty
    // The opposite of the first printer: checking the box makes the typed temperature count, and
    // 65 is stored as 65.0.
    form().heatedBed->setChecked(true);
    form().maxBedTemperature->setText("65");
    form().heatedChamber->setChecked(false);
    pressOk();
    EXPECT_EQ(columnOf(2, "quote(heatedBed) || ' ' || quote(maxBedTemp)"), "1 65.0");
    EXPECT_EQ(columnOf(2, "quote(heatedChamber) || ' ' || quote(maxChamberTemp)"), "0 NULL");
    EXPECT_EQ(columnOf(2, "quote(homeDirectionZ)"), "NULL");
}

// The form has to remember the key it was loaded with; taking the grid's current selection on OK
// would overwrite another printer.
TEST_F(PrinterTableTest, OkWritesThePrinterTheFormWasLoadedFrom) {
    editRow(0);
    printers->selectRow(1);  // the form is not modal: the user may choose another printer
    form().brand->setText("Changed");
    pressOk();
    EXPECT_EQ(columnOf(1, "Brand"), "Changed");
    // Both printers start with the brand Acme, so this value means that printer 2 was left alone.
    EXPECT_EQ(columnOf(2, "Brand"), "Acme");

    // a printer deleted while its form is open gets nothing, nor does any other, and
    // the user is told
    editRow(1);
    form().brand->setText("Lost");
    // Deletes the printer by SQL while its form is open, then rereads the model and selects
    // printer 1, the row a write by selection would hit.
    ASSERT_TRUE(storetest::exec(db(), "DELETE FROM printercore WHERE PK = 2"));
    printers->model->select();
    printers->selectRow(0);
    ModalAnswerer answerer;
    pressOk();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(answerer.boxes[0].text.contains("deleted")) << answerer.boxes[0].text.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM printercore WHERE Brand = 'Lost'").toInt(), 0);
    // Still the brand from the first half: "Lost" went to no row at all.
    EXPECT_EQ(columnOf(1, "Brand"), "Changed");
}

TEST_F(PrinterTableTest, ATextThatIsNoNumberReopensTheFormAndWritesNothing) {
    struct Case {
        const char* what;
        // A pointer to member, so that one loop can fill and read back a different line edit for
        // each case.
        QLineEdit* Ui_printerConfDialog::*field;
        const char* text;
        bool heated;  // heatedBed checked
    };
    // Each text fails as a number for its own reason; "12,5" shows that a decimal comma isn't
    // accepted.
    const Case cases[] = {
        {"grid", &Ui_printerConfDialog::gridX, "not a number", false},
        {"bed temperature of a heated bed", &Ui_printerConfDialog::maxBedTemperature, "hot", true},
        {"bed model position", &Ui_printerConfDialog::positionX, "12,5", false},
        {"home direction", &Ui_printerConfDialog::homeDirectionY, "up", false},
    };
    // Holds the brand and some numbers, so a save that wrote the good fields and stopped at the
    // bad one would show up as a difference.
    const QString before = columnOf(1, "Brand || volumeX || gridX || quote(maxBedTemp)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editRow(0);
        form().brand->setText("Changed");
        form().heatedBed->setChecked(c.heated);
        // Must come before the line that sets the case's text: for the bed temperature both write
        // to the same field, and the other order would replace "hot" with a valid 60.
        form().maxBedTemperature->setText("60");
        (form().*c.field)->setText(c.text);
        ModalAnswerer answerer;
        pressOk();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(answerer.boxes[0].text.contains("A number is expected"));
        EXPECT_TRUE(printers->editDialog->isVisible());
        EXPECT_EQ((form().*c.field)->text(), c.text);  // kept for correcting
        EXPECT_EQ(columnOf(1, "Brand || volumeX || gridX || quote(maxBedTemp)"), before);
        // Closes the form that the error left open, so the next case starts by loading the printer
        // afresh.
        printers->editDialog->hide();
    }

    // corrected, the same form is written
    editRow(0);
    form().gridX->setText("7.5");
    // An empty position isn't a wrong number: it passes the check and is stored as NULL.
    form().positionX->clear();
    pressOk();
    EXPECT_FALSE(printers->editDialog->isVisible());
    EXPECT_EQ(columnOf(1, "quote(gridX) || ' ' || quote(meshPositionX)"), "7.5 NULL");
}

TEST_F(PrinterTableTest, ARefusedUpdateIsShown) {
    // The trigger fails the UPDATE inside the database, after the form's own number checks have
    // passed.
    ASSERT_TRUE(storetest::exec(db(),
                                "CREATE TEMP TRIGGER locked BEFORE UPDATE ON printercore "
                                "BEGIN SELECT RAISE(ABORT, 'printer locked'); END"));
    editRow(0);
    form().brand->setText("Changed");
    ModalAnswerer answerer;
    pressOk();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "SQL Error");
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(answerer.boxes[0].text.contains("printer locked"))
        << answerer.boxes[0].text.toStdString();
    EXPECT_EQ(columnOf(1, "Brand"), "Acme");
    // A failed update must not cost the grid its rows: both printers are still listed.
    EXPECT_EQ(keysOf(printers->model), std::vector<qlonglong>({1, 2}));
}

TEST_F(PrinterTableTest, BedPropertiesComeFromTheSelectedPrinterOnly) {
    // The values come back through reference arguments. No printer has -7 here, so a -7 that
    // survives the call proves that the argument wasn't written.
    double v[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
    int shape = -7;
    bool mesh = false;
    QString file = "untouched", material = "untouched";
    // Nothing is selected yet, so the call must leave the caller's variables as they are.
    printers->getCurrentBedProperties(v[0], v[1], v[2], v[3], v[4], shape, mesh, file, material,
                                      v[5], v[6], v[7]);
    for (double value : v) EXPECT_EQ(value, -7);
    EXPECT_EQ(shape, -7);
    EXPECT_FALSE(mesh);
    EXPECT_EQ(file + material, "untoucheduntouched");
    EXPECT_EQ(printers->getCurrentPk(), -1);
    EXPECT_EQ(printers->getCurrentBrand(), "");

    printers->selectRecord(1);
    printers->getCurrentBedProperties(v[0], v[1], v[2], v[3], v[4], shape, mesh, file, material,
                                      v[5], v[6], v[7]);
    // In argument order: the three volumes, the two grid steps and the three model positions. The
    // position has all its digits, as it comes from the column and not from the form's rounded
    // text.
    const double expected[8] = {210, 220, 230, 5, 6, 12.3456789, -3, 0};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(v[i], expected[i]) << i;
    EXPECT_EQ(shape, 2);
    EXPECT_TRUE(mesh);
    EXPECT_EQ(file + "/" + material, "bed.stl/Glass");
}

TEST_F(PrinterTableTest, EveryTabOfTheEditForm) {
    editRow(0);
    const QStringList tabs = {"Core", "Limits", "Bed", "Model", "Home", "Misc"};
    ASSERT_EQ(form().tabWidget->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(form().tabWidget->tabText(i), tabs[i]);
        // A tab widget draws its current page alone, so the page is switched before each picture
        // is taken.
        form().tabWidget->setCurrentIndex(i);
        saveWindowPng(printers->editDialog, ("printer-form-" + tabs[i].toLower()).toStdString());
    }
    EXPECT_EQ(printers->editDialog->windowTitle(), "Printer Configuration");
    printers->editDialog->hide();
}

TEST_F(PrinterTableTest, DeleteAsksOncePerPrinterWithoutRowTraces) {
    // Row 1 is printer 2, which has one bundle; the question has to name the printer and count
    // what goes with it.
    printers->selectRow(1);
    ModalAnswerer answerer({QMessageBox::Yes});
    captureLog();
    choose(printers.get(), "Delete Entry");
    // Deleting a fan logs the menu choice and each removed row; here the trace consists of the
    // selection alone.
    EXPECT_EQ(capturedLog(), "Selected\n");
    EXPECT_EQ(texts(answerer.boxes),
              std::vector<QString>({"Deletion confirmation|Really delete?\n\n"
                                    "With the printer Acme second go:\n"
                                    "- 1 bundle(s)\n"
                                    "- 0 quick profile(s)\n"
                                    "- 0 detailed profile(s)\n"
                                    "- 0 adaptive profile(s)\n"
                                    "- 0 other row(s): their sections, the printer's parts and "
                                    "the default choices"}));
    EXPECT_EQ(keysOf(printers->model), std::vector<qlonglong>({1}));
    EXPECT_TRUE(printers->isColumnHidden(0) && printers->isColumnHidden(28) &&
                !printers->isColumnHidden(3));
}

TEST_F(PrinterTableTest, SwitchToDBListsTheOtherFilesPrinters) {
    storetest::TestDatabase other("tables-printers");
    ASSERT_TRUE(other.ok);
    ASSERT_TRUE(storetest::exec(other.db(),
                                "INSERT INTO printercore (PK, Brand, Name) VALUES (7, 'B', 'x')"));
    QSqlTableModel* old = printers->model;
    // A null database is ignored: the same model object stays in place.
    printers->SwitchToDB(nullptr);
    EXPECT_EQ(printers->model, old);
    // The grid now lists printer 7 and none of the fixture's. The hidden columns are checked again
    // because they have to survive the change of database.
    printers->SwitchToDB(other.db());
    EXPECT_EQ(keysOf(printers->model), std::vector<qlonglong>({7}));
    for (int column = 0; column <= 28; ++column)
        EXPECT_EQ(printers->isColumnHidden(column), column == 0 || column > 3) << column;
    printers->selectRecord(7);
    EXPECT_EQ(printers->getCurrentBrand() + printers->getCurrentName(), "Bx");
}

TEST_F(PrinterTableTest, AFormOpenAcrossSwitchToDBWritesNoPrinterOfTheOtherFile) {
    storetest::TestDatabase other("tables-printers-same-key");
    ASSERT_TRUE(other.ok);
    // Uses key 1 on purpose: the open form remembers key 1 too, so a late write by key would find
    // a row here.
    ASSERT_TRUE(storetest::exec(other.db(),
                                "INSERT INTO printercore (PK, Brand, Name) VALUES (1, 'B', 'x')"));
    editRow(0);
    form().brand->setText("Changed");
    printers->SwitchToDB(other.db());
    // The switch itself closes the form, as its contents belong to a printer of the previous
    // database.
    EXPECT_FALSE(printers->editDialog->isVisible());
    ModalAnswerer answerer;
    // The button still reacts in the hidden dialog, so this OK must do nothing: no box, and no
    // write in either database.
    pressOk();
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(storetest::scalar(other.db(), "SELECT Brand FROM printercore WHERE PK = 1").toString(),
              "B");
    EXPECT_EQ(columnOf(1, "Brand"), "Acme");
}

// The form stores the description as an HTML document: the grid shows its text.
TEST_F(PrinterTableTest, TheGridShowsADescriptionAsItsText) {
    editRow(0);
    // The "<b>" is typed as text. The HTML document stores it escaped, and the grid has to show it
    // again as those characters, not as formatting.
    form().description->setPlainText("Second hand, <b> not bold");
    pressOk();
    ASSERT_TRUE(columnOf(1, "Description").startsWith("<!DOCTYPE HTML"));
    // The conversion sits in the delegate of column 3; the model goes on returning the stored
    // HTML.
    auto* delegate = qobject_cast<QStyledItemDelegate*>(printers->itemDelegateForColumn(3));
    ASSERT_NE(delegate, nullptr);
    const int row = 0;
    // Makes sure that row 0 is the printer just edited before its text is compared.
    ASSERT_EQ(printers->model->record(row).value(0).toLongLong(), 1);
    EXPECT_EQ(delegate->displayText(printers->model->index(row, 3).data(), QLocale()), "Second hand, <b> not bold");
    // a plain text stays as it is
    EXPECT_EQ(delegate->displayText(printers->model->index(1, 3).data(), QLocale()), "d2");
}
