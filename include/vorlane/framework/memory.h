#pragma once
// Framework memory. Every framework object and container is allocated through the
// current GlobalCallbacks object, 16-byte aligned: objects by aligned_malloc followed
// by construction in place (construct_aligned, make_unique_aligned), containers,
// strings and shared objects through aligned_allocator. Nothing here uses the global
// new and delete.
//
// Threads: everything here may be called from any thread; it forwards to the current
// GlobalCallbacks object, whose memory hooks must be thread-safe.

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Quendra {

// Forward to allocateMemory / freeMemory of the current GlobalCallbacks object.
// aligned_malloc gives null when the hook does; aligned_free(nullptr) is harmless.
void* aligned_malloc(std::size_t bytes, std::size_t alignment);
void aligned_free(void* pointer);

// The alignment an aligned allocation can honour for a request of any value: the
// smallest power of two that is at least the request and at least a pointer's size.
// Requests the engine makes may be 0, 1 or not a power of two.
std::size_t normalizeAlignment(std::size_t alignment);

// Hands back the storage of an object whose constructor threw. This is an internal
// error: it is reported through the run-time assertion (debug builds stop there);
// otherwise the storage is freed and the exception goes on to the caller.
void placement_delete(void* storage);

// What an allocation or a factory made, or std::bad_alloc when it got no storage: for
// callers that cannot go on without it.
template <typename Pointer> Pointer allocatedOrThrow(Pointer made)
{
    if (!made)
        throw std::bad_alloc();
    return made;
}

template <typename T, std::size_t Alignment = 16> class aligned_allocator
{
public:
    static_assert(Alignment >= alignof(T), "aligned_allocator: alignment below the type's own");
    using value_type = T;
    template <typename U> struct rebind
    {
        using other = aligned_allocator<U, Alignment>;
    };

    aligned_allocator() noexcept = default;
    template <typename U> aligned_allocator(const aligned_allocator<U, Alignment>&) noexcept {}

    // Never hands a container a null pointer: a failed allocation or a count whose
    // byte size does not fit throws std::bad_alloc.
    T* allocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(allocatedOrThrow(aligned_malloc(count * sizeof(T), Alignment)));
    }
    void deallocate(T* pointer, std::size_t) noexcept { aligned_free(pointer); }

    template <typename U> bool operator==(const aligned_allocator<U, Alignment>&) const noexcept
    {
        return true;
    }
    template <typename U> bool operator!=(const aligned_allocator<U, Alignment>&) const noexcept
    {
        return false;
    }
};

// Lets std::allocate_shared build a class whose constructors are protected.
template <typename T> struct make_constructible : T
{
    template <typename... Args> explicit make_constructible(Args&&... args) : T(std::forward<Args>(args)...)
    {
    }
};

namespace Details {
// The address aligned_malloc returned for the object p points into: for a
// polymorphic object seen through a base, the most derived object's address.
template <typename T> void* storageOf(T* pointer)
{
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<void*>(pointer);
    else
        return const_cast<std::remove_cv_t<T>*>(pointer);
}
} // namespace Details

// Destroys (through the virtual destructor where there is one) and frees an object
// made by construct_aligned.
struct AlignedDelete
{
    template <typename T> void operator()(T* pointer) const
    {
        if (!pointer)
            return;
        void* storage = Details::storageOf(pointer);
        pointer->~T();
        aligned_free(storage);
    }
};

template <typename T> using unique_aligned_ptr = std::unique_ptr<T, AlignedDelete>;

// One object in storage from aligned_malloc(sizeof(T), 16), constructed in place;
// null when no storage was obtained. A constructor that throws ends in
// placement_delete and its exception propagates.
template <typename T, typename... Args> T* construct_aligned(Args&&... args)
{
    static_assert(alignof(T) <= 16, "construct_aligned: over-aligned type");
    void* storage = aligned_malloc(sizeof(T), 16);
    if (!storage)
        return nullptr;
    try {
        return ::new (storage) T(std::forward<Args>(args)...);
    } catch (...) {
        placement_delete(storage);
        throw;
    }
}

template <typename T, typename... Args> unique_aligned_ptr<T> make_unique_aligned(Args&&... args)
{
    return unique_aligned_ptr<T>(construct_aligned<T>(std::forward<Args>(args)...));
}

// A shared object whose counter block and object share one aligned allocation.
template <typename T, typename... Args> std::shared_ptr<T> make_shared_aligned(Args&&... args)
{
    return std::allocate_shared<T>(aligned_allocator<T, 16>(), std::forward<Args>(args)...);
}

} // namespace Quendra
