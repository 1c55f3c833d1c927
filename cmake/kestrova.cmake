# Helpers shared by the folders' CMake files.

set(KV_TEST_DIR ${CMAKE_BINARY_DIR}/tests)

# kv_test(<name> SOURCES ... LIBS ...): one GoogleTest program for a folder,
# discovered by CTest. The shared test main sets the headless platform and
# the program and settings folders.
function(kv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE kv_test_main ${T_LIBS} GTest::gtest)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_TEST_DIR})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
