// The catalogue reads the manifest, copes with a missing one, and falls back to the placeholder.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteFolder.h"

namespace mw::test {
namespace {

TEST(SpriteCatalogTest, ReadsManifestLinesAndSkipsBadOnes) {
    // Fields run name, frames, width, height, pivot x and y, fps, loop. The bad line has "x" for
    // its width, and the last line ends in \r\n, which must not spoil its loop field.
    SpriteFolder folder(
        "beam_3 4 32 8 0.5 0 12.5 1\n"
        "# a comment\n"
        "\n"
        "broken 2 x 8 0.5 0.5 0 0\n"
        "coin 1 16 16 0.5 0.5 0 0\r\n");
    // Capture starts after the folder is set yet must see the complaint, so the manifest is read
    // on the first lookup.
    LogCapture log;
    const SpriteInfo& beam = SpriteCatalog::Get("beam_3");
    EXPECT_EQ(beam.frames, 4);
    EXPECT_EQ(beam.width, 32);
    EXPECT_EQ(beam.height, 8);
    EXPECT_FLOAT_EQ(beam.pivot.y, 0);
    EXPECT_FLOAT_EQ(beam.fps, 12.5f);
    EXPECT_TRUE(beam.loop);
    EXPECT_TRUE(SpriteCatalog::Has("coin"));
    EXPECT_EQ(SpriteCatalog::FramePath(beam, 2), folder.path().string() + "/beam_3_2.png");
    // Frame 9 of 4 is held to the last one, 3.
    EXPECT_EQ(SpriteCatalog::FramePath(beam, 9), folder.path().string() + "/beam_3_3.png");
    // A single-frame sprite has no frame number in its file name.
    EXPECT_EQ(SpriteCatalog::FramePath(SpriteCatalog::Get("coin"), 0), folder.path().string() + "/coin.png");
    // Comments and blank lines count towards the line number reported.
    EXPECT_EQ(log.Count("line 4 unreadable"), 1);
    EXPECT_FALSE(SpriteCatalog::Has("broken"));
}

TEST(SpriteCatalogTest, WithoutManifestFindsSpritesByFileName) {
    // With false no manifest is written, so sizes must come from the PNG headers and frame counts
    // from the numbered files.
    SpriteFolder folder("", false);
    folder.PngHeader("rock.png", 24, 20);
    folder.PngHeader("spark_0.png", 8, 8);
    folder.PngHeader("spark_1.png", 8, 8);
    folder.PngHeader("spark_2.png", 8, 8);
    LogCapture log;
    const SpriteInfo& rock = SpriteCatalog::Get("rock");
    EXPECT_EQ(log.Count("manifest not found"), 1);
    EXPECT_EQ(rock.frames, 1);
    EXPECT_EQ(rock.width, 24);
    EXPECT_EQ(rock.height, 20);
    const SpriteInfo& spark = SpriteCatalog::Get("spark");
    EXPECT_EQ(spark.frames, 3);
    EXPECT_GT(spark.fps, 0);
    // The second lookup must not log the missing manifest again.
    EXPECT_EQ(log.Count("manifest not found"), 1);
}

TEST(SpriteCatalogTest, PlaceholderIsTheMissingSpriteOrOneDrawnInCode) {
    {
        // Both folders get the same path, built from test name and process id, so this scope must
        // end, deleting the first, before the second is made.
        SpriteFolder folder("missing 1 12 12 0.5 0.5 0 0\n");
        const SpriteInfo& p = SpriteCatalog::Get("nothing_here");
        EXPECT_EQ(p.name, "missing");
        EXPECT_EQ(p.width, 12);
        EXPECT_FALSE(p.builtIn);
    }
    {
        SpriteFolder folder("coin 1 16 16 0.5 0.5 0 0\n");
        LogCapture log;
        const SpriteInfo& p = SpriteCatalog::Get("nothing_here");
        // A repeated lookup of the same unknown name adds no second log entry.
        SpriteCatalog::Get("nothing_here");
        EXPECT_EQ(p.name, "missing");
        EXPECT_TRUE(p.builtIn);
        EXPECT_EQ(log.Count("nothing_here"), 1);
    }
}

}  // namespace
}  // namespace mw::test
