/*
 * Decides which joins stand and of which kind, working on the lists in JoinEditorData and asking
 * or telling the user through the host. Most decisions start from CollectJoins, which sees the
 * automatic joins only while auto join is on. A change of kind replaces the join object, so
 * pointers to the old one end there; the selection is moved along. Automatic joins are found
 * through a map from field name to field, rebuilt from the host's tables before each table is
 * matched. BuildFromClause finally turns the effective joins into text.
 */
#include "join_rules.h"
#include "message_box.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"
#include "platform/ui/window_styles.h"
#include <algorithm>

namespace {

using JoinList = JoinEditorData::JoinList;

// Kind 0, which AddDroppedJoin passes to CheckJoinMix, counts as not outer.
bool IsOuter(UINT kind) { return kind == IDC_LEFT_OUTER_JOIN || kind == IDC_RIGHT_OUTER_JOIN; }

JoinList::iterator Locate(JoinList &joins, const CFieldJoin *join)
{
    return std::find_if(joins.begin(), joins.end(), [join](const auto &each) { return each.get() == join; });
}

// A missing field matches nothing.
bool SameField(const CSQLField *one, const CSQLField &other) { return one && one->IsSameItem(other); }

// The last join of the list between the two fields, in either direction.
CFieldJoin *LastBetween(const JoinList &joins, const CSQLField &one, const CSQLField &other)
{
    for (auto join = joins.rbegin(); join != joins.rend(); ++join) {
        const CSQLField *first = (*join)->GetFirstField(), *second = (*join)->GetSecondField();
        if ((SameField(first, one) && SameField(second, other)) || (SameField(first, other) && SameField(second, one)))
            return join->get();
    }
    return nullptr;
}

bool UsesField(const CFieldJoin &join, const CSQLField &field)
{
    return SameField(join.GetFirstField(), field) || SameField(join.GetSecondField(), field);
}

} // namespace

void JoinRulesHost::ShowMessage(UINT textId) { QwMessageBox(QwLoadString(textId)); }

// Any answer but Yes, cancelling included, counts as No.
bool JoinRulesHost::AskYesNo(UINT textId) { return QwAskYesNoCancel(QwLoadString(textId)) == IDYES; }

// The pointers are borrowed from the lists and hold only until the joins concerned are replaced or
// removed.
std::vector<CFieldJoin *> JoinRules::EffectiveJoins() const
{
    std::vector<CFieldJoin *> joins;
    if (data.GetAutoJoin())
        for (const auto &join : data.GetAutomaticJoins())
            joins.push_back(join.get());
    for (const auto &join : data.GetUserJoins())
        joins.push_back(join.get());
    return joins;
}

bool JoinRules::CollectJoins(std::vector<CFieldJoin *> &inner, std::vector<CFieldJoin *> &outer) const
{
    inner.clear();
    outer.clear();
    for (CFieldJoin *join : EffectiveJoins())
        (join->GetKind() == IDC_INNER_JOIN ? inner : outer).push_back(join);
    return !inner.empty() || !outer.empty();
}

// Two tests follow: the first weighs the wanted kind against the number of opposite joins, the
// second weighs the join's present kind against the other group. A single inner join may become
// outer, since inner.size() is 1 and outer is empty; with two inner joins the answer is
// JOIN_MIX_NO_OUTER.
int JoinRules::CheckJoinMix(const CFieldJoin *join, UINT kind) const
{
    if (data.GetOuterJoinCaps() & OUTER_JOIN_MIX)
        return JOIN_MIX_ALLOWED;
    std::vector<CFieldJoin *> inner, outer;
    CollectJoins(inner, outer);
    // The counts include the join being changed itself.
    if (kind == IDC_INNER_JOIN && outer.size() > 1)
        return JOIN_MIX_NO_INNER;
    if (IsOuter(kind) && inner.size() > 1)
        return JOIN_MIX_NO_OUTER;
    if (!join)
        return JOIN_MIX_ALLOWED;
    if (join->GetKind() == IDC_INNER_JOIN)
        return outer.empty() ? JOIN_MIX_ALLOWED : JOIN_MIX_NO_OUTER;
    return inner.empty() ? JOIN_MIX_ALLOWED : JOIN_MIX_NO_INNER;
}

