#pragma once
// --stats, --odds and --card over the races of the card library, read
// before by the caller; the text or CSV to `out`, messages to `err`.
#include <string>
#include <string_view>
#include <vector>

#include "console/write_text.hpp"
#include "race/card_library.hpp"
#include "stats/odds_model.hpp"
#include "stats/overlays.hpp"
#include "stats/tote_board.hpp"
#include "stats_modes/model_cache.hpp"

namespace zeltran {

class SettingsFile;

struct StatsRequest {
    RaceFilter filter;
    bool csv = false;
    bool model = false;   // the odds model too, fitted on the same races
    bool unicode = true;  // bars in block characters and the model's R squared in UTF-8, else in ASCII
};

// "every race", or the filter, its dates in full so that the century read
// shows: "AQU, sprints, from 01/01/2026 to 06/30/2026".
std::string scopeText(const StatsRequest& request);

// Where the library's odds model is kept, and the stamp of the library as
// it is now.
struct ModelCacheAt {
    std::string stamp;
    ModelCache cache;
};

// The library's races streamed once, the figures' running counts kept and
// the model's rows only for --model. With `cached`, the model over every
// race is the one kept when it is of the library as it is, else the fit is
// kept (started from the one kept before) and a last line says so. Throws
// LibraryFault (nothing is written then).
void writeStats(CardLibrary& library, const StatsRequest& request, const WriteText& out,
                const ModelCacheAt* cached = nullptr);

// --backtest: the races the filter takes with their results, walked forward
// by day (text, or CSV with `request.csv`). Throws LibraryFault.
void writeBacktest(CardLibrary& library, const StatsRequest& request, const WriteText& out);

// The odds model of --odds and --card: fitted on every race of the library
// with results.
OddsModel libraryModel(const std::vector<StoredRace>& library);

// `fileName` as given: messages show it printable. The exit status:
// exitOk, or exitFailed for a journal that could not be replayed to its
// end (its races before that are written) or has no finished race (then
// nothing is written). A journal that ends inside its run is said so on
// `err`, as --report says it.
// What the odds modes are told beside the model: that its library is
// simulated (a line above the text says so), and the tote board before
// post, matched to the card's horses (refused, and nothing written, when a
// line names a race or horse the card has not).
struct CardPublic {
    bool simulatedLibrary = false;
    // An overlay's least edge, and the second stage where it has a fit.
    OverlayRule overlays;
    std::string toteFile;  // as given, for the messages
    const std::vector<ToteLine>* tote = nullptr;
};

int writeOdds(std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
              const OddsModel& model, bool csv, const WriteText& out, const WriteText& err,
              const CardPublic& crowd = {});

// The chances of a race's rated horses by the model, in entry order: the
// chance column of --explain's ranking.
std::vector<double> tableChances(const OddsModel& model, const RaceCard& card, const HorseTable& table,
                                 std::int16_t ratedCount);

int writeCard(std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
              const OddsModel& model, const WriteText& out, const WriteText& err, const CardPublic& crowd = {});

}  // namespace zeltran
