/*
 * Converts between a compound file on disk and a CompoundStorage tree in memory, with libgsf doing
 * the format work. Opening reads the file whole, then TreeReader copies each stream and class id
 * out of the library's reader, so the finished tree holds nothing of the library's. Saving walks
 * the tree the other way into a memory sink and hands the bytes on once they are complete. While
 * reading, the library's messages reach the open ComplaintWatch through a thread-local pointer, so
 * the watch must exist before the library sees the bytes. Inside a storage, entries lie in two
 * vectors, and a map of upper-case names holds their kind and index.
 */
#include "compound_file.h"
#include "file.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <gsf/gsf.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

constexpr uint8_t SIGNATURE[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// The root entry has no siblings. The compound-file library reads any that
// a damaged file names as roots of their own and loses them, memory lost
// at every such file; they are cleared before it reads. Header: sector
// size shift at 0x1E (2 bytes), first directory sector at 0x30 (4); sector
// n starts at (n + 1) << shift; an entry's left and right siblings at 0x44
// and 0x48 (4 bytes each).
void ClearRootSiblings(std::vector<uint8_t> &bytes)
{
    // 0x34 is the end of the last header field read below, the four bytes at 0x30.
    if (bytes.size() < 0x34)
        return;
    const unsigned shift = bytes[0x1E] | unsigned{bytes[0x1F]} << 8;
    const uint32_t first = bytes[0x30] | uint32_t{bytes[0x31]} << 8 | uint32_t{bytes[0x32]} << 16 |
                           uint32_t{bytes[0x33]} << 24;
    // Sectors of 128 bytes to 64 KB are accepted. The limit also keeps the shift of the 64-bit
    // offset below from overflowing.
    if (shift < 7 || shift > 16)
        return;
    // Widened before adding, or a first sector of 0xFFFFFFFF would wrap round to 0. With shift 9
    // and first sector 0 the entry starts at 512 and the bytes overwritten are 580 to 587; all
    // ones in a link means no sibling.
    const uint64_t entry = (uint64_t{first} + 1) << shift;
    if (entry + 0x4C <= bytes.size())
        std::memset(&bytes[entry + 0x44], 0xFF, 8);
}
constexpr size_t MAX_NAME_UNITS = 31;   // UTF-16 units a directory entry holds
constexpr int MAX_DEPTH = 64;           // storages nested deeper are refused
constexpr size_t CHUNK = 64 * 1024;     // bytes moved to or from the library at a time

// Lets unique_ptr give back a GObject reference, also when an exception leaves the function.
struct GObjectUnref {
    void operator()(void *object) const { g_object_unref(object); }
};
// Takes over the reference a library call returned and adds none of its own.
template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

// Gives the form in which names are compared: two names with the same result are the same entry,
// both as a key of slots and in the writing order.
std::string UpperCase(const std::string &name)
{
    gchar *upper = g_utf8_strup(name.c_str(), static_cast<gssize>(name.size()));
    std::string result(upper);
    g_free(upper);
    return result;
}

// While a file is read, what the library says about it. The library skips
// entries it finds broken and only complains, and a document must not lose
// parts of itself silently, so any complaint refuses the file.
thread_local std::string *complaint = nullptr;

void OnLibraryMessage(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer)
{
    // Handlers serve the whole process but the pointer is per thread, so a thread without a watch
    // finds null here and its message goes the usual way.
    if (!complaint) { // another thread's message
        g_log_default_handler(domain, level, message, nullptr);
        return;
    }
    // The first complaint is kept and later ones are dropped. An empty text means no complaint so
    // far, so a message that is itself empty is replaced by a wording below.
    if (!message || !complaint->empty())
        return;
    // Slips of other writers that lose nothing: a small-block table link
    // with no small blocks, and a stream entry with a child link.
    for (const char *harmless : {"There are not supposed to be any blocks", "A non directory stream with children"})
        if (std::strncmp(message, harmless, std::strlen(harmless)) == 0)
            return;
    *complaint = *message ? message : "the library refused it";
}

void InitLibrary()
{
    // Threads that open or save at the same moment wait here until the one initialization has
    // finished.
    static std::once_flag once;
    std::call_once(once, gsf_init);
}

// Collects the library's complaints on this thread for the time it lives.
class ComplaintWatch {
public:
    // Only one watch may live on a thread at a time, since a second would redirect the pointer and
    // clear it when it ends.
    ComplaintWatch()
    {
        complaint = &text;
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE);
        for (size_t i = 0; i < std::size(DOMAINS); ++i)
            handlers[i] = g_log_set_handler(DOMAINS[i], levels, OnLibraryMessage, nullptr);
    }
    // The handlers go first and the pointer last; text is destroyed only after this body, so the
    // pointer does not outlive what it points to.
    ~ComplaintWatch()
    {
        for (size_t i = 0; i < std::size(DOMAINS); ++i)
            g_log_remove_handler(DOMAINS[i], handlers[i]);
        complaint = nullptr;
    }
    // A copy would remove the same handlers a second time, and the pointer would still lead to the
    // first object's text.
    ComplaintWatch(const ComplaintWatch &) = delete;
    ComplaintWatch &operator=(const ComplaintWatch &) = delete;
    const std::string &Text() const { return text; }

private:
    static constexpr const char *DOMAINS[] = {"libgsf:msole", "libgsf", nullptr}; // the last: messages without one
    std::string text;
    // The ids the library gave out, at the same index as their domain in DOMAINS.
    guint handlers[std::size(DOMAINS)] = {};
};

