# SPDX-License-Identifier: MIT
# kestrival_version on changelogs of its own: the version, the date and the
# day number where the Debian changelog's newest entry and CHANGELOG.md
# agree, and a stop naming the fault where they do not or the entry cannot
# be read. Each case runs in a CMake of its own, as a stop ends the process.
# Usage: cmake -DSOURCE_DIR=<checkout> -DWORK_DIR=<folder> -P check_version.cmake
if(DEFINED CASE_DIR)
    include(${SOURCE_DIR}/cmake/version.cmake)
    kestrival_version(${CASE_DIR}/changelog ${CASE_DIR}/CHANGELOG.md)
    message("${KESTRIVAL_VERSION} ${KESTRIVAL_RELEASE_DATE} ${KESTRIVAL_RELEASE_DAYS}")
    return()
endif()

# Each case: its name, the Debian changelog's package and version, its last
# line's date, CHANGELOG.md's heading, then what the run prints (a stop: "stop"
# and a part of its message).
set(cases
    "a release|kestrival (2.1.0)|Wed, 16 Dec 2026|## [2.1.0] - 2026-12-16|2.1.0 2026-12-16 20803"
    "a day of one digit|kestrival (3.0.10)|Mon, 1 Mar 2032|## [3.0.10] - 2032-03-01|3.0.10 2032-03-01 22705"
    "the first day of the count|kestrival (0.0.1)|Thu, 01 Jan 1970|## [0.0.1] - 1970-01-01|0.0.1 1970-01-01 0"
    "a leap day|kestrival (1.0.0)|Thu, 29 Feb 2024|## [1.0.0] - 2024-02-29|1.0.0 2024-02-29 19782"
    "another date in CHANGELOG.md|kestrival (2.1.0)|Wed, 16 Dec 2026|## [2.1.0] - 2026-12-17|stop|has no entry \"## [2.1.0] - 2026-12-16\""
    "another version in CHANGELOG.md|kestrival (2.1.1)|Wed, 16 Dec 2026|## [2.1.0] - 2026-12-16|stop|has no entry \"## [2.1.1] - 2026-12-16\""
    "a Debian revision|kestrival (2.1.0-1)|Wed, 16 Dec 2026|## [2.1.0] - 2026-12-16|stop|does not begin with"
    "another package|calculator (2.1.0)|Wed, 16 Dec 2026|## [2.1.0] - 2026-12-16|stop|does not begin with"
    "no date|kestrival (2.1.0)|16/12/2026|## [2.1.0] - 2026-12-16|stop|no date in the entry's last line")
set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 heading)
    list(GET fields 2 date)
    list(GET fields 3 release)
    list(GET fields 4 expected)
    math(EXPR index "${index} + 1")
    set(dir ${WORK_DIR}/${index})
    file(WRITE ${dir}/changelog "${heading} unstable; urgency=medium\n\n  * A change.\n\n -- A developer <a@example.org>  ${date} 00:00:00 +0000\n")
    file(WRITE ${dir}/CHANGELOG.md "# Changelog\n\n## [Unreleased]\n\n${release}\n\n- A change.\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DCASE_DIR=${dir} -P ${CMAKE_CURRENT_LIST_FILE}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # CMake wraps a stop's message at blanks, wherever the folder's length
    # puts them.
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    string(STRIP "${output}" output)
    if(expected STREQUAL "stop")
        list(GET fields 5 said)
        string(FIND "${output}" "${said}" at)
        if(status EQUAL 0 OR at EQUAL -1)
            message(SEND_ERROR "${name}: status ${status}, and not the stop that says ${said}: ${output}")
            math(EXPR failures "${failures} + 1")
        endif()
    elseif(NOT status EQUAL 0 OR NOT output STREQUAL expected)
        message(SEND_ERROR "${name}: status ${status}, printed '${output}', not '${expected}'")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
list(LENGTH cases count)
if(failures EQUAL 0)
    message("PASS: the version and date of ${count} changelogs")
endif()
