// The calculator's state, arithmetic, number entry, display text and keys.
// Its items, layout and painting are in RuzaCalculatorLayout.cpp.
#include "ui/controls/RuzaCalculator.h"

#include "core/archive.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/foundation/RuzaImageResampling.h"
#include "ui/foundation/RuzaWindowGuard.h"

#include <cmath>
#include <cstdio>

// Runs an arithmetic and scientific calculator as a popup toolbar, on its own or attached to a
// host edit. Clicks and keys meet in OnClick: PreTranslateMessage hands key messages to
// ProcessKey, which finds the matching button and clicks it. A number being typed lives as text in
// m_strDisplay and is parsed into m_dValue; a computed value goes the other way, through
// FormatValue. m_bNewNumber, m_bAfterEquals and m_bError decide how the next key is taken, while
// m_dOperand and m_nPendingOp hold the half-finished operation. With a host edit, the equals key
// passes the result on and closes the parent.
IMPLEMENT_SERIAL(CRuzaCalculator, CRuzaPopupMenuBar, 1)

CMap<UINT, UINT, CString, LPCTSTR> CRuzaCalculator::m_CommandNames(10);

namespace {
constexpr UINT kCalcSetMessageString = 0x0362;  // WM_SETMESSAGESTRING
constexpr UINT kCalcIdleMessage = 0xE001;       // AFX_IDS_IDLEMESSAGE
constexpr double kCalcPi = 3.141592653589793;

struct CalcCommandName {
    UINT id;
    LPCTSTR text;
};
// Digit buttons carry command id 0 and are told apart by GetDigit, so they have no entry here.
constexpr CalcCommandName kCalcCommandNames[] = {
    {1, _T("CE")},   {2, _T("C")},     {3, _T("MC")},   {4, _T("MR")},   {5, _T("M+")},   {6, _T("+")},
    {7, _T("-")},    {8, _T("*")},     {9, _T("/")},    {10, _T("+/-")}, {11, _T(".")},   {12, _T("Sqrt")},
    {13, _T("%")},   {14, _T("=")},    {15, _T("1/x")}, {16, _T("<-")},  {50, _T("Sin")}, {51, _T("Cos")},
    {52, _T("Tan")}, {53, _T("X^2")},  {54, _T("X^3")}, {55, _T("Exp")}, {56, _T("10^x")}, {57, _T("Ln")},
    {58, _T("Log")}, {59, _T("Pi")},
};

// "%lf" of the text; 0.0 when nothing parses.
double ParseCalcNumber(const CString& text) {
    double value = 0.0;
    // swscanf takes wide text, so this needs a Unicode build. It stops at the first character that
    // doesn't fit and keeps what came before it.
    if (swscanf((LPCTSTR)text, L"%lf", &value) != 1) return 0.0;
    return value;
}
}  // namespace

CRuzaCalculator::CRuzaCalculator()
    : m_dValue(0.0),
      m_dOperand(0.0),
      m_dMemory(0.0),
      m_nPendingOp(0),
      m_nCommandId(0),
      m_pHostEdit(NULL),
      m_nVertMargin(3),
      m_nHorzMargin(3),
      m_bNewNumber(TRUE),
      m_bError(FALSE),
      m_bAfterEquals(FALSE),
      m_nRows(5),
      m_nColumns(5),
      m_lstUserCommands(10),
      m_lstFunctionCommands(10) {
    InitState();
}

// The delegated constructor has already formatted 0.0, so InitState runs a second time to format
// the value passed in.
CRuzaCalculator::CRuzaCalculator(double value, UINT commandId, CRuzaEdit* hostEdit) : CRuzaCalculator() {
    m_dValue = value;
    m_nCommandId = commandId;
    m_pHostEdit = hostEdit;
    InitState();
}

CRuzaCalculator::~CRuzaCalculator() = default;

// Leaves m_dValue alone, which lets the constructor set it beforehand; the closing FormatValue
// turns it into display text. The format has to be set before that call. The host edit, the
// command id and the command lists are not touched either.
void CRuzaCalculator::InitState() {
    m_bLocked = TRUE;
    m_nPendingOp = 0;
    m_nVertMargin = m_nHorzMargin = 3;
    m_dOperand = 0.0;
    m_dMemory = 0.0;
    m_bNewNumber = TRUE;
    m_bError = FALSE;
    m_bAfterEquals = FALSE;
    m_nRows = m_nColumns = 5;
    m_strFormat = _T("%.16lf");
    InitCommandNames();
    FormatValue();
}

