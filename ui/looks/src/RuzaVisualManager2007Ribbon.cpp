// The RIBBON section of an Office 2007 style text and its defaults.
#include "ui/looks/RuzaVisualManager2007.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/src/StyleReader.h"

using looks2007::kUnset;
using looks2007::kUnsetLater;

using looks2007::StyleReader;

// Loads the RIBBON part of a style text into m_ribbon. SetRibbonDefaults first copies colours from
// m_text, m_edit and the global system data, so those groups must be filled before it runs.
// ParseStyleRibbon is the entry point: it looks up the top-level elements and hands the larger
// ones to helpers, each of which wraps the inner text in its own StyleReader and reads renderers,
// images and colours from it. Order matters, because the context colours start from the category
// and panel values read before them. Hyperlink colours are the exception and go to m_dialog.
void CRuzaVisualManager2007::SetRibbonDefaults() {
    const CRuzaSystemData& sys = GetGlobalData();
    m_ribbon.m_clrRibbonBarBtnText = m_text.m_clrToolBarBtnText;
    m_ribbon.m_clrRibbonBarBtnTextHighlighted = m_text.m_clrToolBarBtnTextHighlighted;
    m_ribbon.m_clrRibbonBarBtnTextDisabled = m_text.m_clrToolBarBtnTextDisabled;
    m_ribbon.m_clrRibbonPanelText = m_text.m_clrToolBarBtnText;
    m_ribbon.m_clrRibbonPanelTextHighlighted = m_text.m_clrToolBarBtnTextHighlighted;
    m_ribbon.m_clrRibbonPanelCaptionText = m_text.m_clrToolBarBtnText;
    m_ribbon.m_clrRibbonPanelCaptionTextHighlighted = m_text.m_clrToolBarBtnTextHighlighted;
    m_ribbon.m_clrRibbonCategoryText = m_text.m_clrMenuBarBtnText;
    m_ribbon.m_clrRibbonCategoryTextHighlighted = m_text.m_clrMenuBarBtnTextHighlighted;
    m_ribbon.m_clrRibbonCategoryTextDisabled = m_text.m_clrMenuBarBtnTextDisabled;
    // The edit fills come from the system colours, while the borders, the selection and the combo
    // button colours below follow the ordinary edit settings in m_edit.
    m_ribbon.m_clrRibbonEdit = sys.colorBarLight;
    m_ribbon.m_clrRibbonEditHighlighted = sys.colorWindow;
    m_ribbon.m_clrRibbonEditPressed = sys.colorWindow;
    m_ribbon.m_clrRibbonEditDisabled = sys.colorButtonFace;
    m_ribbon.m_clrRibbonEditBorder = m_edit.m_clrEditBorder;
    m_ribbon.m_clrRibbonEditBorderHighlighted = m_edit.m_clrEditBorderHighlighted;
    m_ribbon.m_clrRibbonEditBorderDisabled = m_edit.m_clrEditBorderDisabled;
    // The pressed border takes the highlighted edit border, so both states look alike until
    // ParseRibbonEdit reads a separate BorderPressed.
    m_ribbon.m_clrRibbonEditBorderPressed = m_edit.m_clrEditBorderHighlighted;
    m_ribbon.m_clrRibbonEditSelection = m_edit.m_clrEditSelection;
    m_ribbon.m_clrRibbonComboBtnStart = m_edit.m_clrComboBtnStart;
    m_ribbon.m_clrRibbonComboBtnFinish = m_edit.m_clrComboBtnFinish;
    m_ribbon.m_clrRibbonComboBtnBorder = m_edit.m_clrComboBtnBorder;
    m_ribbon.m_clrRibbonComboBtnStartHighlighted = m_edit.m_clrComboBtnStartHighlighted;
    m_ribbon.m_clrRibbonComboBtnFinishHighlighted = m_edit.m_clrComboBtnFinishHighlighted;
    m_ribbon.m_clrRibbonComboBtnBorderHighlighted = m_edit.m_clrComboBtnBorderHighlighted;
    m_ribbon.m_clrRibbonComboBtnStartDisabled = m_edit.m_clrComboBtnStartDisabled;
    m_ribbon.m_clrRibbonComboBtnFinishDisabled = m_edit.m_clrComboBtnFinishDisabled;
    m_ribbon.m_clrRibbonComboBtnBorderDisabled = m_edit.m_clrComboBtnBorderDisabled;
    m_ribbon.m_clrRibbonComboBtnStartPressed = m_edit.m_clrComboBtnStartPressed;
    m_ribbon.m_clrRibbonComboBtnFinishPressed = m_edit.m_clrComboBtnFinishPressed;
    m_ribbon.m_clrRibbonComboBtnBorderPressed = m_edit.m_clrComboBtnBorderPressed;
}

