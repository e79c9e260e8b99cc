#pragma once
// The rollup pages the host builds itself, which are Qt widgets: the automatic Qt rollup of a parameter
// block, the pages of the host's UV generator, and the page that shows a Win32 rollup's dialog. The host's
// core knows no Qt, so the host's Qt library (host_sdk_qt) installs its maker when it is loaded; without
// one, no such page is made. Main thread only.
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>

#include <memory>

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

    // What shows a Win32 rollup's dialog: a page added to the editor under the title, whose widgets show
    // the dialog's windows as they change and pass the user's clicks and choices on to them. Deleting it
    // removes the page. Null: the dialog gets no page.
    class DialogView
    {
    public:
        virtual ~DialogView() = default;
    };
    virtual std::unique_ptr<DialogView> ShowDialog(IMtlParams& editor, HWND dialog, const MCHAR* title,
                                                   DWORD rollupFlags, int category)
    {
        (void)editor, (void)dialog, (void)title, (void)rollupFlags, (void)category;
        return nullptr;
    }
};

// The installed maker, or null. Installing replaces the one installed before.
void SetRollupMaker(RollupMaker* maker);
RollupMaker* GetRollupMaker();
} // namespace HostCore