// Names in the order their entries are written, so that a tree gives the
// same file whatever order it was built in.
std::vector<std::string> WritingOrder(std::vector<std::string> names)
{
    // Names in one storage differ in upper case, so there are no ties whose order could vary.
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return UpperCase(a) < UpperCase(b); });
    return names;
}

// Reads a whole tree out of the library's reader, spending a budget of
// bytes: in a sound file all streams together are smaller than the file.
class TreeReader {
public:
    // Path and watch are kept by reference and must outlive the reader.
    TreeReader(const std::string &path, uint64_t fileSize, const ComplaintWatch &watch)
        : path(path), budget(fileSize), watch(watch)
    {
    }

    // Refuses the file when the library found something wrong with it.
    void Check() const
    {
        // Needed even when every call succeeded, because the library may skip an entry and report
        // it only as a message.
        if (!watch.Text().empty())
            Fail(watch.Text());
    }

    [[noreturn]] void Fail(const std::string &reason) const
    {
        // A complaint of the library takes precedence over the caller's reason, which often
        // describes only its consequence.
        throw CompoundFileException(path, watch.Text().empty() ? reason : watch.Text());
    }

    // Calls itself for each sub-storage and fills target as it goes. An exception leaves target
    // half filled, which does no harm in Open, where the result is a local that is then dropped.
    void ReadStorage(GsfInfile *source, CompoundStorage &target, int depth)
    {
        // The root has depth 0, so a storage at depth 64 is still read and one at 65 is refused.
        if (depth > MAX_DEPTH)
            Fail("storages are nested too deeply");
        CompoundStorage::ClassId id{};
        if (GSF_IS_INFILE_MSOLE(source) && gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(source), id.data()))
            target.SetClassId(id);
        const int count = gsf_infile_num_children(source);
        for (int i = 0; i < count; ++i) {
            const char *name = gsf_infile_name_by_index(source, i);
            GRef<GsfInput> child(gsf_infile_child_by_index(source, i));
            if (!name || !child)
                Fail("a directory entry cannot be read");
            try {
                // The library's reader gives streams and storages the same type, so the child
                // count decides: it is negative for a stream and 0 for an empty storage. The
                // reference from CreateStorage stays valid during the recursion, as the next
                // sibling is added only afterwards.
                if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0)
                    ReadStorage(GSF_INFILE(child.get()), target.CreateStorage(name), depth + 1);
                else
                    target.SetStream(name, ReadStream(child.get(), name));
            } catch (const std::invalid_argument &) {
                // CreateStorage and SetStream throw invalid_argument for a forbidden name or one
                // that clashes in case or kind with an earlier entry. In a file being read that
                // means damage, not a caller's mistake.
                Fail(std::string("the entry name \"") + name + "\" is invalid or repeated");
            }
        }
    }

private:
    std::vector<uint8_t> ReadStream(GsfInput *source, const char *name)
    {
        const gsf_off_t size = gsf_input_size(source);
        // Checked before the vector is allocated, so a false size cannot ask for huge memory. In a
        // file of 10000 bytes, a stream of 6000 leaves 4000, and a second one of 5000 is refused.
        if (size < 0 || static_cast<uint64_t>(size) > budget)
            Fail(std::string("the stream \"") + name + "\" is larger than the file");
        budget -= static_cast<uint64_t>(size);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        for (size_t done = 0; done < bytes.size();) {
            // A stream of 150000 bytes is read as 65536, 65536 and 18928. An empty one skips the
            // loop.
            const size_t count = std::min(CHUNK, bytes.size() - done);
            if (!gsf_input_read(source, count, bytes.data() + done))
                Fail(std::string("the stream \"") + name + "\" is cut short");
            done += count;
        }
        return bytes;
    }

    const std::string &path;
    // What is left for all streams still to come; one reader serves the whole recursion, so the
    // levels share it.
    uint64_t budget;
    const ComplaintWatch &watch;
};

