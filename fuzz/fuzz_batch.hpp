#pragma once
// One batch mode run on a journal's text, as the program runs it, with
// what it wrote to each stream.
#include <string>
#include <string_view>

#include "replay/batch_modes.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran::fuzz {

struct Written {
    int status;
    std::string out;
    std::string err;
};

inline Written batch(BatchKind kind, std::string_view text) {
    scripted::FakeSettingsFile settings;
    Written w;
    w.status = writeBatch(
        kind, "card", text, settings, [&](std::string_view t) { w.out += t; }, [&](std::string_view t) { w.err += t; });
    return w;
}

}  // namespace zeltran::fuzz
