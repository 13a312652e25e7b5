# Helpers shared by every folder of the client.
#
# kv_library(<name> [DEPS ...]) makes the static library of the calling
# folder from every .cpp/.h/.ui/.qrc below it. The folders call into each
# other (parsers fill windows, windows send requests), so the libraries are
# linked together as one rescanned group through the interface target
# kv_client; a test or program links kv_client and gets what it uses.

set(KV_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)
set_property(GLOBAL PROPERTY KV_LIBRARIES "")

function(kv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/CMakeFiles/")
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  # Automoc in an existing build folder does not notice a header that the
  # glob newly found; when the list changes, make it run again.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(old_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_list)
  endif()
  if(NOT old_list STREQUAL "${sources}")
    file(WRITE ${list_file} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp
      ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}_autogen.dir/ParseCache.txt)
  endif()
  target_include_directories(${name} PUBLIC ${KV_SRC_ROOT})
  target_link_libraries(${name} PUBLIC
    Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::OpenGL Qt5::Multimedia
    ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS} ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY KV_LIBRARIES ${name})
endfunction()

# Called once after every folder: the group every program and test links.
function(kv_finish_libraries)
  get_property(libs GLOBAL PROPERTY KV_LIBRARIES)
  add_library(kv_client INTERFACE)
  target_include_directories(kv_client INTERFACE ${KV_SRC_ROOT})
  if(libs)
    string(REPLACE ";" "," grouped "${libs}")
    target_link_libraries(kv_client INTERFACE "$<LINK_GROUP:RESCAN,${grouped}>")
    foreach(lib IN LISTS libs)
      target_link_libraries(kv_client INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_LINK_LIBRARIES>)
    endforeach()
  endif()
  get_property(objects GLOBAL PROPERTY KV_OBJECT_LIBRARIES)
  foreach(obj IN LISTS objects)
    target_sources(kv_client INTERFACE $<TARGET_OBJECTS:${obj}>)
  endforeach()
  target_link_libraries(kv_client INTERFACE
    Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::OpenGL Qt5::Multimedia
    ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS})
endfunction()

# kv_test(<name> SOURCES ... [LIBS ...] [GL] [OWN_DISPLAY] [LOCK <resource>...] [TIMEOUT s])
# One QtTest executable run by CTest. Widget tests run on the offscreen
# platform; GL tests need an X display (tools/with-display.sh). LOCK serialises tests that
# share something, such as the fixed login server port. OWN_DISPLAY gives a
# GL test an X server of its own, for tests that grab the whole screen.
function(kv_test name)
  cmake_parse_arguments(ARG "GL;OWN_DISPLAY" "TIMEOUT" "SOURCES;LIBS;LOCK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kv_client Qt5::Test ${ARG_LIBS})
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
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-suppressions.txt)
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
# built with the project but never run by CTest.
function(kv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kv_client benchmark::benchmark ${ARG_LIBS})
endfunction()

# Adds every folder below the calling one that has a CMakeLists.txt of its
# own; nested folders are left to their parent's CMakeLists.txt.
function(kv_add_subfolders)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(dir ${l} DIRECTORY)
    get_filename_component(parent ${dir} DIRECTORY)
    if(parent STREQUAL "" OR NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
