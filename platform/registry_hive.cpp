// The hive tree, its text format (described at the top of registry.cpp),
// and loading and writing its file.
#include "registry_hive.h"
#include "registry.h"
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

// 64 shifted left by 20 bits is 67108864 bytes, the limit ReadFile hands to ReadWholeFile.
constexpr size_t MAX_HIVE_FILE_SIZE = 64u << 20;
// Format writes this as the first line and Parse compares the whole first line with it. If the
// text changes, files already written are reported as damaged, though their keys are still read.
constexpr std::string_view HIVE_HEADER = "REGEDIT4";
constexpr size_t MAX_KEY_NAME_LENGTH = 255;
// Counts the names below the root. For a tree that came from Parse it also bounds the recursion of
// AppendKey, which goes one call deeper per level.
constexpr size_t MAX_KEY_DEPTH = 512;

// Gives 0 to 15, or -1 for any other character, which the readers below take as a damaged line.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// substr cuts at the end of the text, so a text shorter than the prefix compares unequal instead
// of reading past its end.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A quoted name or text from line[pos], with the escapes \\ and \"; pos ends
// after the closing quote.
bool ReadQuoted(std::string_view line, size_t &pos, std::string &text)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            // Only a backslash or a quote may follow a backslash, the two characters AppendQuoted
            // escapes; a backslash at the end of the line fails too.
            if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"'))
                return false;
            c = line[pos];
        } else if (static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
        text += c;
    }
    // The line ended before the closing quote. The text may already hold part of the name, so
    // callers must not use it after false.
    return false;
}

// At most eight digits are taken, so the value fits 32 bits and the multiplication below cannot
// overflow. An empty text is refused rather than read as 0.
bool ReadHexNumber(std::string_view text, DWORD &value)
{
    if (text.empty() || text.size() > 8)
        return false;
    value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<DWORD>(digit);
    }
    return true;
}

// Two hex digits per byte, separated by commas; an empty list is no bytes.
bool ReadHexBytes(std::string_view text, std::vector<BYTE> &bytes)
{
    // Each step covers two digits and the comma after them. For "0a,ff" the first step sees the
    // comma at 2 and stores 10; the second starts at 3, ends exactly at the text's end and stores
    // 255.
    for (size_t pos = 0; pos < text.size(); pos += 3) {
        if (pos + 2 > text.size() || (pos + 2 < text.size() && text[pos + 2] != ','))
            return false;
        const int high = HexDigit(text[pos]);
        const int low = HexDigit(text[pos + 1]);
        if (high < 0 || low < 0 || pos + 3 == text.size()) // a trailing comma
            return false;
        bytes.push_back(static_cast<BYTE>(high * 16 + low));
    }
    return true;
}

// The prefix chooses the form: a quote for REG_SZ, "dword:" for a number, "hex:" for REG_BINARY
// and "hex(n):" for type n, with n in hexadecimal. Nothing may follow a quoted text. On false,
// type and data may be partly filled.
bool ReadValueData(std::string_view text, DWORD &type, std::vector<BYTE> &data)
{
    if (StartsWith(text, "\"")) {
        std::string value;
        size_t pos = 0;
        if (!ReadQuoted(text, pos, value) || pos != text.size())
            return false;
        type = REG_SZ;
        data.assign(value.begin(), value.end());
        // The quoted form leaves out the terminating zero, which stored REG_SZ data counts, so it
        // is put back here.
        data.push_back(0);
        return true;
    }
    if (StartsWith(text, "dword:")) {
        DWORD value = 0;
        if (!ReadHexNumber(text.substr(6), value))
            return false;
        type = REG_DWORD;
        // Lowest byte first, as AppendValue reads it back: dword:00000102 becomes the bytes 02 01
        // 00 00.
        data = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                static_cast<BYTE>(value >> 24)};
        return true;
    }
    if (StartsWith(text, "hex:")) {
        type = REG_BINARY;
        return ReadHexBytes(text.substr(4), data);
    }
    if (StartsWith(text, "hex(")) {
        const size_t close = text.find("):");
        return close != std::string_view::npos && ReadHexNumber(text.substr(4, close - 4), type) &&
               ReadHexBytes(text.substr(close + 2), data);
    }
    return false;
}

