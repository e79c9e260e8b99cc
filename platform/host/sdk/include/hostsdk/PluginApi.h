#pragma once
// What a plug-in module and the host agree on: the SDK version a build targets and the exports the host
// calls. A build chooses its SDK with HOST_SDK_TARGET (2018 or 2019; the CMake targets host_sdk_2018 and
// host_sdk_2019 set it).
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>

#define HOST_SDK_VERSION_2018 0x4e203200
#define HOST_SDK_VERSION_2019 0x52083400

#ifndef HOST_SDK_TARGET
#define HOST_SDK_TARGET 2019
#endif
#if HOST_SDK_TARGET == 2018
#define VERSION_HOST_SDK HOST_SDK_VERSION_2018
#elif HOST_SDK_TARGET == 2019
#define VERSION_HOST_SDK HOST_SDK_VERSION_2019
#else
#error "HOST_SDK_TARGET must be 2018 or 2019"
#endif

class ClassDesc;

// The exports, by these names, with C linkage.
using LibDescriptionProc = const MCHAR* (*)();
using LibNumberClassesProc = int (*)();
using LibClassDescProc = ClassDesc* (*)(int);
using LibVersionProc = ULONG (*)();
using LibInitializeProc = int (*)();
using LibShutdownProc = int (*)();
