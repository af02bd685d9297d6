// The repair run of the wizard's view: the grid filled from the file list,
// then every file repaired on this thread while the engine's callback keeps
// the window responsive.
#include "app/DlgCustomMessage.h"
#include "app/ProgressItem.h"
#include "app/StatusItem.h"
#include "app/QuillonApp.h"
#include "app/QuillonView.h"
#include "app/RepairRun.h"
#include "app/RuzaGridURLItemEx.h"
#include "app/UseShGetFileInfo.h"
#include "app/WizardMessages.h"
#include "core/fs.h"
#include "core/sync.h"
#include "ole/imagecomponent.h"
#include "pdf/BrevantPdfParser.h"
#include "pdf/imagepdf/ClgAximage.h"
#include "pdf/imagepdf/ImagePdfWriter.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <thread>

namespace {

// " Back" and "Finish" in the third instruction text.
constexpr long kRunBoldBackFirst = 40, kRunBoldBackEnd = 45;
constexpr long kRunBoldFinishFirst = 86, kRunBoldFinishEnd = 92;
// The third instruction text after a Stop: one character shorter before
// " Back".
constexpr LPCWSTR kRunInstructionStopped = L"\nFile repair process was stopped. Click Back button to repair more "
                                           L"file(s) or \nclick Finish button to exit the software.";
constexpr long kRunStoppedShift = -1;

// The image-based copies' names: the repaired file's path and these.
constexpr LPCWSTR kImageCopySuffix1 = L"_Rep1.pdf";
constexpr LPCWSTR kImageCopySuffix2 = L"_Rep2.pdf";
// The status of a repaired file whose copies' names are too long.
constexpr LPCWSTR kDoneNameTooLong = L"Done (no image copies: file name too long)";
// After a Stop: the file in hand, a repaired file whose copies were cut
// short, and the files the run did not reach.
constexpr LPCWSTR kStatusStopped = L"Stopped";
constexpr LPCWSTR kDoneCopiesStopped = L"Done (image copies stopped)";
constexpr LPCWSTR kStatusNotProcessed = L"Not processed";

void RunSetCellText(CRuzaGridItem* pItem, LPCWSTR text) {
    if (pItem != NULL) pItem->SetValue(_variant_t(text), TRUE);
}

void RunSetRowColor(CRuzaGridRow* pRow, int nFirst, int nLast, COLORREF clr) {
    for (int i = nFirst; i <= nLast; ++i)
        if (CRuzaGridItem* pItem = pRow->GetItem(i)) pItem->SetTextColor(clr, TRUE);
}

// Whether the image-based copies are made of this source: a file on disk
// (not a folder, pipe, socket or device, whose copy could wait or never
// end), also one the engine refuses for its size.
bool IsImageStepSource(const CString& strSource) {
    const HANDLE hFile = ::CreateFileW(strSource, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    const bool bDisk = ::GetFileType(hFile) == FILE_TYPE_DISK;
    ::CloseHandle(hFile);
    return bDisk;
}

// Writes the image-based copy on a thread of its own while this thread
// dispatches its messages through `pump`: coding the pages takes seconds,
// in which the window paints, takes a Stop and a screen reader is answered.
// A quit ends the dispatching, not the copy, which is waited for and
// written whole. The pages only compute and write files;
// the control's interface is found through its window here, on the
// window's thread. What the writer throws is thrown here.
void WriteImagesAside(DClgAximage* pDialog, const CString& strOutput, const CString& strWorkFolder,
                      const std::function<BOOL()>& pump) {
    pDialog->m_ctlImage.GetControlDispatch();
    const HANDLE hDone = ::CreateEventW(NULL, TRUE, FALSE, NULL);
    if (hDone == NULL) {
        WriteImagesToPdf(pDialog, strOutput, CString(), CString(), strWorkFolder);
        return;
    }
    std::exception_ptr thrown;
    std::thread writer([&] {
        try {
            WriteImagesToPdf(pDialog, strOutput, CString(), CString(), strWorkFolder);
        } catch (...) {
            thrown = std::current_exception();
        }
        ::SetEvent(hDone);
    });
    for (;;) {
        const DWORD dwWait = ::MsgWaitForMultipleObjects(1, &hDone, FALSE, INFINITE, QS_ALLINPUT);
        if (dwWait == WAIT_OBJECT_0 || dwWait == WAIT_FAILED || pump()) break;
    }
    writer.join();
    ::CloseHandle(hDone);
    if (thrown) std::rethrow_exception(thrown);
}

// Whether a written image copy holds a page: its page tree, which ends just
// before the cross-reference table that "startxref" at its end names,
// counts them.
bool ImageCopyHasPages(const CString& strCopy) {
    CFile file;
    if (!file.Open(strCopy, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) return false;
    try {
        const ULONGLONG length = file.GetLength();
        std::string tail((size_t)(length < 64 ? length : 64), '\0');
        file.Seek((LONGLONG)(length - tail.size()), CFile::begin);
        tail.resize(file.Read(tail.data(), (UINT)tail.size()));
        const size_t at = tail.rfind("startxref");
        if (at == std::string::npos) return false;
        const ULONGLONG xref = std::strtoull(tail.c_str() + at + 9, nullptr, 10);
        if (xref == 0 || xref > length) return false;
        const ULONGLONG from = xref > 256 ? xref - 256 : 0;
        std::string tree((size_t)(xref - from), '\0');
        file.Seek((LONGLONG)from, CFile::begin);
        tree.resize(file.Read(tree.data(), (UINT)tree.size()));
        const size_t count = tree.rfind("/Count ");
        return count != std::string::npos && std::atol(tree.c_str() + count + 7) > 0;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace

LRESULT CQuillonView::OnPrepareRepair(WPARAM, LPARAM) {
    m_wndGrid.RemoveAll();
    m_btnBack.ShowWindow(SW_HIDE);
    m_btnRepair.ShowWindow(SW_HIDE);
    m_btnStop.ShowWindow(SW_SHOW);
    // The rows are built whole, then laid out and painted once.
    for (int i = 0; i < m_wndFileList.GetItemCount(); ++i) {
        const CString strPath = m_wndFileList.GetItemText(i, 0);
        CRuzaGridRow* pRow = m_wndGrid.CreateRow(m_wndGrid.GetColumnCount());
        pRow->ReplaceItem(kSourceColumn, new CStatusItem, FALSE, FALSE);
        pRow->ReplaceItem(kStatusColumn, new CStatusItem, FALSE, FALSE);
        CRuzaGridItem* pSource = pRow->GetItem(kSourceColumn);
        pSource->SetValue(_variant_t((LPCWSTR)strPath), FALSE);
        pSource->SetImage(CUseShGetFileInfo::GetIconIndex(strPath, TRUE), FALSE);
        for (int c = kSourceColumn; c <= kTargetColumn; ++c) pRow->GetItem(c)->SetTextColor(kPendingColor, FALSE);
        pRow->ReplaceItem(kProgressColumn, new CProgressItem, FALSE, FALSE);
        pRow->ReplaceItem(kTargetColumn, new CRuzaGridURLItemEx(m_strTargetFolder, m_strTargetFolder, 0), FALSE,
                          FALSE);
        auto* pLink = static_cast<CRuzaGridURLItemEx*>(pRow->GetItem(kTargetColumn));
        pLink->SetURL(CString());
        pLink->SetValue(_variant_t(L""), FALSE);
        pRow->GetItem(kStatusColumn)->SetValue(_variant_t(L"Pending.."), FALSE);
        for (int c = kSourceColumn; c <= kTargetColumn; ++c) pRow->GetItem(c)->AllowEdit(FALSE);
        m_wndGrid.AddRow(pRow, FALSE);
    }
    m_wndGrid.AdjustLayout();
    PostMessage(UM_RUN_REPAIR, 0, 0);
    return 1;
}

LRESULT CQuillonView::OnRepairFiles(WPARAM, LPARAM) {
    m_runPump.bStop = FALSE;
    m_bQuitAsked = FALSE;
    m_nRepairedCount = m_nFailedCount = m_nStoppedCount = m_nNotProcessedCount = 0;
    m_bBusy = TRUE;
    // A changed cell is painted when the run's pump paints, not at once.
    m_wndGrid.SetNoUpdateWindow(TRUE);
    SetTimer(kGridRefreshTimer, kGridRefreshMs, NULL);
    // One walk of the rows in their order (a look-up by index walks the list
    // from its head each time).
    const CRuzaGridRowList& rows = m_wndGrid.GetRows();
    POSITION pos = rows.GetHeadPosition();
    while (pos != NULL && !IsStopRequested()) {
        CRuzaGridRow* pRow = rows.GetNext(pos);
        if (pRow->GetItemCount() > kTargetColumn) RepairRow(pRow);
    }
    // The rows a Stop left say so.
    while (pos != NULL) {
        CRuzaGridRow* pRow = rows.GetNext(pos);
        if (pRow->GetItemCount() <= kTargetColumn || pRow->GetItem(kSourceColumn)->GetLabel().IsEmpty()) continue;
        RunSetCellText(pRow->GetItem(kStatusColumn), kStatusNotProcessed);
        ++m_nNotProcessedCount;
    }
    KillTimer(kGridRefreshTimer);
    m_wndGrid.SetNoUpdateWindow(FALSE);
    FinishRun();
    return 1;
}

void CQuillonView::SetGridQuiet(BOOL bQuiet) {
    if (m_bGridQuiet == bQuiet) return;
    m_bGridQuiet = bQuiet;
    // Painted as usual again, with what was held back.
    if (!bQuiet && m_bGridPaintHeld) m_wndGrid.Invalidate(FALSE);
    m_bGridPaintHeld = FALSE;
}

BOOL CQuillonView::HoldGridPaint(const MSG& msg) {
    if (!m_bGridQuiet || msg.message != WM_PAINT || msg.hwnd != m_wndGrid.GetSafeHwnd()) return FALSE;
    // The run's timer paints it; the grid stays shown and takes its input.
    // Validating takes a pending frame paint with it, and the timer paints
    // only the client: the frame (the grid just shown in the list's place)
    // is drawn now.
    m_wndGrid.SendMessage(WM_NCPAINT, 1, 0);
    m_wndGrid.ValidateRect(NULL);
    m_bGridPaintHeld = TRUE;
    return TRUE;
}

void CQuillonView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kGridRefreshTimer) {
        CView::OnTimer(nIDEvent);
        return;
    }
    if (!m_bGridQuiet || !m_bGridPaintHeld) return;
    m_bGridPaintHeld = FALSE;
    m_wndGrid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CQuillonView::PumpAndAskStop() {
    if (!DispatchPendingMessages(m_runPump.preDispatch)) OnRunQuit();
    return IsStopRequested();
}

void CQuillonView::OnRunQuit() {
    m_bQuitAsked = TRUE;
    RequestStop();
}

BOOL CQuillonView::RouteGridWheel(MSG& msg) {
    if (!m_bBusy || msg.message != WM_MOUSEWHEEL || m_wndGrid.GetSafeHwnd() == NULL) return FALSE;
    // The wheel goes to the focus: over the grid, the grid scrolls
    // whatever holds the focus.
    if (msg.hwnd == m_wndGrid.GetSafeHwnd()) return FALSE;
    CRect rectGrid;
    m_wndGrid.GetWindowRect(&rectGrid);
    if (!rectGrid.PtInRect(CPoint(msg.pt))) return FALSE;
    m_wndGrid.SendMessage(WM_MOUSEWHEEL, msg.wParam, msg.lParam);
    return TRUE;
}

void CQuillonView::RepairRow(CRuzaGridRow* pRow) {
    const CString strSource = pRow->GetItem(kSourceColumn)->GetLabel();
    if (strSource.IsEmpty()) return;
    // The run's own folder, made when first needed: the engine's work file
    // and notes of what the run makes elsewhere are kept there, where the
    // next start finds them should this process be killed.
    if (m_strWorkFolder.IsEmpty()) m_strWorkFolder = CreateWorkFolder(GetExecutableFolder());
    DWORD dwError = 0;
    CString strOutput = CreateOutputFolder(m_strTargetFolder, strSource, dwError);
    const CString strFolderNote = strOutput.IsEmpty() ? CString() : NoteRepairFolder(m_strWorkFolder, strOutput);
    // A folder that cannot be made lets the engine report the target.
    if (strOutput.IsEmpty()) strOutput = MakeUniqueFolderName(m_strTargetFolder, strSource);
    const CString strRepaired = strOutput + strSource.Mid(strSource.ReverseFind(L'\\'));
    RunSetRowColor(pRow, kSourceColumn, kTargetColumn, kProcessingColor);

    CString strError;
    const BOOL bRepaired = RunEngine(pRow, strSource, strRepaired, strError);
    // The image-based copies are made whatever the engine's result, also
    // after a Stop (the file in hand is finished), but not when the program
    // is to end, nor of a source that is no file on disk.
    const bool bImageStep = ::GetFileAttributesW(m_strRasteriserPath) != INVALID_FILE_ATTRIBUTES &&
                            IsImageStepSource(strSource);
    // Copies whose names the file system cannot hold are not attempted.
    const bool bNamesFit =
        FitsNameLimit(strRepaired + kImageCopySuffix1) && FitsNameLimit(strRepaired + kImageCopySuffix2);
    bool bCopiesStopped = bImageStep && bNamesFit && m_bQuitAsked;
    if (bImageStep && bNamesFit && !m_bQuitAsked) {
        if (m_strWorkFolder.IsEmpty()) m_strWorkFolder = CreateWorkFolder(GetExecutableFolder());
        if (!m_strWorkFolder.IsEmpty()) {
            RunSetCellText(pRow->GetItem(kStatusColumn), L"Step 5 of 5 ");
            bCopiesStopped = !RunImageStep(strSource, strRepaired);
        }
    }

    auto* pProgress = static_cast<CProgressItem*>(pRow->GetItem(kProgressColumn));
    auto* pLink = static_cast<CRuzaGridURLItemEx*>(pRow->GetItem(kTargetColumn));
    pLink->AllowEdit(FALSE);
    if (bRepaired) {
        pProgress->SetDone(TRUE);
        pProgress->Redraw();
        RunSetCellText(pLink, strOutput);
        pLink->SetURL(strOutput);
        RunSetCellText(pRow->GetItem(kStatusColumn), bCopiesStopped           ? kDoneCopiesStopped
                                                     : bImageStep && !bNamesFit ? kDoneNameTooLong
                                                                                : L"Done");
        RunSetRowColor(pRow, kSourceColumn, kProgressColumn, kDoneColor);
        ++m_nRepairedCount;
        pLink->SetTextColor(kLinkColor, TRUE);
    } else {
        RunSetCellText(pLink, L"");
        pLink->SetURL(CString());
        // The engine ends a stopped pass without a word.
        const bool bStopped = strError.IsEmpty() && IsStopRequested();
        RunSetCellText(pRow->GetItem(kStatusColumn), bStopped             ? CString(kStatusStopped)
                                                     : strError.IsEmpty() ? CString(L"Fail")
                                                                          : strError);
        RunSetRowColor(pRow, kSourceColumn, kTargetColumn, kFailedColor);
        ++(bStopped ? m_nStoppedCount : m_nFailedCount);
    }
    // A failure may leave its output folder empty (a success wrote a file);
    // only an empty folder is removed.
    if (!bRepaired) ::RemoveDirectoryW(strOutput);
    DropRepairNote(strFolderNote);
}

BOOL CQuillonView::RunEngine(CRuzaGridRow* pRow, const CString& strSource, const CString& strRepaired,
                             CString& strError) {
    CBrevantPdfParser* pParser = new CBrevantPdfParser;
    pParser->m_pfnCallback = &PumpMessages;
    pParser->m_pCallbackUser = &m_runPump;
    pParser->m_strWorkFolder = m_strWorkFolder;
    BOOL bResult = FALSE;
    bool bThrown = false;
    // The engine changes its cells many times a file and painting a cell
    // repaints the whole grid: while it works, the grid is painted on the
    // run's timer.
    SetGridQuiet(TRUE);
    try {
        bResult = RepairFile(pRow->GetItem(kStatusColumn), pParser, strSource, strRepaired,
                             pRow->GetItem(kProgressColumn), strError);
    } catch (CException* e) {
        TCHAR szText[512] = {0};
        if (e->GetErrorMessage(szText, 512) && szText[0] != 0) strError = szText;
        e->Delete();
        bThrown = true;
    } catch (const std::bad_alloc&) {
        strError = L"Out of memory";
        bThrown = true;
    } catch (...) {
        bThrown = true;
    }
    SetGridQuiet(FALSE);
    delete pParser;
    if (bThrown) {
        // Whatever the engine left of the target is not a repaired file.
        ::DeleteFileW(strRepaired);
        return FALSE;
    }
    return bResult;
}

BOOL CQuillonView::RunImageStep(const CString& strSource, const CString& strRepaired) {
    return WriteImageCopy(strSource, strRepaired + kImageCopySuffix1, GetSafeHwnd()) &&
           WriteImageCopy(strRepaired, strRepaired + kImageCopySuffix2, NULL);
}

BOOL CQuillonView::WriteImageCopy(const CString& strInput, const CString& strOutput, HWND hwndOwner) {
    // The hidden dialog hosts the image component by its class.
    static const bool s_bComponentRegistered = [] {
        TavRegisterImageComponent();
        return true;
    }();
    (void)s_bComponentRegistered;
    const CString strCopy = m_strWorkFolder + NewGuidName() + L".pdf";
    const CString strImages = m_strWorkFolder + NewGuidName() + L".pdf";
    // A Stop lets the file in hand finish; only a quit ends its copies.
    const auto pumpAndAskQuit = [this] {
        PumpAndAskStop();
        return m_bQuitAsked;
    };
    if (m_bQuitAsked) return FALSE;
    if (!::CopyFileW(strInput, strCopy, FALSE)) return TRUE;
    CString strFailure;
    const RasteriserEnd end =
        RunRasteriser(m_strRasteriserPath, strCopy, strImages, hwndOwner, pumpAndAskQuit, &strFailure);
    ::DeleteFileW(strCopy);
    // A file the rasteriser could not read is noted in the trace log; the
    // copy is simply not written.
    if (end == RasteriserEnd::Exited && !strFailure.IsEmpty())
        AfxTrace(L"%s not written: the page rasteriser could not read %s (%s)\n", (LPCWSTR)strOutput,
                 (LPCWSTR)strInput, (LPCWSTR)strFailure);
    const BOOL bWhole = end != RasteriserEnd::Stopped && !m_bQuitAsked;
    if (end == RasteriserEnd::Exited && bWhole) {
        CStringList names;
        ListFilesInFolder(names, strImages);
        if (!names.IsEmpty()) {
            DClgAximage* pDialog = new DClgAximage;
            if (pDialog->Create(DClgAximage::IDD, this)) {
                for (POSITION pos = names.GetHeadPosition(); pos != NULL;) {
                    const CString strImage = strImages + L"\\" + names.GetNext(pos);
                    AddImagePath(pDialog, strImage, strImage + L".jpeg");
                }
                // Its temporary JPEG files go to the run's folder too. A copy
                // that cannot be written (a full disk) is simply missing,
                // and so is one of no page; the run goes on.
                bool bWritten = false;
                try {
                    WriteImagesAside(pDialog, strOutput, m_strWorkFolder, pumpAndAskQuit);
                    bWritten = ImageCopyHasPages(strOutput);
                } catch (CException* e) {
                    e->Delete();
                } catch (...) {
                }
                if (!bWritten) ::DeleteFileW(strOutput);
                pDialog->DestroyWindow();
            }
            delete pDialog;
        }
    }
    DeleteFolderTree(strImages);
    return bWhole;
}

void CQuillonView::FinishRun() {
    if (!m_strWorkFolder.IsEmpty()) RemoveWorkFolder(m_strWorkFolder, GetExecutableFolder());
    m_strWorkFolder.Empty();
    m_btnFinish.ShowWindow(SW_SHOW);
    m_btnBack.ShowWindow(SW_SHOW);
    m_btnStop.ShowWindow(SW_HIDE);
    m_bBusy = FALSE;
    // The instruction no longer asks to wait while the message is up.
    const bool bStopped = IsStopRequested() != FALSE;
    const long nShift = bStopped ? kRunStoppedShift : 0;
    m_wndInstruction.SetWindowText(bStopped ? CString(kRunInstructionStopped) : g_strInstructionDone);
    m_wndInstruction.SetSel(kRunBoldBackFirst + nShift, kRunBoldBackEnd + nShift);
    m_wndInstruction.ToggleBold();
    m_wndInstruction.SetSel(kRunBoldFinishFirst + nShift, kRunBoldFinishEnd + nShift);
    m_wndInstruction.ToggleBold();
    ShowInstructionFromTop();
    // A run ended by a quit (the program is asked to end) leaves at once.
    if (!m_bQuitAsked) {
        CDlgCustomMessage dlg;
        dlg.m_strFolder = m_strTargetFolder;
        dlg.m_strText = CompletionText(m_nRepairedCount, m_nFailedCount,
                                       IsStopRequested() ? RunEnd::Stopped : RunEnd::Completed, m_nStoppedCount,
                                       m_nNotProcessedCount);
        dlg.DoModal();
    }
}
