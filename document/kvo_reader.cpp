// Reading the intermediate files into the diagram. Every count and length
// is checked against the bytes that remain before anything is made of it.
#include "kvo_reader.h"
#include "platform/folders.h"
#include "older_file_bytes.h"
#include "older_format_maps.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "model/diagram_title.h"
#include "model/item_text_parser.h"
#include "model/outline_item.h"
#include "platform/metafile/byte_io.h"
#include "platform/ui/message_box.h"
#include "settings/app_settings.h"
#include "settings/outline_prefs.h"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unordered_set>

namespace {

constexpr const char *INTERMEDIATE_FILES[] = {"KVO.1", "KVO.2", "KVO.TMP", "KVO1.TMP", "KVO2.TMP", "PRE.TMP", "KVO.ATC"};
constexpr const char *EXPECTED_VERSION = "Version 4.0.1"; // string 291
constexpr UINT IDS_WRONG_VERSION = 283;
constexpr UINT IDS_FISHBONE = 285;
// The least bytes a box record and a connection record take (every text empty).
constexpr size_t MIN_BOX_RECORD = 24;
constexpr size_t MIN_CONNECTION_RECORD = 16;
constexpr size_t MIN_TEXT = 4;
constexpr int OLDER_ASSISTANT = 7;
constexpr int OLDER_FLOW_END = 5;

// A count read before records of at least minSize bytes each: false when
// more records are announced than the bytes left could hold.
bool CountFits(ByteReader &in, int32_t count, size_t minSize)
{
    return count >= 0 && static_cast<size_t>(count) <= in.Remaining() / minSize;
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::string Trim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : TrimRight(text.substr(first));
}

// A label or goto line's text begins with its mark; the converter may leave
// it out.
std::string WithMark(const std::string &text, char mark)
{
    return text.find(mark) == std::string::npos ? std::string(1, mark) + text : text;
}

// A text that opens with a connection text in parentheses, as "(Yes) Ship",
// is a branch of the construct above it, as the outline reads such a line.
bool StartsWithConnectionText(const std::string &text)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(text);
    return parser.HasConnectionText() != 0;
}

// A Stop marker may also open a text, after its connection text ("!Done",
// "(No) !Reject"), as the outline reads it.
bool OpensWithStop(const std::string &text)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(text);
    return parser.StartsWithExclamationMark() != 0;
}

} // namespace

KVO_READER::KVO_READER(DIAGRAM_MODEL *model, const char *sourcePath, std::string workFolder)
    : model(model), sourcePath(sourcePath ? sourcePath : ""),
      workFolder(workFolder.empty() ? DefaultWorkFolder() : std::move(workFolder))
{
}

KVO_READER::~KVO_READER()
{
    DeleteIntermediateFiles(workFolder);
}

// The converter's files have fixed names: each run keeps them in a folder
// of its own inside the temporary folder of the settings.
std::string KVO_READER::DefaultWorkFolder()
{
    std::string path;
    if (APP_SETTINGS *settings = APP_SETTINGS::Current(); settings && settings->MakePath(1, "", path) == 0) {
        if (!path.empty() && path.back() == '/')
            path.pop_back();
        return GetRunFolder(path);
    }
    return ".";
}

void KVO_READER::DeleteIntermediateFiles(const std::string &workFolder)
{
    for (const char *name : INTERMEDIATE_FILES)
        std::remove(WorkPath(workFolder, name).c_str());
}

void KVO_READER::Read()
{
    state = -1;
    if (!model)
        return;
    ReadAttachments();
    if (!ReadBoxes() || !ReadConnections())
        return;
    AssignBoxTypes();
    RaiseLevels();
    styleReader = std::make_unique<STYLE_FILE_READER>(sourcePath, kindIndex, model);
    styleReader->ReadAndApply();
    model->outline.SyncGotoLines();
    if (state == 0)
        Finish();
}

