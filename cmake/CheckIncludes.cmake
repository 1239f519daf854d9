# Holds the tree to its include rules, reading every source file's
# #include lines:
#  - platform/core/ and each game's rules/ and layout/ know no toolkit: they
#    include the C++ standard library and files of such folders, nothing else
#    (their tests/ the unit-test framework, doctest, too);
#  - a front end's folder (qt/, win32/, web/) includes no file of another
#    front end's folder;
#  - platform/ knows neither game: no file of it includes a game's file;
#  - a game's rules/ include, of the tree, only their own folder and
#    platform/core/, and its layout/ only platform/core/: the rules know no
#    window, the tables no rules;
#  - neither game includes a file of the other.
#   cmake -DSOURCE_DIR=<tree> -P CheckIncludes.cmake
#   cmake -DSELF_TEST=<scratch folder> -P CheckIncludes.cmake
# The second writes a small tree of allowed and forbidden includes and checks
# that exactly the forbidden ones are reported.
cmake_minimum_required(VERSION 3.25)

set(front_ends qt win32 web)

# KIND: "core" for the toolkit-free folders, else the front end the path
# lies in (qt, win32, web) or "".
function(folder_kind path out)
  if(path MATCHES "^platform/core/" OR path MATCHES "^[^/]+/(rules|layout)/")
    set(${out} core PARENT_SCOPE)
  elseif(path MATCHES "(^|/)(qt|win32|web)/")
    set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Whether PATH is a file of a game: its rules, layout or a front end.
