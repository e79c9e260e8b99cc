// The parameter maps of a block by id: the Qt rollups the host's Qt library registers, and the Win32
// rollups, which are map 0 of their block.
#include <hostcore/ParamMaps.h>
#include <hostsdk/IParamBlock2.h>

#include <map>
#include <utility>

namespace {
std::map<std::pair<const IParamBlock2*, MapID>, IParamMap2*>& QtMaps()
{
    static std::map<std::pair<const IParamBlock2*, MapID>, IParamMap2*> maps;
    return maps;
}
} // namespace

namespace HostCore {
void SetQtParamMap(IParamBlock2& block, MapID id, IParamMap2* map)
{
    if (map)
        QtMaps()[{&block, id}] = map;
    else
        QtMaps().erase({&block, id});
}
} // namespace HostCore

IParamMap2* IParamBlock2::GetMap(MapID id)
{
    if (const auto found = QtMaps().find({this, id}); found != QtMaps().end())
        return found->second;
    if (id == 0)
        for (IParamMap2* map : HostCore::ParamMaps())
            if (map->GetParamBlock() == this)
                return map;
    return nullptr;
}
