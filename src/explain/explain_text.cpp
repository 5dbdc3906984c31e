#include "explain/explain_text.hpp"

namespace zeltran {

namespace {

// An operator keeps its neighbours on its line: "24.6 - 0.2 x 1 = 24.4"
// is never broken.
bool isOperator(std::string_view word) {
    return word == "x" || word == "=" || word == "-" || word == "+" || word == "/" || word == ">=" || word == ">";
}

// The words, with the ones an operator joins held together unless that
// makes a unit longer than `longest`.
std::vector<std::string> unitsOf(std::string_view text, std::size_t longest) {
    std::vector<std::string> units;
    bool glue = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        const bool op = isOperator(word);
        if (!units.empty() && (glue || op) && units.back().size() + 1 + word.size() <= longest)
            units.back() += " " + std::string(word);
        else
            units.emplace_back(word);
        glue = op;
    }
    return units;
}

}  // namespace

void addWrapped(Lines& lines, std::string_view text, std::size_t indent) {
    std::string line(indent, ' ');
    bool empty = true;
    for (const std::string& unit : unitsOf(text, explainWidth - indent - 2)) {
        if (!empty) {
            // A word longer than a whole line (a name typed without blanks)
            // is cut where the lines end; it starts on this one if it can.
            const bool cut = indent + 2 + unit.size() > explainWidth && line.size() + 2 <= explainWidth;
            if (cut || line.size() + 1 + unit.size() <= explainWidth) {
                line += ' ';
            } else {
                lines.push_back(line);
                line.assign(indent + 2, ' ');
            }
        }
        std::string_view rest = unit;
        while (line.size() + rest.size() > explainWidth) {
            const std::size_t room = explainWidth - line.size();
            line += rest.substr(0, room);
            lines.push_back(line);
            line.assign(indent + 2, ' ');
            rest.remove_prefix(room);
        }
        line += rest;
        empty = false;
    }
    lines.push_back(line);
}

void addFitted(Lines& lines, std::string_view text, std::size_t indent) {
    if (indent + text.size() <= explainWidth)
        lines.push_back(std::string(indent, ' ') + std::string(text));
    else
        addWrapped(lines, text, indent);
}

std::string number(Decimal value) { return value.toString(); }

std::string seconds(Decimal value) {
    std::string text = value.toString();
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string single(float value) { return Decimal::ofSingle(value).toString(); }

std::string signedTerm(long long value) {
    return value < 0 ? "(" + std::to_string(value) + ")" : std::to_string(value);
}

std::string quotient(long long numerator, long long denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    unsigned long long n =
        negative ? 0ULL - static_cast<unsigned long long>(numerator) : static_cast<unsigned long long>(numerator);
    const auto d = static_cast<unsigned long long>(denominator);
    std::string text = (negative ? "-" : "") + std::to_string(n / d);
    unsigned long long rest = n % d;
    std::string digits;
    for (int i = 0; i < 4 && rest != 0; ++i) {
        rest *= 10;
        digits += static_cast<char>('0' + rest / d);
        rest %= d;
    }
    if (rest != 0) return text + "." + digits.substr(0, 2) + "...";
    return digits.empty() ? text : text + "." + digits;
}

std::string quotient(const FourDecimals& value) {
    if (value.endsThere && value.whole.size() <= 12) {
        const long long scaled = std::stoll(value.whole) * 10000 + value.decimals;
        if (scaled < 9'000'000'000'000'000LL) return quotient(value.negative ? -scaled : scaled, 10000);
    }
    const int hundredths = value.decimals / 100;
    return (value.negative ? "-" : "") + value.whole + "." + static_cast<char>('0' + hundredths / 10) +
           static_cast<char>('0' + hundredths % 10) + "...";
}

std::string roundedTo(long long numerator, long long denominator, std::int16_t rounded) {
    const std::string q = quotient(numerator, denominator);
    if (q == std::to_string(rounded)) return "= " + q;
    const bool half = q.size() > 2 && q.compare(q.size() - 2, 2, ".5") == 0;
    return "= " + q + (half ? ", a half to even: " : ", rounded: ") + std::to_string(rounded);
}

}  // namespace zeltran
