// libFuzzer target: any bytes as a Store WMS confirmation file, split into records and each
// header or item line read. A refusal (tarvo::Error) is the expected end of a bad file.

#include "framework/core/errors.h"
#include "framework/records/record_reader.h"
#include "logistics/regras/layouts_store_wms.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const tarvo::records::RecordLines file = tarvo::records::readRecordLines(bytes);
        for (const QByteArray &line : file.lines) {
            try {
                (void)tarvo::logistics::LeRegistroConfirmacao(line, file.encoding);
            } catch (const tarvo::Error &) {
            }
        }
    } catch (const tarvo::Error &) {
    }
    return 0;
}
