// The site's data dictionary: up to three profile files, "dba01.inf",
// "dba02.inf" and "dba03.inf", that give tables and fields of the data
// sources they list friendlier names (aliases), fields variable names, and
// hide single tables or fields. Lookups ask "dba03.inf" first. The files are
// only read, again for every lookup; where each file lies is searched once.
//
// Layout (sections and keys without regard to case, values exactly):
//   [Data Sources]          any key = a data source the file applies to
//   [DSN=_<source>]         <table> = the table's alias
//   [DSN=_<source>_<table>] <field> = the field's alias
//                           <field>_Variable = its variable name (8 characters)
//   [DSN=_<source>_Enable]  <table> = No, or <table>_<field> = No, hides it
#pragma once
#include <string>
#include <string_view>

// Answers of the lookups.
enum DICTIONARY_RESULT {
    DICTIONARY_FOUND = 0,
    DICTIONARY_NOT_LISTED = 2, // the file does not list the data source
    DICTIONARY_NO_ALIAS = 4,
    DICTIONARY_LISTED = 5,     // listed, and the item is not hidden
    DICTIONARY_NO_VARIABLE = 6,
};

constexpr int DICTIONARY_FILE_COUNT = 3;
constexpr int DICTIONARY_LAST_INDEX = DICTIONARY_FILE_COUNT - 1; // where every lookup starts

// The full path of file 0 to 2, found in the library's folder or else in a
// folder of PATH; the not-found marker ("New") when neither has it; an empty
// text for any other index.
std::string LocateDictionaryFile(int index);
// The marker LocateDictionaryFile answers for a file that is not there.
std::string DictionaryNotFoundMarker();
// Forgets where the files were found, as a new load of the library would. For tests.
void ForgetDictionaryFiles();

int IsDataSourceListed(const std::string &path, std::string_view dataSource);

// For a table the item is the table's name; for a field, the field's name.
int ReadEnableFlag(const std::string &path, std::string_view dataSource, bool isField, std::string_view table,
                   std::string_view item, int &enabled);
int LookupEnableFlag(int startIndex, std::string_view dataSource, bool isField, std::string_view table,
                     std::string_view item, int &enabled);

int AliasFromFile(const std::string &path, std::string_view dataSource, bool isField, std::string_view table,
                  std::string_view item, std::string &alias);
int LookupAlias(int startIndex, std::string_view dataSource, bool isField, std::string_view table,
                std::string_view item, std::string &alias);

int ReadVariableName(const std::string &path, std::string_view dataSource, std::string_view table,
                     std::string_view field, std::string &name);
int LookupDictionaryVariableName(int startIndex, std::string_view dataSource, std::string_view table,
                                 std::string_view field, std::string &name);