// Works on the inner text of CATEGORY. The tab text colours read here are the starting values in
// ParseRibbonContextSets, so this has to run before the CONTEXT element is handled.
void CRuzaVisualManager2007::ParseRibbonCategory(const CString& text) {
    StyleReader tags(text);
    tags.Renderer(_T("BACK"), m_ribbon.m_ctrlRibbonCategoryBack, _T("RB_CAT_BACK"));
    CString inner;
    // The tab renderer and its four text colours sit one level deeper than BACK and the
    // separators, hence the second reader. Without a TAB element none of them is touched here.
    if (tags.Element(_T("TAB"), inner)) {
        StyleReader tab(inner);
        tab.Renderer(_T("BUTTON"), m_ribbon.m_ctrlRibbonCategoryTab, _T("RB_CAT_TAB"));
        tab.Color(_T("TextNormal"), m_ribbon.m_clrRibbonCategoryText);
        tab.Color(_T("TextHighlighted"), m_ribbon.m_clrRibbonCategoryTextHighlighted);
        tab.Color(_T("TextActive"), m_ribbon.m_clrRibbonCategoryTextActive);
        tab.Color(_T("TextDisabled"), m_ribbon.m_clrRibbonCategoryTextDisabled);
    }
    tags.Renderer(_T("TAB_SEPARATOR"), m_ribbon.m_ctrlRibbonCategoryTabSep, _T("RB_CAT_TAB_SEP"));
    // This step gets the CATEGORY reader, not the TAB one, so it sees the same elements as the
    // calls around it.
    ParseRibbonCategoryAfterSeparator(tags);
    // Slot 0 takes the _L button and slot 1 the _R button. Code that indexes this array depends on
    // that order.
    tags.Renderer(_T("BUTTON_PAGE_L"), m_ribbon.m_ctrlRibbonCategoryBtnPage[0], _T("RB_BTN_PAGE_L"));
    tags.Renderer(_T("BUTTON_PAGE_R"), m_ribbon.m_ctrlRibbonCategoryBtnPage[1], _T("RB_BTN_PAGE_R"));
}

