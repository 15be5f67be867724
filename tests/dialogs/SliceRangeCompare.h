/*
 * Takes one layer range from each of two configuration sets and returns the names of the parts
 * that differ, so an empty list means that no compared part differs. rangeDifferences drives the
 * work: it reduces configuration records to SHA-1 digests, compares infill models field by field
 * and leaves extruder models to their own Equals. Windows become lists of name and value pairs,
 * trees become nested text, and both are then compared as plain data. Nothing is written to either
 * set. The two windows of a pair must list their children in the same order, because widget values
 * are matched by position.
 */
#pragma once

// Compares two layer ranges of detailed slicer configuration sets over every list and every
// widget of their range windows and sub-dialogs; the differences are named, one per line.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceMeshEntry.h"
#include "store/DAOInset.h"
#include "store/DAOPolygon.h"
#include "store/DAOSlicerConf.h"
#include "store/DAOTConf.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

namespace slicerangecompare {

// Compares one line set. sameInfill runs it on the base, on the two grid line sets and on the
// three triangle line sets.
inline bool sameBase(const DAOInfillBaseConfData& a, const DAOInfillBaseConfData& b)
{
    // The match is exact, with no tolerance, so values that were rounded differently on the way
    // count as a difference.
    return a.Name == b.Name && a.Description == b.Description && a.offset == b.offset && a.overlap == b.overlap
           && a.rotation == b.rotation && a.extrusionWidth == b.extrusionWidth && a.kind == b.kind;
}

// Every field, whatever the kind.
inline bool sameInfill(const DAOInfillModel& a, const DAOInfillModel& b)
{
    // Values that the selected kind does not use count too: two models that differ only in
    // hexRadius are reported even if neither is a hexagon infill.
    return sameBase(a.base, b.base) && sameBase(a.gridHorizontal, b.gridHorizontal)
           && a.gridHorizontalDistance == b.gridHorizontalDistance && sameBase(a.gridVertical, b.gridVertical)
           && a.gridVerticalDistance == b.gridVerticalDistance && sameBase(a.triangleHorizontal, b.triangleHorizontal)
           && a.triangleHorizontalDistance == b.triangleHorizontalDistance
           && sameBase(a.triangleVertical, b.triangleVertical)
           && a.triangleVerticalDistance == b.triangleVerticalDistance
           && sameBase(a.triangleClosing, b.triangleClosing) && a.triangleClosingDistance == b.triangleClosingDistance
           && a.isSet == b.isSet && a.lineDistance == b.lineDistance && a.zigZagDistance == b.zigZagDistance
           && a.concentricDistance == b.concentricDistance && a.roundZigZagDistance == b.roundZigZagDistance
           && a.hexRadius == b.hexRadius && a.strongHexRadius == b.strongHexRadius;
}

// Feeds a record to a function called as hash(record, &h) and returns the 20 bytes of the result.
// Only what that function adds to the hash can show up as a difference.
template <class Record, class Hash>
QByteArray digest(const Record& record, Hash hash)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    hash(record, &h);
    return h.result();
}

// An inset record owns a list of width rows, so the rows are hashed one after the other behind the
// record. The same rows in another order give another digest.
inline QByteArray insetDigest(const DAOInsetConfData& record)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    DAOInset::Sha1_Inset(record, &h);
    for (const DAOInsetEWConfData& entry : record.widths)
        DAOInset::Sha1_InsetEW(entry, &h);
    // The row count and the flag close the input as decimal digits: three rows with advanced
    // insets on end in "3" and "1". The flag is reduced to one digit, so count and flag cannot run
    // into each other.
    h.addData(QByteArray::number(record.widths.size()));
    h.addData(QByteArray::number(record.advancedInset ? 1 : 0));
    return h.result();
}

