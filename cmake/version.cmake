# SPDX-License-Identifier: MIT
# kestrival_version(DEBIAN_CHANGELOG CHANGELOG): the version and the release
# date of the newest entry of DEBIAN_CHANGELOG, the one place that holds
# them, in the caller's KESTRIVAL_VERSION, KESTRIVAL_RELEASE_DATE
# (YYYY-MM-DD) and KESTRIVAL_RELEASE_DAYS (days since 1970-01-01 of the
# Gregorian calendar). CHANGELOG (Keep a Changelog's format) must have the
# entry "## [VERSION] - YYYY-MM-DD" of the same version and date.
function(kestrival_version debian_changelog changelog)
    file(STRINGS ${debian_changelog} heading LIMIT_COUNT 1)
    if(NOT heading MATCHES "^kestrival \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
        message(FATAL_ERROR "${debian_changelog} does not begin with \"kestrival (X.Y.Z) ...\": ${heading}")
    endif()
    set(version ${CMAKE_MATCH_1})
    file(STRINGS ${debian_changelog} trailers REGEX "^ -- ")
    list(GET trailers 0 trailer)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    string(JOIN "|" month_pattern ${month_names})
    if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) (${month_pattern}) ([0-9][0-9][0-9][0-9]) ")
        message(FATAL_ERROR "${debian_changelog}: no date in the entry's last line: ${trailer}")
    endif()
    set(day_of_month ${CMAKE_MATCH_1})
    list(FIND month_names ${CMAKE_MATCH_2} month_index)
    set(year ${CMAKE_MATCH_3})
    math(EXPR month "${month_index} + 1")
    math(EXPR day_of_month "${day_of_month}")
    string(REGEX REPLACE "^(.)$" "0\\1" two_digit_month ${month})
    string(REGEX REPLACE "^(.)$" "0\\1" two_digit_day ${day_of_month})
    set(release_date ${year}-${two_digit_month}-${two_digit_day})

    file(STRINGS ${changelog} release_heading REGEX "^## \\[${version}\\] - ")
    if(NOT release_heading STREQUAL "## [${version}] - ${release_date}")
        message(FATAL_ERROR "${changelog} has no entry \"## [${version}] - ${release_date}\", the version and date "
                            "of ${debian_changelog}")
    endif()

    # Days from the civil date: years that start in March, in eras of 400.
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day_of_month} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR release_days "${era} * 146097 + ${day_of_era} - 719468")
    set(KESTRIVAL_VERSION ${version} PARENT_SCOPE)
    set(KESTRIVAL_RELEASE_DATE ${release_date} PARENT_SCOPE)
    set(KESTRIVAL_RELEASE_DAYS ${release_days} PARENT_SCOPE)
endfunction()
