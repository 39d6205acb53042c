# zarvo_control_library(<target> SOURCES <files...> [LIBS <libs...>])
# A control library (lib<target>.so in the binary folder): linked with the
# desktop layer and the runtime, everything hidden but the four entry points
# that platform/ControlExport.h defines.
function(zarvo_control_library target)
  cmake_parse_arguments(C "" "" "SOURCES;LIBS" ${ARGN})
  set(map ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ControlExports.map)
  add_library(${target} SHARED ${C_SOURCES})
  target_link_libraries(${target} PRIVATE ${C_LIBS} zarvo_platform zarvo_runtime)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON
                                             LINK_DEPENDS ${map})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
endfunction()