// Reads the inner text of BUTTONS, mostly from two tables that pair an element name with a
// resource name and a target renderer. The steps between the tables need more than a plain
// Renderer call, which is why there is not one single list. To add a plain button, add a row.
void CRuzaVisualManager2007::ParseRibbonButtons(const CString& text) {
    StyleReader tags(text);
    const double scale = GetGlobalData().GetImageScale();
    // The renderer pointer refers to a member of m_ribbon and owns nothing. The tables live only
    // for this call, so the pointers cannot outlast the manager.
    struct Entry {
        LPCTSTR element;
        LPCTSTR resource;
        CRuzaControlRenderer* renderer;
    };
    // Where a target is an array, the suffix picks the slot: _C goes to 0 and _M to 1 for the
    // group menus, _S to 0 and _B to 1 for the normal button. BUTTON_GROUPMENU_L_M, for example,
    // fills m_ctrlRibbonBtnGroupMenu_L[1].
    const Entry first[] = {
        {_T("BUTTON_GROUP_F"), _T("RB_BTN_GRP_F"), &m_ribbon.m_ctrlRibbonBtnGroup_F},
        {_T("BUTTON_GROUP_M"), _T("RB_BTN_GRP_M"), &m_ribbon.m_ctrlRibbonBtnGroup_M},
        {_T("BUTTON_GROUP_L"), _T("RB_BTN_GRP_L"), &m_ribbon.m_ctrlRibbonBtnGroup_L},
        {_T("BUTTON_GROUP_S"), _T("RB_BTN_GRP_S"), &m_ribbon.m_ctrlRibbonBtnGroup_S},
        {_T("BUTTON_GROUPMENU_F_C"), _T("RB_BTN_GRPMENU_F_C"), &m_ribbon.m_ctrlRibbonBtnGroupMenu_F[0]},
        {_T("BUTTON_GROUPMENU_F_M"), _T("RB_BTN_GRPMENU_F_M"), &m_ribbon.m_ctrlRibbonBtnGroupMenu_F[1]},
        {_T("BUTTON_GROUPMENU_M_C"), _T("RB_BTN_GRPMENU_M_C"), &m_ribbon.m_ctrlRibbonBtnGroupMenu_M[0]},
        {_T("BUTTON_GROUPMENU_M_M"), _T("RB_BTN_GRPMENU_M_M"), &m_ribbon.m_ctrlRibbonBtnGroupMenu_M[1]},
        {_T("BUTTON_GROUPMENU_L_C"), _T("RB_BTN_GRPMENU_L_C"), &m_ribbon.m_ctrlRibbonBtnGroupMenu_L[0]},
        {_T("BUTTON_GROUPMENU_L_M"), _T("RB_BTN_GRPMENU_L_M"), &m_ribbon.m_ctrlRibbonBtnGroupMenu_L[1]},
        {_T("BUTTON_NORMAL_S"), _T("RB_BTN_NORMAL_S"), &m_ribbon.m_ctrlRibbonBtn[0]},
        {_T("BUTTON_NORMAL_B"), _T("RB_BTN_NORMAL_B"), &m_ribbon.m_ctrlRibbonBtn[1]},
        {_T("BUTTON_DEFAULT"), _T("RB_BTN_DEF"), &m_ribbon.m_ctrlRibbonBtnDefault},
        {_T("BUTTON_DEFAULT_ICON"), _T("RB_BTN_DEF_ICON"), &m_ribbon.m_ctrlRibbonBtnDefaultIcon},
    };
    for (const Entry& entry : first) {
        tags.Renderer(entry.element, *entry.renderer, entry.resource);
    }
    tags.Images(_T("BUTTON_DEFAULT_IMAGE"), m_ribbon.m_RibbonBtnDefaultImage, _T("RB_BTN_DEF_IMAGE"));
    tags.Renderer(_T("BUTTON_DEFAULT_QAT"), m_ribbon.m_ctrlRibbonBtnDefaultQAT, _T("RB_BTN_DEF_QAT"));
    // The icon is a fallback: it is looked up only when BUTTON_DEFAULT_QAT did not leave a valid
    // renderer. The check must therefore follow that read. With a valid renderer, the icon member
    // stays as it was.
    if (!m_ribbon.m_ctrlRibbonBtnDefaultQAT.IsValid()) {
        tags.Renderer(_T("BUTTON_DEFAULT_QAT_ICON"), m_ribbon.m_ctrlRibbonBtnDefaultQATIcon, _T("RB_BTN_DEF_QAT_ICON"));
    }
    // The menu buttons use the same slots as the group menus above, _C in 0 and _M in 1.
    const Entry second[] = {
        {_T("BUTTON_MENU_H_C"), _T("RB_BTN_MENU_H_C"), &m_ribbon.m_ctrlRibbonBtnMenuH[0]},
        {_T("BUTTON_MENU_H_M"), _T("RB_BTN_MENU_H_M"), &m_ribbon.m_ctrlRibbonBtnMenuH[1]},
        {_T("BUTTON_MENU_V_C"), _T("RB_BTN_MENU_V_C"), &m_ribbon.m_ctrlRibbonBtnMenuV[0]},
        {_T("BUTTON_MENU_V_M"), _T("RB_BTN_MENU_V_M"), &m_ribbon.m_ctrlRibbonBtnMenuV[1]},
        {_T("BUTTON_CHECK"), _T("RB_BTN_CHECK"), &m_ribbon.m_ctrlRibbonBtnCheck},
        {_T("BUTTON_RADIO"), _T("RB_BTN_RADIO"), &m_ribbon.m_ctrlRibbonBtnRadio},
        {_T("BUTTON_PUSH"), _T("RB_BTN_PUSH"), &m_ribbon.m_ctrlRibbonBtnPush},
        {_T("BUTTON_GROUP"), _T("RB_BTN_GRP"), &m_ribbon.m_ctrlRibbonBtnGroup},
    };
    for (const Entry& entry : second) {
        tags.Renderer(entry.element, *entry.renderer, entry.resource);
    }
    // Scaling must come after the loop that fills these two renderers, since it works on what they
    // hold by then. Of the buttons read in this method, only the check and radio ones are resized.
    m_ribbon.m_ctrlRibbonBtnCheck.SmoothResize(scale);
    m_ribbon.m_ctrlRibbonBtnRadio.SmoothResize(scale);
    // The elements are named PNL but the resources PALETTE, so search for both when tracing one.
    // Slots 0, 1 and 2 hold the _T, _M and _B parts.
    tags.Renderer(_T("BUTTON_PNL_T"), m_ribbon.m_ctrlRibbonBtnPalette[0], _T("RB_BTN_PALETTE_T"));
    tags.Renderer(_T("BUTTON_PNL_M"), m_ribbon.m_ctrlRibbonBtnPalette[1], _T("RB_BTN_PALETTE_M"));
    tags.Renderer(_T("BUTTON_PNL_B"), m_ribbon.m_ctrlRibbonBtnPalette[2], _T("RB_BTN_PALETTE_B"));
    ParseRibbonButtonsEnd(tags);
}

// Reads the text colours that stand directly inside BUTTONS, using the reader ParseRibbonButtons
// has already opened. They replace the toolbar text colours that SetRibbonDefaults put in the same
// members.
void CRuzaVisualManager2007::ParseRibbonButtonsEnd(StyleReader& tags) {
    tags.Color(_T("TextNormal"), m_ribbon.m_clrRibbonBarBtnText);
    tags.Color(_T("TextHighlighted"), m_ribbon.m_clrRibbonBarBtnTextHighlighted);
    tags.Color(_T("TextDisabled"), m_ribbon.m_clrRibbonBarBtnTextDisabled);
}

