# SPDX-License-Identifier: MIT
# kestrival_gzip(INPUT OUTPUT): a build rule that compresses INPUT into
# OUTPUT as Debian wants it (no name or time stamp in the header, best
# compression). The shell gets both paths as arguments of their own, so any
# folder name is safe, and gzip reads and writes through the shell's
# redirections: gzip refuses a file name of 1,024 bytes or more, which a
# checkout deep enough gives.
find_program(GZIP gzip)

function(kestrival_gzip input output)
    get_filename_component(folder "${output}" DIRECTORY)
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND sh -c "\"$1\" -n -9 -c < \"$2\" > \"$3\"" gzip "${GZIP}" "${input}" "${output}"
        DEPENDS "${input}"
        VERBATIM)
endfunction()
