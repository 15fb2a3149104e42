# One static library per source folder. Sources are picked up by folder so that
# adding a file needs no edit here; a folder with headers only becomes an
# interface library. FILES adds single sources (paths from the project root)
# for a library that sits above the one owning their folder.
function(zenth_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE;FILES" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(skip IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/${skip}$")
    endforeach()
    foreach(file IN LISTS ARG_FILES)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# One test executable per source folder under Tests/.
# LOCK names a resource the executable's tests hold one at a time (tests that
# drive real windows on the shared X display take "display"); EXCLUDE names
# files of the folders that are not part of it.
function(zenth_test name)
    cmake_parse_arguments(ARG "" "LOCK" "DIRS;DEPS;EXCLUDE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Tests/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(skip IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/${skip}$")
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_helpers GTest::gtest GTest::gmock GTest::gtest_main)
    # Tests find the generated data root through ZENTH_DATA_DIR (see
    # Tests/Helpers/GeneratedData.h); each property takes one value here.
    set(properties ENVIRONMENT "ZENTH_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        ENVIRONMENT_MODIFICATION "ZENTH_DATA_DIR=set:${PROJECT_BINARY_DIR}/data")
    if(ARG_LOCK)
        list(APPEND properties RESOURCE_LOCK ${ARG_LOCK})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        PROPERTIES ${properties})
endfunction()
