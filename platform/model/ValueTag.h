#pragma once

#include <cstdint>

namespace velmora::platform {

// The tag byte that opens every value of a component stream.
enum class ValueTag : std::uint8_t {
    End = 0x00,
    ListBegin = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Float80 = 0x05,
    Text8 = 0x06,
    Symbol = 0x07,
    False = 0x08,
    True = 0x09,
    Blob = 0x0A,
    Set = 0x0B,
    Text32 = 0x0C,
    Nil = 0x0D,
    Collection = 0x0E,
    Float32 = 0x0F,
    Currency = 0x10,
    DateTime = 0x11,
    Utf16 = 0x12,
    Int64 = 0x13,
    Utf8 = 0x14,
};

} // namespace velmora::platform
