// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryProposal.h"

#include "AutorunInf.h"
#include "WindowsProgramPath.h"
#include "base/AsciiText.h"
#include "core/database/DatabaseFile.h"

#include <algorithm>

namespace rivo {

namespace {

constexpr std::size_t MaxPathComponents = 32;
// Verbs looked at for an alt command: each costs look-ups on the disc.
constexpr std::size_t MaxVerbsTried = 16;
// Prefixes of an unquoted command tried as its program: each costs up to four
// look-ups on the disc.
constexpr std::size_t MaxProgramCandidates = 16;

bool Storable(std::string_view text)
{
    return UnstorablePart(text) == nullptr;
}

// A program named by autorun.inf as components below the disc's root; nullopt
// for a path that leaves the disc (another drive, another machine, "..") or
// holds a character no file name on the disc can.
std::optional<std::vector<std::string>> ComponentsOnDisc(std::string_view program, char drive)
{
    // A drive prefix is accepted only for the disc's own drive, in either case, and is then
    // dropped: with drive E, "e:\SETUP\RUN.EXE" gives SETUP and RUN.EXE.
    if (program.size() >= 2 && program[1] == ':') {
        if (UpperAscii(program[0]) != UpperAscii(drive))
            return std::nullopt;
        program.remove_prefix(2);
    }
    if (program.starts_with("\\\\") || program.starts_with("//"))
        return std::nullopt;
    std::vector<std::string> components;
    std::size_t at = 0;
    while (at <= program.size()) {
        std::size_t end = program.find_first_of("\\/", at);
        if (end == std::string_view::npos)
            end = program.size();
        const std::string_view part = program.substr(at, end - at);
        at = end + 1;
        // Leading, doubled and trailing separators produce empty parts, which are skipped, so a
        // path with or without a leading backslash counts from the root.
        if (part.empty() || part == ".")
            continue;
        // The cast keeps bytes of 0x80 and above from comparing as negative, so names with
        // characters beyond ASCII are not taken for control characters.
        if (part == ".." || part.find_first_of(":*?\"<>|") != std::string_view::npos ||
            std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            return std::nullopt;
        // Checked before adding, so 32 components pass and a 33rd rejects the whole path.
        if (components.size() == MaxPathComponents)
            return std::nullopt;
        components.emplace_back(part);
    }
    if (components.empty())
        return std::nullopt;
    return components;
}

// The folder a stored path lies in, as the Find dialogs store it: "E:\" for
// the root, "E:\SETUP" below it.
std::string FolderOf(const std::string& storedPath)
{
    const std::size_t slash = storedPath.rfind('\\');
    if (slash == std::string::npos)
        return {};
    // The root keeps its backslash and other folders lose theirs: in "E:\RUN.EXE" the last
    // backslash is at 2, giving "E:\", while in "E:\SETUP\RUN.EXE" it is at 8, giving "E:\SETUP".
    return slash <= 2 ? storedPath.substr(0, 3) : storedPath.substr(0, slash);
}

struct FoundProgram {
    std::string storedPath;
    std::string arguments;
    std::vector<std::string> leftOut;   // quoted arguments with blanks, without their quotes
};

bool HasExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot + 1 < name.size();
}

// A file named by autorun.inf, its stored path; a name without extension is
// looked for as Windows does, with the extensions of PATHEXT in its order.
std::optional<std::string> FileOnDisc(std::string_view path, const DataDiscFacts& disc)
{
    std::optional<std::vector<std::string>> components = ComponentsOnDisc(path, disc.drive);
    if (!components)
        return std::nullopt;
    if (!HasExtension(components->back())) {
        const std::string name = components->back();
        for (const char* extension : {".com", ".exe", ".bat"}) {
            components->back() = name + extension;
            if (std::optional<std::string> stored = disc.storedPathOf(*components))
                return stored;
        }
        components->back() = name;
    }
    return disc.storedPathOf(*components);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The arguments as a field can hold them: a quoted argument without its
// quotes where its text has no blank; one whose text has a blank is left
// out (unquoted, its blanks would split it), and named in leftOut.
std::string StorableArguments(std::string_view arguments, std::vector<std::string>& leftOut)
{
    if (arguments.find('"') == std::string_view::npos)
        return std::string(arguments);
    std::vector<std::string> kept;
    std::string text;
    bool quoted = false;
    bool hadQuote = false;
    bool blankInside = false;
    auto endWord = [&] {
        if (hadQuote && (blankInside || text.empty()))
            leftOut.push_back(text);
        else if (!text.empty())
            kept.push_back(text);
        text.clear();
        hadQuote = blankInside = false;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char c = arguments[i];
        if (c == '"') {
            quoted = !quoted;
            hadQuote = true;
        } else if (IsBlank(c) && !quoted) {
            if (!text.empty() || hadQuote)
                endWord();
        } else {
            blankInside = blankInside || IsBlank(c);
            text += c;
        }
    }
    if (!text.empty() || hadQuote)
        endWord();
    std::string joined;
    for (const std::string& word : kept)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

std::optional<FoundProgram> ProgramOnDisc(std::string_view commandLine, const DataDiscFacts& disc)
{
    if (!disc.storedPathOf)
        return std::nullopt;
    std::optional<std::string> stored;
    std::string arguments;
    const std::size_t start = commandLine.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    if (commandLine[start] == '"') {
        const AutorunCommand command = SplitAutorunCommand(commandLine);
        stored = FileOnDisc(command.program, disc);
        arguments = command.arguments;
    } else {
        // The shortest prefix ending at a blank that names a file is the program.
        const std::string_view line = commandLine.substr(start);
        std::size_t tried = 0;
        for (std::size_t end = line.find_first_of(" \t");; end = line.find_first_of(" \t", end + 1)) {
            if (end == std::string_view::npos)
                end = line.size();
            if (!IsBlank(line[end - 1])) {
                if (++tried > MaxProgramCandidates)
                    break;
                stored = FileOnDisc(line.substr(0, end), disc);
                if (stored) {
                    const std::string_view rest = line.substr(end);
                    const std::size_t first = rest.find_first_not_of(" \t");
                    if (first != std::string_view::npos)
                        arguments = rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
                    break;
                }
            }
            if (end == line.size())
                break;
        }
    }
    if (!stored)
        return std::nullopt;
    FoundProgram found{std::move(*stored), "", {}};
    found.arguments = StorableArguments(arguments, found.leftOut);
    return found;
}

std::string CommandText(const FoundProgram& program)
{
    return program.arguments.empty() ? program.storedPath : program.storedPath + " " + program.arguments;
}

// Whether the command, unquoted as a field holds it, starts this program:
// found as Windows finds it, no shorter path up to a blank names another
// file on the disc.
bool StartsAsStored(const FoundProgram& program, const DataDiscFacts& disc)
{
    if (program.storedPath.find_first_of(" \t") == std::string::npos)
        return true;
    const NamesFileOnDrive names = [&disc](char letter, const std::vector<std::string>& components) {
        return UpperAscii(letter) == UpperAscii(disc.drive) && disc.storedPathOf(components).has_value();
    };
    return WithProgramFound(CommandText(program), names).starts_with("\"" + program.storedPath + "\"");
}

// An installer or the only program in the root, for a disc without a program
// named in autorun.inf.
std::optional<FoundProgram> RootProgram(const DataDiscFacts& disc)
{
    // The installer names form the outer loop, so SETUP.EXE wins over INSTALL.EXE whatever the
    // order of rootFiles. One that cannot be resolved does not end the search.
    for (const char* installer : {"SETUP.EXE", "INSTALL.EXE"})
        for (const std::string& name : disc.rootFiles)
            if (EqualIgnoringAsciiCase(name, installer))
                if (std::optional<FoundProgram> found = ProgramOnDisc("\"" + name + "\"", disc))
                    return found;
    const std::string* only = nullptr;
    for (const std::string& name : disc.rootFiles) {
        if (!EndsWithIgnoringAsciiCase(name, ".exe"))
            continue;
        // A second .exe leaves no way to tell which one is meant, so nothing is proposed.
        if (only)
            return std::nullopt;
        only = &name;
    }
    return only ? ProgramOnDisc("\"" + *only + "\"", disc) : std::nullopt;
}

// Control characters a label may carry read as blanks.
std::string OneLineText(std::string_view text)
{
    std::string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    // Trimming comes after the replacement, so a tab at either end goes too; a label of blanks
    // alone becomes empty and counts as missing.
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string NoteFor(const std::vector<std::string>& sources)
{
    if (sources.empty())
        return {};
    std::string note = "Proposed from the disc's ";
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // The last source is joined with " and ", earlier ones with a comma: three sources read
        // "a, b and c".
        if (i > 0)
            note += i + 1 == sources.size() ? " and " : ", ";
        note += sources[i];
    }
    return note + "; nothing was run.";
}

// What the note adds for quoted arguments that were left out.
std::string LeftOutNote(const std::vector<std::string>& leftOut)
{
    if (leftOut.empty())
        return {};
    std::string note = leftOut.size() == 1 ? " Left out the argument " : " Left out the arguments ";
    for (std::size_t i = 0; i < leftOut.size(); ++i)
        note += (i > 0 ? ", \"" : "\"") + OneLineText(leftOut[i]) + "\"";
    return note + (leftOut.size() == 1 ? ": its blanks would split it without its quotes, which a field cannot hold."
                                       : ": their blanks would split them without their quotes, which a field cannot hold.");
}

void AddSource(std::vector<std::string>& sources, const std::string& source)
{
    // autorun.inf can supply the command, the alt command and the title, yet is named once, at its
    // first use.
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}

} // namespace

bool IsWindowsExecutable(std::string_view program)
{
    for (const char* extension : {".exe", ".com", ".bat", ".pif"})
        if (EndsWithIgnoringAsciiCase(program, extension))
            return true;
    return false;
}

// Runs of underscores and blanks become a single blank between words, and none is left at the
// ends: "_MY_GAME__2" gives "My Game 2". Only ASCII letters change case.
std::string LabelAsWords(std::string_view label)
{
    std::string words;
    bool wordStart = true;
    for (const char c : label) {
        if (c == '_' || c == ' ') {
            wordStart = true;
            continue;
        }
        if (wordStart && !words.empty())
            words += ' ';
        words += wordStart ? UpperAscii(c) : LowerAscii(c);
        wordStart = false;
    }
    return words;
}

EntryProposal ProposeDataEntry(const DataDiscFacts& disc)
{
    EntryProposal proposal;
    std::vector<std::string> sources;

    AutorunInf inf;
    if (disc.autorunInf)
        inf = ParseAutorunInf(*disc.autorunInf);
    const std::string& named = !inf.open.empty() ? inf.open : inf.shellExecute;
    std::optional<FoundProgram> program;
    if (!named.empty())
        program = ProgramOnDisc(named, disc);
    else
        program = RootProgram(disc);
    std::vector<std::string> leftOut;
    std::string notStarting;
    if (program && Storable(CommandText(*program)) && !StartsAsStored(*program, disc)) {
        notStarting = " No command is proposed: without its quotes, which a field cannot hold, \"" + program->storedPath +
                      "\" would start another file of the disc.";
        program.reset();
    }
    if (program && Storable(CommandText(*program))) {
        AddSource(sources, named.empty() ? program->storedPath.substr(program->storedPath.rfind('\\') + 1) : "autorun.inf");
        proposal.command = CommandText(*program);
        proposal.workDir = FolderOf(program->storedPath);
        proposal.windowsProgram = IsWindowsExecutable(program->storedPath);
        // shellexecute= opens what it names as the desktop would, a document too.
        proposal.document = inf.open.empty() && !named.empty() && !proposal.windowsProgram;
        leftOut = program->leftOut;
    }

    for (std::size_t i = 0; i < inf.verbs.size() && i < MaxVerbsTried; ++i) {
        const std::optional<FoundProgram> other = ProgramOnDisc(inf.verbs[i].command, disc);
        if (!other || (program && EqualIgnoringAsciiCase(other->storedPath, program->storedPath)) ||
            !Storable(CommandText(*other)) || !StartsAsStored(*other, disc))
            continue;
        // Both commands start the same way: through the class chosen for the
        // first, or on their own.
        if (!proposal.command.empty() && IsWindowsExecutable(other->storedPath) != proposal.windowsProgram)
            continue;
        proposal.altCommand = CommandText(*other);
        leftOut.insert(leftOut.end(), other->leftOut.begin(), other->leftOut.end());
        AddSource(sources, "autorun.inf");
        break;
    }

    const std::string label = OneLineText(inf.label);
    const std::string joliet = OneLineText(disc.jolietLabel);
    const std::string words = LabelAsWords(OneLineText(disc.volumeLabel));
    if (!label.empty() && Storable(label)) {
        proposal.title = label;
        AddSource(sources, "autorun.inf");
    } else if (!joliet.empty() && joliet != OneLineText(disc.volumeLabel) && Storable(joliet)) {
        proposal.title = joliet;
        AddSource(sources, "Joliet label");
    } else if (!words.empty() && Storable(words)) {
        proposal.title = words;
        AddSource(sources, "volume label");
    }
    proposal.note = NoteFor(sources) + LeftOutNote(leftOut) + notStarting;
    return proposal;
}

std::string ListedTitleProposal(std::string_view title)
{
    std::string line = OneLineText(title);
    return Storable(line) ? line : std::string();
}

EntryProposal ProposeAudioEntry(std::string_view albumTitle)
{
    EntryProposal proposal;
    const std::string title = OneLineText(albumTitle);
    // Without a usable title the proposal goes back as constructed, with no note claiming a
    // source.
    if (title.empty() || !Storable(title))
        return proposal;
    proposal.title = title;
    proposal.note = NoteFor({"CD-TEXT album title"});
    return proposal;
}

} // namespace rivo
