// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatFile.h"

#include <expat.h>

#include <charconv>
#include <cstring>

namespace rivo {

namespace {

// Builds a DatList from the bytes of a dat file while Expat calls back for its elements and texts.
// feed passes the bytes to XML_Parse, whose handlers find the Impl as their user data and hand on
// to start, characters and end. Those go by depth and place to pick the few attributes and texts
// that are kept. The first reason to refuse the file stays in refusal, which feed and finish test
// before they use the parser. finish moves the list out, so it comes last and once.
enum class Place { Outside, Header, Game };

} // namespace

struct DatReader::Impl {
    XML_Parser parser = nullptr;
    DatList list;
    std::string refusal;        // why the file is refused; "" while it is not
    std::uint64_t fed = 0;
    int depth = 0;
    Place place = Place::Outside;
    int placeDepth = 0;         // the depth of the <header> or <game> element
    std::string element;        // the element whose text is collected
    std::string text;
    bool sawDatafile = false;

    // Keeps the first reason, since Expat may still make a few calls after XML_StopParser, such as
    // the end of an empty element. XML_FALSE makes the stop final: the running XML_Parse returns
    // an error, and its caller leaves the reason set here in place.
    void refuse(std::string why)
    {
        if (refusal.empty())
            refusal = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }

    // Expat gives names and values in turn, closed by a null pointer. A value lasts only for the
    // callback, so what is kept must be copied.
    static const char* Attribute(const XML_Char** attributes, const char* name)
    {
        for (int i = 0; attributes[i]; i += 2)
            if (std::strcmp(attributes[i], name) == 0)
                return attributes[i + 1];
        return nullptr;
    }

    static std::string Bounded(const char* value)
    {
        return std::string(value, strnlen(value, DatTextLimit));
    }

    void start(const char* name, const XML_Char** attributes)
    {
        if (++depth > DatDepthLimit)
            return refuse("its elements are nested more than " + std::to_string(DatDepthLimit) + " deep");
        if (depth == 1) {
            if (std::strcmp(name, "datafile") != 0)
                return refuse("it is no dat file: its outermost element is not <datafile>");
            sawDatafile = true;
            return;
        }
        // A child element inside a collected one ends the collecting, so a description with an
        // element in it sets no title and the name attribute stays.
        element.clear();
        text.clear();
        if (place == Place::Outside && depth == 2) {
            if (std::strcmp(name, "header") == 0) {
                place = Place::Header;
                placeDepth = depth;
            } else if (std::strcmp(name, "game") == 0 || std::strcmp(name, "machine") == 0) {
                if (list.games.size() == DatGameLimit)
                    return refuse("it lists more than " + std::to_string(DatGameLimit) + " entries");
                place = Place::Game;
                placeDepth = depth;
                DatGame game;
                if (const char* title = Attribute(attributes, "name"))
                    game.title = Bounded(title);
                list.games.push_back(std::move(game));
            }
            return;
        }
        // placeDepth keeps its value after a header or game closes, so a child of another element
        // can pass this test; the tests of place below then turn it away.
        if (depth != placeDepth + 1)
            return;
        if (place == Place::Header && (std::strcmp(name, "name") == 0 || std::strcmp(name, "homepage") == 0 ||
                                       std::strcmp(name, "author") == 0))
            element = name;
        else if (place == Place::Game && std::strcmp(name, "description") == 0)
            element = name;
        else if (place == Place::Game && std::strcmp(name, "rom") == 0)
            addRom(attributes);
    }

    void addRom(const XML_Char** attributes)
    {
        DatGame& game = list.games.back();
        if (game.roms.size() == DatRomLimit)
            return refuse("an entry lists more than " + std::to_string(DatRomLimit) + " files");
        DatRom rom;
        if (const char* name = Attribute(attributes, "name"))
            rom.name = Bounded(name);
        if (const char* size = Attribute(attributes, "size")) {
            std::int64_t value = -1;
            const char* end = size + std::strlen(size);
            const auto parsed = std::from_chars(size, end, value);
            // The whole attribute must be a number from 0 up: "2352" gives 2352, while "12 MB",
            // "-5" or a number too large for 64 bits gives -1, the same as no size.
            rom.size = parsed.ec == std::errc() && parsed.ptr == end && value >= 0 ? value : -1;
        }
        if (const char* sha1 = Attribute(attributes, "sha1"))
            rom.sha1 = Sha1FromHex(sha1);
        game.roms.push_back(std::move(rom));
    }

