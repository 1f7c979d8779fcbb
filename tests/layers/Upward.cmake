# cmake -D CHECK=FILE -D FIXTURE=FOLDER -D COMPILER=C++ -D "INCLUDES=DIR|DIR..." -D "BEFORE=TARGET|TARGET..."
#     [-D "UPWARD=FILE|..." -D "DOWNWARD=FILE|..." -D "REFUSED=SAID|..."] -P Upward.cmake
#
# The fixture's engine files include the layers above the engine, and its media, in both kinds of brackets. Both the
# include check and the compiler, given the include folders of the engine's core, must refuse every one of them, for
# the reason that they point up; and the compiler must take the one file that points down. What no tree of links can
# hide from the compiler (a relative path, an absolute one, a third-party header in the interface) the check must
# refuse for its own reason, and the build must run the check before the engine's core compiles (BEFORE lists what
# the core's objects wait for). Given the lists, a fixture of another layer is held to the same with its own files.
cmake_minimum_required(VERSION 3.25)

# Another layer's fixture names its own files, each list joined with "|".
if(DEFINED UPWARD)
    string(REPLACE "|" ";" upward "${UPWARD}")
    string(REPLACE "|" ";" downward "${DOWNWARD}")
    string(REPLACE "|" ";" refused "${REFUSED}")
else()
    set(upward engine/base/Quoted.h engine/scene/Bracketed.h engine/storage/Media.h)
    set(downward engine/content/Downward.h)
    set(refused "ui/framework/Relative.h names a file by a relative path"
        "engine/base/Absolute.h names a file by an absolute path" "ui/framework/Library.h uses a third-party header")
endif()
set(failed "")

execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCES=${FIXTURE} -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(status EQUAL 0)
    string(APPEND failed "The check passed the fixture.\n")
endif()
# CMake wraps what it says at the width of a terminal.
string(REGEX REPLACE "[ \n]+" " " said "${said}")
foreach(file IN LISTS upward)
    if(NOT said MATCHES "${file} reaches")
        string(APPEND failed "The check said nothing of ${file}.\n")
    endif()
endforeach()
foreach(file IN LISTS downward)
    if(said MATCHES "${file}")
        string(APPEND failed "The check refused ${file}.\n")
    endif()
endforeach()
foreach(reason IN LISTS refused)
    string(FIND "${said}" "${reason}" found)
    if(found EQUAL -1)
        string(APPEND failed "The check did not say: ${reason}.\n")
    endif()
endforeach()
string(REPLACE "|" ";" before "${BEFORE}")
if(NOT "layer-includes" IN_LIST before)
    string(APPEND failed "The layer compiles without the check of its include lines: it waits for '${BEFORE}'.\n")
endif()

string(REPLACE "|" ";" includes "${INCLUDES}")
list(TRANSFORM includes PREPEND "-I")
foreach(file IN LISTS upward downward)
    file(STRINGS ${FIXTURE}/${file} reached REGEX "^#include")
    string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"].*" "\\1" reached "${reached}")
    execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -x c++ ${includes} ${FIXTURE}/${file}
        RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(file IN_LIST upward AND NOT (status AND said MATCHES "${reached}: No such file"))
        string(APPEND failed "${file} compiled, or failed for another reason than its include: ${said}\n")
    elseif(file IN_LIST downward AND status)
        string(APPEND failed "${file} did not compile: ${said}\n")
    endif()
endforeach()

if(failed)
    message(FATAL_ERROR "${failed}")
endif()
