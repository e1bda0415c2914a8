#pragma once

#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "platform/model/Component.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"
#include "tests/support/StreamBytes.h"

#include <string>
#include <string_view>

// The streams of the test windows, and writing and reading a tree.
namespace velmora::stream::test {

// The byte spelling shared by every test of streams.
using namespace velmora::test;

// The two entries every test window writes after its table properties:
// 96 pixels per inch and a text height of 13.
inline std::string windowTail() { return entry("PixelsPerInch", int8(96)) + entry("TextHeight", int8(13)); }

// The stream of a test window with the given entries and child records.
inline std::string windowStream(const std::string& entries, const std::string& children = {},
                                std::string_view name = "Form1")
{
    return signature + str("TFakeWindow") + str(name) + entries + windowTail() + end + children + end;
}

inline std::string writeTree(platform::Component& root)
{
    platform::MemorySink sink;
    StreamWriter(sink).writeRoot(root);
    return sink.take();
}

inline void readTree(platform::Component& root, std::string data)
{
    platform::MemorySource source(std::move(data));
    StreamReader(source).readRoot(root);
}

} // namespace velmora::stream::test