// Expects a reader opened on the inner text of the panel's BACK element, not on PANEL itself.
// Context panels have their own pair of renderers, which ParseRibbonContext fills.
void CRuzaVisualManager2007::ParseRibbonPanelBack(StyleReader& back) {
    back.Renderer(_T("TOP"), m_ribbon.m_ctrlRibbonPanelBack_T, _T("RB_PNL_BACK_T"));
    back.Renderer(_T("BOTTOM"), m_ribbon.m_ctrlRibbonPanelBack_B, _T("RB_PNL_BACK_B"));
}

// Reads the edit field colours from EDIT itself and the combo button colours from its nested
// BUTTON. If BUTTON is absent it returns early and the combo button keeps the colours it had, such
// as those copied from m_edit.
void CRuzaVisualManager2007::ParseRibbonEdit(const CString& text) {
    StyleReader tags(text);
    tags.Color(_T("Normal"), m_ribbon.m_clrRibbonEdit);
    tags.Color(_T("Highlighted"), m_ribbon.m_clrRibbonEditHighlighted);
    tags.Color(_T("Disabled"), m_ribbon.m_clrRibbonEditDisabled);
    tags.Color(_T("Pressed"), m_ribbon.m_clrRibbonEditPressed);
    tags.Color(_T("BorderNormal"), m_ribbon.m_clrRibbonEditBorder);
    tags.Color(_T("BorderHighlighted"), m_ribbon.m_clrRibbonEditBorderHighlighted);
    tags.Color(_T("BorderDisabled"), m_ribbon.m_clrRibbonEditBorderDisabled);
    tags.Color(_T("BorderPressed"), m_ribbon.m_clrRibbonEditBorderPressed);
    tags.Color(_T("Selection"), m_ribbon.m_clrRibbonEditSelection);
    CString inner;
    if (!tags.Element(_T("BUTTON"), inner)) {
        return;
    }
    StyleReader button(inner);
    button.Color(_T("GradientStartNormal"), m_ribbon.m_clrRibbonComboBtnStart);
    button.Color(_T("GradientFinishNormal"), m_ribbon.m_clrRibbonComboBtnFinish);
    button.Color(_T("BtnBorderNormal"), m_ribbon.m_clrRibbonComboBtnBorder);
    // When an image is found for the button, the colours for the highlighted, disabled and pressed
    // states are not read and keep their earlier values. The three normal colours above are read
    // either way, so they must stay before this test.
    if (button.Renderer(_T("IMAGE"), m_ribbon.m_ctrlRibbonComboBoxBtn, _T("COMBOBOX_BTN"))) {
        return;
    }
    button.Color(_T("GradientStartHighlighted"), m_ribbon.m_clrRibbonComboBtnStartHighlighted);
    button.Color(_T("GradientFinishHighlighted"), m_ribbon.m_clrRibbonComboBtnFinishHighlighted);
    button.Color(_T("GradientStartDisabled"), m_ribbon.m_clrRibbonComboBtnStartDisabled);
    button.Color(_T("GradientFinishDisabled"), m_ribbon.m_clrRibbonComboBtnFinishDisabled);
    button.Color(_T("GradientStartPressed"), m_ribbon.m_clrRibbonComboBtnStartPressed);
    button.Color(_T("GradientFinishPressed"), m_ribbon.m_clrRibbonComboBtnFinishPressed);
    button.Color(_T("BtnBorderHighlighted"), m_ribbon.m_clrRibbonComboBtnBorderHighlighted);
    button.Color(_T("BtnBorderDisabled"), m_ribbon.m_clrRibbonComboBtnBorderDisabled);
    // The pressed border starts as a copy of the highlighted one, replacing the default taken from
    // m_edit. The line must stay after the highlighted border is read, so that the copy is
    // current, and before the BtnBorderPressed read, so that an explicit value wins.
    m_ribbon.m_clrRibbonComboBtnBorderPressed = m_ribbon.m_clrRibbonComboBtnBorderHighlighted;
    button.Color(_T("BtnBorderPressed"), m_ribbon.m_clrRibbonComboBtnBorderPressed);
}

