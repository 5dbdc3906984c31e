#pragma once
// The journal of a card typed answer by answer on the scripted devices, as
// the program keeps it. For the tests of the rooms that link the replays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_format.hpp"
#include "replay/journaled_run.hpp"
#include "scripted/scripted_devices.hpp"
#include "support/session.hpp"

namespace zeltran::test {

inline std::string journalOf(const std::vector<std::string>& answers) {
    Session s;
    scripted::JournalText store;
    store.append(journalHeader());
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store);
    s.keys.type(" ");  // the title screen's key
    for (const std::string& a : answers) s.answer(a);
    EXPECT_TRUE(s.run([&] { run.run(); }));
    return store.text;
}

}  // namespace zeltran::test
