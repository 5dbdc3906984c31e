#include "ability/conversion_tables.hpp"

#include <algorithm>
#include <array>

#include "race/race_time.hpp"

namespace zeltran {
namespace {

// Rows are written as the times read, seconds and fifths times ten
// (572 for 57.2), and held as whole fifths.
constexpr std::int16_t fifths(int secFifthsTimesTen) {
    return static_cast<std::int16_t>(secFifthsTimesTen / 10 * 5 + secFifthsTimesTen % 10);
}
constexpr bool isSecFifths(int secFifthsTimesTen) { return secFifthsTimesTen % 10 <= 4; }

struct Entry {
    int key;
    int value;
};

template <std::size_t N>
constexpr std::array<TimeRow, N> rows(const Entry (&entries)[N]) {
    std::array<TimeRow, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = TimeRow{fifths(entries[i].key), fifths(entries[i].value)};
    return out;
}

template <std::size_t N>
constexpr bool wellFormed(const Entry (&entries)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!isSecFifths(entries[i].key) || !isSecFifths(entries[i].value)) return false;
        if (entries[i].value < 692 || entries[i].value > 760) return false;
        if (i > 0 && fifths(entries[i - 1].key) >= fifths(entries[i].key)) return false;
    }
    return true;
}

// Rows laid out as they read; kept out of the formatter.
// clang-format off
// 5 furlongs.
constexpr Entry fiveFurlongEntries[] = {
    {572, 693}, {573, 700}, {574, 702},
    {580, 703}, {581, 704}, {582, 710}, {583, 711}, {584, 712},
    {590, 713}, {591, 714}, {592, 721}, {593, 722}, {594, 723},
    {600, 724}, {601, 730}, {602, 731}, {603, 733}, {604, 734},
    {610, 741}, {611, 742}, {612, 743}, {613, 744}, {614, 750},
    {620, 751}, {621, 752}, {622, 754},
};

// 5 1/2 furlongs.
constexpr Entry fiveAndAHalfFurlongEntries[] = {
    {632, 692}, {633, 693}, {634, 694},
    {640, 701}, {641, 702}, {642, 703}, {643, 704}, {644, 710},
    {650, 711}, {651, 712}, {652, 713}, {653, 714}, {654, 721},
    {660, 722}, {661, 723}, {662, 724}, {663, 730}, {664, 731},
    {670, 733}, {671, 734}, {672, 740}, {673, 741}, {674, 742},
    {680, 743}, {681, 744}, {682, 750}, {683, 751}, {684, 752},
    {690, 753}, {691, 754}, {692, 760},
};

// 6 1/2 furlongs.
constexpr Entry sixAndAHalfFurlongEntries[] = {
    {753, 692}, {754, 693},
    {760, 694}, {761, 700}, {762, 701}, {763, 702}, {764, 702},
    {770, 703}, {771, 704}, {772, 710}, {773, 710}, {774, 711},
    {780, 712}, {781, 713}, {782, 714}, {783, 720}, {784, 721},
    {790, 722}, {791, 723}, {792, 724}, {793, 730}, {794, 731},
    {800, 732}, {801, 733}, {802, 734}, {803, 740}, {804, 741},
    {810, 742}, {811, 743}, {812, 744}, {813, 744}, {814, 750},
    {820, 751}, {821, 752}, {822, 753}, {823, 754}, {824, 760},
    {830, 760},
};

// 7 furlongs.
constexpr Entry sevenFurlongEntries[] = {
    {814, 692},
    {820, 693}, {821, 694}, {822, 700}, {823, 701}, {824, 702},
    {830, 702}, {831, 703}, {832, 704}, {833, 704}, {834, 710},
    {840, 710}, {841, 711}, {842, 712}, {843, 712}, {844, 714},
    {850, 720}, {851, 721}, {852, 722}, {853, 722}, {854, 723},
    {860, 724}, {861, 724}, {862, 730}, {863, 731}, {864, 732},
    {870, 733}, {871, 734}, {872, 740}, {873, 741}, {874, 742},
    {880, 742}, {881, 743}, {882, 744}, {883, 744}, {884, 750},
    {890, 751}, {891, 752}, {892, 753}, {893, 754}, {894, 760},
    {900, 760},
};
// clang-format on

static_assert(wellFormed(fiveFurlongEntries));
static_assert(wellFormed(fiveAndAHalfFurlongEntries));
static_assert(wellFormed(sixAndAHalfFurlongEntries));
static_assert(wellFormed(sevenFurlongEntries));

constexpr auto fiveFurlongs = rows(fiveFurlongEntries);
constexpr auto fiveAndAHalfFurlongs = rows(fiveAndAHalfFurlongEntries);
constexpr auto sixAndAHalfFurlongs = rows(sixAndAHalfFurlongEntries);
constexpr auto sevenFurlongs = rows(sevenFurlongEntries);

// 13.2 seconds a furlong past the mile, 220 yards to the furlong; in fifths.
constexpr std::array<std::int16_t, 7> routeAllowanceFifths = {0, 12, 21, 33, 66, 99, 132};  // codes 7..13
static_assert(std::is_sorted(routeAllowanceFifths.begin(), routeAllowanceFifths.end()));

Decimal secFifthsOf(int wholeFifths) {
    const int seconds = wholeFifths / 5;
    return Decimal::fromInt(seconds) + Decimal::fromTenPower(wholeFifths % 5, 1);
}

}  // namespace

std::span<const TimeRow> sixFurlongTable(std::int16_t distanceCode) {
    switch (distanceCode) {
        case 2: return fiveFurlongs;
        case 3: return fiveAndAHalfFurlongs;
        case 5: return sixAndAHalfFurlongs;
        case 6: return sevenFurlongs;
        default: return {};
    }
}

std::optional<Decimal> sixFurlongValue(std::int16_t distanceCode, Decimal endTime) {
    const std::span<const TimeRow> table = sixFurlongTable(distanceCode);
    if (table.empty()) return std::nullopt;
    const std::optional<int> key = wholeFifths(endTime);
    if (!key) return std::nullopt;
    const auto row =
        std::lower_bound(table.begin(), table.end(), *key, [](const TimeRow& r, int k) { return r.keyFifths < k; });
    if (row == table.end() || row->keyFifths != *key) return std::nullopt;
    return secFifthsOf(row->valueFifths);
}

Decimal routeAllowance(std::int16_t distanceCode) {
    if (distanceCode < 8 || distanceCode > 13) return Decimal();
    return Decimal::fromTenPower(2LL * routeAllowanceFifths[static_cast<std::size_t>(distanceCode - 7)], 1);
}

Decimal mileEquivalent(std::int16_t distanceCode, Decimal seconds) { return seconds - routeAllowance(distanceCode); }

}  // namespace zeltran
