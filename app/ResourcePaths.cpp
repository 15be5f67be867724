/*
 * Finds the resource folder by probing for a marker file and builds paths inside it; both file
 * overloads and seedFile go through folder, so they agree on the place.
 */
#include "app/ResourcePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const char* const kMarker = "resources.cfg";

bool holdsResources(const QString& folder) { return QFileInfo(QDir(folder).filePath(kMarker)).isFile(); }

}  // namespace

QString ResourcePaths::folder()
{
    // not cached: the working directory may change (the tests change it per test)
    if (QCoreApplication::instance() != nullptr) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (holdsResources(exeDir))
            return QDir::cleanPath(exeDir);
        // For an executable in /opt/x/bin this gives /opt/x/share/quintrel3d.
        const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/quintrel3d"));
        if (holdsResources(installed))
            return installed;
    }
    // The last resort is not probed: a path comes back even when the marker is absent there, so
    // callers must handle files that do not exist.
    return QDir::cleanPath(QDir::currentPath());
}

QString ResourcePaths::file(const QString& name)
{
    if (QFileInfo(name).isAbsolute())
        return name;
    return QDir(folder()).filePath(name);
}

QString ResourcePaths::seedFile(const QString& name) {
    return file(QStringLiteral("seed/") + name);
}

std::string ResourcePaths::file(const std::string& name) {
    return file(QString::fromStdString(name)).toStdString();
}
