// The printer table and its edit form.
#include <algorithm>

#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTextDocument>

#include "dialogs/ProfileExchange.h"
#include "app/FieldChecks.h"
#include "app/WindowRaise.h"
#include "store/DAOLog.h"
#include "store/DAOSchema.h"
#include "store/forms/WriteTransaction.h"
#include "tables/PrinterCascade.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_printerConfDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"

using TableFrame::TableSpec;

namespace {

// Only Brand, Name and Description are shown; the form edits the rest.
TableSpec printerSpec() {
    TableSpec spec{QStringLiteral("printercore"), QString(), {}, false, {0}};
    // With column 0 this leaves 1, 2 and 3 visible. Columns are hidden by number, so one added to
    // the table after 28 shows in the grid until this bound is raised.
    for (int column = 4; column <= 28; ++column) spec.hidden.push_back(column);
    return spec;
}

// A text as the form stores it where a number is expected: 0 when it is none.
QVariant number(const QLineEdit* edit) { return edit->text().toDouble(); }

// Null, or the number when the field is not empty.
QVariant optionalNumber(const QLineEdit* edit) {
    // The null keeps the type Double. Unlike number(), which turns an empty text into 0, this
    // keeps "not set" apart from a real 0.
    return edit->text().isEmpty() ? QVariant(QVariant::Double) : QVariant(edit->text().toDouble());
}

// The temperature sits in the column right after its flag: 8 and 9 for the bed, 10 and 11 for the
// chamber. A null or 0 flag clears the field even if a temperature is stored.
void loadOptionalTemperature(const QSqlRecord& record, int flagColumn, QCheckBox* flag,
                             QLineEdit* temperature) {
    const QVariant on = record.value(flagColumn);
    if (on.isNull() || on.toInt() == 0) {
        flag->setChecked(false);
        temperature->clear();
    } else {
        flag->setChecked(true);
        temperature->setText(record.value(flagColumn + 1).toString());
    }
}

// The reverse of loadOptionalTemperature. With flagColumn 8 and a text of 110, a checked box
// stores 1 in column 8 and 110 in column 9; an unchecked one stores 0 and null, so no old
// temperature stays behind the cleared flag.
void readOptionalTemperature(QSqlRecord& record, int flagColumn, const QCheckBox* flag,
                             const QLineEdit* temperature) {
    if (flag->checkState() != Qt::Unchecked) {
        record.setValue(flagColumn, 1);
        record.setValue(flagColumn + 1, number(temperature));
    } else {
        record.setValue(flagColumn, 0);
        record.setValue(flagColumn + 1, QVariant(QVariant::Double));
    }
}

// The description is stored as the form's HTML document: the grid shows its text.
class DescriptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Changes only what is painted, not the stored value. Text that looks like neither an HTML
    // document nor rich text takes the normal path.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        const QString text = value.toString();
        if (!text.trimmed().startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive) &&
            !Qt::mightBeRichText(text))
            return QStyledItemDelegate::displayText(value, locale);
        QTextDocument document;
        document.setHtml(text);
        // Line breaks and runs of spaces become single spaces, so the paragraphs "Fast" and "PLA
        // only" show as "Fast PLA only" on one line.
        return document.toPlainText().simplified();
    }
};

}  // namespace

// The one sender in the process, created on the first call. Printer tables announce and hear
// changes through it, so they need not know each other.
PrinterChanges* PrinterChanges::instance() {
    static PrinterChanges changes;
    return &changes;
}

// The unique connection makes a repeated call harmless: relist still runs once per change.
void PrinterTable::followPrinterChanges() {
    connect(PrinterChanges::instance(), &PrinterChanges::changed, this, &PrinterTable::relist,
            Qt::UniqueConnection);
}

// The connection is to the model in use at the time of the call, so this has to run after
// createModel in the constructor and again after switchDatabase.
void PrinterTable::announceGridEdits() {
    // a cell typed in the grid is written at once; the form's and Add's writes say it themselves
    connect(model, &QSqlTableModel::dataChanged, this, [this] {
        // acceptedUI switches to OnManualSubmit while it writes, so its changes pass here
        // unannounced and are announced once, when the write has succeeded.
        if (model->editStrategy() == QSqlTableModel::OnFieldChange) announceChange();
    });
}

