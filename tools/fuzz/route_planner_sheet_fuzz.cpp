// libFuzzer target: any bytes as a route planner's routed workbook, read by each planner's
// reader (the first byte picks SimpliRoute or AgileProcess).

#include "logistics/regras/planejadores_rota.h"
#include "tools/fuzz/fuzz_input.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The .xls helper is found beside the program; the application gives that folder.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::logistics;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const TipoPlanejador tipo =
        fuzz::pick(bytes, 2) == 0 ? TipoPlanejador::SimpliRoute : TipoPlanejador::AgileProcess;
    const QString file = fuzz::fileOf(bytes, QStringLiteral("roteirizada.xlsx"));
    fuzz::refusalAllowed([&] {
        const LeituraRoteirizada leitura = LePlanilhaRoteirizada(Planejador(tipo), file);
        (void)MontaRotas(leitura.entregas);
    });
    return 0;
}
