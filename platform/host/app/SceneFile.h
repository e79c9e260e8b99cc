#pragma once
// Scene files: the host's chunked file (ChunkFileWriter/Reader) holding the class data of every class whose
// descriptor asks for it. Top-level chunk 0x0001 holds one chunk 0x0010 per class: 0x0011 its super class
// id and class id (three little-endian 32-bit words), 0x0012 the chunks its descriptor wrote.
#include <hostsdk/ClassDesc.h>

#include <string>
#include <vector>

namespace HostApp {
// False, with the reason, when a descriptor fails to save or the file cannot be written (a previous file
// then stays whole).
bool SaveScene(const std::string& linuxPath, const std::vector<ClassDesc*>& classes, std::string& error);

// Hands each class its data. Class data of classes not loaded is skipped; a descriptor that fails to read
// its data is reported in warnings and the load goes on. False, with the reason, when the file cannot be
// read or is damaged.
bool LoadScene(const std::string& linuxPath, const std::vector<ClassDesc*>& classes,
               std::vector<std::string>& warnings, std::string& error);
} // namespace HostApp