// Call this only with a refusal, because any value but JOIN_MIX_NO_OUTER shows the other text.
void JoinRules::Refuse(int check) const
{
    host.ShowMessage(check == JOIN_MIX_NO_OUTER ? IDS_NO_OUTER_WITH_INNER : IDS_NO_INNER_WITH_OUTER);
}

// On success the join passed in is destroyed, so callers must go on with the returned pointer.
CFieldJoin *JoinRules::ChangeJoinKind(CFieldJoin *join, UINT kind, bool check)
{
    if (!join)
        return nullptr;
    if (check) {
        if (const int result = CheckJoinMix(join, kind); result != JOIN_MIX_ALLOWED) {
            Refuse(result);
            return nullptr;
        }
    }
    // These limits hold even when check is false, which skips only the mix test above. The nested
    // call asks for an inner join and so cannot come back into this branch.
    if (IsOuter(kind)) {
        std::vector<CFieldJoin *> inner, outer;
        CollectJoins(inner, outer);
        if (!outer.empty() && outer.front() != join) {
            // Only one outer join may stand; a refused conversion of the
            // other one refuses this change too, or two would remain.
            if (!host.AskYesNo(IDS_OUTER_JOIN_EXISTS) || !ChangeJoinKind(outer.front(), IDC_INNER_JOIN, true))
                return nullptr;
        } else if (outer.empty() && host.QueryTables().size() > 2) {
            host.ShowMessage(IDS_OUTER_JOIN_TWO_TABLES);
            return nullptr;
        }
    }
    // The new join takes the old one's slot, so an automatic join stays automatic and the order is
    // kept.
    JoinList *list = &data.GetAutomaticJoins();
    auto place = Locate(*list, join);
    if (place == list->end()) {
        list = &data.GetUserJoins();
        place = Locate(*list, join);
        if (place == list->end())
            return nullptr;
    }
    // The new join gets field copies of its own; they are deleted here only when no join could be
    // made to take them.
    auto *first = new CSQLField(*join->GetFirstField());
    auto *second = new CSQLField(*join->GetSecondField());
    std::unique_ptr<CFieldJoin> changed = CFieldJoin::Create(kind);
    if (!changed) {
        delete first;
        delete second;
        return nullptr;
    }
    changed->SetFirstField(first);
    changed->SetSecondField(second);
    // This must be known before the swap; otherwise the selection would keep pointing at the old
    // join, which dies on return.
    const bool wasSelected = selected == join;
    place->swap(changed); // the old join goes with `changed`
    if (wasSelected)
        SetSelectedJoin(place->get());
    host.JoinsChanged();
    return place->get();
}

void JoinRules::CheckOuterJoinTables()
{
    std::vector<CFieldJoin *> inner, outer;
    CollectJoins(inner, outer);
    if (outer.empty() || host.QueryTables().size() <= 2)
        return;
    host.ShowMessage(IDS_OUTER_JOINS_CONVERTED);
    // The collected pointers stay good because each call destroys only the join it is given. The
    // check is off since, with two outer joins and no mixing, it would refuse the first
    // conversion.
    for (CFieldJoin *join : outer)
        ChangeJoinKind(join, IDC_INNER_JOIN, false);
}

BOOL JoinRules::SetAutoJoin(BOOL flag)
{
    const BOOL old = data.GetAutoJoin();
    // The flag is set before the test because CollectJoins reads it; the automatic joins about to
    // appear must be counted.
    data.SetAutoJoinFlag(flag);
    std::vector<CFieldJoin *> inner, outer;
    if (flag && !(data.GetOuterJoinCaps() & OUTER_JOIN_MIX) && CollectJoins(inner, outer) && !inner.empty() &&
        !outer.empty()) {
        if (!host.AskYesNo(IDS_CONVERT_OUTER_JOIN)) {
            data.SetAutoJoinFlag(old);
            return old;
        }
        for (CFieldJoin *join : outer)
            ChangeJoinKind(join, IDC_INNER_JOIN, false);
    }
    host.JoinsChanged();
    return old;
}

