#pragma once

#include <string>

#include <QString>

// Where the program's read-only files live (the seed databases, plugins.cfg, resources.cfg,
// the overlay font, the handle and toolhead meshes, the translations): the folder holding
// resources.cfg, looked for beside the executable (a build tree), then in
// <prefix>/share/quintrel3d beside <prefix>/bin (an installed program), then in the working
// directory (the test programs, which copy the files there). The executable's folders come
// first, so a folder the program is started from cannot hand it other plug-ins.
namespace ResourcePaths {

// The resource folder, absolute, without a trailing separator.
QString folder();

// `name` (a relative path) inside the resource folder; an absolute `name` is returned as
// it is.
QString file(const QString& name);
std::string file(const std::string& name);

// `name` in the seed databases' folder, "seed" inside the resource folder: the build and the
// install write the seeds only there, never where a user's own database is or was kept.
QString seedFile(const QString& name);

}  // namespace ResourcePaths
