# Fails when the program brings libraries into the process at start that it
# opens only when they are needed: libzip (roster packs) and what it pulls in
# (libbz2, OpenSSL's libcrypto, which the store opens with the first key).
# Run as: cmake -DPROGRAM=<program> -P LoadedAtStart.cmake

cmake_minimum_required(VERSION 3.25)

find_program(LDD ldd REQUIRED)
execute_process(COMMAND ${LDD} ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "ldd could not read ${PROGRAM}")
endif()
set(faults "")
foreach(library IN ITEMS libzip libbz2 libcrypto)
    if(libraries MATCHES "(^|[\n\t /])${library}\\.so")
        list(APPEND faults "${library} is loaded with the program")
    endif()
endforeach()
if(NOT libraries MATCHES "libQt6Core")
    list(APPEND faults "ldd did not list the program's libraries")
endif()
if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${text}")
endif()
