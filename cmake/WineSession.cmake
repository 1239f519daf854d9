# One Wine session for all Windows tests of the tree: a private Xvfb and a
# prefix inside the build tree, set up once before the first test and taken
# down after the last. The tests share the display, so they run one by one.
add_test(NAME wine_session_start
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-session.sh start ${PROJECT_BINARY_DIR}/wine)
add_test(NAME wine_session_stop
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-session.sh stop ${PROJECT_BINARY_DIR}/wine)
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)

# A test program run under Wine on that session, with any further arguments.
function(spiele_wine_test name)
  spiele_wine_test_of(${name} ${name} ${ARGN})
endfunction()
# The same, for a test named otherwise than its program.
function(spiele_wine_test_of name program)
  add_test(NAME ${name} COMMAND ${program} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_display
                                          TIMEOUT 300)
endfunction()
