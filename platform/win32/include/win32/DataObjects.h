#pragma once
// The stand-in's data objects, for the host's drags: a list of files dropped from outside the host, offered
// as CF_HDROP in global memory (DROPFILES followed by the wide names, each ended by a zero, and one more
// zero), as the shell offers it.
#include <ole2.h>

#include <string>
#include <vector>

namespace Win32 {
// A new data object holding those file names (Windows paths), with one reference.
IDataObject* CreateFileListDataObject(const std::vector<std::wstring>& files);
} // namespace Win32
