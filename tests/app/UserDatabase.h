#pragma once

#include <string>

#include "support/GuiTestEnv.h"

// The per-user start-up database of a test's world: the user's data folder (XDG_DATA_HOME,
// which GuiTestEnv puts under its fresh home) with the program's organisation and name.
inline std::string userDatabase(const GuiTestEnv& env)
{
    return env.home + "/.local/share/Quintrel3D/Quintrel3D Slicer/Core.db";
}
