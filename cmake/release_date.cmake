# SPDX-License-Identifier: MIT
# kestrival_release_date(CHANGELOG VERSION): the release date of VERSION,
# from its entry "## [VERSION] - YYYY-MM-DD" in CHANGELOG, in the caller's
# KESTRIVAL_RELEASE_DATE (YYYY-MM-DD), KESTRIVAL_RELEASE_DATE_RFC2822 (as
# RFC 2822 writes it, the Debian changelog's form) and KESTRIVAL_RELEASE_DAYS
# (days since 1970-01-01 of the Gregorian calendar).
function(kestrival_release_date changelog version)
    file(STRINGS ${changelog} release_heading REGEX "^## \\[${version}\\] - ")
    string(REGEX MATCH "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]" release_date "${release_heading}")
    if(NOT release_date)
        message(FATAL_ERROR "CHANGELOG.md has no entry \"## [${version}] - YYYY-MM-DD\"")
    endif()
    string(REGEX MATCH "^([0-9]+)-(0?([0-9]+))-(0?([0-9]+))$" date "${release_date}")
    set(year ${CMAKE_MATCH_1})
    set(month ${CMAKE_MATCH_3})
    set(day_of_month ${CMAKE_MATCH_5})
    set(two_digit_day ${CMAKE_MATCH_4})
    math(EXPR month_index "${month} - 1")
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
    # 1970-01-01 was a Thursday.
    math(EXPR weekday "(${release_days} + 4) % 7")
    set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekday_names ${weekday} weekday_name)
    list(GET month_names ${month_index} month_name)
    string(SUBSTRING "${release_date}" 0 4 release_year)
    set(KESTRIVAL_RELEASE_DATE ${release_date} PARENT_SCOPE)
    set(KESTRIVAL_RELEASE_DATE_RFC2822 "${weekday_name}, ${two_digit_day} ${month_name} ${release_year} 00:00:00 +0000"
        PARENT_SCOPE)
    set(KESTRIVAL_RELEASE_DAYS ${release_days} PARENT_SCOPE)
endfunction()
