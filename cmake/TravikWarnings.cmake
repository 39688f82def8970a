# Warnings for the project's own targets: -Wall -Wextra, clean.
function(travik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(TRAVIK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
