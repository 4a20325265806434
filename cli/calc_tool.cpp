// SPDX-License-Identifier: MIT
#include "cli/calc_tool.h"

#include "calc/bonus_controls.h"
#include "calc/calculation_run.h"
#include "numbers/decimal_separator.h"
#include "numbers/error_text.h"
#include "numbers/number_conversion.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <ostream>
#include <string_view>
#include <utility>

namespace kestrival::cli {

namespace {

// Turns a command line into one calculation and prints its counts. runWithArgv decodes raw bytes
// and hands the texts to run, which parses them, answers help and version, then checks the format,
// the two rank texts and the separator before it calls calc::calculate. The chosen printer starts
// only after the calculation has succeeded, so a rejected text leaves out empty. Paths that print
// to out end in finish, which turns a failed write into an exit status; wrong usage ends in
// usageError.
constexpr std::string_view kProgram = "kestrival-calc";

void writeUtf8(std::ostream& stream, const QString& text)
{
    // The length written is that of the UTF-8 bytes, not of the QString: a Cyrillic letter is one
    // UTF-16 unit but two bytes.
    const QByteArray bytes = text.toUtf8();
    stream.write(bytes.constData(), bytes.size());
}

// Returns the exit status so that a caller can report and leave in one statement. The message
// comes without a line break, which is added here.
int usageError(std::ostream& err, const QString& message)
{
    err << kProgram << ": ";
    writeUtf8(err, message);
    err << "\nTry '" << kProgram << " --help' for more information.\n";
    return WrongUsage;
}

// A separator has to stay apart from everything else a number may hold:
// one ASCII punctuation character, but for the signs.
bool usableSeparator(const QString& text)
{
    // The size is tested before front(), which needs a non-empty text. A character beyond the
    // 16-bit range is two units long and so fails the same test.
    constexpr std::u16string_view kPunctuation = u"!\"#$%&'()*,./:;<=>?@[\\]^_`{|}~";
    return text.size() == 1 && kPunctuation.find(text.front().unicode()) != std::u16string_view::npos;
}

// Ends a run whose output is complete: what is still buffered is written,
// and an output that cannot take it is a failure, not a success.
int finish(std::ostream& out, std::ostream& err)
{
    // A failed write leaves its mark in the stream's state, so this one test also covers
    // everything the printers wrote earlier without looking.
    if (!out.flush()) {
        err << kProgram << ": cannot write the output\n";
        return OutputFailed;
    }
    return Success;
}

// Whether an argument before "--" looks like a negative rank text, which the
// parser reads as options ("-250" as -2, -5 and -0).
bool negativeBeforeDoubleDash(const QStringList& arguments)
{
    // Matches "-250", "-$1F", "-x1F" and "-0x1F", but not "-h" or "--format", so a mistyped
    // ordinary option keeps the parser's own message. Being static, the pattern is built once.
    static const QRegularExpression negative(QStringLiteral("^-(\\d|\\$|0?[xX][0-9A-Fa-f])"));
    // Index 0 is the program name. What follows "--" is positional for the parser and cannot be
    // the cause of its error.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != u"--"; ++i) {
        if (negative.match(arguments[i]).hasMatch())
            return true;
    }
    return false;
}

using calc::ResultList;
// The order here is the output order of the tsv and json formats, and the names are their list
// column and object keys.
constexpr std::array<std::pair<ResultList, const char*>, 3> kLists
    = {{{ResultList::Ships, "ships"}, {ResultList::Mobs, "mobs"}, {ResultList::Portals, "portals"}}};

// A line split into its count and the target's name, without the blank
// that separates them.
std::pair<std::u16string_view, std::u16string_view> countAndName(std::u16string_view line)
{
    // Only the first blank splits, as the count holds none: "17 Босс Дев" gives "17" and "Босс
    // Дев". Both views point into the result's buffer, so they must not outlive it.
    const std::size_t blank = line.find(u' ');
    return {line.substr(0, blank), line.substr(blank + 1)};
}

// The window's lists as text: the three lists, an empty line between them.
void printText(const calc::CalculationResult& result, std::ostream& out)
{
    // Each list's text already ends in a line break, so one more makes the empty line. The last
    // list gets none and the output ends with its final row.
    out << numbers::toUtf8(result.text(ResultList::Ships)) << '\n'
        << numbers::toUtf8(result.text(ResultList::Mobs)) << '\n'
        << numbers::toUtf8(result.text(ResultList::Portals));
}

// One row a target: list, count and name, separated by tabs.
void printTsv(const calc::CalculationResult& result, std::ostream& out)
{
    for (const auto& [list, name] : kLists) {
        for (std::size_t i = 0; i < result.lineCount(list); ++i) {
            const auto [count, target] = countAndName(result.line(list, i));
            out << name << '\t' << numbers::toUtf8(count) << '\t' << numbers::toUtf8(target) << '\n';
        }
    }
}

// One line of JSON, the lists in the window's order:
// {"ships":[{"count":17,"name":"Голиафов"},...],"mobs":[...],"portals":[...]}
void printJson(const calc::CalculationResult& result, std::ostream& out)
{
    // QJsonObject sorts its keys, which would put mobs before ships, so the outer object is joined
    // by hand and only the arrays are left to Qt.
    QByteArray json = "{";
    for (const auto& [list, name] : kLists) {
        QJsonArray targets;
        for (std::size_t i = 0; i < result.lineCount(list); ++i) {
            const auto [count, target] = countAndName(result.line(list, i));
            // A count can exceed 32 bits: the widest gap, 4294967295, at 0.5 points a kill gives
            // 8589934590. That is still far below 2^53, so a JSON number holds it exactly.
            targets.append(QJsonObject{{QStringLiteral("count"), QStringView(count).toLongLong()},
                                       {QStringLiteral("name"), QStringView(target).toString()}});
        }
        // Only the opening brace is there on the first pass (size 1), so the comma goes before the
        // second and third lists alone.
        json += (json.size() > 1 ? ",\"" : "\"") + QByteArray(name) + "\":";
        json += QJsonDocument(targets).toJson(QJsonDocument::Compact);
    }
    json += "}\n";
    out.write(json.constData(), json.size());
}

using Printer = void (*)(const calc::CalculationResult&, std::ostream&);

// The names are compared with case, so "JSON" is unknown. Null stands for an unknown format and
// must be tested before the call.
Printer formatPrinter(const QString& format)
{
    if (format == u"text")
        return printText;
    if (format == u"tsv")
        return printTsv;
    if (format == u"json")
        return printJson;
    return nullptr;
}

} // namespace