void WriteStorage(GsfOutfile *target, const CompoundStorage &source);

// Closes explicitly because the release of a GRef has no way to report that finishing the output
// failed.
void CloseChild(GsfOutput *child)
{
    if (!gsf_output_close(child))
        throw FileException(FileException::genericException, {});
}

void WriteStream(GsfOutfile *target, const std::string &name, const std::vector<uint8_t> &bytes)
{
    // FALSE asks for a stream, TRUE in WriteStorage for a storage. The entry is made even when
    // there are no bytes to write.
    GRef<GsfOutput> child(gsf_outfile_new_child(target, name.c_str(), FALSE));
    if (!child)
        throw FileException(FileException::genericException, {});
    for (size_t done = 0; done < bytes.size();) {
        const size_t count = std::min(CHUNK, bytes.size() - done);
        if (!gsf_output_write(child.get(), count, bytes.data() + done))
            throw FileException(FileException::genericException, {});
        done += count;
    }
    CloseChild(child.get());
}

// Writes the class id, then the streams, then the sub-storages by recursion. Each child is closed
// before its parent, and the caller closes target itself.
void WriteStorage(GsfOutfile *target, const CompoundStorage &source)
{
    if (GSF_IS_OUTFILE_MSOLE(target) &&
        !gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(target), source.GetClassId().data()))
        throw FileException(FileException::genericException, {});
    for (const std::string &name : WritingOrder(source.GetStreamNames()))
        WriteStream(target, name, source.GetStream(name));
    for (const std::string &name : WritingOrder(source.GetStorageNames())) {
        GRef<GsfOutput> child(gsf_outfile_new_child(target, name.c_str(), TRUE));
        if (!child)
            throw FileException(FileException::genericException, {});
        WriteStorage(GSF_OUTFILE(child.get()), source.GetStorage(name));
        CloseChild(child.get());
    }
}

std::vector<uint8_t> ReadWholeFile(const std::string &path)
{
    File file(path, File::modeRead);
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    bytes.resize(file.Read(bytes.data(), bytes.size())); // shorter if it shrank meanwhile
    file.Close();
    return bytes;
}

} // namespace

// --- CompoundFileException -------------------------------------------------------

CompoundFileException::CompoundFileException(const std::string &fileName, const std::string &reason)
    : ArchiveException(badIndex, fileName),
      message("Damaged compound file" + (fileName.empty() ? std::string() : ": " + fileName) + " (" + reason + ")")
{
}

// --- CompoundStorage -------------------------------------------------------------

std::vector<std::string> CompoundStorage::GetStreamNames() const
{
    std::vector<std::string> names;
    names.reserve(streams.size());
    for (const Stream &stream : streams)
        names.push_back(stream.name);
    return names;
}

std::vector<std::string> CompoundStorage::GetStorageNames() const
{
    std::vector<std::string> names;
    names.reserve(storages.size());
    for (const Child &child : storages)
        names.push_back(child.name);
    return names;
}

bool CompoundStorage::HasStream(const std::string &name) const
{
    // The lookup ignores case, and a storage of that name does not count as a stream.
    const Slot *slot = Find(name);
    return slot && !slot->storage;
}

bool CompoundStorage::HasStorage(const std::string &name) const
{
    const Slot *slot = Find(name);
    return slot && slot->storage;
}

bool CompoundStorage::IsEmpty() const
{
    return streams.empty() && storages.empty();
}

// The reference points into the streams vector, so it must not be kept while streams are added to
// this storage.
const std::vector<uint8_t> &CompoundStorage::GetStream(const std::string &name) const
{
    const Slot *slot = Find(name);
    if (!slot || slot->storage)
        throw FileException(FileException::fileNotFound, name);
    return streams[slot->index].bytes;
}

MemFile CompoundStorage::OpenStream(const std::string &name) const
{
    return MemFile(GetStream(name));
}

const CompoundStorage &CompoundStorage::GetStorage(const std::string &name) const
{
    const Slot *slot = Find(name);
    if (!slot || !slot->storage)
        throw FileException(FileException::fileNotFound, name);
    return storages[slot->index].storage;
}

CompoundStorage &CompoundStorage::GetStorage(const std::string &name)
{
    // The cast only takes back the const added on this line; the object itself was reached as
    // non-const.
    return const_cast<CompoundStorage &>(std::as_const(*this).GetStorage(name));
}

