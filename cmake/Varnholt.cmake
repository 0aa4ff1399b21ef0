# Shared build settings and helpers for every subsystem folder.

set(VH_WARNINGS -Wall -Wextra)

# The program's version, from project(VERSION ...), for every library as "platform/Version.h".
set(VH_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/Version.h.in" "${VH_GENERATED_DIR}/platform/Version.h" @ONLY)
set(VH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

if(VH_SANITIZE)
    add_compile_options(${VH_SANITIZER_FLAGS} -O1 -g)
    add_link_options(${VH_SANITIZER_FLAGS})
endif()

# vh_add_library(name [WINDOWS] SOURCES ... [DEPENDS ...])
# A library marked WINDOWS holds widgets; the sanitizer build leaves it out.
function(vh_add_library name)
    cmake_parse_arguments(ARG "WINDOWS" "" "SOURCES;DEPENDS" ${ARGN})
    if(VH_SANITIZE AND ARG_WINDOWS)
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}" "${VH_GENERATED_DIR}")
    target_compile_options(${name} PRIVATE ${VH_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# vh_add_test(subsystem [WINDOWS] SOURCES ... [DEPENDS ...])
# One GoogleTest program per subsystem, registered with CTest under the subsystem's label.
function(vh_add_test subsystem)
    cmake_parse_arguments(ARG "WINDOWS" "" "SOURCES;DEPENDS" ${ARGN})
    if(VH_SANITIZE AND ARG_WINDOWS)
        return()
    endif()
    set(target ${subsystem}_tests)
    add_executable(${target} ${ARG_SOURCES})
    target_compile_options(${target} PRIVATE ${VH_WARNINGS})
    target_link_libraries(${target} PRIVATE vh_testmain ${ARG_DEPENDS})
    target_compile_definitions(${target} PRIVATE
        VH_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
        VH_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${target}
        PROPERTIES LABELS ${subsystem} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()

include(GoogleTest)
