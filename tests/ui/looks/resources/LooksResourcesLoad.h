// A fixture that loads a style of our resources into the look probe and
// puts the look, the style and the system colours back after each test.
#pragma once

#include "LookProbe.h"

#include "afx/app.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <gtest/gtest.h>

namespace looksres {

using lookstest::LookProbe;
using lookstest::LookProbe2010;

class LooksResourcesLoadTest : public ::testing::Test {
protected:
    void TearDown() override {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::SetDefaultManager(NULL);
        CRuzaVisualManager2007::CleanStyle();
        GetGlobalData().UpdateSysColors();
    }
    // 0 blue, 1 black, 2 aqua, 3 silver.
    static lookstest::LookProbe* Load(int style) {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::GetInstance();
        CRuzaVisualManager2007::SetStyle(style);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(LookProbe));
        return static_cast<lookstest::LookProbe*>(CRuzaVisualManager::GetInstance());
    }
    // 0 blue, 1 silver, 2 black.
    static lookstest::LookProbe2010* Load2010(int style) {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::GetInstance();
        CRuzaVisualManager2010::SetStyle(style);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(LookProbe2010));
        return static_cast<lookstest::LookProbe2010*>(CRuzaVisualManager::GetInstance());
    }
};

}  // namespace looksres
