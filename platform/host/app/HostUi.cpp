#include "HostUi.h"

#include <hostsdk/MtlBase.h>

namespace HostApp {
HostQt::MaterialEditor* HostUi::OpenPanel(const std::wstring& name, MtlBase* object)
{
    if (HostQt::MaterialEditor* open = Panel(name); open && open->Object() == object)
        return open;
    // The editor shows one object under a name: the panel there closes before the new one opens, so that
    // its rollups go before the new object's are made.
    mPanels.erase(name);
    auto panel = std::make_unique<HostQt::MaterialEditor>();
    if (!panel->Open(object))
        return nullptr;
    panel->show();
    HostQt::MaterialEditor* shown = panel.get();
    mPanels[name] = std::move(panel);
    return shown;
}

HostQt::MaterialEditor* HostUi::Panel(const std::wstring& name) const
{
    auto found = mPanels.find(name);
    return found == mPanels.end() ? nullptr : found->second.get();
}

bool HostUi::ClosePanel(const std::wstring& name)
{
    return mPanels.erase(name) > 0;
}
} // namespace HostApp