// "KVO.ATC": per line a box index, one separator character and the older
// attachment text. Whole lines are read, however long.
void KVO_READER::ReadAttachments()
{
    attachments.clear();
    std::ifstream in(WorkPath(workFolder, "KVO.ATC"));
    std::string line;
    while (std::getline(in, line)) {
        const size_t end = line.find_first_of(" \r\n");
        const std::string token = line.substr(0, end);
        char *stop = nullptr;
        const long index = std::strtol(token.c_str(), &stop, 10);
        if (token.empty() || *stop != '\0' || index < 0 || index > INT32_MAX)
            continue;
        attachments.emplace(int(index), end == std::string::npos ? std::string() : line.substr(end + 1));
    }
}

bool KVO_READER::ReadBoxes()
{
    std::vector<uint8_t> bytes;
    if (!ReadOlderFile(WorkPath(workFolder, "KVO.1"), bytes))
        return false;
    ByteReader in(bytes.data(), bytes.size());
    const std::string version = ReadOlderText(in);
    if (!in.Ok())
        return false;
    if (version != EXPECTED_VERSION) {
        AppMessageBox(IDS_WRONG_VERSION, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    kindIndex = KindIndexOfCode(in.I32());
    if (!in.Ok())
        return false;
    if (kindIndex == KIND_INDEX_FISHBONE) {
        AppMessageBox(IDS_FISHBONE, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::string title = ReadOlderText(in);
    if (!in.Ok())
        return false;
    if (!title.empty()) {
        if (BOX *existing = static_cast<BOX *>(model->titles.GetHead())) {
            existing->SetText(title.c_str());
        } else {
            auto *made = new DIAGRAM_TITLE(title.c_str());
            model->titles.AddTail(made);
            made->PlaceDefault();
        }
    }
    const int32_t count = in.I32();
    if (!in.Ok() || count <= 0 || !CountFits(in, count, MIN_BOX_RECORD))
        return false;
    levels.assign(size_t(count), 0);
    olderTypes.assign(size_t(count), 0);
    boxes.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        if (!ReadBoxRecord(in, i))
            return false;
    state = 0;
    return true;
}

bool KVO_READER::ReadBoxRecord(ByteReader &in, int i)
{
    const int32_t olderType = in.I32();
    const int32_t elementCode = in.I32();
    std::string text = ReadOlderText(in);
    if (!in.Ok())
        return false;
    if (olderType == OLDER_ASSISTANT)
        text = "&" + text;
    const std::string trimmed = TrimRight(text);
    const bool flowEnd =
        olderType == OLDER_FLOW_END && !trimmed.empty() && (trimmed.back() == '!' || OpensWithStop(text));
    if (text.find('|') != std::string::npos)
        text = JoinPipePieces(text, GetOutlinePrefs().newTextLine);
    const int32_t level = in.I32();
    if (!in.Ok())
        return false;
    levels[size_t(i)] = static_cast<uint16_t>(level);
    olderTypes[size_t(i)] = olderType;

    auto *box = new BOX(text.c_str());
    ITEM_ATTRIBUTES &look = box->attributes;
    if (olderType == OLDER_ASSISTANT)
        look.flagWord |= 0x0001;
    if (const auto entry = attachments.find(i); entry != attachments.end()) {
        const size_t lastFeed = entry->second.find_last_of('\n');
        box->SetAttachments(ConvertAttachments(entry->second.substr(0, lastFeed)).c_str());
    }
    if (flowEnd)
        look.flagWord |= 0x0008;
    if (StartsWithConnectionText(text))
        look.flagWord |= 0x0400;
    look.constructType = static_cast<uint8_t>(olderType);
    look.shape = static_cast<uint16_t>(MapElementCode(elementCode));
    box->width = 56;
    box->height = 28;
    model->AddBox(box);
    boxIndex.emplace(box, int(boxes.size()));
    boxes.push_back(box);

    // A box that several gotos lead to may bring one label a line.
    const std::string labels = ReadOlderText(in);
    for (size_t start = 0; start < labels.size();) {
        const size_t end = std::min(labels.find('\n', start), labels.size());
        const std::string label = labels.substr(start, end - start);
        start = end + 1;
        if (label.empty())
            continue;
        auto *line = new OUTLINE_ITEM;
        line->lineType = OUTLINE_LABEL;
        line->SetText(WithMark(label, '-').c_str());
        line->level = levels[size_t(i)];
        model->outline.AddTail(line);
    }
    auto *boxLine = new OUTLINE_ITEM(box);
    boxLine->level = levels[size_t(i)];
    model->outline.AddTail(boxLine);
    const int32_t gotoCount = in.I32();
    if (!in.Ok() || !CountFits(in, gotoCount, MIN_TEXT))
        return false;
    for (int g = 0; g < gotoCount; ++g) {
        const std::string gotoText = ReadOlderText(in);
        if (!in.Ok())
            return false;
        auto *line = new OUTLINE_ITEM;
        line->lineType = OUTLINE_GOTO;
        line->SetText(WithMark(gotoText, '>').c_str());
        line->level = levels[size_t(i)];
        model->outline.AddTail(line);
    }
    return in.Ok();
}

bool KVO_READER::ReadConnections()
{
    state = -1;
    std::vector<uint8_t> bytes;
    if (!ReadOlderFile(WorkPath(workFolder, "KVO.2"), bytes))
        return false;
    ByteReader in(bytes.data(), bytes.size());
    const int32_t count = in.I32();
    if (!in.Ok())
        return false;
    if (count > 0) {
        if (!CountFits(in, count, MIN_CONNECTION_RECORD))
            return false;
        records.reserve(size_t(count));
        for (int k = 0; k < count; ++k)
            if (!ReadConnectionRecord(in))
                return false;
    }
    state = 0;
    return true;
}

// A record naming a box that is not among the box records is skipped.
bool KVO_READER::ReadConnectionRecord(ByteReader &in)
{
    const int32_t from = in.I32();
    const int32_t to = in.I32();
    const int32_t kind = in.I32();
    const std::string label = ReadOlderText(in);
    if (!in.Ok())
        return false;
    const int boxCount = int(boxes.size());
    if (from < 0 || to < 0 || from >= boxCount || to >= boxCount) {
        records.push_back({-1, -1});
        return true;
    }
    const std::string text = !label.empty() ? label : kind == 1 ? "YES" : kind == 2 ? "NO" : "";
    BOX *fromBox = boxes[size_t(from)];
    BOX *toBox = boxes[size_t(to)];
    if (kind == 3) {
        if (!label.empty())
            pendingJumps.push_back({fromBox, toBox, label});
        records.push_back({from, to});
        return true;
    }
    if (from > to) {
        CONNECTION_LINE *line = model->gotoConnections.AddLine(fromBox, toBox);
        if (!text.empty())
            line->SetText(text.c_str());
        model->outline.AddGotoItems(line);
        fromBox->attributes.flagWord |= 0x0008;
        records.push_back({-1, -1});
        return true;
    }
    CONNECTION_LINE *line = model->flowConnections.AddLine(fromBox, toBox);
    if (!text.empty())
        line->SetText(text.c_str());
    records.push_back({from, to});
    return true;
}

// Tokens split at ";": an optional "(description)", then a name and a path
// separated by blanks; each becomes "name&&&path&&&description&&&", the
// first one marked with "#", each ended by ";".
std::string KVO_READER::ConvertAttachments(const std::string &older)
{
    std::string result;
    const std::string text = Trim(older);
    bool first = true;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string token = text.substr(start, end - start);
        start = end + 1;
        const size_t lead = token.find_first_not_of(" \t");
        if (lead == std::string::npos)
            continue;
        token.erase(0, lead);
        std::string description, rest = token;
        if (token[0] == '(') {
            const size_t close = token.find_last_of(')');
            if (close != std::string::npos) {
                description = token.substr(1, close - 1);
                description.erase(0, std::min(description.find_first_not_of(" \t"), description.size()));
            }
            const size_t firstClose = token.find(')');
            rest = token.substr(firstClose == std::string::npos ? 1 : firstClose + 1);
        }
        rest = Trim(rest);
        std::string name = rest, path;
        if (const size_t blank = rest.find(' '); blank != std::string::npos) {
            name = rest.substr(0, blank);
            path = rest.substr(rest.find_last_of(' ') + 1);
        }
        result += name + "&&&" + path + "&&&" + description + "&&&" + (first ? "#" : "") + ";";
        first = false;
    }
    return result;
}
