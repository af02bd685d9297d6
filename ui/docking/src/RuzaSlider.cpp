#include "ui/docking/RuzaSlider.h"

#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNCREATE(CRuzaSlider, CRuzaBaseControlBar)

BEGIN_MESSAGE_MAP(CRuzaSlider, CRuzaBaseControlBar)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CRuntimeClass* CRuzaSlider::SliderRuntimeClass = RUNTIME_CLASS(CRuzaSlider);
CRuntimeClass* CRuzaSlider::SliderContainerManagerClass = RUNTIME_CLASS(CRuzaBarContainerManager);

CRuzaBaseControlBar* CRuzaSlider::GetFirstBar() const {
    if (m_pContainerManager == NULL)
        return NULL;
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_pContainerManager->GetFirstBar());
}

CRuzaSlider::CRuzaSlider() {
    Init(FALSE, NULL);
}

CRuzaSlider::~CRuzaSlider() {
    // A default slider owns its group's manager.
    if (m_bDefaultSlider)
        delete m_pContainerManager;
}

void CRuzaSlider::OnNcDestroy() {
    // The object goes with its window: the dock manager that lists the
    // slider (either list) forgets it first.
    RemoveControlBarFromFrame(this, FALSE, FALSE, FALSE, NULL);
    RemoveControlBarFromFrame(this, FALSE, FALSE, TRUE, NULL);
    if (m_pContainerManager != NULL) {
        if (m_bDefaultSlider) {
            delete m_pContainerManager;
        } else {
            m_pContainerManager->RemoveSlider(this);
        }
        m_pContainerManager = NULL;
    }
    CRuzaBaseControlBar::OnNcDestroy();
}

void CRuzaSlider::PostNcDestroy() {
    delete this;
}

void CRuzaSlider::Init(BOOL defaultSlider, CWnd* owner) {
    m_nID = -1;
    m_dwSliderStyle = 0;
    m_nWidth = 0;
    m_bCaptured = FALSE;
    m_pContainerManager = NULL;
    m_rectTrack.SetRectEmpty();
    m_rectDragBounds.SetRectEmpty();
    m_pWndTrack = NULL;
    m_bAutoHideMode = FALSE;
    m_nMinOffset = 0;
    m_nMaxOffset = 0;
    m_nStep = -1;
    m_bDefaultSlider = defaultSlider;
    m_pOwner = owner;
}

BOOL CRuzaSlider::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) {
    return CreateEx(0, style, rect, parent, id, context);
}

BOOL CRuzaSlider::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                           CCreateContext* /*context*/) {
    m_nID = (int)id;
    m_dwSliderStyle = style;
    const CRect area(rect);
    m_nWidth = (style & kStyleVertical) != 0 ? area.Width() : area.Height();
    const DWORD windowStyle = style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

    if (m_bDefaultSlider && m_pContainerManager == NULL) {
        m_pContainerManager =
            DYNAMIC_DOWNCAST(CRuzaBarContainerManager, SliderContainerManagerClass->CreateObject());
        if (m_pContainerManager == NULL)
            return FALSE;
        m_pContainerManager->Create(parent, this);
    }
    const CString className = GetGlobalData().RegisterWindowClass(_T("RuzaSlider"));
    if (CWnd::CreateEx(exStyle, className, NULL, windowStyle, rect, parent, id))
        return TRUE;
    if (m_bDefaultSlider) {
        delete m_pContainerManager;
        m_pContainerManager = NULL;
    }
    return FALSE;
}
