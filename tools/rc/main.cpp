// The resource compiler: reads a resource script in the syntax of Windows
// resource scripts and writes the compiled resources as a C++ source that
// embeds them (and, on request, the bare compiled file).
//
//   kvrc [-I folder]... --name NAME [--register] -o out.cpp
//        [--depfile out.d] [--binary out.res] script.rc
//
// The layer's constant headers (window styles, control styles, messages,
// framework ids, resource format) are read before the script, so scripts
// use those names without including anything.
#include "rc_parser.h"
#include "rc_writer.h"
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

const char *const kPrelude[] = {
    "platform/ui/window_messages.h", "platform/ui/window_styles.h", "platform/ui/control_styles.h",
    "platform/ui/control_messages.h", "platform/ui/framework_ids.h", "platform/ui/resource_format.h",
};

struct Options {
    std::vector<std::string> includeDirs;
    std::string name, output, depfile, binary, input;
    bool registerModule = false;
};

bool ParseArguments(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-I" && hasValue)
            options.includeDirs.push_back(argv[++i]);
        else if (arg.rfind("-I", 0) == 0 && arg.size() > 2)
            options.includeDirs.push_back(arg.substr(2));
        else if (arg == "--name" && hasValue)
            options.name = argv[++i];
        else if (arg == "-o" && hasValue)
            options.output = argv[++i];
        else if (arg == "--depfile" && hasValue)
            options.depfile = argv[++i];
        else if (arg == "--binary" && hasValue)
            options.binary = argv[++i];
        else if (arg == "--register")
            options.registerModule = true;
        else if (!arg.empty() && arg[0] != '-' && options.input.empty())
            options.input = arg;
        else
            return false;
    }
    return !options.input.empty() && !options.name.empty() && !options.output.empty();
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: kvrc [-I folder]... --name NAME [--register] -o out.cpp "
                             "[--depfile out.d] [--binary out.res] script.rc\n");
        return 2;
    }
    try {
        rc::Preprocessor preprocessor(options.includeDirs);
        for (const char *header : kPrelude)
            preprocessor.ProcessHeader(header);
        preprocessor.ProcessFile(options.input);
        rc::Parser parser(preprocessor, preprocessor.Tokens());
        const std::vector<uint8_t> bytes = rc::BuildResourceFile(parser.Parse());
        if (!options.binary.empty())
            rc::WriteIfChanged(options.binary, std::string(bytes.begin(), bytes.end()));
        rc::WriteIfChanged(options.output,
                           rc::CppSource(options.name, bytes, options.registerModule,
                                         std::filesystem::path(options.input).filename().string()));
        if (!options.depfile.empty()) {
            std::set<std::string> files = preprocessor.Dependencies();
            files.insert(parser.Files().begin(), parser.Files().end());
            rc::WriteIfChanged(options.depfile, rc::DepfileText(options.output, files));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
