// Fuzzes the reader of delimited text lists on a file's bytes.
//
// Whatever is read must come back unchanged through the writer, with each
// separator the writer uses; a failed read leaves the table alone.

#include "storage/uDelimited.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TStrArray2D table = kSentinel;
    uDelimited::ReadReport report;
    if (!uDelimited::Parse(bytes, table, report)) {
        check(table == kSentinel);
        check(report.fault != uDelimited::Fault::None && report.faultLine >= 1);
        return 0;
    }
    check(report.fault == uDelimited::Fault::None);

    for (const char separator : {';', '\t', ','}) {
        TStrArray2D again;
        uDelimited::ReadReport second;
        check(uDelimited::Parse(uDelimited::Format(table, separator), again, second));
        check(again == table);
        check(second.rowsWithoutTranslation == 0 && second.placeholderWords == 0 && second.lineBreaksReplaced == 0);
    }
    return 0;
}
