#pragma once
// A process-wide settings store in a fresh temp directory for each progress test.

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

/// Points Settings::getInstance at a temp file for the test's lifetime.
class ProgressFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::Settings::setDefaultPath(dir.file("settings.db"));
        engine::Settings::resetInstance();
    }
    void TearDown() override {
        engine::Settings::resetInstance();
        engine::Settings::setDefaultPath("");
        engine::Log::setQuiet(false);
    }
    engine::Settings& store() { return engine::Settings::getInstance(); }
    /// A second connection to the same file: sees only what has been flushed.
    std::unique_ptr<engine::Settings> reopened() {
        engine::Settings::getInstance().waitForWrites(); // what was flushed has reached the file
        return engine::Settings::open(dir.file("settings.db"));
    }

    TempDirectory dir;
};
