// The rules of the join editor of step 3: which joins exist and of which
// kind. They split the effective joins into inner and outer joins, check a
// kind against the data source's outer-join capabilities, change a join's
// kind, keep outer joins to queries of two tables, make the automatic joins
// between fields of equal name and type class, remove a leaving table's
// joins and build the FROM part and the join conditions of the command text.
#pragma once
#include "join_editor_data.h"
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CSQLField;
class CSQLTable;

// What the rules need of the editor and page around them.
class JoinRulesHost {
public:
    virtual ~JoinRulesHost() = default;
    // A message box with the library's text; by default the library's box.
    virtual void ShowMessage(UINT textId);
    // A question answered Yes (true) or No.
    virtual bool AskYesNo(UINT textId);
    // The query's tables as the session holds them (with their fields), in
    // the order of the selected fields, each once.
    virtual std::vector<CSQLTable *> QueryTables() const = 0;
    // Told when the selected join changes (to null when none).
    virtual void SelectionChanged(CFieldJoin * /*join*/) {}
    // The joins changed and want redrawing.
    virtual void JoinsChanged() {}
};

constexpr int JOIN_MIX_ALLOWED = 0, JOIN_MIX_NO_INNER = -100, JOIN_MIX_NO_OUTER = -101;
constexpr uint32_t OUTER_JOIN_LEFT = 1, OUTER_JOIN_RIGHT = 2, OUTER_JOIN_FULL = 4, OUTER_JOIN_MIX = 0x20;

class JoinRules {
public:
    JoinRules(JoinEditorData &joins, JoinRulesHost &host) : data(joins), host(host) {}

    // The automatic joins while auto join is on, then the user joins.
    std::vector<CFieldJoin *> EffectiveJoins() const;
    // Splits the effective joins; true when there is any.
    bool CollectJoins(std::vector<CFieldJoin *> &inner, std::vector<CFieldJoin *> &outer) const;
    size_t GetJoinCount() const { return EffectiveJoins().size(); }
    size_t GetAllJoinCount() const { return data.GetAutomaticJoins().size() + data.GetUserJoins().size(); }

    // JOIN_MIX_ALLOWED, or why the join (may be null) or the kind (may be 0)
    // would put inner and outer joins side by side where the source forbids it.
    int CheckJoinMix(const CFieldJoin *join, UINT kind) const;
    // Replaces the join by a new one of the kind at its place; null when
    // refused (after saying why) or when the join is not listed.
    CFieldJoin *ChangeJoinKind(CFieldJoin *join, UINT kind, bool check);
    // An outer join with more than two tables: says so and makes every
    // outer join inner.
    void CheckOuterJoinTables();
    // Returns the old flag; a refused switch keeps it.
    BOOL SetAutoJoin(BOOL flag);
    BOOL GetAutoJoin() const { return data.GetAutoJoin(); }

    // The join between the two fields in either direction; user joins first.
    CFieldJoin *FindJoin(const CSQLField &one, const CSQLField &other) const;
    // Makes the automatic joins of a table joining the query.
    bool AutoJoinTable(CSQLTable *table);
    // Removes every join that uses a field of the leaving table.
    void RemoveTableJoins(const CSQLTable &table);
    void ResetJoins();

    // A join dropped between two fields: refused when the source cannot
    // mix it with the joins there; an existing join between the same
    // fields is kept (an automatic one becomes the user's and is selected).
    void AddDroppedJoin(std::unique_ptr<CFieldJoin> join);
    // The Delete key: an automatic join goes; a user join that auto join
    // would make stays hidden among the automatic joins while auto join is off.
    void DeleteSelectedJoin();

    CFieldJoin *GetSelectedJoin() const;
    CFieldJoin *SetSelectedJoin(CFieldJoin *join);

    // " FROM " with the outer-join piece, or with the tables each as
    // " <full name> <quoted alias>" separated by ",\r\n"; the inner joins'
    // conditions joined by " and ". Nothing at all without tables.
    void BuildFromClause(const std::vector<CSQLTable *> &selectedTables, std::string &innerConditions,
                         std::string &from) const;

    JoinEditorData &GetData() { return data; }

private:
    void RebuildFieldMap(const CSQLTable *skip);
    CSQLTable *GetTableCopy(const CSQLTable &table);
    void AdjustTableRef(const CSQLField *field, int step);
    void RemoveJoinsOf(JoinEditorData::JoinList &joins, const CSQLField &field, bool automatic);
    bool IsListed(const CFieldJoin *join) const;
    void Refuse(int check) const;

    JoinEditorData &data;
    JoinRulesHost &host;
    CFieldJoin *selected = nullptr;
    std::unordered_map<std::string, CSQLField *> fieldMap; // field name -> a field of the query's tables
};
