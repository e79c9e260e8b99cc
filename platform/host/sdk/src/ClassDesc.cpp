#include <hostsdk/ClassDesc.h>
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/IMtlRenderCompatibility.h>

FPInterface* ClassDesc::GetInterfaceAt(int i) const
{
    return (i >= 0 && i < static_cast<int>(mInterfaces.size())) ? mInterfaces[static_cast<std::size_t>(i)]
                                                                : nullptr;
}

FPInterface* ClassDesc::GetInterface(Interface_ID id)
{
    for (FPInterface* fpi : mInterfaces)
        if (fpi->GetID() == id)
            return fpi;
    return nullptr;
}

void ClassDesc::AddInterface(FPInterface* fpi)
{
    if (fpi)
        mInterfaces.push_back(fpi);
}

void IMtlRender_Compatibility_MtlBase::Init(ClassDesc& classDesc)
{
    LoadDescriptor(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID, L"IMtlRender_Compability_MtlBase", 0,
                   &classDesc, 0);
    classDesc.AddInterface(this);
}
