#pragma once
// The race header: track and date once per run, race number and length
// every race.
namespace zeltran {

class Console;
struct RaceCard;

void askTrackAndDate(Console& console, RaceCard& card);
void setUpRace(Console& console, RaceCard& card);

}  // namespace zeltran
