// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A disc set's playlist and names on any bytes: every disc a playlist lists
// is a disc image's name that stays in the playlist's folder, never more
// than a set holds; the input's lines as a folder's names give a set that
// holds the started disc, in the order of its numbers.
#include "FuzzCheck.h"

#include "core/DiscSet.h"

#include <algorithm>

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text = BytesOf(data, size);
    const auto read = ParseDiscPlaylist(text);
    if (read.ok()) {
        FUZZ_CHECK(!read.value.empty() && read.value.size() <= MostDiscsInASet, "a playlist's count of discs");
        for (const std::string& disc : read.value) {
            FUZZ_CHECK(IsDiscImageName(disc), "a listed disc is a disc image");
            const std::string wrapped = "/" + disc + "/";
            FUZZ_CHECK(disc.front() != '/' && disc.front() != '\\' && wrapped.find("/../") == std::string::npos &&
                           wrapped.find("\\..\\") == std::string::npos && wrapped.find("/..\\") == std::string::npos &&
                           wrapped.find("\\../") == std::string::npos,
                       "a listed disc stays in its folder");
            FUZZ_CHECK(disc.find("://") == std::string::npos, "a listed disc is no address");
        }
    } else {
        FUZZ_CHECK(!read.error.empty(), "a refusal says why");
    }

    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size() && names.size() < 200) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (names.empty())
        return 0;
    const std::vector<std::string> set = DiscSetAround(names.front(), names);
    FUZZ_CHECK(std::find(set.begin(), set.end(), names.front()) != set.end(), "the set holds the started disc");
    int last = 0;
    for (const std::string& disc : set) {
        if (set.size() < 2)
            break;
        const auto numbered = NumberedDiscOf(disc);
        FUZZ_CHECK(numbered && numbered->number > last, "a set is in the order of its numbers");
        last = numbered->number;
    }
    (void)TitleOfDisc(names.front(), 2);
    return 0;
}
