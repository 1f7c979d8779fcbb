# cmake -D SOURCES=FOLDER [-D STAMP=FILE] -P CheckLayers.cmake
#
# Fails on an include that points up the layers, whatever its brackets, on one that names a file by a relative or an
# absolute path, and on a third-party header in a layer that must do without them, and says which file and line broke
# them. The build runs it before it compiles any layer, and touches STAMP when all is well; its tree of links stops an
# upward include in the compiler as well.
cmake_minimum_required(VERSION 3.25)

# The folders that each folder may include.
set(engine_sees engine)
set(rules_sees rules)
set(wire_sees wire ${engine_sees})
set(net_sees net ${wire_sees})
set(server_sees server ${wire_sees} ${rules_sees})
set(platform_sees platform ${engine_sees})
set(foundation_sees foundation ${engine_sees})
set(ui_sees ui ${foundation_sees})
set(goods_sees goods ${foundation_sees})
set(match_sees match ${goods_sees} ${rules_sees} ${ui_sees})
set(game_sees game profile economy ${match_sees})
set(profile_sees ${game_sees})
set(economy_sees ${game_sees})
set(online_sees online wire ${game_sees})
set(qa_sees qa ${online_sees})
set(app_sees app platform net ${qa_sees})

# Inside the engine, the core runs with no window, drawing or sound: its folders include none of the media part's.
set(engine_media animation audio graphics widgets Importers.cpp)
# What stands on the core alone, and so may use only the core of the engine.
set(core_only wire net server)

set(may_use_libraries engine platform net server app)

# Each broken arrow is told, and the check fails at the end.
set(refused FALSE)
function(refuse said)
    message(SEND_ERROR "${said}")
    set(refused TRUE PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/*.cpp ${SOURCES}/*.h)
if(NOT files)
    message(FATAL_ERROR "There are no sources in '${SOURCES}'")
endif()

foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" layer ${file})
    string(REGEX MATCH "^engine/[^/]+" engine_part ${file})
    string(REGEX REPLACE "^engine/" "" engine_part "${engine_part}")
    file(STRINGS ${SOURCES}/${file} includes REGEX "^ *# *include")
    foreach(include IN LISTS includes)
        # A name of this project: in quotes, or in angle brackets when it names a file of the sources (a system header
        # such as <net/if.h> may begin with the name of one of its folders).
        set(named "")
        if(include MATCHES "[<\"]/")
            refuse("${file} names a file by an absolute path: ${include}")
            continue()
        elseif(include MATCHES "[<\"](\\.\\.?/|[^>\"]*/\\.\\./)")
            refuse("${file} names a file by a relative path: ${include}")
            continue()
        elseif(include MATCHES "\"([^\"]+)\"")
            set(named ${CMAKE_MATCH_1})
        elseif(include MATCHES "<(([^/>]+)/[^>]+)>")
            if(DEFINED ${CMAKE_MATCH_2}_sees AND EXISTS ${SOURCES}/${CMAKE_MATCH_1})
                set(named ${CMAKE_MATCH_1})
            endif()
        endif()

        if(named)
            string(REGEX MATCH "^[^/]+" reached ${named})
            string(REGEX MATCH "^engine/([^/]+)" engine_reached ${named})
            set(engine_reached "${CMAKE_MATCH_1}")
            if(NOT reached IN_LIST ${layer}_sees)
                refuse("${file} reaches outside the layers below it: ${include}")
            elseif(engine_reached IN_LIST engine_media AND (layer IN_LIST core_only OR
                    (layer STREQUAL "engine" AND NOT engine_part IN_LIST engine_media)))
                refuse("${file} reaches from the engine's core into its media: ${include}")
            endif()
        # The standard library's headers alone have neither a folder nor an extension.
        elseif(NOT include MATCHES "<[a-z_]+>" AND NOT layer IN_LIST may_use_libraries)
            refuse("${file} uses a third-party header: ${include}")
        endif()
    endforeach()
endforeach()

if(STAMP AND NOT refused)
    file(TOUCH ${STAMP})
endif()
