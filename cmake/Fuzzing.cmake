# The libFuzzer build (tests/fuzz): clang, with AddressSanitizer and UBSan on everything
# (QUORVITAN_SANITIZE=address,undefined). Every object of it carries libFuzzer's coverage
# instrumentation, so that the fuzzers steer by the plug-in's own branches; only the fuzz targets
# link libFuzzer's driver and its main (-fsanitize=fuzzer).
option(QUORVITAN_FUZZ "Build the libFuzzer targets (clang, with QUORVITAN_SANITIZE=address,undefined)" OFF)
if(QUORVITAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CC=clang CXX=clang++)")
  endif()
  if(NOT QUORVITAN_SANITIZE MATCHES "address")
    message(FATAL_ERROR "The fuzz targets run under AddressSanitizer: set QUORVITAN_SANITIZE=address,undefined")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
