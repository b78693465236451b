#include "platform/ScoreWriter.h"

// The browser build has one thread (no worker for the writer): a score is written as it is
// submitted. The files live in memory there, and reach the browser's storage after the frame, so
// the write does not wait for a disk.
ScoreWriter::ScoreWriter(engine::ScoreTable& table) : table_(table) {}

ScoreWriter::~ScoreWriter() = default;

void ScoreWriter::submit(const std::string& board, int64_t score) {
    table_.submit(board, score);
}

engine::ScoreTable& ScoreWriter::table() {
    return table_;
}
