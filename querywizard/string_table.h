// The library's own texts by number, as its callers and files know them.
#pragma once
#include "platform/win_types.h"
#include <string>
#include <initializer_list>
#include <string_view>

// Numbers of the texts the library's code names.
enum QW_STRING_ID : UINT {
    IDS_DSN_KEYWORD = 3131,          // "DSN="
    IDS_UID_KEYWORD = 3133,          // "UID="
    IDS_PWD_KEYWORD = 3134,          // "PWD="
    IDS_NO_DATA_SOURCE_CHOSEN = 3135,
    IDS_TABLE_TYPES = 3136,          // "'TABLE', 'VIEW'"
    IDS_QUERY_WIZARD = 3144,         // the wizard's caption
    IDS_INNER_JOIN_TIP = 3145,
    IDS_LEFT_OUTER_JOIN_TIP = 3146,
    IDS_RIGHT_OUTER_JOIN_TIP = 3147,
    IDS_OUTER_JOIN = 3148,
    IDS_SYNTAX_CONNECT = 3150,       // "GET CAPTURE ODBC /CONNECT='"
    IDS_SYNTAX_SELECT = 3151,        // "' /SELECT "
    IDS_INNER_JOIN = 3152,
    IDS_SYNTAX_AND = 3153,           // " and "
    IDS_SYNTAX_WHERE = 3154,         // " WHERE "
    IDS_SYNTAX_EXECUTE = 3155,       // "\r\nExecute."
    IDS_SYNTAX_FROM = 3156,          // " FROM "
    IDS_NO_TABLES = 3157,
    IDS_NO_COLUMNS = 3158,
    IDS_LEFT_OUTER_EXPLAINED = 3159,
    IDS_RIGHT_OUTER_EXPLAINED = 3160,
    IDS_OUTER_JOIN_TWO_TABLES = 3161,
    IDS_JOIN_TYPES_DIFFER = 3162,
    IDS_NO_JOIN = 3163,
    IDS_OUTER_JOIN_EXISTS = 3164,
    IDS_OUTER_JOINS_CONVERTED = 3165,
    IDS_SYNTAX_SELECT_KEYWORD = 3166, // "SELECT"
    IDS_PASSWORD_WARNING = 3167,
    IDS_NO_DATA_SOURCES = 3168,
    IDS_UNKNOWN_ODBC_EXCEPTION = 3169,
    IDS_DBQ_KEYWORD = 3170,          // "DBQ="
    IDS_SYSTEM_TABLE = 3171,         // "SYSTEM TABLE"
    IDS_NO_OUTER_WITH_INNER = 3173,
    IDS_NO_INNER_WITH_OUTER = 3174,
    IDS_CONVERT_OUTER_JOIN = 3175,
    IDS_CONNECTOR_HEADER = 3178,
    IDS_EXPRESSION1_HEADER = 3179,
    IDS_RELATION_HEADER = 3180,
    IDS_EXPRESSION2_HEADER = 3181,
    IDS_VARIABLE_USED = 3186,
    IDS_VARIABLE_COUNTER = 3187,     // "%.6s%d"
    IDS_VARIABLE_INVALID = 3188,
    IDS_NOT_SINGLE_SELECT = 3189,
    IDS_QUERY_FILE_NOT_READ = 3190,    // "... %1 ...": the file's path
    IDS_QUERY_FILE_NOT_WRITTEN = 3191, // "... %1 ..."
    IDS_NOT_A_QUERY_FILE = 3192,
    IDS_RELATIONS = 5000,            // "=\r\n<>\r\n..."
    IDS_CONNECTORS = 5001,           // "AND\r\nOR"
    IDS_INCOMPLETE_EXPRESSION = 5003,
    IDS_LOADING_TABLE = 5004,
    IDS_ODBC_ADMIN_OLD = 5005,
    IDS_ODBC_ADMIN = 5006,
    IDS_NO_ODBC_ADMIN = 5007,
    IDS_RESULT_VARIABLE_NAME = 5008,
    IDS_TYPE_STRING = 5019,
    IDS_TYPE_DATE = 5020,
    IDS_TYPE_NUMBER = 5021,
    IDS_PARSE_FUNCTION = 5022,
    IDS_PARSE_PREMATURE_END = 5023,
    IDS_PARSE_ARGUMENT_COUNT = 5024,
    IDS_MIN_CHARACTERS = 5027,
    IDS_ENTER_VALUE = 5028,          // "Enter value:"
    IDS_PROMPT_KEYWORD = 5029,       // "PROMPT"
    IDS_DEFAULT_NOT_IN_LIST = 5031,
    IDS_FILE_EXISTS = 5034,
    IDS_ORACLE_DRIVER = 5035,
    IDS_TEXT_DBMS = 5036,            // "Text"
    IDS_ENABLE = 5037,
    IDS_VARIABLE = 5038,
    IDS_PLACE_MARK = 5040,           // "?"
    IDS_DUPLICATE_TABLE_ALIAS = 5041,
    IDS_DUPLICATE_FIELD_ALIAS = 5042,
    IDS_GRID_READ_ERROR = 5046,      // "Error reading WHERE data"
    IDS_YES = 61449,
    IDS_NO = 61450,
    IDS_DATA_SOURCES = 61467,
    IDS_NO_KEYS_FOUND = 61468,
    IDS_BUFFER_TOO_SMALL = 61469,
    IDS_DICTIONARY_NOT_FOUND = 61477, // "New"
    IDS_PATH_VARIABLE = 61510,
    IDS_FAILED_IN_CONNECT = 61534,
    IDS_FAILED_IN_LIBRARY_PATH = 61544,
    IDS_FAILED_IN_ENVIRONMENT = 61545,
};

// The text of the number, or an empty text when the table has none.
std::string QwLoadString(UINT id);

// The text with every "%1" replaced by the argument.
std::string FormatString1(std::string_view text, std::string_view argument);

// The text with each "%s" replaced by the next argument, in order.
std::string FormatStringS(std::string_view text, std::initializer_list<std::string_view> arguments);
