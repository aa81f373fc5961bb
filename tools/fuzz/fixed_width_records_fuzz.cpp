// libFuzzer target: any bytes as a fixed-width file, split into records and each record read
// field by field through a layout of every kind of field (text, number, digits, date, decimal).

#include "framework/records/record_layout.h"
#include "framework/records/record_reader.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::records;
    static const RecordLayout layout(
        QStringLiteral("Registro de teste"), 44,
        {alpha("Tipo", 1, 1), numeric("Numero", 2, 19), alpha("Nome", 21, 5),
         date("Data", 26, 8, "ddmmyyyy"), decimal("Valor", 34, 5, 2), date("Curta", 39, 6, "ddmmyy")},
        Coverage::GapsAreFiller);
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::refusalAllowed([&] { (void)splitRecordLines(bytes); });
    fuzz::refusalAllowed([&] {
        const RecordLines file = readRecordLines(bytes);
        int number = 0;
        for (const QByteArray &line : file.lines) {
            ++number;
            fuzz::refusalAllowed([&] {
                const RecordReader r(layout, line, number, file.encoding);
                (void)r.text("Nome");
                (void)r.trimmed("Tipo");
                fuzz::refusalAllowed([&] { (void)r.number("Numero"); });
                fuzz::refusalAllowed([&] { (void)r.digits("Numero"); });
                fuzz::refusalAllowed([&] { (void)r.date("Data"); });
                fuzz::refusalAllowed([&] { (void)r.date("Curta"); });
                fuzz::refusalAllowed([&] { (void)r.scaled("Valor", 4); });
                fuzz::refusalAllowed([&] { (void)r.scaled("Numero", 6); });
            });
        }
    });
    return 0;
}
