# Precompiled headers: the library headers that most sources of a target include, parsed once
# per target instead of once per unity batch or source. Qt Widgets, OGRE and GoogleTest
# together cost a GUI test source about 15 s of its 17 s compile.
# TBB comes first: its headers do not compile after Qt's `emit` macro.
# A source that needs a header must still include it (the fuzz build compiles without these).
option(SLICER_PCH "Precompile the heavy library headers of each target" ON)

# The core's tests get no Qt header: Qt's `slots` and `signals` macros would reach sources
# that never include Qt.
set(SLICER_PCH_BASE
    <tbb/concurrent_vector.h> <algorithm> <cmath> <cstdint> <functional> <fstream>
    <iostream> <map> <memory> <sstream> <string> <vector> <clipper.hpp>)
set(SLICER_PCH_CORE ${SLICER_PCH_BASE} <QString> <QVariant> <QSqlDatabase> <QSqlQuery>)
set(SLICER_PCH_GUI ${SLICER_PCH_CORE} <QtWidgets> <Ogre.h>)
set(SLICER_PCH_TEST <gtest/gtest.h>)
set(SLICER_PCH_GUI_TEST <QtTest>)

# slicer_precompile(<target> <kind>): kind is CORE, GUI, CORE_TEST or GUI_TEST. The test
# programs of one kind are compiled with the same flags, so the first one's header serves
# the others (compiling one costs as much as a batch).
function(slicer_precompile target kind)
  if(NOT SLICER_PCH)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang stamps the header with its build time, and the compiler cache then takes no
    # source compiled with it
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(kind MATCHES "_TEST$")
    get_property(first GLOBAL PROPERTY SLICER_PCH_FIRST_${kind})
    if(first)
      target_precompile_headers(${target} REUSE_FROM ${first})
      return()
    endif()
    set_property(GLOBAL PROPERTY SLICER_PCH_FIRST_${kind} ${target})
  endif()
  if(kind STREQUAL "CORE")
    set(headers ${SLICER_PCH_CORE})
  elseif(kind STREQUAL "GUI")
    set(headers ${SLICER_PCH_GUI})
  elseif(kind STREQUAL "CORE_TEST")
    set(headers ${SLICER_PCH_BASE} ${SLICER_PCH_TEST})
  elseif(kind STREQUAL "GUI_TEST")
    set(headers ${SLICER_PCH_GUI} ${SLICER_PCH_TEST} ${SLICER_PCH_GUI_TEST})
  else()
    message(FATAL_ERROR "slicer_precompile: unknown kind ${kind}")
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
