/*
 * Describes the public texture map to the host and carries its class data. Create builds a map and
 * makes sure the map's interface descriptor is listed once. Save and Load keep gUniqueVorlaneID in
 * the scene as four little-endian bytes in one chunk. CreateQtWidget hands the dynamic and presets
 * blocks to the Qt rollups when they exist.
 */
#include "module/VorlaneTexMapClassDesc.h"

#include "inputs/VorlaneQtRollups.h"
#include "module/VorlaneInterface.h"
#include "module/VorlaneStrings.h"
#include "texmap/VorlaneTexMap.h"

#include <hostsdk/Assert.h>
#include <hostsdk/ILoad.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/ISave.h>

namespace {
// These ids select which parameter blocks get a rollup below; a block with any other id takes the
// default branch.
constexpr BlockID kDynamicBlockId = 2;
constexpr BlockID kPresetsBlockId = 3;
} // namespace

VorlaneTexMapClassDesc::VorlaneTexMapClassDesc()
{
    IMtlRender_Compatibility_MtlBase::Init(*this);
}

void* VorlaneTexMapClassDesc::Create(BOOL)
{
    auto* map = new VorlaneTexMap;
    // The multiple-output channels' descriptor comes with the outputs.
    AddInterfaceOnce(IVorlaneTexMap::GetInterfaceDesc());
    return static_cast<Animatable*>(map);
}

const MCHAR* VorlaneTexMapClassDesc::ClassName()
{
    return GetString(IDS_CLASS_NAME);
}

IOResult VorlaneTexMapClassDesc::Save(ISave* isave)
{
    const auto counter = static_cast<std::uint32_t>(gUniqueVorlaneID);
    // The byte order is fixed little-endian whatever the platform: a counter of 258 is written as
    // 2, 1, 0, 0.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(counter), static_cast<unsigned char>(counter >> 8),
        static_cast<unsigned char>(counter >> 16), static_cast<unsigned char>(counter >> 24)};
    ULONG written = 0;
    isave->BeginChunk(kUniqueIdChunk);
    const IOResult result = isave->Write(bytes, sizeof bytes, &written);
    // Closed even when the write failed, so the chunk nesting stays balanced; the write's status
    // is what gets returned.
    isave->EndChunk();
    return result;
}

IOResult VorlaneTexMapClassDesc::Load(ILoad* iload)
{
    IOResult result = IO_OK;
    IOResult opened;
    // Visits every chunk and closes each one, skipping ids it does not know; if chunk 2510 appears
    // twice, the later one wins.
    while ((opened = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == kUniqueIdChunk) {
            unsigned char bytes[4];
            ULONG read = 0;
            if (iload->Read(bytes, sizeof bytes, &read) == IO_OK)
                gUniqueVorlaneID =
                    static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                              std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
            else
                result = IO_ERROR; // a cut counter would hand out ids the scene already uses
        }
        iload->CloseChunk();
    }
    // An error from OpenChunk outranks a short counter read; when the loop ends normally, the read
    // result is returned.
    return opened == IO_ERROR ? IO_ERROR : result;
}

MaxSDK::QMaxParamBlockWidget* VorlaneTexMapClassDesc::CreateQtWidget(ReferenceMaker& owner,
                                                                     IParamBlock2& paramBlock, MapID,
                                                                     MSTR& rollupTitle, int& rollupFlags,
                                                                     int&)
{
    // The dynamic block gets the empty "Vorlane Tweaks (Qt)" rollup, the presets block the presets panel;
    // the Qt UI makes both. The category stays.
    MaxSDK::QMaxParamBlockWidget* createdWidget = nullptr;
    Vorlane::QtRollups* rollups = Vorlane::GetQtRollups();
    switch (paramBlock.ID()) {
    case kDynamicBlockId:
    case kPresetsBlockId:
        // Without the Qt rollups the block gets no widget (null).
        if (rollups)
            createdWidget = rollups->CreateBlockRollup(owner, paramBlock, rollupTitle, rollupFlags);
        break;
    default: DbgAssert(createdWidget); break;
    }
    return createdWidget;
}

void VorlaneTexMapClassDesc::AddInterfaceOnce(FPInterface* fpi)
{
    if (fpi && !GetInterface(fpi->GetID()))
        AddInterface(fpi);
}

VorlaneTexMapClassDesc* GetVorlaneTexMapClassDesc()
{
    static VorlaneTexMapClassDesc desc;
    return &desc;
}
