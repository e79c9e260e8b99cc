#pragma once
// What the plug-in's three class descriptors answer alike: their category (string-table entry 2,
// "#zelk_category") and the module handle.
#include <hostsdk/ClassDesc.h>

class VorlaneClassDesc : public ClassDesc2
{
public:
    const MCHAR* Category() override;
    HINSTANCE HInstance() override;
};
