#include "rc_writer.h"
#include "platform/ui/resource_format.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace rc {

namespace {

void Put16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t> &out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string EscapeForMake(const std::string &path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

} // namespace

std::vector<uint8_t> BuildResourceFile(std::vector<Resource> resources)
{
    std::sort(resources.begin(), resources.end(),
              [](const Resource &a, const Resource &b) { return a.type != b.type ? a.type < b.type : a.id < b.id; });
    std::vector<uint8_t> out = {'K', 'V', 'R', 'S'};
    Put16(out, RESOURCE_FORMAT_VERSION);
    Put32(out, static_cast<uint32_t>(resources.size()));
    uint32_t offset = static_cast<uint32_t>(out.size() + resources.size() * 12);
    for (const auto &r : resources) {
        Put16(out, r.type);
        Put16(out, r.id);
        Put32(out, offset);
        Put32(out, static_cast<uint32_t>(r.payload.size()));
        offset += static_cast<uint32_t>(r.payload.size());
    }
    for (const auto &r : resources)
        out.insert(out.end(), r.payload.begin(), r.payload.end());
    return out;
}

std::string CppSource(const std::string &name, const std::vector<uint8_t> &bytes, bool registerModule,
                      const std::string &input)
{
    std::ostringstream out;
    out << "// Compiled from " << input << " by the resource compiler; do not edit.\n"
        << "#include \"platform/ui/resource_module.h\"\n\n"
        << "namespace {\nconst unsigned char bytes[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0)
            out << "\n   ";
        out << ' ' << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << "\n};\n} // namespace\n\n"
        << "extern const ResourceBlob kvResourceBlob_" << name << ";\n"
        << "const ResourceBlob kvResourceBlob_" << name << " = {\"" << name << "\", bytes, sizeof bytes};\n";
    if (registerModule)
        out << "\nnamespace {\nconst ResourceRegistration registration(kvResourceBlob_" << name << ");\n}\n";
    return out.str();
}

std::string DepfileText(const std::string &target, const std::set<std::string> &files)
{
    std::string text = EscapeForMake(target) + ":";
    for (const auto &file : files)
        text += " \\\n  " + EscapeForMake(file);
    return text + "\n";
}

void WriteIfChanged(const std::string &path, const std::string &content)
{
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream old;
        old << in.rdbuf();
        if (in && old.str() == content)
            return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace rc
