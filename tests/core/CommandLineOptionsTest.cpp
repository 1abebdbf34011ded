// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the one table of command-line options against what tells of it
// (the man page's SYNOPSIS and OPTIONS, the README's commands, the help),
// and how each program reads its command line by it.
#include "core/CommandLineHelp.h"
#include "core/CommandLineOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

using namespace rivo;

namespace {

// A file that cannot be opened reads as an empty string, so callers assert that the text is not
// empty before they search it.
std::string SourceFile(const std::string& path)
{
    std::ifstream in(std::string(RIVO_SOURCE_DIR) + "/" + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of a man page's section, from its .SH line to the next.
std::vector<std::string> SectionLines(const std::string& page, const std::string& name)
{
    std::vector<std::string> lines;
    std::istringstream in(page);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // Every .SH line sets the flag anew, so the next heading ends the section and no heading
        // is collected. The name must match the rest of the line exactly.
        if (line.starts_with(".SH "))
            inside = line == ".SH " + name;
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

// A line of roff as it reads: the macro's arguments (a quoted one whole)
// joined, by blanks for .B and .I, directly for the macros that alternate
// fonts (.BI, .BR, .RI ...); font changes gone, "\-" a dash.
std::string RoffText(const std::string& line)
{
    // The first word is taken for the macro whatever it is. A line without a blank has no
    // arguments: the loop below starts at its end and the result is empty.
    const std::size_t blank = line.find(' ');
    const std::string macro = line.substr(0, blank);
    // The dot counts, so ".BR" has three characters and alternates, while ".B" has two and does
    // not.
    const bool alternating = macro.size() == 3;
    std::vector<std::string> arguments;
    bool quoted = false;
    bool inArgument = false;
    for (std::size_t i = blank == std::string::npos ? line.size() : blank + 1; i < line.size(); ++i) {
        const char c = line[i];
        // A quote is not stored, but it opens an argument even if nothing follows inside it. While
        // it is open, a blank falls through to the last branch and is kept. So .BI "\-\-eject "
        // DRIVE gives two arguments, the first ending in a blank, and reads as "--eject DRIVE"
        // once joined directly.
        if (c == '"') {
            quoted = !quoted;
            if (!inArgument)
                arguments.emplace_back();
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            inArgument = false;
        } else {
            if (!inArgument)
                arguments.emplace_back();
            inArgument = true;
            arguments.back() += c;
        }
    }
    std::string text;
    for (const std::string& argument : arguments)
        text += (text.empty() || alternating ? "" : " ") + argument;
    text = std::regex_replace(text, std::regex(R"(\\f[RPBI])"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The entries of the SYNOPSIS, each the text of its lines up to a .br.
std::vector<std::string> SynopsisEntries(const std::string& page)
{
    // Starts with one empty entry so that back() is valid before any .br has been seen.
    std::vector<std::string> entries(1);
    for (const std::string& line : SectionLines(page, "SYNOPSIS")) {
        if (line == ".br") {
            entries.emplace_back();
            continue;
        }
        const std::string text = RoffText(line);
        entries.back() += (entries.back().empty() ? "" : " ") + text;
    }
    return entries;
}

// "--help, -h" or "--insert DRIVE IMAGE", as the man page's OPTIONS name a row.
std::string ManTagOf(const OptionRow& row)
{
    std::string tag(row.name);
    if (!row.shortName.empty())
        tag += ", " + std::string(row.shortName);
    if (!row.arguments.empty())
        tag += " " + std::string(row.arguments);
    return tag;
}

// Compares in both directions: from the rows to the page, so that no option goes untold, and from
// the page to the rows, so that no entry outlives its option.
TEST(CommandLineOptions, TheManPageShowsEveryRowAndNoOther)
{
    const std::string page = SourceFile("data/rivo.1");
    ASSERT_FALSE(page.empty());
    std::set<std::string> documented;
    const std::vector<std::string> options = SectionLines(page, "OPTIONS");
    // The tag is the line after .TP. Stopping one short of the end keeps a .TP on the section's
    // last line from reading past the vector.
    for (std::size_t i = 0; i + 1 < options.size(); ++i)
        if (options[i] == ".TP")
            documented.insert(RoffText(options[i + 1]));
    // Every command has its entry; a setting has one of its own, or is told
    // of in the entry of the command whose arguments show it.
    std::set<std::string> rows;
    for (const OptionRow& row : CommandLineOptions) {
        if (row.kind == OptionKind::Command) {
            EXPECT_TRUE(documented.contains(ManTagOf(row))) << ManTagOf(row) << " in the OPTIONS";
        }
        // The Start has no name to be tagged by, so it is left out here and compared with the
        // SYNOPSIS alone.
        if (row.kind != OptionKind::Start)
            rows.insert(ManTagOf(row));
    }
    for (const std::string& tag : documented)
        EXPECT_TRUE(rows.contains(tag)) << tag << " in the OPTIONS is no row: " << testing::PrintToString(rows);

    // The Start as it is, each command with its arguments, each Setting
    // among the arguments of what takes it; and every option the SYNOPSIS
    // names is a row.
    const std::vector<std::string> entries = SynopsisEntries(page);
    for (const OptionRow& row : CommandLineOptions) {
        const std::string arguments(row.arguments);
        // Three forms: the Start is "rivo " and its arguments, a Setting stands in brackets as in
        // "[--dats FOLDER]", and a command is its name and arguments as in "--eject DRIVE".
        const std::string usage = row.kind == OptionKind::Start ? "rivo " + arguments
                                  : row.kind == OptionKind::Setting
                                      ? "[" + std::string(row.name) + (arguments.empty() ? "" : " " + arguments) + "]"
                                      : std::string(row.name) + (arguments.empty() ? "" : " " + arguments);
        const bool shown = std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
            if (row.kind == OptionKind::Start)
                return entry == usage;
            // A command's usage must end at a blank or at the end of the entry, or "--eject DRIVE"
            // would also be found in "--eject DRIVES". A Setting needs no such check, as its
            // closing bracket ends it.
            const std::size_t at = entry.find(usage);
            return at != std::string::npos && (row.kind == OptionKind::Setting || at + usage.size() == entry.size() ||
                                               entry[at + usage.size()] == ' ');
        });
        EXPECT_TRUE(shown) << usage << " in the SYNOPSIS: " << testing::PrintToString(entries);
    }
    // Dashes within a name belong to the match, so "--first-disc" is looked up whole and "-disc"
    // is not tried by itself.
    const std::regex option(R"(--?[A-Za-z][-A-Za-z]*)");
    for (const std::string& entry : entries)
        for (auto it = std::sregex_iterator(entry.begin(), entry.end(), option); it != std::sregex_iterator(); ++it)
            EXPECT_NE(FindOption(it->str()), nullptr) << it->str() << " in the SYNOPSIS is no option";
}

TEST(CommandLineOptions, TheReadmesCommandsAreRowsWithTheirWords)
{
    const std::string readme = SourceFile("README.md");
    ASSERT_FALSE(readme.empty());
    // The first group is the option alone, which is what the table is asked for. A command such as
    // "rivo E" does not match and is not counted.
    const std::regex named(R"(\brivo (--?[A-Za-z][-A-Za-z]*))");
    std::size_t found = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), named); it != std::sregex_iterator(); ++it) {
        ++found;
        EXPECT_NE(FindOption((*it)[1].str()), nullptr) << (*it)[0].str() << " in README.md is no option of rivo";
    }
    // Without this, a README whose commands the expression no longer matches would pass with
    // nothing checked.
    EXPECT_GT(found, 0u);

    // A command of a code block has as many words as its option takes.
    std::istringstream in(readme);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("    rivo --"))
            continue;
        // Cuts off a trailing shell comment; without a '#', find returns npos and the whole line
        // stays. The split below goes by blanks and knows no quotes, so a quoted name with a blank
        // in it counts as two words.
        std::istringstream words(line.substr(0, line.find('#')));
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        std::vector<std::string> command((std::istream_iterator<std::string>(words)), std::istream_iterator<std::string>());
        // Leaves out the first word, "rivo". The prefix tested above ensures that there is one, so
        // begin() + 1 is valid.
        const CommandLine read = ReadCommandLine(OptionProgram::Rivo, {command.begin() + 1, command.end()});
        // An empty problem is not enough, since plain words for the Start have none either: the
        // line must have been read as a command or have given a setting.
        EXPECT_TRUE(read.option || !read.settings.empty()) << line;
        EXPECT_EQ(read.problem, "") << line;
    }
}

