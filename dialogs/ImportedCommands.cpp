/*
 * Lists the commands that an imported profile has enabled, asks one question about them and, on
 * No, switches them off in the profile's own widgets. Both askAndApply overloads chain enabledOf,
 * askKeep and disable, for a single entry or across the ranges of a detailed one. Nothing is kept
 * between calls: the table cells and check boxes are the only state.
 */
#include "dialogs/ImportedCommands.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/SliceMeshEntry.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

QString translated(const char* text) { return QCoreApplication::translate("ImportedCommands", text); }

// A cell that was never filled has no item in a QTableWidget; it reads as empty text here.
QString cellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// These must match the column order of the post-processor table, since cells are reached by number
// alone.
constexpr int kEnabledColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kCmdLineColumn = 3;

}  // namespace

QStringList ImportedCommands::enabledOf(const GCodePPDialog* pp, const QCheckBox* useGpx, const GPXDialog* gpx)
{
    QStringList lines;
    if (pp != nullptr && pp->ui.tableWidget != nullptr) {
        const QTableWidget* table = pp->ui.tableWidget;
        // The runner's own test picks the rows, so the question and the runner agree on what is
        // enabled. A row named Trim with the command line "trim -a" is listed as "Trim: trim -a".
        for (int row = 0; row < table->rowCount(); ++row)
            if (GCodePPRunner::isEnabledItem(table->item(row, kEnabledColumn)))
                lines << cellText(table, row, kNameColumn) + QStringLiteral(": ")
                             + cellText(table, row, kCmdLineColumn);
    }
    if (useGpx != nullptr && useGpx->isChecked() && gpx != nullptr && gpx->ui.generatedCmdLine != nullptr)
        lines << QStringLiteral("GPX: ") + gpx->ui.generatedCmdLine->toPlainText();
    return lines;
}

bool ImportedCommands::askKeep(QWidget* parent, const QStringList& commands)
{
    // True means keep, so the callers skip disable and leave the widgets untouched.
    if (commands.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Question, translated("Imported commands"),
                    translated("The imported profile runs these commands after each slice:\n\n") + commands.join('\n')
                        + translated("\n\nKeep them enabled ?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter, Escape and closing the box all answer No, so the commands stay enabled only after a
    // deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Rows are switched off, not removed: name and command line stay, so the user can enable them
// again later.
void ImportedCommands::disable(GCodePPDialog* pp, QCheckBox* useGpx)
{
    if (pp != nullptr && pp->ui.tableWidget != nullptr) {
        QTableWidget* table = pp->ui.tableWidget;
        for (int row = 0; row < table->rowCount(); ++row) {
            QTableWidgetItem* item = table->item(row, kEnabledColumn);
            // An unfilled cell has no item to write to, so one is made; setItem hands its
            // ownership to the table.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table->setItem(row, kEnabledColumn, item);
            }
            item->setText(QStringLiteral("N"));
        }
    }
    if (useGpx != nullptr)
        useGpx->setChecked(false);
}

void ImportedCommands::askAndApply(QWidget* parent, QuickSliceMeshEntry& entry)
{
    // An entry without a form gives a null check box, which both enabledOf and disable accept.
    QCheckBox* useGpx = entry.ui != nullptr ? entry.ui->UseGPX : nullptr;
    if (!askKeep(parent, enabledOf(entry.gcodePPDialog, useGpx, entry.gpxDialog)))
        disable(entry.gcodePPDialog, useGpx);
}

void ImportedCommands::askAndApply(QWidget* parent, SliceMeshEntry& entry)
{
    // The number of range forms drives the loops, and a shorter dialog list gives null past its
    // end. With three forms and two post-processor dialogs, index 2 gives null and adds no rows.
    const auto at = [](const auto& list, size_t i) { return i < list.size() ? list[i] : nullptr; };
    const auto useGpxOf = [&](size_t i) -> QCheckBox* {
        Ui_slice* form = at(entry.rangeForms, i);
        return form != nullptr ? form->UseGPX : nullptr;
    };
    // The commands of all ranges go into one list, so the user answers once: three ranges with two
    // commands each show six lines, and No disables them in all three.
    QStringList commands;
    for (size_t i = 0; i < entry.rangeForms.size(); ++i)
        commands << enabledOf(at(entry.gcodePPDialogs, i), useGpxOf(i), at(entry.gpxDialogs, i));
    if (!askKeep(parent, commands))
        for (size_t i = 0; i < entry.rangeForms.size(); ++i)
            disable(at(entry.gcodePPDialogs, i), useGpxOf(i));
}