// Handles the inner text of PANEL, including the nested BUTTONS and EDIT. The one string inner
// receives each element in turn, so a block has to finish with it before the next Element call.
void CRuzaVisualManager2007::ParseRibbonPanel(const CString& text) {
    StyleReader tags(text);
    CString inner;
    if (tags.Element(_T("BACK"), inner)) {
        StyleReader back(inner);
        ParseRibbonPanelBack(back);
    }
    if (tags.Element(_T("CAPTION"), inner)) {
        StyleReader caption(inner);
        caption.Renderer(_T("LAUNCH_BTN"), m_ribbon.m_ctrlRibbonBtnLaunch, _T("RB_BTN_LAUNCH"));
        caption.Images(_T("LAUNCH_ICON"), m_ribbon.m_RibbonBtnLaunchIcon, _T("RB_BTN_LAUNCH_ICON"));
        caption.Color(_T("TextNormal"), m_ribbon.m_clrRibbonPanelCaptionText);
        caption.Color(_T("TextHighlighted"), m_ribbon.m_clrRibbonPanelCaptionTextHighlighted);
        // The icon is resized inside the CAPTION block, right after it is read, so a text without
        // CAPTION causes no scaling of whatever the icon already holds.
        m_ribbon.m_RibbonBtnLaunchIcon.SmoothResize(GetGlobalData().GetImageScale());
    }
    tags.Images(_T("SEPARATOR"), m_ribbon.m_RibbonPanelSeparator, _T("RB_PNL_SEPARATOR"));
    tags.Renderer(_T("QAT"), m_ribbon.m_ctrlRibbonPanelQAT, _T("RB_PNL_QAT"));
    if (tags.Element(_T("BUTTONS"), inner)) {
        ParseRibbonButtons(inner);
    }
    if (tags.Element(_T("EDIT"), inner)) {
        ParseRibbonEdit(inner);
    }
    // These two colours belong to PANEL directly. ParseStyleRibbon copies them to the context
    // panel once this method has returned.
    tags.Color(_T("TextNormal"), m_ribbon.m_clrRibbonPanelText);
    tags.Color(_T("TextHighlighted"), m_ribbon.m_clrRibbonPanelTextHighlighted);
}

// Builds the coloured context category sets from a single description. The text gives the
// parameters and text colours once, and the loop at the end creates one set per colour, changing
// just the resource ID.
void CRuzaVisualManager2007::ParseRibbonContextSets(const CString& text) {
    StyleReader tags(text);
    CRuzaControlRendererParams back;
    CRuzaControlRendererParams tab;
    CRuzaControlRendererParams caption;
    CRuzaControlRendererParams buttonDefault;
    // The context text colours start from the ordinary category colours, and the caption from the
    // normal tab text. They are held in locals so that reading context values does not alter the
    // ordinary tabs.
    COLORREF clrTabText = m_ribbon.m_clrRibbonCategoryText;
    COLORREF clrTabHighlighted = m_ribbon.m_clrRibbonCategoryTextHighlighted;
    COLORREF clrTabActive = m_ribbon.m_clrRibbonCategoryTextActive;
    COLORREF clrCaptionText = m_ribbon.m_clrRibbonCategoryText;

    // Params only gathers the settings here. The renderers are created in the loop, because each
    // needs a resource ID that depends on the colour.
    tags.Params(_T("BACK"), back);
    CString inner;
    if (tags.Element(_T("TAB"), inner)) {
        StyleReader tabTags(inner);
        tabTags.Params(_T("BUTTON"), tab);
        ParseRibbonContextTabAfterButton(tabTags);
        tabTags.Color(_T("TextNormal"), clrTabText);
        tabTags.Color(_T("TextHighlighted"), clrTabHighlighted);
        tabTags.Color(_T("TextActive"), clrTabActive);
    }
    if (tags.Element(_T("CAPTION"), inner)) {
        StyleReader captionTags(inner);
        captionTags.Params(_T("BACK"), caption);
        captionTags.Color(_T("TextNormal"), clrCaptionText);
    }
    tags.Params(_T("BUTTON_DEFAULT"), buttonDefault);
    ParseRibbonContextAfterDefault(tags);

    // The position of a prefix is the index of its set in m_ctrlRibbonContextCategory, so
    // reordering the list would give sets the wrong images. Keep the number of entries equal to
    // kContextColors: with a larger constant the extra entries would be null pointers.
    static const LPCTSTR kColors[kContextColors] = {_T("RB_CTX_R_"), _T("RB_CTX_O_"), _T("RB_CTX_Y_"),
                                                    _T("RB_CTX_G_"), _T("RB_CTX_B_"), _T("RB_CTX_I_"),
                                                    _T("RB_CTX_V_")};
    for (int i = 0; i < kContextColors; ++i) {
        // For i = 0 the prefix is what MakeResourceID returns for RB_CTX_R_. Appending BTN_DEF,
        // CAT_TAB, CAT_CAPTION and CAT_BACK to it gives the four image IDs of that set.
        const CString prefix = MakeResourceID(kColors[i]);
        // The same four parameter objects serve every pass, so the IDs must be set before the
        // Create calls below. Otherwise a set would be created with the IDs of the previous
        // colour.
        buttonDefault.SetResourceID(prefix + _T("BTN_DEF"));
        tab.SetResourceID(prefix + _T("CAT_TAB"));
        caption.SetResourceID(prefix + _T("CAT_CAPTION"));
        back.SetResourceID(prefix + _T("CAT_BACK"));
        CRuzaRibbonContextColorSet& set = m_ribbon.m_ctrlRibbonContextCategory[i];
        set.m_ctrlBtnDefault.Create(buttonDefault, FALSE);
        set.m_ctrlCaption.Create(caption, FALSE);
        set.m_ctrlTab.Create(tab, FALSE);
        set.m_ctrlBack.Create(back, FALSE);
        // Each set receives the same four text colours; the style text has no separate text colour
        // per context colour here.
        set.m_clrCaptionText = clrCaptionText;
        set.m_clrTabText = clrTabText;
        set.m_clrTabTextHighlighted = clrTabHighlighted;
        set.m_clrTabTextActive = clrTabActive;
        // Runs last in the pass, when the standard members of set i are already filled, and gets
        // the same prefix to build further resource IDs.
        CreateRibbonContextSetExtra(i, prefix);
    }
}

