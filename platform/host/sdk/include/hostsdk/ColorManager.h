#pragma once
// The host's interface colours by identifier: plug-ins ask for them to draw in the host's colour scheme.
// The host starts with its dark scheme. Main thread only.
#include <win32/WinTypes.h>

using ColorId = DWORD;

class IColorManager
{
public:
    virtual ~IColorManager() = default;
    // The colour with that identifier (red in the low byte); mode 0 is the current scheme, the only one
    // offered. An identifier the scheme does not hold gives black.
    virtual COLORREF GetColor(ColorId id, int mode = 0) = 0;
    // Changes a colour of the current scheme; TRUE when it changed.
    virtual BOOL SetColor(ColorId id, COLORREF color) = 0;
};

IColorManager* GetColorManager();
