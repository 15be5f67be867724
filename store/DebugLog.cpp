/*
 * Works out the log's path from the environment or the home folder and appends each milestone line
 * there, after passing the same line to the program's general log.
 */
#include "store/DebugLog.h"

#include "geometry/Log.h"

#include <fstream>

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

std::string DebugLog::getUserFolder()
{
    // Qt 5 knows no state location: the base directory specification's rule, by hand.
    QString state = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
    if (state.isEmpty() || QDir::isRelativePath(state)) {
        const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
        if (homes.isEmpty() || homes.first().isEmpty())
            return std::string();
        state = homes.first() + QStringLiteral("/.local/state");
    }
    // cleanPath drops a trailing slash, so "/var/state/" and "/var/state" both give
    // "/var/state/quintrel3d/".
    return QDir::cleanPath(state).toStdString() + "/quintrel3d/";
}

void DebugLog::write(const std::string& line)
{
    SLOG_INFO(App) << line; // the milestones in the program's log too
    const std::string fileName = getUserFolder() + "quintrel3d_debugLogFile";
    // Append mode creates a missing file but no missing folder, so an absent folder ends in the
    // error branch below.
    std::ofstream out(fileName, std::ios::out | std::ios::app);
    if (!out.is_open()) {
        SLOG_ERROR(App) << "Cannot open log file " << fileName << ": the line is lost.";
        return;
    }
    out << line << std::endl;
}
