# Sources of the wizard's view, its repair run and its grid cells, for the
# application library.
set(TAVIRO_APP_VIEW_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/QuillonView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/QuillonViewRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/RepairRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/ProgressItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/StatusItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/RuzaGridURLItemEx.cpp
)
