// The multi-tool checks: every tool of a configuration that uses several needs tool-change
// code in every feature that uses it; missing towers and features without a tool are warned.
#include "dialogs/QuickSliceDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QTextEdit>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceToolChecks.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/Log.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"

// Keeps one flag per key: true while each registration brought tool-change code, false once one
// came without. The false is final, so the order does not matter: code then empty gives false, and
// empty then code stays false.
void checkSetValueMultipleTools(ToolChangeMap& map, const CheckValueToolChange& key, const std::string& toolChange)
{
    auto found = map.find(key);
    if (found == map.end())
        found = map.emplace(key, nullptr).first;
    bool*& flag = found->second;
    // The flag is allocated here and owned by the map until releaseToolFlags deletes it. A new
    // flag goes on to the empty test below, while an existing one is left alone when code is
    // present.
    if (flag == nullptr)
        flag = new bool(true);
    else if (!toolChange.empty())
        return;
    if (toolChange.empty()) {
        *flag = false;
        SLOG_WARNING(Window) << "checkSetValueMultipleTools" << " Empty toolChange for : "
                             << "Extruder = " << key.extruder
                             << " Tool = " << key.tool;
    }
}

// Reports a feature without a tool when the map also names a tool other than the first one. A
// nameless feature beside the first tool alone is accepted; beside T1 it is refused. The result is
// empty when there is no problem.
QString emptyToolProblem(const ToolChangeMap& map)
{
    const auto empty = map.find(CheckValueToolChange{"", ""});
    if (empty == map.end())
        return QString();
    QStringList others;
    for (const auto& entry : map)
        if (!entry.first.tool.empty() && entry.first.tool != kFirstTool)
            others << QString::fromUtf8(entry.first.tool.c_str());
    if (others.isEmpty())
        return QString();
    return QObject::tr("%1 has no tool while the job also prints with %2: name the tool it prints with")
        .arg(QString::fromUtf8(empty->first.extruder.c_str()), others.join(", "));
}

// Returns 0 when the number is unknown: no open database, a negative key or a failed query.
// missingToolProblems takes that 0 as a reason to check nothing.
int printerToolCount(QSqlDatabase* database, qlonglong printerKey)
{
    if (database == nullptr || !database->isOpen() || printerKey < 0)
        return 0;
    QSqlQuery query(*database);
    query.prepare(QStringLiteral("SELECT count(*) FROM extrudercore WHERE FK_printercore = :printer"));
    query.bindValue(QStringLiteral(":printer"), printerKey);
    if (!query.exec() || !query.next()) {
        SLOG_WARNING(Window) << "printerToolCount" << " : the extruders of printer " << printerKey
                             << " cannot be read, no tool count. Ignored.";
        return 0;
    }
    // A printer without extruder rows counts as having one, which keeps a successful answer apart
    // from the 0 that means unknown.
    return std::max(1, query.value(0).toInt());
}

// Compares tool numbers with the printer's extruder count. Tools are numbered from 0, so with 2
// extruders T1 passes and T2 is reported, with the text "T0 to T1".
QStringList missingToolProblems(const ToolChangeMap& map, int tools)
{
    QStringList problems;
    if (tools <= 0)
        return problems;
    // Accepts a T followed by digits, with blanks around it. Any other tool text has no number to
    // compare and is passed over. Being static, the pattern is compiled once.
    static const QRegularExpression toolText(QStringLiteral("^\\s*T(\\d+)\\s*$"));
    for (const auto& entry : map) {
        const QString tool = QString::fromUtf8(entry.first.tool.c_str());
        const QRegularExpressionMatch match = toolText.match(tool);
        if (!match.hasMatch() || match.captured(1).toLongLong() < tools)
            continue;
        const QString has = tools == 1 ? QObject::tr("it has one extruder (T0)")
                                       : QObject::tr("it has %1 extruders (T0 to T%2)").arg(tools).arg(tools - 1);
        // The arg call with three strings replaces them in one pass, so a percent sign followed by
        // a digit inside an extruder name is not taken for a placeholder.
        problems << QObject::tr("%1 prints with %2, a tool the printer lacks: %3")
                        .arg(QString::fromUtf8(entry.first.extruder.c_str()), tool.trimmed(), has);
    }
    return problems;
}

QStringList extruderProblems(const QString& where, double filamentDiameter, double flow, double printSpeed)
{
    QStringList problems;
    // Written as a negated comparison so that NaN is caught along with zero and negative values; a
    // test for <= 0 would let NaN pass.
    if (!(filamentDiameter > 0.0))
        problems << where + QObject::tr(": the extruder has no filament diameter");
    if (!(flow > 0.0))
        problems << where + QObject::tr(": the extruder has no flow");
    if (!(printSpeed > 0.0))
        problems << where + QObject::tr(": the extruder has no print speed");
    return problems;
}

