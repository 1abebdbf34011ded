#pragma once

#include "DiscRecord.h"

#include <optional>
#include <string>
#include <vector>

// The disc database in memory, records numbered from 1. Each record remembers
// the exact bytes of the line it was read from, so that a record nobody
// changed is written back byte for byte.
class DiscRecords {
public:
    [[nodiscard]] int RecCount() const { return static_cast<int>(records_.size()); }

    // 1-based; n must lie in 1..RecCount().
    [[nodiscard]] DiscRecord& operator[](int n) { return records_.at(static_cast<std::size_t>(n - 1)).record; }
    [[nodiscard]] const DiscRecord& operator[](int n) const { return records_.at(static_cast<std::size_t>(n - 1)).record; }

    void append(DiscRecord record, std::optional<std::string> sourceLine = std::nullopt)
    {
        Entry entry{record, std::move(record), std::move(sourceLine)};
        records_.push_back(std::move(entry));
    }

    // The line this record was read from, if it still holds what was read.
    [[nodiscard]] const std::string* unchangedSourceLine(int n) const
    {
        const Entry& entry = records_.at(static_cast<std::size_t>(n - 1));
        if (entry.sourceLine && entry.record == entry.asRead)
            return &*entry.sourceLine;
        return nullptr;
    }

    bool operator==(const DiscRecords& other) const
    {
        if (RecCount() != other.RecCount())
            return false;
        for (int n = 1; n <= RecCount(); ++n)
            if ((*this)[n] != other[n])
                return false;
        return true;
    }

private:
    struct Entry {
        DiscRecord record;
        DiscRecord asRead;
        std::optional<std::string> sourceLine;
    };
    std::vector<Entry> records_;
};