TEST(CommandLineOptions, TheHelpShowsEveryRowInColumnsThatFit)
{
    const std::string help = CommandLineHelp();
    // The Start comes from the windows program's rows, because rivo hands a DISC on to that
    // program.
    EXPECT_TRUE(help.starts_with("Usage: rivo " + std::string(StartOf(OptionProgram::Windows)->arguments) + "\n"))
        << help;
    for (const OptionRow& row : CommandLineOptions) {
        if (row.kind == OptionKind::Start)
            continue;
        // Seven blanks are the width of "Usage: ", so the commands line up under the first usage
        // line. Only commands are looked for there; a Setting shows inside the arguments of what
        // takes it.
        std::string usage = "       rivo " + std::string(row.name);
        if (!row.arguments.empty())
            usage += " " + std::string(row.arguments);
        if (row.kind == OptionKind::Command) {
            EXPECT_NE(help.find(usage + "\n"), std::string::npos) << usage;
        }
        // The help puts the short name first, "-h, --help", the other way round from the tag in
        // the man page.
        const std::string label = std::string(row.shortName.empty() ? "" : std::string(row.shortName) + ", ") +
                                  std::string(row.name);
        EXPECT_NE(help.find("\n  " + label), std::string::npos) << label;
        // The paragraph follows on its line, or on the next for a long option.
        const std::string firstWord(row.help.substr(0, row.help.find(' ')));
        const std::size_t at = help.find("\n  " + label);
        const std::size_t lineEnd = help.find('\n', at + 1);
        // The label, a blank and the arguments. "--eject DRIVE" is 7 + 1 + 5 = 13 wide and
        // "--insert DRIVE IMAGE" is 8 + 1 + 11 = 20, the widest that still has its paragraph begin
        // on the same line.
        const std::size_t width = label.size() + (row.arguments.empty() ? 0 : 1 + row.arguments.size());
        // A word that is not found gives npos, the largest value, which fails the comparison
        // instead of passing it.
        EXPECT_LT(help.find(firstWord, at), width <= 20 ? lineEnd : help.find('\n', lineEnd + 1)) << label;
    }
    // Measures each line without its newline. Text after the last newline would not be measured,
    // so the help has to end in one for the check to cover all of it.
    for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
}