CFieldJoin *JoinRules::FindJoin(const CSQLField &one, const CSQLField &other) const
{
    if (CFieldJoin *join = LastBetween(data.GetUserJoins(), one, other))
        return join;
    // Automatic joins are searched even while auto join is off, so a hidden one also prevents a
    // duplicate.
    return LastBetween(data.GetAutomaticJoins(), one, other);
}

void JoinRules::RebuildFieldMap(const CSQLTable *skip)
{
    fieldMap.clear();
    const std::vector<CSQLTable *> tables = host.QueryTables();
    for (CSQLTable *table : tables) {
        // The skipped table is the one being matched, which should meet the other tables' fields
        // and not its own.
        if (skip && tables.size() > 1 && table->IsSameItem(*skip))
            continue;
        for (CSQLField *field : table->GetFields())
            fieldMap[field->GetName()] = field;
    }
}

void JoinRules::AdjustTableRef(const CSQLField *field, int step)
{
    // A table without an entry starts from 0, so its first step of 1 stores 1.
    if (const CSQLTable *table = field ? field->GetTable() : nullptr)
        data.SetReferenceCount(table->GetName(), data.GetReferenceCount(table->GetName()) + step);
}

// Joins are made whether or not auto join is on; the flag only decides whether they take effect.
// Each field is matched with one field at most: if A and B are listed in that order and both have
// "id", a new table's "id" is joined to B's. The host is not told, so redrawing is up to the
// caller.
bool JoinRules::AutoJoinTable(CSQLTable *table)
{
    if (!table)
        return false;
    RebuildFieldMap(table);
    for (CSQLField *field : table->GetFields()) {
        // A new name gets a null entry, meaning no match. The reference stays valid because
        // nothing else is added to the map before it is assigned below.
        CSQLField *&entry = fieldMap[field->GetName()];
        CSQLField *match = entry;
        if (match && match->GetTypeClass() == field->GetTypeClass() && match->IsDifferentItem(*field) &&
            !FindJoin(*field, *match)) {
            // The copied fields point to the editor's own table copies, so the join does not
            // depend on how long the session's table lives.
            auto *first = new CSQLField(*field);
            first->SetTable(data.GetTableCopy(*field->GetTable()));
            auto *second = new CSQLField(*match);
            second->SetTable(data.GetTableCopy(*match->GetTable()));
            data.GetAutomaticJoins().push_back(std::make_unique<CInnerJoin>(first, second));
            AdjustTableRef(match, 1);
            AdjustTableRef(field, 1);
        }
        entry = field; // a later table of the query finds this one
    }
    return true;
}

void JoinRules::RemoveJoinsOf(JoinList &joins, const CSQLField &field, bool automatic)
{
    for (auto join = joins.begin(); join != joins.end();) {
        if (!UsesField(**join, field)) {
            ++join;
            continue;
        }
        // Both steps before the erase need the join alive: the counts are read through its fields,
        // and the selection must not outlast it.
        if (automatic) { // give back the references the automatic join counted
            AdjustTableRef((*join)->GetFirstField(), -1);
            AdjustTableRef((*join)->GetSecondField(), -1);
        }
        if (selected == join->get())
            SetSelectedJoin(nullptr);
        join = joins.erase(join);
    }
}

void JoinRules::RemoveTableJoins(const CSQLTable &table)
{
    // The joins are found through the table's fields, so call this while the table still has them.
    for (CSQLField *field : table.GetFields()) {
        RemoveJoinsOf(data.GetUserJoins(), *field, false);
        RemoveJoinsOf(data.GetAutomaticJoins(), *field, true);
    }
    RebuildFieldMap(nullptr);
    host.JoinsChanged();
}

void JoinRules::ResetJoins()
{
    data.ResetJoins();
    // Set directly, so the host hears neither of the lost selection nor of the removed joins.
    selected = nullptr;
    fieldMap.clear();
}

