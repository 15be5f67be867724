#include "app/StartupDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/ResourcePaths.h"

namespace {

// The texts belong to the main window's translation context.
QString tr(const char* text) { return QCoreApplication::translate("SlicerMain", text); }

QString shown(const QString& file) { return QDir::toNativeSeparators(file); }

QString absolute(const QString& file) { return QDir::cleanPath(QFileInfo(file).absoluteFilePath()); }

// Both name one existing file (through links too).
bool sameExistingFile(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

// Copies `source` to `target` through a file beside the target, so a copy cut short never
// stands as the user's file; the copy can be written by its owner (an installed seed is
// read-only). Empty, or why it failed.
QString copyInto(const QString& source, const QString& target)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        return tr("%1 cannot be copied to %2").arg(shown(source), shown(part));
    }
    QFile(part).setPermissions(QFile(part).permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return tr("%1 cannot be renamed to %2").arg(shown(part), shown(target));
    }
    return QString();
}

}  // namespace

QString StartupDatabase::defaultFile()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                           QStringLiteral("/Core.db"));
}

QString StartupDatabase::seedFile() { return ResourcePaths::file(QStringLiteral("Core.db")); }

QString StartupDatabase::ensureDefaultFile(QStringList& milestones)
{
    const QString target = defaultFile();
    if (QFileInfo::exists(target))
        return QString();
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return tr("The startup database %1 cannot be created: the folder %2 cannot be made.")
            .arg(shown(target), shown(folder));
    const QString old = absolute(QStringLiteral("Core.db"));
    const QString seed = seedFile();
    const bool takeOver = QFileInfo(old).isFile();
    const QString source = takeOver ? old : seed;
    if (!QFileInfo(source).isFile())
        return tr("The startup database %1 cannot be created: the seed database %2 is missing.")
            .arg(shown(target), shown(seed));
    const QString failed = copyInto(source, target);
    if (!failed.isEmpty())
        return tr("The startup database %1 cannot be created: %2.").arg(shown(target), failed);
    if (takeOver)
        milestones << tr("Took over %1, the startup database of earlier versions in the working folder, as %2; "
                         "the old file is left as it was.")
                          .arg(shown(old), shown(target));
    else
        milestones << tr("Created the startup database %1 from the seed database %2.").arg(shown(target), shown(seed));
    return QString();
}

StartupDatabase::Choice StartupDatabase::choose(const QString& configured)
{
    Choice choice;
    const QString fallback = defaultFile();
    QString file = configured.isEmpty() ? fallback : absolute(configured);
    if (file != fallback) {
        if (sameExistingFile(file, seedFile())) {
            choice.notice = tr("The startup database %1 is the slicer's seed database, which a build or an update "
                               "replaces. The slicer works on %2 instead.")
                                .arg(shown(file), shown(fallback));
            file = fallback;
        } else if (!QFileInfo::exists(file)) {
            choice.milestones << QStringLiteral("DB File: startupDatabase cannot be written ...") << configured;
            choice.notice = tr("The startup database %1 does not exist. The slicer works on %2 instead; choose the "
                               "startup database in Settings/Preferences.")
                                .arg(shown(file), shown(fallback));
            file = fallback;
        }
    }
    if (file == fallback) {
        choice.refusal = ensureDefaultFile(choice.milestones);
        if (!choice.refusal.isEmpty())
            return choice;
    }
    choice.file = file;
    if (!choice.notice.isEmpty())
        choice.milestones << choice.notice;
    return choice;
}