// The value of every named input widget of a window, by object name; `skip` names left out.
inline std::vector<std::pair<QString, QString>> widgetValues(const QWidget* window, const QSet<QString>& skip = {})
{
    // A list of pairs keeps the order of findChildren and also keeps repeated names, which a map
    // would merge.
    std::vector<std::pair<QString, QString>> values;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Unnamed widgets could not be reported usefully, and Qt gives names that begin with "qt_"
        // to internal children, such as the viewport of a scroll area.
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith("qt_") || skip.contains(name))
            continue;
        // The check box must be tested before QAbstractButton, its base class: checkState tells 0,
        // 1 and 2 apart, while isChecked has only two answers. A button that cannot be checked
        // adds an empty value, so its presence is still compared.
        if (auto* line = qobject_cast<const QLineEdit*>(w))
            values.emplace_back(name, line->text());
        else if (auto* box = qobject_cast<const QCheckBox*>(w))
            values.emplace_back(name, QString::number(int(box->checkState())));
        else if (auto* combo = qobject_cast<const QComboBox*>(w))
            values.emplace_back(name, QString::number(combo->currentIndex()));
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            values.emplace_back(name, button->isCheckable() ? QString::number(int(button->isChecked())) : "");
        else if (auto* text = qobject_cast<const QTextEdit*>(w))
            values.emplace_back(name, text->toPlainText());
        else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            values.emplace_back(name, plain->toPlainText());
        else if (auto* table = qobject_cast<const QTableWidget*>(w)) {
            // A table of two rows and one column, with "a" in the first cell and no item in the
            // second, becomes "2x1|a|-". The dash keeps a missing item apart from an item with
            // empty text.
            QString cells = QString("%1x%2").arg(table->rowCount()).arg(table->columnCount());
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    cells += "|" + (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString("-"));
            values.emplace_back(name, cells);
        }
    }
    return values;
}

// Appends an item and, by recursion, its children to the text. "Merge Paths" of type 1003 with a
// child "Inset" of type 1001 gives "(1003|Merge Paths(1001|Inset))"; the brackets make a child
// differ from a sibling.
inline void treeText(const QTreeWidgetItem* item, QString& out)
{
    out += QString("(%1").arg(item->type());
    for (int c = 0; c < item->columnCount(); ++c)
        out += "|" + item->text(c);
    for (int i = 0; i < item->childCount(); ++i)
        treeText(item->child(i), out);
    out += ")";
}

// Joins the top level items in order; a tree without items gives an empty text.
inline QString treeText(const QTreeWidget* tree)
{
    QString out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        treeText(tree->topLevelItem(i), out);
    return out;
}

