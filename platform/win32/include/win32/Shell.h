#pragma once
// What the stand-in records of the shell's calls instead of carrying them out.
#include <string>
#include <vector>

namespace Win32 {
struct ShellExecuteCall
{
    std::wstring operation; // empty for a null operation
    std::wstring file;
    std::wstring parameters;
    std::wstring directory;
    int showCommand = 0;
};

// Every ShellExecuteW of the process, in order. Thread-safe.
std::vector<ShellExecuteCall> ShellExecuteCalls();
} // namespace Win32
