// The project and mesh tables.
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSqlRecord>
#include <QSqlRelationalTableModel>
#include <QTabWidget>

#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "tables/TableMembers.h"

using TableFrame::ColumnValue;
using TableFrame::TableSpec;
using TableMembers::changeMe;
using TableMembers::key;
using TableMembers::memberSpec;
using TableMembers::named;

namespace {

TableSpec projectSpec() {
    TableSpec spec =
        memberSpec("slicerproject", "", {0},
                   {named(3, "printercore"), named(4, "printerconf"), named(5, "slicerconf")});
    spec.strategyBeforeRelations = true;
    return spec;
}

TableSpec meshSpec() {
    TableSpec spec = memberSpec("meshconf", "FK_slicerproject = %1", {0, 4}, {}, true);
    spec.strategyBeforeRelations = true;
    return spec;
}

// "Import selected", then one new row per chosen STL file, in the dialog's order; a refused
// row is reported and the later files are still tried. Only the names are used.
template <class View>
void importFiles(View* view, const TableSpec& spec,
                 const std::function<std::vector<ColumnValue>(const QFileInfo&)>& values) {
    TableFrame::trace(QStringLiteral("Import selected"));
    const QStringList files = QFileDialog::getOpenFileNames(
        view, View::tr("Import files"), QString(), View::tr("Supported Files (*.stl)"));
    for (const QString& file : files)
        TableFrame::addEntry(view, view->model, spec,
                             TableFrame::newRecord(view->model, values(QFileInfo(file))), false);
}

}  // namespace

SlicerProjectTable::SlicerProjectTable(QSqlDatabase& database, QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent), tabs(tabs_) {
    TableMembers::build(this, database, parent, projectSpec(), quint64(-1));
}

void SlicerProjectTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    const std::vector<ColumnValue> noLinks{{3, QVariant()}, {4, QVariant()}, {5, QVariant()}};
    const auto import = [this, &noLinks] {
        importFiles(this, projectSpec(), [&](const QFileInfo& file) {
            std::vector<ColumnValue> values{{1, file.fileName()}};
            values.insert(values.end(), noLinks.begin(), noLinks.end());
            return values;
        });
    };
    const auto meshes = [this] {
        TableFrame::trace(QStringLiteral("Meshes selected"));
        TableFrame::openDetailTabs(
            this, model, tabs, QString(), tr("Meshes for %1/%2"), [this](const QSqlRecord& record) {
                return new MeshConfTable(model->database(), record, tabs, parentWidget());
            });
    };
    // no window shows a project's slicing profiles yet: the rows are only traced
    const auto profiles = [this] {
        TableFrame::trace(QStringLiteral("Show Slicing profiles selected"));
        for (const QModelIndex& index : selectedIndexes()) {
            TableFrame::trace(QStringLiteral("Show slicing profile  %1").arg(index.row()));
            model->record(index.row());
        }
    };
    TableMembers::showMenu(this, menu, pos, projectSpec(), changeMe(noLinks),
                           {{QString(), nullptr},
                            {tr("Import"), import},
                            {tr("List Meshes"), meshes},
                            {QString(), nullptr},
                            {tr("Show Slicing Profiles"), profiles}});
}

MeshConfTable::MeshConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs_,
                             QWidget* parent)
    : QTableView(parent), tabs(tabs_), masterPk(master.value(0).toULongLong()) {
    TableMembers::build(this, database, parent, meshSpec(), masterPk);
}

void MeshConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    const auto import = [this] {
        importFiles(this, meshSpec(), [this](const QFileInfo& file) {
            return std::vector<ColumnValue>{{1, file.fileName()},
                                            {2, file.absolutePath()},
                                            {3, QVariant()},
                                            {4, key(masterPk)}};
        });
    };
    TableMembers::showMenu(this, menu, pos, meshSpec(),
                           changeMe({{3, QVariant()}, {4, key(masterPk)}}),
                           {{QString(), nullptr}, {tr("Import Mesh"), import}});
}
