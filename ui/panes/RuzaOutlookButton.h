// A button of an outlook bar pane: a large image above a wrapped label.
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaOutlookBarPane;

class CRuzaOutlookButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaOutlookButton)
    friend class CRuzaOutlookBarPane;

public:
    CRuzaOutlookButton();
    ~CRuzaOutlookButton() override = default;

    // Only a pane takes the button.
    BOOL CanBeDropped(CRuzaToolBar* pToolbar) override;
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    // The image index only: no command image is registered.
    void SetImage(int iImage) override { m_iImage = iImage; }

    CRuzaOutlookBarPane* GetParentPane() const { return m_pWndParentBar; }
    BOOL IsLabelFitting() const { return m_bIsWholeText; }
    CSize GetImageSize() const { return CSize(m_sizeImage.cx, m_sizeImage.cy); }

    CRuzaOutlookBarPane* m_pWndParentBar = NULL;

private:
    // Steps of the drawing: the image with its face (answers the face,
    // empty without an image; moves the label's top below it), the label.
    CRect DrawImageAndFace(CDC* pDC, const CRect& rect, const CRect& button, CRect& text, CRuzaToolBarImages* images,
                           BOOL horz, BOOL customize, BOOL highlighted);
    void DrawLabel(CDC* pDC, const CRect& text, BOOL highlighted);

    struct {
        int cx = 0;
        int cy = 0;
    } m_sizeImage;
    BOOL m_bIsWholeText = TRUE;
};