// The database name lets tables on another file ignore the change, and the sender lets this table
// skip its own.
void PrinterTable::announceChange() {
    emit PrinterChanges::instance()->changed(model->database().databaseName(), this);
}

void PrinterTable::relist(const QString& databaseName, QObject* source) {
    if (source == this || databaseName != model->database().databaseName()) return;
    // Read before select(), which resets the model and loses the selection. It is -1 when nothing
    // was chosen.
    const qlonglong chosen = getCurrentPk();
    model->select();
    TableFrame::hideColumns(this, printerSpec());
    // the chosen printer stays chosen; its bundles are listed again only if it went
    if (chosen < 0 || TableFrame::selectKey(this, model, chosen) < 0) announceChoice();
}

// printerTableChanged works from the selection and ignores its argument, so an empty index is
// enough here.
void PrinterTable::announceChoice() {
    // with no printer chosen the detail tables list nothing, not the rows of the one that went
    if (TableFrame::firstSelectedRow(this) >= 0)
        printerTableChanged(QModelIndex());
    else
        emit printerRowChanged(QSqlRecord());
}

// Keys and names are gathered in two vectors that share an index, then each printer is confirmed
// and deleted on its own. The reload and the signals come after the last one, so the selection is
// still needed only at the start.
void PrinterTable::deletePrinters() {
    std::vector<qlonglong> keys;
    std::vector<QString> names;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        const QSqlRecord record = model->record(index.row());
        const qlonglong key = record.value(0).toLongLong();
        // A row selected across several columns gives one index per cell; without this test the
        // user would be asked about the same printer more than once. A null key would read as 0,
        // so such a row is left out.
        if (record.value(0).isNull() || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        names.push_back(record.value(1).toString() + QLatin1Char(' ') + record.value(2).toString());
    }
    if (keys.empty()) return;
    QSqlDatabase db = model->database();
    bool removed = false;
    // A printer that is refused or declined does not end the loop, and one success is enough to
    // set the flag.
    for (size_t i = 0; i < keys.size(); ++i)
        if (PrinterCascade::confirmAndRemove(this, db, PrinterCascade::Owner::Printer, keys[i],
                                             names[i]))
            removed = true;
    // confirmAndRemove works on the database and not on this model, so deleted rows stay listed
    // until this reload.
    if (!model->select())
        TableFrame::trace(QStringLiteral("deletePrinters ") + model->lastError().text());
    TableFrame::hideColumns(this, printerSpec());
    // Other tables hear of it only when something was deleted. This table's details are told in
    // any case, because the reload has dropped the selection.
    if (removed) announceChange();
    announceChoice();
}

PrinterTable::PrinterTable(QSqlDatabase* database, QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent), tabs(tabs_) {
    TableFrame::connectMenu(this);
    // A null database gives a default-constructed QSqlDatabase, which is not a valid connection;
    // SwitchToDB can supply a real one later.
    model = TableFrame::createModel(this, database != nullptr ? *database : QSqlDatabase(), parent,
                                    printerSpec(), 0);
    announceGridEdits();
    // The view does not take ownership of a column delegate, so the delegate is made a child of
    // this table to be freed with it.
    setItemDelegateForColumn(3, new DescriptionDelegate(this));
    // One dialog serves every edit: editEntry fills it and its OK button leads to acceptedUI.
    editDialog = new QDialog(this);
    editForm = new Ui_printerConfDialog;
    editForm->setupUi(editDialog);
    connect(editForm->buttonBox, &QDialogButtonBox::accepted, this, &PrinterTable::acceptedUI);
}

// The form struct is no QObject and has no parent to free it. It holds only pointers; the dialog
// and its widgets go as children of this table.
PrinterTable::~PrinterTable() { delete editForm; }

// A null pointer changes nothing: the table stays on its present database.
void PrinterTable::SwitchToDB(QSqlDatabase* database) {
    if (database == nullptr) return;
    TableFrame::switchDatabase(this, database, printerSpec(), 0);
    announceGridEdits();
    // the form was loaded from the other file: its OK must not write a printer of this one
    editedPk_ = -1;
    editDialog->hide();
}

// The record sent is that of the selection, whatever index the caller passes.
void PrinterTable::printerTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(this, &PrinterTable::printerRowChanged);
}

void PrinterTable::selectRecord(qlonglong pk) {
    TableFrame::selectAndAnnounce(this, pk, &PrinterTable::printerRowChanged);
}

