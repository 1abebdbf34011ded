// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TipsFile.h"

#include <algorithm>

namespace rivo {

namespace {

// Converts between the bytes of a tips file and a TipTable. ParseTips drives a RecordReader, whose
// cursor only moves forward: it skips blank lines, reads one record's fields and stores them under
// the next tip number. The table's setters make room through grow(), while its getters answer
// out-of-range numbers with a default. FormatTips writes the records back, and a key's typed flag
// carries the quotes from one direction to the other.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Reads fields of one record from a cursor over the whole file.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] bool atEnd() const { return pos_ >= bytes_.size(); }

    void skipBlankLines()
    {
        for (;;) {
            std::size_t p = pos_;
            while (p < bytes_.size() && IsBlank(bytes_[p]))
                ++p;
            // A line of blanks only is dropped whole. When text follows the blanks, pos_ stays
            // before them and readField skips them.
            if (p < bytes_.size() && IsLineEnd(bytes_[p])) {
                pos_ = p;
                skipLineEnd();
                continue;
            }
            // Blanks at the end of the file are consumed, so that atEnd() holds and no empty
            // record is read from them.
            if (p >= bytes_.size())
                pos_ = p;
            return;
        }
    }

    struct Field {
        std::string value;
        bool quoted = false;
    };

    // The fields of the record at the cursor; the cursor ends past its line end.
    [[nodiscard]] std::vector<Field> readRecord()
    {
        std::vector<Field> fields;
        for (;;) {
            fields.push_back(readField());
            // A comma promises another field, even an empty one: a line ending in a comma gives a
            // last field of "".
            if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
                ++pos_;
                continue;
            }
            skipLineEnd();
            return fields;
        }
    }

private:
    Field readField()
    {
        while (pos_ < bytes_.size() && IsBlank(bytes_[pos_]))
            ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '"')
            return readQuoted();
        const std::size_t start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_]))
            ++pos_;
        // Only bare fields lose their trailing blanks; a quoted text keeps its own.
        std::size_t end = pos_;
        while (end > start && IsBlank(bytes_[end - 1]))
            --end;
        return {std::string(bytes_.substr(start, end - start)), false};
    }

    Field readQuoted()
    {
        const std::size_t start = pos_ + 1;
        // Once a search found no closing quote from some point on, none lies
        // after any later point either: the cursor only moves forward, so the
        // file is searched through once however many quotes stay open.
        const std::size_t searchFrom = start < noCloserFrom_ ? start : bytes_.size();
        for (std::size_t q = bytes_.find('"', searchFrom); q != std::string_view::npos; q = bytes_.find('"', q + 1)) {
            std::size_t after = q + 1;
            while (after < bytes_.size() && IsBlank(bytes_[after]))
                ++after;
            // A quote closes the field only when a comma, a line end or the end follows, blanks
            // aside. In "a "b" c" the quotes around b are followed by b and c, so they stay in the
            // text and the last one closes it.
            if (after >= bytes_.size() || bytes_[after] == ',' || IsLineEnd(bytes_[after])) {
                pos_ = after;
                return {std::string(bytes_.substr(start, q - start)), true};
            }
        }
        // No closing quote anywhere: the text runs to the end of its line, so
        // the records after it are still read.
        noCloserFrom_ = std::min(noCloserFrom_, start);
        pos_ = start;
        while (pos_ < bytes_.size() && !IsLineEnd(bytes_[pos_]))
            ++pos_;
        return {std::string(bytes_.substr(start, pos_ - start)), true};
    }

    void skipLineEnd()
    {
        // CR LF, a lone CR and a lone LF each count as one line end.
        if (pos_ < bytes_.size() && bytes_[pos_] == '\r')
            ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
            ++pos_;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    // The lowest start from which a search found no closing quote; npos until one fails.
    std::size_t noCloserFrom_ = std::string_view::npos;
};

} // namespace

int TipKey::value() const
{
    return LeadingNumber<int>(text);
}

TipKey TipKey::number(int n)
{
    return {std::to_string(n), false};
}

TipState TipTable::enabled(int n) const
{
    return n >= 1 && n <= capacity() ? TipEnabled[static_cast<std::size_t>(n)] : TipState::Off;
}

const std::string& TipTable::text(int n) const
{
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return n >= 1 && n <= capacity() ? TipText[static_cast<std::size_t>(n)] : none;
}

const TipKey& TipTable::info(int n) const
{
    static const TipKey none;
    return n >= 1 && n <= capacity() ? TipInfo[static_cast<std::size_t>(n)] : none;
}

void TipTable::grow(int n)
{
    if (n <= capacity())
        return;
    // One more than n, since index 0 is unused. The three vectors are resized together because
    // capacity() measures only TipEnabled and stands for them all.
    const auto size = static_cast<std::size_t>(n) + 1;
    TipEnabled.resize(size, TipState::Off);
    TipText.resize(size);
    TipInfo.resize(size);
}

void TipTable::setEnabled(int n, TipState value)
{
    grow(n);
    TipEnabled[static_cast<std::size_t>(n)] = value;
}

void TipTable::setText(int n, std::string value)
{
    grow(n);
    TipText[static_cast<std::size_t>(n)] = std::move(value);
}

void TipTable::setInfo(int n, TipKey value)
{
    grow(n);
    TipInfo[static_cast<std::size_t>(n)] = std::move(value);
}

TipTable ParseTips(std::string_view bytes)
{
    TipTable table;
    RecordReader reader(bytes);
    int n = 1;
    for (;;) {
        reader.skipBlankLines();
        if (reader.atEnd())
            break;
        const auto fields = reader.readRecord();
        const auto field = [&fields](std::size_t i) {
            return i < fields.size() ? fields[i] : RecordReader::Field{};
        };
        // A missing field reads as empty and so as 0, which is Off. TipState has int beneath it,
        // so numbers without a name, such as 5, survive the cast.
        table.setEnabled(n, static_cast<TipState>(LeadingNumber<int>(field(0).value)));
        table.setText(n, field(1).value);
        const RecordReader::Field key = field(2);
        if (key.quoted)
            table.setInfo(n, {key.value, true});
        else
            table.setInfo(n, {key.value.empty() ? std::string("0") : key.value, false});
        ++n;
        // Tested after record 1 is stored, since that record holds the count. A count of 3 stops
        // the loop when n reaches 4; a count of 0 stops it after one record.
        if (n > table.declaredCount())
            break;
    }
    table.TipCount = n - 1;
    return table;
}

std::string FormatTips(const TipTable& table)
{
    std::string bytes;
    for (int n = 1; n <= table.TipCount; ++n) {
        const TipKey& key = table.info(n);
        bytes += std::to_string(static_cast<int>(table.enabled(n)));
        bytes += ",\"";
        bytes += table.text(n);
        bytes += "\",";
        // The quotes make the next ParseTips mark the key as typed again.
        bytes += key.typed ? "\"" + key.text + "\"" : key.text;
        bytes += "\r\n";
    }
    return bytes;
}

bool TipTextStorable(std::string_view text)
{
    return text.find('"') == std::string_view::npos;
}

} // namespace rivo
