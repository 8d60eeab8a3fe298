# Shared target helpers: every target of ours goes through these, so warnings, sanitizers and
# test registration stay the same across the tree.

add_library(hvw_options INTERFACE)
target_compile_options(hvw_options INTERFACE -Wall -Wextra -Wpedantic)
# Errors only in the presets that CI builds: another compiler or build type may warn of things
# that should not stop a user's build.
if(HVW_WERROR)
    target_compile_options(hvw_options INTERFACE -Werror)
endif()
if(HVW_SANITIZE OR HVW_FUZZ)
    target_compile_options(hvw_options INTERFACE -fsanitize=address,undefined
                                                 -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(hvw_options INTERFACE -fsanitize=address,undefined)
endif()
if(HVW_FUZZ)
    target_compile_options(hvw_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

include(GoogleTest)

# hvw_library(name [STATIC|INTERFACE] SOURCES ... [DEPS ...])
function(hvw_library name)
    cmake_parse_arguments(arg "INTERFACE" "" "SOURCES;DEPS" ${ARGN})
    if(arg_INTERFACE)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_link_libraries(${name} INTERFACE ${arg_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} PUBLIC ${arg_DEPS} PRIVATE hvw_options)
endfunction()

# hvw_test(name SOURCES ... [DEPS ...]): a GoogleTest executable registered with CTest.
function(hvw_test name)
    cmake_parse_arguments(arg "" "" "SOURCES;DEPS" ${ARGN})
    if(HVW_FUZZ)
        return()
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_DEPS} hvw_options GTest::gtest GTest::gmock
                                          GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                         PROPERTIES ENVIRONMENT "HVW_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# hvw_fuzzer(name SOURCE file CORPUS dir DEPS ...): with HVW_FUZZ a libFuzzer target run for a
# short while by CTest; otherwise a replay program that runs the seed corpus, so the normal and
# sanitizer builds keep the target compiling and its seeds passing.
function(hvw_fuzzer name)
    cmake_parse_arguments(arg "" "SOURCE;CORPUS" "DEPS" ${ARGN})
    set(target fuzz_${name})
    if(HVW_FUZZ)
        add_executable(${target} ${arg_SOURCE})
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
        # New inputs go to a scratch folder in the build tree; the seeds stay as they are.
        set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${target}_corpus)
        file(MAKE_DIRECTORY ${scratch})
        set(run_args -max_total_time=20 -timeout=10 ${scratch} ${arg_CORPUS})
    else()
        add_executable(${target} ${arg_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
        set(run_args ${arg_CORPUS})
    endif()
    target_link_libraries(${target} PRIVATE ${arg_DEPS} hvw_options)
    add_test(NAME ${target} COMMAND ${target} ${run_args})
endfunction()

# hvw_benchmark(name SOURCES ... [DEPS ...]): built, not run by the tests except as a smoke run.
function(hvw_benchmark name)
    cmake_parse_arguments(arg "" "" "SOURCES;DEPS" ${ARGN})
    if(HVW_FUZZ OR HVW_SANITIZE)
        return()
    endif()
    find_package(benchmark REQUIRED)
    add_executable(bench_${name} ${arg_SOURCES})
    target_link_libraries(bench_${name} PRIVATE ${arg_DEPS} hvw_options benchmark::benchmark)
    add_test(NAME bench_${name}_smoke COMMAND bench_${name} --benchmark_min_time=0.001)
    set_tests_properties(bench_${name}_smoke PROPERTIES LABELS bench)
endfunction()
