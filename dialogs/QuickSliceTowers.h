#pragma once

#include <vector>

#include "slicing/QuickJobAssembly.h"

class WipeTowersDialog;

namespace quickslicerun {

// The plate's towers as placed, each with an extruder and pattern of its own: the job holds
// nothing of the dialog's, so a tower removed after the hand-over leaves the job whole.
void readTowers(WipeTowersDialog* dialog, std::vector<TowerRecord>& towers);

}  // namespace quickslicerun
