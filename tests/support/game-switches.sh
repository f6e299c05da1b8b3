# Sourced by every script that runs tests: the switches the game and its
# tools read from the environment (TARVIK_*) are the test's own, never those
# of the shell the tests were started from (GameSwitches.h clears them for
# the test programs), and so are the GL driver's cache switches, which the
# game sets itself. TARVIK_STORY_SEED, the story runs' input, stays; a
# failed check is written to standard error, never shown in a box.
for name in $(env | sed -n 's/^\(TARVIK_[A-Za-z0-9_]*\)=.*/\1/p'); do
    [ "$name" = TARVIK_STORY_SEED ] || unset "$name"
done
unset MESA_SHADER_CACHE_DISABLE MESA_SHADER_CACHE_DIR MESA_GLSL_CACHE_DISABLE MESA_GLSL_CACHE_DIR \
    MESA_SHADER_CACHE_MAX_SIZE
export TARVIK_NO_MESSAGE_BOX=1
