#include "dialogue_question.hpp"

#include <algorithm>
#include <cctype>

#include "console/screen.hpp"

namespace zeltran::fuzz {
namespace {

struct RowText {
    int column = 0;  // of the first character; 0 for a blank row
    std::string text;
};

RowText rowTextOf(const Screen& screen, int row) {
    const std::string text = screen.rowText(row);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return {static_cast<int>(first) + 1, text.substr(first, text.find_last_not_of(' ') + 1 - first)};
}

// Each occurrence of the name as a word becomes "<name>".
std::string withoutName(std::string text, const std::string& name) {
    // A short name of digits would match the numbers of the questions.
    if (name.size() < 3 &&
        std::none_of(name.begin(), name.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return text;
    const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at > 0 && isWordChar(text[at - 1])) || (end < text.size() && isWordChar(text[end]))) continue;
        text.replace(at, name.size(), "<name>");
    }
    return text;
}

}  // namespace

std::string questionAt(const Screen& screen, const std::string& name) {
    const int row = screen.cursorRow();
    const RowText at = rowTextOf(screen, row);
    if (at.column == 0) {
        // A wait for a key on an empty row: name it by the nearest text.
        for (int d = 1; d < Screen::rows; ++d)
            for (const int r : {row - d, row + d})
                if (r >= 1 && r <= Screen::rows)
                    if (const RowText near = rowTextOf(screen, r); near.column != 0)
                        return "(key on blank row " + std::to_string(row) + ", near: " + withoutName(near.text, name) +
                               ")";
        return "(key on a blank screen)";
    }
    std::string question = "col " + std::to_string(at.column) + "  ";
    if (row > screen.viewTop()) {
        const RowText above = rowTextOf(screen, row - 1);
        const std::string aboveText = withoutName(above.text, name);
        if (above.column == at.column && aboveText.find_first_of("?.") == std::string::npos)
            question += aboveText + " / ";
    }
    return question + withoutName(at.text, name);
}

}  // namespace zeltran::fuzz
