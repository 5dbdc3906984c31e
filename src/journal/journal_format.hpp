#pragma once
// The card journal as text: a first line naming the format and its
// version, then one answer a line, "key: answer", with notes on lines of
// their own that start with '#'.
#include <string>
#include <string_view>

namespace zeltran {

constexpr std::string_view journalFormatLine = "zeltran card journal 1";
// A format line with another version starts with this.
constexpr std::string_view journalFormatName = "zeltran card journal";

// The format line and a note on how to read and edit the lines.
std::string journalHeader();

// Letters a-z, digits and '-', at least one.
bool isJournalKey(std::string_view key);

// A character the keyboard can put into an answer.
constexpr bool isTypable(char c) { return c >= ' ' && c <= '~'; }

// One line, ending in '\n'. The answer stands as typed, unless quotes are
// needed to keep it exact: when it is empty, starts or ends with a blank,
// or starts with a quote. Inside quotes \" and \\ stand for " and \.
// The key must be a journal key and every character of the answer typable.
std::string journalLine(std::string_view key, std::string_view answer);

}  // namespace zeltran
