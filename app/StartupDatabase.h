#pragma once

#include <QString>
#include <QStringList>

// Which file the main window opens as its start-up database. The user's file lives in the
// user's data folder and is copied once from the seed database of the resource folder (or
// taken over from the working folder, where earlier versions kept it); the seed itself is
// never opened, so neither a build nor an update that rewrites it reaches the user's
// printers, profiles and projects.
namespace StartupDatabase {

// The per-user start-up database: "Core.db" in the user's data folder
// (QStandardPaths::AppDataLocation), absolute. The `startupDatabase` preference's default.
QString defaultFile();

// The seed database the per-user file starts from: "Core.db" of the resource folder's seed
// folder (ResourcePaths::seedFile).
QString seedFile();

struct Choice {
    QString file;            // the file to open, absolute; empty when `refusal` is set
    QString notice;          // why `file` is not the configured file; empty when it is
    QString refusal;         // why no file can be opened; empty when one can
    QStringList milestones;  // debug-log lines, in order
};

// The file for the configured name (`startupDatabase`; empty means the default). The
// default file is created first when missing (ensureDefaultFile). A configured file that
// does not exist, or that is the seed itself, gives way to the default file, with a notice
// naming both. A file that exists but cannot be written is kept: the caller says so.
Choice choose(const QString& configured);

// Makes defaultFile() exist when it does not: a copy of "Core.db" of the working folder
// (once, the old place of the start-up database, unless it is the seed) or else of the seed,
// written beside the target first and then renamed (copyToNewFile), writable by its owner. Appends
// the milestones to `milestones`; returns an empty text, or why the file could not be made.
QString ensureDefaultFile(QStringList& milestones);

// Puts a fresh copy of the seed in the place of `file` (an unusable start-up database), which
// is kept beside it under a new name ("<file>.unusable", "<file>.unusable-2", ...); the
// connection on it must be closed. Appends the milestones; empty, or why it failed (then
// `file` is as it was).
QString replaceWithSeed(const QString& file, QStringList& milestones);

// Copies `source` to the new file `target` through a file of a unique name beside it, renamed
// to `target` only once complete, so a copy cut short never stands as `target` and nothing is
// left behind; the copy can be written by its owner. An existing `target` is never replaced
// (one made meanwhile by another program is kept). Empty, or why it failed.
QString copyToNewFile(const QString& source, const QString& target);

}  // namespace StartupDatabase
