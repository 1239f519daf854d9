# Checks a built Windows program as it stands, without running it: the PE
# format and architecture, the GUI subsystem and the oldest Windows it asks
# for, no symbols, imports from the system's own DLLs only, the resources
# MAINICON, version and manifest (with DPI awareness, common controls 6 and
# no elevation), all tagged German, and a size under 1 MiB.
#   cmake -DPROGRAM=x.exe -DOBJDUMP=... -DFORMAT=pei-i386 -DMAGIC=010b -DWINDOWS_VERSION=6.1
#         -P CheckProgram.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_imports KERNEL32.DLL USER32.DLL GDI32.DLL COMCTL32.DLL MSVCRT.DLL)
set(faults)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()

if(NOT dump MATCHES "file format ${FORMAT}\n")
  list(APPEND faults "not ${FORMAT}")
endif()
if(NOT dump MATCHES "\nMagic[\t ]+${MAGIC}")
  list(APPEND faults "optional header magic is not ${MAGIC}")
endif()
if(NOT dump MATCHES "\nSubsystem[\t ]+00000002")
  list(APPEND faults "not the Windows GUI subsystem")
endif()
string(REPLACE "." ";" version "${WINDOWS_VERSION}")
list(GET version 0 major)
list(GET version 1 minor)
foreach(field Subsystem OSystem)
  if(NOT dump MATCHES "\nMajor${field}Version[\t ]+${major}\n"
     OR NOT dump MATCHES "\nMinor${field}Version[\t ]+${minor}\n")
    list(APPEND faults "${field} version is not ${WINDOWS_VERSION}")
  endif()
endforeach()
if(NOT dump MATCHES "symbols stripped")
  list(APPEND faults "symbols not stripped")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(import_names)
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" name "${line}")
  string(TOUPPER "${name}" name)
  list(APPEND import_names ${name})
  if(NOT name IN_LIST allowed_imports)
    list(APPEND faults "imports from ${name}")
  endif()
endforeach()

# The resource tree as objdump prints it: types at one indent, names and
# ids below them, their languages below those.
string(REPLACE "\n" ";" lines "${dump}")
set(type "")
set(resources)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+       Entry: ID: 0x0*([0-9a-f]+)")
    # German (Germany), as the version block says.
    if(NOT CMAKE_MATCH_1 STREQUAL "407")
      list(APPEND faults "resource ${type} in language 0x${CMAKE_MATCH_1}, not 0x407")
    endif()
  elseif(line MATCHES "^[0-9a-f]+   Entry: ID: 0x([0-9a-f]+)")
    set(type ${CMAKE_MATCH_1})
  elseif(line MATCHES "^[0-9a-f]+     Entry: name: .*\\]: ([A-Za-z0-9_]+),")
    list(APPEND resources "${type}/${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[0-9a-f]+     Entry: ID: 0x0*([0-9a-f]+)")
    list(APPEND resources "${type}/${CMAKE_MATCH_1}")
  endif()
endforeach()
# 0x0e group icon, 0x10 version, 0x18 manifest (id 1: the process's own).
foreach(wanted 00000e/MAINICON 000010/1 000018/1)
  if(NOT wanted IN_LIST resources)
    list(APPEND faults "resource ${wanted} missing")
  endif()
endforeach()

file(READ ${PROGRAM} content HEX)
foreach(text "Microsoft.Windows.Common-Controls" "6.0.0.0" ">true</dpiAware>"
             "<requestedExecutionLevel level=\"asInvoker\"")
  string(HEX "${text}" hex)
  string(FIND "${content}" "${hex}" at)
  if(at EQUAL -1)
    list(APPEND faults "the manifest lacks ${text}")
  endif()
endforeach()

file(SIZE ${PROGRAM} size)
if(size GREATER_EQUAL 1048576)
  list(APPEND faults "${size} bytes, not under 1 MiB")
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${PROGRAM}:\n  ${text}")
endif()
list(JOIN import_names ", " imports_text)
list(JOIN resources ", " resources_text)
message(STATUS "${PROGRAM}: ${FORMAT} ${MAGIC}, GUI, stripped, ${size} bytes; imports ${imports_text}; resources ${resources_text}")
