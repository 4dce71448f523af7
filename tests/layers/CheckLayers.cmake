# Fails when an include runs back up the layers of src/, when one screen
# folder includes another's headers, or when the Qt-free layers include Qt.
# Run as: cmake -DSRC=<src folder> -P CheckLayers.cmake

cmake_minimum_required(VERSION 3.25)

# Each layer with the layers below it that it may include (its own is always
# allowed). A screen folder may use everything below the screens, never a
# sibling: screens reach each other through the registry in session/.
set(below_ui "")
set(below_store "")
set(below_engine "")
set(below_roster store)
set(below_commentary engine)
set(below_session ui store engine commentary)
set(below_cards store engine commentary session)
set(below_hidden ui store engine commentary session)
set(below_screens ui store roster engine commentary session cards hidden)
# The game makes a new player's folder with slamvale-newdb's library
# (tools/newdb, which sits on the store).
set(below_app ui store roster engine commentary session cards hidden screens newdb)
set(qt_free engine commentary)

function(layer_of path out)
    if(path MATCHES "^screens/([a-z]+)/")
        set(${out} "screens/${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^([a-z]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    if(from STREQUAL "")
        continue()
    endif()
    string(REGEX REPLACE "/.*" "" from_kind "${from}") # screens/menu -> screens
    if(NOT DEFINED below_${from_kind})
        list(APPEND faults "${source}: folder ${from} is not a known layer")
        continue()
    endif()
    file(STRINGS "${SRC}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
            if(from_kind IN_LIST qt_free)
                list(APPEND faults "${source}: Qt in a Qt-free layer (${CMAKE_MATCH_1})")
            endif()
            continue()
        endif()
        if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(header "${CMAKE_MATCH_1}")
        layer_of("${header}" to)
        if(to STREQUAL "" OR to STREQUAL from)
            continue()
        endif()
        string(REGEX REPLACE "/.*" "" to_kind "${to}")
        if(NOT to_kind IN_LIST below_${from_kind})
            list(APPEND faults "${source}: ${from} may not include ${header}")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "Layers hold in ${count} files")
