#include "flow/race_setup.hpp"

#include "flow/records.hpp"

namespace zeltran {

void askTrackAndDate(Console&, RaceCard&) {}
void setUpRace(Console&, RaceCard&) {}

}  // namespace zeltran
