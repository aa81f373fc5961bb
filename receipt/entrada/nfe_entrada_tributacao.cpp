// The product register's tax rules applied to a received item: the entry's tax line
// (SP_ERP_GETSITFISCENTRPROD), the IPI and PIS/COFINS data of the line and the poverty fund.
// The figures come from the tax engine under the receipt's profile.

#include "receipt/entrada/nfe_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/item_tax_situation.h"
#include "invoicing/tax_engine.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <memory>
#include <optional>

namespace tarvo::receipt {

namespace {

double v(const Valor &x)
{
    return x.value_or(0);
}

// The interstate table's FCP rate over the item's ST and own ICMS bases.
void aplicaFcpForaEstado(ItemXMLEntrada &item, double perc)
{
    item.Perc_FCP_ST = perc;
    item.Vlr_BC_FCP_ST = v(item.BCICMSST);
    item.Vlr_FCP_ST = invoicing::CalculaValorFCP(perc, v(item.BCICMSST));
    item.Perc_FCP = perc;
    item.Vlr_BC_FCP = v(item.vBCICMS);
    item.Vlr_FCP = invoicing::CalculaValorFCP(perc, v(item.vBCICMS));
}

} // namespace

struct NFeEntrada::TributacaoDoDocumento {
    invoicing::LinhasSituacaoTributaria linhas; // company, CFOP and issuer's state
    QString uf, cfop;                           // of the IPI and PIS/COFINS lines
    QSet<int> produtos;
    QHash<int, invoicing::LinhaIpiPisCofinsUF> ipiPisCofins;
    int filial = 0;
    bool fcpForaEstadoLido = false;
    std::optional<double> aliqFcpForaEstado;
};

void NFeEntrada::LeTributacaoDoDocumento(const QList<int> &produtos)
{
    tributacaoLida_.reset();
    const QString c = cfop.trimmed();
    const QString ufEmitente = UFEmitente.trimmed();
    // The read-ahead keys the CFOP by its digits, as the line's procedure binds it.
    if (ufEmitente.isEmpty() || c.isEmpty() || QString::number(c.toInt()) != c ||
        produtos.isEmpty())
        return;
    auto t = std::make_shared<TributacaoDoDocumento>();
    t->linhas = invoicing::LinhasSituacaoTributaria::le(db_, empresa_, filial, c.toInt(),
                                                        ufEmitente, produtos);
    t->uf = UFParceiro();
    t->cfop = c;
    t->produtos = QSet<int>(produtos.begin(), produtos.end());
    t->ipiPisCofins = invoicing::ConsultaIPIPisCofinsProdutosUF(db_, empresa_, produtos, t->uf, c);
    t->filial = filial;
    const CFOPEntrada *escolhido = cfopEscolhido();
    if (escolhido && escolhido->FORA_ESTADO.trimmed() == QLatin1String("S")) {
        try {
            QSqlQuery q = db_.exec(
                QStringLiteral("SELECT ALIQ_FCP FROM NF_ALIQ_INTERESTADUAL WHERE COD_EMP = ? AND "
                               "COD_DIV = ? AND ESTADO = ?"),
                {empresa_, filial, t->uf});
            if (q.next())
                t->aliqFcpForaEstado = ArredondaValor(q.value(0).toDouble(), 4);
            t->fcpForaEstadoLido = true;
        } catch (const Error &) {
            // Each item then reads it and shows the failure, as without the read-ahead.
        }
    }
    tributacaoLida_ = std::move(t);
}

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
    const QString uf = UFParceiro();
    const TributacaoDoDocumento *lida = tributacaoLida_.get();
    if (lida && (!lida->produtos.contains(produto) || lida->uf != uf ||
                 lida->cfop != cfop.trimmed() || lida->filial != filial))
        lida = nullptr;
    const invoicing::SP_ERP_GETSITFISCENTRPROD_Result s =
        lida ? invoicing::ExecutaSitFiscEntrProd(db_, lida->linhas, empresa_, cfop, produto,
                                                 UFEmitente)
             : invoicing::SP_ERP_GETSITFISCENTRPROD(db_, empresa_, cfop.trimmed(), produto,
                                                    UFEmitente.trimmed());

    if (s.PICMS)
        item.pICMS = *s.PICMS;
    item.RedBCICMS = s.PRED_BC_ICMS.value_or(0.0);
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
    if (s.PCST)
        item.CST_ICMS_ENFDECLARANTE = *s.PCST;
    item.CFOP = s.PCFOP_AUX ? *s.PCFOP_AUX : cfop.trimmed();

    invoicing::IpiProdutoUF ipi;
    double aliqPis = 0, aliqCofins = 0;
    QString cstPis, cstCofins;
    if (lida) {
        const invoicing::LinhaIpiPisCofinsUF linha = lida->ipiPisCofins.value(produto);
        ipi = linha.ipi;
        aliqPis = linha.pisCofins.aliqPis;
        aliqCofins = linha.pisCofins.aliqCofins;
        cstPis = linha.pisCofins.cstPis;
        cstCofins = linha.pisCofins.cstCofins;
    } else {
        invoicing::ConsultaIPIProdutoUF(db_, empresa_, produto, uf, cfop.trimmed(), ipi);
        invoicing::ConsultaPisCofinsProdutoUF(db_, empresa_, produto, uf, cfop.trimmed(), aliqPis,
                                              aliqCofins, cstPis, cstCofins);
    }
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

    if (!cstPis.trimmed().isEmpty() && !cstCofins.trimmed().isEmpty()) {
        item.pPIS = aliqPis;
        item.CST_PIS = cstPis;
        item.pCOFINS = aliqCofins;
        item.CST_COFINS = cstCofins;
    }

    if (const CFOPEntrada *c = cfopEscolhido()) {
        if (c->FORA_ESTADO.trimmed() == QLatin1String("N"))
            CalculaFCPDentroEstado(item, s.PALIQ_FCP ? QVariant(*s.PALIQ_FCP) : QVariant());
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
    const TributacaoDoDocumento *lida = tributacaoLida_.get();
    if (lida && lida->fcpForaEstadoLido && lida->filial == filial && lida->uf == UFParceiro()) {
        if (!lida->aliqFcpForaEstado)
            return;
        aplicaFcpForaEstado(item, *lida->aliqFcpForaEstado);
        return;
    }
    try {
        QSqlQuery q = db_.exec(
            QStringLiteral("SELECT ALIQ_FCP FROM NF_ALIQ_INTERESTADUAL WHERE COD_EMP = ? AND "
                           "COD_DIV = ? AND ESTADO = ?"),
            {empresa_, filial, UFParceiro()});
        if (!q.next())
            return;
        aplicaFcpForaEstado(item, ArredondaValor(q.value(0).toDouble(), 4));
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao calcular FCP fora do estado! Msg Org: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
}

} // namespace tarvo::receipt
