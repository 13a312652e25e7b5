# Helpers shared by every folder of the client.

set(KV_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)

# LeakSanitizer's options for the tests of a sanitizer build (tools/dev.sh
# and tools/play.sh give the same to the programs they start).
# intercept_tls_get_addr=0: the runtime (clang 14, GCC 12) records each
# thread's dynamic TLS blocks and guesses their bounds; a block that
# starts 16 bytes into a page it takes for an old glibc layout and reads
# its bounds from the 16 bytes before it, which are the allocator's own
# chunk header. The leak check then scans that made-up range and dies
# ("Tracer caught signal 11"), as often as heap layout puts such a block
# there. glibc allocates these blocks with malloc and keeps them in its
# thread table, so the check still finds them and what they point to as it
# finds any heap block; the guess adds no range to scan but the wrong ones.
set(KV_LSAN_OPTIONS suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-suppressions.txt:intercept_tls_get_addr=0)
set_property(GLOBAL PROPERTY KV_LIBRARIES "")

# kv_library(<name> SOURCES ... DEPS ...): the static library of the calling
# folder, from the files it lists. DEPS are what the folder's code calls:
# other client libraries, Qt modules and system libraries; a folder's
# CMakeLists.txt names any cycle it is part of and why.
function(kv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${KV_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY KV_LIBRARIES ${name})
endfunction()

# The library a test or benchmark folder mirrors: tests/net -> kv_net,
# tests/ui/dialogs/login -> kv_ui_dialogs; empty when there is none.
function(kv_mirrored_library out root)
  file(RELATIVE_PATH rel ${root} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^(ui/[^/]+|[^/]+)" folder "${rel}")
  string(REPLACE "/" "_" lib "kv_${folder}")
  if(TARGET ${lib})
    set(${out} ${lib} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# kv_test(<name> SOURCES ... [LIBS ...] [GL] [OWN_DISPLAY] [LOCK <resource>...] [TIMEOUT s])
# One QtTest executable run by CTest, linked with the library of the source
# folder its folder mirrors and LIBS. Widget tests run on the offscreen
# platform; GL tests need an X display (tools/with-display.sh). LOCK serialises tests that
# share something, such as the fixed login server port. OWN_DISPLAY gives a
# GL test an X server of its own, for tests that grab the whole screen.
function(kv_test name)
  cmake_parse_arguments(ARG "GL;OWN_DISPLAY" "TIMEOUT" "SOURCES;LIBS;LOCK" ${ARGN})
  kv_mirrored_library(mirrored ${PROJECT_SOURCE_DIR}/tests)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${mirrored} ${ARG_LIBS} Qt5::Test)
  target_compile_definitions(${name} PRIVATE KV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(ARG_OWN_DISPLAY)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/with-display.sh --own $<TARGET_FILE:${name}>)
  elseif(ARG_GL)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/with-display.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT QT_LOGGING_RULES=*.debug=false)
  if(KV_SANITIZE)
    # Leaks the outside libraries keep until exit are not the client's.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/LeakCheckBeforeUnload.cpp)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT LSAN_OPTIONS=${KV_LSAN_OPTIONS})
  endif()
  if(KV_TSAN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/tsan-suppressions.txt)
  endif()
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
  if(ARG_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_LOCK}")
  endif()
endfunction()

# kv_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program,
# built with the project but never run by CTest, linked like a test.
function(kv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  kv_mirrored_library(mirrored ${PROJECT_SOURCE_DIR}/bench)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${mirrored} ${ARG_LIBS} benchmark::benchmark)
endfunction()

# kv_add_subfolders([EXCEPT folder...]): adds every folder below the calling
# one that has a CMakeLists.txt of its own; nested folders are left to their
# parent's CMakeLists.txt.
function(kv_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(dir ${l} DIRECTORY)
    get_filename_component(parent ${dir} DIRECTORY)
    if(dir IN_LIST ARG_EXCEPT)
      continue()
    endif()
    if(parent STREQUAL "" OR NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
