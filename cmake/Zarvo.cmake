# Shared build helpers.

# zarvo_tests(<name> LIBS <libs...> [DIR <folder>])
# Builds every tests/*_test.cpp of the calling folder into one test program
# and registers its cases with CTest. Fixtures are found through the
# ZARVO_TEST_DATA definition (the folder's tests/data).
function(zarvo_tests name)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${T_DIR}/*_test.cpp ${T_DIR}/*_fixture.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZARVO_TEST_DATA="${T_DIR}/data"
                                             ZARVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zarvo_sources(<var>) — every .cpp of the calling folder (not its tests).
function(zarvo_sources var)
  file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(${var} ${s} PARENT_SCOPE)
endfunction()
