#include <windows.h>

#include <cstring>
#include <sys/random.h>

// Version-4 (random) GUIDs from the kernel's generator.
HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    unsigned char bytes[sizeof(GUID)];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n <= 0)
            return E_FAIL;
        filled += static_cast<std::size_t>(n);
    }
    std::memcpy(guid, bytes, sizeof bytes);
    guid->Data3 = static_cast<std::uint16_t>((guid->Data3 & 0x0FFF) | 0x4000);
    guid->Data4[0] = static_cast<std::uint8_t>((guid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}
