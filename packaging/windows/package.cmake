# SPDX-License-Identifier: MIT
# Makes the Windows packages from an installed folder: the portable zip and
# the NSIS installer. Run with cmake -P and these variables:
#   STAGING   the folder "cmake --install" filled (its name is the zip's
#             top folder)
#   ZIP       the zip to write, if any
#   NSI_IN    the installer's script, packaging/windows/kestrival.nsi.in
#   SETUP     the installer to write (its folder takes the work files)
#   ICON, LICENSE, VERSION, MAKENSIS
cmake_minimum_required(VERSION 3.25)

get_filename_component(parent ${STAGING} DIRECTORY)
get_filename_component(top ${STAGING} NAME)

# The installed files, relative to the folder and sorted. find lists them:
# file(GLOB) would read the folder's own name as a pattern, and a "*", "?"
# or "[" in the checkout's path is part of it.
execute_process(COMMAND find . -type f -printf "%P\n" WORKING_DIRECTORY ${STAGING} OUTPUT_VARIABLE files
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" files "${files}")
string(REPLACE "\n" ";" files "${files}")
list(SORT files)

# The files in a fixed order, with the times of SOURCE_DATE_EPOCH (which the
# build sets), whatever order the folder lists them in. A zip keeps its
# times as local ones: they are taken in UTC, whatever the time zone.
if(ZIP)
    file(REMOVE ${ZIP})
    set(ENV{TZ} UTC)
    list(TRANSFORM files PREPEND "${top}/" OUTPUT_VARIABLE zipped)
    list(JOIN zipped "\n" zipList)
    file(WRITE ${parent}/zip-files.txt "${zipList}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --files-from=${parent}/zip-files.txt
                    WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
endif()

# A path in an NSIS string: "$" starts a variable there, "$$" is the sign.
function(nsis_path variable path)
    string(REPLACE "$" "$$" path "${path}")
    set(${variable} "${path}" PARENT_SCOPE)
endfunction()
nsis_path(staging "${STAGING}")

# The installer's file list as two NSIS macros that call the macro they are
# given: KESTRIVAL_FILES once per file, with its folder ("" or "\folder"),
# its path in the install and its staged copy; KESTRIVAL_FOLDERS once per
# folder, deepest first.
set(fileList "!macro KESTRIVAL_FILES DO\n")
set(folders "")
set(size 0)
foreach(file ${files})
    get_filename_component(folder ${file} DIRECTORY)
    string(REPLACE "/" "\\" target "${file}")
    string(REPLACE "/" "\\" targetFolder "${folder}")
    if(NOT folder STREQUAL "")
        set(targetFolder "\\${targetFolder}")
        list(APPEND folders ${folder})
    endif()
    string(APPEND fileList "!insertmacro \${DO} \"${targetFolder}\" \"${target}\" \"${staging}/${file}\"\n")
    file(SIZE ${STAGING}/${file} bytes)
    math(EXPR size "${size} + ${bytes}")
endforeach()
string(APPEND fileList "!macroend\n!macro KESTRIVAL_FOLDERS DO\n")
# Every folder and its parents, deepest first.
set(allFolders "")
foreach(folder ${folders})
    while(NOT folder STREQUAL "")
        list(APPEND allFolders ${folder})
        get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES allFolders)
list(SORT allFolders)
list(REVERSE allFolders)
foreach(folder ${allFolders})
    string(REPLACE "/" "\\" targetFolder "${folder}")
    string(APPEND fileList "!insertmacro \${DO} \"${targetFolder}\"\n")
endforeach()
string(APPEND fileList "!macroend\n")

get_filename_component(work ${SETUP} DIRECTORY)
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/files.nsh "${fileList}")
nsis_path(KESTRIVAL_NSIS_FILES "${work}/files.nsh")
math(EXPR KESTRIVAL_SIZE_KB "(${size} + 1023) / 1024")
nsis_path(KESTRIVAL_SETUP "${SETUP}")
nsis_path(KESTRIVAL_ICON "${ICON}")
nsis_path(KESTRIVAL_LICENSE "${LICENSE}")
set(PROJECT_VERSION ${VERSION})
configure_file(${NSI_IN} ${work}/kestrival.nsi @ONLY)
# The script and the lists are UTF-8, whatever the folders' letters.
execute_process(COMMAND ${MAKENSIS} -V2 -NOCD -INPUTCHARSET UTF8 ${work}/kestrival.nsi WORKING_DIRECTORY ${work}
                COMMAND_ERROR_IS_FATAL ANY)
