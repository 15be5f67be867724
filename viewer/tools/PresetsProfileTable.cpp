/*
 * Shows the stored presets through an SQL table model and moves them between the database and the
 * dialog. The model serves display, in-place edits and deletion, while Load and Save go through
 * DAOViewerPresets with the same connection. Rows are identified by the key in hidden column 0,
 * and the dialog's working presets are the hand-over point in both directions.
 */
#include "viewer/tools/PresetsProfileTable.h"

#include <limits>
#include <set>

#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSqlTableModel>

#include "store/DAOViewerPresets.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"

namespace {
// The columns that show: Name and Description.
constexpr int kNameColumn = 11;
constexpr int kDescriptionColumn = 12;
constexpr int kColumnCount = 14;

// A view has no selection model until a model is set; that case counts as an empty selection.
QModelIndexList selectedCells(const QTableView* view)
{
    return view->selectionModel() != nullptr ? view->selectionModel()->selectedIndexes() : QModelIndexList();
}
}  // namespace

PresetsProfileTable::PresetsProfileTable(QSqlDatabase database_, OgreViewerPresetsDialog* dialog_, QWidget* parent)
    : QTableView(parent), dialog(dialog_), database(database_)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &PresetsProfileTable::ShowContextMenu);
    model = new QSqlTableModel(parent != nullptr ? parent : this, database);
    model->setTable(QStringLiteral("viewerpresets"));
    // An edit of a name or description goes to the database as soon as the cell is committed, so
    // there is no separate submit step.
    model->setEditStrategy(QSqlTableModel::OnFieldChange);
    model->select();
    setModel(model);
    // Hidden columns stay in the model, so the key can still be read from column 0 of a selected
    // row.
    for (int column = 0; column < kColumnCount; ++column)
        if (column != kNameColumn && column != kDescriptionColumn)
            hideColumn(column);
    setAutoScroll(true);
}

void PresetsProfileTable::Load()
{
    const QModelIndexList selected = selectedCells(this);
    if (selected.isEmpty()) {
        QMessageBox::critical(this, tr("Presets Loading"), tr("Please select a preset to load."));
        return;
    }
    const qulonglong key = model->index(selected.first().row(), 0).data().toULongLong();
    // Loading into a local record leaves the dialog's working presets and fields as they were when
    // the DAO reports an error, which is any result but 0.
    OgreViewerPresets loaded;
    QString name, description, errorText;
    if (DAOViewerPresets::Load(&database, key, loaded, name, description, errorText) != 0) {
        QMessageBox::critical(this, tr("Presets Loading"), tr("Issue loading from DB : ") + errorText);
        return;
    }
    dialog->workingPresets = loaded;
    dialog->propagateFromModel(dialog->workingPresets);
    QMessageBox::information(this, tr("Presets Loading"), tr("Preset loaded with success"));
}

// The field check comes first, so the user is not asked for a name while a field is bad.
void PresetsProfileTable::Save()
{
    // what the fields show is what gets saved, typed values included
    if (!dialog->readFields())
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Name"), tr("Please set the name of the Profile"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || name.isEmpty())
        return;
    qint64 key = 0;
    QString errorText;
    const QString noDescription = QStringLiteral("");
    if (DAOViewerPresets::Save_Insert(&database, dialog->workingPresets, name, noDescription, key, errorText) != 0) {
        QMessageBox::information(this, tr("Presets Saving"), tr("Issue saving in DB : ") + errorText);
        return;
    }
    // The insert bypasses the model, so the model has to query the table again before the new row
    // can show.
    model->select();
    setModel(model);
    QMessageBox::information(this, tr("Presets Saving"), tr("Preset saved with success"));
}

void PresetsProfileTable::Delete()
{
    const QModelIndexList selected = selectedCells(this);
    if (selected.isEmpty())
        return;
    // The selection lists cells, not rows: the name and the description of one preset give two
    // indexes but one entry in the set, and so still count as a single selection.
    std::set<int> rows;
    for (const QModelIndex& index : selected)
        rows.insert(index.row());
    if (rows.size() > 1) {
        QMessageBox::critical(this, tr("DeleteEntry"), tr("Only a single selected entry is expected"));
        return;
    }
    if (QMessageBox::question(this, tr("Deletion confirmation"), tr("Really delete?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        model->removeRow(*rows.begin());
}

void PresetsProfileTable::ShowContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* remove = menu.addAction(tr("Delete Entry"));
    // A menu closed without a choice returns null, which never equals the action, so nothing is
    // deleted. The position is relative to the viewport, not to the whole view with its headers.
    if (menu.exec(viewport()->mapToGlobal(pos)) == remove)
        Delete();
}

qulonglong PresetsProfileTable::getCurrentPk()
{
    const QModelIndexList selected = selectedCells(this);
    // The largest value marks "nothing selected", because 0 is already what toULongLong gives for
    // data it cannot convert.
    if (selected.isEmpty())
        return std::numeric_limits<qulonglong>::max();
    return model->index(selected.first().row(), 0).data().toULongLong();
}
