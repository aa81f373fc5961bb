#include "nfe/nfe_item_writer.h"

#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_text_writer.h"

namespace tarvo::nfe {

QString MontaDet(ContextoGeracaoNFe &c, int item, int empresa, int filial)
{
    (void)empresa;
    (void)filial;
    const LinhaNFe &l = c.linha;
    auto gtin = [](const QString &code) {
        return code.size() == 8 || code.size() == 12 || code.size() == 13 || code.size() == 14
                   ? code
                   : QStringLiteral("SEM GTIN");
    };
    TextoNFe t;
    t.bruto(QStringLiteral("<det nItem=\"") + QString::number(item) + QStringLiteral("\">"))
        .abre("prod")
        .elemento("cProd", l.texto(QStringLiteral("PRODUTO")))
        .elemento("cEAN", gtin(l.texto(QStringLiteral("PROCODBAR"))))
        .elemento("xProd", l.texto(QStringLiteral("DESCRICAO")))
        .elemento("NCM", l.texto(QStringLiteral("NCM_SH")))
        .elemento("CFOP", l.texto(QStringLiteral("CFOP_IT")))
        .elemento("uCom", l.texto(QStringLiteral("uCOM")))
        .valor("qCom", l.numero(QStringLiteral("qCOM")), 4)
        .elemento("vUnCom", l.texto(QStringLiteral("vUNCOM")))
        .valor("vProd", l.numero(QStringLiteral("VR_TOTAL")))
        .elemento("cEANTrib", gtin(l.texto(QStringLiteral("PROCODBAR_TRIB"))))
        .elemento("uTrib", l.texto(QStringLiteral("uTRIB")))
        .valor("qTrib", l.numero(QStringLiteral("qTRIB")), 4)
        .elemento("vUnTrib", l.texto(QStringLiteral("vUNTRIB")))
        .bruto(QStringLiteral("<indTot>1</indTot>"))
        .fecha("prod")
        .abre("imposto")
        .valor("vTotTrib", l.numero(QStringLiteral("TRIB_LEI_TRANSP")))
        .fecha("imposto")
        .fecha("det");
    return t.texto();
}

} // namespace tarvo::nfe
