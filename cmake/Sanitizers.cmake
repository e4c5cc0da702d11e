# Native builds may run with sanitizers: QUORVITAN_SANITIZE is a comma list handed to -fsanitize
# (for example "address,undefined" or "thread").
set(QUORVITAN_SANITIZE "" CACHE STRING "Sanitizers of the native build (-fsanitize list)")
if(QUORVITAN_SANITIZE)
  if(WIN32)
    message(FATAL_ERROR "Sanitizers are for the native build only")
  endif()
  add_compile_options(-fsanitize=${QUORVITAN_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QUORVITAN_SANITIZE})
endif()
