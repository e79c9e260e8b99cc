#pragma once
// A class whose parameter block has an automatic Win32 rollup, for the tests of parameter maps and of the
// host application's rollup commands: dialog 10 of the Windows stand-in's test module (test_dialogs.rc)
// titled by its string 22, with the file parameter's button on control 101 (caption string 20, file types
// string 21). Owners are TestNodes that reference the block as reference 0.
#include "test_objects.h"

#include <hostcore/ParamMaps.h>
#include <hostcore/Scene.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/IParamBlock2.h>
#include <win32/Paths.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

constexpr ParamID kFileParam = 2;
constexpr int kFileButton = 101;

class RollupClassDesc final : public ClassDesc2
{
public:
    explicit RollupClassDesc(HINSTANCE module) : mModule(module) {}
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Rollup Test"; }
    SClass_ID SuperClassID() override { return 0x7E57; }
    Class_ID ClassID() override { return Class_ID(0x7e570010, 1); }
    const MCHAR* Category() override { return L""; }
    HINSTANCE HInstance() override { return mModule; }

private:
    HINSTANCE mModule;
};

// Records what the file parameter's accessor was given.
class RecordingAccessor final : public PBAccessor
{
public:
    void Set(PB2Value& v, ReferenceMaker*, ParamID, int, TimeValue) override
    {
        sets.push_back(v.s ? v.s : L"");
    }
    std::vector<std::wstring> sets;
};

// A dialog procedure that records its messages and, on each, what the map's block held then.
class RecordingProc final : public ParamMap2UserDlgProc
{
public:
    struct Heard
    {
        IParamMap2* map;
        HWND dialog;
        UINT message;
        WPARAM wParam;
        std::wstring file;
    };

    INT_PTR DlgProc(TimeValue, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) override
    {
        IParamBlock2* block = map->GetParamBlock();
        const MCHAR* file = block ? block->GetStr(kFileParam) : nullptr;
        heard.push_back({map, hWnd, msg, wParam, file ? file : L""});
        if (onMessage)
            onMessage(map, msg, wParam);
        return FALSE;
    }
    void DeleteThis() override
    {
        ++*deleted;
        delete this;
    }

    std::vector<Heard> heard;
    std::function<void(IParamMap2*, UINT, WPARAM)> onMessage;
    int* deleted;

    explicit RecordingProc(int* deletedCount) : deleted(deletedCount) {}
};

class RollupFixture
{
public:
    RollupFixture()
        : mModule(LoadLibraryW(Win32::WindowsPathFromLinux(TEST_MODULE_PATH).c_str())), classDesc(mModule),
          desc(1, L"params", 0, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, 0, 10, 22, 0, 0, nullptr, //
               kFileParam, L"path", TYPE_FILENAME, 0, 0, p_ui, TYPE_FILEOPENBUTTON, kFileButton, p_caption,
               20, p_file_types, 21, p_accessor, &accessor, p_end, //
               p_end)
    {
    }
    ~RollupFixture()
    {
        for (IParamMap2* map : HostCore::ParamMaps())
            HostCore::DestroyParamMap(map);
        mOwners.Clear();
        FreeLibrary(mModule);
    }

    // A new owner with its block, held until the end of the test.
    TestNode* NewOwner()
    {
        auto* owner = new TestNode(1);
        classDesc.MakeAutoParamBlocks(owner);
        mOwners.Add(L"owner " + std::to_wstring(++mMade), owner);
        return owner;
    }
    static IParamBlock2* BlockOf(TestNode* owner)
    {
        return static_cast<IParamBlock2*>(owner->GetReference(0));
    }

private:
    HMODULE mModule;

public:
    RecordingAccessor accessor;
    int procsDeleted = 0; // by RecordingProcs made with &procsDeleted
    RollupClassDesc classDesc;
    ParamBlockDesc2 desc;

private:
    HostCore::Scene mOwners;
    int mMade = 0;
};