function(is_game_file path out)
  if(NOT path MATCHES "^platform/" AND path MATCHES "^[^/]+/(rules|layout|qt|win32|web)/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# GAME: the game PATH belongs to (a top folder with rules/, from GAMES in
# the caller), or "" for the platform, the benchmarks and the shared tests.
function(game_of path out)
  set(${out} "" PARENT_SCOPE)
  if(path MATCHES "^([^/]+)/(rules|layout|qt|win32|web)/")
    if(CMAKE_MATCH_1 IN_LIST games)
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Appends to VIOLATIONS (in the caller) every include in the tree at ROOT
# that breaks a rule.
function(check_tree root)
  file(GLOB tops LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  set(files)
  foreach(top IN LISTS tops)
    if(NOT IS_DIRECTORY ${root}/${top} OR top MATCHES "^(build|\\.|node_modules$)")
      continue()
    endif()
    file(GLOB_RECURSE found RELATIVE ${root}
         ${root}/${top}/*.h ${root}/${top}/*.hpp ${root}/${top}/*.c ${root}/${top}/*.cc
         ${root}/${top}/*.cpp ${root}/${top}/*.rc)
    list(APPEND files ${found})
  endforeach()
  set(games)
  foreach(f IN LISTS files)
    if(NOT f MATCHES "^platform/" AND f MATCHES "^([^/]+)/rules/")
      list(APPEND games ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES games)
  # Where each file name occurs, for includes found through include paths.
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME)
    list(APPEND "where_${name}" ${f})
  endforeach()

  set(violations ${VIOLATIONS})
  foreach(f IN LISTS files)
    folder_kind(${f} kind)
    if(kind STREQUAL "")
      continue()
    endif()
    get_filename_component(dir ${f} DIRECTORY)
    file(STRINGS ${root}/${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)")
        continue()
      endif()
      set(open "${CMAKE_MATCH_1}")
      set(inc "${CMAKE_MATCH_2}")
      if(open STREQUAL "<")
        set(shown "<${inc}>")
      else()
        set(shown "\"${inc}\"")
      endif()

      # The files the include can mean: beside the file, from the tree's
      # root, or any file of that name (found through an include path).
      set(targets)
      if(open STREQUAL "\"")
        if(EXISTS ${root}/${dir}/${inc} AND NOT IS_DIRECTORY ${root}/${dir}/${inc})
          cmake_path(SET target NORMALIZE "${dir}/${inc}")
          set(targets ${target})
        elseif(EXISTS ${root}/${inc} AND NOT IS_DIRECTORY ${root}/${inc})
          set(targets ${inc})
        elseif(NOT inc MATCHES "/")
          set(targets ${where_${inc}})
        endif()
      endif()

      if(f MATCHES "^platform/")
        foreach(t IN LISTS targets)
          is_game_file(${t} game)
          if(game)
            list(APPEND violations "${f}: ${shown}: a platform folder includes a file of a game")
            break()
          endif()
        endforeach()
      endif()

      game_of(${f} game)
      if(game AND targets)
        # Of the files the include can mean, one of its own is enough.
        set(own_folder FALSE)
        set(other_game "")
        set(not_other FALSE)
        foreach(t IN LISTS targets)
          game_of(${t} tgame)
          if(tgame AND NOT tgame STREQUAL game)
            set(other_game ${tgame})
          else()
            set(not_other TRUE)
          endif()
          if(t MATCHES "^platform/core/"
             OR (f MATCHES "^[^/]+/rules/" AND t MATCHES "^${game}/rules/")
             OR (f MATCHES "^[^/]+/layout/" AND t MATCHES "^${game}/layout/"))
            set(own_folder TRUE)
          endif()
        endforeach()
        if(other_game AND NOT not_other)
          list(APPEND violations "${f}: ${shown}: a file of the ${game} game includes a file of the ${other_game} game")
        endif()
        if(f MATCHES "^[^/]+/rules/" AND NOT own_folder)
          list(APPEND violations "${f}: ${shown}: the rules include a file outside their folder and platform/core/")
        elseif(f MATCHES "^[^/]+/layout/" AND NOT own_folder)
          list(APPEND violations "${f}: ${shown}: a layout table includes a file outside platform/core/")
        endif()
      endif()

      if(kind STREQUAL "core")
        if(open STREQUAL "<")
          # The standard library's headers are lower-case names without an
          # extension; everything else belongs to a toolkit or a system.
          if(inc STREQUAL "doctest.h" AND f MATCHES "/tests/")
            # The unit tests' framework, in the tests alone.
          elseif(NOT inc MATCHES "^[a-z_0-9]+$")
            list(APPEND violations "${f}: ${shown}: not the standard library in a toolkit-free folder")
          endif()
        elseif(NOT targets)
          list(APPEND violations "${f}: ${shown}: no file of the tree in a toolkit-free folder")
        else()
          set(allowed FALSE)
          foreach(t IN LISTS targets)
            folder_kind(${t} tkind)
            if(tkind STREQUAL "core")
              set(allowed TRUE)
            endif()
          endforeach()
          if(NOT allowed)
            list(APPEND violations "${f}: ${shown}: outside the toolkit-free folders")
          endif()
        endif()
      elseif(open STREQUAL "\"")
        if(NOT targets)
          # Generated (ui_*.h, *.moc, ...): judged by the name alone.
          set(targets ${inc})
        endif()
        set(allowed FALSE)
        set(other "")
        foreach(t IN LISTS targets)
          folder_kind(${t} tkind)
          if(tkind STREQUAL "" OR tkind STREQUAL "core" OR tkind STREQUAL kind)
            set(allowed TRUE)
          else()
            set(other ${tkind})
          endif()
        endforeach()
        if(NOT allowed)
          list(APPEND violations "${f}: ${shown}: a ${kind} front end includes a file of the ${other} front end")
        endif()
      endif()
    endforeach()
  endforeach()
  set(VIOLATIONS ${violations} PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  file(REMOVE_RECURSE ${SELF_TEST})
  set(fixture
    "platform/core/clock.h|#include <cstdint>\n#include \"platform/core/text.h\"\n#include \"text.h\"\n"
    "platform/core/text.h|#include <QString>\n#include \"platform/qt/ticker.h\"\n"
    "platform/qt/ticker.h|#include <QObject>\n#include \"platform/core/clock.h\"\n#include \"form.h\"\n"
    "platform/win32/form.h|#include <windows.h>\n#include \"platform/core/clock.h\"\n"
    "platform/web/page.h|#include <emscripten/val.h>\n#include \"platform/win32/form.h\"\n"
    "game/rules/rules.cpp|#include \"rules.h\"\n#include <vector>\n  #  include <windows.h>\n#include \"ui_Form.h\"\n"
    "game/rules/rules.h|#include <string>\n"
    "game/layout/table.h|#include \"platform/core/clock.h\"\n#include \"game/rules/rules.h\"\n#include <emscripten.h>\n"
    "game/qt/Form.cpp|#include \"ui_Form.h\"\n#include \"game/layout/table.h\"\n#include \"game/win32/Form.h\"\n#include \"rules.h\"\n#include \"moc_Form.cpp\"\n"
    "game/win32/Form.h|#include \"platform/win32/form.h\"\n#include \"game/layout/table.h\"\n#include \"../qt/Form.cpp\"\n"
    "game/web/bindings.cpp|#include \"game/layout/table.h\"\n#include \"platform/web/page.h\"\n#include \"platform/qt/ticker.h\"\n"
    "game/tests/tst.cpp|#include \"game/win32/Form.h\"\n#include \"game/qt/Form.cpp\"\n#include <QTest>\n"
    "game/rules/tests/tst.cpp|#include <doctest.h>\n#include \"game/rules/rules.h\"\n"
    "game/rules/helper.cpp|#include <doctest.h>\n"
    "platform/qt/form.cpp|#include \"game/layout/table.h\"\n#include \"platform/core/clock.h\"\n"
    "platform/win32/menu.cpp|#include \"game/qt/Form.cpp\"\n#include \"tests/support/fake.h\"\n"
    "tests/support/fake.h|#include <QObject>\n"
    "game/rules/policy.cpp|#include \"rules.h\"\n#include \"platform/core/clock.h\"\n#include \"game/layout/table.h\"\n#include \"other/rules/rules.h\"\n"
    "other/rules/rules.h|#include <string>\n"
    "other/qt/Form.cpp|#include \"other/rules/rules.h\"\n#include \"platform/qt/ticker.h\"\n#include \"game/layout/table.h\"\n"
  )
  foreach(entry IN LISTS fixture)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} name)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${entry}" ${from} -1 content)
    file(WRITE ${SELF_TEST}/${name} "${content}")
  endforeach()
  set(expected
    "platform/core/text.h: <QString>: not the standard library in a toolkit-free folder"
    "platform/core/text.h: \"platform/qt/ticker.h\": outside the toolkit-free folders"
    "platform/qt/ticker.h: \"form.h\": a qt front end includes a file of the win32 front end"
    "platform/web/page.h: \"platform/win32/form.h\": a web front end includes a file of the win32 front end"
    "game/rules/rules.cpp: <windows.h>: not the standard library in a toolkit-free folder"
    "game/rules/rules.cpp: \"ui_Form.h\": no file of the tree in a toolkit-free folder"
    "game/layout/table.h: <emscripten.h>: not the standard library in a toolkit-free folder"
    "game/qt/Form.cpp: \"game/win32/Form.h\": a qt front end includes a file of the win32 front end"
    "game/win32/Form.h: \"../qt/Form.cpp\": a win32 front end includes a file of the qt front end"
    "game/web/bindings.cpp: \"platform/qt/ticker.h\": a web front end includes a file of the qt front end"
    "game/rules/helper.cpp: <doctest.h>: not the standard library in a toolkit-free folder"
    "platform/qt/form.cpp: \"game/layout/table.h\": a platform folder includes a file of a game"
    "platform/win32/menu.cpp: \"game/qt/Form.cpp\": a platform folder includes a file of a game"
    "platform/win32/menu.cpp: \"game/qt/Form.cpp\": a win32 front end includes a file of the qt front end"
    "game/layout/table.h: \"game/rules/rules.h\": a layout table includes a file outside platform/core/"
    "game/rules/policy.cpp: \"game/layout/table.h\": the rules include a file outside their folder and platform/core/"
    "game/rules/policy.cpp: \"other/rules/rules.h\": a file of the game game includes a file of the other game"
    "game/rules/policy.cpp: \"other/rules/rules.h\": the rules include a file outside their folder and platform/core/"
    "other/qt/Form.cpp: \"game/layout/table.h\": a file of the other game includes a file of the game game"
  )
  set(VIOLATIONS)
  check_tree(${SELF_TEST})
  list(SORT VIOLATIONS)
  list(SORT expected)
  if(NOT VIOLATIONS STREQUAL expected)
    list(JOIN VIOLATIONS "\n  " found_text)
    list(JOIN expected "\n  " expected_text)
    message(FATAL_ERROR "include check, self-test:\nfound:\n  ${found_text}\nexpected:\n  ${expected_text}")
  endif()
  list(LENGTH expected count)
  message(STATUS "include check, self-test: the ${count} forbidden includes found, no others")
  return()
endif()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P CheckIncludes.cmake")
endif()
set(VIOLATIONS)
check_tree(${SOURCE_DIR})
if(VIOLATIONS)
  list(JOIN VIOLATIONS "\n  " text)
  message(FATAL_ERROR "include rules broken:\n  ${text}")
endif()
message(STATUS "include rules hold: platform/core/, rules/ and layout/ include no toolkit; the rules include only their folder and platform/core/, the tables only platform/core/; no front end includes another's files; platform/ knows neither game, and neither game the other")
