#pragma once
// The package file type: files whose name ends with ".vrlar" (case-sensitive). One static instance, built
// during static initialisation, when its SDK base registers it with the host's file drop types; it leaves
// them when the module unloads (Vorlane::UnregisterPackageDrops). Main thread only.
#include <hostsdk/DropTypes.h>

constexpr int kVorlanePackageDropType = 0x31FB89C0;

class VorlaneFileDropType : public FileDropType
{
public:
    int TypeCode() override { return kVorlanePackageDropType; }
    bool IsDropType(int code) override { return code == kVorlanePackageDropType; }
    bool CheckDropSuffix(const MCHAR* fileName) override;
};

extern VorlaneFileDropType gVorlaneFileDropType;
