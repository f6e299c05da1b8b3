# Compile options shared by every target of the project.
#
# Game text is Shift-JIS (code page 932): sources are UTF-8 and every literal is
# compiled to CP932 bytes. Floating-point contraction stays off so that results
# (damage, growth) are the same on every machine.
add_compile_options(
    -Wall -Wextra
    -ffp-contract=off
    -finput-charset=UTF-8
    -fexec-charset=CP932
)

if(TARVIK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(TARVIK_HEAPS_TO_MALLOC)
    add_compile_definitions(TARVIK_HEAPS_TO_MALLOC=1)
endif()
