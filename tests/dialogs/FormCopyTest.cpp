// The form copies: widget by widget, through the stored models, trees, tables, the advanced
// infill entries and the support grid of a mesh instance.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <memory>

#include "app/GCodePPDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCopy.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/SkirtDialog.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/supports/FaceSupports.h"
#include "store/AdvancedInfillModel.h"
#include "support/GuiTestEnv.h"
#include "tests/store/InfillFixtures.h"
#include "ui_extruderConfiguration.h"
#include "ui_lineInfillDialog.h"

// Fills a source, runs one copy function and reads the destination back through its model, its
// form or its widgets. Infill, extruder and advanced infill dialogs are copied from their stored
// models, so text typed into a form but not stored must not arrive, while skirt, line set, tree
// and table are copied from the widgets themselves. The last two tests work on plain records
// without any widget; there the main point is that a support grid is cloned and not shared. Where
// a destination starts with content of its own, that content shows what a copy replaces and what
// it keeps.
TEST(FormCopy, AnInfillCopyTakesTheStoredModelShowsItAndTellsTheOwner)
{
    ensureGuiApp();
    InfillDialog source;
    source.setModel(storetest::infillOfKind(5));
    source.form()->HexRotation->setText("77");  // shown, not stored: not copied
    InfillDialog destination;
    QComboBox kinds;
    for (int i = 0; i <= 8; ++i)
        kinds.addItem(QString::number(i));
    QLineEdit density;
    destination.kindComboBox = &kinds;
    destination.setOptionalLineEdit(&density);

    copyInfillDialog(&source, &destination);
    EXPECT_EQ(destination.getModel().base.kind, 5);
    EXPECT_DOUBLE_EQ(destination.getModel().hexRadius, storetest::infillOfKind(5).hexRadius);
    EXPECT_EQ(destination.form()->stackedWidget->currentIndex(), InfillDialog::pageOfKind(5));
    EXPECT_EQ(destination.form()->HexRotation->text(), "45");
    EXPECT_EQ(kinds.currentIndex(), 5);
    EXPECT_EQ(density.text(), destination.form()->HexDensity->text());
}

TEST(FormCopy, AnExtruderCopyTakesTheStoredModelAndShowsIt)
{
    ensureGuiApp();
    ExtruderDialog source;
    // The model is read, changed and set back, so all members other than the tool and the
    // temperature keep the dialog's own values.
    ExtruderModel m = source.getModel();
    m.tool = "T3";
    m.temperature = 231;
    source.setModel(m);
    // Changes the widget alone. The stored tool stays T3, so a copy that read the form would bring
    // over this text instead.
    source.form()->tool->setText("shown only");
    ExtruderDialog destination;
    copyExtruderDialog(&source, &destination);
    EXPECT_EQ(destination.getModel().tool, "T3");
    EXPECT_DOUBLE_EQ(destination.getModel().temperature, 231);
    // The destination's form was never filled by the test, so T3 here means that the copy also
    // refreshes the fields and does not stop at the model.
    EXPECT_EQ(destination.form()->tool->text(), "T3");
}

