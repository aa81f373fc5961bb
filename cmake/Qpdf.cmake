# libqpdf (Debian: libqpdf-dev), the in-process PDF merge of framework/report. Its C interface is
# used: qpdf 11's C++ headers do not compile with clang 14 under C++20.
if(NOT TARGET PkgConfig::QPDF)
  pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET GLOBAL libqpdf)
endif()
