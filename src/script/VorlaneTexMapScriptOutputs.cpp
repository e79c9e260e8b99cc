// The map's script functions on its outputs: their usage names and baking them to image files.
#include "texmap/VorlaneTexMap.h"

#include "cache/VorlaneCache.h"
#include "outputs/VorlaneOutput.h"
#include "script/ScriptResults.h"

Tab<MSTR*>* VorlaneTexMap::getOutputsNamesFromCurrentGraph()
{
    std::vector<std::wstring> names;
    for (const VorlaneOutput* output : GetVorlaneOutputs())
        if (output)
            names.push_back(output->GetChannelUsageName());
    return Vorlane::NewTextTable(names);
}

void VorlaneTexMap::iBakeSelectedGraphOutputs(const MSTR& imageOutputFilePath, const MSTR& imageTypeExtention)
{
    if (!FindSelectedGraphInstance())
        Vorlane::ThrowScriptError(L"iBakeSelectedGraphOutputs",
                                  L"Vorlane is not currently loaded. Load a Vorlane to export outputs.");
    const auto failed = Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(
        this, imageOutputFilePath.ToStdWString(), imageTypeExtention.ToStdWString());
    // Outputs not written are the script's error, as the interface's other failures are.
    if (!failed.empty())
        Vorlane::ThrowScriptError(L"iBakeSelectedGraphOutputs",
                                  Vorlane::VorlaneCache::BakeFailureMessage(failed));
}
