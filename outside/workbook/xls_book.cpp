// Sections: the child's work (libfreexl), the bytes it hands back, the
// child process.
#include "outside/workbook/xls_book.h"
#include "outside/workbook/regular_source.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <freexl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child writes: per sheet 'S' and its name, per cell 'C', row,
// column (u32 each), kind (u8) and text; texts are a u32 length and the
// bytes; all little-endian. 'E' and a text end it with a failure.
constexpr size_t MAX_ANSWER = 512u << 20;
// The longest the reader may take: a workbook of the largest size is read
// in seconds, so a child still busy after this is caught in a loop (or
// waits on something that never comes) and is stopped.
constexpr std::chrono::seconds READER_TIME_LIMIT{60};

// Shifting writes the lowest byte first whatever the host's byte order: 300 goes out as 2C 01 00
// 00, the order U32 puts together again.
void PutU32(std::string &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char(value >> (8 * i));
}

// The length goes first, so the text may hold any byte, even an 'S' or 'C', without being taken
// for the next record. An empty text is four zero bytes.
void PutText(std::string &out, const std::string &text)
{
    PutU32(out, uint32_t(text.size()));
    out += text;
}

// ---- the child's work ----

std::string NumberText(double value)
{
    char text[40];
    // Seventeen significant digits bring back the same double when parsed; 0.1 becomes
    // 0.10000000000000001. The longest result, such as -1.7976931348623157e+308, has 24 characters
    // and fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Appends one 'C' record. The type is decided before the first byte is written, so a cell of
// another type, such as an empty one, returns false and leaves no half record; ReadInChild ignores
// the result and the cell is simply absent from the answer.
bool PutCell(std::string &out, unsigned row, unsigned col, const FreeXL_CellValue &value)
{
    XLSX_CELL::KIND kind = XLSX_CELL::TEXT;
    std::string text;
    switch (value.type) {
    case FREEXL_CELL_INT: kind = XLSX_CELL::NUMBER, text = std::to_string(value.value.int_value); break;
    case FREEXL_CELL_DOUBLE: kind = XLSX_CELL::NUMBER, text = NumberText(value.value.double_value); break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: text = value.value.text_value ? value.value.text_value : ""; break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: kind = XLSX_CELL::ENTRY, text = value.value.text_value ? value.value.text_value : ""; break;
    default: return false;
    }
    out += 'C';
    // The library counts rows and columns from 0, the answer from 1; ParseAnswer refuses a 0.
    PutU32(out, row + 1);
    PutU32(out, col + 1);
    out += char(kind);
    PutText(out, text);
    return true;
}

// The size is given because a plain C string would end at the first zero byte. ParseAnswer has no
// case for 'E', so this record ends in its refusal although the child exits with 0.
const std::string FAILED("E\0\0\0\0", 5);

// The whole book as the answer's bytes, or its failure.
std::string ReadInChild(const std::string &path, int maxRow, int maxCol, int maxSheets)
{
    std::string out;
    const void *handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK)
        return FAILED;
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets < 1 || sheets > unsigned(maxSheets))
        return FAILED;
    for (unsigned short s = 0; s < sheets; ++s) {
        const char *name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        // The sheet must be selected first: the dimensions here and the cell values below are
        // those of the active worksheet.
        if (freexl_get_worksheet_name(handle, s, &name) != FREEXL_OK || freexl_select_active_worksheet(handle, s) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK || rows > unsigned(maxRow) || cols > maxCol)
            return FAILED;
        out += 'S';
        PutText(out, name ? name : "");
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    return FAILED;
                PutCell(out, r, c, value);
                // Tested after each cell, so the string outgrows the limit by no more than one
                // record before the partial answer is dropped for FAILED.
                if (out.size() > MAX_ANSWER)
                    return FAILED;
            }
    }
    freexl_close(handle);
    return out;
}

// ---- the bytes the child hands back ----