    void end()
    {
        // A homepage with text wins over an author in either order: it overwrites one read before
        // and bars one read after. An empty description leaves the title taken from the name
        // attribute.
        if (!element.empty()) {
            if (place == Place::Header && element == "name")
                list.name = text;
            else if (place == Place::Header && element == "homepage")
                list.source = text;
            else if (place == Place::Header && element == "author" && list.source.empty())
                list.source = text;
            else if (place == Place::Game && element == "description" && !text.empty())
                list.games.back().title = text;
            element.clear();
            text.clear();
        }
        // Tested before depth goes down, while it still is the depth of the closing element.
        if (depth == placeDepth)
            place = Place::Outside;
        --depth;
    }

    void characters(const char* bytes, int length)
    {
        if (element.empty() || length <= 0)
            return;
        // Expat may hand over one text in several calls, so this appends up to the room left: with
        // 1000 bytes held and 100 arriving, 24 are taken.
        text.append(bytes, std::min(static_cast<std::size_t>(length), DatTextLimit - std::min(DatTextLimit, text.size())));
    }
};

namespace {

DatReader::Impl& Reader(void* data)
{
    return *static_cast<DatReader::Impl*>(data);
}

void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes)
{
    Reader(data).start(name, attributes);
}

void XMLCALL End(void* data, const XML_Char*)
{
    Reader(data).end();
}

void XMLCALL Characters(void* data, const XML_Char* bytes, int length)
{
    Reader(data).characters(bytes, length);
}

// No entity is ever expanded: a file that declares one is refused.
void XMLCALL EntityDeclared(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                            const XML_Char*, const XML_Char*)
{
    Reader(data).refuse("it declares XML entities, which are not read");
}

} // namespace

DatReader::DatReader() : impl_(std::make_unique<Impl>())
{
    impl_->parser = XML_ParserCreate("UTF-8");
    if (!impl_->parser) {
        // The parser stays null here, and the refusal keeps feed and finish from using it.
        impl_->refusal = "there was no memory to read it";
        return;
    }
    XML_SetUserData(impl_->parser, impl_.get());
    XML_SetElementHandler(impl_->parser, Start, End);
    XML_SetCharacterDataHandler(impl_->parser, Characters);
    XML_SetEntityDeclHandler(impl_->parser, EntityDeclared);
    // Never a parameter entity, never an external DTD or entity: no handler
    // to fetch one is set.
    XML_SetParamEntityParsing(impl_->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

DatReader::~DatReader()
{
    if (impl_->parser)
        XML_ParserFree(impl_->parser);
}

bool DatReader::feed(std::string_view bytes)
{
    if (!impl_->refusal.empty())
        return false;
    impl_->fed += bytes.size();
    if (impl_->fed > DatFileByteLimit) {
        impl_->refusal = "it is larger than " + std::to_string(DatFileByteLimit >> 20) + " MiB";
        return false;
    }
    // XML_Parse takes its length as an int, so the bytes go in pieces of at most 1 MiB; 2.5 MiB
    // takes three calls.
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1 << 20);
        if (XML_Parse(impl_->parser, bytes.data(), static_cast<int>(piece), XML_FALSE) != XML_STATUS_OK) {
            if (impl_->refusal.empty())
                impl_->refusal = std::string("it is not well-formed XML (") + XML_ErrorString(XML_GetErrorCode(impl_->parser)) +
                                 ", line " + std::to_string(XML_GetCurrentLineNumber(impl_->parser)) + ")";
            return false;
        }
        bytes.remove_prefix(piece);
    }
    return true;
}

ResultOf<DatList> DatReader::finish()
{
    // The empty last call tells Expat that the file ends, which is when an element left open is
    // found. refusal is tested again after it because a handler may refuse during this call too.
    if (impl_->refusal.empty() && XML_Parse(impl_->parser, "", 0, XML_TRUE) != XML_STATUS_OK && impl_->refusal.empty())
        impl_->refusal = std::string("it is not well-formed XML (") + XML_ErrorString(XML_GetErrorCode(impl_->parser)) +
                         ", line " + std::to_string(XML_GetCurrentLineNumber(impl_->parser)) + ")";
    if (impl_->refusal.empty() && !impl_->sawDatafile)
        impl_->refusal = "it is no dat file: it holds no <datafile>";
    if (!impl_->refusal.empty())
        return ResultOf<DatList>::failure(impl_->refusal);
    return ResultOf<DatList>::success(std::move(impl_->list));
}

ResultOf<DatList> ReadDatFile(std::string_view bytes)
{
    DatReader reader;
    // The result can be dropped: a refusal stays in the reader and finish returns it.
    reader.feed(bytes);
    return reader.finish();
}

} // namespace rivo
