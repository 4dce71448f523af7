// A match log as the log viewer opens it: any file of the logs folder, of any
// bytes. What it shows holds no control character but tab and line breaks,
// no line longer than the viewer lays out, and no character cut in two.

#include "FuzzFolder.h"

#include "screens/reports/LogFiles.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slamvale;
    if (size == 0) {
        return 0;
    }
    // The first byte picks how much is read: small limits cut the text
    // anywhere, inside a character too.
    const qint64 limit = data[0] < 200 ? qint64(data[0]) + 1 : kLogShownBytes;
    const auto file = fuzz::FuzzFolder::write("match.txt", data + 1, size - 1);
    const LogText log = readLogText(QString::fromStdString(file.string()), limit);
    if (!log.read) {
        fail("a plain file could not be read");
    }
    if (log.fileSize != qint64(size - 1)) {
        fail("the size given is not the file's");
    }
    int lineLength = 0;
    bool afterHigh = false;
    for (const QChar c : log.text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f);
        if (control && u != u'\t' && u != u'\n' && u != u'\r') {
            fail("a control character is shown");
        }
        if (c.isLowSurrogate() != afterHigh) {
            fail("a character is cut in two");
        }
        afterHigh = c.isHighSurrogate();
        lineLength = (u == u'\n' || u == u'\r') ? 0 : lineLength + 1;
        if (lineLength > kLongestShownLine) {
            fail("a line is longer than the viewer lays out");
        }
    }
    if (afterHigh) {
        fail("the text ends in half a character");
    }
    return 0;
}