QSqlRecord PrinterTable::getSelectedRecord() { return TableFrame::selectedRecord(this, model); }

// -1 stands for no selection; relist relies on a negative value for that.
qlonglong PrinterTable::getCurrentPk() {
    const QSqlRecord record = getSelectedRecord();
    return record.isEmpty() ? -1 : record.value(0).toLongLong();
}

// With nothing selected the record is empty and the missing column reads as an empty text.
QString PrinterTable::getCurrentBrand() { return getSelectedRecord().value(1).toString(); }

QString PrinterTable::getCurrentName() { return getSelectedRecord().value(2).toString(); }

// Without a selected printer the arguments are left as they came, so the caller must set them
// beforehand. With one, all twelve are written, and a null column reads as 0, false or an empty
// text.
void PrinterTable::getCurrentBedProperties(double& volumeX, double& volumeY, double& volumeZ,
                                           double& gridX, double& gridY, int& bedShapeType,
                                           bool& enableMesh, QString& meshFile,
                                           QString& meshMaterial, double& meshPositionX,
                                           double& meshPositionY, double& meshPositionZ) {
    const QSqlRecord record = getSelectedRecord();
    if (record.isEmpty()) return;
    volumeX = record.value(4).toDouble();
    volumeY = record.value(5).toDouble();
    volumeZ = record.value(6).toDouble();
    gridX = record.value(20).toDouble();
    gridY = record.value(21).toDouble();
    bedShapeType = record.value(22).toInt();
    enableMesh = record.value(23).toInt() != 0;
    meshFile = record.value(24).toString();
    meshMaterial = record.value(25).toString();
    meshPositionX = record.value(26).toDouble();
    meshPositionY = record.value(27).toDouble();
    meshPositionZ = record.value(28).toDouble();
}

// The values are set by column number, in the numbering that loadEditForm and readEditForm use.
// Columns 0, 3, 9, 11 and 14 to 16 get no value here.
QSqlRecord PrinterTable::newPrinterRecord() {
    QSqlRecord record = model->record();
    record.setValue(1, QStringLiteral("ChangeMe"));
    record.setValue(2, QStringLiteral("ChangeMe"));
    for (int column : {4, 5, 6}) record.setValue(column, 200.0);
    record.setValue(7, 220.0);
    record.setValue(8, 1);
    record.setValue(10, 0);
    record.setValue(12, 0.1);
    record.setValue(13, 0.02);
    // The X and Y offsets are minus half of the 200 set as volume above. A change to the default
    // volume alone breaks that relation.
    record.setValue(17, -100.0);
    record.setValue(18, -100.0);
    record.setValue(19, 0.0);
    record.setValue(20, 10.0);
    record.setValue(21, 10.0);
    record.setValue(22, 0);
    record.setValue(23, 0);
    record.setValue(24, QString(""));
    record.setValue(25, QString(""));
    for (int column : {26, 27, 28}) record.setValue(column, 0.0);
    return record;
}

// Shows a record in the form by fixed column numbers. readEditForm writes the same columns back,
// so a field added here needs its counterpart there, or the edit is not stored.
void PrinterTable::loadEditForm(const QSqlRecord& record) {
    Ui_printerConfDialog& form = *editForm;
    form.brand->setText(record.value(1).toString());
    form.name->setText(record.value(2).toString());
    // setText takes plain text as well as HTML, so both a typed description and one saved by
    // readEditForm load.
    form.description->setText(record.value(3).toString());
    form.maxExtruderTemperature->setText(record.value(7).toString());
    loadOptionalTemperature(record, 8, form.heatedBed, form.maxBedTemperature);
    loadOptionalTemperature(record, 10, form.heatedChamber, form.maxChamberTemperature);
    form.minLayerHeight->setText(record.value(12).toString());
    form.minLayerIncrement->setText(record.value(13).toString());
    form.volumeX->setText(record.value(4).toString());
    form.volumeY->setText(record.value(5).toString());
    form.volumeZ->setText(record.value(6).toString());
    form.bedShapeType->setCurrentIndex(record.value(22).toInt());
    form.gridX->setText(record.value(20).toString());
    form.gridY->setText(record.value(21).toString());
    form.enableModel->setChecked(record.value(23).toInt() != 0);
    form.filename->setText(record.value(24).toString());
    form.material->setText(record.value(25).toString());
    // Six significant digits are shown: 123.4567 appears as 123.457. A null position reads as 0
    // and shows "0", unlike the home directions below, which stay empty.
    form.positionX->setText(QString::number(record.value(26).toDouble(), 'g', 6));
    form.positionY->setText(QString::number(record.value(27).toDouble(), 'g', 6));
    form.positionZ->setText(QString::number(record.value(28).toDouble(), 'g', 6));
    QLineEdit* homes[] = {form.homeDirectionX, form.homeDirectionY, form.homeDirectionZ};
    // Axis 0, 1 and 2 read columns 14, 15 and 16. A null leaves the field empty, and
    // optionalNumber turns an empty field back into null, so an unset direction survives an edit.
    for (int axis = 0; axis < 3; ++axis) {
        homes[axis]->clear();
        if (!record.value(14 + axis).isNull())
            homes[axis]->setText(record.value(14 + axis).toString());
    }
    form.offsetX->setText(record.value(17).toString());
    form.offsetY->setText(record.value(18).toString());
    form.offsetZ->setText(record.value(19).toString());
}