TEST(CommandLineOptions, EachProgramReadsItsOwnOptionsWithTheirWords)
{
    struct Case {
        OptionProgram program;
        std::vector<std::string> arguments;
        const char* option;  // nullptr: none
        std::vector<std::string> words;
        const char* problem;
    };
    const auto R = OptionProgram::Rivo;
    const auto W = OptionProgram::Windows;
    const auto Watch = OptionProgram::Watch;
    // A row with a problem leaves option and words empty. In the windows program -x stays a word,
    // yet -h, which rivo reads as --help, is refused. The count of words is exact for --eject,
    // where both none and two fail, while --identify takes any number.
    const Case cases[] = {
        {R, {}, nullptr, {}, ""},
        {R, {"E"}, nullptr, {"E"}, ""},
        {R, {"my", "game.iso"}, nullptr, {"my", "game.iso"}, ""},
        // The toolkit's options go to the windows program as they are.
        {R, {"-platform", "offscreen", "E"}, nullptr, {"-platform", "offscreen", "E"}, ""},
        {R, {"--identify"}, "--identify", {}, ""},
        {R, {"--identify", "my", "disc.iso"}, "--identify", {"my", "disc.iso"}, ""},
        {R, {"-h"}, "--help", {}, ""},
        {R, {"--help", "E"}, "--help", {"E"}, ""},
        {R, {"-V"}, "--version", {}, ""},
        {R, {"--insert", "E", "disc.iso"}, "--insert", {"E", "disc.iso"}, ""},
        {R, {"--first-disc", "E"}, "--first-disc", {"E"}, ""},
        {R, {"--frobnicate"}, nullptr, {}, "unknown option --frobnicate"},
        {R, {"--", "E"}, nullptr, {}, "name the DISC without -- before it"},
        {R, {"--watch", "E"}, nullptr, {}, "--watch watches every drive and takes no DISC"},
        {R, {"--insert", "E"}, nullptr, {},
         "--insert needs a drive letter and a disc image: rivo --insert DRIVE IMAGE"},
        {R, {"--eject"}, nullptr, {}, "--eject needs a drive letter: rivo --eject DRIVE"},
        {R, {"--eject", "E", "F"}, nullptr, {}, "--eject needs a drive letter: rivo --eject DRIVE"},
        // A program of its own takes its own rows only.
        {W, {"--first-disc"}, "--first-disc", {}, ""},
        {W, {"-x"}, nullptr, {"-x"}, ""},
        {W, {"--identify", "E"}, nullptr, {}, "unknown option --identify"},
        {W, {"-h"}, nullptr, {}, "unknown option -h"},
        {Watch, {"--eject", "E"}, "--eject", {"E"}, ""},
        {Watch, {"--first-disc"}, nullptr, {}, "unknown option --first-disc"},
    };
    for (const Case& c : cases) {
        const CommandLine read = ReadCommandLine(c.program, c.arguments);
        const std::string said = testing::PrintToString(c.arguments);
        // A missing option is compared as "" on both sides, since no std::string may be built from
        // a null pointer.
        EXPECT_EQ(read.option ? std::string(read.option->name) : "", c.option ? c.option : "") << said;
        EXPECT_EQ(read.problem, c.problem) << said;
        // The words are compared only after a reading that succeeded; the table makes no promise
        // about them beside a problem.
        if (read.problem.empty()) {
            EXPECT_EQ(read.words, c.words) << said;
        }
    }
}

