// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the reading of Logiqx XML dat files: what is kept of a list, and
// that broken and hostile files (not XML, entities, external entities,
// nesting, too many entries) are refused with a reason, no entity expanded.
#include "core/DatFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// The document type names an external DTD but declares no entity itself, so a list that reads well
// with this header shows that a DOCTYPE alone is no ground for refusal.
const char* const Header =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
    "\"http://www.logiqx.com/Dats/datafile.dtd\">\n";

} // namespace

TEST(DatFile, KeepsTheListsNameEachEntrysTitleAndFiles)
{
    // The list mixes what is kept with what is passed over: a title that differs from its entry's
    // name, an entry with a negative size and a hash that is not hex, and a <game> that sits
    // inside another element.
    const std::string dat = std::string(Header) +
        "<datafile>\n"
        " <header><name>IBM - Personal Computer</name><description>IBM - PC - Discs</description>"
        "<author>someone</author><homepage>redump.org</homepage></header>\n"
        " <game name=\"Demo (USA) (Disc 1)\">\n"
        "  <category>Games</category>\n"
        "  <description>Demo &amp; Co (USA) (Disc 1)</description>\n"
        "  <rom name=\"Demo (USA) (Disc 1).cue\" size=\"98\" crc=\"01234567\" sha1=\"A9993E364706816ABA3E25717850C26C9CD0D89D\"/>\n"
        "  <rom name=\"Demo (USA) (Disc 1).bin\" size=\"705600\" sha1=\"da39a3ee5e6b4b0d3255bfef95601890afd80709\"/>\n"
        " </game>\n"
        " <machine name=\"Only A Name\"><rom name=\"x.bin\" size=\"-3\" sha1=\"zz\"/></machine>\n"
        " <other><game name=\"nested, not an entry\"/></other>\n"
        "</datafile>\n";
    const ResultOf<DatList> read = ReadDatFile(dat);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value.name, "IBM - Personal Computer");
    EXPECT_EQ(read.value.source, "redump.org");
    // Two entries, because <machine> counts like <game>, while the <game> one level further down,
    // inside <other>, does not. The indexing below relies on this count, hence ASSERT.
    ASSERT_EQ(read.value.games.size(), 2u);
    const DatGame& demo = read.value.games[0];
    // The description wins over the name attribute, and the predefined &amp; is decoded: only
    // declared entities are grounds for refusal.
    EXPECT_EQ(demo.title, "Demo & Co (USA) (Disc 1)");
    ASSERT_EQ(demo.roms.size(), 2u);
    EXPECT_EQ(demo.roms[1], (DatRom{"Demo (USA) (Disc 1).bin", 705600, Sha1FromHex("da39a3ee5e6b4b0d3255bfef95601890afd80709")}));
    // Without a description the title falls back to the name attribute. The size "-3" becomes -1
    // and the hash "zz" becomes no hash; the file stays in its entry and the list is still read.
    EXPECT_EQ(read.value.games[1], (DatGame{"Only A Name", {DatRom{"x.bin", -1, std::nullopt}}}));

    // Fed in pieces of every size, the same list.
    for (const std::size_t piece : {1u, 7u, 4096u}) {
        // A reader carries the state of one parse, so each piece size needs a new one. Pieces of
        // one byte split the tags, the attribute values and the &amp;, while 4096 bytes take the
        // whole text at once.
        DatReader reader;
        for (std::size_t at = 0; at < dat.size(); at += piece)
            ASSERT_TRUE(reader.feed(std::string_view(dat).substr(at, piece)));
        const ResultOf<DatList> pieces = reader.finish();
        ASSERT_TRUE(pieces.ok());
        EXPECT_EQ(pieces.value.games, read.value.games);
    }
}

