# SPDX-License-Identifier: MIT
# Copies into the installed folder every DLL that its programs and plugins
# import, followed transitively, from the folders of Qt, libzip and the
# compiler. Windows' own DLLs are left out. Names are matched without regard
# to case, as Windows does (the import tables say "KERNEL32.dll", the files
# are "Qt6Core.dll"). Expects KESTRIVAL_OBJDUMP, KESTRIVAL_DLL_DIRS and
# KESTRIVAL_DEPLOY_ROOTS (files relative to the install prefix).
cmake_policy(VERSION 3.25)
set(prefix "${CMAKE_INSTALL_PREFIX}")

# Every DLL the search folders offer, by its lower-case name.
foreach(folder ${KESTRIVAL_DLL_DIRS})
    file(GLOB dlls "${folder}/*.dll")
    foreach(dll ${dlls})
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED offered_${key})
            set(offered_${key} "${dll}")
        endif()
    endforeach()
endforeach()

set(pending "")
foreach(root ${KESTRIVAL_DEPLOY_ROOTS})
    list(APPEND pending "${prefix}/${root}")
endforeach()
set(seen "")
while(pending)
    list(POP_FRONT pending file)
    execute_process(COMMAND "${KESTRIVAL_OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(import ${imports})
        string(REGEX REPLACE "^DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${key}")
        if(DEFINED offered_${key})
            file(INSTALL "${offered_${key}}" DESTINATION "${prefix}")
            get_filename_component(copied "${offered_${key}}" NAME)
            list(APPEND pending "${prefix}/${copied}")
        elseif(NOT key MATCHES "^(api-ms-|ext-ms-)")
            # Not among ours: it has to be one of Windows' own.
            set(system_dlls advapi32 authz bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dcomp dwmapi dwrite
                dxgi gdi32 imm32 iphlpapi kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 rpcrt4 secur32 setupapi
                shcore shell32 shlwapi uiautomationcore user32 userenv uxtheme version winmm winspool.drv ws2_32
                wtsapi32)
            string(REGEX REPLACE "\\.(dll|drv)$" "" stem "${key}")
            if(NOT stem IN_LIST system_dlls AND NOT key IN_LIST system_dlls)
                message(FATAL_ERROR "${file} needs ${name}, which is neither Windows' own nor found in ${KESTRIVAL_DLL_DIRS}")
            endif()
        endif()
    endforeach()
endwhile()
