#pragma once
// The backtest as text of 80 columns, and as CSV.
#include <string>
#include <string_view>
#include <vector>

#include "betting/walk_forward.hpp"

namespace zeltran {

// Its columns, exactly.
constexpr std::string_view backtestCsvColumns =
    "strategy,edge,bets,wins,staked,returned,roi,roi_low,roi_high,max_drawdown";

std::string backtestCsv(const Backtest& backtest);

// `scope` says which races ("every race", "AQU, sprints"); `unicode` draws
// the charts in block characters, else in digits 0 to 7.
std::vector<std::string> backtestText(const Backtest& backtest, const BacktestOptions& options, std::string_view scope,
                                      bool unicode);

// Cents as dollars with two decimals, thousands parted in the text: 1,234.50.
std::string dollarsText(BetCents cents, bool thousands);

}  // namespace zeltran
