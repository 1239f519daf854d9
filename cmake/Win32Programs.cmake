# The Windows tree: both games' rules and their Win32 front ends, the Wine
# tests of the window code and the checks of the built programs.
enable_language(RC)
if(BUILD_TESTING)
  enable_testing()
endif()

# What the version resources read: the version, and the copyright line of
# the licence with its holder as the company.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE spiele_copyright REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" spiele_company "${spiele_copyright}")
string(SUBSTRING "${spiele_company}" 0 1 spiele_company_first)
string(SUBSTRING "${spiele_company}" 1 -1 spiele_company_rest)
string(TOUPPER "${spiele_company_first}" spiele_company_first)
set(spiele_company "${spiele_company_first}${spiele_company_rest}")
if(NOT spiele_copyright OR spiele_company STREQUAL spiele_copyright)
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER'")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(spiele_version_header ${PROJECT_BINARY_DIR}/include/spiele_version.h)
file(CONFIGURE OUTPUT ${spiele_version_header} CONTENT [[
#define SPIELE_VERSION_MAJOR @PROJECT_VERSION_MAJOR@
#define SPIELE_VERSION_MINOR @PROJECT_VERSION_MINOR@
#define SPIELE_VERSION_TEXT "@PROJECT_VERSION@"
#define SPIELE_COMPANY "@spiele_company@"
#define SPIELE_COPYRIGHT "@spiele_copyright@"
]] @ONLY)

# The test programs run under Wine: the 64-bit ones where Wine runs, the
# 32-bit ones only where 32-bit Linux code runs too, which on these
# machines' kernels takes qemu's user-mode emulation (scripts/deps.sh
# windows sets it up); all of them use doctest. The checks of the built
# programs need neither.
set(SPIELE_WINE_TESTS OFF)
if(CMAKE_CROSSCOMPILING AND SPIELE_UNIT_TESTS)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(wine_name wine64)
    set(wine_package wine64)
  else()
    set(wine_name wine)
    set(wine_package "a 32-bit Wine that runs here")
  endif()
  find_program(SPIELE_WINE ${wine_name} PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  set(wine_result "not found")
  if(SPIELE_WINE)
    execute_process(COMMAND ${SPIELE_WINE} --version RESULT_VARIABLE wine_result
                    OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
  endif()
  if(wine_result EQUAL 0)
    set(SPIELE_WINE_TESTS ON)
  else()
    spiele_tests_off("${wine_package}" "the unit tests and the programs' tests under Wine (${wine_result})")
  endif()
endif()
# Nothing else runs them.
set(SPIELE_UNIT_TESTS ${SPIELE_WINE_TESTS})
if(SPIELE_WINE_TESTS)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${PROJECT_BINARY_DIR}/wine)
  include(${CMAKE_CURRENT_LIST_DIR}/WineSession.cmake)
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(spiele_pe_format pei-x86-64)
  set(spiele_pe_magic 020b)
  set(spiele_arch win64)
else()
  set(spiele_pe_format pei-i386)
  set(spiele_pe_magic 010b)
  set(spiele_arch win32)
endif()

# The oldest Windows the programs are for, 7 (6.1): what they are compiled
# for (_WIN32_WINNT in platform/win32) and the oldest their manifests name.
# In the PE header, it makes an older Windows refuse them at once.
set(spiele_windows_major 6)
set(spiele_windows_minor 1)

# One file that starts with a double click: GUI subsystem, wide entry
# point, no symbols, and a check of all that on the built file. No link time
# in the PE header, so that two builds give the same bytes.
function(spiele_windows_program target)
  target_link_options(${target} PRIVATE -municode -s -Wl,--no-insert-timestamp
    -Wl,--major-subsystem-version,${spiele_windows_major},--minor-subsystem-version,${spiele_windows_minor}
    -Wl,--major-os-version,${spiele_windows_major},--minor-os-version,${spiele_windows_minor})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/include)
  install(TARGETS ${target} RUNTIME DESTINATION .)
  if(BUILD_TESTING)
    add_test(NAME ${target}_program_check
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}>
                     -DOBJDUMP=${CMAKE_OBJDUMP} -DFORMAT=${spiele_pe_format}
                     -DMAGIC=${spiele_pe_magic} -DWINDOWS_VERSION=${spiele_windows_major}.${spiele_windows_minor}
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckProgram.cmake)
  endif()
endfunction()