// Logs and shows the list, but stops nothing by itself: the caller has to return or raise its
// error flag.
void refuseJob(QWidget* parent, const QString& title, const QStringList& problems)
{
    SLOG_ERROR(Window) << "refuseJob" << " : " << problems.size() << " problems, nothing sliced";
    QMessageBox::critical(parent, title, QObject::tr("This job cannot be printed:") + "\n" + problems.join("\n"),
                          QMessageBox::Ok);
}

// Deletes the flags but keeps the keys. The pointers are set to null so that a second call deletes
// nothing twice, and checkSetValueMultipleTools would give such a key a fresh flag.
void releaseToolFlags(ToolChangeMap& map)
{
    for (auto& entry : map) {
        delete entry.second;
        entry.second = nullptr;
    }
}

namespace {

QString text(const std::string& s)
{
    return QString::fromUtf8(s.c_str());
}

// The number of named tools; a feature without a tool is the empty-tool rule's.
int toolsInUse(const ToolChangeMap& map)
{
    int used = 0;
    for (const auto& entry : map)
        used += entry.first.tool.empty() ? 0 : 1;
    return used;
}

}  // namespace

// Registers the tools of one entry in the map, adding to what other entries put there, so several
// calls with one map describe a whole job. It is more than a read: the default extruder's dialog
// is first refreshed from the form. A null entry adds nothing.
void QuickSliceDialog::checkValuesMultipleToolsHelper(QuickSliceMeshEntry* entry, bool& error, ToolChangeMap& map)
{
    error = false;
    if (entry == nullptr)
        return;
    // A feature without a dialog is skipped, so it does not count as a feature with an empty tool.
    auto registerTool = [&map](const std::string& name, ExtruderDialog* dialog) {
        if (dialog == nullptr)
            return;
        checkSetValueMultipleTools(map, CheckValueToolChange{name, dialog->toolText().toUtf8().toStdString()},
                                   dialog->toolChangeText().toUtf8().toStdString());
    };
    // Advanced entries count only while their box is on, and each row is named by its position:
    // AdvancedTop_0, AdvancedTop_1 and so on. That name is what the user later reads in the
    // messages.
    auto registerAdvanced = [&](const char* prefix, AdvancedInfillDialog* dialog, const QCheckBox* box) {
        if (dialog == nullptr || box == nullptr || box->checkState() == Qt::Unchecked)
            return;
        for (int i = 0; i < dialog->entryCount(); ++i)
            registerTool(prefix + std::to_string(i), dialog->shownForms(i).extruder);
    };
    const Ui_quickSlice* f = entry->ui;
    if (f != nullptr) {
        registerAdvanced("AdvancedInfill_", entry->advancedInfillDialog, f->UseAdvancedInfill);
        registerAdvanced("AdvancedTop_", entry->advancedTopDialog, f->UseAdvancedTopInfill);
        registerAdvanced("AdvancedBottom_", entry->advancedBottomDialog, f->UseAdvancedBottomInfill);
    }
    // These features take part as soon as their dialog exists; no check box is consulted for them
    // here.
    registerTool("SupportBedTop", entry->supportBedTopExtruderDialog);
    registerTool("SupportObjTop", entry->supportObjTopExtruderDialog);
    registerTool("SupportBedBottom", entry->supportBedBottomExtruderDialog);
    registerTool("SupportObjBottom", entry->supportObjBottomExtruderDialog);
    registerTool("SupportBedPillar", entry->supportBedPillarsExtruderDialog);
    registerTool("SupportObjPillar", entry->supportObjPillarsExtruderDialog);
    registerTool("RaftThin", entry->raftThinExtruderDialog);
    registerTool("RaftThick", entry->raftThickExtruderDialog);
    registerTool("RaftPerimeter", entry->raftPerimeterExtruderDialog);
    // the entry's default extruder from its own form (a per-mesh set keeps its own tool),
    // then registered with those values
    copyDefaultExtruderFromForm(f, entry->defaultExtruderDialog);
    registerTool("DefaultExtruder", entry->defaultExtruderDialog);
}

