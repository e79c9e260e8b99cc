// Drops onto the host's windows: the handler a window is given, the order of the handler's calls as the
// user drags files in and lets go, the handlers' defaults through the registered clip formats and file drop
// types, and the host's drop scripts.
#include "test_support.h"

#include <hostcore/DragAndDrop.h>
#include <hostcore/Scripts.h>
#include <hostsdk/CoreInterface.h>
#include <win32/Paths.h>
#include <win32/WindowModel.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Used only as a key for the manager. EnableDandD and DragFilesOnto take it without a created
// window, and TearDown unregisters it.
const auto kWindow = reinterpret_cast<HWND>(0x5A1A7E);

IDragAndDropMgr* Manager()
{
    return static_cast<IDragAndDropMgr*>(GetCOREInterface(DND_MGR_INTERFACE));
}

// Reads dropped file lists and names the text type for files ending ".txt".
struct FileListFormat : DropClipFormat
{
    // Removes every registry entry that points at this format, walking backwards so that each
    // Delete leaves the indices still to be visited unchanged. Without this, clipFmts would keep a
    // pointer to a destroyed object after the test.
    ~FileListFormat() override
    {
        for (int i = clipFmts.Count() - 1; i >= 0; --i)
            if (clipFmts[i] == this)
                clipFmts.Delete(i, 1);
    }
    bool CheckClipFormat(IDataObject* dataObject) override
    {
        // Accepts only data objects that offer a file list (CF_HDROP) in global memory.
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return dataObject->QueryGetData(&format) == S_OK;
    }
    // The package is emptied and the data object recorded before textType.Load() is called. Only
    // when Load succeeds is current_package[0] used, and the drop type is chosen from that first
    // file alone. So a .png listed first leaves the drop unhandled even when a .txt follows.
    DropType* ParseDataObject(IDataObject* dataObject) override
    {
        FileDropType::current_package.removeAll();
        DropType::current_dataobject = dataObject;
        if (!textType.Load())
            return nullptr;
        return FileDropType::FindDropType(FileDropType::current_package[0].data(), dataObject);
    }

    struct TextType : FileDropType
    {
        ~TextType() override
        {
            // The same backwards removal as in the format's destructor, this time from
            // fileDropTypes.
            for (int i = fileDropTypes.Count() - 1; i >= 0; --i)
                if (fileDropTypes[i] == this)
                    fileDropTypes.Delete(i, 1);
        }
        int TypeCode() override { return 0x7E57; }
        // The match is case-sensitive and needs at least the four characters ".txt".
        bool CheckDropSuffix(const MCHAR* name) override
        {
            const std::wstring text(name);
            return text.size() >= 4 && text.substr(text.size() - 4) == L".txt";
        }
    } textType;
};

// Records the calls and keeps the defaults' answers.
struct RecordingHandler : DragAndDropHandler
{
    HRESULT DragEnter(HWND window, IDataObject* dataObject, DWORD keyState, POINT point,
                      DWORD* effect) override
    {
        calls.push_back("enter");
        // Each drag override records its call and then defers to the base handler. So the effects
        // the test sees are the defaults' own answers.
        return DragAndDropHandler::DragEnter(window, dataObject, keyState, point, effect);
    }
    HRESULT DragOver(HWND window, DWORD keyState, POINT point, DWORD* effect) override
    {
        calls.push_back("over");
        return DragAndDropHandler::DragOver(window, keyState, point, effect);
    }
    HRESULT DragLeave(HWND window) override
    {
        calls.push_back("leave");
        return DragAndDropHandler::DragLeave(window);
    }
    // Drop does not call the base handler. It keeps the offered effect, and it succeeds only if
    // the drop type chosen during the drag loads.
    HRESULT Drop(HWND, IDataObject*, DWORD, POINT, DWORD* effect) override
    {
        calls.push_back("drop");
        dropEffect = effect ? *effect : 0;
        return current_droptype && current_droptype->Load() ? S_OK : E_FAIL;
    }

    std::vector<std::string> calls;
    DWORD dropEffect = 0;
};

class DragAndDrop : public ::testing::Test
{
protected:
    // Unregisters the shared handle so that no handler stays attached to it after a test.
    void TearDown() override { Manager()->EnableDandD(kWindow, FALSE); }

    FileListFormat mFormat;
    RecordingHandler mHandler;
};

