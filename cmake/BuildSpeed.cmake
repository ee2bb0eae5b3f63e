# What makes the build faster without changing what it builds: the compiler cache, a
# faster linker, and compile lines that name no folder of the tree (so that the cache serves
# one clone's files to another).

# The compiler cache (ccache), when installed.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Qt Test puts the test's source and build folders on every compile line (for QFINDTESTDATA,
# which no test uses): absolute paths that would keep the cache from serving the files to
# a clone elsewhere.
function(pelorind_drop_qt_test_folders)
  if(TARGET Qt6::Test)
    get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS "${definitions}")
  endif()
endfunction()

# lld links the test suites, each with the whole engine and its debug information, several
# times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld PELORIND_HAVE_LLD)
if(PELORIND_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Thin archives: a library names its object files instead of holding copies of them, so that
# the engine's library (hundreds of megabytes of debug information) is not written twice.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
