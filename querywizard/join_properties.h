// "Relationship Properties": the kind of one join, each kind explained
// with the names of the two tables.
#pragma once
#include "field_join.h"
#include "platform/ui/dialog.h"
#include <string>

constexpr UINT IDD_JOIN_PROPERTIES = 4055;

class CJoinProperties : public Dialog {
    KV_DECLARE_DYNAMIC(CJoinProperties)
public:
    CJoinProperties(std::string firstTable, std::string secondTable, UINT kind, Window *parent);
    BOOL OnInitDialog() override;
    // The kind last clicked, or the one the dialog began with.
    UINT GetKind() const { return kind; }

protected:
    void OnInner() { Choose(IDC_INNER_JOIN); }
    void OnLeftOuter() { Choose(IDC_LEFT_OUTER_JOIN); }
    void OnRightOuter() { Choose(IDC_RIGHT_OUTER_JOIN); }
    KV_DECLARE_MESSAGE_MAP()

private:
    void Choose(UINT chosen);
    std::string firstTable, secondTable;
    UINT kind;
};
