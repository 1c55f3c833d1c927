/*
 * Holds the fixed table of scalar functions and answers two questions about it: which entries a
 * driver supports, and which entry a template number belongs to. OfferedFunctions picks the
 * driver's mask by the entry's category and tests the entry's bit in it. FindFunction goes the
 * other way, from the number kept with a list entry to the table row. Both hand out pointers into
 * the same constant table, so callers own nothing and the pointers stay valid while the program
 * runs.
 */
#include "function_table.h"
#include "odbc_session.h"

namespace {

// The drivers' capability bits (SQLGetInfo's function masks), as ODBC defines them.
constexpr uint32_t SQL_FN_STR_CONCAT = 0x1, SQL_FN_STR_INSERT = 0x2, SQL_FN_STR_LEFT = 0x4, SQL_FN_STR_LTRIM = 0x8,
                   SQL_FN_STR_LENGTH = 0x10, SQL_FN_STR_LOCATE = 0x20, SQL_FN_STR_LCASE = 0x40,
                   SQL_FN_STR_REPEAT = 0x80, SQL_FN_STR_REPLACE = 0x100, SQL_FN_STR_RIGHT = 0x200,
                   SQL_FN_STR_RTRIM = 0x400, SQL_FN_STR_SUBSTRING = 0x800, SQL_FN_STR_UCASE = 0x1000,
                   SQL_FN_STR_ASCII = 0x2000, SQL_FN_STR_CHAR = 0x4000, SQL_FN_STR_DIFFERENCE = 0x8000,
                   SQL_FN_STR_LOCATE_2 = 0x10000, SQL_FN_STR_SOUNDEX = 0x20000, SQL_FN_STR_SPACE = 0x40000;
// Bit numbering starts again at 0x1 in each category, so a bit means something only together with
// its mask: 0x1 is ABS here, CONCAT among the string functions and NOW among the time and date
// functions. An entry filed under the wrong category would be tested against an unrelated
// function.
constexpr uint32_t SQL_FN_NUM_ABS = 0x1, SQL_FN_NUM_ACOS = 0x2, SQL_FN_NUM_ASIN = 0x4, SQL_FN_NUM_ATAN = 0x8,
                   SQL_FN_NUM_ATAN2 = 0x10, SQL_FN_NUM_CEILING = 0x20, SQL_FN_NUM_COS = 0x40, SQL_FN_NUM_COT = 0x80,
                   SQL_FN_NUM_EXP = 0x100, SQL_FN_NUM_FLOOR = 0x200, SQL_FN_NUM_LOG = 0x400, SQL_FN_NUM_MOD = 0x800,
                   SQL_FN_NUM_SIGN = 0x1000, SQL_FN_NUM_SIN = 0x2000, SQL_FN_NUM_SQRT = 0x4000,
                   SQL_FN_NUM_TAN = 0x8000, SQL_FN_NUM_PI = 0x10000, SQL_FN_NUM_RAND = 0x20000,
                   SQL_FN_NUM_DEGREES = 0x40000, SQL_FN_NUM_LOG10 = 0x80000, SQL_FN_NUM_POWER = 0x100000,
                   SQL_FN_NUM_RADIANS = 0x200000, SQL_FN_NUM_ROUND = 0x400000, SQL_FN_NUM_TRUNCATE = 0x800000;
// The order of the bits is not the order of the table. TIMESTAMPADD (0x2000) comes before DAYNAME
// (0x8000) here, yet DAYNAME is entry 3056 and TIMESTAMPADD entry 3058. The user sees the table's
// order, so entries name their bit and must not derive it from their position.
constexpr uint32_t SQL_FN_TD_NOW = 0x1, SQL_FN_TD_CURDATE = 0x2, SQL_FN_TD_DAYOFMONTH = 0x4, SQL_FN_TD_DAYOFWEEK = 0x8,
                   SQL_FN_TD_DAYOFYEAR = 0x10, SQL_FN_TD_MONTH = 0x20, SQL_FN_TD_QUARTER = 0x40,
                   SQL_FN_TD_WEEK = 0x80, SQL_FN_TD_YEAR = 0x100, SQL_FN_TD_CURTIME = 0x200, SQL_FN_TD_HOUR = 0x400,
                   SQL_FN_TD_MINUTE = 0x800, SQL_FN_TD_SECOND = 0x1000, SQL_FN_TD_TIMESTAMPADD = 0x2000,
                   SQL_FN_TD_TIMESTAMPDIFF = 0x4000, SQL_FN_TD_DAYNAME = 0x8000, SQL_FN_TD_MONTHNAME = 0x10000;
// These are tested against systemFunctions. The table shows the first two as USER() and
// DATABASE(), so the constant's name and the function's name differ.
constexpr uint32_t SQL_FN_SYS_USERNAME = 0x1, SQL_FN_SYS_DBNAME = 0x2, SQL_FN_SYS_IFNULL = 0x4;
// Conversion has a mask of its own, convertFunctions, with this one bit tested; CONVERT therefore
// appears independently of the other four masks.
constexpr uint32_t SQL_FN_CVT_CONVERT = 0x1;

// The display texts (3000 to 3064) and their templates (display number + 65),
// with the uneven leading blanks the templates have always had.
constexpr SCALAR_FUNCTION FUNCTIONS[] = {
    {3000, "ASCII(strexpr)", " {fn ASCII(?)}", FUNCTIONS_STRING, SQL_FN_STR_ASCII},
    {3001, "CHAR(asciicode)", " {fn CHAR(?)}", FUNCTIONS_STRING, SQL_FN_STR_CHAR},
    {3002, "CONCAT(strexpr,strexpr)", " {fn CONCAT(?,?)}", FUNCTIONS_STRING, SQL_FN_STR_CONCAT},
    {3003, "INSERT(strexpr,pos,len,new)", " {fn INSERT(?,?,?,?)}", FUNCTIONS_STRING, SQL_FN_STR_INSERT},
    {3004, "LEFT(strexpr,count)", " {fn LEFT(?,?)}", FUNCTIONS_STRING, SQL_FN_STR_LEFT},
    {3005, "LTRIM(strexpr)", " {fn LTRIM(?)}", FUNCTIONS_STRING, SQL_FN_STR_LTRIM},
    {3006, "LENGTH(strexpr)", " {fn LENGTH(?)}", FUNCTIONS_STRING, SQL_FN_STR_LENGTH},
    {3007, "LOCATE(haystack,needle)", " {fn LOCATE(?,?)}", FUNCTIONS_STRING, SQL_FN_STR_LOCATE},
    {3008, "LCASE(strexpr)", " {fn LCASE(?)}", FUNCTIONS_STRING, SQL_FN_STR_LCASE},
    {3009, "REPEAT(strexpr,count)", " {fn REPEAT(?,?)}", FUNCTIONS_STRING, SQL_FN_STR_REPEAT},
    {3010, "REPLACE(target,old,new)", " {fn REPLACE(?,?,?)}", FUNCTIONS_STRING, SQL_FN_STR_REPLACE},
    {3011, "RIGHT(strexpr,count)", " {fn RIGHT(?,?)}", FUNCTIONS_STRING, SQL_FN_STR_RIGHT},
    {3012, "RTRIM(strexpr)", " {fn RTRIM(?)}", FUNCTIONS_STRING, SQL_FN_STR_RTRIM},
    {3013, "SUBSTRING(strexpr,pos,len)", " {fn SUBSTRING(?,?,?)}", FUNCTIONS_STRING, SQL_FN_STR_SUBSTRING},
    {3014, "UCASE(strexpr)", " {fn UCASE(?)}", FUNCTIONS_STRING, SQL_FN_STR_UCASE},
    {3015, "DIFFERENCE(strexpr, strexpr)", "{fn DIFFERENCE(?, ?)}", FUNCTIONS_STRING, SQL_FN_STR_DIFFERENCE},
    {3016, "LOCATE(haystack,needle, pos)", "{fn LOCATE(?,?,?)}", FUNCTIONS_STRING, SQL_FN_STR_LOCATE_2},
    {3017, "SOUNDEX(strexpr)", "{fn SOUNDEX(?)}", FUNCTIONS_STRING, SQL_FN_STR_SOUNDEX},
    {3018, "SPACE(count)", "{fn SPACE(?)}", FUNCTIONS_STRING, SQL_FN_STR_SPACE},
    {3019, "ABS(numexpr)", " {fn ABS(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_ABS},
    {3020, "ACOS(numexpr)", " {fn ACOS(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_ACOS},
    {3021, "ASIN(numexpr)", " {fn ASIN(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_ASIN},
    {3022, "ATAN(numexpr)", " {fn ATAN(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_ATAN},
    {3023, "ATAN2(xcoord,ycoord)", " {fn ATAN2(?,?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_ATAN2},
    {3024, "CEILING(numexpr)", " {fn CEILING(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_CEILING},
    {3025, "COS(radians)", " {fn COS(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_COS},
    {3026, "COT(radians)", " {fn COT(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_COT},
    {3027, "EXP(numexpr)", " {fn EXP(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_EXP},
    {3028, "FLOOR(numexpr)", " {fn FLOOR(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_FLOOR},
    {3029, "LOG(numexpr)", " {fn LOG(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_LOG},
    {3030, "MOD(numexpr,modulus)", " {fn MOD(?,?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_MOD},
    {3031, "PI()", " {fn PI()}", FUNCTIONS_NUMERIC, SQL_FN_NUM_PI},
    {3032, "RAND(intexpr)", " {fn RAND(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_RAND},
    {3033, "SIGN(numexpr)", " {fn SIGN(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_SIGN},
    {3034, "SIN(radians)", " {fn SIN(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_SIN},
    {3035, "SQRT(numexpr)", " {fn SQRT(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_SQRT},
    {3036, "TAN(radians)", " {fn TAN(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_TAN},
    {3037, "DEGREES(radians)", "{fn DEGREES(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_DEGREES},
    {3038, "LOG10(numexpr)", "{fn LOG10(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_LOG10},
    {3039, "POWER(numexpr, expon)", "{fn POWER(?,?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_POWER},
    {3040, "RADIANS(degrees)", "{fn RADIANS(?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_RADIANS},
    {3041, "ROUND(numexpr, places)", "{fn ROUND(?,?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_ROUND},
    {3042, "TRUNCATE(numexpr, places)", "{fn TRUNCATE(?,?)}", FUNCTIONS_NUMERIC, SQL_FN_NUM_TRUNCATE},
    {3043, "NOW()", " {fn NOW()}", FUNCTIONS_TIME_DATE, SQL_FN_TD_NOW},
    {3044, "CURDATE()", " {fn CURDATE()}", FUNCTIONS_TIME_DATE, SQL_FN_TD_CURDATE},
    {3045, "DAYOFMONTH(dateexpr)", " {fn DAYOFMONTH(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_DAYOFMONTH},
    {3046, "DAYOFWEEK(dateexpr)", " {fn DAYOFWEEK(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_DAYOFWEEK},
    {3047, "DAYOFYEAR(dateexpr)", " {fn DAYOFYEAR(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_DAYOFYEAR},
    {3048, "MONTH(dateexpr)", " {fn MONTH(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_MONTH},
    {3049, "QUARTER(dateexpr)", " {fn QUARTER(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_QUARTER},
    {3050, "WEEK(dateexpr)", " {fn WEEK(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_WEEK},
    {3051, "YEAR(dateexpr)", " {fn YEAR(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_YEAR},
    {3052, "CURTIME()", " {fn CURTIME()}", FUNCTIONS_TIME_DATE, SQL_FN_TD_CURTIME},
    {3053, "HOUR(timeexpr)", " {fn HOUR(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_HOUR},
    {3054, "MINUTE(timeexpr)", " {fn MINUTE(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_MINUTE},
    {3055, "SECOND(timeexpr)", " {fn SECOND(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_SECOND},
    {3056, "DAYNAME(dateexpr)", "{fn DAYNAME(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_DAYNAME},
    {3057, "MONTHNAME(dateexpr)", "{fn MONTHNAME(?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_MONTHNAME},
    {3058, "TIMESTAMPADD(per,int,timeexpr)", "{fn TIMESTAMPADD(?,?,?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_TIMESTAMPADD},
    {3059, "TIMESTAMPDIFF(per,timeexpr,timeexpr)", "{fn TIMESTAMPDIFF(?,?,?)}", FUNCTIONS_TIME_DATE, SQL_FN_TD_TIMESTAMPDIFF},
    {3060, "USER()", " {fn USER()}", FUNCTIONS_SYSTEM, SQL_FN_SYS_USERNAME},
    {3061, "DATABASE()", " {fn DATABASE()}", FUNCTIONS_SYSTEM, SQL_FN_SYS_DBNAME},
    {3062, "IFNULL(expr,retvalue)", " {fn IFNULL(?,?)}", FUNCTIONS_SYSTEM, SQL_FN_SYS_IFNULL},
    {3063, "CONVERT(expr,datatype)", " {fn CONVERT(?,?)}", FUNCTIONS_CONVERSION, SQL_FN_CVT_CONVERT},
    {3064, "EXISTS(sub-query)", " EXISTS(?)", FUNCTIONS_ALWAYS, 0},
};

// Chooses the driver's mask in which a function's bit is to be looked up. It must stay in step
// with FUNCTION_CATEGORY: a new category with a mask of its own needs a case here, or its
// functions would be offered whatever the driver reports.
uint32_t CategoryMask(FUNCTION_CATEGORY category, const ODBC_DRIVER_INFO &info)
{
    switch (category) {
    case FUNCTIONS_STRING:
        return info.stringFunctions;
    case FUNCTIONS_NUMERIC:
        return info.numericFunctions;
    case FUNCTIONS_TIME_DATE:
        return info.timeDateFunctions;
    case FUNCTIONS_SYSTEM:
        return info.systemFunctions;
    case FUNCTIONS_CONVERSION:
        return info.convertFunctions;
    // All bits set lets through an entry with a nonzero bit. EXISTS does not depend on this: its
    // bit is 0, which would fail even against a full mask, so OfferedFunctions accepts
    // FUNCTIONS_ALWAYS before it asks for a mask.
    default:
        return 0xFFFFFFFFu;
    }
}

} // namespace

// Walks the whole table once and keeps its order. With stringFunctions at 0x2001 and the other
// masks at 0, the result is ASCII (0x2000), CONCAT (0x1) and EXISTS. With all five masks at 0 it
// is EXISTS alone, so the result is never empty.
std::vector<const SCALAR_FUNCTION *> OfferedFunctions(const ODBC_DRIVER_INFO &info)
{
    std::vector<const SCALAR_FUNCTION *> offered;
    // The loop variable must stay a reference: its address is stored, and the address of a copy
    // would dangle after the iteration. The two forms of LOCATE are separate entries with separate
    // bits, 0x20 and 0x10000, so a driver may offer one without the other.
    for (const SCALAR_FUNCTION &function : FUNCTIONS)
        if (function.category == FUNCTIONS_ALWAYS || (CategoryMask(function.category, info) & function.bit))
            offered.push_back(&function);
    return offered;
}

// Searches by template number, not display number: 3067 finds CONCAT, since 3002 + 65 = 3067.
// Template numbers run from 3065 to 3129 and display numbers end at 3064, so a display number
// passed by mistake gives null and not some other function.
const SCALAR_FUNCTION *FindFunction(UINT templateId)
{
    // The numbers in the table are unique, so the first match is the only one. Adding an entry
    // means giving it an unused number whose template number is unused too.
    for (const SCALAR_FUNCTION &function : FUNCTIONS)
        if (function.id + FUNCTION_TEMPLATE_OFFSET == templateId)
            return &function;
    // Callers have to test for null, as CFunctionListBox::GetTemplate does.
    return nullptr;
}
