// Where the companion folder is found, in temporary folders standing for the installed resources and
// the build tree.
#include "browser/companion_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "browser/texts.hpp"
#include "codecs/memory_log.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"
#include "test_paths.hpp"

namespace ostrel::desktop::browser {
namespace {

namespace fs = std::filesystem;

// Written out in full, so a change of this sentence in the text rows has to be made here too.
constexpr std::string_view kMissing = "확장 파일을 찾지 못했습니다. 최신 설치 파일로 다시 설치하세요";

// What stands at the manifest's path in a test folder.
enum class Manifest { None, File, Folder, Link };

// The companion folder is made even for None, so that case tests a missing manifest and not a
// missing folder.
fs::path make_base(const fs::path& base, Manifest manifest) {
    const fs::path folder = base / "binaries" / "companion";
    fs::create_directories(folder);
    switch (manifest) {
        case Manifest::None:
            break;
        case Manifest::File:
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the lookup.
            std::ofstream(folder / "manifest.json") << "{}";
            break;
        case Manifest::Folder:
            fs::create_directories(folder / "manifest.json");
            break;
        case Manifest::Link:
            // The real file lies outside the companion folder, so the manifest is found only by
            // following the link.
            std::ofstream(base / "real.json") << "{}";
            fs::create_symlink(base / "real.json", folder / "manifest.json");
            break;
    }
    return base;
}

// The resources win whenever they hold a usable manifest, even if the build tree has one too. A
// case that finds nothing must give the missing-files answer.
TEST(CompanionFolder, TheResourcesFirstThenTheBuildTree) {
    struct Case {
        std::string name;
        Manifest resources;
        std::optional<Manifest> build_tree;  // none: a release build without one
        std::string found;                   // "resources", "build", or "" for the missing-files answer
    };
    const Case cases[] = {
        {"installed", Manifest::File, Manifest::File, "resources"},
        {"installed, a link to the manifest", Manifest::Link, Manifest::None, "resources"},
        {"a folder named manifest.json counts as missing", Manifest::Folder, Manifest::None, ""},
        {"neither", Manifest::None, Manifest::None, ""},
        {"the build tree", Manifest::None, Manifest::File, "build"},
        {"no fallback", Manifest::None, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        storage::testing::TempDir dir;
        const fs::path resources = make_base(dir / "resources", c.resources);
        std::optional<fs::path> build;
        // Left unset, this passes no fallback at all, which is different from a fallback without a
        // manifest.
        if (c.build_tree) build = make_base(dir / "build", *c.build_tree);
        MemoryLog log;
        auto found = companion_extension_folder(resources, build, log);
        if (c.found.empty()) {
            EXPECT_EQ(found, std::unexpected(plain_ui_error(text_row(texts::kTextRows, kMissing)))) << c.name;
        } else {
            // `build` is read only for cases that expect "build", and those always set it.
            const fs::path base = c.found == "resources" ? resources : *build;
            // Joined in one piece like kCompanionFolderName, so the separators in the two texts
            // agree.
            EXPECT_EQ(found, (base / "binaries/companion").string()) << c.name;
        }
        // Missing files are an answer for the person, not a failure to log.
        EXPECT_TRUE(log.lines().empty()) << c.name;
    }
}

// Whatever the build type, the program knows the sources it was built from.
TEST(CompanionFolder, TheBuildTreeFallbackIsFixedInEveryBuildType) {
    // The sources of the desktop program: the folder two above the commands' own.
    EXPECT_EQ(build_tree_companion_base(), fs::path(OSTREL_COMMAND_TESTS_DIR).parent_path().parent_path());
}

// The reason given for the missing resource folder goes to the log only; the person reads a
// general sentence.
TEST(CompanionFolder, NoResourceFolderIsATaskFailureLogged) {
    MemoryLog log;
    EXPECT_EQ(
        companion_extension_folder(std::unexpected(std::string("no executable")), std::nullopt, log),
        std::unexpected(UiError{"작업을 끝내지 못했습니다", false, std::nullopt, "codecs.task_failed"}));
    EXPECT_EQ(log.lines(), (std::vector<MemoryLog::Line>{{"runtime", "no executable"}}));
}

}  // namespace
}  // namespace ostrel::desktop::browser