// A program's table of handlers that lacks a row's handler, or holds one of
// no row of its program, does not build.
int Answer(const CommandLine&)
{
    return 0;
}
using Handlers = OptionHandler<int (*)(const CommandLine&)>;
// The watcher's complete set, one handler for each of its options. The tables below each depart
// from it in one way, so a refusal can be put down to that departure.
constexpr Handlers WatcherAsItIs[] = {{"--watch", &Answer}, {"--insert", &Answer}, {"--eject", &Answer}};
constexpr Handlers WatcherWithoutEject[] = {{"--watch", &Answer}, {"--insert", &Answer}};
constexpr Handlers WatcherWithTwoEjects[] = {
    {"--watch", &Answer}, {"--insert", &Answer}, {"--eject", &Answer}, {"--eject", &Answer}};
constexpr Handlers WatcherWithANameOfNoRow[] = {
    {"--watch", &Answer}, {"--insert", &Answer}, {"--eject", &Answer}, {"--frobnicate", &Answer}};
// Here --identify is a real option, but one of rivo's, so it is not enough that a name is found
// somewhere in the table of options.
constexpr Handlers WatcherWithRivosOwn[] = {
    {"--watch", &Answer}, {"--insert", &Answer}, {"--eject", &Answer}, {"--identify", &Answer}};
// The short name -h stands in the place of --eject, which is thereby left without a handler.
constexpr Handlers WatcherByShortName[] = {{"--watch", &Answer}, {"--insert", &Answer}, {"-h", &Answer}};
// Checked while compiling, so a break stops the build before any test runs. The negated asserts
// show that the check can refuse; without them one that accepts everything would go unnoticed.
static_assert(AnswersItsOptions(OptionProgram::Watch, WatcherAsItIs));
static_assert(!AnswersItsOptions(OptionProgram::Watch, WatcherWithoutEject));
static_assert(!AnswersItsOptions(OptionProgram::Watch, WatcherWithTwoEjects));
static_assert(!AnswersItsOptions(OptionProgram::Watch, WatcherWithANameOfNoRow));
static_assert(!AnswersItsOptions(OptionProgram::Watch, WatcherWithRivosOwn));
static_assert(!AnswersItsOptions(OptionProgram::Watch, WatcherByShortName));

