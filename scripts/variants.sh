# The build variants' CMake arguments and sanitizer options, sourced by the scripts that build them.
#
# Line tables are all the reports need (file and line in every stack); full debug information of optimised
# code would cost a quarter of the build. The sanitizer builds compile the files of a target together (a
# unity build: less than half the compile time); the normal build keeps them apart, so that a file that
# misses an include still fails. The AddressSanitizer build keeps its assertions and optimises a little
# (-O1, as the sanitizer advises): its tests then take half the time of unoptimised code, with the same
# reports.
variant_release=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                 "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
variant_asan=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1"
              -DVORLANE_SANITIZE=address -DCMAKE_UNITY_BUILD=ON)
variant_tsan=("${variant_release[@]}" -DVORLANE_SANITIZE=thread -DCMAKE_UNITY_BUILD=ON)
# The leak check's tracking of dynamic TLS (the blocks of modules loaded at run time: Qt's image plugins) is
# off: with this compiler's sanitizer runtime it may read a stale entry at exit and crash the leak check
# ("Tracer caught signal 11", after a test passed). Without it the check scans no such block, which can only
# report a leak too many, never hide one.
asan_options=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
ubsan_options=print_stacktrace=1:halt_on_error=1
tsan_options=halt_on_error=1:second_deadlock_stack=1
