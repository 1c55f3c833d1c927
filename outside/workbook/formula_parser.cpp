// Recursive-descent parser and printer of formulas. Precedence, lowest
// first: comparisons, "&", "+ -", "* /", "^", prefix "- +", postfix "%".
// Blanks may stand between any two tokens ("SUM ($D$5:$D$40)"). Nesting
// and the count of operators are bounded, so that every walk over a tree
// (evaluation, printing, moving references) has a bounded depth.
#include "outside/workbook/formula_node.h"
#include "outside/workbook/cell_reference.h"
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Turns formula text into a FormulaNode tree and prints such a tree back as text. ParseFormula
// makes one Parser for each text; every level of precedence is a method that reads its operands
// through the next tighter level, down to Primary, which goes back up to Comparison for what
// stands in brackets. The methods share the cursor pos and the counters depth and operators, and a
// syntax error leaves through Fail as an exception. Print walks the finished tree and asks the
// resolver for the sheet names as they are at that moment.
constexpr uint32_t UNKNOWN_SHEET = 0xFFFFFFFF;
// Counted in Unary and in Call. A bracket costs one level, because its content passes through
// Unary again; a call costs two, its own and that of its argument. So 199 brackets or 99 nested
// calls fit around a plain number.
constexpr int MAX_NESTING = 200;    // brackets, signs and calls inside each other
// Needed beside MAX_NESTING: a chain such as "1+1+1" is built in a loop, without recursion, yet
// each step puts the tree so far one level lower. Brackets and "%" count here too, since they are
// also built by Op.
constexpr int MAX_OPERATORS = 1024; // operators in one formula, as a spreadsheet bounds its operands

// "$" belongs to a word so that "$A$1" is read in one piece and taken apart later. The cast keeps
// negative char values away from isalnum, which is undefined for them.
bool IsWordChar(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '$';
}

