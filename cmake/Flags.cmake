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

# ThreadSanitizer cannot share a build with AddressSanitizer: it has a tree of
# its own (the tsan preset), in which the engine heaps stay on so that the
# allocator itself runs under the sanitizer with every test.
option(TARVIK_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(TARVIK_SANITIZE_THREAD)
    if(TARVIK_SANITIZE)
        message(FATAL_ERROR "TARVIK_SANITIZE_THREAD and TARVIK_SANITIZE exclude each other")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(TARVIK_HEAPS_TO_MALLOC)
    add_compile_definitions(TARVIK_HEAPS_TO_MALLOC=1)
endif()
