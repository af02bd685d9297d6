/* Numbers the test dialog and its controls, the three radio buttons consecutively so that they
   form one range. */
#define IDD_TEST 100
#define IDC_LABEL 1000
#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_CHECK 1003
#define IDC_R1 1004
#define IDC_R2 1005
#define IDC_R3 1006
