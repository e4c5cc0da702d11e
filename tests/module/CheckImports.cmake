# Fails unless the Windows module imports system DLLs only: a DLL of the compiler's runtime
# (libstdc++, libgcc, winpthread) or of a library (zlib, libpng) would be missing on a clean
# Windows, although Wine finds it.
#   cmake -DOBJDUMP=<x86_64-w64-mingw32-objdump> -DMODULE=<module binary> -P CheckImports.cmake
if(NOT OBJDUMP OR NOT MODULE)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=<objdump> -DMODULE=<module> -P CheckImports.cmake")
endif()
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "no module at ${MODULE}")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}"
  OUTPUT_VARIABLE headers ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed (${status}): ${errors}")
endif()

# The DLLs that every Windows installation has. The C runtime is msvcrt.dll (or the universal
# C runtime) because the module links the compiler's own runtimes statically.
set(system_dlls
  advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll dwmapi.dll gdi32.dll gdiplus.dll
  imm32.dll kernel32.dll msimg32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll opengl32.dll
  rpcrt4.dll shell32.dll shlwapi.dll ucrtbase.dll user32.dll usp10.dll uxtheme.dll version.dll
  winmm.dll ws2_32.dll)

string(REGEX MATCHALL "DLL Name: [^\r\n]+" entries "${headers}")
if(NOT entries)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} shows no imported DLL: not a Windows module?")
endif()
set(foreign "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^DLL Name: *" "" dll "${entry}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" name)
  list(FIND system_dlls "${name}" known)
  if(known EQUAL -1 AND NOT name MATCHES "^api-ms-win-(crt|core)-[a-z0-9-]+\\.dll$")
    list(APPEND foreign "${dll}")
    message(STATUS "not a system DLL: ${dll}")
  else()
    message(STATUS "system DLL: ${dll}")
  endif()
endforeach()
if(foreign)
  list(JOIN foreign ", " foreign)
  message(FATAL_ERROR "${MODULE} imports DLLs that are not part of Windows: ${foreign}")
endif()
