// The odds model's record in the cache folder, on real files.
#include "platform/model_cache_files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;

void append(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::app) << text; }

TEST(ModelCacheFiles, TheCacheFolderAndOneFileALibrary) {
    const auto cache = modelCachePath("/data/cards.sqlite", "/tmp/xdg-cache", "/home/me");
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->parent_path(), "/tmp/xdg-cache/zeltran");
    EXPECT_EQ(cache->filename().string().rfind("odds-model-", 0), 0u);
    EXPECT_EQ(modelCachePath("/data/cards.sqlite", nullptr, "/home/me")->parent_path(), "/home/me/.cache/zeltran");
    // A relative XDG_CACHE_HOME is not used, as the XDG rules say.
    EXPECT_EQ(modelCachePath("/data/cards.sqlite", "cache", "/home/me")->parent_path(), "/home/me/.cache/zeltran");
    EXPECT_FALSE(modelCachePath("/data/cards.sqlite", nullptr, nullptr));
    EXPECT_NE(modelCachePath("/data/other.sqlite", "/c", nullptr), modelCachePath("/data/cards.sqlite", "/c", nullptr));
}

TEST(ModelCacheFiles, AnyWriteToTheLibraryOrItsWalChangesTheStamp) {
    test::TempDir dir;
    const fs::path library = dir.path() / "cards.sqlite";
    append(library, "one");
    const std::string first = libraryStamp(library);
    EXPECT_EQ(libraryStamp(library), first);
    append(library, "two");
    const std::string second = libraryStamp(library);
    EXPECT_NE(second, first);
    // An empty WAL file, as a reader's connection makes it, is no write.
    const fs::path wal = library.string() + "-wal";
    append(wal, "");
    EXPECT_EQ(libraryStamp(library), second);
    append(wal, "w");
    EXPECT_NE(libraryStamp(library), second);
}

TEST(ModelCacheFiles, ARecordWrittenWholeAndReadBack) {
    test::TempDir dir;
    const fs::path cache = dir.path() / "cache" / "zeltran" / "odds-model-1";
    EXPECT_FALSE(readModelCache(cache));
    ASSERT_TRUE(writeModelCache(cache, "first record\n"));
    ASSERT_TRUE(writeModelCache(cache, "second\n"));
    EXPECT_EQ(readModelCache(cache), "second\n");
    struct stat st {};
    ASSERT_EQ(::stat(cache.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(cache.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache.parent_path()), fs::directory_iterator()), 1);
}

TEST(ModelCacheFiles, AFolderThatCannotBeMadeIsNoRecord) {
    test::TempDir dir;
    append(dir.path() / "file", "x");
    EXPECT_FALSE(writeModelCache(dir.path() / "file" / "odds-model-1", "record"));
}

}  // namespace
}  // namespace zeltran