// An @ leaves the name empty, which is how the default value is stored. The name must arrive
// empty, since ReadQuoted appends to it.
bool ReadValueLine(std::string_view line, std::string &name, DWORD &type, std::vector<BYTE> &data)
{
    size_t pos = 0;
    if (StartsWith(line, "@"))
        pos = 1;
    else if (!ReadQuoted(line, pos, name))
        return false;
    if (pos >= line.size() || line[pos] != '=')
        return false;
    return ReadValueData(line.substr(pos + 1), type, data);
}

// "[<root>\a\b]" gives the path a, b.
bool ReadKeyLine(std::string_view line, std::string_view rootName, std::vector<std::string> &path)
{
    // The caller has already seen the opening bracket. Only the last character is tested as the
    // closing one, so a key name may itself contain a bracket.
    if (line.size() < 2 || line.back() != ']')
        return false;
    std::string_view rest = line.substr(1, line.size() - 2);
    bool first = true;
    for (;;) {
        const size_t slash = rest.find('\\');
        const std::string_view part = rest.substr(0, slash);
        if (first) {
            if (FoldRegistryName(part) != FoldRegistryName(rootName))
                return false;
            first = false;
        } else {
            // An empty part comes from a doubled or trailing backslash and would make a key
            // without a name. The depth test runs before the name is added, so a path of 512 names
            // passes and a 513th fails.
            if (part.empty() || part.size() > MAX_KEY_NAME_LENGTH || path.size() >= MAX_KEY_DEPTH)
                return false;
            path.emplace_back(part);
        }
        if (slash == std::string_view::npos)
            return true;
        rest.remove_prefix(slash + 1);
    }
}

// Escapes exactly the two characters ReadQuoted unescapes; the two functions must change together.
void AppendQuoted(std::string &out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

void AppendHexBytes(std::string &out, const std::vector<BYTE> &data)
{
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0)
            out += ',';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
}

// A REG_SZ is written as a quoted text only when it is printable ASCII ended
// by its one zero, so that reading it back gives the same bytes.
bool IsPlainText(const RegistryValue &value)
{
    if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0)
        return false;
    // The last byte is left out of the loop because it is the terminating zero. A zero anywhere
    // else is below 0x20 and sends the value to the hex form.
    for (size_t i = 0; i + 1 < value.data.size(); ++i)
        if (value.data[i] < 0x20 || value.data[i] > 0x7E)
            return false;
    return true;
}

// Chooses the most readable form that reads back to the same type and bytes. A REG_SZ without its
// zero becomes hex(1):, and a REG_DWORD that is not four bytes long becomes hex(4):.
void AppendValue(std::string &out, const RegistryValue &value)
{
    if (value.name.empty())
        out += '@';
    else
        AppendQuoted(out, value.name);
    out += '=';
    if (IsPlainText(value)) {
        AppendQuoted(out, std::string_view(reinterpret_cast<const char *>(value.data.data()), value.data.size() - 1));
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char text[16];
        // The top byte is widened to DWORD before the shift, because a byte of 0x80 or more
        // shifted by 24 would not fit a signed int. The bytes 2a 00 00 00 give dword:0000002a.
        const DWORD number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | static_cast<DWORD>(value.data[3]) << 24;
        std::snprintf(text, sizeof text, "dword:%08x", number);
        out += text;
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            char text[24];
            std::snprintf(text, sizeof text, "hex(%x):", value.type);
            out += text;
        }
        AppendHexBytes(out, value.data);
    }
    out += '\n';
}

// Every key gets its line (so empty keys survive), the root only when it holds values.
void AppendKey(std::string &out, const RegistryNode &node, std::string &path, bool isRoot)
{
    // The path is one buffer shared by the whole recursion: each subkey's name is appended for its
    // own call and cut off again afterwards, so the path is unchanged when a call returns.
    if (!isRoot || node.ValueCount() > 0) {
        out += "\n[" + path + "]\n";
        for (const auto &[folded, value] : node.Values())
            AppendValue(out, value);
    }
    for (const auto &[folded, subkey] : node.Subkeys()) {
        const size_t length = path.size();
        path += '\\';
        path += subkey->Name();
        AppendKey(out, *subkey, path, false);
        path.resize(length);
    }
}

} // namespace

