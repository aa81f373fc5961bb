// libFuzzer target: any bytes as a supplier's EDI movement file, each line split into its
// fields and every six-character field read as the file's dates are.

#include "framework/core/cp1252.h"
#include "stock/edi_import.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    for (const QString &line : fromCp1252(fuzz::bytesOf(data, size)).split(u'\n')) {
        QStringList fields;
        fuzz::refusalAllowed([&] { fields = stock::splitEdiLine(line); });
        for (const QString &field : fields)
            if (field.size() == 6)
                fuzz::refusalAllowed([&] { (void)stock::FormatDateCSV(field); });
    }
    return 0;
}
