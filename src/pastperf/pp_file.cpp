#include "pastperf/pp_file.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/printable.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"

namespace zeltran::pastperf {
namespace {

// Thrown while a line is read; the line's number is added where it is caught.
struct LineFault : Fault {
    explicit LineFault(const std::string& reason) : Fault(reason), why(reason) {}
    std::string why;
};

[[noreturn]] void refuse(const std::string& why) { throw LineFault{why}; }

std::string fieldName(int number) { return "field " + std::to_string(number); }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The largest counts the layout's fields hold: two digits for entrants,
// places and race numbers, four for days.
constexpr int mostPlace = 99;
constexpr int mostDays = 9999;

// One field of a line: its text without the quotes around it.
struct Field {
    std::string_view text;
    bool doubledQuotes = false;  // "" inside the quotes stands for one "
};

// The fields of a line, or why it has none: a quote that is never closed
// is the line's end cut off when the file ends there.
void splitLine(std::string_view line, bool fileEndsInIt, std::vector<Field>& fields) {
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        Field field;
        if (i < line.size() && line[i] == '"') {
            std::size_t j = i + 1;
            for (;; ++j) {
                if (j >= line.size()) {
                    if (fileEndsInIt) refuse("the file ends in the middle of this line");
                    refuse("the quoted text of field " + std::to_string(fields.size() + 1) + " never ends");
                }
                if (line[j] != '"') continue;
                if (j + 1 < line.size() && line[j + 1] == '"') {
                    field.doubledQuotes = true;
                    ++j;
                    continue;
                }
                break;
            }
            field.text = line.substr(i + 1, j - i - 1);
            i = j + 1;
            if (i < line.size() && line[i] != ',')
                refuse("text after the closing quote of field " + std::to_string(fields.size() + 1));
        } else {
            std::size_t end = line.find(',', i);
            if (end == std::string_view::npos) end = line.size();
            field.text = line.substr(i, end - i);
            i = end;
        }
        fields.push_back(field);
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    if (fields.size() == fieldsPerLine) return;
    if (fields.size() < fieldsPerLine && fileEndsInIt)
        refuse("the file ends in the middle of this line, after " + std::to_string(fields.size()) + " of " +
               std::to_string(fieldsPerLine) + " fields");
    refuse(std::to_string(fields.size()) + " fields, where a line of this layout has " + std::to_string(fieldsPerLine));
}

// A number as the layout writes one: a sign, digits, at most two decimals.
std::optional<Hundredths> layoutNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    Hundredths whole = 0;
    std::size_t i = 0;
    int digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
        if (digits >= 12) return std::nullopt;
        whole = whole * 10 + (text[i] - '0');
    }
    Hundredths fraction = 0;
    if (i < text.size() && text[i] == '.') {
        int decimals = 0;
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++decimals, ++digits) {
            if (decimals >= 2) return std::nullopt;
            fraction = fraction * 10 + (text[i] - '0');
        }
        if (decimals == 1) fraction *= 10;
    }
    if (digits == 0 || i != text.size()) return std::nullopt;
    const Hundredths value = whole * 100 + fraction;
    return negative ? -value : value;
}

// The fields of one line as the values the layout says they hold.
class LineFields {
public:
    explicit LineFields(const std::vector<Field>& fields) : fields_(fields) {}

    std::string_view raw(int number) const { return trimmed(fields_[static_cast<std::size_t>(number - 1)].text); }

    std::string text(int number) const {
        const Field& f = fields_[static_cast<std::size_t>(number - 1)];
        std::string_view t = trimmed(f.text);
        if (!f.doubledQuotes) return std::string(t);
        std::string out;
        for (std::size_t i = 0; i < t.size(); ++i) {
            out += t[i];
            if (t[i] == '"' && i + 1 < t.size() && t[i + 1] == '"') ++i;
        }
        return out;
    }

