#include "csv/csv_text.hpp"

#include <algorithm>

namespace zeltran {
namespace {

void escaped(std::string& shown, unsigned char byte) {
    constexpr char hex[] = "0123456789abcdef";
    shown += "\\x";
    shown += hex[byte >> 4];
    shown += hex[byte & 0xf];
}

bool continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The length of the well-formed UTF-8 sequence that starts `text` (no
// overlong form, no surrogate, nothing past U+10FFFF) with its code point;
// 0 when there is none.
std::size_t sequenceAt(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        least = 0x80;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        least = 0x800;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        least = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(byte(i))) return 0;
        code = code << 6 | (byte(i) & 0x3fu);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

}  // namespace

std::string csvCellText(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < ' ' || byte == 0x7f) {
                escaped(shown, byte);
            } else {
                shown += text[at];
            }
            ++at;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = sequenceAt(text.substr(at), code);
        const std::size_t taken = length == 0 ? 1 : length;
        if (length == 0 || code <= 0x9f) {
            // No UTF-8, or a C1 control written in it.
            for (std::size_t i = 0; i < taken; ++i) escaped(shown, static_cast<unsigned char>(text[at + i]));
        } else {
            shown.append(text.substr(at, taken));
        }
        at += taken;
    }
    return shown;
}

std::string csvField(std::string_view raw) {
    // Nothing a card library holds may act on a terminal that shows the file.
    const std::string text = csvCellText(raw);
    // A field that starts with a byte order mark is quoted too: at the start
    // of a file a reader takes the mark for the file's and drops it.
    if (text.find_first_of(",\"") == std::string_view::npos && !text.starts_with("\xef\xbb\xbf")) return text;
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
                // A quoted field: up to the quote that is not doubled, taken
                // a run at a time (a results file may be large).
                for (++at;;) {
                    const std::size_t quote = text.find('"', at);
                    if (quote == std::string_view::npos) {
                        read.badLine = record.line;
                        return read;
                    }
                    const std::string_view run = text.substr(at, quote - at);
                    line += static_cast<int>(std::count(run.begin(), run.end(), '\n'));
                    field += run;
                    at = quote + 1;
                    if (at >= text.size() || text[at] != '"') break;
                    field += '"';
                    ++at;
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