// Fills all columns from 0 to 28, so the record passed in may be blank. firstNonNumber has to come
// first: number() stores a text it can't parse as 0 without a word.
void PrinterTable::readEditForm(QSqlRecord& record) {
    const Ui_printerConfDialog& form = *editForm;
    // The key comes from the printer the form was loaded from, not from the selection, which may
    // be on another row by now.
    record.setValue(0, editedPk_);
    record.setValue(1, form.brand->text());
    record.setValue(2, form.name->text());
    // toHtml gives a whole HTML document even for plain text; DescriptionDelegate turns it back
    // into text for the grid.
    record.setValue(3, form.description->toHtml());
    record.setValue(7, number(form.maxExtruderTemperature));
    readOptionalTemperature(record, 8, form.heatedBed, form.maxBedTemperature);
    readOptionalTemperature(record, 10, form.heatedChamber, form.maxChamberTemperature);
    record.setValue(12, number(form.minLayerHeight));
    record.setValue(13, number(form.minLayerIncrement));
    record.setValue(4, number(form.volumeX));
    record.setValue(5, number(form.volumeY));
    record.setValue(6, number(form.volumeZ));
    record.setValue(22, form.bedShapeType->currentIndex());
    record.setValue(20, number(form.gridX));
    record.setValue(21, number(form.gridY));
    // Any state but unchecked counts as on, here as for the two temperature flags.
    record.setValue(23, form.enableModel->checkState() != Qt::Unchecked ? 1 : 0);
    record.setValue(24, form.filename->text());
    record.setValue(25, form.material->text());
    record.setValue(26, optionalNumber(form.positionX));
    record.setValue(27, optionalNumber(form.positionY));
    record.setValue(28, optionalNumber(form.positionZ));
    record.setValue(14, optionalNumber(form.homeDirectionX));
    record.setValue(15, optionalNumber(form.homeDirectionY));
    record.setValue(16, optionalNumber(form.homeDirectionZ));
    record.setValue(17, number(form.offsetX));
    record.setValue(18, number(form.offsetY));
    record.setValue(19, number(form.offsetZ));
}

void PrinterTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // Each action is a child of the menu, so those left out of it are freed too. A read-only host
    // gets none of the actions that write.
    QAction* add = new QAction(tr("Add New Entry"), &menu);
    QAction* remove = new QAction(tr("Delete Entry"), &menu);
    QAction* edit = new QAction(tr("Edit Entry"), &menu);
    QAction* exportAll = new QAction(tr("Export All Profiles"), &menu);
    if ((hostFlags & TableHost::ReadOnly) == 0) {
        menu.addAction(add);
        menu.addAction(remove);
        menu.addSeparator();
        menu.addAction(edit);
    }
    // The export needs the viewer, which connectBedParametersDialog stores.
    if (viewer != nullptr) menu.addAction(exportAll);
    QAction* chosen = TableFrame::runMenu(this, menu, pos);
    // A menu closed without a choice ends here, so the last trace is written only after a choice.
    if (chosen == nullptr) return;
    if (chosen == add) {
        addNewEntry();
    } else if (chosen == remove) {
        deletePrinters();
    } else if (chosen == edit) {
        editEntry();
    } else if (chosen == exportAll) {
        TableFrame::exportAllProfiles(this, viewer, hostFlags,
                                      &ProfileExchange::ExportDBQuickSlicerProfileFullPrinter,
                                      "ExportDBQuickSlicerProfileFullPrinter",
                                      &ProfileExchange::ExportDBSlicerProfileFullPrinter,
                                      "ExportDBSlicerProfileFullPrinter", tr("Not Supported"));
    } else {
        TableFrame::trace(QStringLiteral("Error"));
    }
    TableFrame::trace(QStringLiteral("Selected"));
}

