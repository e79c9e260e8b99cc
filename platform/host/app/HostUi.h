#pragma once
// The host application's user interface: its Qt side (the application object, made before any module is
// loaded) and the material editor's panels it opened, one per object. Main thread only.
#include <hostqt/MaterialEditor.h>
#include <hostqt/QtHost.h>

#include <map>
#include <memory>
#include <string>

class MtlBase;

namespace HostApp {
class HostUi
{
public:
    HostUi() = default;
    HostUi(const HostUi&) = delete;
    HostUi& operator=(const HostUi&) = delete;

    HostQt::QtHost& Qt() { return mQt; }
    // The object's panel, opened now unless it is open already; null when the object shows no panel. The
    // panel shows in a window when there is a display. An object shows in one panel at a time.
    HostQt::MaterialEditor* OpenPanel(const std::wstring& name, MtlBase* object);
    // The panel opened for the object of that name, or null.
    HostQt::MaterialEditor* Panel(const std::wstring& name) const;
    bool ClosePanel(const std::wstring& name);
    void ClosePanels() { mPanels.clear(); }

private:
    HostQt::QtHost mQt;
    std::map<std::wstring, std::unique_ptr<HostQt::MaterialEditor>> mPanels;
};
} // namespace HostApp
