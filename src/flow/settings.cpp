#include "flow/settings.hpp"

namespace zeltran {

Settings loadSettings(Console&) { return Settings{}; }

}  // namespace zeltran
