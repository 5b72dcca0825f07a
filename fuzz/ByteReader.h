#pragma once

// Reads a fuzz input front to back; past its end every byte is zero.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vell::fuzz {

class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // The next eight bytes as a double, in host order.
    double Double()
    {
        unsigned char bytes[sizeof(double)];
        for (unsigned char& b : bytes)
            b = Byte();
        double d;
        std::memcpy(&d, bytes, sizeof d);
        return d;
    }
    std::string Bytes(std::size_t n)
    {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += static_cast<char>(Byte());
        return s;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace vell::fuzz
