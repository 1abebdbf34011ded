// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// RIVO.TIP's reader and writer on any bytes: a table of storable texts
// written and read back is the same table, and a save keeps this run's change
// and never loses a file it could not use. The input is the file as loaded,
// then after a NUL byte, if any, the file as another copy saved it meanwhile.
#include "FuzzCheck.h"

#include "core/TipsStore.h"

#include <map>

using namespace rivo;

namespace {

class MemoryFiles : public DataFiles {
public:
    std::map<std::string, std::string> files;   // by upper-case name

    ReadResult read(const std::string& name) override
    {
        const auto found = files.find(Upper(name));
        return found == files.end() ? ReadResult::missing() : ReadResult::contents(found->second);
    }
    Result replace(const std::string& name, std::string_view bytes) override
    {
        files[Upper(name)] = std::string(bytes);
        return Result::success();
    }
    SetAside setAside(const std::string& name, const std::string& asName) override
    {
        const auto found = files.find(Upper(name));
        if (found == files.end() || files.count(Upper(asName)) != 0)
            return {Result::failure("no file to set aside, or its new name is taken"), {}};
        files[Upper(asName)] = std::move(found->second);
        files.erase(Upper(name));
        return {Result::success(), asName};
    }

private:
    static std::string Upper(std::string name)
    {
        for (char& c : name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return name;
    }
};

bool Storable(const TipTable& table)
{
    for (int n = 1; n <= table.TipCount; ++n) {
        if (!TipTextStorable(table.text(n)))
            return false;
        const TipKey& key = table.info(n);
        if (key.typed && !TipTextStorable(key.text))
            return false;
    }
    return true;
}

const char* const ShippedTips = "1,\"shipped one\",2\r\n1,\"shipped two\",0\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view input = BytesOf(data, size);
    const std::size_t split = input.find('\0');
    const std::string_view loaded = input.substr(0, split);
    const bool savedMeanwhile = split != std::string_view::npos;

    const TipTable table = ParseTips(loaded);
    FUZZ_CHECK(table.TipCount <= table.capacity(), "every tip read has room in the table");
    if (Storable(table)) {
        const std::string written = FormatTips(table);
        FUZZ_CHECK(ParseTips(written) == table, "a table of storable texts reads back the same");
        FUZZ_CHECK(FormatTips(ParseTips(written)) == written, "write, read, write gives the same bytes");
    }

    MemoryFiles files;
    files.files["RIVO.TIP"] = std::string(loaded);
    TipsStore store(ShippedTips);
    store.load(files);
    const TipState turned = store.table().enabled(1) == TipState::Off ? TipState::On : TipState::Off;
    store.table().setEnabled(1, turned);
    if (savedMeanwhile)
        files.files["RIVO.TIP"] = std::string(input.substr(split + 1));
    const TipsStore::SaveResult saved = store.save(files);
    FUZZ_CHECK(saved.ok(), "a save to memory succeeds");
    FUZZ_CHECK(ParseTips(files.files["RIVO.TIP"]).enabled(1) == turned, "the tip turned in this run stays turned");
    const std::string_view there = savedMeanwhile ? input.substr(split + 1) : loaded;
    if (table.declaredCount() < 1 && !loaded.empty() && ParseTips(there).declaredCount() < 1 && !there.empty())
        FUZZ_CHECK(files.files["RIVO.TIP.REFUSED"] == there, "a file that could not be used is kept whole");
    return 0;
}
