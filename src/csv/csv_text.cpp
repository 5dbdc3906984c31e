#include "csv/csv_text.hpp"

namespace zeltran {

std::string csvField(std::string_view text) {
    // A field that starts with a byte order mark is quoted too: at the start
    // of a file a reader takes the mark for the file's and drops it.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos && !text.starts_with("\xef\xbb\xbf"))
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string spreadsheetText(std::string_view text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return "'" + std::string(text);
    return std::string(text);
}

std::string csvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += csvField(fields[i]);
    }
    row += "\r\n";
    return row;
}

CsvRead readCsv(std::string_view text) {
    CsvRead read;
    if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);  // a spreadsheet's byte order mark
    int line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        CsvRecord record{line, {}};
        std::string field;
        bool ended = false;
        while (!ended) {
            if (at < text.size() && text[at] == '"') {
                // A quoted field: up to the quote that is not doubled.
                for (++at;; ++at) {
                    if (at >= text.size()) {
                        read.badLine = record.line;
                        return read;
                    }
                    if (text[at] == '"') {
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            field += '"';
                            ++at;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    if (text[at] == '\n') ++line;
                    field += text[at];
                }
                if (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                    read.badLine = line;
                    return read;
                }
            }
            while (at < text.size() && text[at] != ',' && text[at] != '\n') {
                if (text[at] == '"') {
                    read.badLine = line;
                    return read;
                }
                field += text[at++];
            }
            if (at < text.size() && text[at] == ',') {
                ++at;
            } else {
                ended = true;
                if (field.ends_with('\r')) field.pop_back();
                if (at < text.size()) ++at;  // the line feed
                ++line;
            }
            record.fields.push_back(std::move(field));
            field.clear();
        }
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (!blank) read.records.push_back(std::move(record));
    }
    return read;
}

}  // namespace zeltran
