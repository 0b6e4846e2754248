// Fuzzes the reader of compressed vocabulary files on a file's content.
//
// Each input is read twice: once as it is, and once with its first line
// replaced by the right digest of what follows it, so that mutated payloads
// get past the digest test and reach the decoder and the line reader.
// Whatever is read must come back unchanged through the writer.

#include "storage/u_Fa0_2.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const TStrArray2D kSentinel{{"sentinel", "row"}};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readContent(const std::string& content)
{
    TStrArray2D table = kSentinel;
    const u_Fa0_2::ContentResult result = u_Fa0_2::ParseContent(content, table);
    if (result != u_Fa0_2::ContentResult::Ok) {
        check(table == kSentinel);  // a failed read leaves the table alone
        return;
    }

    // what was read survives the text form and the whole file unchanged
    const std::string text = u_Fa0_2::TextForm(table);
    TStrArray2D again;
    check(u_Fa0_2::ParseTextForm(text, again) == u_Fa0_2::ContentResult::Ok);
    check(again == table);
    if (text.size() <= 64 * 1024) {  // keeps each run short
        TStrArray2D fromFile;
        check(u_Fa0_2::ParseContent(u_Fa0_2::BuildContent(table), fromFile) == u_Fa0_2::ContentResult::Ok);
        check(fromFile == table);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    readContent(content);

    const std::size_t lineEnd = content.find("\r\n");
    const std::string payload = lineEnd == std::string::npos ? content : content.substr(lineEnd + 2);
    readContent(u_Fa0_2::MD5Hex(payload) + "\r\n" + payload);
    // the same payload as the UTF-8 version's
    readContent(u_Fa0_2::kUtf8VersionLine + u_Fa0_2::MD5Hex(payload) + "\r\n" + payload);
    return 0;
}