// When addEntry fails, neither signal is sent and the detail tables keep what they list.
void PrinterTable::addNewEntry() {
    // the new row is the chosen printer, as a click on it makes it: its detail tables
    // must store what is added next under it
    if (TableFrame::addEntry(this, model, printerSpec(), newPrinterRecord(), true)) {
        announceChange();
        TableFrame::announceSelected(this, &PrinterTable::printerRowChanged);
    }
}

// Opens the form on the selected printer and returns at once. editedPk_ ties the open form to that
// printer until acceptedUI runs or SwitchToDB resets it.
void PrinterTable::editEntry() {
    const QSqlRecord record = getSelectedRecord();
    if (record.isEmpty()) return;
    editedPk_ = record.value(0).toLongLong();
    loadEditForm(record);
    showRaiseActivate(editDialog);
}

// Returns the first field whose text is not a number, or null when the form can be stored.
// acceptedUI relies on this before it writes.
QLineEdit* PrinterTable::firstNonNumber() {
    Ui_printerConfDialog& form = *editForm;
    std::vector<QLineEdit*> required{form.maxExtruderTemperature, form.minLayerHeight,
                                     form.minLayerIncrement, form.volumeX, form.volumeY,
                                     form.volumeZ, form.gridX, form.gridY, form.offsetX,
                                     form.offsetY, form.offsetZ};
    // A temperature counts only while its box is checked: readOptionalTemperature stores null for
    // an unchecked one, whatever its field says.
    if (form.heatedBed->checkState() != Qt::Unchecked) required.push_back(form.maxBedTemperature);
    if (form.heatedChamber->checkState() != Qt::Unchecked)
        required.push_back(form.maxChamberTemperature);
    // empty means "not set" for these
    for (QLineEdit* optional : {form.positionX, form.positionY, form.positionZ,
                                form.homeDirectionX, form.homeDirectionY, form.homeDirectionZ})
        if (!optional->text().isEmpty()) required.push_back(optional);
    beginFieldCheck();
    for (QLineEdit* field : required) {
        // an empty field stays stored as 0, as printers with unset columns show it
        if (field->text().trimmed().isEmpty()) continue;
        // Starts anew for each field, so the field returned is the one that failed. The loop ends
        // there and later fields are not checked.
        bool failed = false;
        checkDoubleField(field, failed);
        if (failed) return field;
    }
    return nullptr;
}

// Finds the row, checks the fields and only then writes, so each early return leaves the database
// as it was. The write goes through the model, and other tables are told only when it succeeded.
void PrinterTable::acceptedUI() {
    // the form is not modal: the selection may have moved since Edit Entry, so the
    // printer is found by the key it was loaded from
    const int row = editedPk_ < 0 ? -1 : TableFrame::rowOfKey(model, editedPk_);
    if (row < 0) {
        TableFrame::trace(
            QStringLiteral("acceptedUI printer %1 is no longer listed: not saved.").arg(editedPk_));
        // The box appears only when a loaded printer has gone. Without a loaded printer there is
        // nothing to lose, and the trace is enough.
        if (editedPk_ >= 0)
            QMessageBox::critical(this, tr("Printer"),
                                  tr("This printer was deleted meanwhile: the changes are not saved."),
                                  QMessageBox::Ok);
        return;
    }
    if (QLineEdit* field = firstNonNumber()) {
        // nothing written: the form opens again on the field to correct
        showRaiseActivate(editDialog);
        field->selectAll();
        field->setFocus(Qt::OtherFocusReason);
        QMessageBox::critical(editDialog, tr("Printer"),
                              tr("A number is expected, please correct highlighted fields."));
        return;
    }
    // A blank record with the table's columns; readEditForm gives each of them its value.
    QSqlRecord record = model->record();
    readEditForm(record);
    // setRecord now only caches the row and submitAll writes it. The strategy also keeps the
    // handler from announceGridEdits silent during the write.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    bool refused = false;
    QString error;
    if (!model->setRecord(row, record)) {
        TableFrame::trace(QStringLiteral("acceptedUI problem "));
        refused = true;
        error = model->lastError().text();
    }
    if (!model->submitAll()) {
        TableFrame::trace(QStringLiteral("acceptedUI problem2 "));
        TableFrame::trace(model->lastError().databaseText());
        TableFrame::trace(model->lastError().driverText());
        // The first error is the one shown: if setRecord has already failed, its text is not
        // replaced by that of submitAll.
        if (!refused) error = model->lastError().text();
        refused = true;
    }
    if (refused) QMessageBox::critical(this, QStringLiteral("SQL Error"), error, QMessageBox::Ok);
    // drops a change that was not written
    model->setEditStrategy(QSqlTableModel::OnFieldChange);
    // A successful submitAll reads the table again and resets the view, so the columns are hidden
    // anew.
    TableFrame::hideColumns(this, printerSpec());
    if (!refused) announceChange();
}

