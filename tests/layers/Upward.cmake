# cmake -D CHECK=FILE -D FIXTURE=FOLDER -D COMPILER=C++ -D "INCLUDES=DIR|DIR..." -P Upward.cmake
#
# The fixture's engine files include the layers above the engine, and its media, in both kinds of brackets. Both the
# include check and the compiler, given the include folders of the engine's core, must refuse every one of them, for
# the reason that they point up; and the compiler must take the one file that points down.
cmake_minimum_required(VERSION 3.25)

set(upward engine/base/Quoted.h engine/scene/Bracketed.h engine/storage/Media.h)
set(downward engine/content/Downward.h)
set(failed "")

execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCES=${FIXTURE} -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(status EQUAL 0)
    string(APPEND failed "The check passed the fixture.\n")
endif()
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
