/*
 * Lazily creates and destroys one process-wide icon manager owned by a static unique_ptr. Destroy
 * resets the pointer, and the destructor releases the bitmap.
 */
#include "render/VorlaneIconManager.h"

#include <hostsdk/Assert.h>

namespace Vorlane {
std::unique_ptr<VorlaneIconManager> VorlaneIconManager::mInstance;

VorlaneIconManager::~VorlaneIconManager()
{
    // The host bitmap is released through its own DeleteThis, not with delete.
    if (mBitmap)
        mBitmap->DeleteThis();
}

VorlaneIconManager* VorlaneIconManager::GetInstance()
{
    if (!mInstance)
        mInstance.reset(new VorlaneIconManager);
    DbgAssert(mInstance.get());
    return mInstance.get();
}

void VorlaneIconManager::Destroy()
{
    mInstance.reset();
}
} // namespace Vorlane
