# A test whose packages are missing is left out, not failed: the tree still
# builds with the play packages alone (scripts/deps.sh play), and says once
# what it leaves out and which package would bring it.
#   spiele_tests_off(PACKAGE WHAT)
# PACKAGE: the Debian package(s) missing; WHAT: the tests that go.
function(spiele_tests_off package what)
  message(STATUS "Tests off: ${what}, for want of ${package} (scripts/deps.sh installs it)")
endfunction()
