// Resource and command ids of the sample program.
#define IDR_SAMPLE 128
#define IDD_NAME 129
#define IDC_NAME 1001
#define IDC_SAMPLE_EDIT 1002
#define ID_FILE_NAME 0x8001
