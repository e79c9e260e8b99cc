#pragma once
// Undo recording suspended for a scope (exceptions included). Main thread only.
#include <hostsdk/Hold.h>

namespace Vorlane {
class HoldSuspended
{
public:
    HoldSuspended() { theHold.Suspend(); }
    ~HoldSuspended() { theHold.Resume(); }
    HoldSuspended(const HoldSuspended&) = delete;
    HoldSuspended& operator=(const HoldSuspended&) = delete;
};
} // namespace Vorlane
