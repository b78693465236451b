/*
 * Submits scores to a table kept in a temporary database and reads them back as a best score or a
 * ranked list. A score becomes a row only when it beats its board's best, so a ranking shows
 * successive records, highest first. Boards are independent, in both their best score and their
 * row limit.
 */
#include "engine/storage/ScoreTable.h"
#include "engine/base/Log.h"
#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

using engine::ScoreTable;

TEST(ScoreTable, KeepsBestScoresPerBoardAcrossReopen) {
    TempDirectory dir;
    const std::string path = dir.file("scores.db");
    {
        auto table = ScoreTable::open(path);
        // Of 3, 7, 5, 7 the table stores 3 and 7: 5 is lower than the best and the second 7 merely
        // equals it.
        for (int score : {3, 7, 5, 7}) table->submit("conquest", score);
        table->submit("infinity", 1200);
        // The first score on a board counts even when negative, and quotes in the name must not
        // disturb the SQL.
        table->submit("it's \"odd\"", -4);
    }
    auto table = ScoreTable::open(path);
    EXPECT_EQ(table->best("conquest"), 7);
    EXPECT_EQ(table->best("infinity"), 1200);
    EXPECT_EQ(table->best("it's \"odd\""), -4);
    EXPECT_EQ(table->best("unknown"), std::nullopt);

    // Only the submissions that beat the best so far became rows.
    std::vector<ScoreTable::Entry> top = table->top("conquest", 3);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].score, 7);
    EXPECT_EQ(top[1].score, 3);
    EXPECT_GT(top[0].time, 0);
    EXPECT_TRUE(table->top("unknown", 5).empty());
}

TEST(ScoreTable, DropsScoresBelowTheKeptBest) {
    TempDirectory dir;
    auto table = ScoreTable::open(dir.file("scores.db"));
    // Rising scores make each submission a new row. With 20 more than the limit, scores 1 to 20
    // are dropped and 21 is the lowest left.
    for (int score = 1; score <= ScoreTable::kMaxPerBoard + 20; ++score) table->submit("infinity", score);
    table->submit("conquest", 1);
    std::vector<ScoreTable::Entry> kept = table->top("infinity", 1000);
    ASSERT_EQ(kept.size(), static_cast<size_t>(ScoreTable::kMaxPerBoard));
    EXPECT_EQ(kept.front().score, ScoreTable::kMaxPerBoard + 20);
    EXPECT_EQ(kept.back().score, 21);
    EXPECT_EQ(table->top("conquest", 10).size(), 1u); // other boards are untouched
}

TEST(ScoreTable, ASubmissionThatDoesNotBeatTheBestAddsNoRow) {
    TempDirectory dir;
    auto table = ScoreTable::open(dir.file("scores.db"));
    // Four visits to the planet page with nothing conquered: one row of 0, not four.
    for (int visit = 0; visit < 4; ++visit) EXPECT_EQ(table->submit("conquest", 0), visit == 0);
    EXPECT_TRUE(table->submit("conquest", 1));
    EXPECT_FALSE(table->submit("conquest", 1));
    std::vector<ScoreTable::Entry> rows = table->top("conquest", 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score, 1);
    EXPECT_EQ(rows[1].score, 0);
}
