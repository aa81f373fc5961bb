# One static library per folder, one GoogleTest executable per library.
# Sources are picked up by glob so that a new unit needs no list edit.

function(tarvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(TARVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The tests' own code is compiled at -Og in the optimised builds: the libraries under test keep
# their -O2, and the test sources, half of a cold build's CPU time, gain nothing from more
# (-Og compiles a fifth faster than -O1). A build that compiles everything at -O0 anyway
# (tools/run-tests) sets it empty.
set(TARVO_TEST_OPTIMIZE -Og CACHE STRING
    "Optimisation of the test sources in the optimised builds (empty: the build's own)")
set(TARVO_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:${TARVO_TEST_OPTIMIZE}>)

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
    # QtSql by its headers only: linking it would define QT_SQL_LIB, which the users without
    # it do not have (QtTest stays out: its headers read QT_TESTCASE_BUILDDIR, which differs)
    target_include_directories(${_owner} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>)
    if(_stem STREQUAL "pch_widgets")
      target_link_libraries(${_owner} PRIVATE Qt6::Widgets)
    elseif(_stem STREQUAL "pch_tests")
      target_link_libraries(${_owner} PRIVATE Qt6::Core GTest::gtest GTest::gmock)
      target_compile_options(${_owner} PRIVATE ${TARVO_TEST_OPTIMIZATION})
    elseif(_stem STREQUAL "pch_ui_tests")
      target_link_libraries(${_owner} PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
      target_compile_options(${_owner} PRIVATE ${TARVO_TEST_OPTIMIZATION})
    else()
      target_link_libraries(${_owner} PRIVATE Qt6::Core)
    endif()
    target_compile_definitions(${_owner} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII)
    set_target_properties(${_owner} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_precompile_headers(${_owner} PRIVATE ${header})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # without it clang stamps the header's time into it, and ccache cannot reuse its users
      target_compile_options(${_owner} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
    tarvo_warnings(${_owner})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_owner})
endfunction()

# Unity builds compile a folder's sources a group at a time, so the Qt and GoogleTest headers
# and their inline code are compiled once per group instead of once per file. A group never
# holds two files that define the same name at file level (helpers in anonymous namespaces,
# test fixtures), which a shared translation unit would take as one redefinition; the names are
# read at configure time, so a new file or helper finds its group by itself. Groups hold up to
# sixteen sources: the tests' build starts cold, and each group parses the Qt and area headers
# once (eight a group took a sixth more CPU). A developer's build leaves unity off. A file that
# cannot share a group at all is marked SKIP_UNITY_BUILD_INCLUSION in its folder's
# CMakeLists.txt.
option(TARVO_UNITY_BUILD "Compile each library and test folder in groups of sources" OFF)
set(TARVO_UNITY_GROUP_SIZE 16 CACHE STRING "Most sources in one unity group")

# File-level names of one source: types, aliases, macros, unqualified functions and variables
# written at the first column, which is where this code base writes them. <out>_USES gets the
# file's using-declarations as "name|qualified::name".
function(tarvo_file_level_names file out)
  file(STRINGS ${file} _lines ENCODING UTF-8 REGEX
    "^(\\[\\[|template|static|inline|const|constexpr|struct|class|union|enum|using|#define|[A-Za-z_])")
  set(_names)
  set(_uses)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^\\[\\[[^]]*\\]\\] *" "" _line "${_line}")
    string(REGEX REPLACE "^template *<[^>]*> *" "" _line "${_line}")
    if(_line MATCHES "^(enum class|enum struct|struct|class|union|enum) +[A-Za-z_][A-Za-z0-9_]* *;")
      continue()
    elseif(_line MATCHES "^(enum class|enum struct|struct|class|union|enum) +([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND _names ${CMAKE_MATCH_2})
    elseif(_line MATCHES "^using +([A-Za-z_][A-Za-z0-9_]*) *=")
      list(APPEND _names ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^using +([A-Za-z_][A-Za-z0-9_:]*::([A-Za-z_][A-Za-z0-9_]*)) *;")
      # a using-declaration: a same-named helper of another file in the group would silently
      # win the overload (ui::guarded against a file's own guarded template); the same
      # declaration in two files is no clash
      list(APPEND _uses "${CMAKE_MATCH_2}|${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^(using|namespace|template|return) " OR _line STREQUAL "")
      continue()
    elseif(_line MATCHES "^#define +([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND _names ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^[A-Za-z_][^(=]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *(\\(|=|\\{|\\[|;)")
      list(APPEND _names ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^[A-Za-z_][^(=]*\\([^)]*\\)[^(=]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *(\\(|=|\\{|\\[|;)")
      # a type that holds a signature: std::function<void(int)> name()
      list(APPEND _names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  list(REMOVE_DUPLICATES _uses)
  set(${out} ${_names} PARENT_SCOPE)
  set(${out}_USES ${_uses} PARENT_SCOPE)
endfunction()

# tarvo_unity(<target> [FOLDER_HEADERS] [FILE_LOCAL <names...>]): FILE_LOCAL names are given
# a name of their own in each file of a group, so files that all define them can still share
# one. FOLDER_HEADERS also weighs the names of the folder's headers that a file includes.
function(tarvo_unity target)
  cmake_parse_arguments(ARG "FOLDER_HEADERS" "" "FILE_LOCAL" ${ARGN})
  if(NOT TARVO_UNITY_BUILD)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  set(_groups 0)
  foreach(_src IN LISTS _sources)
    if(NOT _src MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(_skip ${_src} SKIP_UNITY_BUILD_INCLUSION)
    if(_skip)
      continue()
    endif()
    tarvo_file_level_names(${_src} _names)
    if(ARG_FILE_LOCAL)
      list(REMOVE_ITEM _names ${ARG_FILE_LOCAL})
    endif()
    # Names of the folder's own headers that the file includes (test fixtures) clash with a
    # file that defines them, not with another file including the same header.
    get_filename_component(_dir ${_src} DIRECTORY)
    file(STRINGS ${_src} _includes REGEX "^#include \"[^\"]+\\.h\"")
    set(_header_names)
    set(_uses_shared FALSE)
    foreach(_inc IN LISTS _includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" _inc "${_inc}")
      get_filename_component(_inc_dir ${PROJECT_SOURCE_DIR}/${_inc} DIRECTORY)
      # A window's private "_shared.h" (the helpers of its builder and handlers) comes with a
      # using-directive that would reach every later file of a group: such files stand alone.
      if(_inc MATCHES "_shared\\.h$")
        set(_uses_shared TRUE)
      endif()
      if(ARG_FOLDER_HEADERS AND _inc_dir STREQUAL _dir AND EXISTS ${PROJECT_SOURCE_DIR}/${_inc})
        tarvo_file_level_names(${PROJECT_SOURCE_DIR}/${_inc} _from_header)
        list(APPEND _header_names ${_from_header})
        foreach(_u IN LISTS _from_header_USES)
          string(REGEX REPLACE "\\|.*" "" _u "${_u}")
          list(APPEND _header_names ${_u})
        endforeach()
      endif()
    endforeach()
    # A header's FILE_LOCAL name would be renamed after the first file of a group included it.
    set(_alone ${_uses_shared})
    foreach(_n IN LISTS ARG_FILE_LOCAL)
      if(_n IN_LIST _header_names)
        set(_alone TRUE)
      endif()
    endforeach()
    if(_alone)
      continue()
    endif()
    # First group with room and none of the file's names; else a new one.
    set(_chosen -1)
    foreach(_g RANGE ${_groups})
      if(_g EQUAL 0 OR _size_${_g} GREATER_EQUAL TARVO_UNITY_GROUP_SIZE)
        continue()
      endif()
      set(_free TRUE)
      foreach(_n IN LISTS _names)
        if(DEFINED _has_${_g}_${_n} OR DEFINED _header_${_g}_${_n} OR DEFINED _use_${_g}_${_n})
          set(_free FALSE)
          break()
        endif()
      endforeach()
      foreach(_u IN LISTS _names_USES)
        string(REGEX REPLACE "\\|.*" "" _n "${_u}")
        string(REGEX REPLACE ".*\\|" "" _q "${_u}")
        if(DEFINED _has_${_g}_${_n} OR DEFINED _header_${_g}_${_n})
          set(_free FALSE)
        elseif(DEFINED _use_${_g}_${_n} AND NOT _use_${_g}_${_n} STREQUAL _q)
          set(_free FALSE)
        endif()
      endforeach()
      foreach(_n IN LISTS _header_names)
        if(DEFINED _has_${_g}_${_n} OR DEFINED _use_${_g}_${_n})
          set(_free FALSE)
          break()
        endif()
      endforeach()
      if(_free)
        set(_chosen ${_g})
        break()
      endif()
    endforeach()
    if(_chosen EQUAL -1)
      math(EXPR _groups "${_groups} + 1")
      set(_chosen ${_groups})
      set(_size_${_chosen} 0)
    endif()
    math(EXPR _size_${_chosen} "${_size_${_chosen}} + 1")
    foreach(_n IN LISTS _names)
      set(_has_${_chosen}_${_n} 1)
    endforeach()
    foreach(_u IN LISTS _names_USES)
      string(REGEX REPLACE "\\|.*" "" _n "${_u}")
      string(REGEX REPLACE ".*\\|" "" _q "${_u}")
      set(_use_${_chosen}_${_n} "${_q}")
    endforeach()
    foreach(_n IN LISTS _header_names)
      set(_header_${_chosen}_${_n} 1)
    endforeach()
    set_source_files_properties(${_src} PROPERTIES UNITY_GROUP ${target}_${_chosen})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(ARG_FILE_LOCAL)
    set(_before "#define TARVO_UNITY_JOIN2(a, b) a##b\n#define TARVO_UNITY_JOIN(a, b) TARVO_UNITY_JOIN2(a, b)")
    set(_after)
    foreach(_n IN LISTS ARG_FILE_LOCAL)
      string(APPEND _before "\n#define ${_n} TARVO_UNITY_JOIN(${_n}_, TARVO_UNITY_ID)")
      string(APPEND _after "#undef ${_n}\n")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_UNIQUE_ID TARVO_UNITY_ID
                          UNITY_BUILD_CODE_BEFORE_INCLUDE "${_before}"
                          UNITY_BUILD_CODE_AFTER_INCLUDE "${_after}")
  endif()
  # In a unity source the folder's files count as headers; a test fixture in an anonymous
  # namespace is then reported as if a header gave it internal linkage (GCC only).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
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
  tarvo_unity(${name})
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
  # Nearly every test file keeps its set-up in a struct named Fixture, and many have a helper
  # s() or S() for texts and a T for a table of cases; shared fixtures live in headers of the
  # test folder, read through `using namespace`.
  tarvo_unity(${name} FOLDER_HEADERS FILE_LOCAL Fixture s S T)
  tarvo_warnings(${name})
  # One ctest entry per suite, listed when ctest runs (cmake/TarvoTestSuites.cmake).
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  file(GENERATE OUTPUT ${_include} CONTENT
    "set(TARVO_EXE \"$<TARGET_FILE:${name}>\")
set(TARVO_LIST \"${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake\")
set(TARVO_WORKDIR \"${CMAKE_CURRENT_BINARY_DIR}\")
set(TARVO_LABEL \"${name}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/TarvoTestSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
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
