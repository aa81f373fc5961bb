# ccache when present. CI clones into another folder, so paths are made relative to the
# checkout and the working directory is left out of the hash; PCH needs the sloppiness.
find_program(TARVO_CCACHE ccache)
if(TARVO_CCACHE)
  set(_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${TARVO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
