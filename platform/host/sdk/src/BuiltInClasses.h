#pragma once
// The host's own classes, listed in the class directory from the start.
#include <hostsdk/Animatable.h>
#include <hostsdk/ClassDesc.h>

#include <vector>

class Animatable;

namespace HostSdk::Details {
std::vector<ClassDesc*> BuiltInClasses();
// A parameter block without a descriptor, which its Load gives one.
Animatable* NewLoadingParamBlock();

constexpr const wchar_t* kOutputChannelSelectorName = L"OutputChannelSelector";
Animatable* NewOutputChannelSelector();
} // namespace HostSdk::Details