class AnswerReader {
public:
    // Only a reference is kept, so the string must outlive the reader.
    explicit AnswerReader(const std::string &bytes) : bytes(bytes) {}
    bool AtEnd() const { return at >= bytes.size(); }
    char Byte()
    {
        Need(1);
        return bytes[at++];
    }
    uint32_t U32()
    {
        Need(4);
        uint32_t value = 0;
        // Without the step through uint8_t, a byte of 0x80 or more would be sign-extended where
        // char is signed and would set the higher bits too.
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
        at += 4;
        return value;
    }
    std::string Text()
    {
        const uint32_t size = U32();
        // substr would quietly shorten a text that runs past the end; this check makes a false
        // length an error instead.
        Need(size);
        std::string text = bytes.substr(at, size);
        at += size;
        return text;
    }

private:
    void Need(size_t count) const
    {
        // Comparing with what is left, rather than adding count to the position, cannot overflow;
        // the first test keeps the subtraction from wrapping.
        if (at > bytes.size() || bytes.size() - at < count)
            throw XlsxError("the workbook's reader gave a damaged answer");
    }
    const std::string &bytes;
    size_t at = 0;
};

// Checks every field again, since a child that went wrong inside the library may still have
// written something. A cell before the first sheet, an unknown tag and an answer without sheets
// are all refused.
XLSX_BOOK ParseAnswer(const std::string &bytes, int maxRow, int maxCol)
{
    XLSX_BOOK book;
    AnswerReader in(bytes);
    while (!in.AtEnd()) {
        const char tag = in.Byte();
        if (tag == 'S') {
            book.sheets.push_back({in.Text(), {}});
        } else if (tag == 'C' && !book.sheets.empty()) {
            XLSX_CELL cell;
            const uint32_t row = in.U32(), col = in.U32();
            const auto kind = uint8_t(in.Byte());
            // Tested while still unsigned, before the casts to int and to the enumeration.
            if (row < 1 || row > uint32_t(maxRow) || col < 1 || col > uint32_t(maxCol) || kind > XLSX_CELL::ENTRY)
                throw XlsxError("the workbook's reader gave a damaged answer");
            cell.row = int(row), cell.col = int(col), cell.kind = XLSX_CELL::KIND(kind), cell.value = in.Text();
            book.sheets.back().cells.push_back(std::move(cell));
        } else {
            throw XlsxError("not a readable .xls workbook");
        }
    }
    if (book.sheets.empty())
        throw XlsxError("not a readable .xls workbook");
    return book;
}

// ---- the child process ----

bool WriteAll(int fd, const std::string &bytes)
{
    // A pipe may take only part of the bytes, so each turn goes on from where the last write
    // stopped.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

// Reads the child's answer to its end; a child that writes more than the
// answer may hold, or is not done within the time limit, is stopped.
bool ReadAll(int fd, pid_t child, std::string &bytes)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole answer, so a child that sends a few bytes now and then gains
    // no time.
    const Clock::time_point deadline = Clock::now() + READER_TIME_LIMIT;
    char buffer[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{fd, POLLIN, 0};
        const int polled = left > 0 ? ::poll(&ready, 1, int(left)) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        // The child is killed before returning because the caller then waits for it, which would
        // never end for a child stuck in a loop.
        if (polled <= 0) {
            ::kill(child, SIGKILL);
            return false;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means that the write end is closed and the answer is complete; a negative result is
        // a read error.
        if (got <= 0)
            return got == 0;
        bytes.append(buffer, size_t(got));
        if (bytes.size() > MAX_ANSWER + 16) {
            ::kill(child, SIGKILL);
            return false;
        }
    }
}

} // namespace

XLSX_BOOK ReadXlsBook(const std::string &path, int maxRow, int maxCol, int maxSheets)
{
    const REGULAR_SOURCE source(path);
    if (!source.IsOpen())
        throw XlsxError(source.Why());
    int ends[2];
    if (::pipe(ends) != 0)
        throw XlsxError(std::string("cannot start the workbook's reader: ") + std::strerror(errno));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]), ::close(ends[1]);
        throw XlsxError(std::string("cannot start the workbook's reader: ") + std::strerror(errno));
    }
    if (child == 0) {
        ::close(ends[0]);
        // _exit leaves without running the destructors and exit handlers copied from the parent or
        // flushing its stdio buffers a second time.
        const bool written = WriteAll(ends[1], ReadInChild(source.Path(), maxRow, maxCol, maxSheets));
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    std::string answer;
    // Reading comes before waitpid: a child with more to say than the pipe holds blocks until it
    // is read. The end is seen only because the parent has closed its own copy of the write end.
    const bool whole = ReadAll(ends[0], child, answer);
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal is refused even if the bytes received would parse, since they may
    // be cut short.
    if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw XlsxError("not a readable .xls workbook");
    return ParseAnswer(answer, maxRow, maxCol);
}
