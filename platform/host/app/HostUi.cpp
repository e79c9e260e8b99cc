#include "HostUi.h"

#include <hostsdk/MtlBase.h>

namespace HostApp {
HostQt::MaterialEditor* HostUi::OpenPanel(const std::wstring& name, MtlBase* object)
{
    if (HostQt::MaterialEditor* open = Panel(name); open && open->Object() == object)
        return open;
    // One panel an object: a panel left open on it under a name it lost (deleted, then handed back by a
    // clone) moves to the name it has now.
    for (auto it = mPanels.begin(); it != mPanels.end(); ++it)
        if (it->second->Object() == object) {
            std::unique_ptr<HostQt::MaterialEditor> panel = std::move(it->second);
            mPanels.erase(it);
            mPanels.erase(name);
            return (mPanels[name] = std::move(panel)).get();
        }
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
