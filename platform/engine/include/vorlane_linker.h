/* Public interface of the linker library (vorlane_linker).
 *
 * The linker unpacks package archives and links graph assemblies with the
 * outputs chosen for a render into engine data. Every function returns a
 * status, 0 on success. Callbacks run on the calling thread, inside the call
 * that triggers them. A context and its handles are used by one thread at a
 * time. */
#ifndef VORLANE_LINKER_H
#define VORLANE_LINKER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VORLANE_LINKER_BUILD)
#define VORLANE_LINKER_API __attribute__((visibility("default")))
#else
#define VORLANE_LINKER_API
#endif

#define VORLANE_LINKER_HEADER_VERSION 0x10001u

typedef struct VorlaneLinkerContext_ VorlaneLinkerContext;
typedef struct VorlaneLinkerHandle_ VorlaneLinkerHandle;
typedef int VorlaneLinkerStatus;

/* Callback types for vorlaneLinkerContextSetCallback. */
enum {
    VORLANE_LINKER_CALLBACK_DESCRIPTION = 2, /* VorlaneLinkerDescriptionCallback */
    VORLANE_LINKER_CALLBACK_ASSEMBLY = 3,    /* VorlaneLinkerAssemblyCallback */
    VORLANE_LINKER_CALLBACK_UID_CHANGED = 4  /* VorlaneLinkerUidChangedCallback */
};

/* Delivers the package description: NUL-terminated XML text. */
typedef void (*VorlaneLinkerDescriptionCallback)(VorlaneLinkerHandle* handle, unsigned int reserved,
                                                 const char* text);
/* Delivers the package assembly bytes. */
typedef void (*VorlaneLinkerAssemblyCallback)(VorlaneLinkerHandle* handle, unsigned int reserved,
                                              const void* bytes, size_t count);
/* Kinds of renumbered uids: an output's, or (any other kind) an input's. */
enum { VORLANE_LINKER_UID_OUTPUT = 0, VORLANE_LINKER_UID_INPUT = 1 };
/* A uid of a pushed assembly was renumbered. */
typedef void (*VorlaneLinkerUidChangedCallback)(VorlaneLinkerHandle* handle, unsigned int kind,
                                                unsigned int oldUid, unsigned int newUid);
typedef void (*VorlaneLinkerCallback)(void);

/* Kinds of pushed assemblies. */
enum { VORLANE_LINKER_ASSEMBLY_PACKAGE = 0 };

/* One assembly pushed for linking. */
typedef struct VorlaneLinkerAssembly
{
    uint32_t kind; /* VORLANE_LINKER_ASSEMBLY_PACKAGE, the only kind */
    const void* bytes;
    size_t count;
    uint32_t stateUid; /* the caller's id of the graph this assembly renders */
} VorlaneLinkerAssembly;

/* A derived output (96 bytes): a format override, optionally with its channels
 * taken from other outputs and remapped. */
typedef struct VorlaneLinkerOutputComponent
{
    int32_t sourceUid; /* 0: none */
    int32_t shuffleIndex;
    float levelMin;
    float levelMax;
} VorlaneLinkerOutputComponent;

typedef struct VorlaneLinkerOutputCreate
{
    int32_t format;
    int32_t mipmaps;
    int32_t option;
    int32_t value1;
    int32_t value2;
    int32_t remap;
    uint32_t uid;
    VorlaneLinkerOutputComponent components[4];
    int32_t levels;
} VorlaneLinkerOutputCreate;

/* The context option the linker knows; the framework sets it to 0 on each new context. */
enum { VORLANE_LINKER_OPTION_INIT = 3 };

/* Selection modes of vorlaneLinkerHandleSelectOutputs. */
enum { VORLANE_LINKER_SELECT_ONE = 1, VORLANE_LINKER_SELECT_CLEAR = 2 };

VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerContextInit(VorlaneLinkerContext** context,
                                                                unsigned int headerVersion,
                                                                unsigned int engineId);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerContextSetOption(VorlaneLinkerContext* context,
                                                                     unsigned int option, unsigned int value);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerContextSetCallback(VorlaneLinkerContext* context,
                                                                       unsigned int type,
                                                                       VorlaneLinkerCallback callback);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerContextRelease(VorlaneLinkerContext* context);

VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleInit(VorlaneLinkerHandle** handle,
                                                               VorlaneLinkerContext* context);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleRelease(VorlaneLinkerHandle* handle);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleSetUserData(VorlaneLinkerHandle* handle,
                                                                      void* userData);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleGetUserData(VorlaneLinkerHandle* handle,
                                                                      void** userData);

/* Unpacks a package archive: calls back with the description, then the assembly. */
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandlePushAssemblyMemory(VorlaneLinkerHandle* handle,
                                                                             const void* bytes, size_t count);
/* Adds an assembly to the link in progress; uids that clash with earlier pushes of
 * the same link are renumbered and reported through the uid callback. */
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandlePushAssemblyEx(
    VorlaneLinkerHandle* handle, const VorlaneLinkerAssembly* assembly, void* linkTable);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerConnectOutputToInput(VorlaneLinkerHandle* handle,
                                                                         unsigned int inputUid,
                                                                         unsigned int outputUid);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerFuseInputs(VorlaneLinkerHandle* handle,
                                                               unsigned int inputUid, unsigned int otherUid);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleSelectOutputs(VorlaneLinkerHandle* handle,
                                                                        unsigned int mode, unsigned int uid);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleCreateOutputEx(
    VorlaneLinkerHandle* handle, unsigned int* uid, const VorlaneLinkerOutputCreate* record);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleSetOutputFormat(VorlaneLinkerHandle* handle,
                                                                          unsigned int uid, int format,
                                                                          int mipmaps);
/* Links the pushed assemblies and selected outputs. The bytes stay valid until the
 * next push, link or release of the handle. */
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleLink(VorlaneLinkerHandle* handle,
                                                               const void** bytes, size_t* count);
VORLANE_LINKER_API VorlaneLinkerStatus vorlaneLinkerHandleGetCacheMapping(VorlaneLinkerHandle* handle,
                                                                          uint64_t* mapping,
                                                                          unsigned int flags,
                                                                          uint64_t previous);

#ifdef __cplusplus
}
#endif

#endif
