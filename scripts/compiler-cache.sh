# Sourced by scripts/build, scripts/sanitize and scripts/fuzz: sets `launcher` to the CMake
# options that compile through ccache when it is installed (empty otherwise).
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
    # Builds with debug information: without this the cache keys every object by the folder it
    # was built in, so a checkout in another folder would compile everything again.
    export CCACHE_NOHASHDIR=true
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
