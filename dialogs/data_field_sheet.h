// What the data-field dialogs ask of a document's worksheet. The fields are
// the Data sheet's columns from column 4 on: row 1 the name, row 2 the
// initial value in the number format the field's values share, the hidden
// state of row 4 the field's "not in the process totals" switch, rows 5 and
// down the boxes' values. The worksheet view answers it in the program; a
// test answers it with a plain book.
#pragma once
#include <string>

class CF1Book;

class DataFieldSheet {
public:
    static constexpr int FIRST_FIELD_COLUMN = 4;
    static constexpr int LAST_COLUMN = 256;
    static constexpr int NAME_ROW = 1, INITIAL_ROW = 2, CONDITION_ROW = 3, SWITCH_ROW = 4, FIRST_BOX_ROW = 5;

    virtual ~DataFieldSheet() = default;
    // The worksheet's book, its Data sheet current.
    virtual CF1Book &Book() = 0;
    // Counts the fields again; the count.
    virtual int CountDataFields() = 0;
    // Brings the columns in use and the sheets that follow the fields up to date.
    virtual void UpdateDataColumns() = 0;
    // The document's modified mark.
    virtual void SetModified() = 0;
};

// The column of the field called name (exact comparison) among the
// consecutive named columns from column 4; 0 when there is none.
int FindFieldColumn(CF1Book &book, const std::string &name);
