# The programs look for their files in ../share/ulvaro, in the build folder just as once installed.
set(ULVARO_SHARE ${PROJECT_BINARY_DIR}/share/ulvaro)
file(MAKE_DIRECTORY ${ULVARO_SHARE})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${ULVARO_SHARE}/assets SYMBOLIC)

set(baked "")
file(GLOB_RECURSE pictures CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/assets assets/art/*.svg)
foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "svg$" "png" target ${ULVARO_SHARE}/baked/${picture})
    add_custom_command(OUTPUT ${target}
        COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/bake-svg ${PROJECT_SOURCE_DIR}/assets/${picture} ${target}
        DEPENDS ${PROJECT_SOURCE_DIR}/assets/${picture}
        COMMENT "Baking ${picture}")
    list(APPEND baked ${target})
endforeach()
# The desktop's icons of the game, at the sizes that its menus and docks ask for.
set(icons "")
foreach(size 16 24 32 48 64 128 256 512)
    set(icon ${PROJECT_BINARY_DIR}/icons/${size}x${size}/ulvaro.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
        COMMAND rsvg-convert --width ${size} --height ${size} --output ${icon} ${PROJECT_SOURCE_DIR}/assets/art/ui/app_icon.svg
        DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/ui/app_icon.svg
        COMMENT "Drawing the ${size} px icon")
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(assets ALL DEPENDS ${baked} ${icons})

foreach(family Quicksand Comfortaa)
    string(TOLOWER ${family} name)
    find_file(${family}_FILE ${family}-Bold.ttf PATHS /usr/share/fonts PATH_SUFFIXES truetype/${name} ${name} TTF REQUIRED)
    configure_file(${${family}_FILE} ${ULVARO_SHARE}/baked/fonts/${name}.ttf COPYONLY)
endforeach()

install(DIRECTORY assets ${ULVARO_SHARE}/baked DESTINATION share/ulvaro)
