# ulvaro_layer(NAME FOLDERS ... [ON layers...] [LIBRARIES ...])
#
# Makes the library NAME from the sources in the folders. It is an object library, linked whole into whatever stands
# on it, so that classes which only content names still register themselves.
function(ulvaro_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;ON;LIBRARIES")
    list(TRANSFORM layer_FOLDERS APPEND "/*.cpp")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${layer_FOLDERS})
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")

    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${layer_ON})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    if(sources)
        add_library(${name}-objects OBJECT ${sources})
        target_include_directories(${name}-objects PRIVATE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name}-objects PRIVATE ${layer_LIBRARIES})
        target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}-objects>)
    endif()
    foreach(library IN LISTS layer_LIBRARIES)
        target_link_libraries(${name} INTERFACE $<LINK_ONLY:${library}>)
    endforeach()
endfunction()
