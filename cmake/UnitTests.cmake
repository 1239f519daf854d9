# Unit tests of what knows no toolkit (platform/core/, the games' rules):
# doctest programs that every tree builds with its own compiler and runs,
# natively, under Wine or under Node.
find_path(DOCTEST_INCLUDE_DIR doctest.h PATHS /usr/include/doctest NO_CMAKE_FIND_ROOT_PATH)
set(SPIELE_UNIT_TESTS ON)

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
  add_test(NAME ${name} COMMAND ${name})
  if(WIN32)
    # Under Wine, in the tree's prefix; no window, so no need of the display.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
