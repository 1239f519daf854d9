# Unit tests of what knows no toolkit (platform/core/, the games' rules):
# doctest programs that every tree builds with its own compiler and runs,
# natively, under Wine or under Node. SPIELE_UNIT_TESTS says whether this tree builds them.
# In the Windows tree the window tests use doctest as well, and whether
# anything runs them is Win32Programs.cmake's to say.
set(SPIELE_UNIT_TESTS OFF)
if(BUILD_TESTING)
  find_path(DOCTEST_INCLUDE_DIR doctest.h PATHS /usr/include/doctest NO_CMAKE_FIND_ROOT_PATH)
  if(DOCTEST_INCLUDE_DIR)
    set(SPIELE_UNIT_TESTS ON)
  elseif(SPIELE_FRONT_END STREQUAL "win32")
    spiele_tests_off(doctest-dev "the unit tests and the programs' tests under Wine")
  else()
    spiele_tests_off(doctest-dev "the unit tests of platform/core and the rules")
  endif()
endif()

# spiele_unit_test(NAME SOURCES... LIBRARIES...)
function(spiele_unit_test name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} SYSTEM PRIVATE ${DOCTEST_INCLUDE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(WIN32)
    # The win32 thread model has no std::mutex; the tests run on one thread.
    target_compile_definitions(${name} PRIVATE DOCTEST_CONFIG_NO_MULTITHREADING)
  endif()
  if(EMSCRIPTEN)
    # A program for Node that ends with the tests' status; one thread there.
    target_compile_definitions(${name} PRIVATE DOCTEST_CONFIG_NO_MULTITHREADING)
    # The module inside the script: this Emscripten would fetch() a file
    # beside it, which Node cannot by its path.
    target_link_options(${name} PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
    set_target_properties(${name} PROPERTIES SUFFIX .js)
    # Emscripten writes a CommonJS script; the tree's package.json makes
    # every .js below it an ES module.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/package.json "{ \"type\": \"commonjs\" }\n")
  endif()
  if(EMSCRIPTEN)
    # Node itself: emcmake's emulator asks it for an option it no longer has.
    add_test(NAME ${name} COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(WIN32)
    # Under Wine, in the tree's prefix; no window, so no need of the display.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
