# Build helpers shared by every module.

set(TAVIRO_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

add_library(taviro_options INTERFACE)
target_compile_options(taviro_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  # The class library's classes hide their bases' Create overloads, as the
  # library they stand in for does.
  $<$<OR:$<CXX_COMPILER_ID:Clang>,$<AND:$<BOOL:${TAVIRO_TESTS_BY_CLANG}>,$<BOOL:$<TARGET_PROPERTY:TAVIRO_TEST_PROGRAM>>>>:-Wno-overloaded-virtual>
  $<$<COMPILE_LANGUAGE:CXX>:-fno-strict-aliasing>)
target_include_directories(taviro_options INTERFACE ${TAVIRO_ROOT})
if(TAVIRO_LINKER AND NOT TAVIRO_LINKER STREQUAL "default")
  target_link_options(taviro_options INTERFACE -fuse-ld=${TAVIRO_LINKER})
endif()
if(NOT TAVIRO_DEBUG_INFO AND NOT TAVIRO_SANITIZE)
  # Last on every command line, after the build type's and the folders' -g.
  target_compile_options(taviro_options INTERFACE -g0)
endif()
if(TAVIRO_SANITIZE)
  # Test programs (TAVIRO_TEST_PROGRAM) check memory in their own code too
  # but leave the undefined-behaviour checks to the libraries under test,
  # see _taviro_test_program. Line tables are all the reports need; full
  # debug info would double the build's time for nothing they print.
  set(not_test "$<NOT:$<BOOL:$<TARGET_PROPERTY:TAVIRO_TEST_PROGRAM>>>")
  # Built by clang with the fuzz targets on, the libraries also carry
  # libFuzzer's coverage hooks, so that one build serves the sanitized tests
  # and the fuzz targets (tools/test.sh); in the test programs the hooks are
  # the sanitizer runtime's empty ones.
  set(fuzz_hooks "")
  if(TAVIRO_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(fuzz_hooks "$<${not_test}:$<COMMA>fuzzer-no-link>")
  endif()
  target_compile_options(taviro_options INTERFACE
    "-fsanitize=address$<${not_test}:$<COMMA>undefined>${fuzz_hooks}" "$<${not_test}:-fno-sanitize-recover=undefined>"
    -fno-omit-frame-pointer -g1)
  # Position-dependent programs: the sanitizer runtime and the coverage
  # tables make a program of about 200 MB whose position-independent form
  # carries some 45 MB of relocations, which every test process applied at
  # start and the linker wrote out on every link.
  target_link_options(taviro_options INTERFACE -fsanitize=address,undefined -no-pie)
endif()

# taviro_library(<target> DIR <dir> [DEPS ...] [LIBS ...] [NO_UNITY])
# Sources: every .cpp in <dir> and <dir>/src. Public headers: <dir>/include
# when it exists; the repository root is always on the include path.
function(taviro_library target)
  cmake_parse_arguments(A "NO_UNITY" "DIR" "DEPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/src/*.cpp ${A_DIR}/*.c ${A_DIR}/src/*.c)
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target} PUBLIC taviro_options ${A_DEPS} ${A_LIBS})
  if(EXISTS ${A_DIR}/include)
    target_include_directories(${target} PUBLIC ${A_DIR}/include)
  endif()
  if(NOT A_NO_UNITY)
    taviro_unity(${target})
  endif()
endfunction()

# taviro_unity(<target>): the target's C++ sources compile in batches of
# TAVIRO_UNITY_BATCH, a test program's of TAVIRO_TEST_UNITY_BATCH (0: one
# batch), each batch a source that includes its files by their path in the
# checkout. The batches are written once every target has its sources
# (_taviro_write_unity_batches, deferred to the end of the configure step).
# CMake's own unity builds include by absolute path, so a batch's text, and
# with it the compiler cache's direct lookup, would differ from one checkout
# to the next. A source that must compile apart sets
# SKIP_UNITY_BUILD_INCLUSION, as with CMake's. A target whose
# TAVIRO_UNITY_GROUP_DIR names a folder batches the files of each of its
# subfolders apart.
function(taviro_unity target)
  if(TAVIRO_UNITY)
    set_property(GLOBAL APPEND PROPERTY TAVIRO_UNITY_TARGETS ${target})
  endif()
endfunction()

function(_taviro_write_unity_batches)
  get_property(targets GLOBAL PROPERTY TAVIRO_UNITY_TARGETS)
  list(REMOVE_DUPLICATES targets)
  foreach(t IN LISTS targets)
    # Test programs keep smaller batches: files of some test folders reuse
    # names at file scope that a larger batch would join.
    get_target_property(is_test ${t} TAVIRO_TEST_PROGRAM)
    get_target_property(own_size ${t} TAVIRO_UNITY_BATCH)
    set(size ${TAVIRO_UNITY_BATCH})
    if(NOT own_size STREQUAL "own_size-NOTFOUND")
      set(size ${own_size})
    elseif(is_test)
      set(size ${TAVIRO_TEST_UNITY_BATCH})
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(sdir ${t} SOURCE_DIR)
    get_target_property(bdir ${t} BINARY_DIR)
    get_target_property(group_dir ${t} TAVIRO_UNITY_GROUP_DIR)
    set(kept)
    set(batch)
    set(batches)
    set(groups)
    set(count 0)
    foreach(s IN LISTS srcs)
      set(abs "")
      if(NOT s MATCHES "\\$<" AND s MATCHES "\\.(cpp|cc|cxx)$")
        cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${sdir} NORMALIZE OUTPUT_VARIABLE abs)
        get_source_file_property(skip ${abs} TARGET_DIRECTORY ${t} SKIP_UNITY_BUILD_INCLUSION)
        cmake_path(IS_PREFIX TAVIRO_ROOT ${abs} NORMALIZE in_root)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${abs} NORMALIZE in_build)
        if(skip OR NOT in_root OR in_build)
          set(abs "")
        endif()
      endif()
      if(abs STREQUAL "")
        list(APPEND kept ${s})
        continue()
      endif()
      file(RELATIVE_PATH rel ${TAVIRO_ROOT} ${abs})
      # A file's own defines (TAVIRO_UNITY_DEFINES, NAME=VALUE each) hold
      # for that file of the batch only.
      get_source_file_property(defs ${abs} TARGET_DIRECTORY ${t} TAVIRO_UNITY_DEFINES)
      if(NOT defs)
        set(defs "")
      endif()
      foreach(d IN LISTS defs)
        string(REPLACE "=" " " d "${d}")
        string(APPEND batch "#define ${d}\n")
      endforeach()
      string(APPEND batch "#include \"${rel}\"\n")
      foreach(d IN LISTS defs)
        string(REGEX REPLACE "=.*" "" d "${d}")
        string(APPEND batch "#undef ${d}\n")
      endforeach()
      if(group_dir)
        # Kept by folder, batched below.
        file(RELATIVE_PATH g ${group_dir} ${abs})
        string(REGEX REPLACE "/.*" "" g "${g}")
        if(NOT g IN_LIST groups)
          list(APPEND groups ${g})
          set(n_${g} 0)
        endif()
        set(file_${g}_${n_${g}} "${batch}")
        math(EXPR n_${g} "${n_${g}} + 1")
        set(batch "")
        continue()
      endif()
      math(EXPR count "${count} + 1")
      if(size GREATER 0 AND count EQUAL size)
        list(LENGTH batches i)
        set(out ${bdir}/unity/${t}_${i}.cpp)
        file(CONFIGURE OUTPUT ${out} CONTENT "${batch}" @ONLY)
        list(APPEND batches ${out})
        set(batch)
        set(count 0)
      endif()
    endforeach()
    if(NOT batch STREQUAL "")
      list(LENGTH batches i)
      set(out ${bdir}/unity/${t}_${i}.cpp)
      file(CONFIGURE OUTPUT ${out} CONTENT "${batch}" @ONLY)
      list(APPEND batches ${out})
    endif()
    # A grouped target's batches each hold the files of one folder: the
    # folder's files dealt in order over its share of batches (its count
    # over the batch size, rounded, at least one), named <target>_<folder>_<i>.
    foreach(g IN LISTS groups)
      set(n ${n_${g}})
      set(k 1)
      if(size GREATER 0)
        math(EXPR k "(2 * ${n} + ${size}) / (2 * ${size})")
        if(k LESS 1)
          set(k 1)
        endif()
      endif()
      math(EXPR last "${n} - 1")
      set(b 0)
      set(batch)
      foreach(j RANGE ${last})
        math(EXPR jb "${j} * ${k} / ${n}")
        if(NOT jb EQUAL b)
          set(out ${bdir}/unity/${t}_${g}_${b}.cpp)
          file(CONFIGURE OUTPUT ${out} CONTENT "${batch}" @ONLY)
          list(APPEND batches ${out})
          set(batch)
          set(b ${jb})
        endif()
        string(APPEND batch "${file_${g}_${j}}")
      endforeach()
      set(out ${bdir}/unity/${t}_${g}_${b}.cpp)
      file(CONFIGURE OUTPUT ${out} CONTENT "${batch}" @ONLY)
      list(APPEND batches ${out})
    endforeach()
    set_property(TARGET ${t} PROPERTY SOURCES ${kept} ${batches})
    # The batches find their files through the checkout on the include path.
    target_include_directories(${t} PRIVATE ${TAVIRO_ROOT})
  endforeach()
