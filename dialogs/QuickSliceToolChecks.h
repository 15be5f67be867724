#pragma once

#include <map>
#include <string>

#include <QString>
#include <QStringList>

#include "slicing/WipeTowerId.h"

class QSqlDatabase;
class QWidget;

// The key of the multi-tool checks' tool maps: the feature that uses a tool and the tool's
// text as typed. Ordered and compared by `tool` alone, byte by byte, so a map holds one entry
// per tool and keeps the feature of its first registration.
class CheckValueToolChange {
public:
    std::string extruder;
    std::string tool;

    bool operator<(const CheckValueToolChange& other) const { return tool < other.tool; }
    bool operator==(const CheckValueToolChange& other) const { return tool == other.tool; }
    // "Extruder = <extruder> Tool = <tool>".
    std::string toString() const { return "Extruder = " + extruder + " Tool = " + tool; }
};

// The map's values: a tool's flag "has tool-change code", owned by the map's holder.
using ToolChangeMap = std::map<CheckValueToolChange, bool*>;

// One registration: a new tool's flag starts true; an empty tool-change text makes it false
// for good and writes a log line naming this registration.
void checkSetValueMultipleTools(ToolChangeMap& map, const CheckValueToolChange& key,
                                const std::string& toolChange);

// The tool a feature without one prints with: the printer's first tool, as the writer
// counts its trains.
inline constexpr const char* kFirstTool = "T0";

// The refusal of a feature without a tool, shared by every slicer window: on a job that
// uses only the first tool a feature without one prints with it, on a job that uses any
// other tool it would print with whichever tool came before it. One line, or none.
QString emptyToolProblem(const ToolChangeMap& map);

// How many tools the printer has: one per extruder row of its core record, at least one
// (T0); 0 when it is not known (no database, no printer chosen).
int printerToolCount(QSqlDatabase* database, qlonglong printerKey);

// One line per tool of the job (a "T<n>" text) that a printer of `tools` tools lacks, naming
// the feature that first uses it; none when the count is not known (0).
QStringList missingToolProblems(const ToolChangeMap& map, int tools);

// What keeps an extruder from printing: no filament diameter, flow or print speed would
// write "E-nan" and "F0". One line per problem, each starting with `where`.
QStringList extruderProblems(const QString& where, double filamentDiameter, double flow, double printSpeed);

// The box of a job that cannot print: every problem listed, under `title`.
void refuseJob(QWidget* parent, const QString& title, const QStringList& problems);

// Frees the flags of a map; the keys stay.
void releaseToolFlags(ToolChangeMap& map);

// A tool map that frees its flags when it goes.
struct OwnedToolChangeMap {
    ToolChangeMap map;
    OwnedToolChangeMap() = default;
    OwnedToolChangeMap(const OwnedToolChangeMap&) = delete;
    OwnedToolChangeMap& operator=(const OwnedToolChangeMap&) = delete;
    ~OwnedToolChangeMap() { releaseToolFlags(map); }
};

// Whether a tower's table has a live tower for the tool alone (no printing phase, no mesh);
// a removed tower stays in the table as null. The lookup adds nothing.
template <class Object>
bool hasWholePlateToolTower(const std::map<WipeTowerId, Object*>& towers, const std::string& tool)
{
    const auto found = towers.find(WipeTowerId{tool, "", ""});
    return found != towers.end() && found->second != nullptr;
}
