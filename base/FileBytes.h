// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace rivo {

// A file's bytes. A buffer made for a read is sized from the file's length
// and filled by the read alone: it is not zero-filled first, which for a
// file of megabytes costs more than the read. Bytes made by the program (a
// text it formatted) are held as the string they came in, without a copy.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(std::string text) : text_(std::move(text)), size_(text_.size()) {}
    FileBytes(std::string_view text) : FileBytes(std::string(text)) {}
    FileBytes(const char* text) : FileBytes(std::string(text)) {}
    // What is moved from holds nothing.
    FileBytes(FileBytes&& other) noexcept
        : buffer_(std::move(other.buffer_)), text_(std::move(other.text_)),
          size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0))
    {
        other.text_.clear();
    }
    FileBytes& operator=(FileBytes&& other) noexcept
    {
        if (this != &other) {
            buffer_ = std::move(other.buffer_);
            text_ = std::move(other.text_);
            other.text_.clear();
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    // A copy holds the bytes only, as a string.
    FileBytes(const FileBytes& other) : FileBytes(other.view()) {}
    FileBytes& operator=(const FileBytes& other)
    {
        if (this != &other)
            *this = FileBytes(other.view());
        return *this;
    }
    ~FileBytes() = default;

    // Room for `capacity` bytes, none of them held yet and none written.
    [[nodiscard]] static FileBytes ForRead(std::size_t capacity)
    {
        FileBytes bytes;
        bytes.buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
        bytes.capacity_ = capacity;
        return bytes;
    }

    [[nodiscard]] const char* data() const { return buffer_ ? buffer_.get() : text_.data(); }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] std::string_view view() const { return {data(), size_}; }
    operator std::string_view() const { return view(); }
    [[nodiscard]] std::string str() const { return std::string(view()); }

    // The room a read may fill: from size() to capacity().
    [[nodiscard]] char* end() { return buffer_ ? buffer_.get() + size_ : text_.data() + size_; }
    [[nodiscard]] std::size_t capacity() const { return buffer_ ? capacity_ : text_.size(); }
    // `count` more bytes, written at end(), are held.
    void grown(std::size_t count) { size_ += count; }
    // Room for at least `capacity` bytes, the held ones kept.
    void reserve(std::size_t capacity)
    {
        if (capacity <= this->capacity())
            return;
        if (!buffer_) {
            text_.resize(capacity);
            return;
        }
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(larger.get(), buffer_.get(), size_);
        buffer_ = std::move(larger);
        capacity_ = capacity;
    }
    // Only the first `size` bytes are kept (size is at most size()).
    void truncate(std::size_t size) { size_ = std::min(size, size_); }
    void append(std::string_view more)
    {
        if (capacity() - size_ < more.size())
            reserve(std::max(size_ + more.size(), capacity() * 3 / 2));
        std::memcpy(end(), more.data(), more.size());
        size_ += more.size();
    }

    friend bool operator==(const FileBytes& bytes, std::string_view text) { return bytes.view() == text; }
    friend std::ostream& operator<<(std::ostream& out, const FileBytes& bytes) { return out << bytes.view(); }

private:
    std::unique_ptr<char[]> buffer_; // the read's buffer, when it is one
    std::string text_;               // otherwise the bytes (and room) as a string
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace rivo
