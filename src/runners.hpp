#pragma once
// What each mode of the command line runs, on the real devices; and what
// the runners share.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "command_line.hpp"
#include "library/sqlite_card_library.hpp"
#include "numbers/exit_status.hpp"
#include "numbers/outcome.hpp"
#include "stats/odds_model.hpp"

namespace zeltran {

int runHelp(const CommandLine& line);
int runVersion(const CommandLine& line);
int runUnknown(const CommandLine& line);
int runReport(const CommandLine& line);
int runCsv(const CommandLine& line);
int runExplain(const CommandLine& line);
int runJournals(const CommandLine& line);
int runImport(const CommandLine& line);
int runExport(const CommandLine& line);
int runImportResults(const CommandLine& line);
// The results dialogue, on the terminal.
int runResults(const CommandLine& line);
// What the figures have been worth, the odds line and the card's page.
int runStats(const CommandLine& line);
int runOdds(const CommandLine& line);
int runCard(const CommandLine& line);
int runBacktest(const CommandLine& line);
// The odds model of the card library, from the cache folder or fitted; or
// why the library cannot be read.
Outcome<OddsModel> libraryOddsModel(const CommandLine& line);
// Past-performance files, each card typed through the dialogue.
int runPastPerformances(const CommandLine& line);
// A new run or a resumed one, on the terminal.
int runOnTerminal(const CommandLine& line);
int runResume(const CommandLine& line);

void writeOut(std::string_view text);
void writeErr(std::string_view text);
// The program's message on standard error: "zeltran: what", or
// "zeltran: FILE: what".
void report(std::string_view what);
void report(std::string_view file, std::string_view what);
// Standard output flushed, or the message why not and false.
bool flushOut();
// The folder of the card journals.
std::optional<std::filesystem::path> stateFolder();
// The card library's file: --library FILE, or the one in the data folder.
std::optional<std::filesystem::path> libraryPath(const CommandLine& line);
// Where a writer remembers the library's file as it left it, checked.
std::optional<std::filesystem::path> libraryPageCheck(const std::filesystem::path& library);
// The card library, or the message why not.
using OpenedLibrary = Outcome<std::unique_ptr<SqliteCardLibrary>>;
OpenedLibrary openLibrary(const CommandLine& line, SqliteCardLibrary::Use use);
// The card library to read; one of no races when it is not made yet.
OpenedLibrary openLibraryToRead(const CommandLine& line);

}  // namespace zeltran
