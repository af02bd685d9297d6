// A test suite whose tests share one virtual X server of their own, started
// once for the suite (tests that draw in child processes on it).
#pragma once

#include "tools/xvfb/XvfbServer.h"

#include <gtest/gtest.h>

class SharedXvfbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!XvfbServer::Installed("Xvfb")) return;
        server = new XvfbServer;
        if (!server->Start()) {
            delete server;
            server = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (!XvfbServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/deps.sh installs it)";
        ASSERT_NE(server, nullptr) << "the virtual X server did not start";
    }
    static inline XvfbServer* server = nullptr;
};
