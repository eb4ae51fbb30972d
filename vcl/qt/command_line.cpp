#include "vcl/qt/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace vcl {

namespace {

// The options Qt 6 takes out of the command line itself: QCoreApplication, QGuiApplication,
// QApplication and the X11 platform ("-geometry", "-title" and "-icon" are X11's names for three
// of QGuiApplication's). Known to the parser, so that they are not taken for mistakes; left out
// of --help, which says in a line that they are accepted.
constexpr const char *QtOptionsWithValue[] = {
    "qmljsdebugger", "platform",        "platformpluginpath", "platformtheme",
    "plugin",        "qwindowgeometry", "qwindowicon",        "qwindowtitle",
    "session",       "style",           "stylesheet",         "display",
    "name",          "visual",          "geometry",           "title",
    "icon",
};
// The only ones of them Qt also reads as -name=value; the others it would pass over.
constexpr const char *QtOptionsWithEquals[] = {"qmljsdebugger", "style", "stylesheet"};
constexpr const char *QtFlags[] = {
    "reverse", "widgetcount", "testability", "nograb", "dograb", "qdevel", "qdebug",
};

// What shells and getopt's programs end with when they are called wrongly.
constexpr int BadCommandLine = 2;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first of Qt's options given as -name=value where Qt reads only -name value, if any: the
// parser takes both forms, and Qt would ignore the option without a word.
QString valueQtWouldNotRead(const QStringList &arguments)
{
    for (const QString &argument : arguments.sliced(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(u'-') && !argument.startsWith(QLatin1String("--")) &&
            argument.contains(u'=')) {
            const QString name = argument.section(u'=', 0, 0);
            const auto named = [&](const char *option) {
                return name == QLatin1Char('-') + QLatin1String(option);
            };
            if (std::any_of(std::begin(QtOptionsWithValue), std::end(QtOptionsWithValue), named) &&
                std::none_of(std::begin(QtOptionsWithEquals), std::end(QtOptionsWithEquals), named))
                return name;
        }
    }
    return {};
}

struct Answer
{
    int status;
    std::FILE *stream;
    QByteArray text;
    QByteArray programName;
};

// The option as the user typed it, dashes and all, for a name the parser reports without them.
QString asTyped(const QString &name, const QStringList &arguments)
{
    for (const QString &argument : arguments.sliced(1)) {
        if (argument == QLatin1String("--"))
            break;
        const QString option = argument.section(u'=', 0, 0);
        if (option.startsWith(u'-') &&
            QStringView(option).sliced(option.startsWith(QLatin1String("--")) ? 2 : 1) == name)
            return option;
    }
    return name;
}

// The answer to the command line, if it takes one, rather than the window.
std::optional<Answer> answerTo(int argc, char **argv, const ProgramText &program)
{
    // The usage line names the program from QCoreApplication's arguments. The application gets
    // a copy of them, which it takes its own option out of; the parser reads them all.
    int count = argc;
    std::vector<char *> copy(argv, argv + argc + 1);
    const QCoreApplication application(count, copy.data());
    QCoreApplication::setApplicationVersion(fromUtf8(program.version));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(fromUtf8(program.description));
    // Not addHelpOption: its --help-all would list Qt's options as QtCore alone knows them here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : QtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString mistake;
    if (!parser.parse(arguments))
        mistake = parser.unknownOptionNames().isEmpty()
            ? parser.errorText()
            : QStringLiteral("Unknown option '%1'.")
                  .arg(asTyped(parser.unknownOptionNames().constFirst(), arguments));
    else if (const QString unread = valueQtWouldNotRead(arguments); !unread.isEmpty())
        mistake = QStringLiteral("Qt's option '%1' takes its value after a space.").arg(unread);
    else if (!parser.positionalArguments().isEmpty())
        mistake = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments()[0]);
    const QString usage = parser.helpText();
    const QByteArray name = QCoreApplication::applicationName().toLocal8Bit();
    if (!mistake.isEmpty()) {
        return Answer {
            BadCommandLine, stderr,
            (QCoreApplication::applicationName() + QStringLiteral(": ") + mistake + u'\n' + usage)
                .toLocal8Bit(),
            name};
    }
    // Every line within 72 columns, for a terminal narrower than 80.
    if (parser.isSet(help)) {
        return Answer {EXIT_SUCCESS, stdout,
                       (usage +
                        QStringLiteral("\nQt's own options, such as -platform, -style and "
                                       "-reverse,\nare accepted as well.\n"))
                           .toLocal8Bit(),
                       name};
    }
    if (parser.isSet(version)) {
        return Answer {EXIT_SUCCESS, stdout,
                       (QCoreApplication::applicationName() + u' ' +
                        QCoreApplication::applicationVersion() + u'\n')
                           .toLocal8Bit(),
                       name};
    }
    return std::nullopt;
}

} // namespace

void readCommandLine(int argc, char **argv, const ProgramText &program)
{
    // Only a command line with something on it pays for reading it: a plain start of the
    // program is timed to the millisecond.
    if (argc < 2)
        return;
    // A closed standard output is seen now: the application's first file would take its place.
    const bool outputOpen = fcntl(STDOUT_FILENO, F_GETFD) != -1;
    if (const std::optional<Answer> answer = answerTo(argc, argv, program)) {
        // An answer that could not be written, to a full disk or a closed stream, is no answer:
        // said where it can be, with a status that does not claim success.
        bool written = false;
        if (answer->stream == stdout && !outputOpen)
            errno = EBADF;
        else
            written = std::fputs(answer->text.constData(), answer->stream) >= 0 &&
                std::fflush(answer->stream) == 0;
        if (!written && answer->status == EXIT_SUCCESS) {
            std::fprintf(stderr, "%s: write error: %s\n", answer->programName.constData(),
                         std::strerror(errno));
            std::exit(EXIT_FAILURE);
        }
        std::exit(answer->status);
    }
}

} // namespace vcl