TEST(FormCopy, TheSkirtCopyTakesItsNineFieldsPartialChecksKept)
{
    ensureGuiApp();
    SkirtDialog source;
    SkirtDialog destination;
    // The order must match the copied array below, because the texts are matched by position:
    // Distance gets s1 and ExtrusionWidth s7. As all seven differ, two swapped fields would show.
    QLineEdit* const fields[] = {source.ui.Distance,  source.ui.Perimeters,         source.ui.Slices,
                                 source.ui.AdditionalSlices, source.ui.SimplificationDistance,
                                 source.ui.PolygonMinimumLength, source.ui.ExtrusionWidth};
    int n = 0;
    for (QLineEdit* f : fields)
        f->setText(QString("s%1").arg(++n));
    source.ui.Simplification->setTristate(true);
    source.ui.Simplification->setCheckState(Qt::PartiallyChecked);
    source.ui.Debug->setTristate(true);
    source.ui.Debug->setCheckState(Qt::PartiallyChecked);
    // isChecked() is true for a partially checked box as well as for a checked one. A copy through
    // that bool would leave this box fully checked, so starting from Checked shows whether the
    // whole state is copied.
    destination.ui.Debug->setCheckState(Qt::Checked);

    copySkirtDialog(&source, &destination);
    QLineEdit* const copied[] = {destination.ui.Distance,  destination.ui.Perimeters,         destination.ui.Slices,
                                 destination.ui.AdditionalSlices, destination.ui.SimplificationDistance,
                                 destination.ui.PolygonMinimumLength, destination.ui.ExtrusionWidth};
    n = 0;
    for (QLineEdit* f : copied)
        EXPECT_EQ(f->text(), QString("s%1").arg(++n)) << f->objectName().toStdString();
    EXPECT_EQ(destination.ui.Simplification->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(destination.ui.Debug->checkState(), Qt::PartiallyChecked);
    // the form has exactly these nine fields: nothing else could be missed
    EXPECT_EQ(destination.findChildren<QLineEdit*>().size(), 7);
    // Seven line edits and two check boxes make the nine. A field added to the form breaks these
    // counts, a reminder to extend the copy and both arrays above.
    EXPECT_EQ(destination.findChildren<QCheckBox*>().size(), 2);
}

TEST(FormCopy, LineSetsCopyTheirSixFields)
{
    ensureGuiApp();
    QDialog a, b;
    Ui_lineInfillDialog source, destination;
    source.setupUi(&a);
    destination.setupUi(&b);
    // Position i in this array and in the next must name the same field; the texts l0 to l5 then
    // reveal a field that was missed or swapped.
    QLineEdit* const from[] = {source.overlap, source.offset, source.rotation,
                               source.extrusionWidth, source.distance, source.percentage};
    QLineEdit* const to[] = {destination.overlap, destination.offset, destination.rotation,
                             destination.extrusionWidth, destination.distance, destination.percentage};
    for (int i = 0; i < 6; ++i)
        from[i]->setText(QString("l%1").arg(i));
    copyLineInfillDialog(&source, &destination);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(to[i]->text(), QString("l%1").arg(i));
}

namespace formcopytest {
// Shape, item types, texts and expansion of a tree, one line per item.
void describe(const QTreeWidgetItem* item, int depth, QStringList& out)
{
    QStringList texts;
    for (int c = 0; c < item->columnCount(); ++c)
        texts << item->text(c);
    // One dash for each level, the column texts joined by bars, then the type and the expansion as
    // 0 or 1. A child at depth 1 with the texts Infill and c, type 1002 and expanded gives
    // "-Infill|c t1002 1".
    out << QString("%1%2 t%3 %4").arg(QString(depth, '-'), texts.join('|')).arg(item->type()).arg(item->isExpanded());
    // Children follow their parent at once, so the lines come in the order in which the expanded
    // tree shows them.
    for (int i = 0; i < item->childCount(); ++i)
        describe(item->child(i), depth + 1, out);
}
// Starts at the top-level item with index from and goes on to the last; an index at or past the
// count gives an empty list.
QStringList describe(const QTreeWidget& tree, int from = 0)
{
    QStringList out;
    for (int i = from; i < tree.topLevelItemCount(); ++i)
        describe(tree.topLevelItem(i), 0, out);
    return out;
}
}  // namespace formcopytest

using formcopytest::describe;

TEST(FormCopy, ATreeCopyKeepsShapeTypesAndTextsExpandsAllAndGoesInAtTheSourcesIndices)
{
    ensureGuiApp();
    QTreeWidget source;
    source.setColumnCount(2);
    // The type can be given only when an item is constructed, so a copy has to pass it on to the
    // new item. Different types on the items make a lost one visible.
    auto* first = new QTreeWidgetItem(QStringList{"Insets", "a"}, 1001);
    auto* second = new QTreeWidgetItem(QStringList{"Merge", "b"}, 1003);
    source.addTopLevelItem(first);
    source.addTopLevelItem(second);
    // Constructing with a parent item appends to its children, so Infill comes before Top under
    // Merge.
    auto* child = new QTreeWidgetItem(second, QStringList{"Infill", "c"}, 1002);
    new QTreeWidgetItem(child, QStringList{"Deep", "d"}, 1004);
    new QTreeWidgetItem(second, QStringList{"Top", "e"}, 1001);
    source.expandAll();

    QTreeWidget destination;
    destination.setColumnCount(2);
    // An item already in place, with a type and texts of its own, to show where the copies go and
    // that it survives them.
    destination.addTopLevelItem(new QTreeWidgetItem(QStringList{"kept", "k"}, 7));
    copyTreeWidget(&source, &destination);

    // the copies take the source's indices 0 and 1, the item held before follows them
    ASSERT_EQ(destination.topLevelItemCount(), 3);
    EXPECT_EQ(destination.topLevelItem(2)->text(0), "kept");
    // No child of the source may end up under the item that was there before.
    EXPECT_EQ(destination.topLevelItem(2)->childCount(), 0);
    // The copied items all read 1 at the end, the leaves too, while the kept item still reads 0:
    // the expansion reaches the copies only.
    EXPECT_EQ(describe(destination),
              (QStringList{"Insets|a t1001 1", "Merge|b t1003 1", "-Infill|c t1002 1", "--Deep|d t1004 1",
                           "-Top|e t1001 1", "kept|k t7 0"}));
}

TEST(FormCopy, APostProcessorTableCopiesRowsAndLeavesMissingCellsEmpty)
{
    ensureGuiApp();
    GCodePPDialog source;
    GCodePPDialog destination;
    QTableWidget* s = source.ui.tableWidget;
    // Eleven of the twelve cells get an item; row 1, column 2 is left without one.
    s->setRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(r == 1 && c == 2))
                s->setItem(r, c, new QTableWidgetItem(QString("%1,%2").arg(r).arg(c)));
    QTableWidget* d = destination.ui.tableWidget;
    // The destination starts with more rows than the source and with an old item exactly at the
    // source's gap. The copy therefore has to shrink the table from 5 rows to 3 and clear that
    // cell, not just skip it.
    d->setRowCount(5);
    d->setItem(1, 2, new QTableWidgetItem("old"));

    copyGCodePPDialog(&source, &destination);
    ASSERT_EQ(d->rowCount(), 3);
    ASSERT_EQ(d->columnCount(), 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(QString("%1,%2").arg(r).arg(c).toStdString());
            if (r == 1 && c == 2) {
                // The cell has to hold no item at all, not an item with empty text.
                EXPECT_EQ(d->item(r, c), nullptr);
            } else {
                ASSERT_NE(d->item(r, c), nullptr);
                EXPECT_EQ(d->item(r, c)->text(), QString("%1,%2").arg(r).arg(c));
                // A QTableWidgetItem belongs to one table only, so the copy must make new items
                // and cannot hand over the source's.
                EXPECT_NE(d->item(r, c), s->item(r, c));
            }
        }
}

