// The consistency check of a diagram and its outline: goto lines without
// labels, duplicate labels, redundant goto connections, If and Case boxes
// with too few branches, disconnected boxes, several starting points,
// unclosed comments and text selections, and attachments whose files are
// missing. The constructor runs every check; the findings are kept in four
// report sections, each beginning with its heading and holding "No
// warnings" when it found nothing.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class BOX;
class DIAGRAM_MODEL;
class OUTLINE_ITEM;
struct OUTLINE_PREFS;

class CONSISTENCY_CHECKER {
public:
    enum SECTION { GOTO_AND_LABEL, LOGIC, SYNTAX, ATTACHMENT, SECTION_COUNT };

    CONSISTENCY_CHECKER(DIAGRAM_MODEL &model, const OUTLINE_PREFS &symbols);

    const std::vector<std::string> &Section(int section) const { return sections[size_t(section)]; }
    // Every line followed by "\r\n", and one more "\r\n" after each section.
    std::string ReportText() const;

    // Whether an attachment path names a place on the web or in mail
    // rather than a file.
    static bool IsWebAddress(std::string_view path);
    // The file paths of an attachments text: entries ended by ";" (the
    // last may lack it), each path the part before "&&&".
    static std::vector<std::string> AttachmentPaths(std::string_view attachments);

private:
    void IndexOutline();
    void CheckGotosAndLabels();
    void CheckGotoConnections(std::vector<std::string> &out);
    void CheckLabelLines(std::vector<std::string> &out);
    void CheckLogic();
    void CheckBranchCounts(std::vector<std::string> &out, bool &tree, bool &flow, int &starts, bool &disconnected);
    void CheckDiagramStarts(std::vector<std::string> &out);
    void CheckSyntax(const OUTLINE_PREFS &symbols);
    void CheckAttachments();
    // The position of the box's outline line; one past the last line when
    // it has none.
    int PositionOf(const BOX *box) const;
    void Add(SECTION section, unsigned textId, std::vector<std::string> lines);

    DIAGRAM_MODEL &model;
    std::array<std::vector<std::string>, SECTION_COUNT> sections;
    std::vector<OUTLINE_ITEM *> lines;        // the outline in order
    std::vector<int> labelLines, gotoLines;   // their positions, in outline order
    std::vector<std::string> labelNames, gotoTargets;
    std::unordered_map<const BOX *, int> boxLine; // each box's first line
};