void CRuzaCalculator::InitCommandNames() {
    // The map is static and shared by all calculators, so only the first call fills it.
    if (!m_CommandNames.IsEmpty()) return;
    for (const CalcCommandName& name : kCalcCommandNames) m_CommandNames.SetAt(name.id, name.text);
}

CString CRuzaCalculator::GetCommandName(UINT id) {
    // Fills the map on demand, so the lookup doesn't depend on an earlier call; an unknown id
    // gives an empty string.
    InitCommandNames();
    CString text;
    if (!m_CommandNames.Lookup(id, text)) text.Empty();
    return text;
}

// ---------------------------------------------------------------- configuration

void CRuzaCalculator::SetValue(double value) {
    m_dValue = value;
    Show();
}

// The format is handed to CString::Format with a single double, so it needs exactly one
// floating-point conversion. FormatValue still trims the outcome: with %.2lf, 2.5 is formatted as
// 2.50 and shown as 2.5.
void CRuzaCalculator::SetDisplayFormat(LPCTSTR format) {
    m_strFormat = format != NULL ? format : _T("");
    Show();
    RedrawAll();
}

void CRuzaCalculator::SetFunctionCommands(const CList<UINT, UINT>& ids) {
    m_lstFunctionCommands.RemoveAll();
    for (POSITION pos = ids.GetHeadPosition(); pos != NULL;) m_lstFunctionCommands.AddTail(ids.GetNext(pos));
    // Without a window only the list is stored; there is no layout or painting to bring up to
    // date.
    if (GetSafeHwnd() == NULL) return;
    RebuildButtons();
    AdjustLocations();
    RedrawAll();
}

void CRuzaCalculator::SetUserCommands(const CStringList& texts) {
    m_lstUserCommands.RemoveAll();
    for (POSITION pos = texts.GetHeadPosition(); pos != NULL;) m_lstUserCommands.AddTail(texts.GetNext(pos));
    if (GetSafeHwnd() == NULL) return;
    RebuildButtons();
    AdjustLocations();
    RedrawAll();
}

