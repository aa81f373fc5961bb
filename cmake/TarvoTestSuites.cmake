# Run by ctest before the tests (from the include file tarvo_tests writes): one ctest entry per
# GoogleTest suite of an executable, each entry one process running the suite's tests in turn.
# A process per test spent more time starting than most tests take. The list is read again
# only when the executable is newer than it.
#   TARVO_EXE, TARVO_LIST, TARVO_WORKDIR, TARVO_LABEL: set by the include file
if(NOT EXISTS "${TARVO_EXE}")
  add_test("${TARVO_LABEL}_NOT_BUILT" "${TARVO_EXE}")
  return()
endif()
if(NOT EXISTS "${TARVO_LIST}" OR "${TARVO_EXE}" IS_NEWER_THAN "${TARVO_LIST}")
  execute_process(COMMAND "${TARVO_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${TARVO_WORKDIR}"
    OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 60)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${TARVO_EXE} --gtest_list_tests failed (${_rc}):\n${_out}\n${_err}")
  endif()
  string(REPLACE ";" "\\;" _out "${_out}")
  string(REPLACE "\n" ";" _lines "${_out}")
  string(REGEX REPLACE "^tarvo_" "" _short "${TARVO_LABEL}")
  set(_content "")
  foreach(_line IN LISTS _lines)
    # Suites start at the first column ("Suite." or "Prefix/Suite.  # TypeParam = …"); their
    # tests are indented.
    if(_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      # Two executables may hold suites of one name: the entry carries the executable's.
      set(_entry "${_short}:${_suite}")
      string(APPEND _content
        "add_test(\"${_entry}\" \"${TARVO_EXE}\" \"--gtest_filter=${_suite}.*\")\n"
        "set_tests_properties(\"${_entry}\" PROPERTIES WORKING_DIRECTORY \"${TARVO_WORKDIR}\""
        " ENVIRONMENT \"QT_QPA_PLATFORM=offscreen\\;QTEST_DISABLE_STACK_DUMP=1\""
        " LABELS \"${TARVO_LABEL}\")\n")
    endif()
  endforeach()
  file(WRITE "${TARVO_LIST}" "${_content}")
endif()
include("${TARVO_LIST}")