TEST(FormCopy, AnAdvancedInfillCopyRebuildsPairedEntriesAndHeaders)
{
    ensureGuiApp();
    QWidget parent;
    AdvancedInfillDialog source(&parent);
    AdvancedInfillModel model;
    // Infills and extruders are paired by index: entry 0 has kind 1 and tool T0, entry 2 has kind
    // 3 and tool T2. The offset of one keeps the two values apart.
    for (int i = 0; i < 3; ++i) {
        model.infillModels.append(storetest::infillOfKind(i + 1));
        ExtruderModel e;
        e.tool = QString("T%1").arg(i);
        e.nozzleSize = 0.4;
        model.extruderModels.append(e);
    }
    source.setModel(model);
    source.setGUIFromModel();
    AdvancedInfillDialog destination(&parent);
    AdvancedInfillModel one;
    // The destination starts with one entry of kind 4, a kind that the source does not have, so a
    // leftover entry would be noticed.
    one.infillModels.append(storetest::infillOfKind(4));
    one.extruderModels.append(ExtruderModel());
    destination.setModel(one);
    destination.setGUIFromModel();
    // A QPointer turns null when its object is destroyed. The check after the copy thus asks that
    // the old dialog is deleted by then, not only dropped from the list or left for the event loop
    // to delete later.
    QPointer<InfillDialog> oldInfill = destination.infillDialogOf(0);

    copyAdvancedInfillDialog(&source, &destination);
    EXPECT_TRUE(oldInfill.isNull());
    ASSERT_EQ(destination.entryCount(), 3);
    EXPECT_EQ(destination.ui.tableWidget->rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Has to come before infillDialogOf(i) below, which builds the dialog. Up to there the
        // entry's data is read without one.
        EXPECT_EQ(destination.builtInfillDialog(i), nullptr);  // built when opened
        EXPECT_EQ(destination.entryInfill(i).base.kind, qlonglong(i + 1));
        EXPECT_EQ(destination.entryExtruder(i).tool, QString("T%1").arg(i));
        // Column 4 is the Tool column, the last of the headers listed below.
        EXPECT_EQ(destination.ui.tableWidget->item(i, 4)->text(), QString("T%1").arg(i));
        InfillDialog* infill = destination.infillDialogOf(i);
        EXPECT_NE(infill, source.builtInfillDialog(i));
        EXPECT_EQ(infill->parentWidget(), destination.window);
        // The infill dialog must point to the extruder dialog of its own entry in the destination.
        // builtExtruderDialog(i) is asked only after infillDialogOf(i) has run, and is
        // dereferenced further down.
        EXPECT_EQ(infill->extruderDialog, destination.builtExtruderDialog(i));
        EXPECT_EQ(infill->getModel().base.kind, qlonglong(i + 1));
        EXPECT_EQ(destination.builtExtruderDialog(i)->form()->tool->text(), QString("T%1").arg(i));
    }
    const char* const headers[] = {"Type", "Density", "Rotation", "Extrusion Width", "Tool"};
    for (int c = 0; c < 5; ++c) {
        // horizontalHeaderItem returns null for a column without a header item, and the next line
        // dereferences it.
        ASSERT_NE(destination.ui.tableWidget->horizontalHeaderItem(c), nullptr);
        EXPECT_EQ(destination.ui.tableWidget->horizontalHeaderItem(c)->text(), headers[c]);
    }
}

