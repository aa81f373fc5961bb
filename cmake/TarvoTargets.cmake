# One static library per folder, one GoogleTest executable per library.
# Sources are picked up by glob so that a new unit needs no list edit.

function(tarvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(TARVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The tests' own code is compiled at -O1 in the optimised builds: the libraries under test keep
# their -O2, and the test sources, most of a cold build's CPU time, gain nothing from it.
set(TARVO_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)

# One precompiled header per header file, compiled once and used by every target naming it:
# compiling it again for each of some seventy targets took a sixth of a cold build. The owner
# has the definitions that change what the Qt headers declare; the others (QT_*_LIB,
# TARVO_TEST_DATA) do not reach these headers.
function(tarvo_use_pch target header)
  get_filename_component(_stem ${header} NAME_WE)
  set(_owner tarvo_${_stem})
  if(NOT TARGET ${_owner})
    set(_stub ${PROJECT_BINARY_DIR}/${_owner}.cpp)
    file(CONFIGURE OUTPUT ${_stub} CONTENT "// holds the shared precompiled header\n")
    add_library(${_owner} OBJECT ${_stub})
    target_include_directories(${_owner} PRIVATE ${PROJECT_SOURCE_DIR})
    if(_stem STREQUAL "pch_widgets")
      target_link_libraries(${_owner} PRIVATE Qt6::Widgets)
    elseif(_stem STREQUAL "pch_tests")
      target_link_libraries(${_owner} PRIVATE Qt6::Core GTest::gtest GTest::gmock)
      target_compile_options(${_owner} PRIVATE ${TARVO_TEST_OPTIMIZATION})
    else()
      target_link_libraries(${_owner} PRIVATE Qt6::Core)
    endif()
    target_compile_definitions(${_owner} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII)
    set_target_properties(${_owner} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_precompile_headers(${_owner} PRIVATE ${header})
    tarvo_warnings(${_owner})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_owner})
endfunction()

# tarvo_library(<name> [PCH <header>] LIBS <libs...>)
function(tarvo_library name)
  cmake_parse_arguments(ARG "" "PCH" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_src} ${_hdr})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII
                             TARVO_VERSION="${PROJECT_VERSION}")
  if(ARG_PCH)
    tarvo_use_pch(${name} ${ARG_PCH})
  endif()
  tarvo_warnings(${name})
endfunction()

# tarvo_tests(<name> [PCH <header>] [GUI] LIBS <libs...>)
# Tests run offscreen, in the pt_BR locale, each in a fresh home folder.
function(tarvo_tests name)
  cmake_parse_arguments(ARG "GUI" "PCH" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A new area's test folder may hold no test yet.
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  if(ARG_GUI)
    set(_main tarvo_test_main_gui)
  else()
    set(_main tarvo_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${_main} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TARVO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  target_compile_options(${name} PRIVATE ${TARVO_TEST_OPTIMIZATION})
  if(ARG_PCH)
    tarvo_use_pch(${name} ${ARG_PCH})
  endif()
  tarvo_warnings(${name})
  # Parameter values print as raw bytes (and addresses) in names: keep the case index instead.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1"
               LABELS ${name})
endfunction()

# tarvo_embed_sql(<target> <function> <file>): compiles the file's text into the target as
# `const char *tarvo::embedded::<function>()`, rebuilt when the file changes.
function(tarvo_embed_sql target function file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} _text)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  file(CONFIGURE OUTPUT ${_out} CONTENT
    "namespace tarvo::embedded {\nconst char *${function}()\n{\n    return R\"tarvo_sql(@_text@)tarvo_sql\";\n}\n}\n"
    @ONLY)
  target_sources(${target} PRIVATE ${_out})
endfunction()
