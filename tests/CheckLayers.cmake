# cmake -D SOURCES=FOLDER -P CheckLayers.cmake
#
# Fails on an include that points up the layers, and on a third-party header in a layer that must do without them.
cmake_minimum_required(VERSION 3.25)

# The folders that each folder may include.
set(engine_sees engine)
set(platform_sees platform ${engine_sees})
set(foundation_sees foundation ${engine_sees})
set(ui_sees ui ${foundation_sees})
set(game_sees game profile economy ${ui_sees})
set(profile_sees ${game_sees})
set(economy_sees ${game_sees})
set(online_sees online ${game_sees})
set(qa_sees qa ${online_sees})
set(app_sees app platform net wire ${qa_sees})
set(wire_sees wire ${engine_sees})
set(server_sees server ${wire_sees})
set(net_sees net ${wire_sees})

set(may_use_libraries engine platform net app server)

file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/*.cpp ${SOURCES}/*.h)
if(NOT files)
    message(FATAL_ERROR "There are no sources in '${SOURCES}'")
endif()

foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" layer ${file})
    file(STRINGS ${SOURCES}/${file} includes REGEX "^ *# *include")
    foreach(include IN LISTS includes)
        if(include MATCHES "\"([^/\"]+)")
            if(NOT CMAKE_MATCH_1 IN_LIST ${layer}_sees)
                message(SEND_ERROR "${file} reaches outside the layers below it: ${include}")
            endif()
        # The standard library's headers alone have neither a folder nor an extension.
        elseif(NOT include MATCHES "<[a-z_]+>" AND NOT layer IN_LIST may_use_libraries)
            message(SEND_ERROR "${file} uses a third-party header: ${include}")
        endif()
    endforeach()
endforeach()
