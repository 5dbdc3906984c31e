#include <gtest/gtest.h>

#include "support/session.hpp"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zeltran::test {

Session::Session() = default;

Session& Session::answer(const std::string& text) {
    keys.type(text + "\n");
    return *this;
}

Session& Session::pressDuringPause(int key) {
    keys.pressDuringPause(key);
    return *this;
}

std::optional<RunEnd> Session::runProgram() {
    try {
        return zeltran::runProgram(console);
    } catch (const ScriptEnded&) {
        return std::nullopt;
    }
}

std::string Session::row(int r) const {
    std::string text = console.screen().rowText(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int Session::rowOf(const std::string& text) const {
    for (int r = 1; r <= Screen::rows; ++r)
        if (console.screen().rowText(r).find(text) != std::string::npos) return r;
    return 0;
}

::testing::AssertionResult matchesGolden(const Screen& screen, const std::string& name) {
    return matchesGolden(screen.toText() + "\n", name);
}

::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& name) {
    const std::filesystem::path golden = std::filesystem::path(ZELTRAN_GOLDEN_DIR) / (name + ".txt");
    std::string expected;
    if (std::filesystem::exists(golden)) expected = readFile(golden);
    if (expected == actual) return ::testing::AssertionSuccess();
    const std::filesystem::path out = std::filesystem::path(ZELTRAN_GOLDEN_DIR) / (name + ".actual.txt");
    writeFile(out, actual);
    return ::testing::AssertionFailure() << "screen differs from " << golden << "; actual written to " << out
                                         << "\n--- actual ---\n"
                                         << actual;
}

TempDir::TempDir() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "zeltran-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    // Folders made read-only by a test must be writable again to go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace zeltran::test
