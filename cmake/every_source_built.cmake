# Every source file and header under src/ must belong to the build of one
# system at least, so none lies there uncompiled and unnoticed; and within
# one system's build to one target only, so none is compiled twice into one
# program. Both are read from the table that the builds themselves take
# their sources from (cmake/source_folders.cmake).
file(GLOB_RECURSE kolt_unbuilt CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
get_property(kolt_systems GLOBAL PROPERTY KOLT_SYSTEMS)
foreach(kolt_system ${kolt_systems})
  get_property(kolt_targets GLOBAL PROPERTY KOLT_TARGETS_${kolt_system})
  set(kolt_built)
  foreach(kolt_target ${kolt_targets})
    kolt_sources_of(${kolt_target} kolt_target_sources ${kolt_system})
    foreach(kolt_source ${kolt_target_sources})
      if(kolt_source IN_LIST kolt_built)
        message(FATAL_ERROR "${kolt_source} is in two of the ${kolt_system} build's targets")
      endif()
    endforeach()
    list(APPEND kolt_built ${kolt_target_sources})
  endforeach()
  if(kolt_built)
    list(REMOVE_ITEM kolt_unbuilt ${kolt_built})
  endif()
endforeach()
if(kolt_unbuilt)
  list(TRANSFORM kolt_unbuilt REPLACE "^${PROJECT_SOURCE_DIR}/" "")
  message(FATAL_ERROR "No system's build compiles these sources: ${kolt_unbuilt}")
endif()
