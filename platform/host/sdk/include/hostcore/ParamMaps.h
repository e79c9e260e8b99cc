#pragma once
// The Win32 rollups of parameter blocks (see <hostsdk/IParamMap2.h>): the host makes them for blocks whose
// descriptor asks for an automatic Win32 rollup (P_AUTO_UI) when an object's panel opens, and destroys
// them when it closes. Main thread only.
#include <hostsdk/IParamMap2.h>

#include <string>
#include <vector>

class ReferenceMaker;

namespace HostCore {
// The rollup of the block: a parameter map over a new dialog made from the dialog template its descriptor
// names, in the module of the descriptor's class (ClassDesc::HInstance), with the descriptor's procedure.
// parent: the window the rollup sits in, or null. Null when the descriptor names no template, its class
// has no module, or the module has no such dialog.
IParamMap2* CreateAutoParamMap(IParamBlock2& block, HWND parent = nullptr);
// Destroys the map's dialog and the map; its procedure goes (DeleteThis) when no other map uses it. A map
// destroyed while it handles a message of its dialog goes once it has handled it.
void DestroyParamMap(IParamMap2* map);
// The rollup's title: the descriptor's title string in the class's module.
std::wstring ParamMapTitle(IParamMap2* map);
// The live maps, in the order made.
std::vector<IParamMap2*> ParamMaps();
// The live maps that show a block of owner.
std::vector<IParamMap2*> ParamMapsOf(const ReferenceMaker* owner);
// Registers the map of a Qt rollup as the block's map with that id (null: forgets it), so that
// IParamBlock2::GetMap finds it. The host's Qt library does so for the rollups it shows.
void SetQtParamMap(IParamBlock2& block, MapID id, IParamMap2* map);
} // namespace HostCore
