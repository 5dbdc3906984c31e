#pragma once
// Lines of the comma-delimited single-file past-performance layout, written
// from the vendor's published field list: the field numbers below are the
// list's own, not the reader's constants, so a reader that takes a wrong
// field fails on them. Every field is empty but those set; text fields are
// in double quotes.
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zeltran::testing {

// One past race of a horse, as its fields hold it ("" leaves one empty).
struct PpPastRace {
    std::string date;  // yyyymmdd
    std::string daysSincePrevious;
    std::string yards;
    std::string entrants;
    std::string tripComment;
    std::string purse;
    std::array<std::string, 4> positions;  // first call, second call, stretch, finish
    std::array<std::string, 4> lengths;
    std::string variant;
    std::string twoFurlongs, fourFurlongs, sixFurlongs, finalTime;
};

struct PpWorkout {
    std::string date;  // yyyymmdd
    std::string time;  // negative: the best of its day
    std::string yards;
};

class PpLine {
public:
    static constexpr int fields = 1435;

    PpLine(const std::string& track, const std::string& date, int race, const std::string& yards,
           const std::string& purse, const std::string& name) {
        text(1, track).text(2, date).number(3, std::to_string(race)).number(6, yards).number(12, purse);
        text(45, name);
    }

    PpLine& number(int field, std::string value) {
        values_[field] = std::move(value);
        return *this;
    }
    PpLine& text(int field, const std::string& value) { return number(field, "\"" + value + "\""); }
    PpLine& morningLine(const std::string& odds) { return number(44, odds); }

    // Past race i, 0 the most recent.
    PpLine& past(int i, const PpPastRace& r) {
        text(256 + i, r.date).number(266 + i, r.daysSincePrevious).number(316 + i, r.yards);
        number(346 + i, r.entrants).text(396 + i, r.tripComment).number(556 + i, r.purse);
        const int positionFields[4] = {576, 586, 606, 616};
        const int lengthFields[4] = {656, 676, 716, 736};
        for (int c = 0; c < 4; ++c) {
            text(positionFields[c] + i, r.positions[static_cast<std::size_t>(c)]);
            number(lengthFields[c] + i, r.lengths[static_cast<std::size_t>(c)]);
        }
        number(866 + i, r.variant).number(876 + i, r.twoFurlongs).number(896 + i, r.fourFurlongs);
        return number(916 + i, r.sixFurlongs).number(1036 + i, r.finalTime);
    }

    // Workout j, 0 the most recent.
    PpLine& workout(int j, const PpWorkout& w) {
        return number(102 + j, w.date).number(114 + j, w.time).number(138 + j, w.yards);
    }

    // The line without its line end.
    std::string str(int fieldCount = fields) const {
        std::string line;
        for (int f = 1; f <= fieldCount; ++f) {
            if (f > 1) line += ',';
            const auto it = values_.find(f);
            if (it != values_.end()) line += it->second;
        }
        return line;
    }

private:
    std::map<int, std::string> values_;
};

// The lines as a file: each ends in CR LF.
inline std::string ppFile(const std::vector<PpLine>& lines) {
    std::string file;
    for (const PpLine& line : lines) file += line.str() + "\r\n";
    return file;
}

}  // namespace zeltran::testing
