// The map's script functions on its outputs: their usage names and baking them to image files.
#include "texmap/VorlaneTexMap.h"

#include "script/ScriptResults.h"

Tab<MSTR*>* VorlaneTexMap::getOutputsNamesFromCurrentGraph()
{
    // The map makes no output sub-maps yet: it has no outputs to name.
    return Vorlane::NewTextTable({});
}

void VorlaneTexMap::iBakeSelectedGraphOutputs(const MSTR&, const MSTR&)
{
    if (!FindSelectedGraphInstance())
        Vorlane::ThrowScriptError(L"iBakeSelectedGraphOutputs",
                                  L"Vorlane is not currently loaded. Load a Vorlane to export outputs.");
    // Without output sub-maps nothing can be baked; saying so beats returning as if files were written.
    Vorlane::ThrowScriptError(L"iBakeSelectedGraphOutputs", L"This map has no outputs to bake.");
}
