// The product register's tax rules applied to a received item: the entry's tax line
// (SP_ERP_GETSITFISCENTRPROD), the IPI and PIS/COFINS data of the line and the poverty fund.
// The figures come from the tax engine under the receipt's profile.

#include "receipt/entrada/nfe_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/tax_engine.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

double v(const Valor &x)
{
    return x.value_or(0);
}

} // namespace

QString NFeEntrada::UFParceiro() const
{
    return adodtsFornCli.isEmpty() ? UFEmitente.trimmed() : adodtsFornCli.first().UF.trimmed();
}

void NFeEntrada::AplicaTributacaoProduto(ItemXMLEntrada &item)
{
    if (UFEmitente.trimmed().isEmpty() || cfop.trimmed().isEmpty() ||
        item.TIPO_INF_FISCAL.value_or(0) != 1 || item.ProdutoVinc <= 0)
        return;
    const int produto = item.ProdutoVinc;
    db::StoredProc prc(db_, QStringLiteral("SP_ERP_GETSITFISCENTRPROD"));
    prc.setParam(QStringLiteral("@PCOD_EMP"), empresa_);
    prc.setParam(QStringLiteral("@PCFOP"), cfop.trimmed());
    prc.setParam(QStringLiteral("@PCOD_PROD"), produto);
    prc.setParam(QStringLiteral("@PESTADO"), UFEmitente.trimmed());
    prc.ExecProc();
    const auto saida = [&prc](const char *nome) { return prc.param(QLatin1String(nome)); };

    if (!saida("@PICMS").isNull())
        item.pICMS = saida("@PICMS").toDouble();
    item.RedBCICMS = saida("@PRED_BC_ICMS").isNull() ? 0.0 : saida("@PRED_BC_ICMS").toDouble();
    if (v(item.pICMS) > 0) {
        invoicing::LinhaFiscal l;
        l.valor = l.valorBruto = v(item.VlrTotalNFe) - v(item.vDesc);
        l.frete = v(item.vFrete);
        // Insurance is always part of the entry's base; other expenses under the treatment.
        l.despesas = v(item.vSeguro) + (NaoTribOutrasBCICMS == QLatin1String("S") ? v(item.vOutras) : 0);
        l.despesasNaBaseIcmsReduzida = true;
        l.aliqIcms = v(item.pICMS);
        l.redBcIcms = v(item.RedBCICMS);
        invoicing::TributosLinha t;
        invoicing::CalculaICMSProprioLinha(l, invoicing::PerfilEntrada, t);
        item.vBCICMS = ArredondaValor(t.bcIcms, 2);
        item.vICMS = t.vrIcms;
    } else {
        item.vBCICMS = item.vICMS = 0.0;
    }
    if (!saida("@PCST").isNull())
        item.CST_ICMS_ENFDECLARANTE = saida("@PCST").toString();
    item.CFOP = saida("@PCFOP_AUX").isNull() ? cfop.trimmed() : saida("@PCFOP_AUX").toString();

    const QString uf = UFParceiro();
    invoicing::IpiProdutoUF ipi;
    invoicing::ConsultaIPIProdutoUF(db_, empresa_, produto, uf, cfop.trimmed(), ipi);
    if (!ipi.cstIpi.trimmed().isEmpty()) {
        item.CST_IPI_ENFDECLARANTE = ipi.cstIpi;
        if (ipi.aliqIpi > 0) {
            invoicing::LinhaFiscal l;
            l.valor = l.valorBruto = v(item.VlrTotalNFe) - v(item.vDesc);
            l.frete = v(item.vFrete);
            l.seguro = v(item.vSeguro);
            l.despesas = v(item.vOutras);
            l.tribIpi = l.freteNaBaseIpi = true;
            l.aliqIpi = ipi.aliqIpi;
            invoicing::TributosLinha t;
            invoicing::CalculaIPILinha(l, invoicing::PerfilEntrada, t);
            item.BC_IPI = t.bcIpi;
            item.pIPI = ipi.aliqIpi;
            item.vIPI = t.vrIpi;
        } else {
            item.pIPI = 0.0;
            item.vUnid = ipi.vlrPautaIpi;
            item.uTrib = ipi.unidTrib;
        }
    }

    double aliqPis = 0, aliqCofins = 0;
    QString cstPis, cstCofins;
    invoicing::ConsultaPisCofinsProdutoUF(db_, empresa_, produto, uf, cfop.trimmed(), aliqPis,
                                          aliqCofins, cstPis, cstCofins);
    if (!cstPis.trimmed().isEmpty() && !cstCofins.trimmed().isEmpty()) {
        item.pPIS = aliqPis;
        item.CST_PIS = cstPis;
        item.pCOFINS = aliqCofins;
        item.CST_COFINS = cstCofins;
    }

    if (const CFOPEntrada *c = cfopEscolhido()) {
        if (c->FORA_ESTADO.trimmed() == QLatin1String("N"))
            CalculaFCPDentroEstado(item, saida("@PALIQ_FCP"));
        else if (c->FORA_ESTADO.trimmed() == QLatin1String("S"))
            CalculaFCPForaEstado(item);
    }
    item.PESQ_TRIB = QStringLiteral("S");
}

void NFeEntrada::CalculaFCPDentroEstado(ItemXMLEntrada &item, const QVariant &percFcp)
{
    // The tax line's PERC_FCP, as the entry's procedure read it (null without a line).
    if (percFcp.isNull())
        return;
    const double perc = percFcp.toDouble();
    if (!(perc > 0))
        return;
    if (v(item.BCICMSST) > 0) {
        item.Perc_FCP_ST = perc;
        item.Vlr_BC_FCP_ST = v(item.BCICMSST);
        item.Vlr_FCP_ST = invoicing::CalculaValorFCP(perc, v(item.BCICMSST));
    }
    if (v(item.vBCICMS) > 0) {
        item.Perc_FCP = perc;
        item.Vlr_BC_FCP = v(item.vBCICMS);
        item.Vlr_FCP = invoicing::CalculaValorFCP(perc, v(item.vBCICMS));
    }
}

void NFeEntrada::CalculaFCPForaEstado(ItemXMLEntrada &item)
{
    try {
        QSqlQuery q = db_.exec(
            QStringLiteral("SELECT ALIQ_FCP FROM NF_ALIQ_INTERESTADUAL WHERE COD_EMP = ? AND "
                           "COD_DIV = ? AND ESTADO = ?"),
            {empresa_, filial, UFParceiro()});
        if (!q.next())
            return;
        const double perc = ArredondaValor(q.value(0).toDouble(), 4);
        item.Perc_FCP_ST = perc;
        item.Vlr_BC_FCP_ST = v(item.BCICMSST);
        item.Vlr_FCP_ST = invoicing::CalculaValorFCP(perc, v(item.BCICMSST));
        item.Perc_FCP = perc;
        item.Vlr_BC_FCP = v(item.vBCICMS);
        item.Vlr_FCP = invoicing::CalculaValorFCP(perc, v(item.vBCICMS));
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao calcular FCP fora do estado! Msg Org: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
}

} // namespace tarvo::receipt
