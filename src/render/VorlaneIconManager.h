#pragma once
// A singleton that would hold one host bitmap and its description. Nothing creates it; LibShutdown tears it
// down in its turn. Main thread only.
#include <hostsdk/Bitmap.h>

#include <memory>

namespace Vorlane {
class VorlaneIconManager
{
public:
    VorlaneIconManager(const VorlaneIconManager&) = delete;
    VorlaneIconManager& operator=(const VorlaneIconManager&) = delete;
    ~VorlaneIconManager();

    static VorlaneIconManager* GetInstance();
    // Deletes the bitmap and the instance when they exist.
    static void Destroy();

private:
    VorlaneIconManager() = default;

    Bitmap* mBitmap = nullptr;
    BitmapInfo mBitmapInfo;

    static std::unique_ptr<VorlaneIconManager> mInstance;
};
} // namespace Vorlane