// A table with Settings: dat folders for the start-up, given before the
// disc or the command, as often as wanted; a flag of a command; a command's
// flag after its word.
constexpr OptionRow WithSettings[] = {
    {"", "", OptionKind::Start, "[--dats FOLDER]... [DISC]", 0, AnyWords, "", OptionProgram::Windows, ""},
    {"--first-disc", "", OptionKind::Command, "[--dats FOLDER]... [DISC]", 0, AnyWords, "", OptionProgram::Windows, "a"},
    {"--dats", "", OptionKind::Setting, "FOLDER", 1, 1, "needs a folder", OptionProgram::Windows, "b"},
    {"--identify", "", OptionKind::Command, "[--ids] [DISC]", 0, AnyWords, "", OptionProgram::Rivo, "c"},
    {"--ids", "", OptionKind::Setting, "", 0, 0, "", OptionProgram::Rivo, "d"},
    {"--merge", "", OptionKind::Command, "OTHER.DAT [--theirs]", 1, 1, "needs a file", OptionProgram::Rivo, "e"},
    {"--theirs", "", OptionKind::Setting, "", 0, 0, "", OptionProgram::Rivo, "f"},
};
static_assert(OptionRowsAreWellFormed(WithSettings));
// The indexes go by the order of the table above: 5 is --merge and 0 the Start. A row put in
// before them shifts what these asserts look at.
static_assert(TakesSetting(WithSettings[5], "--theirs") && TakesSetting(WithSettings[0], "--dats"));
// A setting is found by its whole name with its dashes: neither the beginning "--the", nor the
// bare "theirs", nor a plain argument, nor an empty name will do.
static_assert(!TakesSetting(WithSettings[5], "--the") && !TakesSetting(WithSettings[5], "theirs") &&
              !TakesSetting(WithSettings[5], "OTHER.DAT") && !TakesSetting(WithSettings[5], ""));

// Tables the build refuses: a Setting no row shows, a row showing a Setting
// that is no row, a Setting of another program, two Starts of a program.
constexpr OptionRow SettingShownByNone[] = {
    {"--ids", "", OptionKind::Setting, "", 0, 0, "", OptionProgram::Rivo, ""},
};
constexpr OptionRow SettingThatIsNoRow[] = {
    {"--identify", "", OptionKind::Command, "[--ids] [DISC]", 0, AnyWords, "", OptionProgram::Rivo, ""},
};
// The names agree here and only the programs differ, so this shows that the program is compared as
// well.
constexpr OptionRow SettingOfAnotherProgram[] = {
    {"--identify", "", OptionKind::Command, "[--ids] [DISC]", 0, AnyWords, "", OptionProgram::Rivo, ""},
    {"--ids", "", OptionKind::Setting, "", 0, 0, "", OptionProgram::Windows, ""},
};
constexpr OptionRow TwoStarts[] = {
    {"", "", OptionKind::Start, "[DISC]", 0, AnyWords, "", OptionProgram::Windows, ""},
    {"", "", OptionKind::Start, "DISC", 1, 1, "needs a disc", OptionProgram::Windows, ""},
};
// The setting takes one value but has no text for what it needs, so an error could not say what is
// missing, as "--dats needs a folder" does.
constexpr OptionRow SettingValuesUntold[] = {
    {"", "", OptionKind::Start, "[--dats FOLDER]", 0, AnyWords, "", OptionProgram::Windows, ""},
    {"--dats", "", OptionKind::Setting, "FOLDER", 1, 1, "", OptionProgram::Windows, ""},
};
static_assert(!OptionRowsAreWellFormed(SettingShownByNone) && !OptionRowsAreWellFormed(SettingThatIsNoRow) &&
              !OptionRowsAreWellFormed(SettingOfAnotherProgram) && !OptionRowsAreWellFormed(TwoStarts) &&
              !OptionRowsAreWellFormed(SettingValuesUntold));

