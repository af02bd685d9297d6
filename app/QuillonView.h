// The wizard's one view: the banner, the file-list page and the repair page
// with their buttons, the instruction area, and the repair run over the
// listed files.
#pragma once

#include "afx/afx.h"
#include "afxext/controlsex.h"
#include "app/RepairRun.h"
#include "app/RichEditCtrlBold.h"
#include "ui/grid/RuzaGridCtrl.h"

class CPrintInfo;
class CRuzaGridRow;

class CQuillonView : public CView {
    DECLARE_DYNCREATE(CQuillonView)
public:
    CQuillonView();
    ~CQuillonView() override;

    // Pages of the wizard.
    static constexpr int kFileListPage = 0;
    static constexpr int kRepairPage = 1;

    // Control ids.
    static constexpr UINT kInstructionId = 300;
    static constexpr UINT kGridId = 500;
    // The file grid's saved layout: "RuzaGrid-0" below the workspace.
    static constexpr int kGridStateIndex = 0;
    static constexpr UINT kFileListId = 100;
    static constexpr UINT kRepairId = 59394;
    static constexpr UINT kSelectFilesId = 59395;
    static constexpr UINT kRemoveFilesId = 59396;
    static constexpr UINT kBackId = 59397;
    static constexpr UINT kStopId = 59398;
    static constexpr UINT kFinishId = 59399;
    // Menu commands handled here.
    static constexpr UINT kMenuSelectFiles = 57600;
    static constexpr UINT kMenuRemoveFiles = 57601;
    static constexpr UINT kMenuRepair = 57603;
    // Printing without the print dialog, and the preview of the page.
    static constexpr UINT kPrintDirect = 57608;
    static constexpr UINT kPrintPreview = 57609;

    // Columns of the repair grid.
    enum { kSourceColumn = 0, kStatusColumn = 1, kProgressColumn = 2, kTargetColumn = 3 };

    // Row colours of the repair grid: light blue, blue, green and red. The
    // light blue and the green are darkened just enough to read at 3:1 on
    // the rows' white (0xFF9393 and 0x00FF00 read at 2.7:1 and 1.4:1).
    static constexpr COLORREF kPendingColor = 0xFF8787;
    static constexpr COLORREF kProcessingColor = 0xFF0000;
    static constexpr COLORREF kDoneColor = 0x00AD00;
    static constexpr COLORREF kLinkColor = 0xFF0000;
    static constexpr COLORREF kFailedColor = 0x0000FF;

    // While the engine works, the repair grid is painted this often.
    static constexpr UINT_PTR kGridRefreshTimer = 1;
    static constexpr UINT kGridRefreshMs = 100;

    // The result buffer of the file selection starts this large (characters).
    static constexpr DWORD kInitialSelectBuffer = 1000000;

    void OnDraw(CDC* pDC) override;
    // The file grid takes the column layout saved at the last close, when
    // the application's workspace read state this program wrote (a layout
    // of a newer program, or none, leaves the grid's own).
    void OnInitialUpdate() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- state read by the frame, the run and tests
    int GetPage() const { return m_nPage; }
    BOOL IsBusy() const { return m_bBusy; }
    BOOL IsStopRequested() const { return m_runPump.bStop; }
    void RequestStop() { m_runPump.bStop = TRUE; }
    const CString& GetTargetFolder() const { return m_strTargetFolder; }
    // The run's work folder; empty outside a run.
    const CString& GetWorkFolder() const { return m_strWorkFolder; }
    // The files of the last run that were repaired and that failed.
    int GetRepairedCount() const { return m_nRepairedCount; }
    int GetFailedCount() const { return m_nFailedCount; }
    CMFCListCtrl& GetFileList() { return m_wndFileList; }
    CRuzaGridCtrl& GetGrid() { return m_wndGrid; }
    CRichEditCtrlBold& GetInstruction() { return m_wndInstruction; }
    // The page rasteriser: "Halvex.exe" beside the executable unless set.
    const CString& GetRasteriserPath() const { return m_strRasteriserPath; }
    void SetRasteriserPath(const CString& strPath) { m_strRasteriserPath = strPath; }

    // ---- pages
    void HideAllControls();
    void ShowPage();
    CString BrowseTargetFolder();
    // Empties the file list and lists the paths, in their order, that name
    // a ".pdf" file; warns once when one is a network path.
    void RefillFileList(const CStringArray& paths);
    // Adds the chosen files to `paths`, saying so for each one listed
    // already.
    void AddChosenFiles(CStringArray& paths, const CStringArray& chosen);

