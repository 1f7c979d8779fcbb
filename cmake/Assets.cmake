# The programs look for their files in ../share/ulvaro, in the build folder just as once installed.
set(ULVARO_SHARE ${PROJECT_BINARY_DIR}/share/ulvaro)
file(MAKE_DIRECTORY ${ULVARO_SHARE})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${ULVARO_SHARE}/assets SYMBOLIC)

add_custom_target(assets ALL)
