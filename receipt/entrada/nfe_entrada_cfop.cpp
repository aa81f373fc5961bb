// The entry CFOP of an incoming NF-e: its fiscal treatment, the party kind it asks for, the
// re-import of the items and the sales-return button.

#include "receipt/entrada/nfe_entrada.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "nfe/xml_nfe_proc.h"

#include <QScopeGuard>

namespace tarvo::receipt {

namespace {

// The kind a linked party must have under the CFOP: "F", "C", or nothing for an ESTORNO other
// than "S" or "N".
QString tipoParceiroEsperado(const CFOPEntrada &c)
{
    const bool entrada = c.EST == QLatin1String("E");
    if (c.ESTORNO == QLatin1String("N"))
        return entrada ? QStringLiteral("F") : QStringLiteral("C");
    if (c.ESTORNO == QLatin1String("S"))
        return entrada ? QStringLiteral("C") : QStringLiteral("F");
    return {};
}

} // namespace

const CFOPEntrada *NFeEntrada::cfopEscolhido() const
{
    const QString codigo = cfop.trimmed();
    if (codigo.isEmpty())
        return nullptr;
    for (const CFOPEntrada &c : adodtsLckCFOPCodFiscal)
        if (c.COD_FISCAL == codigo)
            return &c;
    return nullptr;
}

void NFeEntrada::EscolheCFOP(const QString &codFiscal)
{
    cfop = codFiscal.trimmed();
    ConfereParceiroCFOP();
    SincronizaCFOP();
    AplicaTipoParceiroCFOP();
    RecalculaTributosPorCFOP();
    ControlaBotaoDevolucao();
}

void NFeEntrada::SincronizaCFOP()
{
    IPIBasePISCOFINS = QStringLiteral("N");
    NaoTribOutrasBCICMS = QStringLiteral("N");
    if (cfop.trimmed().isEmpty())
        return;
    // The CFOP is bound as text: both columns are text.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT IPI_BC_PISCOFINS, N_TRIB_OUTRAS_BCICMS FROM "
                                          "NF_TRAT_FISC WHERE COD_EMP = ? AND COD_FISCAL = ? "
                                          "ORDER BY COD_TRAT_FISC LIMIT 1"),
                           {empresa_, cfop.trimmed()});
    const db::RowSet r = db::RowSet::fromQuery(q);
    if (r.isEmpty())
        return;
    IPIBasePISCOFINS = r.value(0, QStringLiteral("IPI_BC_PISCOFINS")).toString().trimmed();
    NaoTribOutrasBCICMS = r.value(0, QStringLiteral("N_TRIB_OUTRAS_BCICMS")).toString().trimmed();
}

void NFeEntrada::AplicaTipoParceiroCFOP()
{
    const CFOPEntrada *c = cfopEscolhido();
    if (adodtsLckCFOPCodFiscal.isEmpty() || !c) {
        adodtsFornCliTag = 0;
    } else {
        const bool fornecedor = (c->EST == QLatin1String("S") && c->ESTORNO == QLatin1String("S")) ||
                                (c->EST == QLatin1String("E") && c->ESTORNO == QLatin1String("N"));
        adodtsFornCliTag = fornecedor ? 1 : 2;
        if (cdsdtsXMLEntrada)
            cdsdtsXMLEntrada->FLAG_CLI_FORN = fornecedor ? QStringLiteral("F") : QStringLiteral("C");
    }
    if (documentoCarregado) {
        VinculaEmitentePorCNPJ(nfe::proc::GetNfeProcBinding(XMLDocument).NFe().infNFe().emit().CNPJ());
        CarregaItensXML();
    }
    adodtsFornCliTag = 0;
}

void NFeEntrada::RecalculaTributosPorCFOP()
{
    if (parametros.ORIGEM_TRIB_EDI != 1 || cfop.trimmed().isEmpty() || !aplicaTributacaoProduto)
        return;
    QList<int> produtos;
    for (const ItemXMLEntrada &item : cdsdtsXMLEntradaItens)
        if (item.TIPO_INF_FISCAL.value_or(0) == 1 && item.ProdutoVinc > 0 &&
            !produtos.contains(item.ProdutoVinc))
            produtos << item.ProdutoVinc;
    LeTributacaoDoDocumento(produtos);
    const auto descarta = qScopeGuard([this] { tributacaoLida_.reset(); });
    for (ItemXMLEntrada &item : cdsdtsXMLEntradaItens)
        if (item.TIPO_INF_FISCAL.value_or(0) == 1 && item.ProdutoVinc > 0)
            aplicaTributacaoProduto(*this, item);
}

void NFeEntrada::ConfereParceiroCFOP()
{
    if (!cdsdtsXMLEntrada)
        return;
    const QString flagCabecalho = cdsdtsXMLEntrada->FLAG_CLI_FORN.trimmed();
    const QString flagCandidato =
        adodtsFornCli.isEmpty() ? QString() : adodtsFornCli.first().FLAG.trimmed();
    if (flagCabecalho.isEmpty() && flagCandidato.isEmpty())
        return;
    const CFOPEntrada *c = cfopEscolhido();
    const QString esperado = c ? tipoParceiroEsperado(*c) : QString();
    if (esperado.isEmpty())
        return;
    if ((!flagCabecalho.isEmpty() && flagCabecalho != esperado) ||
        (!flagCandidato.isEmpty() && flagCandidato != esperado)) {
        cdsdtsXMLEntrada->FLAG_CLI_FORN.clear();
        PesquisaFornCliPorCNPJ(QString());
    }
}

void NFeEntrada::ControlaBotaoDevolucao()
{
    if (!cdsdtsXMLEntrada || cdsdtsXMLEntrada->FLAG_CLI_FORN != QLatin1String("C"))
        return;
    const CFOPEntrada *c = cfopEscolhido();
    if (!c)
        return;
    mostraDevolucaoVenda = c->DEVOLUCAO_PEDVDA == QLatin1String("S");
}

// An entry books its items under entry CFOPs. An item adjusted by hand or by its product's tax
// rule already has one; an item that still carries the issuer's exit CFOP (its first digit is
// not the document's) takes its counterpart CFOP, or, without one of the document's kind, the
// document's own entry CFOP, as the adjustment window would propose them.
QString NFeEntrada::CFOPEntradaItem(const ItemXMLEntrada &item) const
{
    const QString documento = cfop.trimmed();
    const auto doDocumento = [&documento](const QString &c) {
        return !c.isEmpty() && c.at(0) == documento.at(0);
    };
    const QString proprio = item.CFOP.trimmed();
    if (documento.isEmpty() || doDocumento(proprio))
        return proprio;
    const QString contraPartida = item.CFOP_ContraPartida.trimmed();
    return doDocumento(contraPartida) ? contraPartida : documento;
}

QString NFeEntrada::CFOPContraPartida(const QString &cfopDocumento)
{
    try {
        const QVariant v = db_.scalar(QStringLiteral("SELECT COD_FISCAL_CP_TRANSF FROM TCFO WHERE "
                                                     "COD_EMP = ? AND COD_FISCAL = ? "
                                                     "ORDER BY COD_CFO"),
                                      {empresa_, cfopDocumento.trimmed()});
        return v.isNull() ? QString() : v.toString().trimmed();
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("ERRO ao consultar CFOP de contra partida!\rMsg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
        return {};
    }
}

} // namespace tarvo::receipt
