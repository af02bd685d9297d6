// What the look's tests share: a fixture that leaves the active look, the
// style statics and the system data as it found them, and helpers to make
// the look the active one.
#pragma once

#include "LookProbe.h"

#include "afx/app.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTagManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <gtest/gtest.h>

namespace lookstest {

class LookTest : public ::testing::Test {
protected:
    void SetUp() override {
        CRuzaVisualManager2007::CleanStyle();
        m_savedBits = GetGlobalData().bitsPerPixel;
        m_savedBlackContrast = GetGlobalData().isBlackHighContrast;
        m_savedModule = AfxGetResourceHandle();
    }
    void TearDown() override {
        GetGlobalData().bitsPerPixel = m_savedBits;
        GetGlobalData().isBlackHighContrast = m_savedBlackContrast;
        AfxSetResourceHandle(m_savedModule);
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::SetDefaultManager(NULL);
        CRuzaVisualManager2007::CleanStyle();
        LookProbe::m_clrBase = (COLORREF)-1;
        LookProbe::m_clrTarget = (COLORREF)-1;
        GetGlobalData().UpdateSysColors();
    }

    // Makes the probe the active look (it loads the stored style).
    static LookProbe* Activate() {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(LookProbe));
        return static_cast<LookProbe*>(CRuzaVisualManager::GetInstance());
    }
    static void ActivateOther() {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
        CRuzaVisualManager::GetInstance();
    }

    int m_savedBits = 32;
    BOOL m_savedBlackContrast = FALSE;
    HINSTANCE m_savedModule = NULL;
};

// The colour of the first glyph pixel of a state, drawn on white.
COLORREF GlyphColor(int state);

}  // namespace lookstest
