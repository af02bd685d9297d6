/*
 * Maps a path of a style text, such as RIBBON/BACKSTAGE/TextActive, to a pointer to the member it
 * sets. Both lookups include the same table text; the 2010 one then lays its own entries over it
 * before it searches. An unknown path gives a default Member, which holds monostate. The 2010
 * entries point into the probe itself, so they hold only while that probe lives.
 */
#include "LookProbe.h"

namespace lookstest {

IMPLEMENT_DYNCREATE(LookProbe, CRuzaVisualManager2007)
IMPLEMENT_DYNCREATE(LookProbe2010, CRuzaVisualManager2010)

Member LookProbe::Find(const std::string& path) {
    static std::map<std::string, Member> table;
#include "LookProbeTable.inc"
    auto it = table.find(path);
    return it == table.end() ? Member() : it->second;
}

Member LookProbe2010::Find(const std::string& path) {
    static std::map<std::string, Member> table;
#include "LookProbeTable.inc"
    // The CONTEXT paths added below all lead into the set at index 0.
    CRuzaRibbonContextColorSet2010& set2010 = m_ctrlRibbonContextCategory2010[0];
    const std::map<std::string, Member> added = {
        {"RIBBON/CATEGORY/TAB_FRAME", &m_ctrlRibbonCategoryTabFrame},
        {"RIBBON/PANEL/BACK/FULL", &m_ctrlRibbonPanelBack},
        {"RIBBON/PANEL/BUTTONS/BUTTON_MINIMIZE_ICON", &m_RibbonBtnMinimizeIcon},
        {"RIBBON/PANEL/BUTTONS/BUTTON_GROUP_SEPARATOR", &m_ctrlRibbonBtnGroupSeparator},
        {"RIBBON/CONTEXT/CATEGORY/TAB/GLOW", &set2010.m_ctrlTabGlow},
        {"RIBBON/CONTEXT/CATEGORY/SEPARATOR", &set2010.m_ctrlSeparator},
        {"RIBBON/CONTEXT/CATEGORY/PANEL", &set2010.m_ctrlPanel},
        {"RIBBON/BACKSTAGE/PANEL_BACK", &m_ctrlRibbonBsPanelBack},
        {"RIBBON/BACKSTAGE/BUTTON_NORMAL", &m_ctrlRibbonBsBtnNormal},
        {"RIBBON/BACKSTAGE/BUTTON_VIEW", &m_ctrlRibbonBsBtnView},
        {"RIBBON/BACKSTAGE/BUTTON_VIEW_ICON", &m_RibbonBsBtnViewIcon},
        {"RIBBON/BACKSTAGE/BUTTON_LIST_ICON", &m_RibbonBsBtnListIcon},
        {"RIBBON/BACKSTAGE/SEPARATOR_HORZ", &m_RibbonBsSeparatorHorz},
        {"RIBBON/BACKSTAGE/SEPARATOR_VERT", &m_RibbonBsSeparatorVert},
        {"RIBBON/BACKSTAGE/BUTTON_PUSH", &m_ctrlRibbonBsBtnPush},
        {"RIBBON/BACKSTAGE/TextNormal", &m_clrRibbonBsTextNormal},
        {"RIBBON/BACKSTAGE/TextHighlighted", &m_clrRibbonBsTextHighlighted},
        {"RIBBON/BACKSTAGE/TextActive", &m_clrRibbonBsTextActive},
        {"RIBBON/BACKSTAGE/TextDisabled", &m_clrRibbonBsTextDisabled},
    };
    // The map is static but the added list is rebuilt on each call. Assigning through operator[]
    // replaces older entries, so these pointers belong to the object asked now.
    for (const auto& entry : added) table[entry.first] = entry.second;
    auto it = table.find(path);
    return it == table.end() ? Member() : it->second;
}

}  // namespace lookstest
