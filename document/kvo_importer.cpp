/*
 * Converts an older-format file by calling the converter library, and keeps the outcome for the
 * caller. The constructor does everything in a fixed order: clear old intermediate files, read the
 * diagram kind, run the converter, then check the head of its output if it succeeded. The log is
 * separate: ShowLog loads it through ReadLog when asked, and shows nothing if it is empty.
 */
#include "kvo_importer.h"
#include "kvo_alert_dlg.h"
#include "kvo_reader.h"
#include "older_file_bytes.h"
#include "style_file_reader.h"
#include "platform/metafile/byte_io.h"
#include "platform/ui/message_box.h"
#include "settings/app_settings.h"
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>

namespace {

constexpr UINT IDS_WRONG_VERSION = 283;
constexpr UINT IDS_CONVERSION_FAILED = 286;
constexpr const char *EXPECTED_VERSION = "Version 4.0.1"; // string 291

} // namespace

KVO_IMPORTER::KVO_IMPORTER(const std::string &sourcePath, const std::string &workFolder,
                           const std::string &programFolder)
    : sourcePath(sourcePath), workFolder(workFolder)
{
    // Without this, a "KVO.1" left by an earlier run could pass the size and version checks as
    // this run's output.
    KVO_READER::DeleteIntermediateFiles(workFolder);
    // Must come before RunConverter, since ConverterArguments chooses the kind option from this
    // index.
    kind = STYLE_FILE_READER::ReadKindIndex(CompanionPath(sourcePath, ".sty"));
    result = RunConverter(programFolder);
    if (Succeeded())
        CheckVersion();
}

// The texts are as long as they need to be: no work folder, source path or
// symbol text is ever cut.
std::vector<std::string> KVO_IMPORTER::ConverterArguments() const
{
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    const auto option = [](const char *letters, const std::string &value) {
        return std::string(letters).append(value);
    };
    return {
        "c:\\dorvin\\Dorvin",
        option("-", std::to_string(kindCodes[kind >= 0 && kind < 6 ? kind : 4])),
        option("-*", workFolder),
        option("-o", WorkPath(workFolder, "KVO.1")),
        option("-x", WorkPath(workFolder, "KVO.2")),
        "-(3",
        option("-u", sourcePath),
        option("-q", settings ? settings->importedCommentSymbols : std::string("{}")),
    };
}

int32_t KVO_IMPORTER::RunConverter(const std::string &programFolder)
{
    // DeleteIntermediateFiles does not cover "error.dat", so an old log would otherwise be shown
    // for this run.
    std::remove(WorkPath(workFolder, "error.dat").c_str());
    // The pointer list refers into these strings, so they must stay alive and unchanged in number
    // until the entry point returns.
    std::vector<std::string> texts = ConverterArguments();
    std::vector<char *> vector;
    for (std::string &text : texts)
        vector.push_back(text.data());
    // The closing null follows the argv convention and is not part of the count of 8 passed below.
    vector.push_back(nullptr);
    if (programFolder.empty())
        return RESULT_NO_PROGRAM_FOLDER;
    const std::string library = programFolder + "/" + LIBRARY_NAME;
    void *module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto *entry = module ? reinterpret_cast<MAINPROC>(dlsym(module, "mainproc")) : nullptr;
    if (!entry) {
        if (module)
            dlclose(module);
        return RESULT_NO_PROGRAM_FOLDER;
    }
    const int32_t value = entry(8, vector.data(), module);
    dlclose(module);
    // A result of 1024 also leaves here, so that kind of success skips the size check and goes
    // straight to CheckVersion.
    if (value != 0)
        return value;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(WorkPath(workFolder, "KVO.1"), error);
    if (error || size == 0) {
        AppMessageBox(IDS_CONVERSION_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return RESULT_EMPTY;
    }
    return 0;
}

// Reads the head of "KVO.1"; a short read stops silently.
void KVO_IMPORTER::CheckVersion()
{
    std::vector<uint8_t> bytes;
    if (!ReadOlderFile(WorkPath(workFolder, "KVO.1"), bytes))
        return;
    ByteReader in(bytes.data(), bytes.size());
    const std::string version = ReadOlderText(in);
    if (!in.Ok())
        return;
    if (version != EXPECTED_VERSION) {
        AppMessageBox(IDS_WRONG_VERSION, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int32_t code = in.I32();
    if (!in.Ok())
        return;
    // From here on kind holds the converter's own code and no longer an index into kindCodes.
    kind = code;
    // Read only to step over the title, which lies between the kind and the box count.
    ReadOlderText(in);
    const int32_t count = in.I32();
    if (in.Ok())
        boxCount = count;
}

void KVO_IMPORTER::ReadLog()
{
    log.clear();
    if (result < 0)
        return;
    const std::string path = WorkPath(workFolder, "error.dat");
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // A missing log counts as empty, and one above the size limit is not loaded.
    if (error || size <= 1 || size > OLDER_FILE_LIMIT)
        return;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Lines already ending in CR LF would otherwise get a second CR.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        log += line + "\r\n";
    }
}

void KVO_IMPORTER::ShowLog(Window *parent)
{
    ReadLog();
    if (log.empty())
        return;
    // No one there to read the Alert window: the log goes where boxes go.
    if (MessageBoxesUnattended()) {
        // Reduced to plain line feeds with none at the end: "a\r\n\r\n" becomes "a". The log
        // member keeps its CR LF form.
        std::string text = log;
        std::erase(text, '\r');
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        AppMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    KVO_ALERT_DLG dialog(log, sourcePath, parent);
    dialog.DoModal();
}
