// The cells and sheet names of an .xls workbook, read with libfreexl in a
// child process: the library has been seen to read past its buffers on
// damaged files, so whatever it does to one stays in the child, and a child
// that fails gives a clean refusal. The answer has the .xlsx reader's form
// (xlsx_package.h); dates come as typed entries.
#pragma once
#include "outside/workbook/xlsx_package.h"
#include <string>

// Throws XlsxError saying why the workbook cannot be read.
XLSX_BOOK ReadXlsBook(const std::string &path, int maxRow, int maxCol, int maxSheets);
