/*
 * Runs the engine without a real platform: the test moves time by stepping frames with Frames()
 * and by writing realClock_, which the backend reads afresh through a lambda.
 */
#pragma once
// A fresh headless engine per test: fixed 1/60 s step and a manual real clock.

#include <gtest/gtest.h>

#include <memory>

#include "platform/app/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"

namespace RolvexTest {

class HeadlessFixture : public ::testing::Test {
protected:
    HeadlessFixture()
        : backend_(1.0 / 60.0, [this] { return realClock_; }), engine_(std::make_unique<Nuvra::Platform::Engine>(backend_)) {
        Nuvra::Platform::Log::SetEcho(false);
    }
    ~HeadlessFixture() override {
        // The engine goes first, while echo is still off and the backend it refers to still
        // exists.
        engine_.reset();
        Nuvra::Platform::Log::SetEcho(true);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Step();
    }
    Nuvra::Platform::Engine& Engine() { return *engine_; }

    double realClock_ = 0.0;
    Nuvra::Platform::HeadlessBackend backend_;
    std::unique_ptr<Nuvra::Platform::Engine> engine_;
};

}  // namespace RolvexTest
