/*
 * Checks that ScoreWriter, which queues submitted scores for a ScoreTable it does not own, has
 * written them before table() lets a caller read and before its destructor ends.
 */
#include "platform/ScoreWriter.h"

#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

using engine::ScoreTable;

TEST(ScoreWriter, ReadsSeeEveryScoreSubmittedBefore) {
    TempDirectory dir;
    auto table = ScoreTable::open(dir.file("scores.db"));
    ScoreWriter writer(*table);
    for (int score = 1; score <= 50; ++score) writer.submit("conquest", score);
    writer.submit("infinity", 1200);
    EXPECT_EQ(writer.table().best("conquest"), 50);
    EXPECT_EQ(writer.table().best("infinity"), 1200);
    EXPECT_EQ(writer.table().top("conquest", 100).size(), 50u);
}

TEST(ScoreWriter, ScoresStillQueuedAreWrittenBeforeItGoes) {
    TempDirectory dir;
    const std::string path = dir.file("scores.db");
    {
        auto table = ScoreTable::open(path);
        // Declared after the table and so destroyed before it, while the table can still take the
        // remaining scores.
        ScoreWriter writer(*table);
        for (int score : {3, 9, 4}) writer.submit("conquest", score);
    }
    EXPECT_EQ(ScoreTable::open(path)->best("conquest"), 9);
}
