# Holds every Markdown file of the tree to its relative links: a link to a
# file or folder must name one that exists, and a link to a heading
# (file.md#some-heading, #some-heading) one that the file has. Links to
# other sites, and what stands in code spans and code blocks, are left out.
#   cmake -DSOURCE_DIR=<tree> -P CheckLinks.cmake
#   cmake -DSELF_TEST=<scratch folder> -P CheckLinks.cmake
# The second writes a small tree of good and broken links and checks that
# exactly the broken ones are reported.
cmake_minimum_required(VERSION 3.25)

string(ASCII 31 mark)

# CONTENT without fenced code blocks and code spans, where brackets and
# parentheses are text, not links.
function(prose content out)
  string(REGEX REPLACE "```[^`]*```" "" content "${content}")
  string(REGEX REPLACE "`[^`\n]*`" "" content "${content}")
  set(${out} "${content}" PARENT_SCOPE)
endfunction()

# The anchor a heading's TEXT gets, as the hosting sites make it: lower
# case, punctuation dropped, blanks made hyphens.
function(heading_anchor text out)
  string(TOLOWER "${text}" text)
  string(REGEX REPLACE "[][!\"#$%&'()*+,./:;<=>?@\\^`{|}~]" "" text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE " " "-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The anchors of the headings of the Markdown file at PATH.
function(anchors_of path out)
  file(READ ${path} content)
  string(REGEX REPLACE "```[^`]*```" "" content "\n${content}")
  string(REGEX MATCHALL "\n#+[ \t][^\n]*" headings "${content}")
  set(anchors)
  foreach(h IN LISTS headings)
    string(REGEX REPLACE "^\n#+[ \t]+" "" h "${h}")
    string(REGEX REPLACE "[ \t#]+$" "" h "${h}")
    heading_anchor("${h}" a)
    list(APPEND anchors "${a}")
  endforeach()
  set(${out} "${anchors}" PARENT_SCOPE)
endfunction()

# Appends to VIOLATIONS (in the caller) every relative link of the tree at
# ROOT that leads nowhere.
function(check_tree root)
  file(GLOB files RELATIVE ${root} ${root}/*.md)
  file(GLOB tops LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(top IN LISTS tops)
    if(NOT IS_DIRECTORY ${root}/${top} OR top MATCHES "^(build|\\.|node_modules$)")
      continue()
    endif()
    file(GLOB_RECURSE found RELATIVE ${root} ${root}/${top}/*.md)
    list(APPEND files ${found})
  endforeach()

  set(violations ${VIOLATIONS})
  foreach(f IN LISTS files)
    get_filename_component(dir ${f} DIRECTORY)
    file(READ ${root}/${f} content)
    prose("\n${content}" content)

    # Reference definitions ("[name]: target") and inline links
    # ("[text](target)"); the brackets go before the list is made, as CMake
    # would not split a list inside them.
    string(REGEX MATCHALL "\n[ ]*\\[[^]\n]+\\]:[ \t]+[^ \t\n]+" refs "${content}")
    string(REPLACE "](" "${mark}" content "${content}")
    string(REGEX REPLACE "[][]" "" content "${content}")
    string(REGEX MATCHALL "${mark}[^)${mark}]*\\)" inline "${content}")
    set(targets)
    foreach(r IN LISTS refs)
      string(REGEX REPLACE ".*\\]:[ \t]+" "" r "${r}")
      list(APPEND targets "${r}")
    endforeach()
    foreach(l IN LISTS inline)
      # The target, without a title after it or the angle brackets round it.
      string(REGEX REPLACE "^${mark}[ \t\n]*<?([^ \t\n>)]*).*" "\\1" l "${l}")
      list(APPEND targets "${l}")
    endforeach()

    foreach(t IN LISTS targets)
      if(t MATCHES "^[a-zA-Z][a-zA-Z0-9+.-]*:" OR t MATCHES "^//" OR t STREQUAL "")
        continue()
      endif()
      set(path "${t}")
      set(anchor "")
      if(t MATCHES "^([^#]*)#(.*)$")
        set(path "${CMAKE_MATCH_1}")
        set(anchor "${CMAKE_MATCH_2}")
      endif()
      if(path STREQUAL "")
        set(target ${f})
      elseif(path MATCHES "^/")
        cmake_path(SET target NORMALIZE "${path}")
        string(REGEX REPLACE "^/" "" target "${target}")
      elseif(dir STREQUAL "")
        cmake_path(SET target NORMALIZE "${path}")
      else()
        cmake_path(SET target NORMALIZE "${dir}/${path}")
      endif()
      string(REGEX REPLACE "/$" "" target "${target}")
      if(target MATCHES "^\\.\\./" OR target STREQUAL "..")
        list(APPEND violations "${f}: ${t}: leads out of the tree")
      elseif(NOT EXISTS ${root}/${target})
        list(APPEND violations "${f}: ${t}: no such file or folder")
      elseif(NOT anchor STREQUAL "")
        if(NOT target MATCHES "\\.md$" OR IS_DIRECTORY ${root}/${target})
          list(APPEND violations "${f}: ${t}: a heading in a file that is not Markdown")
        else()
          anchors_of(${root}/${target} anchors)
          if(NOT anchor IN_LIST anchors)
            list(APPEND violations "${f}: ${t}: no such heading in ${target}")
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
  set(VIOLATIONS ${violations} PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  file(REMOVE_RECURSE ${SELF_TEST})
  file(MAKE_DIRECTORY ${SELF_TEST}/scripts ${SELF_TEST}/build/x ${SELF_TEST}/node_modules/m)
  file(WRITE ${SELF_TEST}/scripts/play.sh "")
  file(WRITE ${SELF_TEST}/README.md
    "# The games\n\n"
    "Play with [play.sh](scripts/play.sh) or [the folder](scripts/), read\n"
    "[the guide](docs/guide.md#how-an-event-travels) and [its start](docs/guide.md),\n"
    "[elsewhere](https://example.org/a.md) or [mail](mailto:a@example.org).\n"
    "Gone: [the old page](docs/old.md) and [a heading](docs/guide.md#no-such-part);\n"
    "[a title](docs/guide.md \"The guide\"), [angled](<docs/guide.md>).\n"
    "`[in code](docs/code.md)` is no link.\n\n"
    "```\n[in a block](docs/block.md)\n```\n\n"
    "[ref]: docs/missing.md\n"
    "[good ref]: scripts/play.sh\n")
  file(WRITE ${SELF_TEST}/docs/guide.md
    "# Guide\n\n## How an event travels\n\n"
    "Back to [the top](../README.md#the-games), [here](#how-an-event-travels),\n"
    "not [there](#nowhere), nor [out](../../outside.md), nor\n"
    "[a script's part](../scripts/play.sh#top).\n\n"
    "### `NewKey`, on the window class (a surprise)\n\n"
    "[The surprise](#newkey-on-the-window-class-a-surprise).\n")
  file(WRITE ${SELF_TEST}/build/x/notes.md "[gone](nowhere.md)\n")
  file(WRITE ${SELF_TEST}/node_modules/m/README.md "[gone](nowhere.md)\n")
  set(expected
    "README.md: docs/old.md: no such file or folder"
    "README.md: docs/guide.md#no-such-part: no such heading in docs/guide.md"
    "README.md: docs/missing.md: no such file or folder"
    "docs/guide.md: #nowhere: no such heading in docs/guide.md"
    "docs/guide.md: ../../outside.md: leads out of the tree"
    "docs/guide.md: ../scripts/play.sh#top: a heading in a file that is not Markdown"
  )
  set(VIOLATIONS)
  check_tree(${SELF_TEST})
  list(SORT VIOLATIONS)
  list(SORT expected)
  if(NOT VIOLATIONS STREQUAL expected)
    list(JOIN expected "\n  " want)
    list(JOIN VIOLATIONS "\n  " got)
    message(FATAL_ERROR "link check self-test failed\nexpected:\n  ${want}\ngot:\n  ${got}")
  endif()
  message(STATUS "link check self-test: every broken link of the fixture found, no good one")
  return()
endif()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P CheckLinks.cmake")
endif()
set(VIOLATIONS)
check_tree(${SOURCE_DIR})
if(VIOLATIONS)
  list(JOIN VIOLATIONS "\n  " text)
  message(FATAL_ERROR "links that lead nowhere:\n  ${text}")
endif()
message(STATUS "links hold: every relative link of the tree's Markdown files leads to a file and heading that exist")
