#pragma once
// Rows of comma-separated values as RFC 4180 writes them, and text cells
// that a spreadsheet cannot take for formulas.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeltran {

// Text as a cell holds it: UTF-8 stays as it is, so that names read in a
// spreadsheet as they were written; each byte of a control character (C0,
// DEL, C1) and each byte that is no UTF-8 as \xHH, so that nothing in a
// cell acts on a terminal that shows the file, or breaks its lines. A
// backslash stays as it is: every name typed in the dialogue reads as typed.
std::string csvCellText(std::string_view text);

// The field as csvCellText, in double quotes (each quote doubled) when it
// holds a comma or a quote.
std::string csvField(std::string_view text);

// A text cell as a spreadsheet should show it: one that begins with =, +,
// -, @, a tab or a carriage return would be read as a formula, so it gets
// a leading ' (and shows as typed). For text cells only: a number such as
// -5 is left as it is.
std::string spreadsheetText(std::string_view text);

// The fields joined by commas, ending in CR LF.
std::string csvRow(const std::vector<std::string>& fields);

// Comma-separated values read back: records ending in CR LF or LF, fields
// in double quotes holding commas, quotes (doubled) and line ends. Blank
// lines are skipped.
struct CsvRecord {
    int line = 0;  // where the record starts
    std::vector<std::string> fields;
};
struct CsvRead {
    std::vector<CsvRecord> records;
    // The line of a quote left open or text after a closing quote; reading
    // stops there.
    std::optional<int> badLine;
};
CsvRead readCsv(std::string_view text);

}  // namespace zeltran
