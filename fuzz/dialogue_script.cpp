#include "dialogue_script.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

namespace zeltran::fuzz {
namespace {

// Answers worth trying at any question: numbers at and past every limit,
// dates good and bad, yes and no in their forms, text the answer reader must
// cut, race times and lengths from real past performances.
// clang-format off
constexpr auto dictionary = std::to_array<std::string_view>({
    "", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "18",
    "20", "22", "28", "29", "30", "40", "45", "60", "99", "100", "-1", "-5", "-32768", "32767", "32768",
    "-32769", "40000", "65536", "1e39", "-1e39", "1E38", "3.4e38", "1e-39", "1D2", "1e", "e5", "--1", "+3",
    ".5", "5.", "0.5", "2.5", "1.25", "0.75", "4.5", "3.5", "1.5", "0.1", "-0.5", "1,2", "&H10",
    "02/29/92", "02/29/93", "02/29/00", "02/30/94", "13/01/94", "00/10/94", "12/32/94", "06/15/94",
    "06/01/94", "06/14/94", "06/16/94", "05/06/94", "05/25/94", "05/17/94", "06/10/94", "01/01/94",
    "12/31/93", "6/1/94", "06-01-94", "06.01.94", "1/1/1", "99/99/99", "06/15/1994", "06/15/2094", "06/15",
    "//", "0/0/0", "y", "n", "Y", "N", "yes", "no", " y", "n ", "\"y\"", "lantern", "secretariat",
    "\"quoted, text\"", "a,b", "\"", "\"unterminated", "  spaced  ", "\t\ttab", "results", "CON", "../up",
    "a/b", "*?", "nul\x01", "112.3", "59.9", "58.2", "46.1", "46", "111.2", "143.4", "124.1", "105",
    "104.3", "200", "99.9", "0.4", "59.5", "22.4", "1.0", "199.9", "46.4", "111.3", "150", "70.3",
    "100.4", "159.9", "160", "9999.9", "-46.1", "0.0", "1.4", "2.2", "8", "8.5", "0.25",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
    "999999999999999999999999999999999999999999",
});
// clang-format on

// Keys a terminal sends that are no plain character, and bytes past ASCII.
constexpr auto wideKeys = std::to_array<int>(
    {256, 257, 300, 1000, 4095, 65535, 65536, 1 << 24, INT_MAX, -1, -2, INT_MIN, 128, 155, 200, 255, 0, 9, 27, 13});

constexpr auto faultCodes = std::to_array<FaultCode>(
    {25,     27,  noPrinterFault,     52, 53, 54, 57, 61, 63, 64, 67, 68, 70, 71, 72, 75, 76, 99, 0, 1, 24, 32767,
     -32768, 255, noPrintServiceFault});

constexpr auto factorTexts = std::to_array<std::string_view>(
    {"100", "0", "50", "150", "-100", "1e39", "3.4E38", "0.001", "abc", "", "99.5", "32768"});
constexpr auto pauseTexts = std::to_array<std::string_view>(
    {"3", "0", "99", "-1", "1", "2.5", "32767", "40000", "-32768", "-32769", "1e39", "abc", "98.9", ""});

// Two full races of 15 horses take about 900 steps.
constexpr std::size_t maxSteps = 1200;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::int16_t nextInt16() {
        const unsigned low = next();
        const unsigned high = next();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

template <std::size_t N, typename T>
T pick(const std::array<T, N>& table, std::uint8_t index) {
    return table[index % N];
}

std::string settingsRecords(std::string_view sprint, std::string_view route, std::string_view pause) {
    std::string bytes;
    for (const std::string_view text : {sprint, route, pause, std::string_view("1")}) {
        std::string record(128, '\0');
        record[0] = static_cast<char>(text.size());
        text.copy(record.data() + 2, text.size());
        bytes += record;
    }
    return bytes;
}

class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

    Script run() {
        while (!in_.done() && script_.steps.size() < maxSteps) {
            const std::uint8_t byte = in_.next();
            if (byte < 0x80) {
                typed_.push_back(byte);
                if (byte == '\n' || byte == '\r') closeTyped();
            } else {
                command((byte - 0x80) % 16);
            }
        }
        closeTyped();
        if (script_.steps.size() > maxSteps) script_.steps.resize(maxSteps);
        return std::move(script_);
    }

private:
    void add(Step step) { script_.steps.push_back(std::move(step)); }

    void closeTyped() {
        if (typed_.empty()) return;
        add({Step::Kind::typed, std::move(typed_)});
        typed_.clear();
    }

    void answer(std::string_view text) {
        closeTyped();
        Step step{Step::Kind::typed, {}};
        for (const char c : text) step.keys.push_back(static_cast<unsigned char>(c));
        step.keys.push_back('\n');
        add(std::move(step));
    }

    void repeat(std::size_t count, std::size_t times) {
        closeTyped();
        std::deque<Step>& steps = script_.steps;
        count = std::min(count, steps.size());
        const std::size_t first = steps.size() - count;
        for (std::size_t t = 0; t < times && steps.size() < maxSteps; ++t)
            for (std::size_t i = 0; i < count; ++i) steps.push_back(steps[first + i]);
    }

    void command(int op) {
        switch (op) {
            case 1: answer(std::to_string(in_.nextInt16())); break;
            case 2: {
                const std::int16_t whole = in_.nextInt16();
                answer(std::to_string(whole) + "." + std::to_string(in_.next() % 10));
                break;
            }
            case 3: typed_.push_back(pick(wideKeys, in_.next())); break;
            case 4:
                closeTyped();
                add({Step::Kind::duringPause, {in_.next()}});
                break;
            case 5:
                closeTyped();
                add({Step::Kind::elapse, {}});
                break;
            case 6: {
                closeTyped();
                Step step{Step::Kind::printerFault, {}};
                step.line = in_.next() % 40;
                step.code = pick(faultCodes, in_.next());
                add(std::move(step));
                break;
            }
            case 7: {
                closeTyped();
                Step step{Step::Kind::fileFault, {}};
                step.code = pick(faultCodes, in_.next());
                add(std::move(step));
                break;
            }
            case 8: {
                const std::string_view sprint = pick(factorTexts, in_.next());
                const std::string_view route = pick(factorTexts, in_.next());
                const std::string_view pause = pick(pauseTexts, in_.next());
                script_.settings = {SettingsChoice::Kind::file, settingsRecords(sprint, route, pause)};
                break;
            }
            case 9: script_.settings = {SettingsChoice::Kind::folder, {}}; break;
            case 10: closeTyped(); break;
            case 11: {
                const std::size_t count = in_.next() % 64 + 1;
                const std::size_t times = in_.next() % 15 + 1;
                repeat(count, times);
                break;
            }
            default: answer(pick(dictionary, in_.next())); break;
        }
    }

    Reader in_;
    Script script_;
    std::vector<int> typed_;
};

}  // namespace

Script decodeScript(const std::uint8_t* data, std::size_t size) { return Decoder(data, size).run(); }

}  // namespace zeltran::fuzz