// Reads the CONTEXT element: the coloured category sets, then the context panel, then the
// separator. ParseStyleRibbon must already have put the ordinary panel colours into the context
// panel members, since this method only reads replacements for them.
void CRuzaVisualManager2007::ParseRibbonContext(const CString& text) {
    StyleReader tags(text);
    CString inner;
    if (tags.Element(_T("CATEGORY"), inner)) {
        ParseRibbonContextSets(inner);
    }
    if (tags.Element(_T("PANEL"), inner)) {
        StyleReader panel(inner);
        // A second string is used for the children of PANEL, which keeps them apart from inner,
        // the text of PANEL itself.
        CString part;
        if (panel.Element(_T("BACK"), part)) {
            StyleReader back(part);
            back.Renderer(_T("TOP"), m_ribbon.m_ctrlRibbonContextPanelBack_T, _T("RB_CTX_PNL_BACK_T"));
            back.Renderer(_T("BOTTOM"), m_ribbon.m_ctrlRibbonContextPanelBack_B, _T("RB_CTX_PNL_BACK_B"));
        }
        if (panel.Element(_T("CAPTION"), part)) {
            StyleReader caption(part);
            caption.Color(_T("TextNormal"), m_ribbon.m_clrRibbonContextPanelCaptionText);
            caption.Color(_T("TextHighlighted"), m_ribbon.m_clrRibbonContextPanelCaptionTextHighlighted);
        }
        panel.Color(_T("TextNormal"), m_ribbon.m_clrRibbonContextPanelText);
        panel.Color(_T("TextHighlighted"), m_ribbon.m_clrRibbonContextPanelTextHighlighted);
    }
    tags.Renderer(_T("SEPARATOR"), m_ribbon.m_ctrlRibbonContextSeparator, _T("RB_CTX_SEPARATOR"));
}

