/*
 * Publishes the IVorlane script interface. The one instance below describes three script
 * functions, and _dispatch_fn routes each call by id either to a setter of a default import size
 * or to the naming counter. The size setters check the value before they store it in the shared
 * settings. The counter lives in a global that the texture-map class descriptor saves and loads
 * with the scene.
 */
#include "module/VorlaneInterface.h"

#include "script/ScriptResults.h"
#include "settings/OutputSize.h"
#include "settings/VorlaneSettingsManager.h"

#include <hostsdk/MaxException.h>

std::int32_t gUniqueVorlaneID = 0;

namespace {
VorlaneInterface gVorlaneInterface;
} // namespace

VorlaneInterface::VorlaneInterface()
    : FPInterfaceDesc(IVORLANE_INTERFACE_ID, L"IVorlane", 0, nullptr, FP_CORE,
                      {{kSetGlobalX, L"SetGlobalX", TYPE_VOID, {{L"New default width on import", TYPE_INT}}},
                       {kSetGlobalY, L"SetGlobalY", TYPE_VOID, {{L"New default height on import", TYPE_INT}}},
                       {kGetUniqueVorlaneID, L"GetUniqueVorlaneID", TYPE_INT, {}}})
{
}

// A default size takes what a map's output size takes, so that every new map can hold it.
void VorlaneInterface::SetGlobalX(int value)
{
    Vorlane::CheckOutputWidth(value);
    if (auto* manager = Vorlane::VorlaneSettingsManager::GetInstance())
        manager->GetSettings().mGlobalX = value;
}

void VorlaneInterface::SetGlobalY(int value)
{
    Vorlane::CheckOutputHeight(value);
    if (auto* manager = Vorlane::VorlaneSettingsManager::GetInstance())
        manager->GetSettings().mGlobalY = value;
}

// Pre-increments, so the first call after a load that left the counter at 0 returns 1.
int VorlaneInterface::GetUniqueVorlaneID()
{
    // Wraps past the largest value instead of overflowing (a scene may carry any count).
    gUniqueVorlaneID = static_cast<std::int32_t>(static_cast<std::uint32_t>(gUniqueVorlaneID) + 1u);
    return gUniqueVorlaneID;
}

FPStatus VorlaneInterface::_dispatch_fn(FunctionID fid, TimeValue, FPValue& result, FPParams* p)
{
    const MaxSDK::Array<FPValue>& arguments = Vorlane::CallArguments(*this, fid, p);
    switch (fid) {
    // An exception from the size check propagates out of the dispatch, and no result is set.
    case kSetGlobalX: SetGlobalX(arguments[0].i); return FPS_OK;
    case kSetGlobalY: SetGlobalY(arguments[0].i); return FPS_OK;
    case kGetUniqueVorlaneID: result.Load(TYPE_INT, GetUniqueVorlaneID()); return FPS_OK;
    default: return FPS_NO_SUCH_FUNCTION;
    }
}
