#include "kvp_importer.h"
#include "kvo_importer.h"
#include "kvo_reader.h"
#include "older_file_bytes.h"
#include "model/diagram_model.h"
#include "outside/workbook/cf1book.h"
#include "platform/metafile/byte_io.h"
#include "platform/ui/message_box.h"
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr UINT IDS_CONVERSION_FAILED = 347;
constexpr int SECTION_BOXES = 5;
// The raw tables and the work files they are copied into, in this order.
constexpr struct {
    int section;
    const char *name;
} RAW_TABLES[] = {{1, "txt$$$.$$$"},  {2, "cons$$$.$$$"},   {9, "templ$$$.$$$"}, {10, "tdata$$$.$$$"},
                  {3, "anal$$$.$$$"}, {11, "value$$$.$$$"}, {15, "view$$$.$$$"}, {18, "spad$$$.$$$"}};

// Starts the program with its arguments and waits for it; standard input,
// output and error are the null device, so that however much it writes it
// runs to its end. The exit status, or -1 when it could not start.
int RunAndWait(const std::vector<std::string> &arguments)
{
    std::vector<char *> vector;
    std::vector<std::string> copies = arguments;
    for (std::string &text : copies)
        vector.push_back(text.data());
    vector.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int started = posix_spawn(&child, vector[0], &actions, nullptr, vector.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

KVP_IMPORTER::KVP_IMPORTER(DIAGRAM_MODEL *model, const std::string &processPath, const std::string &workFolder,
                           const std::string &programFolder, WorksheetLink *worksheet)
    : model(model), processPath(processPath), workFolder(workFolder), programFolder(programFolder), worksheet(worksheet)
{
    if (!model || processPath.empty() || workFolder.empty())
        return;
    const std::string older = CompanionPath(processPath, ".KVO");
    std::error_code error;
    if (std::filesystem::exists(older, error)) {
        KVO_IMPORTER importer(older, workFolder, programFolder);
        kvoBoxCount = importer.boxCount;
        kvoPath = older;
    }
    ByteReader boxes;
    if (!ReadOlderFile(processPath, bytes) || bytes.size() < HEAD_SIZE || !Section(SECTION_BOXES, boxes))
        return;
    const int count = boxes.I16();
    if (!boxes.Ok())
        return;
    processBoxCount = count;
    flag = 0;
}

KVP_IMPORTER::~KVP_IMPORTER() = default;

bool KVP_IMPORTER::Section(int k, ByteReader &reader) const
{
    ByteReader head(bytes.data(), std::min<size_t>(bytes.size(), HEAD_SIZE));
    head.Seek(size_t(k) * 4);
    const int32_t offset = head.I32();
    if (!head.Ok() || offset < HEAD_SIZE || size_t(offset) > bytes.size())
        return false;
    reader = ByteReader(bytes.data(), bytes.size());
    reader.Seek(size_t(offset));
    return reader.Ok();
}

int KVP_IMPORTER::Import()
{
    flag = 0;
    if (kvoBoxCount != 0 && kvoBoxCount == processBoxCount) {
        KVO_READER reader(model, kvoPath.c_str(), workFolder);
        reader.Read();
        if (reader.state != 0)
            return 0;
        flag = 1;
    }
    diagramPresent = flag == 1;
    unreadTables.clear();
    const bool read = ReadProcessFile();
    if (read)
        model->Rebuild(0);
    ReportImport(read);
    return read ? 1 : 0;
}

// Every step must succeed; what was built before a failure stays.
bool KVP_IMPORTER::ReadProcessFile()
{
    if (bytes.size() < HEAD_SIZE || !ExtractSections() || !RunConverter())
        return false;
    texts = ReadTable("txt$$$.$$$");
    if (!diagramPresent && !ReadTitles())
        return false;
    if (!ReadBoxes() || !ReadConnections())
        return false;
    if (!diagramPresent && !ReadConnectionTexts())
        return false;
    ReadFieldViews();
    if (!diagramPresent)
        MakeFlowSteps();
    ReadFieldValues();
    model->treeRoot.AssignLevels(0);
    return true;
}

// Each present raw table: a byte count, then the bytes, copied out in pieces.
bool KVP_IMPORTER::ExtractSections()
{
    extractedFiles.clear();
    for (const auto &table : RAW_TABLES) {
        ByteReader in;
        if (!Section(table.section, in))
            continue;
        const int32_t length = in.I32();
        if (!in.Ok() || length < 0 || !in.Need(size_t(length)))
            return false;
        const std::string path = WorkPath(workFolder, table.name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (size_t done = 0; done < size_t(length); done += COPY_PIECE) {
            const size_t piece = std::min(COPY_PIECE, size_t(length) - done);
            out.write(reinterpret_cast<const char *>(in.Here() + done), std::streamsize(piece));
        }
        if (!out.flush())
            return false;
        extractedFiles.push_back(path + "#");
    }
    return true;
}

// The converter gets the list of extracted files as one argument; a
// missing converter fails the import with its message. A converter that
// ends with a failure leaves tables that cannot be read: the import goes
// on without their values and names them at the end. A process file
// without tables has nothing to convert.
bool KVP_IMPORTER::RunConverter()
{
    const std::string program = programFolder.empty() ? std::string() : programFolder + "/" + CONVERTER_NAME;
    if (program.empty() || access(program.c_str(), X_OK) != 0) {
        AppMessageBox(IDS_CONVERSION_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (extractedFiles.empty())
        return true;
    std::string list;
    for (const std::string &file : extractedFiles)
        list += file;
    RunAndWait({program, list});
    return true;
}

std::string KVP_IMPORTER::TextOfRow(int row) const
{
    try {
        return texts && row > 0 ? texts->Text(row, 2) : std::string();
    } catch (const std::exception &) {
        return {};
    }
}
