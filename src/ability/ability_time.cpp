#include "ability/ability_time.hpp"

#include <array>

#include "ability/ability_rules.hpp"
#include "ability/conversion_tables.hpp"
#include "race/distances.hpp"
#include "race/race_time.hpp"

namespace zeltran {
namespace {

constexpr Decimal tenths(long long n) { return Decimal::fromTenPower(n, 1); }

// From each limit (seconds times ten) up to the next, the allowance in tenths.
struct PaceBand {
    int fromTenths;
    int allowanceTenths;
};
// clang-format off
constexpr std::array<PaceBand, 13> paceBands = {{
    {470, 2}, {474, 4}, {478, 6}, {482, 8}, {486, 10}, {490, 12}, {494, 14},
    {498, 16}, {502, 18}, {506, 20}, {510, 22}, {514, 24}, {522, 26},
}};
// clang-format on
constexpr bool increasing(const std::array<PaceBand, 13>& bands) {
    for (std::size_t i = 1; i < bands.size(); ++i)
        if (bands[i - 1].fromTenths >= bands[i].fromTenths || bands[i - 1].allowanceTenths >= bands[i].allowanceTenths)
            return false;
    return true;
}
static_assert(increasing(paceBands));

// Tenths of a second for Track Variants 9..40.
constexpr int firstVariant = 9;
// clang-format off
constexpr std::array<int, 32> variantTenths = {
    14, 12, 10, 8, 6, 4, 4, 2, 2,                 // 9..17
    0, 0, 0,                                      // 18..20
    -2, -2, -4, -4, -6, -6, -8, -8, -10, -10,     // 21..30
    -12, -12, -14, -14, -16, -16, -18, -18, -20, -20,  // 31..40
};
// clang-format on

}  // namespace

std::int16_t wholeLengths(Decimal lengths) { return (lengths + lengthNudge).roundToInt16(); }

GainCredit gainCredit(Decimal lengthsGained, std::span<const GainBandRule> bands) {
    if (lengthsGained < Decimal()) return {GainBand::groundLost, (lengthsGained - lengthNudge).roundToInt16()};
    GainCredit credit;
    for (const GainBandRule& band : bands)
        if (lengthsGained >= band.from) credit = {band.band, band.credit};
    return credit;
}

GainCredit gainCredit(Decimal lengthsGained) { return gainCredit(lengthsGained, gainBands); }

std::int16_t gainBand(Decimal lengthsGained) { return gainCredit(lengthsGained).credit; }

Decimal paceAllowance(Decimal ownCallSeconds) {
    Decimal allowance;
    for (const PaceBand& band : paceBands)
        if (ownCallSeconds >= tenths(band.fromTenths)) allowance = tenths(band.allowanceTenths);
    return allowance;
}

Decimal variantAllowance(std::int16_t trackVariant) {
    const int index = trackVariant - firstVariant;
    if (index < 0 || index >= static_cast<int>(variantTenths.size())) return Decimal();
    return tenths(variantTenths[static_cast<std::size_t>(index)]);
}

namespace {

// The rounding to seconds and fifths, with its steps for the trace.
struct Rounded {
    float value = 0;
    AbilityRounding steps;
};

Rounded rounded(Decimal seconds) {
    Rounded r;
    Decimal whole = Decimal::fromInt(seconds.floorToInt16());
    Decimal f = (seconds - whole).half();
    r.steps = {whole, f, f >= fifthsCarry};
    if (r.steps.carried) {
        whole = whole + Decimal::fromInt(1);
        f = Decimal();
    }
    // f is below 0.45 here, so only its tenths need rounding.
    r.value = (whole + tenths((f * 10).roundToInt16())).toSingle();
    return r;
}

}  // namespace

float roundAbilityTime(Decimal seconds) { return rounded(seconds).value; }

AbilityTime computeAbilityTime(const AbilityRace& race, TargetKind target) {
    AbilityTime result;
    AbilityTrace& w = result.trace;
    const std::int16_t code = race.distanceCode;
    const bool sprintRace = isSprint(code);

    w.callSeconds = secFifthsToSeconds(race.callTime);
    w.callWholeLengths = wholeLengths(race.callLengths);
    w.ownCall = w.callSeconds + secondsPerLength * w.callWholeLengths;

    w.tableLookedUp = sprintRace && !sixFurlongTable(code).empty();
    if (sprintRace) {
        w.tableValue = sixFurlongValue(code, race.endTime);
        w.endTimeSeconds = secFifthsToSeconds(w.tableValue.value_or(race.endTime));
        w.endSeconds = w.endTimeSeconds;
    } else if (target == TargetKind::sprint) {
        w.endTimeSeconds = secFifthsToSeconds(race.endTime);  // already the 6-furlong call
        w.endSeconds = w.endTimeSeconds;
    } else {
        w.endTimeSeconds = secFifthsToSeconds(race.endTime);
        w.routeAllowance = routeAllowance(code);
        w.endSeconds = mileEquivalent(code, w.endTimeSeconds);
    }

    w.fraction = w.endSeconds - w.callSeconds;
    w.lengthsGained = race.callLengths - race.endLengths;
    const GainCredit gain = gainCredit(w.lengthsGained);
    w.gainBand = gain.band;
    w.gainCredit = gain.credit;
    w.adjustedFraction = w.fraction - secondsPerLength * w.gainCredit;

    if (target == TargetKind::sprint) {
        w.raw = w.ownCall + w.adjustedFraction;
    } else if (!sprintRace) {
        w.raw = w.ownCall + w.adjustedFraction - mileTimeLess;
    } else {
        // A sprint carried on to the mile: the horse's own 6-furlong time,
        // a further quarter at the 4-to-6-furlong pace, and a slow-pace credit.
        w.endWholeLengths = wholeLengths(race.endLengths);
        w.ownEnd = w.endSeconds + secondsPerLength * w.endWholeLengths;
        w.paceAllowance = paceAllowance(w.ownCall);
        w.raw = w.ownEnd + w.adjustedFraction + w.paceAllowance - mileTimeLess;
    }
    w.variantAllowance = variantAllowance(race.trackVariant);
    w.withVariant = w.raw + w.variantAllowance;
    const Rounded time = rounded(w.withVariant);
    w.rounding = time.steps;
    result.time = time.value;
    return result;
}

}  // namespace zeltran
