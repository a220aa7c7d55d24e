// The engine carries a book reader but nothing opens the book: a book file
// in the working directory changes nothing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace fs = std::filesystem;

TEST(BookFile, IsNeverOpened) {
    char pattern[] = "/tmp/torvane-book-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path dir = pattern;
    // One entry for the start position: a2a3 with weight 1.
    const unsigned char entry[16] = {0x46, 0x3b, 0x96, 0x18, 0x16, 0x91, 0xfc, 0x9c,
                                     0x02, 0x10, 0x00, 0x01, 0, 0, 0, 0};
    std::ofstream(dir / "performance.bin", std::ios::binary).write(reinterpret_cast<const char*>(entry), 16);

    EngineProcess engine(TORVANE_EXECUTABLE, dir.string());
    engine.send("position startpos");
    engine.send("go movetime 200");
    std::vector<std::string> lines;
    EXPECT_TRUE(engine.wait_for("bestmove", 20000, &lines));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(20000), 0);
    fs::remove_all(dir);
    bool searched = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("ook"), std::string::npos) << line;
        searched = searched || line.rfind("info multipv", 0) == 0;
    }
    EXPECT_TRUE(searched);  // a book move would have been played at once
}
