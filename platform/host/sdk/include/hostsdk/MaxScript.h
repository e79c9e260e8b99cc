#pragma once
// Running script files. The stand-in's scripts are files of the host application's own command language
// (one command per line, see platform/README.md), run by the host application. Main thread only.
#include <hostsdk/HostText.h>
#include <win32/WinTypes.h>

// The error buffer filein_script_ex writes into holds this many characters, terminator included.
constexpr int FILEIN_ERROR_MESSAGE_SIZE = 256;

// Runs the script file (a Windows path); TRUE when every command of it succeeded. Otherwise FALSE, with why
// in errorMessage (unless it is null), cut to FILEIN_ERROR_MESSAGE_SIZE characters: the file cannot be read,
// a command failed, scripts are nested too deep, or the host runs no scripts.
BOOL filein_script_ex(const MCHAR* fileName, MCHAR* errorMessage);