TEST_F(DragAndDrop, AFileOfAKnownTypeIsDroppedAndOthersAreLeft)
{
    EXPECT_EQ(DragAndDropHandler::dndMgr, Manager());
    // Before a handler is registered, a drag onto the window is not handled at all.
    EXPECT_FALSE(HostCore::DragFilesOnto(kWindow, {L"\\a.txt"}).handled);
    ASSERT_TRUE(Manager()->EnableDandD(kWindow, TRUE, &mHandler));
    EXPECT_EQ(HostCore::DropHandlerOf(kWindow), &mHandler);

    HostCore::DragOutcome outcome = HostCore::DragFilesOnto(kWindow, {L"\\notes\\caf\u00e9.txt", L"\\b.png"});
    EXPECT_TRUE(outcome.handled);
    // For a known file type the defaults offer copy or link, both on entering and while hovering.
    EXPECT_EQ(outcome.enterEffect, DROPEFFECT_COPY | DROPEFFECT_LINK);
    EXPECT_EQ(outcome.overEffect, DROPEFFECT_COPY | DROPEFFECT_LINK);
    EXPECT_TRUE(outcome.dropped);
    EXPECT_EQ(outcome.dropResult, S_OK);
    EXPECT_EQ(mHandler.calls, (std::vector<std::string>{"enter", "over", "drop"}));
    EXPECT_EQ(mHandler.dropEffect, DROPEFFECT_COPY | DROPEFFECT_LINK);
    ASSERT_EQ(FileDropType::current_package.length(), 2u);
    EXPECT_EQ(FileDropType::current_package[0], MSTR(L"\\notes\\caf\u00e9.txt"));
    // The data object is recorded only for the length of the drag.
    EXPECT_EQ(DropType::current_dataobject, nullptr); // gone with the drag

    mHandler.calls.clear();
    // With the .png first, no drop type is found. Enter offers no effect, and the drag ends in
    // leave instead of drop.
    outcome = HostCore::DragFilesOnto(kWindow, {L"\\b.png", L"\\a.txt"}); // the first file decides
    EXPECT_EQ(outcome.enterEffect, DROPEFFECT_NONE);
    EXPECT_FALSE(outcome.dropped);
    EXPECT_EQ(mHandler.calls, (std::vector<std::string>{"enter", "over", "leave"}));

    ASSERT_TRUE(Manager()->EnableDandD(kWindow, FALSE));
    EXPECT_EQ(HostCore::DropHandlerOf(kWindow), nullptr);
    // A null window cannot be given a handler.
    EXPECT_FALSE(Manager()->EnableDandD(nullptr, TRUE, &mHandler));
}

TEST_F(DragAndDrop, AWindowsHandlerGoesWithTheWindow)
{
    HWND window = Win32::CreateTopLevelWindow(L"Drop Here");
    ASSERT_TRUE(Manager()->EnableDandD(window, TRUE, &mHandler));
    ASSERT_EQ(HostCore::DropHandlerOf(window), &mHandler);
    // Destroying the window is enough to detach its handler; no EnableDandD call is needed.
    DestroyWindow(window);
    EXPECT_EQ(HostCore::DropHandlerOf(window), nullptr);
}

TEST_F(DragAndDrop, ADropScriptIsTheHostsOwnFileType)
{
    TempFolder folder;
    WriteFile(folder.File("handle.ds"), "whatever it does\n");
    const std::wstring script = Win32::WindowsPathFromLinux(folder.File("handle.ds"));
    // .ds files are the host's own drop type. The extension match ignores case, but .dsx is
    // rejected.
    FileDropType* type = FileDropType::FindDropType(script.c_str());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->TypeCode(), DROPSCRIPT_DROPTYPE);
    EXPECT_EQ(FileDropType::FindDropType(L"\\x\\HANDLE.DS"), type);
    EXPECT_EQ(FileDropType::FindDropType(L"\\x\\handle.dsx"), nullptr);

    FileDropType::current_package.removeAll();
    FileDropType::current_package.append(MSTR(script));
    // Load takes the script path from current_package and sets current_dropscript.
    ASSERT_TRUE(type->Load());
    EXPECT_TRUE(DropType::loaded);
    DropScript* dropScript = DropScriptDropType::current_dropscript;
    ASSERT_NE(dropScript, nullptr);
    EXPECT_EQ(dropScript->Path(), MSTR(script));
    // Check succeeds here because the file exists. For a path that names no file it fails.
    EXPECT_TRUE(dropScript->Check(0));

    std::vector<std::string> ran;
    // The runner receives the path converted back to the Linux form written above.
    HostCore::SetScriptRunner([&ran](const std::string& path, std::string&) {
        ran.push_back(path);
        return true;
    });
    EXPECT_TRUE(dropScript->Run());
    // Resets the runner before ran goes out of scope. A later script run would otherwise call a
    // lambda that holds a dangling reference.
    HostCore::SetScriptRunner({});
    EXPECT_EQ(ran, (std::vector<std::string>{folder.File("handle.ds")}));

    FileDropType::current_package.removeAll();
    FileDropType::current_package.append(MSTR(L"\\no\\such.ds"));
    ASSERT_TRUE(type->Load());
    EXPECT_FALSE(DropScriptDropType::current_dropscript->Check(0));
    FileDropType::current_package.removeAll();
    // With an empty package, Load fails and clears current_dropscript.
    EXPECT_FALSE(type->Load());
    EXPECT_EQ(DropScriptDropType::current_dropscript, nullptr);
}
} // namespace
