#pragma once
// What every rating step of one horse works with.
namespace zeltran {

class Console;
struct RaceCard;
struct Settings;
struct HorseRow;
struct HorseWork;

struct HorseContext {
    Console& console;
    const RaceCard& card;
    const Settings& settings;
    HorseRow& row;  // the name is typed straight into it
    HorseWork& work;
};

}  // namespace zeltran
