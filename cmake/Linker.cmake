# The default linker takes some two CPU-seconds for each of the thirty-odd test executables;
# mold (or lld) does the same link in a quarter of that and in a fraction of the wall time.
# TARVO_LINKER picks one by name; "auto" takes the first that links here, "default" keeps the
# compiler's own.
set(TARVO_LINKER auto CACHE STRING "Linker for -fuse-ld: auto, default, mold, lld or gold")
include(CheckLinkerFlag)
if(TARVO_LINKER STREQUAL "auto")
  set(_candidates mold lld)
elseif(TARVO_LINKER STREQUAL "default")
  set(_candidates)
else()
  set(_candidates ${TARVO_LINKER})
endif()
foreach(_ld IN LISTS _candidates)
  check_linker_flag(CXX -fuse-ld=${_ld} TARVO_HAVE_LD_${_ld})
  if(TARVO_HAVE_LD_${_ld})
    add_link_options(-fuse-ld=${_ld})
    message(STATUS "Linker: ${_ld}")
    break()
  elseif(NOT TARVO_LINKER STREQUAL "auto")
    message(FATAL_ERROR "TARVO_LINKER=${TARVO_LINKER} does not link here")
  endif()
endforeach()
