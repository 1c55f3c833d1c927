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

# kv_resources(<target> <name> <script> [REGISTER]): compiles a resource
# script with the resource compiler (tools/rc) into a C++ source embedding
# the resources and adds it to the target. REGISTER makes the set one of the
# program's resource modules at start; without it the set is reached through
# its blob kvResourceBlob_<name>. Images and headers the script reads are
# found next to it, in the source root and in the calling folder.
function(kv_resources target name script)
  cmake_parse_arguments(R "REGISTER" "" "" ${ARGN})
  get_filename_component(script_path ${script} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  set(flags)
  if(R_REGISTER)
    list(APPEND flags --register)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND kvrc -I ${CMAKE_SOURCE_DIR} -I ${CMAKE_CURRENT_SOURCE_DIR} --name ${name} ${flags}
            -o ${out} --depfile ${out}.d ${script_path}
    DEPENDS kvrc ${script_path}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
