# ulvaro_layer(NAME FOLDERS paths... [ON layers...] [LIBRARIES ...])
#
# Makes the library NAME from the sources under the paths, which are folders or single files relative to the calling
# folder (`engine/base`, `engine/Runtime.h`, `drive`). It is an object library, linked whole into whatever stands on
# it, so that classes which only content names still register themselves.
#
# A layer sees only its own paths and those of the layers that it stands on, below and all the way down: its sources
# are compiled against a tree of links to just those paths, so an include of anything above fails to compile, whatever
# its brackets. Whatever links NAME gets the same tree. Where the target `layer-includes` is defined, the layer compiles
# only after it, so that what the tree cannot stop (a relative or absolute path, a forbidden third-party header) fails
# the build too.
function(ulvaro_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;ON;LIBRARIES")

    set(sources "")
    set(sees "")
    foreach(path IN LISTS layer_FOLDERS)
        cmake_path(ABSOLUTE_PATH path OUTPUT_VARIABLE absolute)
        if(IS_DIRECTORY ${absolute})
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${absolute}/*.cpp)
            list(APPEND sources ${found})
        elseif(absolute MATCHES "\\.cpp$")
            list(APPEND sources ${absolute})
        elseif(NOT EXISTS ${absolute})
            message(FATAL_ERROR "Layer ${name} names '${path}', which does not exist")
        endif()
        list(APPEND sees "${path}=${absolute}")
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    foreach(below IN LISTS layer_ON)
        get_target_property(below_sees ${below} ULVARO_SEES)
        list(APPEND sees ${below_sees})
    endforeach()
    list(REMOVE_DUPLICATES sees)

    # The tree is made anew at each configure, so that a path dropped from a layer is gone from it.
    set(tree ${PROJECT_BINARY_DIR}/layers/${name})
    file(REMOVE_RECURSE ${tree})
    foreach(entry IN LISTS sees)
        string(REGEX MATCH "^[^=]+" link ${entry})
        string(REGEX REPLACE "^[^=]+=" "" target ${entry})
        cmake_path(GET link PARENT_PATH parent)
        file(MAKE_DIRECTORY ${tree}/${parent})
        file(CREATE_LINK ${target} ${tree}/${link} SYMBOLIC)
    endforeach()

    add_library(${name} INTERFACE)
    set_target_properties(${name} PROPERTIES ULVARO_SEES "${sees}")
    target_link_libraries(${name} INTERFACE ${layer_ON})
    target_include_directories(${name} INTERFACE ${tree})
    if(sources)
        add_library(${name}-objects OBJECT ${sources})
        target_include_directories(${name}-objects PRIVATE ${tree})
        target_link_libraries(${name}-objects PRIVATE ${layer_LIBRARIES})
        target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}-objects>)
        if(TARGET layer-includes)
            add_dependencies(${name}-objects layer-includes)
        endif()
    endif()
    foreach(library IN LISTS layer_LIBRARIES)
        target_link_libraries(${name} INTERFACE $<LINK_ONLY:${library}>)
    endforeach()
endfunction()
