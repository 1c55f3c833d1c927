// The older-format conversion driver: made on the stack for one conversion,
// it reads the diagram kind from the companion style file, has the
// converter library turn the source into the intermediate files in the work
// folder, and checks the version at the head of the first one. The caller
// then reads result, kind and box count, and may show the converter's log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Window;

class KVO_IMPORTER {
public:
    static constexpr int32_t RESULT_NO_PROGRAM_FOLDER = 999;
    static constexpr int32_t RESULT_EMPTY = -1;
    // The converter library in the program folder, and its one entry point.
    static constexpr const char *LIBRARY_NAME = "libmarlox32.so";
    using MAINPROC = int32_t (*)(int32_t argc, char **argv, void *module);

    // Runs the whole conversion. An empty program folder means none.
    KVO_IMPORTER(const std::string &sourcePath, const std::string &workFolder, const std::string &programFolder);

    // 0 and 1024 both mean success.
    bool Succeeded() const { return result == 0 || result == 1024; }
    // Reads the log and, when it holds something, shows it in the Alert
    // dialog over the parent.
    void ShowLog(Window *parent);
    // The eight option texts the converter is called with.
    std::vector<std::string> ConverterArguments() const;
    // Reads "error.dat" of the work folder into the log, each line ended by
    // CR LF; nothing for a negative result or a file of one byte or less.
    void ReadLog();

    int32_t result = -1;
    std::string log;
    int32_t kindCodes[6] = {1, 3, 4, 3, 9, 6};
    int32_t kind = 4;       // an index until the version check stores the converter's code
    std::string sourcePath;
    std::string workFolder;
    int32_t boxCount = 0;

private:
    int32_t RunConverter(const std::string &programFolder);
    void CheckVersion();
};
