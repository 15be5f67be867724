#include "store/DebugLog.h"

#include <fstream>
#include <iostream>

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
    const std::string fileName = getUserFolder() + "quintrel3d_debugLogFile";
    std::ofstream out(fileName, std::ios::out | std::ios::app);
    if (!out.is_open()) {
        std::cerr << "Cannot open log file" << std::endl;
        return;
    }
    out << line << std::endl;
}
