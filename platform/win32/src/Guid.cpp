/*
 * Makes random GUIDs and formats a GUID as braced upper-case hexadecimal text. The text is
 * allocated with malloc and CoTaskMemFree releases it with free, so each string from
 * StringFromCLSID must go to CoTaskMemFree.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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
        // getrandom may fill less than asked, so the loop continues; an error or a zero return
        // fails with E_FAIL.
        const ssize_t n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n <= 0)
            return E_FAIL;
        filled += static_cast<std::size_t>(n);
    }
    std::memcpy(guid, bytes, sizeof bytes);
    // The version number 4 goes in Data3's top four bits: 0xABCD becomes 0x4BCD.
    guid->Data3 = static_cast<std::uint16_t>((guid->Data3 & 0x0FFF) | 0x4000);
    // The variant bits 10 go at the top of Data4[0]: 0xFF becomes 0xBF.
    guid->Data4[0] = static_cast<std::uint8_t>((guid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text)
{
    if (!text)
        return E_INVALIDARG;
    *text = nullptr;
    constexpr std::size_t kLength = 38; // braces, 32 digits, 4 hyphens
    auto* out = static_cast<LPOLESTR>(std::malloc((kLength + 1) * sizeof(OLECHAR)));
    if (!out)
        return E_OUTOFMEMORY;
    char narrow[kLength + 1];
    std::snprintf(narrow, sizeof narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(clsid.Data1), clsid.Data2, clsid.Data3, clsid.Data4[0],
                  clsid.Data4[1], clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5],
                  clsid.Data4[6], clsid.Data4[7]);
    // The loop also copies the terminator, widening each ASCII character.
    for (std::size_t i = 0; i <= kLength; ++i)
        out[i] = static_cast<OLECHAR>(narrow[i]);
    *text = out;
    return S_OK;
}

void CoTaskMemFree(LPVOID memory)
{
    std::free(memory);
}
