// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace zomir {

namespace {

// The options QGuiApplication and QApplication take out of the command line themselves;
// declared here, hidden, so that `zomir -platform offscreen report.okz` is not refused.
struct QtOption {
    // Written without dashes, as the parser wants it.
    const char* name;
    // When true, the parser takes the next argument as the option's value. In `zomir -platform
    // offscreen report.okz` this keeps "offscreen" from being counted as a file, so only
    // report.okz is left.
    bool takesValue;
};
const QtOption kQtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"session", true},
    {"display", true},    {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"qmljsdebugger", true}, {"reverse", false},        {"widgetcount", false},  {"nograb", false},
    {"dograb", false},    {"sync", false},
};

// Built at the first call and then shared, so ParseCommandLine registers and later queries the
// same option. Either name sets it.
const QCommandLineOption& HelpOption()
{
    static const QCommandLineOption option(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    return option;
}

const QCommandLineOption& VersionOption()
{
    static const QCommandLineOption option(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    return option;
}

// The option as the user typed it ("-x", "--bogus"), from the name the parser reports.
QString AsTyped(const QStringList& arguments, const QString& name)
{
    // The program's name at index 0 is skipped.
    for (const QString& argument : arguments.mid(1)) {
        // After a bare "--" everything is a file name, even if it starts with a dash.
        if (argument == QLatin1String("--"))
            break;
        // The value is cut off before comparing: "--bogus=1" becomes "--bogus", and without its
        // two dashes it equals the reported name "bogus".
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        const QString dashes = bare.startsWith(QLatin1String("--")) ? QStringLiteral("--") : QStringLiteral("-");
        if (bare.startsWith(QLatin1Char('-')) && bare.mid(dashes.size()) == name)
            return bare;
    }
    // Reached when no argument matches the name; the long form is then the best guess.
    return QStringLiteral("--") + name;
}

QString Usage(const QString& what)
{
    return QStringLiteral("zomir: %1; справка: zomir --help").arg(what);
}

// The non-empty value name is what makes the option take a value; with an empty one the parser
// would treat it as a plain switch.
const QCommandLineOption& PdfOption()
{
    static const QCommandLineOption option(QStringLiteral("pdf"), QString(), QStringLiteral("pdf"));
    return option;
}

} // namespace

// Nothing is printed and the process is not ended here; the caller acts on the result. The order
// of the checks decides which answer wins: `zomir --bogus --help` is a usage error, while `zomir
// --help a.okz b.okz` shows the help, because files are counted only later.
CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(HelpOption());
    parser.addOption(VersionOption());
    parser.addOption(PdfOption());
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("file"), QString());

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::UsageError;
        const QStringList unknown = parser.unknownOptionNames();
        // Only the first unknown option is named. The list is empty for other mistakes, such as
        // `--pdf` as the last argument with no value, and then the parser's own text is used.
        if (!unknown.isEmpty()) {
            result.error = Usage(QStringLiteral("неизвестный параметр «%1»").arg(AsTyped(arguments, unknown.first())));
        } else {
            result.error = Usage(QStringLiteral("ошибка в командной строке (%1)").arg(parser.errorText()));
        }
        return result;
    }
    if (parser.isSet(HelpOption())) {
        result.action = CommandLine::Action::ShowHelp;
        return result;
    }
    if (parser.isSet(VersionOption())) {
        result.action = CommandLine::Action::ShowVersion;
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.action = CommandLine::Action::UsageError;
        result.error = Usage(QStringLiteral("можно открыть только один файл, а указано %1").arg(files.size()));
        return result;
    }
    if (!files.isEmpty())
        result.file = files.first();
    if (parser.isSet(PdfOption())) {
        result.pdf = parser.value(PdfOption());
        // An empty file argument counts as none. WritePdf is set only past this check, so that
        // action comes with a non-empty file: `zomir --pdf a.pdf b.okz` gives pdf "a.pdf" and file
        // "b.okz".
        if (result.file.isEmpty()) {
            result.action = CommandLine::Action::UsageError;
            result.error = Usage(QStringLiteral("для --pdf нужен файл отчета"));
            return result;
        }
        result.action = CommandLine::Action::WritePdf;
    }
    return result;
}

// Written by hand, not generated from the parser, so a new or renamed option must be changed here
// as well.
QString HelpText()
{
    return QStringLiteral(
        "Использование: zomir [ФАЙЛ.okz]\n"
        "       zomir --pdf ЗАПИСКА.pdf ФАЙЛ.okz\n"
        "Зомир: ток однофазного короткого замыкания в сетях 380/220 В методом петли «фаза-ноль»\n"
        "и проверка срабатывания аппарата защиты.\n"
        "\n"
        "  ФАЙЛ.okz                 открыть отчет из файла в окне «Отчет»\n"
        "  --pdf ЗАПИСКА.pdf ФАЙЛ   записать расчетную записку отчета из файла (okz\n"
        "                           или проекта .zomir) в PDF и выйти, не открывая окон\n"
        "  -h, --help               показать эту справку и выйти\n"
        "  -v, --version            показать версию и выйти\n");
}

QString VersionText()
{
    // ZOMIR_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    return QStringLiteral("zomir " ZOMIR_VERSION "\n");
}

} // namespace zomir
