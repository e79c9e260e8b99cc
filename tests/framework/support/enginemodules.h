#pragma once
// Engine libraries loaded by name for tests, through the Windows module calls.

#include "spyengine.h"

#include <vorlane/framework/enginemodule.h>

#include <win32/Paths.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace QuendraTest {

inline Quendra::EngineModule loadEngineModule(const char* path)
{
    HMODULE module = LoadLibraryW(Win32::WindowsPathFromLinux(path).c_str());
    EXPECT_NE(module, nullptr) << path;
    return module;
}

// The spy engine's call log; the library stays loaded.
inline SpyLog& spyLog(Quendra::EngineModule spy)
{
    auto accessor =
        reinterpret_cast<SpyLogAccessor>(reinterpret_cast<void*>(GetProcAddress(spy, "vorlaneSpyLog")));
    return *accessor();
}

// The calls of one function, in order.
inline std::vector<SpyCall> callsOf(const std::vector<SpyCall>& calls, const std::string& name)
{
    std::vector<SpyCall> found;
    for (const SpyCall& call : calls) {
        if (call.mName == name)
            found.push_back(call);
    }
    return found;
}

} // namespace QuendraTest