void JoinRules::AddDroppedJoin(std::unique_ptr<CFieldJoin> join)
{
    if (!join || !join->GetFirstField() || !join->GetSecondField())
        return;
    // Kind 0 skips the count tests, leaving the dropped join to be judged by its own kind.
    if (const int result = CheckJoinMix(join.get(), 0); result != JOIN_MIX_ALLOWED) {
        Refuse(result);
        return;
    }
    CFieldJoin *existing = FindJoin(*join->GetFirstField(), *join->GetSecondField());
    JoinList &user = data.GetUserJoins();
    if (!existing) {
        user.push_back(std::move(join));
        SetSelectedJoin(user.back().get());
    } else if (JoinList &automatic = data.GetAutomaticJoins(); Locate(automatic, existing) != automatic.end()) {
        auto place = Locate(automatic, existing);
        // Only ownership moves; the join keeps its address, so existing can still be selected
        // after the emptied slot is erased. If the user already has a join between these fields,
        // the dropped one is discarded and the selection stays.
        user.push_back(std::move(*place));
        automatic.erase(place);
        SetSelectedJoin(existing);
    }
    host.JoinsChanged();
}

void JoinRules::DeleteSelectedJoin()
{
    CFieldJoin *join = GetSelectedJoin();
    if (!join)
        return;
    JoinList &automatic = data.GetAutomaticJoins();
    JoinList &user = data.GetUserJoins();
    if (auto place = Locate(automatic, join); place != automatic.end()) {
        automatic.erase(place);
    } else if (auto place = Locate(user, join); place != user.end()) {
        // The fields are read before the slot is erased, as the join may die with it.
        const CSQLField *first = join->GetFirstField(), *second = join->GetSecondField();
        const bool automaticKind = !data.GetAutoJoin() && first->GetName() == second->GetName() &&
                                   first->GetTypeClass() == second->GetTypeClass();
        if (automaticKind) // hidden while auto join is off; back when it is on
            automatic.push_back(std::move(*place));
        user.erase(place);
    }
    SetSelectedJoin(nullptr);
    host.JoinsChanged();
}

bool JoinRules::IsListed(const CFieldJoin *join) const
{
    auto &automatic = data.GetAutomaticJoins();
    auto &user = data.GetUserJoins();
    // Only addresses are compared, so a pointer to a join already destroyed may be passed.
    auto same = [join](const auto &each) { return each.get() == join; };
    return std::any_of(automatic.begin(), automatic.end(), same) || std::any_of(user.begin(), user.end(), same);
}

CFieldJoin *JoinRules::GetSelectedJoin() const
{
    // The lists may have been replaced underneath (a query file loaded).
    return selected && IsListed(selected) ? selected : nullptr;
}

CFieldJoin *JoinRules::SetSelectedJoin(CFieldJoin *join)
{
    // The old pointer may belong to a destroyed join, as after DeleteSelectedJoin, so callers may
    // compare it but not follow it.
    CFieldJoin *previous = std::exchange(selected, join);
    host.SelectionChanged(join);
    return previous;
}

void JoinRules::BuildFromClause(const std::vector<CSQLTable *> &selectedTables, std::string &innerConditions,
                                std::string &from) const
{
    innerConditions.clear();
    from.clear();
    std::vector<CFieldJoin *> inner, outer;
    CollectJoins(inner, outer);
    for (const CFieldJoin *join : outer)
        join->AppendSQL(from);
    for (size_t i = 0; i < inner.size(); ++i) {
        inner[i]->AppendSQL(innerConditions);
        // The word goes between conditions only: three joins get two of them.
        if (i + 1 < inner.size())
            innerConditions += QwLoadString(IDS_SYNTAX_AND);
    }
    if (outer.empty() && selectedTables.empty())
        return;
    // The keyword is put in front of the outer-join text gathered above. With an outer join that
    // text is the whole FROM part; the table list is written only when there is none.
    from = QwLoadString(IDS_SYNTAX_FROM) + from;
    if (!outer.empty())
        return;
    for (size_t i = 0; i < selectedTables.size(); ++i) {
        std::string name;
        selectedTables[i]->BuildFullName(name, true);
        from += " " + name + " " + selectedTables[i]->GetAliasQuoted();
        if (i + 1 < selectedTables.size())
            from += ",\r\n";
    }
}