// Range i of `a` against range j of `b`: records, models (not their links), flags, the range window's widgets
// but the print mode, the sub-dialogs' widgets, the editor texts and the scheduling tree.
inline std::vector<std::string> rangeDifferences(const SliceMeshEntry& a, int i, const SliceMeshEntry& b, int j)
{
    // Both ranges must be allocated in their sets, windows and forms included: the indexes below
    // are not checked and the pointers are dereferenced.
    std::vector<std::string> out;
    const size_t x = size_t(i);
    const size_t y = size_t(j);
    const auto differ = [&](bool same, const std::string& what) {
        if (!same)
            out.push_back(what);
    };
    differ(a.profileLoaded[x] == b.profileLoaded[y], "profileLoaded");
    differ(a.profilePk[x] == b.profilePk[y], "profilePk");
    differ(a.modified[x] == b.modified[y], "modified");
    // A digest mismatch names the record, not the field inside it.
    differ(digest(a.slicerConfs[x], &DAOSlicerConf::Sha1_SlicerConf)
               == digest(b.slicerConfs[y], &DAOSlicerConf::Sha1_SlicerConf),
           "slicerConf");
    differ(insetDigest(a.insetConfs[x]) == insetDigest(b.insetConfs[y]), "insetConf");
    differ(digest(a.polygonConfs[x], &DAOPolygon::Sha1_Polygon) == digest(b.polygonConfs[y], &DAOPolygon::Sha1_Polygon),
           "polygonConf");
    // Lists come first and ranges second in these tables. The bounds are taken from a, so b must
    // have at least as many lists; the number in the name is the position of the list.
    for (size_t t = 0; t < a.tConfs.size(); ++t)
        differ(digest(a.tConfs[t][x], &DAOTConf::Sha1_TConf) == digest(b.tConfs[t][y], &DAOTConf::Sha1_TConf),
               "travel " + std::to_string(t));
    for (size_t f = 0; f < a.infillModels.size(); ++f)
        differ(sameInfill(a.infillModels[f][x], b.infillModels[f][y]), "infill " + std::to_string(f));
    for (size_t e = 0; e < a.extruders.size(); ++e)
        differ(a.extruders[e][x].Equals(b.extruders[e][y]), "extruder " + std::to_string(e));
    // The number of inset extruders may differ between ranges. With three against two, the count
    // is reported once and only the models 0 and 1 are compared.
    const auto& insetsA = a.insetsExtruders[x];
    const auto& insetsB = b.insetsExtruders[y];
    differ(insetsA.size() == insetsB.size(), "inset extruder count");
    for (size_t n = 0; n < std::min(insetsA.size(), insetsB.size()); ++n)
        differ(insetsA[n].Equals(insetsB[n]), "inset extruder " + std::to_string(n));
    // The position gives the number in the report: 0 is the infill, 1 the top and 2 the bottom.
    const AdvancedInfillModel* advancedA[3] = {&a.advancedInfillModels[x], &a.advancedTopInfillModels[x],
                                               &a.advancedBottomInfillModels[x]};
    const AdvancedInfillModel* advancedB[3] = {&b.advancedInfillModels[y], &b.advancedTopInfillModels[y],
                                               &b.advancedBottomInfillModels[y]};
    for (size_t k = 0; k < 3; ++k) {
        const std::string name = "advanced " + std::to_string(k);
        const AdvancedInfillModel& p = *advancedA[k];
        const AdvancedInfillModel& q = *advancedB[k];
        differ(p.infillModels.size() == q.infillModels.size() && p.extruderModels.size() == q.extruderModels.size(),
               name + " count");
        for (int n = 0; n < std::min(p.infillModels.size(), q.infillModels.size()); ++n)
            differ(sameInfill(p.infillModels[n], q.infillModels[n]), name + " infill " + std::to_string(n));
        for (int n = 0; n < std::min(p.extruderModels.size(), q.extruderModels.size()); ++n)
            differ(p.extruderModels[n].Equals(q.extruderModels[n]), name + " extruder " + std::to_string(n));
    }
    // These are object names from the range form and must match it exactly, or the widget is
    // compared after all.
    const QSet<QString> printMode = {"continuousPrintingMode", "sequentialPrintingMode", "sequentialFilesPrintingMode",
                                     "sequentialPrintingHeightClearance", "sequentialPrintingClearance"};
    // Pairs hold name and value, so a widget with another name at the same position is a
    // difference as well. The report uses the name found in a. One additional widget in the middle
    // shifts the later pairs, which then show up too; look at the widget count first.
    const auto windows = [&](const QWidget* p, const QWidget* q, const std::string& what, const QSet<QString>& skip) {
        const auto va = widgetValues(p, skip);
        const auto vb = widgetValues(q, skip);
        differ(va.size() == vb.size(), what + " widget count");
        for (size_t n = 0; n < std::min(va.size(), vb.size()); ++n)
            differ(va[n] == vb[n], what + " " + va[n].first.toStdString());
    };
    windows(a.rangeWindows[x], b.rangeWindows[y], "range", printMode);
    windows(a.skirtDialogs[x], b.skirtDialogs[y], "skirt", {});
    windows(a.brimDialogs[x], b.brimDialogs[y], "brim", {});
    windows(a.raftDialogs[x], b.raftDialogs[y], "raft", {});
    windows(a.gpxDialogs[x], b.gpxDialogs[y], "gpx", {});
    windows(a.gcodePPDialogs[x], b.gcodePPDialogs[y], "post-processing", {});
    // Each entry points to the per-range editor lists of both sets, in the order that "editor 0"
    // to "editor 3" report.
    const std::pair<const std::vector<Ui_gCodeSimpleEditor*>*, const std::vector<Ui_gCodeSimpleEditor*>*> editors[] =
        {{&a.startLayerGCodeEditors, &b.startLayerGCodeEditors},
         {&a.endLayerGCodeEditors, &b.endLayerGCodeEditors},
         {&a.startGCodeEditors, &b.startGCodeEditors},
         {&a.endGCodeEditors, &b.endGCodeEditors}};
    for (size_t k = 0; k < 4; ++k)
        differ((*editors[k].first)[x]->textEditGCode->toPlainText()
                   == (*editors[k].second)[y]->textEditGCode->toPlainText(),
               "editor " + std::to_string(k));
    // widgetValues has no branch for tree widgets, so the scheduling tree needs this comparison of
    // its own.
    differ(treeText(a.rangeForms[x]->SchedulingTravel) == treeText(b.rangeForms[y]->SchedulingTravel), "scheduling");
    return out;
}

}  // namespace slicerangecompare
