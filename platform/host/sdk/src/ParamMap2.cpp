// Parameter maps: Win32 rollups of parameter blocks.
#include <hostcore/ClassDirectory.h>
#include <hostcore/ParamMaps.h>
#include <hostcore/Prompts.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/IParamBlock2.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {
class ParamMap;

// Every ParamMap registers here in its constructor and removes itself in Destroy. Live() uses this
// list to tell whether a map pointer is still usable.
std::vector<ParamMap*>& LiveMaps()
{
    static std::vector<ParamMap*> maps;
    return maps;
}

INT_PTR CALLBACK MapDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

std::wstring LoadText(HINSTANCE instance, StringResID id)
{
    const wchar_t* text = nullptr;
    // With a buffer length of 0, LoadStringW stores a read-only pointer to the resource text and
    // returns its length, so no copy is made until the wstring below. Ids of 0 or less give an
    // empty string.
    const int length =
        id > 0 ? LoadStringW(instance, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0) : 0;
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

std::wstring Leaf(const std::wstring& path)
{
    // Splits at the last backslash or slash, so "maps/wood.png" gives "wood.png". A path with
    // neither is returned whole.
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The map follows its block through a weak reference: it hears of its changes and of its end, and keeps
// nothing alive.
class ParamMap final : public IParamMap2, public ReferenceMaker
{
public:
    ParamMap(IParamBlock2& block, HINSTANCE instance, ParamMap2UserDlgProc* proc)
        : mDesc(block.GetDesc()), mInstance(instance), mProc(proc)
    {
        // ReplaceReference calls SetReference, which is what sets mBlock.
        ReplaceReference(0, &block);
        LiveMaps().push_back(this);
    }
    ~ParamMap() override { DeleteAllRefsFromMe(); }

    bool MakeDialog(HWND parent)
    {
        // Passes the map as the creation parameter. MapDialogProc stores it on WM_INITDIALOG, and
        // that message also sets mDialog before this call returns.
        mDialog = CreateDialogParamW(mInstance, MAKEINTRESOURCEW(mDesc->dlg_template), parent, MapDialogProc,
                                     reinterpret_cast<LPARAM>(this));
        return mDialog != nullptr;
    }

    // IParamMap2
    IParamBlock2* GetParamBlock() override { return mBlock; }
    ParamBlockDesc2* GetDesc() override { return mDesc; }
    HWND GetHWnd() override { return mDialog; }
    void SetUserDlgProc(ParamMap2UserDlgProc* proc) override
    {
        mProc = proc;
        if (proc && IsWindow(mDialog))
            SendMessageW(mDialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(this));
    }
    ParamMap2UserDlgProc* GetUserDlgProc() override { return mProc; }
    // The second argument is ignored. Only the file buttons bound to the id are refreshed.
    void Invalidate(ParamID id, int) override { ShowValues(id); }
    void SetParamBlock(IParamBlock2* block) override
    {
        // A block with a different descriptor would not match this dialog's layout, so it is
        // ignored.
        if (!block || block->GetDesc() != mDesc)
            return;
        ReplaceReference(0, block);
        if (mProc) {
            mProc->SetThing(dynamic_cast<ReferenceTarget*>(block->GetOwner()));
            mProc->SetParamBlock(block);
        }
        ShowValues(-1);
    }

    // ReferenceMaker
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mBlock : nullptr; }
    // Returning FALSE keeps the reference weak, so the map does not keep the block alive.
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    SClass_ID SuperClassID() override { return 0; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, RefMessage message,
                               BOOL) override
    {
        if (message == REFMSG_CHANGE && target == mBlock && mBlock)
            ShowValues(mBlock->LastNotifyParamID());
        return REF_SUCCEED;
    }

    // The dialog's messages: the map's own handling, then the procedure's.
    INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Counts this call as in progress, so a Destroy requested from the procedure is postponed
        // until the call returns.
        Busy busy(*this);
        if (message == WM_INITDIALOG) {
            mDialog = dialog;
            RememberTexts();
            ShowValues(-1);
        } else if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            Clicked(LOWORD(wParam));
        }
        // A local copy, so the pointer used for this call stays the same even if a handler
        // replaces mProc.
        ParamMap2UserDlgProc* proc = mProc;
        if (!proc)
            return message == WM_INITDIALOG ? TRUE : FALSE;
        return proc->DlgProc(Time(), this, dialog, message, wParam, lParam);
    }

    // Destroys now, or once the message being handled is.
    void Destroy()
    {
        // Stops re-entry while a destroy is running, for example from messages that DestroyWindow
        // sends.
        if (mDestroying)
            return;
        if (mBusy > 0) {
            mDestroyPending = true;
            return;
        }
        mDestroying = true;
        auto& live = LiveMaps();
        // Removed from the live list first, so Live() stops returning this map, and so the
        // shared-procedure check below sees only the other maps.
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        DestroyWindow(mDialog);
        // Several maps can share one procedure. It is deleted only when no other live map uses it.
        if (mProc &&
            std::none_of(live.begin(), live.end(), [this](ParamMap* m) { return m->mProc == mProc; }))
            DeleteProc(mProc);
        // The map is gone after this line, and neither Destroy nor Busy touches it afterwards.
        delete this;
    }

    std::wstring Title() const { return LoadText(mInstance, mDesc->title); }

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            mBlock = dynamic_cast<IParamBlock2*>(target);
    }

