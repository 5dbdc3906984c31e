#pragma once
// The tables of the card library, version by version.
#include <cstdint>
#include <span>
#include <string_view>

namespace zeltran {

// Marks a file as a card library of this program (PRAGMA application_id).
constexpr std::int32_t libraryApplicationId = 0x5a454c54;  // "ZELT"

// Migration i takes a library from version i to version i + 1; the
// newest version is their number.
std::span<const std::string_view> libraryMigrations();
int libraryVersion();

}  // namespace zeltran
