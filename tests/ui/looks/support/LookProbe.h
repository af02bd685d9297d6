// The Office 2007 look seen from the tests: its members by their place in
// a style text (section/element/value), and the load without a resource.
#pragma once

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTagManager.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/RuzaVisualManager2010.h"

#include <map>
#include <string>
#include <variant>

namespace lookstest {

// What a path of a style text sets: a colour, a renderer, a strip, an
// integer, a flag, a size, the tooltip record or a context-set record.
// A colour of the menu glyphs by its state.
struct GlyphState {
    int state;
};
// (BOOL is an int: flags and integers share one kind.)
using Member = std::variant<std::monostate, COLORREF*, CRuzaControlRenderer*, CRuzaToolBarImages*, int*,
                            CSize*, CBrush*, CPen*, GlyphState>;

class LookProbe : public CRuzaVisualManager2007 {
    DECLARE_DYNCREATE(LookProbe)
public:
    using CRuzaVisualManager2007::DrawNcCaptionButton;
    using CRuzaVisualManager2007::DrawNcCaptionBack;
    using CRuzaVisualManager2007::FillCaptionGradient;
    using CRuzaVisualManager2007::LoadStyleText;
    using CRuzaVisualManager2007::m_bLoaded;
    using CRuzaVisualManager2007::m_toolTip;
    using CRuzaVisualManager2007::m_ribbonCaches;
    using CRuzaVisualManager2007::m_clrRarelyUsedBackground;
    using CRuzaVisualManager2007::m_ribbon;
    using CRuzaVisualManager2007::m_grid;
    using CRuzaVisualManager2007::m_nMenuBorderSize;
    using CRuzaVisualManager2007::m_nType;
    using CRuzaVisualManager2007::m_szNcBtnSize;
    using CRuzaVisualManager2007::m_captionButtons;
    using CRuzaVisualManager2007::m_brHighlight;
    using CRuzaVisualManager2007::m_ActivateFlag;
    using CRuzaVisualManager2007::m_clrBase;
    using CRuzaVisualManager2007::m_clrTarget;
    using CRuzaVisualManager2007::m_tab;
    using CRuzaVisualManager2007::m_scrollBar;
    using CRuzaVisualManager2007::m_nPlannerDrawState;
    using CRuzaVisualManager2007::m_nPlannerDrawOption;

    // Reads a whole style text as the load does after finding the resource.
    void LoadText(const CString& text) {
        ResetStyle();
        CRuzaTagManager reader(text);
        LoadStyleText(reader);
    }

    // The member a path of a style text sets; monostate when unknown.
    Member Find(const std::string& path);

    // How many loads ran (each resets the style first).
    int m_nResets = 0;
    void ResetStyle() override {
        ++m_nResets;
        CRuzaVisualManager2007::ResetStyle();
    }
};

// The Office 2010 look seen the same way: its own paths beside the
// Office 2007 ones.
class LookProbe2010 : public CRuzaVisualManager2010 {
    DECLARE_DYNCREATE(LookProbe2010)
public:
    using CRuzaVisualManager2010::DrawNcCaptionButton;
    using CRuzaVisualManager2010::DrawNcCaptionBack;
    using CRuzaVisualManager2010::FillCaptionGradient;
    using CRuzaVisualManager2010::m_bLoaded;
    using CRuzaVisualManager2010::m_ribbonCaches;
    using CRuzaVisualManager2010::m_cacheRibbonPanelBack;
    using CRuzaVisualManager2010::m_clrRibbonBsTextActive;
    using CRuzaVisualManager2010::m_clrRibbonBsTextHighlighted;
    using CRuzaVisualManager2010::m_clrRibbonBsTextNormal;
    using CRuzaVisualManager2010::m_ctrlRibbonBtnMainTinted;
    using CRuzaVisualManager2010::m_ribbon;
    using CRuzaVisualManager2010::m_ctrlRibbonContextCategory2010;
    using CRuzaVisualManager2010::m_ctrlRibbonPanelBack;
    using CRuzaVisualManager2010::m_nType;
    using CRuzaVisualManager2010::m_RibbonBsSeparatorHorz;

    // Reads a whole style text as the load does after finding the resource.
    void LoadText(const CString& text) {
        ResetStyle();
        CRuzaTagManager reader(text);
        LoadStyleText(reader);
    }
    Member Find(const std::string& path);
};

}  // namespace lookstest