    // ---- drawing helpers
    void DrawBitmapAt(CDC* pDC, int x, int y, UINT nBitmapId);
    void StretchBitmapHorizontally(int xEnd, CDC* pDC, int xStart, UINT nBitmapId, int y);

protected:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnClose();
    // The file grid's column widths and order are saved with the workspace.
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnRepair();
    afx_msg void OnSelectFiles();
    afx_msg void OnRemoveFiles();
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnBack();
    afx_msg void OnStop();
    afx_msg void OnFinish();
    // The component layer's preview of what OnDraw paints.
    afx_msg void OnPrintPreview();
    afx_msg void OnUpdateFileCommands(CCmdUI* pCmdUI);
    afx_msg LRESULT OnQueryBusy(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrepareRepair(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRepairFiles(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAutoSelectFiles(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // ---- creation steps
    BOOL CreateButtons();
    BOOL CreateRepairGrid();
    // Selects the characters [nFirst, nEnd) of the instruction area and
    // toggles bold on them.
    void ToggleInstructionBold(long nFirst, long nEnd);
    void ShowInstructionFromTop();
    BOOL IsInLogoArea(CPoint point) const;
    // The focus to the page's next (or previous) control that takes it.
    void MoveFocusByTab(BOOL bBackward);

    // ---- file selection steps
    // Runs the open-file dialog, growing its buffer while it says it is too
    // small; appends the chosen paths (the dialog's texts, unchanged).
    BOOL AskForFiles(CStringArray& chosen);
    // Keeps the folder of the chosen files for the next file dialog.
    void RememberFileFolder(const CStringArray& chosen);
    // Copies the texts of the grid's selected cells (a tab between cells, a
    // line per row); FALSE when none is selected.
    BOOL CopyGridSelection();

    // ---- the repair run
    // One file of the run: FALSE when the run stops before the next.
    void RepairRow(CRuzaGridRow* pRow);
    // The engine's pass: TRUE when the repaired file was written whole.
    BOOL RunEngine(CRuzaGridRow* pRow, const CString& strSource, const CString& strRepaired, CString& strError);
    // The two image-based copies; a Stop lets them finish, a quit (the
    // program is to end) skips or cuts them short: FALSE then.
    BOOL RunImageStep(const CString& strSource, const CString& strRepaired);
    // One image-based copy: the rasteriser on a copy of `strInput`, then a
    // document of its page images at `strOutput`; FALSE when a quit cut it
    // short.
    BOOL WriteImageCopy(const CString& strInput, const CString& strOutput, HWND hwndOwner);
    void FinishRun();
    BOOL PumpAndAskStop();
    // The run's pump hands the wheel over the grid to the grid: TRUE when it
    // took the message.
    BOOL RouteGridWheel(MSG& msg);
    // While the engine works, a paint of the grid waits for the run's timer:
    // TRUE when it held the message back.
    BOOL HoldGridPaint(const MSG& msg);
    // A WM_QUIT came during the run: it stops, and the program ends after it.
    void OnRunQuit();
    // The grid painted on the run's timer, or as usual again.
    void SetGridQuiet(BOOL bQuiet);
    // Tab order and Alt keys of the page's controls.
    void OrderTabStops();
    BOOL PressButtonByKey(const MSG& msg);

    CMFCListCtrl m_wndFileList;
    CMFCButton m_btnRepair;
    CMFCButton m_btnBack;
    CMFCButton m_btnStop;
    CMFCButton m_btnFinish;
    CMFCButton m_btnSelectFiles;
    CMFCButton m_btnRemoveFiles;
    CImageList m_imlSystemIcons;
    CRuzaGridCtrl m_wndGrid;
    CRichEditCtrlBold m_wndInstruction;
    int m_nPage;
    BYTE m_bBusy;
    CString m_strTargetFolder;
    CString m_strWorkFolder;
    CString m_strRasteriserPath;
    BOOL m_bGridQuiet;
    BOOL m_bGridPaintHeld;
    // What the engine's callback and the rasteriser's wait use of the run.
    RunPumpContext m_runPump;
    BOOL m_bQuitAsked;
    BOOL m_bStopAsked;  // the Stop question is open
    int m_nRepairedCount;
    int m_nFailedCount;
    int m_nStoppedCount;       // the file in hand when a Stop came
    int m_nNotProcessedCount;  // the files a Stop left
    CString m_strLastFileFolder;  // where the file dialog opens; empty: the working folder
};
