// What the six wizard steps keep of a query besides the query object's own
// members, as a query file stores it, in step order. The steps' windows
// show and edit these records.
#pragma once
#include "join_editor_data.h"
#include <cstdint>
#include <string>
#include <vector>

class Archive;
class StringMap;

// The two output choices of step 6: 1053 hands the text over as it is
// (export 2's flag 1); 1054 adds the password warning and "Execute." (flag 0).
constexpr int32_t RESULTS_CHOICE_TEXT = 1053;
constexpr int32_t RESULTS_CHOICE_EXECUTE = 1054;

// Step 1: version, the data source name the session was last asked to open.
struct DataSourceStepData {
    std::string rememberedName;
    void Serialize(Archive &ar);
};

// Step 4: version, the criteria text last built from the grid, the grid's
// stored cells.
struct WhereStepData {
    std::string criteriaText;
    std::vector<uint8_t> gridContents; // the grid's cells as the grid stores them; applied when it opens
    void Reset();
    void Serialize(Archive &ar);
};

// Step 5: version, the reload flag, the grid's stored cells, then the
// query's two text maps (the variable names first).
struct VariablesStepData {
    int32_t reloadFlag = 0; // the grid is to be filled again from the selection
    std::vector<uint8_t> gridContents;
    void Serialize(Archive &ar, StringMap &variableNames, StringMap &secondMap);
};

// Step 6: version, the command text as shown and edited, the output choice,
// the query file's path.
struct ResultsStepData {
    std::string commandText;
    int32_t outputChoice = RESULTS_CHOICE_TEXT;
    std::string outputPath;
    void Reset();
    void Serialize(Archive &ar);
};

struct WizardStepData {
    DataSourceStepData dataSource; // step 1 (step 2 stores only its version)
    JoinEditorData joins;          // step 3
    WhereStepData where;           // step 4
    VariablesStepData variables;   // step 5
    ResultsStepData results;       // step 6
};

// A grid's stored cells: DWORD length N, then N bytes.
void WriteGridBlock(Archive &ar, const std::vector<uint8_t> &contents);
std::vector<uint8_t> ReadGridBlock(Archive &ar);
// A text map: COUNT, then per entry the key and the value, in the map's order.
void WriteStringMap(Archive &ar, const StringMap &map);
// Replaces the map's entries with those read.
void ReadStringMap(Archive &ar, StringMap &map);
