# A test whose packages are missing is left out, not failed: the tree still
# builds with the play packages alone (scripts/deps.sh play), and says once
# what it leaves out and which package would bring it.
#   spiele_tests_off(PACKAGE WHAT)
# PACKAGE: the Debian package(s) missing; WHAT: the tests that go.
function(spiele_tests_off package what)
  message(STATUS "Tests off: ${what}, for want of ${package} (scripts/deps.sh installs what is missing)")
endfunction()

# Whether the programs a test runs are here: OUT true when every program
# of ARGN is found, else false, with the one message for WHAT and PACKAGE.
function(spiele_tests_need out what package)
  set(found TRUE)
  foreach(program IN LISTS ARGN)
    find_program(SPIELE_PROGRAM_${program} ${program})
    if(NOT SPIELE_PROGRAM_${program})
      set(found FALSE)
    endif()
  endforeach()
  if(NOT found)
    spiele_tests_off("${package}" "${what}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
