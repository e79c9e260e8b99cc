/*
 * Keeps the installed Qt UI in one pointer; installing overwrites it, null included.
 */
#include "inputs/VorlaneQtRollups.h"

namespace Vorlane {
namespace {
QtRollups* gQtRollups = nullptr;
}

void InstallQtRollups(QtRollups* rollups)
{
    gQtRollups = rollups;
}

QtRollups* GetQtRollups()
{
    return gQtRollups;
}
} // namespace Vorlane
