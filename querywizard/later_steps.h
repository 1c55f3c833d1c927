// Steps 3 to 5 of the wizard (relationships, criteria, variables) as far as
// this version has them: their headings, their share of the command text
// and their resets.
// FIXME: the join editor, the criteria grid and the variables grid.
#pragma once
#include "data_source_property_base.h"
#include <string>

class JoinEditorData;
class StringMap;
struct VariablesStepData;
struct WhereStepData;

constexpr UINT IDD_JOINS_PAGE = 4052, IDD_WHERE_PAGE = 4053, IDD_VARIABLES_PAGE = 4057;

class CJoinsPage : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CJoinsPage)
public:
    CJoinsPage();
    void SetData(JoinEditorData *record) { data = record; }
    // " FROM " and the selected fields' tables, each " <full name> <alias>",
    // separated by ",\r\n" (nothing without tables); the inner join
    // conditions stay empty.
    int BuildFromClause(std::string &innerJoins, std::string &from) const;
    void Reset() override;
    BOOL OnSetActive() override;

private:
    JoinEditorData *data = nullptr;
};

class CWherePage : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CWherePage)
public:
    CWherePage();
    void SetData(WhereStepData *record) { data = record; }
    std::string GetWhereClause() const;
    void Reset() override;
    BOOL OnSetActive() override;

private:
    WhereStepData *data = nullptr;
};

class CDefineVariables : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CDefineVariables)
public:
    CDefineVariables();
    void SetData(VariablesStepData *record, StringMap *variables)
    {
        data = record;
        variableNames = variables;
    }
    void Reset() override;
    BOOL OnSetActive() override;

private:
    VariablesStepData *data = nullptr;
    StringMap *variableNames = nullptr;
};
