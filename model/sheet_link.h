// What box texts ask of the worksheet view of their document: the names of
// the data fields and a box's values. The worksheet view implements it and
// registers itself with its diagram model; without one, boxes show no data
// fields.
#pragma once
#include <string>

class BOX;

class SheetLink {
public:
    virtual ~SheetLink() = default;

    // Field numbers count from 0. Each answers false, leaving the text
    // alone, when the sheet has nothing for it.
    virtual bool GetDataFieldName(int field, std::string &name) = 0;
    virtual bool GetDataFieldValue(int field, const BOX &box, std::string &value) = 0;
};
