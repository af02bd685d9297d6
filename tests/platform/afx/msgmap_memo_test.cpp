// Message maps searched again for the same window messages: the answer
// found before still holds, and a registered message whose number is set
// only after the first search still reaches its handler.
#include "afx/afx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

UINT g_lateMessage = 0;  // registered after the window has had messages

class CBaseMemo : public CWnd {
public:
    std::vector<CString> log;

protected:
    afx_msg LRESULT OnBaseUser(WPARAM, LPARAM) {
        log.push_back(_T("base user"));
        return 1;
    }
    afx_msg LRESULT OnLate(WPARAM wParam, LPARAM) {
        log.push_back(_T("late"));
        return (LRESULT)wParam + 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseMemo, CWnd)
    ON_MESSAGE(WM_USER + 1, &CBaseMemo::OnBaseUser)
    ON_REGISTERED_MESSAGE(g_lateMessage, &CBaseMemo::OnLate)
END_MESSAGE_MAP()

class CDerivedMemo : public CBaseMemo {
protected:
    afx_msg LRESULT OnDerivedUser(WPARAM, LPARAM) {
        log.push_back(_T("derived user"));
        return 2;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedMemo, CBaseMemo)
    ON_MESSAGE(WM_USER + 2, &CDerivedMemo::OnDerivedUser)
END_MESSAGE_MAP()

TEST(MessageMapMemo, RepeatedSearchesAnswerAsTheFirstAndLateNumbersStillMatch) {
    CBaseMemo base;
    CDerivedMemo derived;
    ASSERT_TRUE(base.CreateEx(0, AfxRegisterWndClass(0), _T("b"), WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    ASSERT_TRUE(derived.CreateEx(0, AfxRegisterWndClass(0), _T("d"), WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    const UINT late = ::RegisterWindowMessageW(L"MessageMapMemoLate");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        base.log.clear();
        derived.log.clear();
        EXPECT_EQ(base.SendMessage(WM_USER + 1), 1);
        EXPECT_EQ(base.SendMessage(WM_USER + 2), 0);  // the derived class's alone
        EXPECT_EQ(derived.SendMessage(WM_USER + 1), 1);
        EXPECT_EQ(derived.SendMessage(WM_USER + 2), 2);
        // Unknown until the variable holds its number.
        EXPECT_EQ(base.SendMessage(late, 4), round == 0 ? 0 : 5);
        EXPECT_EQ(derived.SendMessage(late, 6), round == 0 ? 0 : 7);
        const std::vector<CString> withLate{_T("base user"), _T("late")};
        EXPECT_EQ(base.log, round == 0 ? std::vector<CString>{_T("base user")} : withLate);
        const std::vector<CString> derivedLog =
            round == 0 ? std::vector<CString>{_T("base user"), _T("derived user")}
                       : std::vector<CString>{_T("base user"), _T("derived user"), _T("late")};
        EXPECT_EQ(derived.log, derivedLog);
        g_lateMessage = late;
    }
    g_lateMessage = 0;
    base.DestroyWindow();
    derived.DestroyWindow();
}

}  // namespace
