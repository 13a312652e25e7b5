# Helpers shared by every folder of the client.

set(KV_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)

# LeakSanitizer's options for the tests of a sanitizer build (tools/dev.sh
# and tools/play.sh give the same to the programs they start).
# intercept_tls_get_addr=0: the runtime (clang 14, GCC 12) records each
# thread's dynamic TLS blocks and guesses their bounds. glibc takes these
# blocks from malloc, so the guess finds none (it records size 0) unless a
# block starts 16 bytes into a page: then it takes the allocator's own chunk
# header before the block for a bounds record, and the leak check scans
# that made-up range and dies ("Tracer caught signal 11"), as often as heap
# layout puts such a block there (in the OpenGL tests, on the main thread).
# Off, the check scans what it did before, less the made-up ranges.
set(KV_LSAN_OPTIONS suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-suppressions.txt:intercept_tls_get_addr=0)

set_property(GLOBAL PROPERTY KV_LIBRARIES "")
# Every test and benchmark program, for kv_check_layers.
set_property(GLOBAL PROPERTY KV_PROGRAMS "")
set_property(GLOBAL PROPERTY KV_SUPPORT_LIBRARIES "")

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

# kv_support_library(<name> SOURCES ... LIBS ...): a static library of test
# support in tests/support/<layer>, its folder the include directory of
# what links it, held to the layer like the tests (kv_check_layers).
function(kv_support_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY KV_SUPPORT_LIBRARIES ${name})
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
  set_property(GLOBAL APPEND PROPERTY KV_PROGRAMS ${name})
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
  set_property(GLOBAL APPEND PROPERTY KV_PROGRAMS ${name})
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

# The layer a library of the list (KV_LIBRARIES, in the order src/CMakeLists.txt
# adds the folders) stands at: its place in that order, -1 for any other.
function(kv_layer_of out lib)
  get_property(order GLOBAL PROPERTY KV_LIBRARIES)
  list(FIND order ${lib} i)
  set(${out} ${i} PARENT_SCOPE)
endfunction()

# The highest layer the code of a folder may link, by where it stands:
# src/<folder> its own library; tests/<folder> and bench/<folder> the
# library they mirror, and every folder of tests/ui and bench/ui the last
# ui library, as the windows are tested in the main window that hosts them;
# tests/support/<layer> that layer's library (ui: the last ui library,
# common: none). Empty for a folder held to no layer (tests/fuzz, tools/).
function(kv_layer_ceiling out dir)
  get_property(order GLOBAL PROPERTY KV_LIBRARIES)
  set(ui_top -1)
  foreach(lib IN LISTS order)
    if(lib MATCHES "^kv_ui_")
      list(FIND order ${lib} ui_top)
    endif()
  endforeach()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  set(ceiling "")
  if(rel MATCHES "^tests/support/([^/]+)")
    set(folder ${CMAKE_MATCH_1})
    if(folder STREQUAL "ui")
      set(ceiling ${ui_top})
    elseif(folder STREQUAL "common")
      set(ceiling -1)
    else()
      kv_layer_of(ceiling kv_${folder})
      if(ceiling EQUAL -1)
        message(FATAL_ERROR "tests/support/${folder}: no library kv_${folder} in src/CMakeLists.txt")
      endif()
    endif()
  elseif(rel MATCHES "^(tests|bench)/ui(/|$)")
    set(ceiling ${ui_top})
  elseif(rel MATCHES "^(src|tests|bench)/(ui/[^/]+|[^/]+)")
    string(REPLACE "/" "_" lib "kv_${CMAKE_MATCH_2}")
    kv_layer_of(i ${lib})
    if(NOT i EQUAL -1)
      set(ceiling ${i})
    endif()
  endif()
  set(${out} "${ceiling}" PARENT_SCOPE)
endfunction()

# The targets a target links, directly: generator expressions that only
# wrap a link item are opened, other items and non-targets dropped.
function(kv_direct_links out target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(items ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(items ${target} LINK_LIBRARIES)
  endif()
  set(links "")
  foreach(item IN LISTS items)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[^,>]*,(.*)>$" "\\1" item "${item}")
    string(REPLACE "," ";" names "${item}")
    foreach(name IN LISTS names)
      if(TARGET ${name})
        get_target_property(imported ${name} IMPORTED)
        if(NOT imported)
          list(APPEND links ${name})
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

# kv_check_layers(): run once the whole tree is configured. Every library of
# the client, every test and benchmark and every test support library may
# link, directly or through any library between, only libraries at or below
# the layer of its folder (kv_layer_ceiling); the first library above it
# fails the configuration, with the chain of links that reaches it.
function(kv_check_layers)
  get_property(order GLOBAL PROPERTY KV_LIBRARIES)
  get_property(programs GLOBAL PROPERTY KV_PROGRAMS)
  get_property(support GLOBAL PROPERTY KV_SUPPORT_LIBRARIES)
  set(errors "")
  foreach(target IN LISTS order programs support)
    get_target_property(dir ${target} SOURCE_DIR)
    kv_layer_ceiling(ceiling ${dir})
    if(ceiling STREQUAL "")
      continue()
    endif()
    # Depth first over the links, each library once, with the chain that
    # reached it.
    kv_direct_links(stack ${target})
    foreach(l IN LISTS stack)
      set(chain_${l} "${target} -> ${l}")
    endforeach()
    set(seen "")
    while(stack)
      list(POP_FRONT stack lib)
      if(lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${lib})
      kv_layer_of(layer ${lib})
      if(layer GREATER ceiling)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
        if(ceiling EQUAL -1)
          set(allowed "no library of the client")
        else()
          list(GET order ${ceiling} top)
          set(allowed "up to ${top}")
        endif()
        list(APPEND errors "  ${target} (${rel}, ${allowed}) links ${lib}: ${chain_${lib}}")
        break()
      endif()
      kv_direct_links(next ${lib})
      foreach(n IN LISTS next)
        if(NOT n IN_LIST seen AND NOT DEFINED chain_${n})
          set(chain_${n} "${chain_${lib}} -> ${n}")
        endif()
      endforeach()
      list(PREPEND stack ${next})
    endwhile()
    foreach(l IN LISTS seen stack)
      unset(chain_${l})
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n" text)
    message(FATAL_ERROR "Links above the layer (the order of src/CMakeLists.txt):\n${text}\n"
      "Link a library of the layer, or move the test to the folder of the layer it needs.")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kv_check_layers)