// Reads the STATUS element: the pane button, the slider and the progress bar. Slider and progress
// bar are independent, and a missing one leaves its renderers untouched.
void CRuzaVisualManager2007::ParseRibbonStatus(const CString& text) {
    StyleReader tags(text);
    tags.Renderer(_T("PANE_BUTTON"), m_ribbon.m_ctrlRibbonBtnStatusPane, _T("RB_BTN_STATUS_PANE"));
    CString inner;
    if (tags.Element(_T("SLIDER"), inner)) {
        StyleReader slider(inner);
        // This list, kResources and m_ctrlRibbonSliderThumb run in parallel and must keep the same
        // order. For i = 3, THUMB_R is read with RB_SLIDER_THUMB_R into slot 3.
        static const LPCTSTR kThumbs[6] = {_T("THUMB"),   _T("THUMB_H"), _T("THUMB_T"),
                                           _T("THUMB_R"), _T("THUMB_V"), _T("THUMB_L")};
        static const LPCTSTR kResources[6] = {_T("RB_SLIDER_THUMB"),   _T("RB_SLIDER_THUMB_H"),
                                              _T("RB_SLIDER_THUMB_T"), _T("RB_SLIDER_THUMB_R"),
                                              _T("RB_SLIDER_THUMB_V"), _T("RB_SLIDER_THUMB_L")};
        for (int i = 0; i < 6; ++i) {
            slider.Renderer(kThumbs[i], m_ribbon.m_ctrlRibbonSliderThumb[i], kResources[i]);
        }
        slider.Renderer(_T("PLUS"), m_ribbon.m_ctrlRibbonSliderBtnPlus, _T("RB_SLIDER_BTN_PLUS"));
        slider.Renderer(_T("MINUS"), m_ribbon.m_ctrlRibbonSliderBtnMinus, _T("RB_SLIDER_BTN_MINUS"));
        // Scaling waits until all thumbs and both buttons have been read, and stays inside the
        // SLIDER block so that it does not run when nothing was read.
        const double scale = GetGlobalData().GetImageScale();
        for (CRuzaControlRenderer& thumb : m_ribbon.m_ctrlRibbonSliderThumb) {
            thumb.SmoothResize(scale);
        }
        m_ribbon.m_ctrlRibbonSliderBtnMinus.SmoothResize(scale);
        m_ribbon.m_ctrlRibbonSliderBtnPlus.SmoothResize(scale);
    }
    if (tags.Element(_T("PROGRESS"), inner)) {
        StyleReader progress(inner);
        progress.Renderer(_T("BACK"), m_ribbon.m_ctrlRibbonProgressBack, _T("RB_PROGRESS_BACK"));
        progress.Renderer(_T("NORMAL"), m_ribbon.m_ctrlRibbonProgressNormal, _T("RB_PROGRESS_NORMAL"));
        progress.Renderer(_T("NORMAL_EXT"), m_ribbon.m_ctrlRibbonProgressNormalExt, _T("RB_PROGRESS_NORMAL_EXT"));
        progress.Renderer(_T("INFINITY"), m_ribbon.m_ctrlRibbonProgressInfinity, _T("RB_PROGRESS_INFINITY"));
        // Ties each vertical progress renderer to the horizontal one that can stand in for it.
        // Both pointers refer to members of m_ribbon and own nothing.
        struct Pair {
            LPCTSTR element;
            LPCTSTR resource;
            CRuzaControlRenderer* vertical;
            CRuzaControlRenderer* horizontal;
        };
        // The horizontal renderers must be read before this table is processed, because their
        // parameters are the source for any vertical part the text does not supply.
        const Pair pairs[] = {
            {_T("BACK_V"), _T("RB_PROGRESS_BACK_V"), &m_ribbon.m_ctrlRibbonProgressBackV, &m_ribbon.m_ctrlRibbonProgressBack},
            {_T("NORMAL_V"), _T("RB_PROGRESS_NORMAL_V"), &m_ribbon.m_ctrlRibbonProgressNormalV, &m_ribbon.m_ctrlRibbonProgressNormal},
            {_T("NORMAL_EXT_V"), _T("RB_PROGRESS_NORMAL_EXT_V"), &m_ribbon.m_ctrlRibbonProgressNormalExtV,
             &m_ribbon.m_ctrlRibbonProgressNormalExt},
            {_T("INFINITY_V"), _T("RB_PROGRESS_INFINITY_V"), &m_ribbon.m_ctrlRibbonProgressInfinityV,
             &m_ribbon.m_ctrlRibbonProgressInfinity},
        };
        for (const Pair& pair : pairs) {
            progress.Renderer(pair.element, *pair.vertical, pair.resource);
            // The choice is made part by part. If BACK_V gives no valid renderer,
            // m_ctrlRibbonProgressBackV is created from the parameters of m_ctrlRibbonProgressBack
            // and then rotated, while a valid NORMAL_V in the same text is used as it is.
            if (!pair.vertical->IsValid()) {
                pair.vertical->Create(pair.horizontal->GetParams(), FALSE);
                pair.vertical->Rotate(FALSE);
            }
        }
    }
}

// Reads the key tip background and two text colours, filling in a colour that is still kUnset. The
// tooltip settings are one source for that, so m_toolTip should be filled before this runs.
void CRuzaVisualManager2007::ParseRibbonKeyTip(const CString& text) {
    StyleReader tags(text);
    tags.Renderer(_T("BACK"), m_ribbon.m_ctrlRibbonKeyTip, _T("RB_KEYTIP_BACK"));
    // Remembers that the normal text fell back to the system colour, because the disabled text is
    // then chosen differently below.
    BOOL systemColor = FALSE;
    tags.Color(_T("TextNormal"), m_ribbon.m_clrRibbonKeyTipTextNormal);
    // The sources are tried in order: a colour already set or read from the text, then the tooltip
    // text colour if tooltip parameters exist and contain one, and last the system's tooltip text
    // colour.
    if (m_ribbon.m_clrRibbonKeyTipTextNormal == kUnset) {
        if (m_toolTip.m_bToolTipParams && m_toolTip.m_ToolTipParams.m_clrText != kUnset) {
            m_ribbon.m_clrRibbonKeyTipTextNormal = m_toolTip.m_ToolTipParams.m_clrText;
        } else {
            m_ribbon.m_clrRibbonKeyTipTextNormal = ::GetSysColor(COLOR_INFOTEXT);
            systemColor = TRUE;
        }
    }
    tags.Color(_T("TextDisabled"), m_ribbon.m_clrRibbonKeyTipTextDisabled);
    // With system text the disabled colour is the system gray. Otherwise it is mixed from the
    // normal text and the window colour, so the normal colour has to be settled first. A text that
    // sets only TextNormal therefore gets a disabled shade derived from its own colour.
    if (m_ribbon.m_clrRibbonKeyTipTextDisabled == kUnset) {
        m_ribbon.m_clrRibbonKeyTipTextDisabled =
            systemColor ? GetGlobalData().colorGrayText
                        : CRuzaDrawManager::MixColors(m_ribbon.m_clrRibbonKeyTipTextNormal, GetGlobalData().colorWindow, 50);
    }
}

