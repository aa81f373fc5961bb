// libFuzzer target: any bytes as the SOAP answer of an MDF-e authority to a status or a
// situation query (the first byte picks which, and whether the HTTP status is 200), read by the
// MDF-e component, and its date and time as the register keeps them.

#include "nfe/mdfe_servicos.h"
#include "nfe/mdfe_util_component.h"
#include "tools/fuzz/fiscal_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::nfe;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int choice = fuzz::pick(bytes, 4);
    static const QString schemas = PastaEsquemasMDFe();
    MDFe_Util util(fuzz::fiscalServiceAnswering(bytes, choice >= 2 ? 500 : 200, schemas));
    const QString sp = QStringLiteral("SP"), versao = QStringLiteral("3.00");
    QString a, b, motivo, d, e, f;
    int codigo = 0;
    fuzz::refusalAllowed([&] {
        if (choice % 2 == 0)
            util.ConsultaStatusServico(sp, sp, 2, {}, versao, a, b, motivo, d, e, f, {}, {}, {},
                                       codigo);
        else
            util.ConsultaSituacao(sp, 2, {}, versao, a, b, motivo,
                                  QStringLiteral("35241212345678000195580010000001231403020106"),
                                  {}, {}, {}, codigo);
    });
    fuzz::refusalAllowed([&] { (void)DataHoraRetornoMDFe(QString::fromUtf8(bytes)); });
    return 0;
}
