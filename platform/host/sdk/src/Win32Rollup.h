#pragma once
// The automatic Win32 rollup of a block (P_AUTO_UI) in an object's master dialog: its parameter map, and
// the page that shows its dialog when the host's Qt library offers one. Main thread only.
class ClassDesc2;
class IMtlParams;
class IParamBlock2;
class ParamDlg;

namespace HostSdk::Details {
// The rollup's dialog, or null when the block's descriptor has no dialog the map can be made from.
ParamDlg* MakeWin32Rollup(ClassDesc2& classDesc, IMtlParams& editor, IParamBlock2& block);
} // namespace HostSdk::Details
