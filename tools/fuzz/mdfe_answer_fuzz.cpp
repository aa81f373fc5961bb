// libFuzzer target: any bytes as the SOAP answer of an MDF-e authority to a status or situation
// query, a sending, a cancellation or a closing (the first byte picks which, and whether the
// HTTP status is 200), read by the MDF-e component, and its date and time as the register keeps
// them.

#include "nfe/mdfe_servicos.h"
#include "nfe/mdfe_util_component.h"
#include "tools/fuzz/fiscal_service.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::nfe;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int choice = fuzz::pick(bytes, 10);
    static const QString schemas = PastaEsquemasMDFe();
    MDFe_Util util(fuzz::fiscalServiceAnswering(bytes, choice >= 5 ? 500 : 200, schemas));
    static const QString documento = [] {
        QFile f(QStringLiteral(TARVO_FUZZ_MDFE_DOCUMENT));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }();
    const QString cert = fuzz::certificateFile();
    const QString chave = QStringLiteral("35241212345678000195580010000001231403020106");
    const QString quando = QStringLiteral("2024-12-10T10:15:00-03:00");
    const QString sp = QStringLiteral("SP"), versao = QStringLiteral("3.00");
    QString a, b, motivo, d, e, f, g;
    int codigo = 0;
    fuzz::refusalAllowed([&] {
        switch (choice % 5) {
        case 0:
            util.ConsultaStatusServico(sp, sp, 2, {}, versao, a, b, motivo, d, e, f, {}, {}, {},
                                       codigo);
            break;
        case 1:
            util.ConsultaSituacao(sp, 2, {}, versao, a, b, motivo, chave, {}, {}, {}, codigo);
            break;
        case 2:
            util.Envia(sp, documento, cert, versao, a, b, codigo, motivo, d, e, f, g, {}, {}, {},
                       d);
            break;
        case 3:
            util.Cancelamento(sp, 2, cert, versao, a, b, codigo, motivo, chave,
                              QStringLiteral("935240000000001"),
                              QStringLiteral("Viagem cancelada pelo transportador"), quando, d, e,
                              {}, {}, {}, f);
            break;
        default:
            util.Encerramento(sp, 2, cert, versao, a, b, codigo, motivo, chave,
                              QStringLiteral("935240000000001"), QStringLiteral("2024-12-10"),
                              QStringLiteral("35"), QStringLiteral("3550308"), quando, d, e, {},
                              {}, {}, f);
            break;
        }
    });
    fuzz::show("resposta", QStringLiteral("%1 %2").arg(codigo).arg(motivo));
    fuzz::refusalAllowed([&] { (void)DataHoraRetornoMDFe(QString::fromUtf8(bytes)); });
    return 0;
}
