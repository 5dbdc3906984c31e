// The list of journal keys against itself, the README and the man page: a key
// added without its documentation, or documented without existing, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/journal_keys.hpp"

namespace zeltran {
namespace {

std::string fileText(const std::string& name) {
    std::ifstream in(std::string(ZELTRAN_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text from the line that starts with `from` to the next line that starts with `to`.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find("\n" + from);
    if (start == std::string::npos) return {};
    const std::size_t end = text.find("\n" + to, start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.push_back((*it)[1]);
    return found;
}

std::vector<std::string> keysDocumentedIn(KeyDocs docs) {
    std::vector<std::string> keys;
    for (const JournalKeyEntry& entry : journalKeys) {
        if (entry.docs == docs) keys.emplace_back(entry.key);
    }
    return keys;
}

bool listed(const std::string& key) {
    for (const JournalKeyEntry& entry : journalKeys) {
        if (entry.key == key) return true;
    }
    return false;
}

// The README's key table: the keys in backquotes in its first column, row by row.
std::vector<std::string> readmeTableKeys() {
    const std::string text = fileText("README.md");
    const std::size_t start = text.find("The keys, in the order the questions come:");
    std::vector<std::string> keys;
    if (start == std::string::npos) return keys;
    std::istringstream lines(text.substr(start));
    std::string line;
    std::getline(lines, line);
    const std::regex key("`([^`]*)`");
    while (std::getline(lines, line)) {
        if (line.empty() && keys.empty()) continue;
        if (!line.starts_with("|")) break;
        const std::size_t cellEnd = line.find('|', 1);
        for (const std::string& found : matches(line.substr(1, cellEnd - 1), key)) keys.push_back(found);
    }
    return keys;
}

TEST(JournalKeys, EachIsOneWellFormedName) {
    std::set<std::string_view> seen;
    const std::regex form("[a-z0-9]+(-[a-z0-9]+)*");
    for (const JournalKeyEntry& entry : journalKeys) {
        SCOPED_TRACE(std::string(entry.key));
        EXPECT_TRUE(seen.insert(entry.key).second) << "listed twice";
        EXPECT_TRUE(std::regex_match(std::string(entry.key), form));
        EXPECT_FALSE(entry.records.empty());
    }
}

TEST(JournalKeys, TheReadmeTableHoldsTheQuestionKeysInTheirOrder) {
    EXPECT_EQ(readmeTableKeys(), keysDocumentedIn(KeyDocs::keyTable));
}

TEST(JournalKeys, TheFormatNotesOfReadmeAndManPageNameTheOtherLines) {
    const std::string readme = section(fileText("README.md"), "### The format", "### ");
    const std::string manPage = section(fileText("docs/zeltran.1"), ".SH CARD JOURNAL", ".SH ");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manPage.empty());
    for (const std::string& key : keysDocumentedIn(KeyDocs::formatNotes)) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(readme.find("`" + key + "`") != std::string::npos ||
                    readme.find("`" + key + ":") != std::string::npos)
            << "not in the README's notes";
        std::string roff;
        for (const char c : key) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        const bool bold = manPage.find("\n.B " + roff + ":") != std::string::npos ||
                          manPage.find("\n.BR " + roff + ":") != std::string::npos ||
                          manPage.find("\n.RB ( " + roff + ":") != std::string::npos;
        EXPECT_TRUE(bold) << "not in the man page as " << roff << ":";
    }
}

// What the notes show as a line, `key: ...` in the README and a bold key
// and colon in the man page, is a key of the list.
TEST(JournalKeys, EveryLineTheDocumentsShowHasAListedKey) {
    const std::string readme = section(fileText("README.md"), "## The card journal", "## Explaining");
    const std::string manPage = section(fileText("docs/zeltran.1"), ".SH CARD JOURNAL", ".SH ");
    std::vector<std::string> shown = matches(readme, std::regex("`([a-z0-9-]+):"));
    for (std::string key : matches(manPage, std::regex("\n\\.(?:B|BR|RB) (?:\\( )?([a-z0-9\\\\-]+):"))) {
        shown.push_back(std::regex_replace(key, std::regex("\\\\-"), "-"));
    }
    EXPECT_GE(shown.size(), 10u);
    for (const std::string& key : readmeTableKeys()) shown.push_back(key);
    for (const std::string& key : shown) EXPECT_TRUE(listed(key)) << key;
}

}  // namespace
}  // namespace zeltran
