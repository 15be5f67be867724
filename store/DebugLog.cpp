#include "store/DebugLog.h"

#include "geometry/Log.h"

#include <fstream>

#include <QStandardPaths>
#include <QStringList>

std::string DebugLog::getUserFolder()
{
    const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
    if (homes.isEmpty() || homes.first().isEmpty())
        return std::string();
    return homes.first().toStdString() + "/.quintrel3d/";
}

void DebugLog::write(const std::string& line)
{
    SLOG_INFO(App) << line; // the milestones in the program's log too
    const std::string fileName = getUserFolder() + "quintrel3d_debugLogFile";
    std::ofstream out(fileName, std::ios::out | std::ios::app);
    if (!out.is_open()) {
        SLOG_ERROR(App) << "Cannot open log file";
        return;
    }
    out << line << std::endl;
}
