// SPDX-License-Identifier: MIT
#include "numbers/decimal_separator.h"
#include "numbers/error_text.h"
#include "numbers/number_conversion.h"
#include "tests/support/lacking.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#ifndef _WIN32
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using kestrival::numbers::currentDecimalSeparator;
using kestrival::numbers::decimalSeparatorOf;
using kestrival::numbers::StrToFloat;
using kestrival::numbers::toUtf8;

TEST(DecimalSeparator, IsTheSettingsOneCharacterOrAPoint)
{
    struct Row
    {
        std::u16string setting;
        char16_t separator;
    };
    const Row rows[] = {
        {u".", u'.'},
        {u",", u','},
        {u"\u066B", u'\u066B'}, // Arabic decimal separator, two bytes in UTF-8
        {u"\u00B7", u'\u00B7'}, // middle dot, two bytes
        {u"\u2396", u'\u2396'}, // decimal separator key symbol, three bytes
        {u"", u'.'},
        {u"..", u'.'},
        {u",,", u'.'},
        {u"\u066B\u066B\u066B", u'.'}, // three characters, as a Windows setting may hold
        {u"a,b", u'.'},
        {u"\U0001D7CE", u'.'}, // one character, two code units
        {u"\xD835", u'.'}, // a lone surrogate is no character
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toUtf8(row.setting));
        EXPECT_EQ(decimalSeparatorOf(row.setting), row.separator);
    }
}

#ifndef _WIN32
// The numeric locale's separator, read as characters: a comma, the Arabic
// separator (two bytes in UTF-8) and the point, each taken by the
// conversion that follows.
TEST(DecimalSeparator, IsReadFromTheNumericLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    struct Row
    {
        const char* locale;
        char16_t separator;
        std::u16string number;
    };
    const Row rows[] = {
        {"C", u'.', u"1.5"},
        {"de_DE.UTF-8", u',', u"1,5"},
        {"ps_AF.UTF-8", u'\u066B', u"1\u066B5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        if (!std::setlocale(LC_NUMERIC, row.locale)) {
            std::setlocale(LC_NUMERIC, previous.c_str());
            KESTRIVAL_GLACKING("the locale " << row.locale << " is not installed (scripts/test makes it when CI=true)");
        }
        const char16_t separator = currentDecimalSeparator();
        EXPECT_EQ(separator, row.separator);
        EXPECT_EQ(StrToFloat(row.number, separator), 1.5L);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// A locale whose decimal point is empty, as glibc makes one where told to
// (localedef -c): glibc's own number reading stops on an assertion under
// it. The conversion reads in no locale of the process's, and the empty
// separator falls back to the point. The locale is the C locale's
// definition with an empty point, made in a folder of the test's own, and
// taken in a child process: glibc keeps the search path of a locale it
// loads from LOCPATH for as long as the process lives, which the leak check
// at exit reports, and the child ends without that check.
TEST(DecimalSeparator, AnEmptyPointInTheLocaleFallsBackToThePoint)
{
    std::ifstream source("/usr/share/i18n/locales/C");
    if (!source)
        KESTRIVAL_GLACKING("the C locale's definition is missing (Debian: locales)");
    std::ostringstream definition;
    std::string line;
    bool numeric = false;
    while (std::getline(source, line)) {
        numeric = (numeric || line.starts_with("LC_NUMERIC")) && !line.starts_with("END LC_NUMERIC");
        definition << (numeric && line.starts_with("decimal_point") ? std::string("decimal_point \"\"") : line) << '\n';
    }
    char folderTemplate[] = "/tmp/kestrival-locale-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::filesystem::path folder = folderTemplate;
    std::ofstream(folder / "empty.src") << definition.str();
    // localedef reports the empty point as an error, and -c writes the
    // locale all the same.
    const std::string input = (folder / "empty.src").string(), output = (folder / "empty.UTF-8").string();
    const char* arguments[] = {"localedef", "-c", "-i", input.c_str(), "-f", "UTF-8", output.c_str(), nullptr};
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&child, "localedef", &actions, nullptr, const_cast<char* const*>(arguments), environ) == 0)
        waitpid(child, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);

    // The child's exit status: 0 where every check holds, 1 where one does
    // not, 2 where the locale could not be taken.
    constexpr int kNoLocale = 2;
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("LOCPATH", folder.c_str(), 1);
        if (!std::setlocale(LC_NUMERIC, "empty.UTF-8"))
            _exit(kNoLocale);
        bool holds = std::strcmp(std::localeconv()->decimal_point, "") == 0 && currentDecimalSeparator() == u'.';
        struct Row
        {
            std::u16string text;
            long double value;
        };
        const Row rows[] = {
            {u"12.5", 12.5L}, {u"0", 0.0L},   {u"-3.25e2", -325.0L},
            {u"1e-3", 1e-3L}, {u"0.1", 0.1L}, {u"123456789012345678901234567890", 123456789012345678901234567890.0L}};
        for (const Row& row : rows) {
            if (StrToFloat(row.text, u'.') != row.value) {
                std::fprintf(stderr, "%s read otherwise\n", toUtf8(row.text).c_str());
                holds = false;
            }
        }
        _exit(holds ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoLocale)
        KESTRIVAL_GLACKING("localedef made no locale with an empty decimal point");
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a check failed under the locale";
}
#endif