// Joins the form and the viewer's bed dialog in both directions: buttons of the form act on the
// dialog, and a file name or material changed there comes back to the form. The viewer is stored
// even when it has no such dialog, since the export action needs it.
void PrinterTable::connectBedParametersDialog(OgreViewer* plateViewer) {
    viewer = plateViewer;
    if (viewer == nullptr || viewer->bedParametersDialog == nullptr) return;
    BedParametersDialog* bed = viewer->bedParametersDialog;
    const Ui_printerConfDialog& form = *editForm;
    connect(form.setFilename, &QPushButton::released, bed,
            qOverload<>(&BedParametersDialog::setModelFilename));
    connect(form.setMaterial, &QPushButton::released, bed, &BedParametersDialog::setMaterial);
    connect(form.setPosition, &QPushButton::released, this, &PrinterTable::setPosition);
    connect(bed, &BedParametersDialog::filenameChanged, this,
            &PrinterTable::updateFromBedParametersDialog);
    connect(bed, &BedParametersDialog::materialChanged, this,
            &PrinterTable::updateFromBedParametersDialog);
    connect(form.setPosition, &QPushButton::released, this,
            &PrinterTable::updateBedParametersDialog);
    // stateChanged also fires when code changes the box, not only on a click, so setPosition can
    // run while the form is being filled.
    connect(form.enableModel, &QCheckBox::stateChanged, this, &PrinterTable::setPosition);
}

// Hands the form's values to the bed dialog. The positions go over as text, without a check that
// they are numbers.
void PrinterTable::updateBedParametersDialog() {
    if (viewer == nullptr || viewer->bedParametersDialog == nullptr) return;
    const Ui_printerConfDialog& form = *editForm;
    viewer->bedParametersDialog->updateModelProperties(
        form.enableModel->checkState() != Qt::Unchecked, form.filename->text(),
        form.material->text(), form.positionX->text(), form.positionY->text(),
        form.positionZ->text());
    viewer->bedParametersDialog->onBedParameters();
}

// The reverse of updateBedParametersDialog. It changes only the form; the printer is stored when
// the form is accepted.
void PrinterTable::updateFromBedParametersDialog() {
    if (viewer == nullptr || viewer->bedParametersDialog == nullptr) return;
    const Ui_bedParametersDialog& bed = viewer->bedParametersDialog->ui;
    Ui_printerConfDialog& form = *editForm;
    form.filename->setText(bed.filename->text());
    form.material->setText(bed.material->text());
    form.positionX->setText(bed.positionX->text());
    form.positionY->setText(bed.positionY->text());
    form.positionZ->setText(bed.positionZ->text());
    // Set last: a change of the box triggers setPosition, which sends the form back to the bed
    // dialog, and by then the form holds the dialog's own values.
    form.enableModel->setCheckState(bed.enableModel->checkState());
}

// The values are handed over first, so that onSetModelPosition finds the form's current ones. The
// test is repeated because updateBedParametersDialog returns quietly when there is no dialog.
void PrinterTable::setPosition() {
    updateBedParametersDialog();
    if (viewer != nullptr && viewer->bedParametersDialog != nullptr)
        viewer->bedParametersDialog->onSetModelPosition();
}
