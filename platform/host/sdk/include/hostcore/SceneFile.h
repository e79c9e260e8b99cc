#pragma once
// Scene files: the host's chunked file (ChunkFile.h) holding the class data of the classes that keep some,
// every object of the scene with its class, the chunks of its own Save and its references, and the names
// of the scene's objects.
//
// Layout: four sections, each a top-level chunk; numbers are little-endian 32-bit words.
//   0x0001 class data: per class a chunk 0x0010 { 0x0011 its super class id and class id (three words);
//          0x0012 the chunks its descriptor wrote }.
//   0x0002 objects: per object, in id order (ids count from 0), a chunk 0x0020 { 0x0021 its class as above;
//          0x0022 the chunks its Save wrote }. An object comes after the objects it really references.
//   0x0003 references: per object that has references, a chunk 0x0030: its id, the count n, then n object
//          ids (-1 for none). A weak reference is saved only when its target is saved for another reason.
//   0x0004 names: per named object, in the scene's order, a chunk 0x0040: its id, then its name in UTF-8.
// Chunks of other ids are skipped. Main thread only.
#include <hostcore/Scene.h>

#include <string>
#include <vector>

namespace HostCore {
constexpr USHORT kSceneClassData = 0x0001;
constexpr USHORT kSceneClassEntry = 0x0010;
constexpr USHORT kSceneClassIdentity = 0x0011;
constexpr USHORT kSceneClassChunks = 0x0012;
constexpr USHORT kSceneObjects = 0x0002;
constexpr USHORT kSceneObjectEntry = 0x0020;
constexpr USHORT kSceneObjectClass = 0x0021;
constexpr USHORT kSceneObjectChunks = 0x0022;
constexpr USHORT kSceneReferences = 0x0003;
constexpr USHORT kSceneReferenceEntry = 0x0030;
constexpr USHORT kSceneNames = 0x0004;
constexpr USHORT kSceneNameEntry = 0x0040;

// Writes the class data of every listed class (ClassDirectory.h) that asks for it, and the scene's named
// objects with everything they really reference (and whatever an object's Save asks an id for,
// ISave::GetRefID). False, with the reason, when a descriptor or an object fails to save or leaves its
// chunks unbalanced, or the file cannot be written; a previous file then stays whole.
bool SaveSceneFile(const std::string& linuxPath, Scene& scene, std::string& error);

// Replaces the scene with the file's. First the whole file is checked: a damaged one (a chunk past its
// parent, a record of the wrong size, a count larger than its chunk, an object id out of range, a section
// twice) is refused, false with the reason, and nothing changes. Then:
//   1. each class's data goes to its descriptor (data of classes not listed is skipped);
//   2. the scene is cleared and every object is made through its class descriptor (Create(TRUE)), in id
//      order, and given its chunks (Load); a material or map has the name the file gives it by then (as the
//      real host reads it before the object's own data); an object of a class not listed, or one its class
//      does not make, reads as none;
//   3. the references are restored (ReplaceReference), except those an object's Load set itself;
//   4. the back-patches are made (ILoad::RecordBackpatch), then the post-load callbacks run;
//   5. the named objects become the scene's (a material or map keeps the name, as the host names the
//      objects it creates; one whose name is refused is left without), and loaded objects that nothing holds
//      stay with the scene until it is cleared, so that pointers patched to them stay good.
// What could not be read or restored (a descriptor or an object whose Load failed, a class not listed, a
// reference refused, a name twice) is reported in warnings and the rest loads.
bool LoadSceneFile(const std::string& linuxPath, Scene& scene, std::vector<std::string>& warnings,
                   std::string& error);
} // namespace HostCore
