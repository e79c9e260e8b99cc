/* Public interface of the engine libraries (vorlane_sse2_blend, vorlane_d3d11pc_blend).
 *
 * An engine context owns result textures and callbacks; a handle runs one piece
 * of linked data. Pushes queue work on a handle; vorlaneHandleStart computes the
 * queued work on engine threads and returns when it is done or stopped.
 * Callbacks are delivered only from inside vorlaneHandleStart, on engine
 * threads. vorlaneHandleStop may be called from any thread. Every function
 * returns a status, 0 on success, unless noted. */
#ifndef VORLANE_ENGINE_H
#define VORLANE_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VORLANE_ENGINE_BUILD)
#define VORLANE_ENGINE_API __attribute__((visibility("default")))
#else
#define VORLANE_ENGINE_API
#endif

#define VORLANE_ENGINE_HEADER_VERSION 0x10006u

typedef struct VorlaneContext_ VorlaneContext;
typedef struct VorlaneHandle_ VorlaneHandle;
typedef int VorlaneStatus;

/* Version record (64 bytes). */
typedef struct VorlaneVersion
{
    uint32_t engineId; /* handed to the linker */
    uint8_t reserved[48];
    uint32_t platformId; /* byte 52 */
    uint32_t version;    /* byte 56 */
    uint32_t reserved2;
} VorlaneVersion;

/* A texture (40 bytes): a computed output, or the first 16 bytes of an input image. */
typedef struct VorlaneTexture
{
    void* buffer;
    uint16_t width;
    uint16_t height;
    uint8_t format; /* pixel format code */
    uint8_t channelOrder;
    uint8_t mipmaps;
    uint8_t reserved0;
    uint8_t reserved1[16];
    uint32_t platform; /* byte 32: 0 = pixels in main memory */
    uint32_t reserved2;
} VorlaneTexture;

/* An input image (56 bytes) as pushed through vorlaneHandlePushSetInput. */
typedef struct VorlaneInputImage
{
    void* buffer;
    uint16_t width16;
    uint16_t height16;
    uint8_t format;
    uint8_t channelOrder;
    uint8_t mipmaps;
    uint8_t reserved0;
    uint32_t width;
    uint32_t height;
    uint8_t format2;
    uint8_t mipmaps2;
    uint8_t reserved1[30];
} VorlaneInputImage;

typedef struct VorlaneHandleDesc
{
    uint32_t inputCount;
    uint32_t outputCount;
    uint32_t reserved[6];
} VorlaneHandleDesc;

typedef struct VorlaneInputDesc
{
    uint32_t uid;
    uint32_t type; /* input type code */
    uint32_t reserved[6];
} VorlaneInputDesc;

typedef struct VorlaneOutputDesc
{
    uint32_t uid;
    uint32_t format;
    uint32_t mipmaps;
    uint32_t reserved[5];
} VorlaneOutputDesc;

/* Callback types for vorlaneContextSetCallback. */
enum {
    VORLANE_CALLBACK_OUTPUT_COMPUTED = 2, /* VorlaneOutputComputedCallback */
    VORLANE_CALLBACK_JOB_PROCESSED = 4,   /* VorlaneJobProcessedCallback */
    VORLANE_CALLBACK_MALLOC = 5,          /* VorlaneMallocCallback */
    VORLANE_CALLBACK_FREE = 6,            /* VorlaneFreeCallback */
    VORLANE_CALLBACK_INPUT_LOCK = 9,      /* VorlaneInputLockCallback */
    VORLANE_CALLBACK_INPUT_UNLOCK = 10,   /* VorlaneInputUnlockCallback */
    VORLANE_CALLBACK_CACHE_DATA = 11      /* VorlaneCacheDataCallback */
};

/* Push flags. */
enum { VORLANE_PUSH_HINT = 0x800 };

/* Flags of vorlaneHandleStop: the computation under way returns soon. */
enum { VORLANE_STOP_CURRENT = 0x1 };

/* Flags of vorlaneHandleSwitchHard: apply the given resource block. */
enum { VORLANE_SWITCH_APPLY = 0x1 };

/* Bits of the state word: computing, work queued, and a resource switch that
 * could not be applied yet (it waits for the next start). */
enum { VORLANE_STATE_RUNNING = 0x1, VORLANE_STATE_QUEUED = 0x2, VORLANE_STATE_SWITCH_FAILED = 0x8 };

/* Flags of the cache-data callback. */
enum { VORLANE_CACHE_STORE = 0x1, VORLANE_CACHE_FETCH = 0x2, VORLANE_CACHE_DROP = 0x4 };

