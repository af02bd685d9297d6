// Linked into every test program of the sanitizer build. The font library
// keeps its configuration cache for the life of the process, which the leak
// checker reports at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
