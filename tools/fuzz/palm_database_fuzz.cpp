// libFuzzer target: any bytes as a Palm record database from a handheld, its records read with
// every field type and as the two capture tables. What reads must write back to the same
// records.

#include "salesforce/capture/tabelas_captura_palm.h"
#include "salesforce/distribution/palm_database.h"
#include "tools/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::salesforce;
    static const QList<PalmField> fields{
        {QStringLiteral("I32"), PalmFieldType::Int32},
        {QStringLiteral("I16"), PalmFieldType::Int16},
        {QStringLiteral("DBL"), PalmFieldType::Double},
        {QStringLiteral("DT"), PalmFieldType::DateTime},
        {QStringLiteral("TXT"), PalmFieldType::String},
    };
    PalmReadLimits limits;
    limits.maxFileBytes = 1024 * 1024;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const TabelaCapturaPalm *table : {&tabelaPedidosCaptura(), &tabelaItensPedidoCaptura()})
        fuzz::refusalAllowed([&] {
            (void)leTabelaCapturaPalm(*table, bytes, QStringLiteral("entrada.pdb"), limits);
        });
    fuzz::refusalAllowed([&] {
        const PalmDatabase database =
            readPalmDatabase(bytes, QStringLiteral("entrada.pdb"), limits);
        for (const QByteArray &record : database.records)
            fuzz::refusalAllowed([&] { (void)decodePalmRecord(fields, record); });
        const PalmDatabase back =
            readPalmDatabase(writePalmDatabase(database), QStringLiteral("regravado.pdb"), limits);
        if (back.records != database.records || back.name != database.name ||
            back.type != database.type || back.creator != database.creator)
            std::abort();
    });
    return 0;
}