void CRuzaCalculator::RedrawAll() {
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- display

void CRuzaCalculator::FormatValue() {
    const double limit = IntegerPower(10.0, 22);
    // Fixed notation would run to more than twenty digits here, so larger magnitudes switch to the
    // exponent form. A NaN fails this comparison, takes the other branch and is caught by the
    // finite check below.
    if (std::fabs(m_dValue) > limit) {
        m_strDisplay.Format(_T("%le"), m_dValue);
    } else {
        m_strDisplay.Format(m_strFormat, m_dValue);
        // Zeros are trimmed only behind a decimal point, so a format without decimals keeps 100
        // whole. With the default format 0.5 comes out with sixteen decimals and shrinks to 0.5,
        // while 3 shrinks to "3." and then loses the point as well.
        if (m_strDisplay.Find(_T('.')) >= 0) {
            while (!m_strDisplay.IsEmpty() && m_strDisplay[m_strDisplay.GetLength() - 1] == _T('0'))
                m_strDisplay.Truncate(m_strDisplay.GetLength() - 1);
            if (!m_strDisplay.IsEmpty() && m_strDisplay[m_strDisplay.GetLength() - 1] == _T('.'))
                m_strDisplay.Truncate(m_strDisplay.GetLength() - 1);
        }
    }
    // Every non-finite value is an error, whatever text the formatter
    // wrote for it (a positive NaN matches none of the runtime's markers).
    if (!std::isfinite(m_dValue) || m_strDisplay.Find(_T("#INF")) >= 0 || m_strDisplay.Find(_T("#IND")) >= 0 ||
        m_strDisplay.Find(_T("#NAN")) >= 0) {
        m_bError = TRUE;
        UpdateDisplay();
    }
}

// The error text replaces only what is shown; m_strDisplay keeps its own text.
CString CRuzaCalculator::GetShownText() const { return m_bError ? CString(_T("Error")) : m_strDisplay; }

void CRuzaCalculator::UpdateDisplay() {
    // FormatValue can lead here from the constructor, before there are items or a window, so each
    // half checks for what it needs. Item 0 is expected to be the display.
    if (GetCount() > 0) {
        if (auto* display = DYNAMIC_DOWNCAST(CCalculatorDisplay, GetButton(0))) {
            display->m_strText = GetShownText();
            display->m_bMemoryMark = m_dMemory != 0.0;
        }
    }
    if (GetSafeHwnd() != NULL) RedrawWindow(m_rectDisplay, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaCalculator::ReadDisplay() { m_dValue = ParseCalcNumber(m_strDisplay); }

// ---------------------------------------------------------------- arithmetic

void CRuzaCalculator::ApplyPendingOperation() {
    switch (m_nPendingOp) {
    case idAdd: m_dValue = m_dOperand + m_dValue; break;
    // After an equals the roles swap: m_dValue is the last result and m_dOperand the number to
    // repeat. For 10 - 3 = the first equals gives 10 - 3 = 7, and a second one gives 7 - 3 = 4.
    // Division swaps the same way, so its zero check moves to the other variable.
    case idSubtract: m_dValue = m_bAfterEquals ? m_dValue - m_dOperand : m_dOperand - m_dValue; break;
    case idMultiply: m_dValue = m_dOperand * m_dValue; break;
    case idDivide:
        if (m_bAfterEquals) {
            if (m_dOperand == 0.0) SetError();
            else m_dValue = m_dValue / m_dOperand;
        } else {
            if (m_dValue == 0.0) SetError();
            else m_dValue = m_dOperand / m_dValue;
        }
        break;
    default: break;
    }
}

void CRuzaCalculator::OnDigit(int digit) {
    if (m_bError) return;
    if (m_bNewNumber) {
        m_dValue = 0.0;
        m_strDisplay = _T("0");
        m_bNewNumber = FALSE;
    }
    // A lone zero is replaced rather than extended, so 0 followed by 7 reads 7, not 07.
    if (m_strDisplay == _T("0")) m_strDisplay.Empty();
    CString text;
    text.Format(_T("%d"), digit);
    m_strDisplay += text;
    ReadDisplay();
    // The typed text is shown as it stands. Running it through FormatValue would trim it, and 0.0
    // on the way to 0.05 would collapse to 0.
    UpdateDisplay();
}

BOOL CRuzaCalculator::OnClick(CRuzaToolbarButton* item) {
    auto* button = DYNAMIC_DOWNCAST(CCalculatorButton, item);
    if (button == NULL) return FALSE;
    const UINT id = button->m_nCommandId;
    // In the error state other buttons are swallowed: TRUE reports the click as handled, but
    // nothing changes.
    if (m_bError && id != idClearEntry && id != idClear) return TRUE;

    if (id >= kFirstUserCommand) {
        OnUserCommandButton(id);
        return TRUE;
    }
    // Any key other than equals ends the repeat mode, so the next operation takes its operands in
    // the normal order again.
    if (id != idResult) m_bAfterEquals = FALSE;
    if (id == 0 && button->GetDigit() >= 0) {
        OnDigit(button->GetDigit());
        return TRUE;
    }

    switch (id) {
    case idClear:
        m_dOperand = 0.0;
        m_nPendingOp = 0;
        // C also drops the pending operation, while CE drops only the entry: 5 + 3 CE 4 = gives 9.
        // Neither one touches the memory.
        [[fallthrough]];
    case idClearEntry:
        m_dValue = 0.0;
        m_strDisplay = _T("0");
        m_bError = FALSE;
        m_bNewNumber = TRUE;
        m_bAfterEquals = FALSE;
        break;
    case idMemClear:
        m_dMemory = 0.0;
        UpdateDisplay();
        return TRUE;
    case idMemRead: m_dValue = m_dMemory; break;
    case idMemAdd:
        ApplyPendingOperation();
        m_dMemory += m_dValue;
        m_bNewNumber = TRUE;
        break;
    case idAdd:
    case idSubtract:
    case idMultiply:
    case idDivide:
        // Operators chain from left to right without precedence: 2 + 3 * 4 = works out 5 first and
        // ends at 20. If no number was typed since the last operator, nothing is computed and the
        // new operator simply replaces the old one.
        if (!m_bNewNumber) {
            ApplyPendingOperation();
            Show();
        }
        m_nPendingOp = (int)id;
        m_dOperand = m_dValue;
        m_bNewNumber = TRUE;
        return TRUE;
    case idSign:
        m_dValue = -m_dValue;
        m_bNewNumber = TRUE;
        break;
    case idPoint:
        // A point that opens a number starts it as "0."; a second point in the same number is
        // ignored. The value needs no parsing here, because a trailing point doesn't change it.
        if (m_bNewNumber) {
            m_dValue = 0.0;
            m_strDisplay = _T("0.");
            m_bNewNumber = FALSE;
        }
        if (m_strDisplay.Find(_T('.')) < 0) m_strDisplay += _T(".");
        UpdateDisplay();
        return TRUE;
    case idResult: OnResult(); return TRUE;
    case idBackspace:
        // Only a number being typed can be shortened; a computed result stays whole.
        if (m_bError || m_bNewNumber) return TRUE;
        if (m_strDisplay.GetLength() < 2)
            m_strDisplay = _T("0");
        else
            m_strDisplay.Truncate(m_strDisplay.GetLength() - 1);
        ReadDisplay();
        UpdateDisplay();
        return TRUE;
    default:
        ApplyFunction(id);
        break;
    }
    Show();
    return TRUE;
}

// A command button of the application's: the pending operation applied
// first, the command run by the host edit (or the calculator's own
// handler), a new number after.
void CRuzaCalculator::OnUserCommandButton(UINT id) {
    ApplyPendingOperation();
    Show();
    if (m_pHostEdit != NULL) {
        // The host's handler may destroy this calculator, so no member may be used after the call
        // until the guard has been asked.
        const CRuzaWindowGuard guard(this);
        m_pHostEdit->OnCalculatorUserCommand(this, id);
        if (!guard.IsAlive()) return;
    } else {
        OnUserCommand(id);
    }
    m_bNewNumber = TRUE;
    Show();
}

// The functions of the value shown (square root, percent, reciprocal and
// the scientific keys); a value outside a function's domain is an error.
void CRuzaCalculator::ApplyFunction(UINT id) {
    switch (id) {
    case idSqrt:
        if (m_dValue < 0.0) {
            SetError();
        } else {
            m_dValue = std::sqrt(m_dValue);
            m_bNewNumber = TRUE;
        }
        break;
    case idPercent:
        // Percent is taken of the left operand: 200 + 10 % puts 20 in m_dValue, and equals then
        // gives 220. With no operand stored the result is 0.
        m_dValue = m_dValue * m_dOperand / 100.0;
        Show();
        m_bNewNumber = TRUE;
        break;
    case idReciprocal:
        if (m_dValue == 0.0) {
            SetError();
        } else {
            m_dValue = 1.0 / m_dValue;
            m_bNewNumber = TRUE;
        }
        break;
    // The trigonometric functions take radians, so 90 is not a right angle. This and the following
    // cases have no range check; an overflow to infinity, as from 10^x of 400, becomes an error in
    // FormatValue.
    case idSin: m_dValue = std::sin(m_dValue); m_bNewNumber = TRUE; break;
    case idCos: m_dValue = std::cos(m_dValue); m_bNewNumber = TRUE; break;
    case idTan: m_dValue = std::tan(m_dValue); m_bNewNumber = TRUE; break;
    case idSquare: m_dValue = IntegerPower(m_dValue, 2); m_bNewNumber = TRUE; break;
    case idCube: m_dValue = IntegerPower(m_dValue, 3); m_bNewNumber = TRUE; break;
    case idExp: m_dValue = std::exp(m_dValue); m_bNewNumber = TRUE; break;
    case idPow10: m_dValue = std::pow(10.0, m_dValue); m_bNewNumber = TRUE; break;
    case idLn:
    case idLog:
        // Only zero is caught here. A negative value gives a NaN, which FormatValue turns into the
        // error state.
        if (m_dValue == 0.0) {
            SetError();
        } else {
            m_dValue = id == idLn ? std::log(m_dValue) : std::log10(m_dValue);
            m_bNewNumber = TRUE;
        }
        break;
    case idPi:
        m_dValue = kCalcPi;
        m_bNewNumber = TRUE;
        break;
    default: break;
    }
}

// Completes the pending operation. The typed number is saved first because ApplyPendingOperation
// overwrites m_dValue; it then becomes the operand for a repeated equals. When nothing new was
// typed, the operand already in place is kept.
void CRuzaCalculator::OnResult() {
    const double typed = m_dValue;
    ApplyPendingOperation();
    if (!m_bNewNumber) m_dOperand = typed;
    m_bNewNumber = TRUE;
    m_bAfterEquals = TRUE;
    if (m_pHostEdit == NULL || m_bError) {
        Show();
        return;
    }
    // The text has to be current before it is compared with the host's, and formatting can itself
    // raise the error, in which case the host keeps its text and the popup stays open.
    FormatValue();
    if (m_bError) {
        UpdateDisplay();
        return;
    }
    if (m_pHostEdit->GetSafeHwnd() != NULL) {
        CString current;
        m_pHostEdit->GetWindowText(current);
        // An unchanged text is not written again, so OnAfterUpdate runs only for a real change.
        if (current != m_strDisplay) {
            const CRuzaWindowGuard guard(this);
            m_pHostEdit->SetWindowText(m_strDisplay);
            if (!guard.IsAlive()) return;
            // Setting the text can run other handlers, so both this object and the host pointer
            // are checked again before use.
            if (m_pHostEdit != NULL) m_pHostEdit->OnAfterUpdate();
            if (!guard.IsAlive()) return;
        }
    }
    // The popup closes once this click's handling has unwound: closing it
    // here would delete the bar under the toolbar's button-up handler.
    PostCloseToParent();
}

void CRuzaCalculator::PostCloseToParent() {
    CWnd* parent = GetParent();
    if (parent != NULL && parent->GetSafeHwnd() != NULL) parent->PostMessage(WM_CLOSE);
}

// SendMessage returns only after the parent has handled WM_CLOSE, and this object may be gone by
// then. Callers must return at once without touching members.
void CRuzaCalculator::CloseParent() {
    CWnd* parent = GetParent();
    if (parent != NULL && parent->GetSafeHwnd() != NULL) parent->SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------- keys

BOOL CRuzaCalculator::ProcessKey(UINT key, BOOL virtualKey) {
    if (m_pHostEdit != NULL && key == VK_ESCAPE) {
        CloseParent();
        return TRUE;
    }
    const BOOL ctrlDown = ::GetAsyncKeyState(VK_CONTROL) < 0;
    for (int i = 0; i < GetCount(); ++i) {
        auto* button = DYNAMIC_DOWNCAST(CCalculatorButton, GetButton(i));
        // Virtual key codes and characters overlap: 0x2E is VK_DELETE in WM_KEYDOWN but a point in
        // WM_CHAR. A button therefore matches only the kind of message it was set up for.
        if (button == NULL || button->m_bIsVirtualKey != virtualKey) continue;
        // A zero key is refused, since it would match any button whose key or alternate key is
        // zero.
        if (key == 0 || (button->m_nKey != key && button->m_nAltKey != key)) continue;
        // Ctrl is checked only for buttons that require it; the others match whether it is held or
        // not.
        if (button->m_bIsCtrl && !ctrlDown) continue;
        OnClick(button);
        return TRUE;
    }
    return FALSE;
}

BOOL CRuzaCalculator::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_CHAR || pMsg->message == WM_KEYDOWN) {
        if (ProcessKey((UINT)pMsg->wParam, pMsg->message == WM_KEYDOWN)) return TRUE;
    }
    // With a host edit the calculator acts as a popup: a mouse press outside it, a context menu
    // request or a system key closes it and is swallowed. This is held back while a command is
    // being sent.
    if (m_pHostEdit != NULL && !IsSendingCommand()) {
        switch (pMsg->message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            // The casts keep the sign, as coordinates can be negative, for instance left of or
            // above the target window.
            CPoint point((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
            // The point is in the target window's client coordinates.
            if (pMsg->hwnd != GetSafeHwnd()) {
                ::ClientToScreen(pMsg->hwnd, &point);
                ScreenToClient(&point);
            }
            CRect client;
            GetClientRect(&client);
            if (!client.PtInRect(point)) {
                CloseParent();
                return TRUE;
            }
            break;
        }
        case WM_CONTEXTMENU:
        case WM_SYSKEYDOWN: CloseParent(); return TRUE;
        default: break;
        }
    }
    return CRuzaToolBar::PreTranslateMessage(pMsg);
}

// The argument is ignored: whichever button is concerned, the owner gets the message for the
// calculator's own command id, or the idle message when that id is -1.
void CRuzaCalculator::ShowCommandMessageString(UINT) {
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    if (owner == NULL || owner->GetSafeHwnd() == NULL) return;
    owner->SendMessage(kCalcSetMessageString, m_nCommandId == (UINT)-1 ? kCalcIdleMessage : m_nCommandId);
}

void CRuzaCalculator::Serialize(CArchive& ar) {
    CRuzaToolBar::Serialize(ar);
    // The buttons are rebuilt and laid out after the base class has read its data. Value, operand
    // and memory are not archived here.
    if (ar.IsLoading()) {
        RebuildButtons();
        AdjustLocations();
    }
}

// Command id 0 means a search by digit, so FindButton(0, 7) looks for the 7 key; with any other id
// the digit is ignored. Gives NULL when nothing matches.
CCalculatorButton* CRuzaCalculator::FindButton(UINT commandId, int digit) const {
    for (int i = 0; i < GetCount(); ++i) {
        auto* button = DYNAMIC_DOWNCAST(CCalculatorButton, GetButton(i));
        if (button == NULL) continue;
        if (commandId == 0 ? button->GetDigit() == digit : button->m_nCommandId == commandId) return button;
    }
    return NULL;
}
