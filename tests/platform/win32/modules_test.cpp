/*
 * Tests of the path conversions, the module loader, string tables, activation contexts and GUID
 * calls. The path test fixes how Windows paths map to Linux ones, including how a .dll name
 * becomes a lib-prefixed .so name. The module tests load a plugin beside the executable and a test
 * module at TEST_MODULE_PATH. They read that module's exported gTestModuleState through the
 * TestModuleState layout to see when its statics, attach and detach ran. Loads are counted per
 * module, so each test frees what it loads.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <win32/Paths.h>
#include <windows.h>

#include <cstring>

namespace {
// The test reinterpret_casts the test module's exported variable to this struct, so its field
// order and types must stay in step with that variable. onDetach is set by the test and called by
// the module when it detaches.
struct TestModuleState
{
    int attaches;
    int detaches;
    bool staticsBeforeAttach;
    HINSTANCE instance;
    void (*onDetach)();
};

// onDetach holds a plain function pointer, so only a captureless lambda fits and it can reach only
// globals. That is why the detach count lives here instead of in state.
int gDetachesSeen = 0;

// The folder of the running executable, Windows-style, with its trailing backslash.
std::wstring ExecutableFolder()
{
    wchar_t path[4096];
    // A null module asks for the executable's own path. Keeping everything up to and including the
    // last backslash gives the folder; if there were no backslash, npos + 1 wraps to 0 and the
    // result is empty.
    const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    std::wstring folder(path, length);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

TEST(Win32Paths, MapsWindowsPathsOntoLinux)
{
    EXPECT_EQ(Win32::LinuxPathFromWindows(L"\\home\\me\\Vorlane2.ini"), "/home/me/Vorlane2.ini");
    EXPECT_EQ(Win32::LinuxPathFromWindows(L"\\tmp\\caf\u00e9"), "/tmp/caf\xC3\xA9");
    EXPECT_EQ(Win32::LinuxPathFromAnsi("\\tmp\\caf\xE9"), "/tmp/caf\xC3\xA9"); // narrowed text is Latin-1
    EXPECT_EQ(Win32::WindowsPathFromLinux("/opt/host/bin"), L"\\opt\\host\\bin");
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(Win32::WideFromUtf8("a\xFF"
                                  "b"),
              L"a\u00ffb"); // not UTF-8: taken as Latin-1
    // A .dll name gains a "lib" prefix and a .so ending, and the extension is matched in any case
    // (engine.DLL). Any other extension, such as .dlt, passes through unchanged apart from the
    // separators.
    EXPECT_EQ(Win32::LibraryPathFromWindows(L"\\opt\\Plugins\\vorlane_sse2_blend.dll"),
              "/opt/Plugins/libvorlane_sse2_blend.so");
    EXPECT_EQ(Win32::LibraryPathFromWindows(L"engine.DLL"), "libengine.so");
    EXPECT_EQ(Win32::LibraryPathFromWindows(L"\\opt\\VorlaneMax2019.dlt"), "/opt/VorlaneMax2019.dlt");
}

TEST(Win32Modules, LoadsTheEngineByItsWindowsPath)
{
    const std::wstring path = ExecutableFolder() + L"Plugins\\vorlane_d3d11pc_blend.dll";
    HMODULE engine = LoadLibraryW(path.c_str());
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(GetProcAddress(engine, "vorlaneHandleStart"), nullptr);
    EXPECT_EQ(GetProcAddress(engine, "noSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // A bare file name finds the module already loaded, which is the same handle.
    EXPECT_EQ(GetModuleHandleW(L"vorlane_d3d11pc_blend.dll"), engine);

    wchar_t name[4096];
    const DWORD length = GetModuleFileNameW(engine, name, 4096);
    // The reported module name is the Linux library's name, written in Windows path form.
    EXPECT_EQ(std::wstring(name, length), ExecutableFolder() + L"Plugins\\libvorlane_d3d11pc_blend.so");
    EXPECT_TRUE(FreeLibrary(engine));
}

TEST(Win32Modules, MissingLibraryFailsWithModNotFound)
{
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW((ExecutableFolder() + L"Plugins\\no_such_engine.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // The loader's message names the .so file it tried, not the .dll name it was given.
    EXPECT_NE(Win32::LastLoaderMessage().find("libno_such_engine.so"), std::string::npos);
    EXPECT_EQ(LoadLibraryW(ExecutableFolder().c_str()), nullptr); // a folder is no library
    EXPECT_EQ(GetModuleHandleW(L"no_such_engine.dll"), nullptr);
}

TEST(Win32Modules, ModuleFileNameIsCutAsOnWindows)
{
    wchar_t whole[4096];
    const DWORD length = GetModuleFileNameW(nullptr, whole, 4096);
    // The path must be longer than 8 units so that the 8-unit buffer below really truncates it.
    ASSERT_GT(length, 8u);
    wchar_t cut[8];
    SetLastError(0);
    // An 8-unit buffer receives 7 characters and a terminator; the call returns the buffer size,
    // 8, and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileNameW(nullptr, cut, 8), 8u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(cut), std::wstring(whole, 7));
}

TEST(Win32Modules, StaticsThenDllMainOnceThenDetachAtTheLastFree)
{
    const std::wstring path = Win32::WindowsPathFromLinux(TEST_MODULE_PATH);
    HMODULE first = LoadLibraryW(path.c_str());
    ASSERT_NE(first, nullptr);
    auto* state = reinterpret_cast<TestModuleState*>(GetProcAddress(first, "gTestModuleState"));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->staticsBeforeAttach);
    EXPECT_EQ(state->instance, first);
    EXPECT_TRUE(Win32::ThreadLibraryCallsDisabled(first));

    // A second load of the same path returns the same handle and does not attach again, as the
    // attach count of 1 shows.
    HMODULE second = LoadLibraryW(path.c_str());
    EXPECT_EQ(second, first);
    EXPECT_EQ(state->attaches, 1);
    // After the last free the module may be unloaded and state no longer readable, so the detach
    // is recorded in gDetachesSeen through this callback.
    state->onDetach = [] { ++gDetachesSeen; };
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(state->detaches, 0);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(gDetachesSeen, 1);
    // All references are gone, so a further free of the handle fails.
    EXPECT_FALSE(FreeLibrary(first));
}

TEST(Win32Modules, LoadStringReadsTheModulesStringTable)
{
    HMODULE module = LoadLibraryW(Win32::WindowsPathFromLinux(TEST_MODULE_PATH).c_str());
    ASSERT_NE(module, nullptr);
    wchar_t buffer[64];
    EXPECT_EQ(LoadStringW(module, 1, buffer, 64), 3);
    EXPECT_EQ(std::wstring(buffer), L"One");
    EXPECT_EQ(LoadStringW(module, 2, buffer, 64), 18);
    EXPECT_EQ(std::wstring(buffer), L"Two with a \"quote\"");
    // A buffer of 8 takes 7 characters plus a terminator, so string 7 comes back cut to "Seven: "
    // and the call returns 7.
    EXPECT_EQ(LoadStringW(module, 7, buffer, 8), 7);
    EXPECT_EQ(std::wstring(buffer), L"Seven: ");
    EXPECT_EQ(LoadStringW(module, 3, buffer, 64), 0);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    const wchar_t* resource = nullptr;
    // With a size of 0, the buffer argument receives a pointer to the string inside the module
    // instead of a copy, and the length is still returned.
    EXPECT_EQ(LoadStringW(module, 1, reinterpret_cast<LPWSTR>(&resource), 0), 3);
    EXPECT_EQ(std::wstring(resource), L"One");
    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 64), 0);
    FreeLibrary(module);
}

TEST(Win32ActivationContexts, ActivationsNestPerThread)
{
    HMODULE module = LoadLibraryW(Win32::WindowsPathFromLinux(TEST_MODULE_PATH).c_str());
    ACTCTXW context{};
    context.cbSize = sizeof context;
    // The flags mark hModule and lpResourceName as filled in; resource 2 of the test module is
    // used. Clearing hModule below, with these flags still set, makes creation fail.
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.hModule = module;
    context.lpResourceName = MAKEINTRESOURCEW(2);
    HANDLE handle = CreateActCtxW(&context);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // Each activation hands back a cookie, and deactivations must come innermost first; that is
    // why the outer cookie is refused while the inner one is still active.
    ULONG_PTR outer = 0, inner = 0;
    ASSERT_TRUE(ActivateActCtx(handle, &outer));
    ASSERT_TRUE(ActivateActCtx(handle, &inner));
    EXPECT_EQ(Win32::ActiveActivationContexts(), 2u);
    EXPECT_FALSE(DeactivateActCtx(0, outer)); // not the innermost
    EXPECT_TRUE(DeactivateActCtx(0, inner));
    EXPECT_TRUE(DeactivateActCtx(0, outer));
    EXPECT_EQ(Win32::ActiveActivationContexts(), 0u);
    ReleaseActCtx(handle);
    context.hModule = nullptr;
    EXPECT_EQ(CreateActCtxW(&context), INVALID_HANDLE_VALUE);
    FreeLibrary(module);
}

TEST(Win32Guids, AreRandomVersion4Guids)
{
    GUID a{}, b{};
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
    // The top four bits of Data3 hold the version, 4, and the top two bits of Data4[0] must be
    // binary 10 for the variant.
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(Win32Guids, RegistryFormIsUpperCaseHexInBraces)
{
    // Each field prints zero-padded to its width, giving 8 digits for Data1 and 4 each for Data2
    // and Data3 ("0607" keeps its zero). Data4 prints as its first two bytes, a hyphen, then the
    // other six.
    const GUID guid{0x0a1b2c3d, 0x4e5f, 0x0607, {0x80, 0x9a, 0xbc, 0xde, 0xf0, 0x01, 0x02, 0x03}};
    LPOLESTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(guid, &text), S_OK);
    EXPECT_EQ(std::wstring(text), L"{0A1B2C3D-4E5F-0607-809A-BCDEF0010203}");
    // StringFromCLSID allocates the text, so it must be freed with CoTaskMemFree.
    CoTaskMemFree(text);
    EXPECT_EQ(StringFromCLSID(guid, nullptr), E_INVALIDARG);
}
} // namespace
