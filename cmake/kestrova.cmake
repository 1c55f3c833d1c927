# Helpers shared by the folders' CMake files.

set(KV_TEST_DIR ${CMAKE_BINARY_DIR}/tests)

# kv_test(<name> SOURCES ... LIBS ... [DISCOVER <filter>]): one GoogleTest
# program for a folder, discovered by CTest. The shared test main sets the
# headless platform and the program and settings folders. DISCOVER limits
# discovery to a gtest filter, for tests that have an entry of their own
# (those that need a session bus), so that each test is registered once.
function(kv_test name)
  cmake_parse_arguments(T "" "DISCOVER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE kv_test_main ${T_LIBS} GTest::gtest)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_TEST_DIR})
  set(filter)
  if(T_DISCOVER)
    set(filter TEST_FILTER ${T_DISCOVER})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60 ${filter})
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

# kv_engine_library(<name> SOURCES ... VIEWER_VARIANTS ... LINKS ...): a
# folder's static library <name> and its viewer form <name>_viewer. The
# sources named as viewer variants are compiled twice, the second time with
# KV_VIEWER, which leaves their editing code out; the other sources are
# compiled once and their objects go into both libraries. KV_VIEWER is
# therefore never tested in a header. <name>_viewer links the viewer form of
# each linked library that has one.
function(kv_engine_library name)
  cmake_parse_arguments(L "" "" "SOURCES;VIEWER_VARIANTS;LINKS" ${ARGN})
  set(shared ${L_SOURCES})
  set(variants)
  foreach(source ${L_VIEWER_VARIANTS})
    get_filename_component(path ${source} ABSOLUTE)
    list(REMOVE_ITEM shared ${path})
    list(APPEND variants ${path})
  endforeach()
  set(viewer_links)
  foreach(lib ${L_LINKS})
    if(TARGET ${lib}_viewer)
      list(APPEND viewer_links ${lib}_viewer)
    else()
      list(APPEND viewer_links ${lib})
    endif()
  endforeach()
  add_library(${name}_shared OBJECT ${shared})
  target_include_directories(${name}_shared PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}_shared PUBLIC ${L_LINKS})
  foreach(form ${name} ${name}_viewer)
    add_library(${form} STATIC ${variants} $<TARGET_OBJECTS:${name}_shared>)
    target_include_directories(${form} PUBLIC ${CMAKE_SOURCE_DIR})
  endforeach()
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  target_link_libraries(${name}_viewer PUBLIC ${viewer_links})
  target_compile_definitions(${name}_viewer PRIVATE KV_VIEWER)
endfunction()