// Checks the tools of one entry. Empty tool-change code is an error, a missing wipe tower only a
// warning, and neither matters until more than one tool is in use.
void QuickSliceDialog::checkValuesMultipleTools(QuickSliceMeshEntry* entry, bool& error)
{
    error = false;
    OwnedToolChangeMap tools;
    bool ignored = false;
    checkValuesMultipleToolsHelper(entry, ignored, tools.map);

    QString warnings;
    QString errors;
    const int used = toolsInUse(tools.map);
    if (used > 1) {
        for (const auto& [key, flag] : tools.map) {
            // A null flag means nothing was recorded for the key, and a true one means that its
            // code is present; what remains are the keys with empty code.
            if (flag == nullptr || *flag)
                continue;
            SLOG_WARNING(Window) << "checkValuesMultipleTools" << " At least an empty toolChange for Extruder : "
                                 << "Extruder = " << key.extruder << " Tool = " << key.tool;
            errors += tr("At least an empty toolChange for the tool : ") + text(key.tool) + tr(" Extruder : ")
                      + text(key.extruder) + "\n";
            error = true;
        }
    }
    if (viewer != nullptr && viewer->wipeTowersDialog != nullptr) {
        QString missing;
        // The missing towers are collected while the tools are still being counted, so the
        // decision to report them waits until the loop has ended. With a single tool the collected
        // text is dropped.
        int counted = 0;
        for (const auto& entryOfMap : tools.map) {
            const std::string& tool = entryOfMap.first.tool;
            if (tool.empty())
                continue;
            ++counted;
            if (!hasWholePlateToolTower(viewer->wipeTowersDialog->idToObject, tool))
                missing += tr("Missing wipe tower for the tool : ") + "WipeTower_" + text(tool) + "__"
                           + tr(".\n Such wipe tower may be required when changing from a printing phase to "
                                "another one inside the same mesh.")
                           + "\n";
        }
        if (counted > 1)
            warnings += missing;
    }
    // the faults and the towers they lack, in one box
    if (!errors.isEmpty())
        QMessageBox::critical(window, tr("Multiple Tools"), errors + warnings, QMessageBox::Ok);
    else if (!warnings.isEmpty())
        QMessageBox::warning(window, tr("Multiple Tools"), warnings, QMessageBox::Ok);
}

// Runs the same checks over several entries with one shared map, so two sets that each use one
// tool can count as two together. The error flag is raised here but never cleared, so the caller
// must pass it in as false. An entry listed twice does no harm, since registering it again leaves
// the flags as they are.
void QuickSliceDialog::checkValuesGlobalMultipleTools(std::vector<QuickSliceMeshEntry*> entries, bool& error)
{
    OwnedToolChangeMap tools;
    for (QuickSliceMeshEntry* entry : entries) {
        bool ignored = false;
        checkValuesMultipleToolsHelper(entry, ignored, tools.map);
    }
    QString warnings;
    QString errors;
    const int used = toolsInUse(tools.map);
    if (used > 1) {
        for (const auto& [key, flag] : tools.map) {
            if (flag == nullptr || *flag)
                continue;
            errors += tr("At least an empty toolChange for the tool : ") + "Extruder = " + text(key.extruder)
                      + " Tool = " + text(key.tool) + "\n";
            error = true;
        }
    }
    // the sets together may mix a feature without a tool with another tool: refused as the
    // printable check refuses, before the tool-change and tower reports
    const QString emptyTool = emptyToolProblem(tools.map);
    // Returns at once, so the errors and warnings gathered so far are not shown and the user gets
    // one box instead of two.
    if (!emptyTool.isEmpty()) {
        refuseJob(window, tr("QuickSlice"), {emptyTool});
        error = true;
        return;
    }
    if (viewer != nullptr && viewer->wipeTowersDialog != nullptr) {
        QString missing;
        // As in the check of a single entry, the towers are reported only when more than one named
        // tool was counted; the text here also names the extruder, since the tools may come from
        // different sets.
        int counted = 0;
        for (const auto& entryOfMap : tools.map) {
            const CheckValueToolChange& key = entryOfMap.first;
            if (key.tool.empty())
                continue;
            ++counted;
            if (!hasWholePlateToolTower(viewer->wipeTowersDialog->idToObject, key.tool))
                missing += tr("Missing wipe tower for the tool : ") + "WipeTower_" + text(key.tool) + "__"
                           + "Extruder = " + text(key.extruder) + " Tool = " + text(key.tool) + "\n";
        }
        if (counted > 1)
            warnings += missing;
    }
    if (!errors.isEmpty())
        QMessageBox::critical(window, tr("Global Multiple Tools"), errors + warnings,
                              QMessageBox::Ok);
    else if (!warnings.isEmpty())
        QMessageBox::warning(window, tr("Global Multiple Tools"), warnings, QMessageBox::Ok);
}

// Passes its own copy of the list on, so the caller's list is untouched. The rule about the error
// flag is that of checkValuesGlobalMultipleTools.
void QuickSliceDialog::checkValuesGlobal(std::vector<QuickSliceMeshEntry*> entries, bool& error)
{
    checkValuesGlobalMultipleTools(std::move(entries), error);
}