private:
    class Busy
    {
    public:
        explicit Busy(ParamMap& map) : mMap(map) { ++mMap.mBusy; }
        ~Busy()
        {
            // When the outermost message handler exits and a destroy was requested during it, the
            // destroy runs now.
            if (--mMap.mBusy == 0 && mMap.mDestroyPending)
                mMap.Destroy();
        }

    private:
        ParamMap& mMap;
    };

    static TimeValue Time() { return 0; }

    // The procedure goes with its last map; no descriptor may name it afterwards.
    void DeleteProc(ParamMap2UserDlgProc* proc)
    {
        // Every descriptor that names the procedure, in any registered class, is cleared before it
        // is deleted, so no later map can pick up a deleted procedure.
        if (mDesc && mDesc->dlgProc == proc)
            mDesc->dlgProc = nullptr;
        for (ClassDesc* cd : HostCore::Classes())
            if (auto* cd2 = dynamic_cast<ClassDesc2*>(cd))
                for (int i = 0; i < cd2->NumParamBlockDescs(); ++i)
                    if (ParamBlockDesc2* pbd = cd2->GetParamBlockDesc(i); pbd->dlgProc == proc)
                        pbd->dlgProc = nullptr;
        proc->DeleteThis();
    }

    // The file buttons that parameters bind, with their control ids.
    template <class F> void ForEachFileButton(ParamID id, F f)
    {
        // An id below 0 selects the file buttons of every parameter.
        for (const ParamDef& def : mDesc->paramdefs)
            if ((id < 0 || def.ID == id) && def.has_ui && def.ctrl_type == TYPE_FILEOPENBUTTON)
                for (int control : def.ctrl_IDs)
                    f(def, control);
    }

    void RememberTexts()
    {
        ForEachFileButton(-1, [this](const ParamDef&, int control) {
            // Each button's own text is recorded only once, before ShowValues overwrites it, so a
            // repeated WM_INITDIALOG does not record a file name as the button's text.
            if (!mTexts.count(control)) {
                HWND button = GetDlgItem(mDialog, control);
                std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(button)), L'\0');
                // The +1 leaves room for the terminator, which the wstring's storage already
                // provides.
                GetWindowTextW(button, text.data(), static_cast<int>(text.size()) + 1);
                mTexts[control] = text;
            }
        });
    }

    // A file button shows the file's name, or its own text while there is no file.
    void ShowValues(ParamID id)
    {
        // Nothing is shown before the dialog exists or after its window is gone.
        if (!IsWindow(mDialog))
            return;
        ForEachFileButton(id, [this](const ParamDef& def, int control) {
            const std::wstring file = FileName(def.ID);
            SetWindowTextW(GetDlgItem(mDialog, control),
                           file.empty() ? mTexts[control].c_str() : Leaf(file).c_str());
        });
    }

    std::wstring FileName(ParamID id)
    {
        const MCHAR* text = nullptr;
        Interval valid = FOREVER;
        // Gives an empty string when there is no block, the read fails or the value is null.
        // ShowValues treats all three cases as having no file.
        return mBlock && mBlock->GetValue(id, Time(), text, valid) && text ? std::wstring(text)
                                                                           : std::wstring();
    }

    void Clicked(int control)
    {
        const ParamDef* clicked = nullptr;
        ForEachFileButton(-1, [&](const ParamDef& def, int id) {
            // When several parameters bind the same control, the first one in descriptor order
            // wins.
            if (id == control && !clicked)
                clicked = &def;
        });
        if (clicked && mBlock)
            BrowseFile(*clicked);
    }

    void BrowseFile(const ParamDef& def)
    {
        const ParamID id = def.ID;
        HostCore::Prompt prompt;
        prompt.kind = HostCore::PromptKind::File;
        prompt.title = LoadText(mInstance, def.caption);
        prompt.filters = HostCore::ParseFileFilters(LoadText(mInstance, def.file_types));
        prompt.initial = FileName(id);
        const HostCore::PromptAnswer answer = HostCore::Ask(prompt);
        // A cancelled or empty answer leaves the value unchanged. mBlock is checked again because
        // the prompt has returned to the message loop in the meantime.
        if (!answer.accepted || answer.value.empty() || !mBlock)
            return;
        // The set runs plug-in code (the accessor); what it throws must not leave the dialog's message.
        try {
            mBlock->SetValue(id, Time(), answer.value.c_str());
        } catch (const std::exception& e) {
            std::cerr << "parameter map: setting the file failed: " << e.what() << "\n";
        } catch (...) {
            std::cerr << "parameter map: setting the file failed\n";
        }
    }

    ParamBlockDesc2* mDesc;
    HINSTANCE mInstance;
    ParamMap2UserDlgProc* mProc;
    // Set only through SetReference.
    IParamBlock2* mBlock = nullptr;
    HWND mDialog = nullptr;
    // Keyed by control id. A button that was never recorded shows an empty string when it has no
    // file.
    std::map<int, std::wstring> mTexts; // the file buttons' own texts
    // The depth of nested Handle calls that are in progress.
    int mBusy = 0;
    bool mDestroyPending = false;
    bool mDestroying = false;
};

