#include "betting/bet_record.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>

namespace zeltran {

namespace {

double roiOf(BetCents staked, BetCents returned) {
    return staked == 0 ? 0.0 : static_cast<double>(returned - staked) / static_cast<double>(staked);
}

struct RaceMoney {
    BetCents staked = 0;
    BetCents returned = 0;
};

std::vector<RaceMoney> moneyByRace(std::span<const Bet> bets) {
    std::map<int, RaceMoney> byRace;
    for (const Bet& bet : bets) {
        RaceMoney& money = byRace[bet.race];
        money.staked += bet.stake;
        money.returned += bet.returned;
    }
    std::vector<RaceMoney> races;
    races.reserve(byRace.size());
    for (const auto& [race, money] : byRace) races.push_back(money);
    return races;
}

// An index below `count`, unbiased, the same with every standard library:
// the engine's sequence is fixed by the standard, its distributions are not.
std::size_t drawBelow(std::mt19937_64& random, std::size_t count) {
    const std::uint64_t range = count;
    const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % range;
    std::uint64_t draw = random();
    while (draw >= limit) draw = random();
    return static_cast<std::size_t>(draw % range);
}

// The quantile of sorted values, interpolated between the two nearest.
double quantile(const std::vector<double>& sorted, double p) {
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double part = at - static_cast<double>(below);
    return sorted[below] + part * (sorted[above] - sorted[below]);
}

void bootstrapInterval(std::span<const Bet> bets, Bootstrap bootstrap, BetRecord& record) {
    const std::vector<RaceMoney> races = moneyByRace(bets);
    if (races.empty() || bootstrap.resamples < 1) return;
    std::mt19937_64 random(bootstrap.seed);
    std::vector<double> rois;
    rois.reserve(static_cast<std::size_t>(bootstrap.resamples));
    for (int resample = 0; resample < bootstrap.resamples; ++resample) {
        RaceMoney drawn;
        for (std::size_t i = 0; i < races.size(); ++i) {
            const RaceMoney& race = races[drawBelow(random, races.size())];
            drawn.staked += race.staked;
            drawn.returned += race.returned;
        }
        rois.push_back(roiOf(drawn.staked, drawn.returned));
    }
    std::sort(rois.begin(), rois.end());
    record.roiLow = quantile(rois, 0.025);
    record.roiHigh = quantile(rois, 0.975);
}

}  // namespace

BetRecord recordOf(std::span<const Bet> bets, Bootstrap bootstrap) {
    BetRecord record;
    BetCents net = 0;
    BetCents peak = 0;
    int losing = 0;
    for (const Bet& bet : bets) {
        ++record.bets;
        record.staked += bet.stake;
        record.returned += bet.returned;
        if (bet.returned > 0) {
            ++record.wins;
            losing = 0;
        } else {
            record.longestLosingRun = std::max(record.longestLosingRun, ++losing);
        }
        net += bet.returned - bet.stake;
        peak = std::max(peak, net);
        record.maxDrawdown = std::max(record.maxDrawdown, peak - net);
    }
    record.roi = roiOf(record.staked, record.returned);
    bootstrapInterval(bets, bootstrap, record);
    return record;
}

std::vector<DayNet> netByDay(std::span<const Bet> bets) {
    std::map<int, BetCents> byDay;
    for (const Bet& bet : bets) byDay[bet.day] += bet.returned - bet.stake;
    std::vector<DayNet> days;
    days.reserve(byDay.size());
    BetCents net = 0;
    for (const auto& [day, change] : byDay) {
        net += change;
        days.push_back({day, net});
    }
    return days;
}

std::string netChart(std::span<const DayNet> days, int width) {
    static constexpr const char* blocks[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    if (days.empty() || width < 1) return {};
    const std::size_t count = days.size();
    const auto columns = std::min(count, static_cast<std::size_t>(width));
    std::vector<BetCents> nets;
    nets.reserve(columns);
    for (std::size_t column = 0; column < columns; ++column) {
        const std::size_t last = (column + 1) * count / columns - 1;
        nets.push_back(days[last].net);
    }
    const auto [low, high] = std::minmax_element(nets.begin(), nets.end());
    const double span = static_cast<double>(*high - *low);
    std::string chart;
    for (const BetCents net : nets) {
        const double level = span == 0 ? 0 : static_cast<double>(net - *low) / span * 7.0;
        chart += blocks[static_cast<std::size_t>(std::lround(level))];
    }
    return chart;
}

}  // namespace zeltran
