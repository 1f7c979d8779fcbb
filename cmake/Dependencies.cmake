# Every library comes from the system; packages.txt names the Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(CoreLibraries REQUIRED IMPORTED_TARGET fmt glm libutf8proc nlohmann_json sqlite3 yaml-cpp)
pkg_check_modules(MediaLibraries REQUIRED IMPORTED_TARGET freetype2 glesv2 harfbuzz libutf8proc stb vorbisfile)
pkg_check_modules(PlatformLibraries REQUIRED IMPORTED_TARGET egl openal sdl2)

find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# The server's and the network's.
find_package(Boost 1.81 REQUIRED CONFIG)
find_package(OpenSSL REQUIRED)
pkg_check_modules(ServerLibraries REQUIRED IMPORTED_TARGET libpqxx sqlite3 hiredis)
pkg_check_modules(NetLibraries REQUIRED IMPORTED_TARGET libcurl)
