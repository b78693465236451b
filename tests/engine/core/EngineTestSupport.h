#pragma once
// Shared helpers for engine tests: a clean Director per test and a renderer that records draw calls.

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

/// Resets the Director around each test and silences the log.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        director().reset();
        director().setRenderer(nullptr);
        director().setFrameSize({540, 960});
        director().setDesignResolutionSize(540, 960);
    }
    void TearDown() override {
        director().reset();
        director().setRenderer(nullptr);
        engine::Log::setQuiet(false);
    }
    static engine::Director& director() { return engine::Director::getInstance(); }
    /// Runs `count` frames of 1/60 s.
    static void runFrames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) director().mainLoop(dt);
    }
};

/// One drawTriangles call as the renderer saw it.
struct RecordedDraw {
    engine::Texture* texture = nullptr;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    engine::BlendMode blend = engine::BlendMode::Normal;
};

/// A renderer that keeps every draw call of the current frame; readPixels returns a solid frame.
class RecordingRenderer : public engine::Renderer {
  public:
    RecordingRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}
    int getOutputWidth() const override { return width_; }
    int getOutputHeight() const override { return height_; }
    void beginFrame(const engine::Color4B&) override {
        draws.clear();
        ++frames;
    }
    void drawTriangles(engine::Texture* texture, const engine::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, engine::BlendMode blend) override {
        draws.push_back(
            {texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount}, blend});
    }
    void endFrame() override {}
    std::vector<uint8_t> readPixels() override {
        return std::vector<uint8_t>(size_t(width_) * size_t(height_) * 4, 200);
    }
    void releaseTexture(engine::Texture*) override {}

    std::vector<RecordedDraw> draws;
    int frames = 0;

  private:
    int width_;
    int height_;
};