typedef void (*VorlaneOutputComputedCallback)(VorlaneHandle* handle, unsigned int outputIndex, void* job);
typedef void (*VorlaneJobProcessedCallback)(VorlaneHandle* handle, void* job);
typedef void* (*VorlaneMallocCallback)(size_t size, size_t alignment);
typedef void (*VorlaneFreeCallback)(void* pointer);
/* An engine thread is about to read an input image: the callback locks it. The
 * record pointer is in/out: the engine reads the record the callback leaves there. */
typedef void (*VorlaneInputLockCallback)(VorlaneHandle* handle, unsigned int reserved1,
                                         unsigned int reserved2, VorlaneInputImage** image);
/* The same engine thread is done reading: the callback unlocks the image it locked. */
typedef void (*VorlaneInputUnlockCallback)(VorlaneHandle* handle, unsigned int reserved1,
                                           unsigned int reserved2, VorlaneInputImage* image);
typedef void (*VorlaneCacheDataCallback)(VorlaneHandle* handle, unsigned int flags, unsigned int id,
                                         void* buffer, size_t size);
typedef void (*VorlaneCallback)(void);

VORLANE_ENGINE_API VorlaneStatus vorlaneGetCurrentVersionImpl(VorlaneVersion* version,
                                                              unsigned int headerVersion);
VORLANE_ENGINE_API VorlaneStatus vorlaneContextInitImpl(VorlaneContext** context, const void* initRecord,
                                                        unsigned int headerVersion, unsigned int platformId);
VORLANE_ENGINE_API VorlaneStatus vorlaneContextRelease(VorlaneContext* context);
VORLANE_ENGINE_API VorlaneStatus vorlaneContextSetCallback(VorlaneContext* context, unsigned int type,
                                                           VorlaneCallback callback);
VORLANE_ENGINE_API VorlaneStatus vorlaneContextMemoryFree(VorlaneContext* context);
VORLANE_ENGINE_API VorlaneStatus vorlaneContextTextureRelease(VorlaneContext* context,
                                                              VorlaneTexture* texture);
VORLANE_ENGINE_API VorlaneStatus vorlaneContextRestoreStates(VorlaneContext* context);

/* hardware: the 112-byte resource block. */
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleInit(VorlaneHandle** handle, VorlaneContext* context,
                                                   const void* bytes, size_t count, const void* hardware);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleRelease(VorlaneHandle* handle);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandlePushOutputs(VorlaneHandle* handle, unsigned int flags,
                                                          const unsigned int* indices, size_t count,
                                                          void* job);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleFlush(VorlaneHandle* handle);
/* Computes the queued work; 0 when all of it is done, non-zero when stopped (the
 * rest stays queued for the next start). */
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleStart(VorlaneHandle* handle, unsigned int flags);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleGetState(VorlaneHandle* handle, unsigned int flags,
                                                       unsigned int* state);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleSwitchHard(VorlaneHandle* handle, unsigned int flags,
                                                         const void* hardware, unsigned int reserved1,
                                                         unsigned int reserved2);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleStop(VorlaneHandle* handle, unsigned int flags);
/* Hands the output's latest result to the caller (count 1): it stays valid until
 * given back with vorlaneContextTextureRelease, to any context of this library. */
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleGetOutputs(VorlaneHandle* handle, unsigned int flags,
                                                         unsigned int outputIndex, unsigned int count,
                                                         VorlaneTexture* textures);
/* value: 16 data bytes for numbers, a VorlaneInputImage for images (or null), the
 * first of zero-terminated 32-bit code points for strings (or null). */
VORLANE_ENGINE_API VorlaneStatus vorlaneHandlePushSetInput(VorlaneHandle* handle, unsigned int flags,
                                                           unsigned int inputIndex, unsigned int type,
                                                           const void* value, void* job);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleGetDesc(VorlaneHandle* handle, VorlaneHandleDesc* desc);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleGetOutputDesc(VorlaneHandle* handle, unsigned int index,
                                                            VorlaneOutputDesc* desc);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleGetInputDesc(VorlaneHandle* handle, unsigned int index,
                                                           VorlaneInputDesc* desc);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleSyncSetLabel(VorlaneHandle* handle, unsigned int label);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleSyncGetLabel(VorlaneHandle* handle, unsigned int* label);
/* Returns the context the handle was made in. */
VORLANE_ENGINE_API VorlaneContext* vorlaneHandleGetParentContext(VorlaneHandle* handle);
/* Moves the previous handle's cache to this one, and the input values it processed to the same
 * inputs here, when mapping names the previous handle's linked data. */
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleTransferCache(VorlaneHandle* handle, VorlaneHandle* previous,
                                                            uint64_t mapping);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleSetUserData(VorlaneHandle* handle, void* userData);
VORLANE_ENGINE_API VorlaneStatus vorlaneHandleGetUserData(VorlaneHandle* handle, void** userData);

#ifdef __cplusplus
}
#endif

#endif