    std::optional<Hundredths> decimal(int number) const {
        const std::string_view t = raw(number);
        if (t.empty()) return std::nullopt;
        const std::optional<Hundredths> value = layoutNumber(t);
        if (!value) refuse(fieldName(number) + " is not a number: " + printable(t));
        return value;
    }

    std::optional<std::int64_t> whole(int number) const {
        const std::optional<Hundredths> value = decimal(number);
        if (!value) return std::nullopt;
        if (*value % 100 != 0) refuse(fieldName(number) + " is not a whole number: " + printable(raw(number)));
        return *value / 100;
    }

    // A whole number the dialogue's questions take: a distance, a variant.
    std::optional<int> integer(int number) const {
        const std::optional<std::int64_t> value = whole(number);
        if (!value) return std::nullopt;
        if (*value > INT16_MAX || *value < -INT16_MAX)
            refuse(fieldName(number) + " is out of range: " + printable(raw(number)));
        return static_cast<int>(*value);
    }

    // A count of horses, days, dollars or a place: never below 0.
    std::optional<std::int64_t> amount(int number) const {
        const std::optional<std::int64_t> value = whole(number);
        if (value && *value < 0) refuse(fieldName(number) + " is a negative count: " + printable(raw(number)));
        return value;
    }

    // A count no larger than the layout's digits hold: typed, and added
    // up, it stays a number the dialogue's questions take.
    std::optional<int> count(int number, int most) const {
        const std::optional<std::int64_t> value = amount(number);
        if (!value) return std::nullopt;
        if (*value > most) refuse(fieldName(number) + " is out of range: " + printable(raw(number)));
        return static_cast<int>(*value);
    }

    // A distance in yards, an "about" distance (negative) as its length.
    std::optional<int> yards(int number) const {
        const std::optional<int> value = integer(number);
        if (!value) return std::nullopt;
        return std::abs(*value);
    }

    // A position, or nothing for a letter that tells why the call was missed.
    std::optional<int> position(int number) const {
        const std::string_view t = raw(number);
        if (t.size() == 1 && ((t[0] >= 'A' && t[0] <= 'Y') || t[0] == '?' || t[0] == '*')) return std::nullopt;
        if (!t.empty() && !layoutNumber(t))
            refuse(fieldName(number) + " is neither a position nor the letter of a call missed: " + printable(t));
        return count(number, mostPlace);
    }

    std::optional<PpDate> date(int number) const {
        const std::string_view t = raw(number);
        if (t.empty()) return std::nullopt;
        const auto noDate = [&] { refuse(fieldName(number) + " is not a date: " + printable(t)); };
        if (t.size() != 8) noDate();
        for (char c : t)
            if (!isDigit(c)) noDate();
        PpDate d;
        d.year = std::atoi(std::string(t.substr(0, 4)).c_str());
        d.month = std::atoi(std::string(t.substr(4, 2)).c_str());
        d.day = std::atoi(std::string(t.substr(6, 2)).c_str());
        // The dialogue's own test of a date, so that every date read is one it takes.
        try {
            d.dayNumber = static_cast<int>(dayNumber(d.typed()));
        } catch (const InvalidDate&) {
            noDate();
        }
        return d;
    }

private:
    const std::vector<Field>& fields_;
};

PastRace pastRace(const LineFields& f, int i) {
    PastRace r;
    r.date = f.date(field::pastRaceDate + i);
    r.daysSincePrevious = f.count(field::daysSincePrevious + i, mostDays);
    r.yards = f.yards(field::pastDistance + i);
    r.entrants = f.count(field::entrants + i, mostPlace);
    r.tripComment = f.text(field::tripComment + i);
    r.purse = f.amount(field::pastPurse + i);
    constexpr int positions[callCount] = {field::firstCallPosition, field::secondCallPosition, field::stretchPosition,
                                          field::finishPosition};
    constexpr int lengths[callCount] = {field::firstCallLengths, field::secondCallLengths, field::stretchLengths,
                                        field::finishLengths};
    for (int c = 0; c < callCount; ++c) {
        CallLine& call = r.calls[static_cast<std::size_t>(c)];
        call.position = f.position(positions[c] + i);
        call.lengths = f.decimal(lengths[c] + i);
    }
    r.trackVariant = f.integer(field::trackVariant + i);
    r.twoFurlongs = f.decimal(field::twoFurlongFraction + i);
    r.fourFurlongs = f.decimal(field::fourFurlongFraction + i);
    r.sixFurlongs = f.decimal(field::sixFurlongFraction + i);
    r.finalTime = f.decimal(field::finalTime + i);
    return r;
}

