// Compound files ("structured storage"): one file holding a tree of storages
// with named byte streams, as the main document file is saved (a "Contents"
// stream and a sub-storage per embedded item).
//
// The whole tree is read into memory on opening and written in one go on
// saving. Reading checks every stream against the file's size, so a damaged
// file is refused before any of it is used; a document carries the storages
// of embedded items it does not interpret and writes them back unchanged.
#pragma once
#include "exceptions.h"
#include "file_replace.h"
#include "mem_file.h"
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A file that begins as a compound file but cannot be read as one. Caught as
// an ArchiveException it is badIndex ("Unexpected file format"); what() adds
// what is wrong with the file.
class CompoundFileException : public ArchiveException {
public:
    CompoundFileException(const std::string &fileName, const std::string &reason);
    const char *what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

// One storage: streams and sub-storages, each under a name that is unique
// in the storage ignoring case, and the class id of the program its data
// belongs to (all zero for none).
class CompoundStorage {
public:
    using ClassId = std::array<uint8_t, 16>; // as stored, 16 bytes

    // The names in the order they were read or added.
    std::vector<std::string> GetStreamNames() const;
    std::vector<std::string> GetStorageNames() const;
    bool HasStream(const std::string &name) const;
    bool HasStorage(const std::string &name) const;
    bool IsEmpty() const;
    const ClassId &GetClassId() const { return classId; }
    void SetClassId(const ClassId &id) { classId = id; }

    // A stream's bytes. A missing name throws FileException::fileNotFound.
    const std::vector<uint8_t> &GetStream(const std::string &name) const;
    // A copy of the stream as a file at position 0, for an Archive to load.
    MemFile OpenStream(const std::string &name) const;
    // A sub-storage. A missing name throws FileException::fileNotFound.
    const CompoundStorage &GetStorage(const std::string &name) const;
    CompoundStorage &GetStorage(const std::string &name);

    // Adds a stream or replaces the stream of that name.
    void SetStream(const std::string &name, std::vector<uint8_t> bytes);
    // Returns the sub-storage of that name, added empty when missing.
    CompoundStorage &CreateStorage(const std::string &name);
    // Adds a sub-storage or replaces the one of that name (an item's
    // storage carried over from the file that was read).
    void SetStorage(const std::string &name, CompoundStorage storage);

    // A name may take 1 to 31 characters, none of them / \ : or !; a bad name,
    // or one that differs only in case from another entry or names an entry
    // of the other kind, throws std::invalid_argument on adding.
    static bool IsValidName(const std::string &name);

private:
    struct Stream {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    struct Child;
    struct Slot {
        bool storage;
        size_t index;
    };

    const Slot *Find(const std::string &name) const;
    Slot &Claim(const std::string &name, bool storage);

    ClassId classId{};
    std::vector<Stream> streams;
    std::vector<Child> storages;
    std::map<std::string, Slot> slots; // by the name in upper case
};

struct CompoundStorage::Child {
    std::string name;
    CompoundStorage storage;
};

// A compound file as a whole: its root storage, read from or saved to disk.
class CompoundFile {
public:
    // A new file with an empty root storage.
    CompoundFile() = default;

    // Reads the file at path. A file that does not begin with the compound
    // file signature (an empty file too) is a plain file: IsPlainFile() is
    // true and the root holds one stream "Contents" with the file's bytes.
    // Failures to read throw FileException; a damaged compound file throws
    // CompoundFileException.
    static CompoundFile Open(const std::string &path);

    bool IsPlainFile() const { return plainFile; }
    CompoundStorage &Root() { return root; }
    const CompoundStorage &Root() const { return root; }

    // Writes the root storage as a compound file at path (always a compound
    // file, also after a plain file was opened). The file is replaced only
    // by a complete new one: see SaveFileSafely. Throws FileException.
    void Save(const std::string &path) const;

    // The compound file's bytes, as Save writes them.
    std::vector<uint8_t> ToBytes() const;

private:
    CompoundStorage root;
    bool plainFile = false;
};
