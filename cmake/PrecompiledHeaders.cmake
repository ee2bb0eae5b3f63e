# Precompiled headers: the standard library, Qt and GoogleTest are parsed once for each
# family of targets instead of once for every file. Only headers from outside the tree go
# in, so that a change to one of the program's headers rebuilds no more than before and a
# file still has to include what it uses of the program's own.
option(PELORIND_PCH "Precompile the standard library, Qt and GoogleTest headers" ON)
# The fuzzers' compiler (clang) would need cache settings of its own for them.
if(PELORIND_FUZZ)
  set(PELORIND_PCH OFF)
endif()

# What most of the engine's files include.
set(PELORIND_PCH_STD
  <algorithm> <array> <cstddef> <cstdint> <cstdlib> <cstring> <filesystem> <functional>
  <map> <memory> <optional> <set> <span> <string> <string_view> <utility> <vector>)

# What most of the windows' and controls' files include, beyond the standard library.
set(PELORIND_PCH_QT_WIDGETS
  <QApplication> <QCheckBox> <QComboBox> <QEvent> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
  <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QScreen> <QString> <QTimer> <QWidget>)

set(PELORIND_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# Gives the target precompiled headers of the family named (CORE, PLATFORM, UI, TEST), or lets
# it use those of another target (REUSE_FROM) whose compile options it shares.
function(pelorind_precompile target)
  cmake_parse_arguments(ARG "" "FAMILY;REUSE_FROM" "" ${ARGN})
  if(NOT PELORIND_PCH)
    return()
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  elseif(ARG_FAMILY STREQUAL "CORE")
    target_precompile_headers(${target} PRIVATE ${PELORIND_PCH_STD})
  elseif(ARG_FAMILY STREQUAL "PLATFORM")
    target_precompile_headers(${target} PRIVATE ${PELORIND_PCH_STD} <QString> <QByteArray>)
  elseif(ARG_FAMILY STREQUAL "UI")
    target_precompile_headers(${target} PRIVATE ${PELORIND_PCH_STD} ${PELORIND_PCH_QT_WIDGETS})
  elseif(ARG_FAMILY STREQUAL "TEST")
    target_precompile_headers(${target} PRIVATE ${PELORIND_PCH_STD} ${PELORIND_PCH_TEST})
  else()
    message(FATAL_ERROR "pelorind_precompile: unknown family '${ARG_FAMILY}'")
  endif()
endfunction()

# The test suites share two sets of precompiled headers, each made once by a target of its
# own that has the suites' compile options: the engine's suites (GoogleTest) and the suites
# of windows and controls (GoogleTest, Qt Widgets and Qt Test).
function(pelorind_add_test_pch_targets)
  if(NOT PELORIND_PCH)
    return()
  endif()
  foreach(family core ui)
    if(family STREQUAL "ui" AND NOT (TARGET pelorind_ui AND TARGET Qt6::Test))
      continue()
    endif()
    set(target pelorind_test_pch_${family})
    # An empty file: the target exists only to make the precompiled headers.
    set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    if(NOT EXISTS ${anchor})
      file(WRITE ${anchor} "// Makes the precompiled headers of the test suites.\n")
    endif()
    add_library(${target} OBJECT ${anchor})
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
    if(family STREQUAL "ui")
      target_link_libraries(${target} PRIVATE pelorind_ui Qt6::Test)
      target_precompile_headers(${target} PRIVATE ${PELORIND_PCH_STD} ${PELORIND_PCH_QT_WIDGETS}
                                <QTest> ${PELORIND_PCH_TEST})
    else()
      target_link_libraries(${target} PRIVATE pelorind_core)
      target_precompile_headers(${target} PRIVATE ${PELORIND_PCH_STD} ${PELORIND_PCH_TEST})
    endif()
  endforeach()
endfunction()

# Lets a suite use the engine suites' precompiled headers, or with UI those of the suites
# that link the widgets.
function(pelorind_precompile_test_suite target)
  cmake_parse_arguments(ARG "UI" "" "" ${ARGN})
  if(NOT PELORIND_PCH)
    return()
  endif()
  if(ARG_UI)
    target_precompile_headers(${target} REUSE_FROM pelorind_test_pch_ui)
  else()
    target_precompile_headers(${target} REUSE_FROM pelorind_test_pch_core)
  endif()
endfunction()
