# One warnings function for every target of the project.
function(clinic_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(CLINIC_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