Entry entryOf(const LineFields& f, int line) {
    Entry e;
    e.line = line;
    const std::optional<int> race = f.count(field::raceNumber, mostPlace);
    if (!race || *race == 0) refuse(fieldName(field::raceNumber) + " holds no race number");
    e.raceNumber = *race;
    e.yards = f.yards(field::distance);
    e.purse = f.amount(field::purse);
    e.morningLine = f.decimal(field::morningLine);
    e.name = f.text(field::horseName);
    for (int w = 0; w < workouts; ++w) {
        const std::optional<PpDate> date = f.date(field::workoutDate + w);
        const std::optional<Hundredths> time = f.decimal(field::workoutTime + w);
        const std::optional<int> yards = f.yards(field::workoutDistance + w);
        if (date && yards) e.workouts.push_back({*date, time && *time < 0, *yards});
    }
    for (int i = 0; i < pastRaces; ++i) e.past[static_cast<std::size_t>(i)] = pastRace(f, i);
    return e;
}

// A byte no text line holds: a control character other than a tab.
std::optional<unsigned char> binaryByte(std::string_view line) {
    for (char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7f) return b;
    }
    return std::nullopt;
}

int lineOf(std::string_view bytes, std::size_t offset) {
    int line = 1;
    for (std::size_t i = bytes.find('\n'); i < offset && i != std::string_view::npos; i = bytes.find('\n', i + 1))
        ++line;
    return line;
}

}  // namespace

std::string PpDate::typed() const {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
    return text;
}

PpRead readPastPerformances(std::string_view bytes) {
    if (bytes.size() > largestFile) {
        return failed(PpFault{lineOf(bytes, largestFile), "the file goes on past " + std::to_string(largestFile >> 20) +
                                                              " MB, further than any card"});
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    PpCard card;
    std::vector<Field> fields;
    fields.reserve(fieldsPerLine);
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        ++lineNumber;
        std::size_t end = bytes.find('\n', start);
        const bool fileEndsInIt = end == std::string_view::npos;
        if (fileEndsInIt) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        try {
            if (const auto b = binaryByte(line)) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(*b));
                refuse(std::string("a byte ") + hex + " that no text holds: this is no past-performance file");
            }
            if (trimmed(line).empty()) continue;
            splitLine(line, fileEndsInIt, fields);
            const LineFields f(fields);
            const std::string track = f.text(field::track);
            const std::optional<PpDate> date = f.date(field::raceDate);
            if (!date) refuse(fieldName(field::raceDate) + " holds no date");
            if (card.entries.empty()) {
                card.track = track;
                card.date = *date;
            } else if (track != card.track || *date != card.date) {
                refuse("a horse of another card (" + printable(track) + " " + date->typed() + ", after " +
                       printable(card.track) + " " + card.date.typed() + "): a file holds one card");
            }
            card.entries.push_back(entryOf(f, lineNumber));
        } catch (const LineFault& fault) {
            return failed(PpFault{lineNumber, fault.why});
        }
    }
    if (card.entries.empty()) return failed(PpFault{0, "no horse in the file"});
    return card;
}

std::string faultText(std::string_view fileName, const PpFault& fault) {
    std::string text = printable(fileName) + ": ";
    if (fault.line > 0) text += "line " + std::to_string(fault.line) + ": ";
    return text + fault.why;
}

}  // namespace zeltran::pastperf
