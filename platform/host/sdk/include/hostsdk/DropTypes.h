#pragma once
// The drag-and-drop framework's drop types: what a drop holds (files of a kind, recognised by their suffix)
// and the shared state of the drop in progress: the data object being dropped, whether its content was
// loaded, the current drag setting and the dropped file names. Main thread only.
#include <hostsdk/Array.h>
#include <hostsdk/HostText.h>
#include <hostsdk/Tab.h>
#include <win32/WinTypes.h>

// The type code of the host's drop scripts.
constexpr int DROPSCRIPT_DROPTYPE = 7;

class DropType
{
public:
    DropType() = default;
    DropType(const DropType&) = delete;
    DropType& operator=(const DropType&) = delete;
    virtual ~DropType() = default;

    virtual int TypeCode() = 0;
    virtual bool IsDropType(int code) { return code == TypeCode(); }
    // Takes in what is dropped and sets loaded; true when there is something to drop.
    virtual bool Load(bool showProgress = true) = 0;

    static IDataObject* current_dataobject;
    static bool loaded;
};

// Files of one kind. Each file drop type registers itself with the host's file drop types (fileDropTypes)
// when it is built; whoever removes it from there is its owner's business.
class FileDropType : public DropType
{
public:
    FileDropType();

    // Whether a file of that name is of this type.
    virtual bool CheckDropSuffix(const MCHAR* fileName) = 0;
    // The names of the dropped files: those of current_dataobject (CF_HDROP) when there is one, else
    // current_package as it stands. True when there is a name.
    bool Load(bool showProgress = true) override;

    // The first registered type that takes a file of that name, or null.
    static FileDropType* FindDropType(const MCHAR* fileName, IDataObject* dataObject = nullptr);

    static MSTR drag_setting;
    static MaxSDK::Array<MSTR> current_package;
    static Tab<FileDropType*> fileDropTypes;
};

// A drop script: a script file in the host's command language that handles what is dropped itself.
class DropScript
{
public:
    explicit DropScript(MSTR path) : mPath(std::move(path)) {}

    const MSTR& Path() const { return mPath; }
    // Whether the script handles the event (0: files dropped on a window): whether its file can be read.
    bool Check(int event) const;
    // Runs the script (filein_script_ex); true when every command of it succeeded.
    bool Run();

private:
    MSTR mPath;
};

// The host's own type for drop scripts (files ending ".ds"), code DROPSCRIPT_DROPTYPE.
class DropScriptDropType : public FileDropType
{
public:
    int TypeCode() override { return DROPSCRIPT_DROPTYPE; }
    bool CheckDropSuffix(const MCHAR* fileName) override;
    // Takes the names, and the first one as the current drop script.
    bool Load(bool showProgress = true) override;

    // The drop script of the last load, or null; owned by the host.
    static DropScript* current_dropscript;
};