// Returns FALSE for an empty text and changes nothing. For any other text it returns TRUE, even if
// none of the elements is found, so the result does not tell whether something was read.
// SetRibbonDefaults belongs before this call, as it would overwrite colours read here.
BOOL CRuzaVisualManager2007::ParseStyleRibbon(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    CString inner;
    if (tags.Element(_T("CATEGORY"), inner)) {
        ParseRibbonCategory(inner);
    }
    if (tags.Element(_T("PANEL"), inner)) {
        ParseRibbonPanel(inner);
    }
    // Context panels start with the colours of the ordinary panel. The copy must stay between the
    // two blocks: before PANEL it would pick up old values, and after CONTEXT it would wipe out
    // the context colours just read. It runs even when neither element is present.
    m_ribbon.m_clrRibbonContextPanelText = m_ribbon.m_clrRibbonPanelText;
    m_ribbon.m_clrRibbonContextPanelTextHighlighted = m_ribbon.m_clrRibbonPanelTextHighlighted;
    m_ribbon.m_clrRibbonContextPanelCaptionText = m_ribbon.m_clrRibbonPanelCaptionText;
    m_ribbon.m_clrRibbonContextPanelCaptionTextHighlighted = m_ribbon.m_clrRibbonPanelCaptionTextHighlighted;
    if (tags.Element(_T("CONTEXT"), inner)) {
        ParseRibbonContext(inner);
    }
    tags.Renderer(_T("MAIN_BUTTON"), m_ribbon.m_RibbonBtnMain, _T("RB_BTN_MAIN"));
    // Resized only if there is a valid renderer after the read.
    if (m_ribbon.m_RibbonBtnMain.IsValid()) {
        m_ribbon.m_RibbonBtnMain.SmoothResize(GetGlobalData().GetImageScale());
    }
    // MAIN is a sibling of MAIN_BUTTON, not its parent. It describes the panel and the buttons on
    // it, while the main button itself is read above.
    if (tags.Element(_T("MAIN"), inner)) {
        StyleReader main(inner);
        main.Color(_T("Bkgnd"), m_ribbon.m_clrRibbonMainPanelBkgnd);
        main.Renderer(_T("BACK"), m_ribbon.m_ctrlRibbonMainPanel, _T("RB_PNL_MAIN"));
        main.Renderer(_T("BORDER"), m_ribbon.m_ctrlRibbonMainPanelBorder, _T("RB_PNL_MAIN_BRD"));
        main.Renderer(_T("BUTTON"), m_ribbon.m_ctrlRibbonBtnMainPanel, _T("RB_BTN_PNL_MAIN"));
    }
    // Receives the top-level reader, so it can look up further elements beside MAIN and CAPTION.
    ParseRibbonAfterMain(tags);
    if (tags.Element(_T("CAPTION"), inner)) {
        StyleReader caption(inner);
        caption.Renderer(_T("QA"), m_ribbon.m_ctrlRibbonCaptionQA, _T("RB_CAPTION_QA"));
        caption.Renderer(_T("QA_GLASS"), m_ribbon.m_ctrlRibbonCaptionQA_Glass, _T("RB_CAPTION_QA_GLASS"));
    }
    if (tags.Element(_T("STATUS"), inner)) {
        ParseRibbonStatus(inner);
    }
    if (tags.Element(_T("BORDERS"), inner)) {
        StyleReader borders(inner);
        borders.Renderer(_T("QAT"), m_ribbon.m_ctrlRibbonBorder_QAT, _T("RB_BRD_QAT"));
        borders.Renderer(_T("FLOATY"), m_ribbon.m_ctrlRibbonBorder_Floaty, _T("RB_BRD_FLOATY"));
        borders.Renderer(_T("PANEL"), m_ribbon.m_ctrlRibbonBorder_Panel, _T("RB_BRD_PNL"));
    }
    // The fallback colours for key tips are worked out inside this call too, so they are applied
    // only when the text has a KEYTIP element.
    if (tags.Element(_T("KEYTIP"), inner)) {
        ParseRibbonKeyTip(inner);
    }
    if (tags.Element(_T("HYPERLINK"), inner)) {
        // These colours are part of the ribbon text but are stored in m_dialog, so look there and
        // not in m_ribbon when changing them.
        StyleReader link(inner);
        link.Color(_T("Inactive"), m_dialog.m_clrRibbonHyperlinkInactive);
        link.Color(_T("Active"), m_dialog.m_clrRibbonHyperlinkActive);
        link.Color(_T("StatusbarInactive"), m_dialog.m_clrRibbonStatusbarHyperlinkInactive);
        link.Color(_T("StatusbarActive"), m_dialog.m_clrRibbonStatusbarHyperlinkActive);
    }
    return TRUE;
}
