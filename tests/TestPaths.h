#pragma once

// Folders and programs of the build that tests read or run. They are
// defined in small sources the build generates (see taviro_test_path in
// tools/cmake/Taviro.cmake), not passed as compile definitions: no other
// compile then carries an absolute path, and a build of the same sources in
// another folder reuses the compiler cache's objects.
namespace taviro_test {

extern const char kSourceDir[];  // the checkout
extern const char kBinaryDir[];  // the build folder

// Programs of the build, defined only for the test programs that run them.
extern const char kCoreHelper[];
extern const char kRescomp[];
extern const char kWizardProbe[];
extern const char kWizardProgram[];
extern const char kXshot[];

}  // namespace taviro_test