// Bytes above ASCII stay as they are, so the result does not depend on the locale, but accented
// letters that differ in case remain different names. The result is the map key and so also sets
// the enumeration order.
std::string FoldRegistryName(std::string_view name)
{
    std::string folded(name);
    for (char &c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

RegistryNode *RegistryNode::FindSubkey(std::string_view subkeyName)
{
    const auto found = subkeys.find(FoldRegistryName(subkeyName));
    return found == subkeys.end() ? nullptr : found->second.get();
}

// An existing key keeps the spelling it was created with. The node is held by pointer, so its
// address stays the same while other subkeys come and go, until it is removed itself.
RegistryNode *RegistryNode::AddSubkey(std::string_view subkeyName, bool *created)
{
    auto [place, inserted] = subkeys.try_emplace(FoldRegistryName(subkeyName));
    if (inserted) {
        place->second = std::make_unique<RegistryNode>(std::string(subkeyName));
        // A map iterator survives an insertion, but the new entry may sort before it and shift its
        // position, so the cursor has to count from the start again.
        subkeyCursor.Reset();
    }
    if (created)
        *created = inserted;
    return place->second.get();
}

bool RegistryNode::RemoveSubkey(std::string_view subkeyName)
{
    // Reset before the erase, since the cursor may stand on the very entry that goes away and its
    // iterator would then be invalid.
    subkeyCursor.Reset();
    return subkeys.erase(FoldRegistryName(subkeyName)) > 0;
}

// Null past the last subkey, which is how an enumeration finds its end. Not const, because the
// cursor moves.
RegistryNode *RegistryNode::SubkeyAt(size_t index)
{
    return index < subkeys.size() ? subkeyCursor.At(subkeys, index)->second.get() : nullptr;
}

const RegistryValue *RegistryNode::FindValue(std::string_view valueName) const
{
    const auto found = values.find(FoldRegistryName(valueName));
    return found == values.end() ? nullptr : &found->second;
}

// Replaces type and data together but sets the name only for a new value, so the first spelling is
// kept.
void RegistryNode::SetValue(std::string_view valueName, DWORD type, std::vector<BYTE> data)
{
    auto [place, inserted] = values.try_emplace(FoldRegistryName(valueName));
    if (inserted) {
        place->second.name = valueName;
        valueCursor.Reset();
    }
    place->second.type = type;
    place->second.data = std::move(data);
}

bool RegistryNode::RemoveValue(std::string_view valueName)
{
    valueCursor.Reset();
    return values.erase(FoldRegistryName(valueName)) > 0;
}

const RegistryValue *RegistryNode::ValueAt(size_t index)
{
    return index < values.size() ? &valueCursor.At(values, index)->second : nullptr;
}

RegistryHive::RegistryHive(std::string rootName, std::string filePath)
    : rootName(std::move(rootName)), filePath(std::move(filePath))
{
}

// An empty path gives the root. The pointer must not be kept across Flush, which may replace the
// whole tree, nor past the removal of its key.
RegistryNode *RegistryHive::Find(const std::vector<std::string> &path)
{
    Load();
    RegistryNode *node = root.get();
    for (size_t i = 0; node && i < path.size(); ++i)
        node = node->FindSubkey(path[i]);
    return node;
}

bool RegistryHive::IsWritable()
{
    Load();
    return writable;
}

void RegistryHive::Change(RegistryChange change)
{
    Load();
    // Applied before it is moved into pending, as the move empties it. The order of pending is the
    // order in which Flush applies the changes again.
    Apply(change, *root);
    pending.push_back(std::move(change));
    dirty = true;
}

bool RegistryHive::Flush(int *error)
{
    if (!dirty)
        return true;
    if (!writable) {
        if (error)
            *error = EACCES;
        return false;
    }
    // ReadFile also updates knownFile, so if the write below fails, the next call compares with
    // the file just read. The tree in memory is replaced only after every pending change has been
    // applied to the fresh one.
    if (IdentifyFile(filePath) != knownFile) {
        // Someone else wrote the file since: keep what they wrote, then ours.
        std::unique_ptr<RegistryNode> fresh;
        if (!ReadFile(fresh)) {
            writable = false;
            if (error)
                *error = EACCES;
            return false;
        }
        for (const RegistryChange &change : pending)
            Apply(change, *fresh);
        root = std::move(fresh);
    }
    // On failure pending and dirty stay as they are, so a later call tries again with nothing
    // lost.
    if (!WriteFileAtomically(filePath, Format(*root, rootName), error))
        return false;
    // Without the new identity the next flush would take this write for someone else's and read
    // the file again.
    knownFile = IdentifyFile(filePath);
    pending.clear();
    dirty = false;
    return true;
}

void RegistryHive::Load()
{
    if (loaded)
        return;
    // Set before the outcome is known, so a failed read is not tried again on each call. The tree
    // exists in any case, which Find and Change rely on.
    loaded = true;
    // Without a file the tree starts empty and writable keeps its initial false.
    if (filePath.empty()) {
        root = std::make_unique<RegistryNode>(rootName);
        return;
    }
    writable = ReadFile(root);
}

bool RegistryHive::ReadFile(std::unique_ptr<RegistryNode> &tree)
{
    tree = std::make_unique<RegistryNode>(rootName);
    std::string text;
    const ReadFileResult result = ReadWholeFile(filePath, MAX_HIVE_FILE_SIZE, text);
    // A missing file is a normal first run and gives an empty tree. Parse fills the tree even when
    // it returns false, so what was readable is still there in the damaged case below.
    if (result == ReadFileResult::missing || (result == ReadFileResult::read && Parse(text, rootName, *tree))) {
        knownFile = IdentifyFile(filePath);
        return true;
    }
    const std::string aside = KeepFileAside(filePath);
    if (aside.empty()) {
        std::fprintf(stderr, "kestrova: the settings file %s cannot be read or moved aside; "
                             "settings changed in this run will not be saved\n", filePath.c_str());
        return false;
    }
    std::fprintf(stderr, "kestrova: the settings file %s is damaged; it was kept as %s and the settings "
                         "that could be read are used\n", filePath.c_str(), aside.c_str());
    knownFile = IdentifyFile(filePath);
    dirty = true; // write what was read, so that it is not lost with the damaged file
    return true;
}

void RegistryHive::Apply(const RegistryChange &change, RegistryNode &tree)
{
    const bool creates = change.kind == RegistryChange::createKey || change.kind == RegistryChange::setValue;
    // Deleting a key stops at its parent: for the path a, b it walks to a and removes b there.
    // Such a change therefore needs at least one name in its path.
    const size_t depth = change.kind == RegistryChange::deleteKey ? change.path.size() - 1 : change.path.size();
    RegistryNode *node = &tree;
    // Creating a key or setting a value also makes the missing keys on the way, so it still works
    // on a file where they have been deleted meanwhile. A deletion whose key is already gone ends
    // quietly.
    for (size_t i = 0; node && i < depth; ++i)
        node = creates ? node->AddSubkey(change.path[i]) : node->FindSubkey(change.path[i]);
    if (!node)
        return;
    switch (change.kind) {
    case RegistryChange::createKey:
        break;
    case RegistryChange::setValue:
        // The data is copied, not moved, because the change stays in pending and may be applied
        // again.
        node->SetValue(change.valueName, change.type, change.data);
        break;
    case RegistryChange::deleteValue:
        node->RemoveValue(change.valueName);
        break;
    case RegistryChange::deleteKey:
        // Tested here and not only when the change was made: the file read again by Flush may have
        // gained subkeys under this key, and then the key stays.
        if (const RegistryNode *target = node->FindSubkey(change.path.back()); target && target->SubkeyCount() == 0)
            node->RemoveSubkey(change.path.back());
        break;
    }
}

std::string RegistryHive::Format(const RegistryNode &root, std::string_view rootName)
{
    std::string out(HIVE_HEADER);
    out += '\n';
    std::string path(rootName);
    AppendKey(out, root, path, true);
    return out;
}

bool RegistryHive::Parse(std::string_view text, std::string_view rootName, RegistryNode &root)
{
    bool intact = true;
    RegistryNode *current = nullptr;
    bool firstLine = true;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts; start then passes the end of the text and
        // the loop stops.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (std::exchange(firstLine, false)) {
            if (line == HIVE_HEADER)
                continue;
            intact = false; // no header: what follows is still read
        }
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            std::vector<std::string> path;
            // A bad key line clears the current key, so the values after it are counted as damage
            // and dropped instead of landing under the previous key.
            current = ReadKeyLine(line, rootName, path) ? &root : nullptr;
            // Parents without a line of their own are created on the way, and a key listed twice
            // is merged, with the later value winning.
            for (size_t i = 0; current && i < path.size(); ++i)
                current = current->AddSubkey(path[i]);
            intact = intact && current;
            continue;
        }
        std::string name;
        DWORD type = 0;
        std::vector<BYTE> data;
        if (current && ReadValueLine(line, name, type, data))
            current->SetValue(name, type, std::move(data));
        else
            intact = false;
    }
    // firstLine is still true only for an empty text, so an empty file counts as damaged while one
    // holding just the header is intact.
    return intact && !firstLine;
}