TEST(FormCopy, TheGCodeExtruderTakesTheModelAndTheLayerHeight)
{
    SlicerConfiguration configuration;
    // The layer thickness comes from the configuration and not from the extruder model, so this
    // 0.25 must turn up in the extruder next to the model's temperature.
    configuration.sliceInc = 0.25;
    GCodeExtruder extruder;
    ExtruderModel model;
    model.temperature = 233;
    model.tool = "T4";
    SetGCodeExtruderFromModel(&configuration, &extruder, &model);
    EXPECT_DOUBLE_EQ(extruder.temperature, 233);
    EXPECT_DOUBLE_EQ(extruder.layerThickness, 0.25);
}

namespace formcopytest {
// Makes a grid with one outer entry of two cells, the first empty and the second with one pillar
// that ends at 900, so a copy meets both cases. The step serves as a mark to tell grids apart: 7
// for the destination's own, 9 for the source's. The grid is allocated with new, and the callers
// hand the bare pointer to a record's cGrid.
FaceSupports* smallGrid(int64_t step)
{
    auto* grid = new FaceSupports;
    grid->gridXInc = step;
    grid->grid.resize(1);
    grid->grid[0].resize(2);
    grid->grid[0][1].pillars.push_back(SupportPillar{100, 900, 1, 1});
    return grid;
}
}  // namespace formcopytest

using formcopytest::smallGrid;

TEST(FormCopy, TheSupportCopyOfAMeshInstance)
{
    MeshInstanceSupport source;
    source.uiConf.gridXInc = 1500;
    source.uiConf.showBedPillars = true;
    MeshInstanceSupport destination;

    // either record missing: nothing
    copyMeshInstanceSupport(nullptr, &destination);
    copyMeshInstanceSupport(&source, nullptr);
    // Compared with freshly made settings, to show that the two calls with a null argument left
    // the destination at its defaults.
    EXPECT_EQ(destination.uiConf.gridXInc, GridSupportSettings().gridXInc);

    // a source without grid: the settings, and the destination keeps its own grid
    destination.cGrid = smallGrid(7);
    // Remembers the address, since an equal pointer after the copy proves that the grid was
    // neither replaced nor cleared although the settings around it changed.
    FaceSupports* own = destination.cGrid;
    copyMeshInstanceSupport(&source, &destination);
    EXPECT_EQ(destination.uiConf.gridXInc, 1500);
    EXPECT_TRUE(destination.uiConf.showBedPillars);
    EXPECT_EQ(destination.cGrid, own);

    // a grid is cloned deeply: freeing the source leaves the copy whole
    auto grown = std::make_unique<MeshInstanceSupport>();
    // This source is held by a unique_ptr so that it can be destroyed in the middle of the test,
    // while the destination lives on.
    grown->uiConf.gridYInc = 2500;
    grown->cGrid = smallGrid(9);
    grown->pillarsCleared = true;
    copyMeshInstanceSupport(grown.get(), &destination);
    ASSERT_NE(destination.cGrid, nullptr);
    // Must be asked before the reset below, as grown cannot be dereferenced after it.
    EXPECT_NE(destination.cGrid, grown->cGrid);
    grown.reset();
    EXPECT_EQ(destination.uiConf.gridYInc, 2500);
    // Read after the source is gone: 9 instead of 7 shows that the clone took the place of the
    // destination's earlier grid. The sizes are then asserted level by level, so that no index
    // below goes out of range.
    EXPECT_EQ(destination.cGrid->gridXInc, 9);
    ASSERT_EQ(destination.cGrid->grid.size(), 1u);
    ASSERT_EQ(destination.cGrid->grid[0].size(), 2u);
    ASSERT_EQ(destination.cGrid->grid[0][1].pillars.size(), 1u);
    EXPECT_EQ(destination.cGrid->grid[0][1].pillars[0].endZ, 900);
    EXPECT_EQ(destination.cGrid->model, nullptr);
    EXPECT_TRUE(destination.pillarsCleared);
}
