# Our own code builds warning-free in both builds.
function(quorvitan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
