# taviro_resources(<target> <script>... [INCLUDE_DIRS <dir>...] [DEFINES <NAME=VALUE>...])
# Compiles resource scripts with rescomp into one generated C++ source and adds
# it to <target>, which must be an executable: the generated tables register
# themselves at static initialisation, and a static library would drop them.
# Files are found beside the script that names them, then in INCLUDE_DIRS and
# in res/ at the repository root.
function(taviro_resources target)
  cmake_parse_arguments(A "" "" "INCLUDE_DIRS;DEFINES" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "taviro_resources: ${target} is not an executable")
  endif()
  set(scripts)
  foreach(s IN LISTS A_UNPARSED_ARGUMENTS)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND scripts ${abs})
  endforeach()
  if(NOT scripts)
    message(FATAL_ERROR "taviro_resources: no script for ${target}")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(args)
  foreach(d IN LISTS A_INCLUDE_DIRS)
    get_filename_component(abs ${d} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND args -I ${abs})
  endforeach()
  list(APPEND args -I ${TAVIRO_ROOT}/res)
  foreach(d IN LISTS A_DEFINES)
    list(APPEND args -D ${d})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND rescomp ${args} -o ${out} -d ${out}.d ${scripts}
    DEPENDS rescomp ${scripts}
    DEPFILE ${out}.d
    COMMENT "Compiling resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  # Generated tables compile on their own, apart from the target's unity batches.
  set_source_files_properties(${out} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