void CompoundStorage::SetStream(const std::string &name, std::vector<uint8_t> bytes)
{
    streams[Claim(name, false).index].bytes = std::move(bytes);
}

// The reference is lost when another new sub-storage is added here, as the vector may move its
// elements. Fill the storage first, then add the next.
CompoundStorage &CompoundStorage::CreateStorage(const std::string &name)
{
    return storages[Claim(name, true).index].storage;
}

void CompoundStorage::SetStorage(const std::string &name, CompoundStorage storage)
{
    // An existing storage is replaced whole, class id and contents, not merged.
    CreateStorage(name) = std::move(storage);
}

bool CompoundStorage::IsValidName(const std::string &name)
{
    if (name.empty() || name.find_first_of("/\\:!") != std::string::npos ||
        !g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr))
        return false;
    // The conversion is done for its count alone. Characters beyond the 16-bit range take two
    // units, so 16 of them make 32 and are refused.
    glong units = 0;
    gunichar2 *text = g_utf8_to_utf16(name.data(), static_cast<glong>(name.size()), nullptr, &units, nullptr);
    g_free(text);
    return text && static_cast<size_t>(units) <= MAX_NAME_UNITS;
}

const CompoundStorage::Slot *CompoundStorage::Find(const std::string &name) const
{
    auto it = slots.find(UpperCase(name));
    return it == slots.end() ? nullptr : &it->second;
}

// Returns the slot of an entry, adding an empty entry when the name is new. Name and clash errors
// are thrown before anything changes.
CompoundStorage::Slot &CompoundStorage::Claim(const std::string &name, bool storage)
{
    if (!IsValidName(name))
        throw std::invalid_argument("invalid compound file entry name \"" + name + "\"");
    // The index is the current size of the vector, the place the push_back below will fill: with
    // two streams present the new one gets 2.
    auto [it, added] = slots.try_emplace(UpperCase(name), Slot{storage, storage ? storages.size() : streams.size()});
    Slot &slot = it->second;
    if (added) {
        if (storage)
            storages.push_back(Child{name, {}});
        else
            streams.push_back(Stream{name, {}});
        return slot;
    }
    const std::string &taken = slot.storage ? storages[slot.index].name : streams[slot.index].name;
    // After "Contents", the name "CONTENTS" has the same key but another spelling and is refused,
    // while "Contents" as a stream again returns its slot for replacement.
    if (slot.storage != storage || taken != name)
        throw std::invalid_argument("compound file entry name \"" + name + "\" is taken by \"" + taken + "\"");
    return slot;
}

// --- CompoundFile ------------------------------------------------------------------

CompoundFile CompoundFile::Open(const std::string &path)
{
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    CompoundFile result;
    // The size is tested first so that the comparison does not read past a short file.
    if (bytes.size() < sizeof SIGNATURE || std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) != 0) {
        result.plainFile = true;
        result.root.SetStream("Contents", std::move(bytes));
        return result;
    }
    InitLibrary();
    // Declared before the library's objects and therefore destroyed after them, so it also hears
    // what they report on release.
    ComplaintWatch watch;
    TreeReader tree(path, bytes.size(), watch);
    ClearRootSiblings(bytes);
    // FALSE leaves the bytes owned by the vector, which must stay unchanged and alive as long as
    // the input reads from it.
    GRef<GsfInput> input(gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE));
    GError *error = nullptr;
    GRef<GsfInfile> reader(gsf_infile_msole_new(input.get(), &error));
    if (!reader) {
        // The text is copied before the error that owns it is freed.
        const std::string reason = error ? error->message : "the header cannot be read";
        g_clear_error(&error);
        tree.Fail(reason);
    }
    tree.ReadStorage(reader.get(), result.root, 0);
    tree.Check();
    return result;
}

std::vector<uint8_t> CompoundFile::ToBytes() const
{
    InitLibrary();
    // The sink outlives the inner block, in which the writer is closed and released; only then are
    // the size and the bytes final.
    GRef<GsfOutput> sink(gsf_output_memory_new());
    {
        GRef<GsfOutfile> writer(gsf_outfile_msole_new(sink.get()));
        if (!writer)
            throw FileException(FileException::genericException, {});
        WriteStorage(writer.get(), root);
        CloseChild(GSF_OUTPUT(writer.get()));
    }
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8 *data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (size < 0 || (size > 0 && !data))
        throw FileException(FileException::genericException, {});
    // The data belongs to the sink, so the result has to be a copy.
    return std::vector<uint8_t>(data, data + size);
}

void CompoundFile::Save(const std::string &path) const
{
    // ToBytes finishes or throws before the file at path is touched.
    SaveFileSafely(path, ToBytes());
}