int run(const QStringList& arguments, std::ostream& out, std::ostream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints how many kills of each kind of target close the gap between the rank\n"
                       "points NOW and the rank points just before the next PROMOTION.\n"
                       "\n"
                       "An option given more than once counts with its last value.\n"
                       "\n"
                       "Exit status: 0 on success, 1 when a text is not a number, 2 on wrong usage,\n"
                       "3 when the output cannot be written (a full disk, a closed standard output).\n"
                       "On Linux a pipe that its reader has closed ends the tool by SIGPIPE, as it\n"
                       "ends most tools (status 141 in the shell); on Windows that is status 3.\n"
                       "Lines end in LF on Linux and in CR LF on Windows, in every format."));
    // These are plain options to the parser: parse() does not act on them, and run tests them
    // itself so that it decides the stream and the exit status.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption helpAllOption(QStringLiteral("help-all"),
                                           QStringLiteral("The same as --help: the tool has no other options."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption formatOption(QStringLiteral("format"),
                                          QStringLiteral("How to print the counts: text (the default), tsv or json."),
                                          QStringLiteral("FORMAT"), QStringLiteral("text"));
    parser.addOptions({helpOption, helpAllOption, versionOption, formatOption});

    // A percentage that is not given reads as the text "0", through the option's default value.
    const auto percentOption = [](const QString& name, const QString& what) {
        return QCommandLineOption(name, what, QStringLiteral("TEXT"), QStringLiteral("0"));
    };
    // The bonus boxes' and percentages' options, from the one table of them.
    QList<QCommandLineOption> bonusOptions;
    // One option is appended for each table row, in table order. The loop that fills the input
    // later pairs options and rows by position, so no row may be skipped here.
    for (const calc::BonusControl& row : calc::kBonusControls) {
        const QString name = QString::fromLatin1(row.option.data(), qsizetype(row.option.size()));
        const QString help = QString::fromUtf16(row.help.data(), qsizetype(row.help.size()));
        bonusOptions.append(row.kind == calc::BonusControl::Kind::Tick ? QCommandLineOption(name, help)
                                                                       : percentOption(name, help));
    }
    const QCommandLineOption separatorOption(
        QStringLiteral("decimal-separator"),
        QStringLiteral("Decimal separator of the percentages (default: the locale's)."), QStringLiteral("C"));
    parser.addOptions(bonusOptions);
    parser.addOption(separatorOption);
    parser.addPositionalArgument(QStringLiteral("NOW"), QStringLiteral("Rank points now."));
    parser.addPositionalArgument(QStringLiteral("PROMOTION"), QStringLiteral("Rank points just before the promotion."));

    // parse() reports a fault by its return value, where process() would end the program itself.
    if (!parser.parse(arguments)) {
        // Looked for only after parsing has failed, so a command line that the parser accepts is
        // never refused for its look.
        if (negativeBeforeDoubleDash(arguments))
            return usageError(err,
                              QStringLiteral("a value that starts with '-' needs '--' before NOW and PROMOTION, "
                                             "as in: kestrival-calc -- -250 1200"));
        return usageError(err, parser.errorText());
    }
    // Tested before the format and the rank texts, so --help works without NOW and PROMOTION.
    // Given together with --version, help wins.
    if (parser.isSet(helpOption) || parser.isSet(helpAllOption)) {
        // Only the text up to the first line break is replaced below; the break and the rest of
        // the help stay.
        QString help = parser.helpText();
        // The parser's usage line names the program as invoked and knows
        // nothing of "--".
        help.replace(0, help.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: kestrival-calc [OPTIONS] [--] NOW PROMOTION"));
        writeUtf8(out, help);
        return finish(out, err);
    }
    if (parser.isSet(versionOption)) {
        out << kProgram << ' ' << KESTRIVAL_VERSION << '\n';
        return finish(out, err);
    }
    const QString format = parser.value(formatOption);
    // Chosen before any number is converted, so an unknown format gives status 2 even when NOW is
    // not a number.
    const auto printer = formatPrinter(format);
    if (!printer)
        return usageError(err, QStringLiteral("the format must be text, tsv or json, not '%1'").arg(format));
    const QStringList texts = parser.positionalArguments();
    if (texts.size() != 2)
        return usageError(err,
                          QStringLiteral("expected the two rank texts NOW and PROMOTION, got %1").arg(texts.size()));

    calc::CalculationInput input;
    input.now = texts[0].toStdU16String();
    input.promotion = texts[1].toStdU16String();
    // Position i names both the option and its table row; row.index is the slot within ticks or
    // percentages, depending on the row's kind.
    for (qsizetype i = 0; i < bonusOptions.size(); ++i) {
        const calc::BonusControl& row = calc::kBonusControls[std::size_t(i)];
        if (row.kind == calc::BonusControl::Kind::Tick)
            input.bonus.ticks[row.index] = parser.isSet(bonusOptions[i]);
        else
            input.bonus.percentages[row.index] = parser.value(bonusOptions[i]).toStdU16String();
    }
    // isSet tells an empty separator from an absent one: the empty one is refused, the absent one
    // falls back to the current separator.
    if (parser.isSet(separatorOption)) {
        const QString separator = parser.value(separatorOption);
        if (!usableSeparator(separator))
            return usageError(err,
                              QStringLiteral("the decimal separator must be one ASCII punctuation character "
                                             "other than '+' and '-', not '%1'")
                                  .arg(separator));
        input.decimalSeparator = separator.front().unicode();
    } else {
        input.decimalSeparator = numbers::currentDecimalSeparator();
    }

    // Declared outside the try block because the printer needs it afterwards.
    calc::CalculationResult result;
    try {
        result = calc::calculate(input);
    } catch (const numbers::EConvertError& error) {
        // Unlike a usage error, this message goes out without the program name in front.
        err << numbers::toUtf8(numbers::withFullStop(error.message())) << '\n';
        return ConversionFailed;
    }
    printer(result, out);
    return finish(out, err);
}

int runWithArgv(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    QStringList arguments;
    arguments.reserve(argc);
    // The decoder is made anew for each argument, so hasError() speaks of this one alone. Index 0
    // is the program, so the number in the message counts the user's arguments from 1.
    for (int i = 0; i < argc; ++i) {
        // The text as given: a leading byte-order mark is a character of it.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString argument = decoder.decode(QByteArrayView(argv[i]));
        // The program's own path is no argument: it may be in any encoding.
        if (decoder.hasError() && i > 0)
            return usageError(err, QStringLiteral("argument %1 is not valid UTF-8").arg(i));
        // The program name is appended too, even if badly decoded, because run and the parser skip
        // the first element.
        arguments.append(std::move(argument));
    }
    return run(arguments, out, err);
}

} // namespace kestrival::cli
