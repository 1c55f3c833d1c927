/*
 * Moves the wizard steps' records to and from one archive. Each Serialize asks the archive for its
 * direction, handles a version first and then the fields in a fixed order, so its two branches
 * must be changed together. Grids and text maps go through shared helpers that put a length or
 * count ahead of the data. Reading overwrites the record in place, so an exception midway leaves
 * it partly filled.
 */
#include "wizard_step_data.h"
#include "kelm_text.h"
#include "query_archive.h"
#include "string_map.h"
#include <limits>

void WriteGridBlock(Archive &ar, const std::vector<uint8_t> &contents)
{
    // The length field has 32 bits. The cast would cut a larger size and the reader would lose its
    // place, so the block is refused before a byte is written.
    if (contents.size() > std::numeric_limits<uint32_t>::max())
        throw ArchiveException(ArchiveException::genericException);
    ar << static_cast<uint32_t>(contents.size());
    ar.Write(contents.data(), contents.size());
}

std::vector<uint8_t> ReadGridBlock(Archive &ar)
{
    uint32_t length = 0;
    ar >> length;
    // The length comes from the file, so it is checked before it decides how much memory the
    // vector takes.
    ar.CheckRemaining(length);
    std::vector<uint8_t> contents(length);
    ar.Read(contents.data(), contents.size());
    return contents;
}

void WriteStringMap(Archive &ar, const StringMap &map)
{
    if (map.GetCount() > std::numeric_limits<uint32_t>::max())
        throw ArchiveException(ArchiveException::genericException);
    ar.WriteCount(static_cast<uint32_t>(map.GetCount()));
    for (const auto &[key, value] : map.Entries()) {
        ar.WriteString(key);
        ar.WriteString(value);
    }
}

void ReadStringMap(Archive &ar, StringMap &map)
{
    map.RemoveAll();
    uint32_t count = ar.ReadCount();
    // With 10 bytes left, a count of 5 passes and 6 is refused. Halving the remainder, not
    // doubling the count, avoids a 32-bit overflow.
    if (count > ar.Remaining() / 2) // an entry is two texts of at least a byte each
        throw ArchiveException(ArchiveException::endOfFile);
    for (; count > 0; --count) {
        // The key is read in its own statement because C++ leaves the evaluation order of call
        // arguments open; two reads inside SetAt could swap key and value.
        const std::string key = ReadText(ar);
        map.SetAt(key, ReadText(ar));
    }
}

void DataSourceStepData::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        WriteVersion(ar);
        ar.WriteString(rememberedName);
    } else {
        ReadVersion(ar);
        rememberedName = ReadText(ar);
    }
}

void WhereStepData::Reset()
{
    criteriaText.clear();
    gridContents.clear();
}

void WhereStepData::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        WriteVersion(ar);
        ar.WriteString(criteriaText);
        WriteGridBlock(ar, gridContents);
    } else {
        ReadVersion(ar);
        criteriaText = ReadText(ar);
        gridContents = ReadGridBlock(ar);
    }
}

void VariablesStepData::Serialize(Archive &ar, StringMap &variableNames, StringMap &secondMap)
{
    if (ar.IsStoring()) {
        WriteVersion(ar);
        ar << reloadFlag;
        WriteGridBlock(ar, gridContents);
        WriteStringMap(ar, variableNames);
        WriteStringMap(ar, secondMap);
    } else {
        ReadVersion(ar);
        ar >> reloadFlag;
        gridContents = ReadGridBlock(ar);
        ReadStringMap(ar, variableNames);
        ReadStringMap(ar, secondMap);
        // The names become the select list's aliases and the labels' names:
        // a name step 5 would refuse makes the file a damaged one.
        for (const auto &[key, name] : variableNames.Entries())
            if (!name.empty() && ValidateVariableName(static_cast<int>(name.size()), name.c_str()) != VARIABLE_NAME_VALID)
                throw ArchiveException(ArchiveException::badIndex);
    }
}

void ResultsStepData::Reset()
{
    commandText.clear();
    outputPath.clear();
    outputChoice = RESULTS_CHOICE_TEXT;
}

void ResultsStepData::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        WriteVersion(ar);
        ar.WriteString(commandText);
        ar << outputChoice;
        ar.WriteString(outputPath);
    } else {
        ReadVersion(ar);
        commandText = ReadText(ar);
        ar >> outputChoice;
        outputPath = ReadText(ar);
    }
}
