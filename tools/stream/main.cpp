// velmora-stream: a developer's tool for component streams.
//
//   velmora-stream dump FILE   shows every record, entry, tag and value of
//                              the stream in FILE, with offsets; a damaged
//                              stream is shown up to the damage.
//
// Exit code: 0 for a whole stream, 1 for a damaged one or a file that
// cannot be read, 2 for a wrong command line.

#include "platform/base/Error.h"
#include "platform/io/ReadFileBytes.h"
#include "stream/StreamDump.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: velmora-stream dump FILE\n");
    return 2;
}

int dump(const std::string& path)
{
    velmora::stream::StreamDump dump(velmora::platform::readFileBytes(path));
    std::fwrite(dump.text().data(), 1, dump.text().size(), stdout);
    return dump.complete() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "dump")
        return usage();
    try {
        return dump(argv[2]);
    } catch (const velmora::platform::Error& error) {
        // The message is in the code page, like every message of the program.
        std::fprintf(stderr, "velmora-stream: %s\n", error.what());
        return 1;
    }
}