TEST(CommandLineOptions, SettingsAreReadWhereverTheyStandWithWhatTakesThem)
{
    const auto R = OptionProgram::Rivo;
    const auto W = OptionProgram::Windows;
    // Unlike the table of the test before, "" stands for no option here. The rows cover a setting
    // before and after its command, one given twice, and a value with a blank, "b c", that stays
    // one word. A flag does not count as the command's word: "--merge --theirs" has none of the
    // one it needs. A setting is refused beside anything whose arguments do not show it, as --ids
    // is with a plain DISC.
    const struct {
        OptionProgram program;
        std::vector<std::string> arguments;
        const char* option;
        std::vector<GivenSetting> settings;
        std::vector<std::string> words;
        const char* problem;
    } cases[] = {
        {R, {"--dats", "a", "--first-disc", "E"}, "--first-disc", {{"--dats", {"a"}}}, {"E"}, ""},
        {R, {"--dats", "a", "--dats", "b c", "E"}, "", {{"--dats", {"a"}}, {"--dats", {"b c"}}}, {"E"}, ""},
        {W, {"--dats", "a", "-x"}, "", {{"--dats", {"a"}}}, {"-x"}, ""},
        {R, {"--identify", "--ids", "E"}, "--identify", {{"--ids", {}}}, {"E"}, ""},
        {R, {"--identify", "E", "--ids"}, "--identify", {{"--ids", {}}}, {"E"}, ""},
        {R, {"--merge", "--theirs", "X.DAT"}, "--merge", {{"--theirs", {}}}, {"X.DAT"}, ""},
        {R, {"--dats"}, "", {}, {}, "--dats needs a folder: --dats FOLDER"},
        {R, {"--identify", "--dats", "a"}, "", {}, {}, "--dats goes only with a DISC or --first-disc"},
        {R, {"--ids", "E"}, "", {}, {}, "--ids goes only with --identify"},
        {R, {"--merge", "--theirs"}, "", {}, {}, "--merge needs a file: rivo --merge OTHER.DAT [--theirs]"},
        {R, {"--identify", "--idz", "E"}, "", {}, {}, "unknown option --idz"},
        {W, {"--identify", "--ids"}, "", {}, {}, "unknown option --identify"},
    };
    for (const auto& c : cases) {
        // The third argument puts the table above in place of the real one, so these cases hold
        // whatever options rivo itself has.
        const CommandLine read = ReadCommandLine(c.program, c.arguments, WithSettings);
        const std::string said = testing::PrintToString(c.arguments);
        EXPECT_EQ(read.problem, c.problem) << said;
        // After a problem the other columns are not compared, so their empty values in such rows
        // say nothing.
        if (!read.problem.empty())
            continue;
        EXPECT_EQ(read.option ? std::string(read.option->name) : "", c.option) << said;
        EXPECT_EQ(read.settings, c.settings) << said;
        EXPECT_EQ(read.words, c.words) << said;
    }
    // Repeated settings add up in the order given; the later folder does not replace the earlier
    // one.
    const CommandLine twice = ReadCommandLine(R, {"--dats", "a", "--dats", "b"}, WithSettings);
    EXPECT_TRUE(twice.has("--dats"));
    EXPECT_FALSE(twice.has("--ids"));
    EXPECT_EQ(twice.valuesOf("--dats"), (std::vector<std::string> {"a", "b"}));
}

TEST(CommandLineOptions, AUsageErrorIsOneLineWithTheWayToTheHelp)
{
    // The line ends its message with a stop before the hint. The second message already has one
    // and must not get another.
    EXPECT_EQ(UsageErrorLine("unknown option --frobnicate"),
              "rivo: unknown option --frobnicate. Try \"rivo --help\".\n");
    EXPECT_EQ(UsageErrorLine("\"x.\" is not a drive letter."), "rivo: \"x.\" is not a drive letter. Try \"rivo --help\".\n");
    // What the user typed reaches the terminal escaped.
    EXPECT_EQ(UsageErrorLine("unknown option --\x1b[31m"), "rivo: unknown option --\\x1b[31m. Try \"rivo --help\".\n");
}

} // namespace
