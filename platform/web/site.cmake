# The browser build, configured with emcmake: the rules libraries as they
# are, each game's bindings compiled to WebAssembly, and the static site
# that loads them, gathered in site/ of the build folder; the unit tests run
# under Node.
if(BUILD_TESTING)
  enable_testing()
endif()

# The page's platform errors travel as C++ exceptions through the rules, so
# every frame on the way must unwind.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(SITE_DIR ${CMAKE_BINARY_DIR}/site)

# Copies files into the site as part of TARGET, keeping their names.
function(web_site_files target)
  set(outputs)
  foreach(file ${ARGN})
    get_filename_component(source ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${SITE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${SITE_DIR}/${name}
      DEPENDS ${source} VERBATIM)
    list(APPEND outputs ${SITE_DIR}/${name})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set_property(GLOBAL APPEND PROPERTY SITE_TARGETS ${target})
endfunction()

find_program(NODE_EXECUTABLE node REQUIRED)

# A game's icon for the title bar, the task bar and the installed app:
# NAME-32.png, NAME-192.png and NAME-512.png from the 32 x 32 picture.
function(web_icons target name xpm)
  set(outputs)
  foreach(size 32 192 512)
    list(APPEND outputs ${SITE_DIR}/${name}-${size}.png)
  endforeach()
  get_filename_component(source ${xpm} ABSOLUTE)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/platform/web/xpmpng.mjs
            ${source} ${SITE_DIR}/${name} 32 192 512
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/platform/web/xpmpng.mjs VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set_property(GLOBAL APPEND PROPERTY SITE_TARGETS ${target})
endfunction()

# A game's rules with their bindings: NAME.js, an ES module whose default
# export instantiates NAME.wasm beside it.
function(web_rules_module name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  # No code made from strings at run time (embind would otherwise build its
  # invokers with new Function), so the pages' policy needs no unsafe-eval.
  target_link_options(${name} PRIVATE
    -Os --bind -sDYNAMIC_EXECUTION=0
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sENVIRONMENT=web
    -sFILESYSTEM=0 -sTOTAL_STACK=65536 -sINITIAL_MEMORY=1048576)
  set_target_properties(${name} PROPERTIES
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR})
  set_property(GLOBAL APPEND PROPERTY SITE_TARGETS ${name})
endfunction()

# A game's page with its windows in it (platform/web/prerender.mjs): the
# page's own SCRIPT, run by node on the built site, makes the windows from
# the rules' layout tables, and TEMPLATE gets their markup. It needs the
# whole site that the script imports: the targets in DEPENDS.
function(web_prerendered_page target template script)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  get_filename_component(source ${template} ABSOLUTE)
  get_filename_component(name ${template} NAME)
  add_custom_target(${target} ALL
    COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/platform/web/prerender.mjs
            ${source} ${SITE_DIR} ${script}
    BYPRODUCTS ${SITE_DIR}/${name}
    COMMENT "Putting the windows into ${name}"
    VERBATIM)
  add_dependencies(${target} platform_web_site ${arg_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY SITE_TARGETS ${target})
endfunction()

# Last, once everything else of the site is known: the service worker with
# the list of it.
function(web_site_offline)
  get_property(site_targets GLOBAL PROPERTY SITE_TARGETS)
  add_custom_target(site_offline ALL
    COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/platform/web/sitecache.mjs
            ${CMAKE_SOURCE_DIR}/platform/web/sw.js ${SITE_DIR}
    VERBATIM)
  add_dependencies(site_offline ${site_targets})
endfunction()
