// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryProposal.h"

#include "AutorunInf.h"
#include "core/database/DatabaseFile.h"

#include <algorithm>

namespace rivo {

namespace {

constexpr std::size_t MaxPathComponents = 32;
// Verbs looked at for an alt command: each costs look-ups on the disc.
constexpr std::size_t MaxVerbsTried = 16;

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && EqualIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

bool Storable(std::string_view text)
{
    return UnstorablePart(text) == nullptr;
}

// A program named by autorun.inf as components below the disc's root; nullopt
// for a path that leaves the disc (another drive, another machine, "..") or
// holds a character no file name on the disc can.
std::optional<std::vector<std::string>> ComponentsOnDisc(std::string_view program, char drive)
{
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
        if (part.empty() || part == ".")
            continue;
        if (part == ".." || part.find_first_of(":*?\"<>|") != std::string_view::npos ||
            std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            return std::nullopt;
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
    return slash <= 2 ? storedPath.substr(0, 3) : storedPath.substr(0, slash);
}

struct FoundProgram {
    std::string storedPath;
    std::string arguments;
};

std::optional<FoundProgram> ProgramOnDisc(std::string_view commandLine, const DataDiscFacts& disc)
{
    const AutorunCommand command = SplitAutorunCommand(commandLine);
    const std::optional<std::vector<std::string>> components = ComponentsOnDisc(command.program, disc.drive);
    if (!components || !disc.storedPathOf)
        return std::nullopt;
    std::optional<std::string> stored = disc.storedPathOf(*components);
    if (!stored)
        return std::nullopt;
    return FoundProgram{std::move(*stored), command.arguments};
}

std::string CommandText(const FoundProgram& program)
{
    return program.arguments.empty() ? program.storedPath : program.storedPath + " " + program.arguments;
}

// An installer or the only program in the root, for a disc without a program
// named in autorun.inf.
std::optional<FoundProgram> RootProgram(const DataDiscFacts& disc)
{
    for (const char* installer : {"SETUP.EXE", "INSTALL.EXE"})
        for (const std::string& name : disc.rootFiles)
            if (EqualIgnoringAsciiCase(name, installer))
                if (std::optional<FoundProgram> found = ProgramOnDisc("\"" + name + "\"", disc))
                    return found;
    const std::string* only = nullptr;
    for (const std::string& name : disc.rootFiles) {
        if (!EndsWithIgnoringAsciiCase(name, ".exe"))
            continue;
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
        if (i > 0)
            note += i + 1 == sources.size() ? " and " : ", ";
        note += sources[i];
    }
    return note + "; nothing was run.";
}

void AddSource(std::vector<std::string>& sources, const std::string& source)
{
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
    if (program && Storable(CommandText(*program))) {
        AddSource(sources, named.empty() ? program->storedPath.substr(program->storedPath.rfind('\\') + 1) : "autorun.inf");
        proposal.command = CommandText(*program);
        proposal.workDir = FolderOf(program->storedPath);
        proposal.windowsProgram = IsWindowsExecutable(program->storedPath);
    }

    for (std::size_t i = 0; i < inf.verbs.size() && i < MaxVerbsTried; ++i) {
        const std::optional<FoundProgram> other = ProgramOnDisc(inf.verbs[i].command, disc);
        if (!other || (program && EqualIgnoringAsciiCase(other->storedPath, program->storedPath)) ||
            !Storable(CommandText(*other)))
            continue;
        // Both commands start the same way: through the class chosen for the
        // first, or on their own.
        if (!proposal.command.empty() && IsWindowsExecutable(other->storedPath) != proposal.windowsProgram)
            continue;
        proposal.altCommand = CommandText(*other);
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
    proposal.note = NoteFor(sources);
    return proposal;
}

EntryProposal ProposeAudioEntry(std::string_view albumTitle)
{
    EntryProposal proposal;
    const std::string title = OneLineText(albumTitle);
    if (title.empty() || !Storable(title))
        return proposal;
    proposal.title = title;
    proposal.note = NoteFor({"CD-TEXT album title"});
    return proposal;
}

} // namespace rivo
