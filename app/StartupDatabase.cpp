/*
 * Decides which database file the program starts on and creates that file when it is missing.
 * choose() turns the configured name into an absolute path, falls back to the per-user file where
 * needed, and only then has ensureDefaultFile() make it; replaceWithSeed() is a separate route for
 * a file that turned out unusable. Both create files through copyToNewFile(). There is no shared
 * state: failures come back as text, empty meaning success, and log lines are appended to the
 * caller's list.
 */
#include "app/StartupDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "app/ResourcePaths.h"

namespace {

// The texts belong to the main window's translation context.
QString tr(const char* text) { return QCoreApplication::translate("SlicerMain", text); }

// For messages only; the paths used to open, copy or rename files keep Qt's forward slashes.
QString shown(const QString& file) { return QDir::toNativeSeparators(file); }

QString absolute(const QString& file) {
    // choose() compares paths as text, so this must give the same cleaned form as defaultFile(). A
    // relative name is resolved against the working directory: "data/../Core.db" in /home/u
    // becomes "/home/u/Core.db".
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// Both name one existing file (through links too).
bool sameExistingFile(const QString& a, const QString& b) {
    const QFileInfo x(a), y(b);
    // canonicalFilePath() is empty for a missing file, so without the exists() tests two missing
    // files would count as the same one.
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

}  // namespace

QString StartupDatabase::copyToNewFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return tr("%1 cannot be read").arg(shown(source));
    // a name of its own, so two programs making the same file at once never share one
    QTemporaryFile part(target + QStringLiteral(".XXXXXX.part"));
    // open() both creates the file and settles its unique name, so fileName() is usable only from
    // here on. Lying beside the target, the file can later be renamed within one folder.
    if (!part.open())
        return tr("no file can be made in %1").arg(shown(QFileInfo(target).absolutePath()));
    const QString failed =
        tr("%1 cannot be copied to %2").arg(shown(source), shown(part.fileName()));
    char buffer[1 << 16];
    for (;;) {
        // Copies in pieces of up to 65536 bytes: a file of 150000 bytes can arrive as 65536, 65536
        // and 18928, then 0 for the end. A negative count is a read error. Returning early leaves
        // auto-remove on, so the partial file is deleted with `part`.
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) return failed;
        if (n == 0) break;
        if (part.write(buffer, n) != n) return failed;
    }
    // Writes are buffered, so a full disk may show only here, while the copy can still be reported
    // as failed.
    if (!part.flush()) return failed;
    // an installed seed is read-only; the copy is its owner's to write
    part.setPermissions(in.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString partName = part.fileName();
    part.close();
    // From here the file must outlive `part`, so this function has to remove it itself if the
    // rename fails. It is closed first because some platforms refuse to rename an open file.
    part.setAutoRemove(false);
    // QFile::rename never replaces a file: one made meanwhile by another program stays
    if (!QFile::rename(partName, target)) {
        QFile::remove(partName);
        // A target that exists after a failed rename counts as success. An empty result therefore
        // means that `target` exists, not that it holds this copy.
        if (!QFileInfo::exists(target))
            return tr("%1 cannot be renamed to %2").arg(shown(partName), shown(target));
    }
    return QString();
}

QString StartupDatabase::defaultFile() {
    // The folder Qt returns contains the organization and application names, so these must be set
    // before the first call or the path will differ.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                           QStringLiteral("/Core.db"));
}

QString StartupDatabase::seedFile() { return ResourcePaths::seedFile(QStringLiteral("Core.db")); }

QString StartupDatabase::ensureDefaultFile(QStringList& milestones) {
    const QString target = defaultFile();
    // Existence is enough: the content is not examined, and no milestone is added.
    if (QFileInfo::exists(target)) return QString();
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return tr("The startup database %1 cannot be created: the folder %2 cannot be made.")
            .arg(shown(target), shown(folder));
    const QString old = absolute(QStringLiteral("Core.db"));
    const QString seed = seedFile();
    // the seed itself (the program started from the seed folder) is no user's file
    const bool takeOver = QFileInfo(old).isFile() && !sameExistingFile(old, seed);
    const QString source = takeOver ? old : seed;
    // `old` has already passed the same test, so in practice this catches a missing seed, which is
    // why the message names the seed.
    if (!QFileInfo(source).isFile())
        return tr("The startup database %1 cannot be created: the seed database %2 is missing.")
            .arg(shown(target), shown(seed));
    const QString failed = copyToNewFile(source, target);
    if (!failed.isEmpty())
        return tr("The startup database %1 cannot be created: %2.").arg(shown(target), failed);
    if (takeOver)
        milestones << tr("Took over %1, the startup database of earlier versions in the working "
                         "folder, as %2; "
                         "the old file is left as it was.")
                          .arg(shown(old), shown(target));
    else
        milestones << tr("Created the startup database %1 from the seed database %2.")
                          .arg(shown(target), shown(seed));
    return QString();
}

QString StartupDatabase::replaceWithSeed(const QString& file, QStringList& milestones) {
    const QString seed = seedFile();
    if (!QFileInfo(seed).isFile())
        return tr("No fresh copy can be made: the seed database %1 is missing.").arg(shown(seed));
    QString kept = file + QStringLiteral(".unusable");
    // Finds the first free name, so earlier kept files are not overwritten. With ".unusable" and
    // ".unusable-2" present, the loop stops at ".unusable-3".
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = file + QStringLiteral(".unusable-%1").arg(n);
    // The old file has to move away first, because copyToNewFile() does not replace an existing
    // target.
    if (!QFile::rename(file, kept))
        return tr("No fresh copy can be made: %1 cannot be renamed to %2.")
            .arg(shown(file), shown(kept));
    const QString failed = copyToNewFile(seed, file);
    if (!failed.isEmpty()) {
        // Puts the original back under its own name, so a failed copy does not leave the user
        // without the file.
        QFile::rename(kept, file);
        return tr("No fresh copy can be made: %1.").arg(failed);
    }
    milestones << tr("Kept the unusable startup database %1 as %2 and made a fresh copy of the "
                     "seed database %3 "
                     "in its place.")
                      .arg(shown(file), shown(kept), shown(seed));
    return QString();
}

StartupDatabase::Choice StartupDatabase::choose(const QString& configured) {
    Choice choice;
    const QString fallback = defaultFile();
    QString file = configured.isEmpty() ? fallback : absolute(configured);
    // Only a path other than the default is examined here. The default itself may be missing at
    // this point, since it is created below.
    if (file != fallback) {
        if (sameExistingFile(file, seedFile())) {
            choice.notice = tr("The startup database %1 is the slicer's seed database, which a "
                               "build or an update "
                               "replaces. The slicer works on %2 instead.")
                                .arg(shown(file), shown(fallback));
            file = fallback;
        } else if (!QFileInfo::exists(file)) {
            choice.milestones << QStringLiteral("DB File: startupDatabase cannot be written ...")
                              << configured;
            choice.notice = tr("The startup database %1 does not exist. The slicer works on %2 "
                               "instead; choose the "
                               "startup database in Settings/Preferences.")
                                .arg(shown(file), shown(fallback));
            file = fallback;
        }
    }
    // Three cases meet here: nothing configured, the default configured by its full path, and a
    // configured file given up above. `file` must be compared again because it may have just
    // changed.
    if (file == fallback) {
        choice.refusal = ensureDefaultFile(choice.milestones);
        // choice.file is still empty here, which is how a refusal is meant to look to the caller.
        if (!choice.refusal.isEmpty()) return choice;
    }
    choice.file = file;
    // Added last, so the log shows the creation of the default file before the reason for using
    // it.
    if (!choice.notice.isEmpty()) choice.milestones << choice.notice;
    return choice;
}
