#pragma once
// The rollup pages the host builds itself, which are Qt widgets: the automatic Qt rollup of a parameter
// block and the pages of the host's UV generator. The host's core knows no Qt, so the host's Qt library
// (host_sdk_qt) installs its maker when it is loaded; without one, no such page is made. Main thread only.
#include <hostsdk/MaxTypes.h>

class ClassDesc2;
class IMtlParams;
class IParamBlock2;
class ParamDlg;
class ReferenceMaker;
class UVGen;

namespace HostCore {
class RollupMaker
{
public:
    virtual ~RollupMaker() = default;
    // The rollup of owner's block, made by the class descriptor's CreateQtWidget and added to the editor;
    // its dialog deletes the page. Null when the class makes no widget for the block.
    virtual ParamDlg* MakeBlockRollup(ClassDesc2& classDesc, IMtlParams& editor, ReferenceMaker& owner,
                                      IParamBlock2& block) = 0;
    // The "Coordinates" page of the host's UV generator, bound to its block.
    virtual ParamDlg* MakeUVGenDlg(UVGen& uvGen, IMtlParams& editor) = 0;
};

// The installed maker, or null. Installing replaces the one installed before.
void SetRollupMaker(RollupMaker* maker);
RollupMaker* GetRollupMaker();
} // namespace HostCore