endfunction()

# Test programs are built for speed of building: without optimisation and
# with line tables only (enough for stack traces), whatever the build type;
# the libraries they test keep the build type's flags.
set(TAVIRO_TEST_FLAGS -O0 -g1 CACHE STRING "Compile options of the test programs")

# taviro_test_path(<target> <name> <value>): defines the string
# taviro_test::<name> (declared in tests/TestPaths.h) as <value>, which may hold
# generator expressions, in a source generated for <target>.
function(taviro_test_path target name value)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}.cpp)
  file(GENERATE OUTPUT ${out} CONTENT
    "namespace taviro_test {\nextern const char ${name}[] = \"${value}\"$<SEMICOLON>\n}\n")
  target_sources(${target} PRIVATE ${out})
  # Apart from any unity batch, which would otherwise hold the folder's path.
  set_source_files_properties(${out} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# _taviro_dispatcher(<out> <program> <link prefix> <stems...>): the main of a
# program that holds several programs, each one's main renamed to
# taviro_run_<stem> (see _taviro_rename_main). The program runs the one its
# name names (a link <link prefix><stem> to it) or, called by its own name,
# the one its first argument names.
function(_taviro_dispatcher out program link_prefix)
  set(decls "")
  set(table "")
  foreach(stem IN LISTS ARGN)
    string(APPEND decls "int taviro_run_${stem}(int, char**);\n")
    string(APPEND table "    {\"${stem}\", taviro_run_${stem}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT "// Generated: runs the program its name or first argument names.
#include <cstdio>
#include <cstring>
${decls}
namespace {
struct TaviroEntry { const char* stem; int (*run)(int, char**); };
const TaviroEntry kTaviroEntries[] = {
${table}};
const char* TaviroBaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}
}  // namespace

int main(int argc, char** argv) {
    const char* name = TaviroBaseName(argc > 0 ? argv[0] : \"\");
    const char* prefix = \"${link_prefix}\";
    const size_t prefixLength = std::strlen(prefix);
    if (std::strcmp(name, \"${program}\") == 0 && argc > 1) {
        name = argv[1];
        argv[1] = argv[0];
        --argc;
        ++argv;
    } else if (std::strncmp(name, prefix, prefixLength) == 0) {
        name += prefixLength;
    }
    for (const TaviroEntry& entry : kTaviroEntries)
        if (std::strcmp(entry.stem, name) == 0) return entry.run(argc, argv);
    std::fprintf(stderr, \"usage: ${program} <name> [arguments], or one of its links ${link_prefix}<name>; names:\\n\");
    for (const TaviroEntry& entry : kTaviroEntries) std::fprintf(stderr, \"  %s\\n\", entry.stem);
    return 2;
}
")
endfunction()

# A program of several programs' sources (benchmarks, sample sheets) builds
# in unity batches of TAVIRO_PROGRAM_UNITY_BATCH files, each file with its own
# defines (TAVIRO_UNITY_DEFINES): the layer's headers are most of each
# file's compile. Names at file scope need to be their own across the
# program, as in a test folder.
function(_taviro_program_unity program)
  if(TAVIRO_UNITY)
    set_property(TARGET ${program} PROPERTY TAVIRO_UNITY_BATCH ${TAVIRO_PROGRAM_UNITY_BATCH})
    taviro_unity(${program})
    target_compile_options(${program} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# taviro_benches(<prefix> LIBS <libs...> [RESOURCES <scripts...>] [NO_UNITY])
# One program bench_<prefix> of every .cpp in the calling folder, each
# benchmark's main renamed so that they link together, and a link
# bench_<prefix>_<stem> to it per benchmark: the program runs the benchmark
# its name (or, called as bench_<prefix>, its first argument) names. A folder
# of benchmarks links the layer once instead of once per benchmark. NO_UNITY
# compiles each file apart (files that still share names at file scope).
function(taviro_benches prefix)
  cmake_parse_arguments(A "NO_UNITY" "" "LIBS;RESOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(program bench_${prefix})
  set(stems "")
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    set_source_files_properties(${src} PROPERTIES COMPILE_DEFINITIONS "main=taviro_run_${stem}"
      TAVIRO_UNITY_DEFINES "main=taviro_run_${stem}")
    list(APPEND stems ${stem})
  endforeach()
  set(dispatch ${CMAKE_CURRENT_BINARY_DIR}/${program}_main.cpp)
  _taviro_dispatcher(${dispatch} ${program} ${program}_ ${stems})
  add_executable(${program} ${srcs} ${dispatch})
  target_link_libraries(${program} PRIVATE ${A_LIBS})
  if(NOT A_NO_UNITY)
    _taviro_program_unity(${program})
  endif()
  if(A_RESOURCES)
    taviro_resources(${program} ${A_RESOURCES})
  endif()
  foreach(stem IN LISTS stems)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${program} ${program}_${stem}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
  endforeach()
endfunction()

# taviro_sheet(<name> SOURCES <cpp...> [LIBS <libs...>] [RESOURCES <scripts...>]
#              [PATHS <symbol> <value> ...])
# A sample sheet on the layer. Every sheet is part of one program,
# tools/sheets/sheets (made by taviro_sheets_program once every folder is
# read), so a change of the layer relinks one program instead of one per
# sheet; the sheet's folder gets a link <name> to it, which runs the sheet.
# The sheet's main and the symbols of PATHS (taviro_test_path's, each one's
# name renamed per sheet by a define) are its own.
function(taviro_sheet name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;RESOURCES;PATHS" ${ARGN})
  set(srcs "")
  foreach(s IN LISTS A_SOURCES)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND srcs ${abs})
  endforeach()
  set(scripts "")
  foreach(s IN LISTS A_RESOURCES)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND scripts ${abs})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TAVIRO_SHEETS ${name})
  set_property(GLOBAL PROPERTY TAVIRO_SHEET_${name}_SOURCES ${srcs})
  set_property(GLOBAL PROPERTY TAVIRO_SHEET_${name}_DIR ${CMAKE_CURRENT_BINARY_DIR})
  set_property(GLOBAL PROPERTY TAVIRO_SHEET_${name}_PATHS ${A_PATHS})
  set_property(GLOBAL APPEND PROPERTY TAVIRO_SHEET_LIBS ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY TAVIRO_SHEET_RESOURCES ${scripts})
endfunction()

function(taviro_sheets_program)
  get_property(names GLOBAL PROPERTY TAVIRO_SHEETS)
  if(NOT names)
    return()
  endif()
  set(program sheets)
  set(all_srcs "")
  foreach(name IN LISTS names)
    get_property(srcs GLOBAL PROPERTY TAVIRO_SHEET_${name}_SOURCES)
    get_property(paths GLOBAL PROPERTY TAVIRO_SHEET_${name}_PATHS)
    set(defs "main=taviro_run_${name}")
    set(symbols "")
    list(LENGTH paths n)
    set(i 0)
    while(i LESS n)
      list(GET paths ${i} symbol)
      math(EXPR j "${i} + 1")
      list(GET paths ${j} value)
      list(APPEND defs "${symbol}=${symbol}_${name}")
      list(APPEND symbols "${symbol}_${name}" "${value}")
      math(EXPR i "${i} + 2")
    endwhile()
    set_source_files_properties(${srcs} PROPERTIES COMPILE_DEFINITIONS "${defs}"
      TAVIRO_UNITY_DEFINES "${defs}")
    list(APPEND all_srcs ${srcs})
    set_property(GLOBAL PROPERTY TAVIRO_SHEET_${name}_SYMBOLS ${symbols})
  endforeach()
  set(dispatch ${CMAKE_CURRENT_BINARY_DIR}/${program}_main.cpp)
  _taviro_dispatcher(${dispatch} ${program} "" ${names})
  add_executable(${program} ${all_srcs} ${dispatch})
  _taviro_program_unity(${program})
  get_property(libs GLOBAL PROPERTY TAVIRO_SHEET_LIBS)
  list(REMOVE_DUPLICATES libs)
  target_link_libraries(${program} PRIVATE ${libs})
  get_property(scripts GLOBAL PROPERTY TAVIRO_SHEET_RESOURCES)
  if(scripts)
    list(REMOVE_DUPLICATES scripts)
    taviro_resources(${program} ${scripts})
  endif()
  foreach(name IN LISTS names)
    get_property(symbols GLOBAL PROPERTY TAVIRO_SHEET_${name}_SYMBOLS)
    list(LENGTH symbols n)
    set(i 0)
    while(i LESS n)
      list(GET symbols ${i} symbol)
      math(EXPR j "${i} + 1")
      list(GET symbols ${j} value)
      taviro_test_path(${program} ${symbol} "${value}")
      math(EXPR i "${i} + 2")
    endwhile()
    get_property(dir GLOBAL PROPERTY TAVIRO_SHEET_${name}_DIR)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${program}> ${dir}/${name}
      VERBATIM)
    # Each sheet draws once in the test run, into its default place: a
    # sheet that fails to build a sample or to write a picture fails it
    # (the pictures are for a person, not compared).
    if(TAVIRO_TESTS)
      add_test(NAME sheet_${name} COMMAND ${program} ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(sheet_${name} PROPERTIES LABELS sheets ENVIRONMENT "LC_ALL=C.UTF-8$<SEMICOLON>TAVIRO_REGISTRY=:memory:")
      # And once on a virtual display, where the themed look and the looks
      # that take the desktop's theme draw with GTK's: its pictures go to
      # the same names under display/.
      set(display_args "")
      get_property(paths GLOBAL PROPERTY TAVIRO_SHEET_${name}_PATHS)
      list(FIND paths kDefaultOutput at)
      if(at GREATER -1)
        math(EXPR at "${at} + 1")
        list(GET paths ${at} out)
        string(REPLACE "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/display" out "${out}")
        set(display_args "${out}")
      endif()
      file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/display)
      add_test(NAME sheet_${name}_on_display
        COMMAND ${TAVIRO_ROOT}/tools/xvfb/on-display.sh $<TARGET_FILE:${program}> ${name} ${display_args}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/display)
      set_tests_properties(sheet_${name}_on_display PROPERTIES LABELS sheets SKIP_RETURN_CODE 77
        ENVIRONMENT "LC_ALL=C.UTF-8$<SEMICOLON>TAVIRO_REGISTRY=:memory:")
    endif()
  endforeach()
endfunction()

if(TAVIRO_TESTS)
  # The checkout and build folders of tests/TestPaths.h, for every test program.
  add_library(taviro_test_paths STATIC)
  taviro_test_path(taviro_test_paths kSourceDir "${TAVIRO_ROOT}")
  taviro_test_path(taviro_test_paths kBinaryDir "${CMAKE_BINARY_DIR}")
endif()

# taviro_tests(<prefix> DIR <dir> LABELS <l...> DEPS <libs...> [SANITIZE]
#              [SANITIZE_SKIP <stem...>] [FRESH] [OWN <stem...>])
# One GoogleTest program <prefix> of every .cpp in <dir>, its tests labelled.
# A file named in OWN (by its stem) is a program of its own,
# <prefix>_<stem>: for a test that needs its own resources or its own
# application object. SANITIZE puts them in the set that the sanitizer
# build runs; the files named in SANITIZE_SKIP (drawing checked on pixels,
# no outside data read) are left out of the sanitizer build's program and
# run in the ordinary build only. FRESH runs every test of the folder in a
# process of its own (its tests start the process's one application
# object), whatever TAVIRO_TEST_SHARDS says.
function(taviro_tests prefix)
  cmake_parse_arguments(A "SANITIZE;FRESH" "DIR;LABELS" "DEPS;OWN;SANITIZE_SKIP" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  set(shared)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    if(TAVIRO_SANITIZE AND A_SANITIZE AND stem IN_LIST A_SANITIZE_SKIP)
      continue()
    endif()
    if(stem IN_LIST A_OWN)
      _taviro_test_program(${prefix}_${stem} ${src})
    else()
      list(APPEND shared ${src})
    endif()
  endforeach()
  if(shared)
    _taviro_test_program(${prefix} ${shared})
  endif()
endfunction()

# One test program of taviro_tests (whose arguments it reads).
macro(_taviro_test_program target)
  # One label per test: the module, with ":sanitized" for the sanitizer set
  # (ctest -L takes a regular expression, so -L sanitized selects them).
  set(labels "${A_LABELS}")
  if(A_SANITIZE)
    set(labels "${labels}:sanitized")
  endif()
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${TAVIRO_TEST_FLAGS})
  if(TAVIRO_TESTS_BY_CLANG)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${TAVIRO_TEST_LAUNCHER})
  endif()
  # Test files build in unity batches as the libraries do: the test headers
  # are most of a test file's compile. Helpers at file scope (anonymous
  # namespaces included) need names of their own across a test folder.
  if(TAVIRO_UNITY)
    taviro_unity(${target})
    # gcc takes a batch's test files for headers and warns of every fixture
    # in an anonymous namespace that a test derives from.
    if(NOT TAVIRO_TESTS_BY_CLANG)
      target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
  endif()
  # (A macro's ARGN is its arguments only where written ${ARGN}.)
  set(sources ${ARGN})
  list(LENGTH sources files)
  # Tests run in the C.UTF-8 locale whatever the caller's (the platform's
  # user locale follows the environment); tests of other locales set their own.
  if(TAVIRO_TEST_SHARDS GREATER 0 AND NOT A_FRESH)
    # A process costs more to start and to end than most tests take (the
    # loader, the font lookup, the leak check's scan at exit; in the
    # sanitizer build the runtime's shadow memory too), so a program runs
    # its tests in TAVIRO_TEST_SHARDS processes, each every n-th test of it.
    # 0 gives every test a process of its own, named as the test.
    # ctest starts the costliest first: the count of test files until a
    # run of this build (or CTestCostData.txt, tools/test.sh) measured them.
    if(TAVIRO_TEST_SHARDS EQUAL 1)
      add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${target} PROPERTIES LABELS "${labels}" COST ${files}
        ENVIRONMENT "LC_ALL=C.UTF-8;TAVIRO_REGISTRY=:memory:")
    else()
      math(EXPR last "${TAVIRO_TEST_SHARDS} - 1")
      foreach(i RANGE 0 ${last})
        add_test(NAME ${target}.shard${i} COMMAND ${target}
          WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${target}.shard${i} PROPERTIES LABELS "${labels}" COST ${files}
          ENVIRONMENT "LC_ALL=C.UTF-8;TAVIRO_REGISTRY=:memory:;GTEST_TOTAL_SHARDS=${TAVIRO_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
      endforeach()
    endif()
  else()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      # One variable only: discovery would take a list's second item for a
      # property of its own (tools/test.sh runs the tests in C.UTF-8).
      PROPERTIES LABELS "${labels}" COST ${files}
                 ENVIRONMENT "TAVIRO_REGISTRY=:memory:")
  endif()
  # Tests never touch the user's registry store unless they choose a store.
  # The folders come from a generated source (tests/TestPaths.h), not from
  # compile definitions, so that the test files compile the same in any
  # checkout and hit the compiler cache of another folder.
  target_link_libraries(${target} PRIVATE taviro_test_paths)
  # They print on the page printer (tests/page_printer.cpp).
  target_sources(${target} PRIVATE ${TAVIRO_ROOT}/tests/page_printer.cpp)
  set_source_files_properties(${TAVIRO_ROOT}/tests/page_printer.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  if(A_SANITIZE)
    set_property(GLOBAL APPEND PROPERTY TAVIRO_SANITIZED_TESTS ${target})
  endif()
  if(TAVIRO_SANITIZE)
    target_sources(${target} PRIVATE ${TAVIRO_ROOT}/tests/lsan_suppressions.cpp)
  endif()
  # In the sanitizer build the test code gets the address checks but not
  # the undefined-behaviour checks, which would nearly double its compile
  # time for faults in the tests alone; the libraries under test get both.
  set_property(TARGET ${target} PROPERTY TAVIRO_TEST_PROGRAM ON)
endmacro()
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)

# taviro_ui_folder(): adds every .cpp of the calling folder and its src/ to the
# component layer's one library, `ui`.
function(taviro_ui_folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  target_sources(ui PRIVATE ${srcs})
endfunction()

# taviro_fuzz(<name> SOURCE <cpp> [RESOURCES <scripts...>])
# A libFuzzer target of the layer (clang, TAVIRO_FUZZ). Every such target is
# part of one program, tests/fuzz_ui (made by taviro_fuzz_program once every
# test folder is read), each source's LLVMFuzzerTestOneInput and
# LLVMFuzzerInitialize renamed by a define; the calling folder gets a link
# fuzz_<name> to it, which fuzzes that target. The sanitized layer is then
# linked once for every target instead of once each.
function(taviro_fuzz name)
  cmake_parse_arguments(A "" "SOURCE" "RESOURCES" ${ARGN})
  get_filename_component(src ${A_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(scripts "")
  foreach(s IN LISTS A_RESOURCES)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND scripts ${abs})
  endforeach()
  file(STRINGS ${src} init REGEX "LLVMFuzzerInitialize")
  set_property(GLOBAL APPEND PROPERTY TAVIRO_FUZZ_TARGETS ${name})
  set_property(GLOBAL PROPERTY TAVIRO_FUZZ_${name}_SOURCE ${src})
  set_property(GLOBAL PROPERTY TAVIRO_FUZZ_${name}_DIR ${CMAKE_CURRENT_BINARY_DIR})
  set_property(GLOBAL PROPERTY TAVIRO_FUZZ_${name}_INIT "${init}")
  set_property(GLOBAL APPEND PROPERTY TAVIRO_FUZZ_RESOURCES ${scripts})
endfunction()

function(taviro_fuzz_program)
  get_property(names GLOBAL PROPERTY TAVIRO_FUZZ_TARGETS)
  if(NOT names)
    return()
  endif()
  set(program fuzz_ui)
  set(srcs "")
  set(decls "")
  set(table "")
  foreach(name IN LISTS names)
    get_property(src GLOBAL PROPERTY TAVIRO_FUZZ_${name}_SOURCE)
    get_property(init GLOBAL PROPERTY TAVIRO_FUZZ_${name}_INIT)
    set_source_files_properties(${src} PROPERTIES COMPILE_DEFINITIONS
      "LLVMFuzzerTestOneInput=taviro_fuzz_one_${name};LLVMFuzzerInitialize=taviro_fuzz_init_${name}")
    list(APPEND srcs ${src})
    string(APPEND decls "extern \"C\" int taviro_fuzz_one_${name}(const uint8_t*, size_t);\n")
    if(init)
      string(APPEND decls "extern \"C\" int taviro_fuzz_init_${name}(int*, char***);\n")
      string(APPEND table "    {\"${name}\", taviro_fuzz_one_${name}, taviro_fuzz_init_${name}},\n")
    else()
      string(APPEND table "    {\"${name}\", taviro_fuzz_one_${name}, nullptr},\n")
    endif()
  endforeach()
  set(dispatch ${CMAKE_CURRENT_BINARY_DIR}/${program}_main.cpp)
  file(CONFIGURE OUTPUT ${dispatch} CONTENT "// Generated: fuzzes the target its program name fuzz_<name> names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
${decls}
namespace {
struct TaviroFuzzEntry {
    const char* name;
    int (*one)(const uint8_t*, size_t);
    int (*init)(int*, char***);
};
const TaviroFuzzEntry kTaviroFuzzEntries[] = {
${table}};
const TaviroFuzzEntry* gTaviroFuzzEntry = nullptr;
}  // namespace

extern \"C\" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* path = *argc > 0 ? (*argv)[0] : \"\";
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    if (std::strncmp(name, \"fuzz_\", 5) == 0) name += 5;
    for (const TaviroFuzzEntry& entry : kTaviroFuzzEntries)
        if (std::strcmp(entry.name, name) == 0) gTaviroFuzzEntry = &entry;
    if (!gTaviroFuzzEntry) {
        std::fprintf(stderr, \"${program}: run it through a link fuzz_<name>; names:\\\\n\");
        for (const TaviroFuzzEntry& entry : kTaviroFuzzEntries) std::fprintf(stderr, \"  %s\\\\n\", entry.name);
        std::exit(2);
    }
    return gTaviroFuzzEntry->init ? gTaviroFuzzEntry->init(argc, argv) : 0;
}

extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return gTaviroFuzzEntry->one(data, size);
}
")
  add_executable(${program} ${srcs} ${dispatch} ${TAVIRO_ROOT}/tests/lsan_suppressions.cpp)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${program} PRIVATE ui)
  target_compile_options(${program} PRIVATE -fsanitize=fuzzer)
  target_link_options(${program} PRIVATE -fsanitize=fuzzer)
  get_property(scripts GLOBAL PROPERTY TAVIRO_FUZZ_RESOURCES)
  if(scripts)
    list(REMOVE_DUPLICATES scripts)
    taviro_resources(${program} ${scripts})
  endif()
  foreach(name IN LISTS names)
    get_property(dir GLOBAL PROPERTY TAVIRO_FUZZ_${name}_DIR)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${program}> ${dir}/fuzz_${name}
      VERBATIM)
  endforeach()
endfunction()