TEST(DatFile, BrokenAndHostileFilesAreRefusedWithAReason)
{
    // The outermost element and DatDepthLimit times <a> make one level too many. Nothing is
    // closed, so the text is not well-formed either; the reason expected below shows that the
    // depth is noticed before the end of the text is.
    std::string deep = "<datafile>";
    for (int i = 0; i < DatDepthLimit; ++i)
        deep += "<a>";
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE datafile [<!ENTITY a \"ha\">";
    for (char c = 'b'; c <= 'k'; ++c)
        laughs += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
    laughs += "]><datafile><game name=\"&k;\"/></datafile>";
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // Each reason is only a part of the message. A declaration is refused whether the entity is
    // internal, external or a parameter entity; an undeclared one, in a text without a DOCTYPE, is
    // an error of form under the XML rules.
    const Case cases[] = {
        {"not XML", "SETUP.EXE 12345\n", "not well-formed XML"},
        {"cut short", std::string(Header) + "<datafile><game name=\"x\">", "not well-formed XML"},
        {"another format", "<?xml version=\"1.0\"?><softwarelist/>", "outermost element is not <datafile>"},
        {"empty", "", "not well-formed XML"},
        {"an internal entity", "<!DOCTYPE datafile [<!ENTITY t \"Title\">]><datafile><game name=\"&t;\"/></datafile>",
         "declares XML entities"},
        {"entities that expand a billion times", laughs, "declares XML entities"},
        {"an external entity", "<!DOCTYPE datafile [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><datafile>&x;</datafile>",
         "declares XML entities"},
        {"a parameter entity", "<!DOCTYPE datafile [<!ENTITY % p SYSTEM \"http://localhost:1/x.dtd\"> %p;]><datafile/>",
         "declares XML entities"},
        {"an undeclared entity", "<datafile><game name=\"&nothing;\"/></datafile>", "not well-formed XML"},
        {"nested too deep", deep, "nested more than"},
    };
    for (const Case& c : cases) {
        const ResultOf<DatList> read = ReadDatFile(c.bytes);
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
        EXPECT_EQ(read.error.find("root:"), std::string::npos) << c.what << ": nothing of /etc/passwd";
    }
}

TEST(DatFile, AnExternalDtdIsNeverRead)
{
    TempDir dir;
    // The DTD really exists and can be read, so a reader that followed the SYSTEM identifier would
    // get the title "the secret" instead of failing quietly.
    const std::string secret = dir.write("secret.dtd", "<!ENTITY x \"the secret\">").string();
    const ResultOf<DatList> read =
        ReadDatFile("<!DOCTYPE datafile SYSTEM \"" + secret + "\"><datafile><game name=\"a\"><description>&x;</description>"
                    "</game></datafile>");
    // Both outcomes are accepted, a refusal or a list. In a list the description has no text,
    // since &x; stands for nothing known, and the title falls back to the name "a".
    if (read.ok()) {
        EXPECT_EQ(read.value.games.at(0).title, "a") << "the entity is left unknown";
    }
    // The word is in the DTD's file name as well as in its text, so an error message may quote
    // neither.
    EXPECT_EQ(read.error.find("secret"), std::string::npos) << read.error;
}

TEST(DatFile, ItsBoundsHold)
{
    // More files in one entry than an entry may hold.
    std::string many = "<datafile><game name=\"g\">";
    // The <= makes DatRomLimit + 1 files, one more than allowed.
    for (std::size_t i = 0; i <= DatRomLimit; ++i)
        many += "<rom name=\"r\" size=\"1\"/>";
    many += "</game></datafile>";
    const ResultOf<DatList> tooMany = ReadDatFile(many);
    EXPECT_NE(tooMany.error.find("more than"), std::string::npos) << tooMany.error;

    // A title longer than a text may be is cut.
    const std::string title(10 * DatTextLimit, 't');
    // An overlong text is shortened and the list still read, unlike too many files, which refuse
    // it. The title is of one-byte characters, so its size is exactly the limit.
    const ResultOf<DatList> long_ = ReadDatFile("<datafile><game name=\"g\"><description>" + title + "</description></game></datafile>");
    ASSERT_TRUE(long_.ok());
    EXPECT_EQ(long_.value.games.at(0).title.size(), DatTextLimit);

    // More bytes than a dat file may have are refused as they are fed.
    DatReader reader;
    // Blanks inside an open element are well-formed XML, so nothing but the count of bytes can
    // refuse what follows.
    ASSERT_TRUE(reader.feed("<datafile>"));
    const std::string blanks(1 << 20, ' ');
    bool refused = false;
    // fed is what was offered before this round, so with <= the last round passes the limit: for a
    // limit of 3 MiB, rounds start at 0, 1, 2 and 3 MiB and offer 4 MiB.
    for (std::uint64_t fed = 0; fed <= DatFileByteLimit && !refused; fed += blanks.size())
        refused = !reader.feed(blanks);
    EXPECT_TRUE(refused);
    // feed() only says that it refused; the reason is kept and comes out of finish().
    EXPECT_NE(reader.finish().error.find("larger than"), std::string::npos);
}
