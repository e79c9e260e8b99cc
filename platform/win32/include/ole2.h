#pragma once
// The COM data objects of drag-and-drop: IDataObject with the clipboard format, aspect and storage medium
// of its content, the drop effects, and the release of a storage medium. Only the calls the system makes
// are offered; a data object of dropped files comes from the stand-in (<win32/DataObjects.h>).
#include <win32/WinTypes.h>

using CLIPFORMAT = WORD;
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

// Clipboard formats.
constexpr CLIPFORMAT CF_UNICODETEXT = 13;
constexpr CLIPFORMAT CF_HDROP = 15;

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;

constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006Bu);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);

struct DVTARGETDEVICE;

struct FORMATETC
{
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

struct IUnknown
{
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct STGMEDIUM
{
    DWORD tymed;
    HGLOBAL hGlobal;
    IUnknown* pUnkForRelease;
};

// The content a drag carries. Reference-counted: whoever keeps it past the call that handed it over adds a
// reference.
struct IDataObject : IUnknown
{
    // S_OK when the object offers its content in that format, aspect and medium; a failure code otherwise.
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    // The content in a new storage medium, which the caller frees with ReleaseStgMedium.
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;

protected:
    ~IDataObject() = default;
};

extern "C" {
// Frees what the medium holds and empties it.
void ReleaseStgMedium(STGMEDIUM* medium);
}
