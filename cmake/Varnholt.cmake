# Shared build settings and helpers for every subsystem folder.

set(VH_WARNINGS -Wall -Wextra)

# The program's version, from project(VERSION ...), for every library as "platform/Version.h".
set(VH_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/Version.h.in" "${VH_GENERATED_DIR}/platform/Version.h" @ONLY)
set(VH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

if(VH_SANITIZE)
    add_compile_options(${VH_SANITIZER_FLAGS} -O1 -g)
    # libstdc++'s cheap checks of indexes and of what may not be empty; they leave its layout as it is.
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${VH_SANITIZER_FLAGS})
endif()

# vh_add_library(name [WINDOWS] SOURCES ... [DEPENDS ...])
# A library marked WINDOWS holds widgets; the sanitizer build leaves it out.
function(vh_add_library name)
    cmake_parse_arguments(ARG "WINDOWS" "" "SOURCES;DEPENDS" ${ARGN})
    if(VH_SANITIZE AND ARG_WINDOWS)
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
        set_property(GLOBAL APPEND PROPERTY VH_LEFT_OUT_LIBRARIES "${name}\t${folder}")
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}" "${VH_GENERATED_DIR}")
    target_compile_options(${name} PRIVATE ${VH_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# vh_add_test(subsystem [WINDOWS] SOURCES ... [DEPENDS ...] [SERIAL Suite.Test ...])
# One GoogleTest program per subsystem, registered with CTest under the subsystem's label. The
# tests named after SERIAL run alone (RUN_SERIAL: no other test runs beside them in a parallel
# ctest), the rest in parallel as usual.
function(vh_add_test subsystem)
    cmake_parse_arguments(ARG "WINDOWS" "" "SOURCES;DEPENDS;SERIAL" ${ARGN})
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
    set(properties LABELS ${subsystem} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(NOT ARG_SERIAL)
        gtest_discover_tests(${target} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
        return()
    endif()
    # Two listings of the one program: every test but the serial ones, then those alone.
    list(JOIN ARG_SERIAL ":" serial)
    gtest_discover_tests(${target} TEST_FILTER "-${serial}" PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
    gtest_discover_tests(${target} TEST_FILTER "${serial}" TEST_LIST ${target}_SERIAL_TESTS
        PROPERTIES ${properties} RUN_SERIAL TRUE DISCOVERY_TIMEOUT 60)
endfunction()

include(GoogleTest)

# The link graph of the build, for the conventions test (tests/conventions): the folders in the
# build's order (VH_LIBRARIES); one line a target, each target of the source tree with its kind,
# the folder whose CMakeLists.txt made it, its sources and what it links, as CMake holds them once
# every folder is read; and the libraries this build leaves out (the sanitizer build's windows).
# The top-level CMakeLists.txt calls vh_write_link_graph last; the file is rewritten only when it
# changes.
set(VH_LINK_GRAPH_FILE "${VH_GENERATED_DIR}/LinkGraph.txt")

function(vh_targets_below folder out)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS subfolders)
        vh_targets_below("${subfolder}" below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A list as one tab-free field: its items joined by spaces.
function(vh_link_graph_field out)
    string(REPLACE ";" " " field "${ARGN}")
    string(REPLACE "\t" " " field "${field}")
    set(${out} "${field}" PARENT_SCOPE)
endfunction()

function(vh_write_link_graph)
    vh_link_graph_field(order ${VH_LIBRARIES})
    set(text "order\t${order}\n")
    vh_targets_below("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(made_in ${target} SOURCE_DIR)
        file(RELATIVE_PATH made_in "${PROJECT_SOURCE_DIR}" "${made_in}")
        get_target_property(sources ${target} SOURCES)
        if(NOT sources)
            set(sources)
        endif()
        set(source_files)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<")
                continue()
            endif()
            if(NOT IS_ABSOLUTE "${source}")
                get_target_property(folder ${target} SOURCE_DIR)
                set(source "${folder}/${source}")
            endif()
            file(RELATIVE_PATH source "${PROJECT_SOURCE_DIR}" "${source}")
            list(APPEND source_files "${source}")
        endforeach()
        set(links)
        foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(linked ${target} ${property})
            if(linked)
                list(APPEND links ${linked})
            endif()
        endforeach()
        vh_link_graph_field(source_files ${source_files})
        vh_link_graph_field(links ${links})
        string(APPEND text "target\t${target}\t${type}\t${made_in}\t${source_files}\t${links}\n")
    endforeach()
    get_property(left_out GLOBAL PROPERTY VH_LEFT_OUT_LIBRARIES)
    foreach(library IN LISTS left_out)
        string(APPEND text "left-out\t${library}\n")
    endforeach()
    set(old "")
    if(EXISTS "${VH_LINK_GRAPH_FILE}")
        file(READ "${VH_LINK_GRAPH_FILE}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${VH_LINK_GRAPH_FILE}" "${text}")
    endif()
endfunction()
