# The pty harness, shared by the end-to-end tests and the start-up benchmarks.
if(NOT TARGET xot_e2e_harness)
  find_library(VTERM_LIB vterm REQUIRED)
  add_library(xot_e2e_harness STATIC ${PROJECT_SOURCE_DIR}/tests/e2e/harness.cpp)
  target_include_directories(xot_e2e_harness PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(xot_e2e_harness PUBLIC ${VTERM_LIB} util)
  target_compile_definitions(xot_e2e_harness PRIVATE XOT_BINARY="$<TARGET_FILE:xotedit>")
endif()