INT_PTR CALLBACK MapDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before WM_INITDIALOG find no map stored on the window and return FALSE.
    if (message == WM_INITDIALOG && lParam)
        SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    auto* map = reinterpret_cast<ParamMap*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    return map ? map->Handle(dialog, message, wParam, lParam) : FALSE;
}

ParamMap* Live(IParamMap2* map)
{
    auto& live = LiveMaps();
    // A pointer that is no longer listed, for example one already destroyed, gives null and is
    // never dereferenced.
    auto found = std::find_if(live.begin(), live.end(), [map](ParamMap* m) { return m == map; });
    return found == live.end() ? nullptr : *found;
}
} // namespace

namespace HostSdk::Details {
// ClassDesc2::SetUserDlgProc reaches the live maps of the descriptor.
void InstallUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc)
{
    // Loops over a copy because SetUserDlgProc runs procedure code that may create or destroy
    // maps. Live() skips maps destroyed by an earlier iteration.
    for (ParamMap* map : std::vector<ParamMap*>(LiveMaps()))
        if (map->GetDesc() == pbd && Live(map))
            map->SetUserDlgProc(proc);
}
} // namespace HostSdk::Details

namespace HostCore {
IParamMap2* CreateAutoParamMap(IParamBlock2& block, HWND parent)
{
    ParamBlockDesc2* desc = block.GetDesc();
    // A map is made only for auto-UI descriptors that have a dialog template and a class
    // descriptor with a module instance to load the template from.
    if (!desc || !(desc->flags & P_AUTO_UI) || desc->dlg_template == 0 || !desc->cd || !desc->cd->HInstance())
        return nullptr;
    auto* map = new ParamMap(block, desc->cd->HInstance(), desc->dlgProc);
    if (!map->MakeDialog(parent)) {
        // Clearing the procedure first stops Destroy from deleting it, so a failed dialog does not
        // take the descriptor's procedure with it.
        map->SetUserDlgProc(nullptr); // the descriptor's procedure stays with the descriptor
        map->Destroy();
        return nullptr;
    }
    return map;
}

void DestroyParamMap(IParamMap2* map)
{
    // Pointers that are unknown or already destroyed are ignored.
    if (ParamMap* live = Live(map))
        live->Destroy();
}

std::wstring ParamMapTitle(IParamMap2* map)
{
    ParamMap* live = Live(map);
    return live ? live->Title() : std::wstring();
}

std::vector<IParamMap2*> ParamMaps()
{
    // A snapshot, so destroying maps while walking the result does not change it.
    return std::vector<IParamMap2*>(LiveMaps().begin(), LiveMaps().end());
}

std::vector<IParamMap2*> ParamMapsOf(const ReferenceMaker* owner)
{
    std::vector<IParamMap2*> maps;
    // A null owner matches no map, so the result is empty.
    for (ParamMap* map : LiveMaps())
        if (IParamBlock2* block = map->GetParamBlock(); owner && block && block->GetOwner() == owner)
            maps.push_back(map);
    return maps;
}
} // namespace HostCore
