#pragma once
// Class descriptor of the "Vorlane2" texture map. It also keeps the unique-id counter of IVorlane in the
// scene (class data, chunk 2510). One instance, built on first use, destroyed when the module unloads.
#include "module/VorlaneClassDesc.h"

#include <hostsdk/IMtlRenderCompatibility.h>

constexpr Class_ID VORLANE_TEXMAP_CLASS_ID(0x50fea622, 0x964a50ea);

class VorlaneTexMapClassDesc : public VorlaneClassDesc, public IMtlRender_Compatibility_MtlBase
{
public:
    static constexpr USHORT kUniqueIdChunk = 2510;

    VorlaneTexMapClassDesc();

    int IsPublic() override { return 1; }
    void* Create(BOOL loading = FALSE) override;
    const MCHAR* ClassName() override;
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return VORLANE_TEXMAP_CLASS_ID; }
    const MCHAR* InternalName() override { return L"Vorlane"; }
    Class_ID SubClassID() override { return Class_ID(0x0ef12512, 0x11351ed1); }

    BOOL NeedsToSave() override { return TRUE; }
    IOResult Save(ISave* isave) override;
    // A chunk 2510 too short to hold the counter leaves it unchanged and answers IO_ERROR.
    IOResult Load(ILoad* iload) override;

    // The dynamic block (2) and presets block (3) get no widget, since the plug-in has no Qt rollups;
    // any other block is an error (host assertion).
    MaxSDK::QMaxParamBlockWidget* CreateQtWidget(ReferenceMaker& owner, IParamBlock2& paramBlock,
                                                 MapID paramMapID, MSTR& rollupTitle, int& rollupFlags,
                                                 int& rollupCategory) override;

    bool IsCompatibleWithRenderer(ClassDesc&) override { return true; }

    // Adds an interface descriptor unless the list holds one with its id, so that the list holds each
    // descriptor once however often it is offered.
    void AddInterfaceOnce(FPInterface* fpi);
};

VorlaneTexMapClassDesc* GetVorlaneTexMapClassDesc();
