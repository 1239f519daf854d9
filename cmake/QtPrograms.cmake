# The Qt tree: both games' rules and their Qt front ends, the desktop files,
# the Debian package, and the Linux tests.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
if(BUILD_TESTING)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  enable_testing()
  # The tree's include rules (which folder may include which, listed in
  # CheckIncludes.cmake); the check first proves itself on a small tree.
  add_test(NAME include_rules_selftest
           COMMAND ${CMAKE_COMMAND} -DSELF_TEST=${PROJECT_BINARY_DIR}/include-rules-selftest
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
  add_test(NAME include_rules
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
  # Every relative link of the README and docs/ leads to a file and heading
  # that exist; the check, too, first proves itself.
  add_test(NAME doc_links_selftest
           COMMAND ${CMAKE_COMMAND} -DSELF_TEST=${PROJECT_BINARY_DIR}/doc-links-selftest
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckLinks.cmake)
  add_test(NAME doc_links
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckLinks.cmake)
  # What the Qt tests share.
  add_subdirectory(tests/support)
endif()
