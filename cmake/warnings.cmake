# Warnings on for the project's own targets. PELMORA_WERROR makes them errors: CI and
# developers turn it on; a user's build leaves it off, so that a newer or older compiler's
# new warning never stops an install.
option(PELMORA_WERROR "Treat the project's compiler warnings as errors (CI and developers)" OFF)

function(pelmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(PELMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
