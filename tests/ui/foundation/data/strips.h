// Ids of the test strips (data/make_test_strips.py draws them).
#pragma once

#define IDB_TEST_STRIP32 30100
#define IDB_TEST_STRIP32_PREMULTIPLIED 30101
#define IDB_TEST_STRIP24 30102
#define IDB_TEST_STRIP24_SECOND 30103
#define IDB_TEST_STRIP4 30104