std::string Upper(std::string s)
{
    for (char &ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// "$A$1" / "a1" as a cell within the sheet limits.
bool CellWord(const std::string &w, RefPart &out)
{
    // The whole word has to match, and out is written only on success, so a caller can go on to
    // try other readings of the same word.
    size_t i = 0;
    RefPart p;
    if (i < w.size() && w[i] == '$') {
        p.absCol = true;
        ++i;
    }
    int col = 0;
    size_t letters = 0;
    while (i < w.size() && std::isalpha(static_cast<unsigned char>(w[i]))) {
        // Letters count in base 26 with A as 1 and no zero: "AB" is 1 * 26 + 2 = 28.
        col = col * 26 + (std::toupper(static_cast<unsigned char>(w[i])) - 'A' + 1);
        ++i;
        // Stopping at the fourth letter, and below at the seventh digit, keeps the sums small
        // however long the word is.
        if (++letters > 3)
            return false;
    }
    if (i < w.size() && w[i] == '$') {
        p.absRow = true;
        ++i;
    }
    long row = 0;
    size_t digits = 0;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) {
        row = row * 10 + (w[i] - '0');
        ++i;
        if (++digits > 6)
            return false;
    }
    // Refuses trailing characters ("A1B"), a missing column or row ("$5", "D") and row 0.
    if (i != w.size() || letters == 0 || digits == 0 || col > WB_MAX_COL || row < 1 || row > WB_MAX_ROW)
        return false;
    p.row = static_cast<int>(row);
    p.col = col;
    out = p;
    return true;
}

// "$D" (column only) or "$5" (row only), for whole-column and whole-row ranges.
bool LineWord(const std::string &w, bool columns, RefPart &out)
{
    size_t i = 0;
    RefPart p;
    const bool abs = i < w.size() && w[i] == '$';
    if (abs)
        ++i;
    if (i == w.size())
        return false;
    long n = 0;
    for (; i < w.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(w[i]);
        if (columns ? !std::isalpha(ch) : !std::isdigit(ch))
            return false;
        n = columns ? n * 26 + (std::toupper(ch) - 'A' + 1) : n * 10 + (ch - '0');
        // Tested at every character so that a long word cannot overflow n. The row limit serves
        // here for both cases; columns get their own limit after the loop.
        if (n > WB_MAX_ROW)
            return false;
    }
    if (columns) {
        if (n > WB_MAX_COL)
            return false;
        p.col = static_cast<int>(n);
        p.absCol = abs;
        // The axis the word doesn't name is marked absolute. LineRange fills in its bounds, and
        // Part never prints it for a whole-line range.
        p.absRow = true;
    } else {
        // Only rows need this test: "0" gives 0, while a column has at least one letter and so is
        // at least 1.
        if (n < 1)
            return false;
        p.row = static_cast<int>(n);
        p.absRow = abs;
        p.absCol = true;
    }
    out = p;
    return true;
}

// Good for one Parse call: the cursor is not reset, and an exception leaves depth raised. It keeps
// references to the text and the resolver, so both must outlive it.
class Parser {
public:
    Parser(const std::string &text, const SheetNameResolver &sheets) : s(text), sheets(sheets) {}

    FormulaNode Parse()
    {
        Blanks();
        if (pos < s.size() && s[pos] == '=')
            ++pos;
        FormulaNode n = Comparison();
        Blanks();
        // The grammar stops at the first thing it can't use, so without this test "1 2" would pass
        // as 1.
        if (pos != s.size())
            Fail("unexpected text");
        return n;
    }

private:
    const std::string &s;
    const SheetNameResolver &sheets;
    size_t pos = 0;
    // Current nesting, raised on entry to Unary and Call and lowered on their normal return.
    int depth = 0;
    // Total for the whole formula; unlike depth it never goes down.
    int operators = 0;

    // Being noreturn lets the methods that end in Fail do without a return value. The position in
    // the message counts from 1.
    [[noreturn]] void Fail(const char *why)
    {
        throw WorkbookError(std::string("formula error (") + why + ") at " + std::to_string(pos + 1) + " in \"" + s + "\"");
    }
    void Blanks()
    {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n'))
            ++pos;
    }
    // Blanks stay skipped even when the token doesn't match. At the end of the text pos equals
    // s.size(), which compare allows; the rest is then empty and matches no token.
    bool Take(const char *tok)
    {
        Blanks();
        const size_t n = std::strlen(tok);
        if (s.compare(pos, n, tok) == 0) {
            pos += n;
            return true;
        }
        return false;
    }
    // Every operator node deepens the tree by one.
    FormulaNode Op(NodeKind kind, std::string_view op, FormulaNode lhs)
    {
        // Counted before the node is built. Op stores only the first operand; for binary operators
        // the caller parses the right one and appends it.
        if (++operators > MAX_OPERATORS)
            Fail("more than 1024 operators");
        FormulaNode n;
        n.kind = kind;
        n.text.append(op.data(), op.size());
        n.args.push_back(std::move(lhs));
        return n;
    }

    FormulaNode Comparison()
    {
        FormulaNode lhs = Concat();
        for (;;) {
            // The two-character operators must be tried first. With "<" ahead of "<=", the text
            // "1<=2" would lose its "<" and leave "=2" where an operand is expected.
            const char *op = Take("<>") ? "<>" : Take("<=") ? "<=" : Take(">=") ? ">=" : Take("=") ? "=" : Take("<") ? "<" : Take(">") ? ">" : nullptr;
            if (!op)
                return lhs;
            FormulaNode n = Op(NodeKind::BINARY, op, std::move(lhs));
            n.args.push_back(Concat());
            lhs = std::move(n);
        }
    }
    FormulaNode Concat()
    {
        FormulaNode lhs = Additive();
        while (Take("&")) {
            FormulaNode n = Op(NodeKind::BINARY, "&", std::move(lhs));
            n.args.push_back(Additive());
            lhs = std::move(n);
        }
        return lhs;
    }
    // The loop makes the tree so far the left operand of the next operator, so "5-3-1" becomes
    // (5-3)-1. The other binary levels group from the left in the same way.
    FormulaNode Additive()
    {
        FormulaNode lhs = Multiplicative();
        for (;;) {
            const char *op = Take("+") ? "+" : Take("-") ? "-" : nullptr;
            if (!op)
                return lhs;
            FormulaNode n = Op(NodeKind::BINARY, op, std::move(lhs));
            n.args.push_back(Multiplicative());
            lhs = std::move(n);
        }
    }
    FormulaNode Multiplicative()
    {
        FormulaNode lhs = Power();
        for (;;) {
            const char *op = Take("*") ? "*" : Take("/") ? "/" : nullptr;
            if (!op)
                return lhs;
            FormulaNode n = Op(NodeKind::BINARY, op, std::move(lhs));
            n.args.push_back(Power());
            lhs = std::move(n);
        }
    }
    // Operands come from Unary, so a sign binds tighter than "^": "-2^2" is the square of -2, and
    // "2^-1" needs no brackets. Grouping is from the left: "2^3^2" is (2^3)^2.
    FormulaNode Power()
    {
        FormulaNode lhs = Unary();
        while (Take("^")) {
            FormulaNode n = Op(NodeKind::BINARY, "^", std::move(lhs));
            n.args.push_back(Unary());
            lhs = std::move(n);
        }
        return lhs;
    }
    // Every operand passes through here, which makes it the place to count nesting for signs and
    // brackets alike. A sign applies to the operand with its percent signs: "-5%" is -(5%).
    FormulaNode Unary()
    {
        if (++depth > MAX_NESTING)
            Fail("nested too deeply");
        FormulaNode n;
        if (Take("-"))
            n = Op(NodeKind::UNARY, "-", Unary());
        else if (Take("+"))
            n = Op(NodeKind::UNARY, "+", Unary());
        else
            n = Postfix();
        --depth;
        return n;
    }
    FormulaNode Postfix()
    {
        FormulaNode n = Primary();
        // A loop, because "%" may repeat: "5%%" becomes a PERCENT inside a PERCENT.
        while (Take("%"))
            n = Op(NodeKind::PERCENT, "%", std::move(n));
        return n;
    }

    // Picks the kind of operand by its first character, after blanks.
    FormulaNode Primary()
    {
        Blanks();
        if (pos >= s.size())
            Fail("missing operand");
        const char ch = s[pos];
        if (ch == '(') {
            ++pos;
            // Brackets get a node of their own although the tree already fixes the order, because
            // Print writes brackets only where it finds a PAREN.
            FormulaNode n = Op(NodeKind::PAREN, "", Comparison());
            if (!Take(")"))
                Fail("missing )");
            return n;
        }
        if (ch == '"')
            return StringLiteral();
        if (ch == '#')
            return ErrorLiteral();
        if (ch == '\'') {
            const std::string sheet = QuotedSheet();
            return SheetReference(sheet);
        }
        if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.') {
            // A digit may start a row range ("5:7") or a number ("5.7"). The range is tried first,
            // and since a failed try leaves the cursor moved, it is put back before the number is
            // read.
            const size_t save = pos;
            FormulaNode lines;
            if (TryRowRange(lines))
                return lines;
            pos = save;
            return NumberLiteral();
        }
        if (IsWordChar(ch))
            return Word();
        Fail("unexpected character");
    }

    FormulaNode StringLiteral()
    {
        FormulaNode n;
        n.kind = NodeKind::TEXT;
        ++pos;
        for (;;) {
            if (pos >= s.size())
                Fail("unterminated text");
            if (s[pos] == '"') {
                // A doubled quote stands for one quote and doesn't end the text: "a""b" in quotes
                // is read as a"b.
                if (pos + 1 < s.size() && s[pos + 1] == '"') {
                    n.text += '"';
                    pos += 2;
                    continue;
                }
                ++pos;
                return n;
            }
            n.text += s[pos++];
        }
    }
    FormulaNode ErrorLiteral()
    {
        for (const char *e : {"#VALUE!", "#REF!", "#DIV/0!", "#NAME?", "#NUM!", "#N/A"}) {
            const size_t n = std::strlen(e);
            // Upper and lower case are equal here. The comparison ends at the string's terminator,
            // so a text shorter than e is no problem.
            if (strncasecmp(s.c_str() + pos, e, n) == 0) {
                pos += n;
                FormulaNode node;
                node.kind = NodeKind::ERROR;
                node.error = ErrorFromText(e);
                return node;
            }
        }
        Fail("unknown error value");
    }
    FormulaNode NumberLiteral()
    {
        const char *start = s.c_str() + pos;
        char *end = nullptr;
        const double v = std::strtod(start, &end);
        // Reached by a lone ".", which Primary sends here but strtod can't read.
        if (end == start)
            Fail("bad number");
        pos += static_cast<size_t>(end - start);
        FormulaNode n;
        n.kind = NodeKind::NUMBER;
        n.number = v;
        return n;
    }
    // Undoubles apostrophes, so 'It''s'! gives It's, and leaves the cursor on the "!", which
    // SheetReference steps over.
    std::string QuotedSheet()
    {
        std::string name;
        ++pos;
        for (;;) {
            if (pos >= s.size())
                Fail("unterminated sheet name");
            if (s[pos] == '\'') {
                if (pos + 1 < s.size() && s[pos + 1] == '\'') {
                    name += '\'';
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            name += s[pos++];
        }
        if (pos >= s.size() || s[pos] != '!')
            Fail("missing ! after sheet name");
        return name;
    }
    // Skips no blanks and may return an empty word; CellWord and LineWord both refuse that.
    std::string ReadWord()
    {
        const size_t start = pos;
        while (pos < s.size() && IsWordChar(s[pos]))
            ++pos;
        return s.substr(start, pos - start);
    }

    // After "Sheet!": a cell, a range or a whole-line range on that sheet.
    FormulaNode SheetReference(const std::string &sheetName)
    {
        ++pos; // "!"
        uint32_t id = sheets.SheetIdByName(sheetName);
        FormulaNode n;
        // Read before the sheet id is judged, so that a reference to an unknown sheet is still
        // checked and consumed.
        if (!Reference(ReadWord(), n))
            Fail("bad reference after sheet name");
        // The resolver's 0 means unknown, but in a node 0 means the formula's own sheet. Without
        // this change a lost sheet would quietly point at the own one.
        if (id == 0)
            id = UNKNOWN_SHEET;
        // Set only after Reference, which replaces the whole node for a whole-line range and would
        // wipe an earlier value.
        n.sheet = id;
        if (id == UNKNOWN_SHEET) {
            FormulaNode lost;
            lost.kind = NodeKind::ERROR;
            lost.error = ErrorCode::REF;
            return lost;
        }
        return n;
    }

    // Handles ranges that start with a bare digit; "$5:$5" comes in through Word and Reference. On
    // false the caller must restore pos.
    bool TryRowRange(FormulaNode &out)
    {
        const std::string w = ReadWord();
        RefPart a, b;
        if (!LineWord(w, false, a) || pos >= s.size() || s[pos] != ':')
            return false;
        ++pos;
        if (!LineWord(ReadWord(), false, b))
            return false;
        out = LineRange(a, b, false);
        return true;
    }
    // Fills in the open axis, so "D:F" has real corners from row 1 to WB_MAX_ROW. The corners stay
    // in the order they were typed.
    static FormulaNode LineRange(RefPart a, RefPart b, bool columns)
    {
        FormulaNode n;
        n.kind = NodeKind::RANGE;
        if (columns) {
            a.row = 1;
            b.row = WB_MAX_ROW;
            n.wholeCols = true;
        } else {
            a.col = 1;
            b.col = WB_MAX_COL;
            n.wholeRows = true;
        }
        n.a = a;
        n.b = b;
        return n;
    }

    // A word that must be a reference: "A1", "A1:B2", "D:D", "5:5".
    bool Reference(const std::string &w, FormulaNode &out)
    {
        RefPart a, b;
        if (CellWord(w, a)) {
            out.kind = NodeKind::REF;
            out.a = a;
            const size_t save = pos;
            if (Take(":")) {
                Blanks();
                if (CellWord(ReadWord(), b)) {
                    out.kind = NodeKind::RANGE;
                    out.b = b;
                    return true;
                }
                // No cell follows the colon, so the plain cell stands and the cursor returns to
                // before the colon. No rule takes a colon there, so the formula then fails.
                pos = save;
            }
            return true;
        }
        for (bool columns : {true, false}) {
            if (LineWord(w, columns, a) && pos < s.size() && s[pos] == ':') {
                const size_t save = pos++;
                if (LineWord(ReadWord(), columns, b)) {
                    out = LineRange(a, b, columns);
                    return true;
                }
                pos = save;
            }
        }
        return false;
    }

    // The order of the tests decides what a word is: sheet prefix, call, reference, logical
    // constant, then defined name.
    FormulaNode Word()
    {
        const size_t start = pos;
        const std::string w = ReadWord();
        if (pos < s.size() && s[pos] == '!')
            return SheetReference(w);
        Blanks();
        // Tested before references, so that a function name shaped like a cell address, such as
        // LOG10, is read as a call.
        if (pos < s.size() && s[pos] == '(')
            return Call(Upper(w));
        const size_t afterBlanks = pos;
        // Reference expects the cursor right behind the word, so the blanks skipped in the search
        // for "(" are given back.
        pos = start + w.size();
        FormulaNode n;
        if (Reference(w, n))
            return n;
        pos = afterBlanks;
        const std::string u = Upper(w);
        if (u == "TRUE" || u == "FALSE") {
            n.kind = NodeKind::LOGICAL;
            // The constant is kept as 1 or 0 in number, which Print tests. "TRUE()" doesn't get
            // here; it is read as a call.
            n.number = u == "TRUE";
            return n;
        }
        if (!std::isalpha(static_cast<unsigned char>(w[0])) && w[0] != '_')
            Fail("bad name");
        n.kind = NodeKind::NAME;
        n.text = w;
        return n;
    }

    FormulaNode Call(const std::string &name)
    {
        if (++depth > MAX_NESTING)
            Fail("nested too deeply");
        FormulaNode n;
        n.kind = NodeKind::FUNC;
        n.text = name;
        ++pos; // "("
        // Taken first so that "NOW()" has no arguments rather than one missing argument.
        if (!Take(")")) {
            do {
                Blanks();
                // A comma or bracket where an argument should start means one was left out:
                // "F(1,,)" gets three arguments, 1 and two MISSING.
                if (pos < s.size() && (s[pos] == ',' || s[pos] == ')')) {
                    FormulaNode missing;
                    missing.kind = NodeKind::MISSING;
                    n.args.push_back(std::move(missing));
                } else {
                    n.args.push_back(Comparison());
                }
            } while (Take(","));
            if (!Take(")"))
                Fail("missing ) after arguments");
        }
        --depth;
        return n;
    }
};

std::string Part(const RefPart &p, bool row, bool col)
{
    std::string out;
    if (col) {
        out += p.absCol ? "$" : "";
        out += ColumnLetters(p.col);
    }
    if (row) {
        out += p.absRow ? "$" : "";
        out += std::to_string(p.row);
    }
    return out;
}

// Appends to out and adds no brackets by precedence. A tree put together or changed by other code
// needs PAREN nodes wherever the order depends on them.
void Print(const FormulaNode &n, const SheetNameResolver &sheets, std::string &out)
{
    // False when the reference's sheet is gone: it prints as #REF!.
    const auto sheetPrefix = [&] {
        if (n.sheet == 0)
            return true;
        const std::string name = sheets.SheetNameById(n.sheet);
        if (name.empty()) {
            out += ErrorText(ErrorCode::REF);
            return false;
        }
        out += SheetPrefix(name);
        out += '!';
        return true;
    };
    switch (n.kind) {
    case NodeKind::NUMBER: out += GeneralNumberText(n.number); break;
    case NodeKind::LOGICAL: out += n.number != 0 ? "TRUE" : "FALSE"; break;
    case NodeKind::ERROR: out += ErrorText(n.error); break;
    case NodeKind::TEXT:
        out += '"';
        // Doubles quotes again, the reverse of StringLiteral.
        for (char ch : n.text)
            out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        out += '"';
        break;
    case NodeKind::REF:
        if (sheetPrefix())
            out += Part(n.a, true, true);
        break;
    case NodeKind::RANGE:
        // A whole-column range prints without rows and a whole-row range without columns, so the
        // bounds LineRange filled in don't show.
        if (sheetPrefix())
            out += Part(n.a, !n.wholeCols, !n.wholeRows) + ":" + Part(n.b, !n.wholeCols, !n.wholeRows);
        break;
    case NodeKind::NAME: out += n.text; break;
    case NodeKind::MISSING: break;
    case NodeKind::FUNC:
        out += n.text + "(";
        for (size_t i = 0; i < n.args.size(); ++i) {
            if (i)
                out += ",";
            Print(n.args[i], sheets, out);
        }
        out += ")";
        break;
    case NodeKind::UNARY:
        out += n.text;
        Print(n.args[0], sheets, out);
        break;
    case NodeKind::PERCENT:
        Print(n.args[0], sheets, out);
        out += "%";
        break;
    case NodeKind::BINARY:
        Print(n.args[0], sheets, out);
        out += n.text;
        Print(n.args[1], sheets, out);
        break;
    case NodeKind::PAREN:
        out += "(";
        Print(n.args[0], sheets, out);
        out += ")";
        break;
    }
}

} // namespace

FormulaNode ParseFormula(const std::string &text, const SheetNameResolver &sheets)
{
    return Parser(text, sheets).Parse();
}

std::string PrintFormula(const FormulaNode &node, const SheetNameResolver &sheets)
{
    std::string out;
    Print(node, sheets, out);
    return out;
}
