/*
 * Provides the core interface as one lazily built HostInterface that GetCOREInterface hands out.
 * It stores the current time, returns the menu and action managers, and maps directory ids to
 * Windows-style paths under a host folder. The folder is set by HostCore::SetHostFolder. Otherwise
 * it defaults to the executable's folder on the first GetDir or Folder call. Setting the folder
 * creates its subfolders and rebuilds the directory map.
 */
#include "HostManagers.h"

#include <hostcore/Host.h>
#include <hostsdk/CoreInterface.h>
#include <win32/Paths.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {
// The core interface: directories by id under the host folder.
class HostInterface final : public Interface
{
public:
    const MCHAR* GetDir(int which) override
    {
        // The folder is resolved lazily, so a SetHostFolder call made before the first query takes
        // precedence over the default.
        if (mFolder.empty())
            SetFolder(ExecutableFolder());
        auto found = mDirs.find(which);
        // An unknown id yields an empty string; a returned pointer stays valid only until the next
        // SetFolder rebuilds mDirs.
        return found == mDirs.end() ? L"" : found->second.c_str();
    }

    TimeValue GetTime() override { return mTime; }
    void SetTime(TimeValue t, BOOL) override { mTime = t; }
    IMenuManager* GetMenuManager() override { return HostSdk::Details::MenuManager(); }
    IActionManager* GetActionManager() override { return HostSdk::Details::ActionManager(); }

    void SetFolder(std::string folder)
    {
        // Trailing slashes are trimmed but a lone "/" is kept: "/opt/host//" becomes "/opt/host".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        mFolder = folder;
        const std::pair<int, const char*> subfolders[] = {{APP_INSTALL_DIR, ""},
                                                          {APP_PLUGCFG_DIR, "/plugcfg"},
                                                          {APP_CACHE_DIR, "/cache"},
                                                          {APP_TEMP_DIR, "/temp"}};
        mDirs.clear();
        for (const auto& [id, leaf] : subfolders) {
            const std::string path = mFolder + leaf;
            std::error_code error;
            // A folder that cannot be created is reported, and its path is still recorded, so
            // GetDir keeps answering.
            std::filesystem::create_directories(path, error);
            if (error)
                std::fprintf(stderr, "host: cannot create %s: %s\n", path.c_str(), error.message().c_str());
            mDirs[id] = Win32::WindowsPathFromLinux(path);
            // Only the install directory ends in a backslash, so callers can append file names to
            // it directly.
            if (id == APP_INSTALL_DIR && mDirs[id].back() != L'\\')
                mDirs[id] += L'\\';
        }
    }

    const std::string& Folder()
    {
        if (mFolder.empty())
            SetFolder(ExecutableFolder());
        return mFolder;
    }

private:
    static std::string ExecutableFolder()
    {
        char buffer[PATH_MAX];
        // readlink does not null-terminate, so the returned length bounds the string; on failure
        // the path is ".", and since "." has no '/', substr keeps all of it.
        const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
        const std::string path = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string(".");
        return path.substr(0, path.rfind('/'));
    }

    std::string mFolder;
    std::map<int, std::wstring> mDirs;
    TimeValue mTime = 0;
};

HostInterface& TheInterface()
{
    // Built on first use, so the interface exists before any static initializer that asks for it.
    static HostInterface host;
    return host;
}
} // namespace

Interface* GetCOREInterface()
{
    return &TheInterface();
}

namespace HostCore {
void SetHostFolder(const std::string& linuxPath)
{
    TheInterface().SetFolder(linuxPath);
}

std::string HostFolder()
{
    return TheInterface().Folder();
}
} // namespace HostCore
