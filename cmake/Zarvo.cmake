# Shared build helpers.

# zarvo_tests(<prefix> LIBS <libs...> [DIR <folder>] [EXCLUDE <files...>]
#             [FILES <files...>])
# Builds each tests/<Name>_test.cpp of the calling folder into its own test
# program <prefix>_<Name> and registers its cases with CTest. Files named
# tests/*_fixture.cpp are shared helpers linked into every one of them.
# EXCLUDE leaves the named test files out (they are built by another call);
# FILES builds only the named test files, without the shared helpers, for a
# test that must not see the folder's own libraries.
# Tests find their fixtures through ZARVO_TEST_DATA (the folder's
# tests/data) and the build through ZARVO_BINARY_DIR.
function(zarvo_tests prefix)
  cmake_parse_arguments(T "" "DIR" "LIBS;EXCLUDE;FILES" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  if(T_FILES)
    list(TRANSFORM T_FILES PREPEND ${T_DIR}/ OUTPUT_VARIABLE tests)
    set(helpers)
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${T_DIR}/*_test.cpp)
    file(GLOB helpers CONFIGURE_DEPENDS ${T_DIR}/*_fixture.cpp)
  endif()
  foreach(f ${T_EXCLUDE})
    list(REMOVE_ITEM tests ${T_DIR}/${f})
  endforeach()
  foreach(lib ${T_LIBS})
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  foreach(t ${tests})
    get_filename_component(stem ${t} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    set(name ${prefix}_${stem})
    add_executable(${name} ${t} ${helpers})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${T_DIR})
    target_compile_definitions(${name} PRIVATE ZARVO_TEST_DATA="${T_DIR}/data"
                                               ZARVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# zarvo_sources(<var>) — every .cpp of the calling folder (not its tests).
function(zarvo_sources var)
  file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(${var} ${s} PARENT_SCOPE)
endfunction()

# zarvo_static(<target> LIBS <libs...> [EXCLUDE <files...>]) — the shared
# code every deliverable carries: a static library of the folder's sources
# with hidden visibility. EXCLUDE keeps sources of the folder out that
# belong to another target (a control library's own class).
function(zarvo_static target)
  cmake_parse_arguments(S "" "" "LIBS;EXCLUDE" ${ARGN})
  zarvo_sources(src)
  foreach(f ${S_EXCLUDE})
    list(REMOVE_ITEM src ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(NOT src)
    message(STATUS "${target}: no sources yet")
    return()
  endif()
  add_library(${target} STATIC ${src})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${S_LIBS})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# zarvo_fuzz(<target> SOURCES <files...> [DEPENDS <headers...>]): one
# libFuzzer program in bin/, built with clang whatever compiler builds the
# rest (only with ZARVO_FUZZ=ON). The sources are compiled together in one
# step, with AddressSanitizer and UndefinedBehaviorSanitizer.
function(zarvo_fuzz target)
  cmake_parse_arguments(F "" "" "SOURCES;DEPENDS" ${ARGN})
  find_program(ZARVO_CLANGXX NAMES clang++-14 clang++ REQUIRED)
  set(out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${target})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${ZARVO_CLANGXX} -std=c++20 -g -O1 -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} ${F_SOURCES} -o ${out}
    DEPENDS ${F_SOURCES} ${F_DEPENDS}
    COMMENT "Building the ${target} fuzz target with clang"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${out})
endfunction()
