#pragma once
// The registry of core interfaces, filled by FPInterfaceDesc objects created with FP_CORE. Thread-safe.
class FPInterfaceDesc;

namespace HostCore::Details {
// False when another interface with the same id is registered already (the first one stays).
bool RegisterCoreInterface(FPInterfaceDesc* desc);
void UnregisterCoreInterface(FPInterfaceDesc* desc);
} // namespace HostCore::Details
