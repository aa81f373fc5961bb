/*
 * Builds the det element of one invoice item as XML text. MontaDet takes the current row from the
 * context and passes one text writer through a chain of helpers, each appending its own elements
 * or none. The order of those calls is the order of the elements in the XML, which the NF-e schema
 * fixes, so a new element has to go in at its schema position. Import declarations, export data
 * and medicine batches come from reads of their own, keyed by COD_LANC and ITEM. The batches are
 * cached in the context, which therefore changes while items are written.
 */
#include "nfe/nfe_item_writer.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "nfe/nfe_closing_writer.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_item_complement_writer.h"
#include "nfe/nfe_item_icms_writer.h"
#include "nfe/nfe_item_routines.h"
#include "nfe/nfe_item_taxes_writer.h"
#include "nfe/nfe_step_log.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/tdm_nfe.h"

#include <QRegularExpression>

namespace tarvo::nfe {

namespace {

QString col(const char *name)
{
    return NomeColunaNFe(name);
}

// One row of a side result, read the way the writers need it.
struct LinhaLateral {
    // Held by reference, so the row set has to outlive this view: the callers keep it in a local
    // or, for the batches, in the context.
    const db::RowSet &rows;
    qsizetype i;
    QVariant valor(const char *name) const { return rows.value(i, col(name)); }
    QString texto(const char *name) const { return valor(name).toString().trimmed(); }
    double numero(const char *name) const { return valor(name).toDouble(); }
    qint64 inteiro(const char *name) const { return valor(name).toLongLong(); }
    QString data(const char *name) const
    {
        // A null column returns before the conversion, so a missing date becomes an empty string.
        const QVariant v = valor(name);
        return v.isNull() ? QString() : DataNFe(db::toDateTime(v).date());
    }
};

int lancDaLinha(const LinhaNFe &l)
{
    return static_cast<int>(l.inteiro(col("COD_LANC")));
}

int itemDaLinha(const LinhaNFe &l)
{
    return static_cast<int>(l.inteiro(col("ITEM")));
}

void identificacao(TextoNFe &t, const LinhaNFe &l)
{
    // This one check of PROCODBAR decides both cEAN and cEANTrib, although cEANTrib takes its text
    // from PROCODBAR_TRIB.
    const bool gtin = GTINValido(l);
    const QString credito = l.texto(col("DESCRICAO_CRED_ICMS"));
    // The ICMS credit description replaces the product's only on an adjustment invoice (purpose
    // 3); with purpose 1 the same row keeps DESCRICAO.
    const bool ajuste = l.texto(col("NFE_FINALIDADE_EMISSAO")) == QLatin1String("3");
    t.elemento("cProd", l.texto(col("PRODUTO")))
        .elemento("cEAN", gtin ? l.texto(col("PROCODBAR")) : QStringLiteral("SEM GTIN"))
        .elemento("xProd", !credito.isEmpty() && ajuste ? credito : l.texto(col("DESCRICAO")))
        .elemento("NCM", l.texto(col("NCM_SH")));
    // The cut-off day itself is included. An invoice issued the day before, or one without a valid
    // issue date, leaves CEST out even when the column is filled.
    const QDateTime emissao = l.dataHora(col("DT_EMISSAO"));
    if (emissao.isValid() && emissao.date() >= QDate(2015, 12, 1))
        t.elementoSePreenchido("CEST", l.texto(col("CEST")));
    t.elementoSePreenchido("cBenef", l.texto(col("COD_BENEFICIO_FISCAL")))
        .elementoSePreenchido("EXTIPI", l.texto(col("EX_NCM")))
        .elemento("CFOP", l.texto(col("CFOP_IT")))
        .elemento("uCom", l.texto(col("uCOM")))
        .valor("qCom", l.numero(col("qCOM")), 4)
        // The unit values come as finished text from the item query.
        .bruto(QStringLiteral("<vUnCom>") + EscapaTextoNFe(l.textoBruto(col("vUNCOM"))) +
               QStringLiteral("</vUnCom>"))
        .valor("vProd", l.numero(col("VR_TOTAL")))
        .elemento("cEANTrib", gtin ? l.texto(col("PROCODBAR_TRIB")) : QStringLiteral("SEM GTIN"))
        .elemento("uTrib", l.texto(col("uTRIB")))
        .valor("qTrib", l.numero(col("qTRIB")), 4)
        .bruto(QStringLiteral("<vUnTrib>") + EscapaTextoNFe(l.textoBruto(col("vUNTRIB"))) +
               QStringLiteral("</vUnTrib>"));
    // An amount is written only above zero, so 0.00 leaves its element out. The order of this
    // table is the order in the XML.
    const struct {
        const char *tag, *column;
    } kDespesas[] = {{"vFrete", "VR_FRETE_IT"},
                     {"vSeg", "VR_SEGURO_IT"},
                     {"vDesc", "VR_DESCONTO_IT"},
                     {"vOutro", "VR_OUTRASDESP_IT"}};
    for (const auto &d : kDespesas)
        if (l.numero(col(d.column)) > 0)
            t.valor(d.tag, l.numero(col(d.column)));
    // indTot 0 keeps the item's value out of the invoice total. A credit row gets it when it has
    // ICMS but no product value: VR_LV_ICMS_IT 180.00 with VR_TOTAL 0 gives 0, while VR_TOTAL
    // 50.00 gives 1 unless RESSARCIMENTO_ST is S.
    const bool creditoSemProduto =
        !credito.isEmpty() && l.numero(col("VR_LV_ICMS_IT")) > 0 && l.numero(col("VR_TOTAL")) == 0;
    const bool ressarcimento = l.texto(col("RESSARCIMENTO_ST")) == QLatin1String("S");
    t.elemento("indTot",
               creditoSemProduto || ressarcimento ? QStringLiteral("0") : QStringLiteral("1"));
}

void declaracoesImportacao(TextoNFe &t, ContextoGeracaoNFe &c, int empresa, int filial)
{
    const LinhaNFe &l = c.linha;
    // CFOPs beginning with 3 are entries from abroad. This gate reads CFOP_MESTRE, while the
    // drawback test further down reads CFOP_IT.
    if (!l.texto(col("CFOP_MESTRE")).startsWith(QLatin1Char('3')) ||
        l.texto(col("HAB_IMPORTACAO")) != QLatin1String("S"))
        return;
    const db::RowSet dis =
        PRC_NFE_CONS_ITEM_DI(c.dm.adoconn(), empresa, filial, lancDaLinha(l), itemDaLinha(l));
    if (dis.isEmpty())
        return;
    const QString cfop = l.texto(col("CFOP_IT"));
    // Only these two CFOPs add nDraw to the adi groups; an item with 3102 goes without it.
    const bool drawback = cfop == QLatin1String("3127") || cfop == QLatin1String("3211");
    for (qsizetype i = 0; i < dis.size(); ++i) {
        const LinhaLateral di{dis, i};
        t.abre("DI")
            .elemento("nDI", di.texto("NUM_DI"))
            .elemento("dDI", di.data("DATA_DI"))
            .elemento("xLocDesemb", di.texto("LOCAL_DESEMB"))
            .elemento("UFDesemb", di.texto("UF_DESEMB"))
            .elemento("dDesemb", di.data("DATA_DESEMB"))
            .elemento("tpViaTransp", QString::number(di.inteiro("VIA_TRANSP")));
        // Route 1 is transport by sea, the one the AFRMM charge applies to. The route alone
        // decides here, not the amount.
        if (di.inteiro("VIA_TRANSP") == 1)
            t.valor("vAFRMM", di.numero("VR_AFRMM"));
        t.elemento("tpIntermedio", QString::number(di.inteiro("TIPO_INTERMEDIO")));
        // Form 1 is an import on the company's own account; the other forms involve a third party,
        // whose CNPJ and state then have to be given.
        if (di.inteiro("TIPO_INTERMEDIO") != 1)
            t.elemento("CNPJ", di.texto("CNPJ_ADQUIRENTE"))
                .elemento("UFTerceiro", di.texto("UF_ADQUIRENTE"));
        t.elemento("cExportador", di.texto("COD_EXPORTADOR"));
        // NUM_DI is part of the key, so this query runs once for each declaration of the item.
        const db::RowSet adicoes = PRC_NFE_CONS_ITEM_DI_ADICAO(c.dm.adoconn(),
                                                               {.PCOD_EMP = empresa,
                                                                .PCOD_DIV = filial,
                                                                .PCOD_LANC = lancDaLinha(l),
                                                                .PITEM = itemDaLinha(l),
                                                                .PNUM_DI = di.texto("NUM_DI")});
        for (qsizetype j = 0; j < adicoes.size(); ++j) {
            const LinhaLateral a{adicoes, j};
            t.abre("adi")
                .elemento("nAdicao", QString::number(a.inteiro("NUM_ADICAO")))
                .elemento("nSeqAdic", QString::number(a.inteiro("NUM_ADICAO_SEQ")))
                .elemento("cFabricante", a.texto("COD_FABRIC"));
            if (a.numero("VLR_DESC_DI") > 0)
                t.valor("vDescDI", a.numero("VLR_DESC_DI"));
            if (drawback)
                t.elemento("nDraw", a.texto("NUM_ATO_DRAWBACK"));
            t.fecha("adi");
        }
        t.fecha("DI");
    }
    if (!l.texto(col("NUM_PED_COMPRA")).isEmpty())
        t.elemento("xPed", l.texto(col("NUM_PED_COMPRA")))
            .elemento("nItemPed", QString::number(l.inteiro(col("NUM_ITEM_PED_COMPRA"))));
}

void exportacao(TextoNFe &t, ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    // Destination 3 is an operation with a foreign country, the only one that carries export data.
    if (l.inteiro(col("IDDEST")) != 3)
        return;
    db::RowSet rows;
    // The company comes from the context and the branch from the row's COD_DIV, not from arguments
    // as in declaracoesImportacao. False means either no rows or a failed query, so after a
    // failure the item is still written, without detExport.
    if (!AbreGrupoExportacao(c, c.empresa, int(l.inteiro(col("COD_DIV"))),
                             int(l.inteiro(col("COD_LANC"))), int(l.inteiro(col("ITEM"))), rows))
        return;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const LinhaLateral e{rows, i};
        t.abre("detExport").elementoSePreenchido("nDraw", e.texto("NUM_DRAWBACK"));
        const QString registro = e.texto("REG_EXPORTACAO");
        const QString chave = e.texto("CHAVE_ACESSO_NFE");
        const double quantidade = e.numero("QTD_EXPORTADA");
        // exportInd is opened only when one of its three values exists; a row with just a drawback
        // number gives a detExport that holds nDraw alone.
        if (!registro.isEmpty() || !chave.isEmpty() || quantidade > 0) {
            t.abre("exportInd")
                .elementoSePreenchido("nRE", registro)
                .elementoSePreenchido("chNFe", chave);
            if (quantidade > 0)
                t.valor("qExport", quantidade, 4);
            t.fecha("exportInd");
        }
        t.fecha("detExport");
    }
}

// The customer's own tag becomes an element name, so only a plain name may be one.
bool nomeDeElementoSeguro(const QString &name)
{
    // One ASCII letter and then at most nine letters, digits or underscores. An empty tag, one
    // with a space or one of eleven characters fails, and so does a name beginning with a digit,
    // which XML does not allow.
    static const QRegularExpression kNome(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,9}$"));
    return kNome.match(name).hasMatch();
}

void pedidoCliente(TextoNFe &t, ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    // The row's own xPED wins; the number from NumeroPedidoClienteObs is used only when that is
    // empty. With neither, nothing is written, not even nItemPed.
    QString pedido = l.texto(col("xPED"));
    if (pedido.isEmpty())
        pedido = NumeroPedidoClienteObs(c).trimmed();
    if (pedido.isEmpty())
        return;
    t.elemento("xPed", pedido);
    if (l.texto(col("INF_DOC_RELACIONAL_PERSONALIZADO")) != QLatin1String("S")) {
        t.elemento("nItemPed", QString::number(l.inteiro(col("ITEM_DOC_RELACIONAL"))));
        return;
    }
    const QString tag = l.texto(col("TAG_DOC_RELACIONAL_PERSONALIZADO"));
    // Here the order number takes the place of the item number: order 4500 appears in both xPed
    // and nItemPed.
    if (tag == QLatin1String("nItemPed")) {
        t.elemento("nItemPed", pedido);
        return;
    }
    // With any other tag nItemPed is a fixed 0 and the order goes into an extra element: tag
    // nPedCli with order 4500 gives nItemPed 0 and then nPedCli 4500. The name is inserted
    // unescaped, hence the check before it, while the value is escaped.
    t.bruto(QStringLiteral("<nItemPed>0</nItemPed>"));
    if (nomeDeElementoSeguro(tag))
        t.bruto(QLatin1Char('<') + tag + QLatin1Char('>') + EscapaTextoNFe(pedido) +
                QStringLiteral("</") + tag + QLatin1Char('>'));
    else if (c.log)
        c.log->AdicionaLog(QStringLiteral("NF ") + l.texto(col("nNF")) + QStringLiteral(" item ") +
                           l.texto(col("ITEM")) + QStringLiteral(": a marca \"") + tag +
                           QStringLiteral("\" do cadastro do cliente não é um nome de elemento "
                                          "válido; o pedido vai só em xPed."));
}

// The batches of the invoice's items in one statement, at its first item: every item asks.
const db::RowSet &lotesDoItem(ContextoGeracaoNFe &c, int filial)
{
    const LinhaNFe &l = c.linha;
    const qint64 lanc = l.inteiro(col("COD_LANC"));
    // The cache holds one invoice of one branch. A change of either reads again and replaces the
    // whole entry.
    if (!c.lotesMedicamento || c.lotesMedicamento->filial != filial ||
        c.lotesMedicamento->lanc != lanc) {
        ContextoGeracaoNFe::LotesMedicamentoNF lotes{filial, lanc, {}};
        // A result already held for the page is preferred; without one the invoice is read alone.
        // An invoice with no batches is cached as well, so its later items do not query again.
        std::optional<db::RowSet> lidos = c.lidaNaPagina(LeituraNotas::LotesMedicamento, lanc);
        const db::RowSet todos =
            lidos ? std::move(*lidos)
                  : LeNotasPorChave(c.dm.adoconn(), LeituraNotas::LotesMedicamento, c.empresa,
                                    filial, {lanc})
                        .value(lanc);
        for (qsizetype i = 0; i < todos.size(); ++i) {
            // The first column is taken as the item number, so it has to stay first in the query.
            // Each group gets its own copy of the column names, because LinhaLateral reads by
            // name.
            db::RowSet &doItem = lotes.porItem[todos.rows[i].value(0).toLongLong()];
            doItem.columns = todos.columns;
            doItem.rows.append(todos.rows[i]);
        }
        c.lotesMedicamento = std::move(lotes);
    }
    // Static, so that an item without batches can also return a reference. A reference into the
    // cache lasts only until another invoice's batches replace it, so it is to be used before the
    // next row is loaded.
    static const db::RowSet nenhum;
    const auto it = c.lotesMedicamento->porItem.constFind(l.inteiro(col("ITEM")));
    return it != c.lotesMedicamento->porItem.constEnd() ? *it : nenhum;
}

void lotesMedicamento(TextoNFe &t, ContextoGeracaoNFe &c, int filial)
{
    const db::RowSet &lotes = lotesDoItem(c, filial);
    if (lotes.isEmpty())
        return;
    for (qsizetype i = 0; i < lotes.size(); ++i) {
        const LinhaLateral lote{lotes, i};
        t.abre("rastro")
            .elemento("nLote", lote.texto("LOTE"))
            .valor("qLote", lote.numero("QTD"), 3)
            .elemento("dFab", lote.data("DT_FABRIC"))
            .elemento("dVal", lote.data("DT_VALIDADE"))
            .fecha("rastro");
    }
    // One med follows all the rastro groups and takes its price from the last batch row: VR_PMC
    // 10.00 and then 12.50 gives vPMC 12.50. The early return above keeps that index from being
    // -1.
    t.abre("med")
        .bruto(QStringLiteral("<cProdANVISA>0000000000000</cProdANVISA>"))
        .valor("vPMC", LinhaLateral{lotes, lotes.size() - 1}.numero("VR_PMC"))
        .fecha("med");
}

void impostos(TextoNFe &t, ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    t.abre("imposto");
    if (l.numero(col("TRIB_LEI_TRANSP")) > 0)
        t.valor("vTotTrib", l.numero(col("TRIB_LEI_TRANSP")));
    // The ICMS, PIS and COFINS writers return only contents, so their elements are opened and
    // closed here; the other groups are inserted as they come and may be empty. impostoDevol goes
    // after the closing of imposto because the schema makes it a sibling, not a child.
    t.abre("ICMS")
        .bruto(GrupoICMS(c))
        .fecha("ICMS")
        .bruto(GrupoIPI(l))
        .bruto(GrupoII(l))
        .abre("PIS")
        .bruto(GrupoPIS(l))
        .fecha("PIS")
        .abre("COFINS")
        .bruto(GrupoCOFINS(l))
        .fecha("COFINS")
        .bruto(GrupoICMSUFDest(l))
        .fecha("imposto")
        .bruto(GrupoImpostoDevol(c));
}

} // namespace

bool GTINValido(const LinhaNFe &l)
{
    // Only the length is examined, not the characters or the check digit. A code of 10 characters
    // fails, and identificacao then writes SEM GTIN.
    const qsizetype n = l.textoBruto(col("PROCODBAR")).size();
    return n == 8 || n == 12 || n == 13 || n == 14;
}

bool AbreGrupoExportacao(ContextoGeracaoNFe &c, int empresa, int filial, int codLanc, int item,
                         db::RowSet &rows)
{
    try {
        rows = PRC_NFE_CONS_GRUPO_EXPORTACAO(c.dm.adoconn(), empresa, filial, codLanc, item);
    } catch (const std::exception &e) {
        // A call that throws assigns nothing, so rows the caller already had in the variable would
        // otherwise survive the failure.
        rows = {};
        MensagemSistema(QStringLiteral("ERRO ao consultar grupo de exportação!\rMsg.Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return false;
    }
    return !rows.isEmpty();
}

QString MontaDet(ContextoGeracaoNFe &c, int item, int empresa, int filial)
{
    const LinhaNFe &l = c.linha;
    TextoNFe t;
    // nItem takes the caller's number, while the database reads use the row's ITEM column; the two
    // need not be equal.
    t.bruto(QStringLiteral("<det nItem=\"") + QString::number(item) + QStringLiteral("\">"))
        .abre("prod");
    // A row with this key filled leaves here: the text of MontaItemComplementar is added right
    // after the opening of prod, and none of the steps below run.
    if (!l.texto(col("NFE_CHAVEACESSO_NFCOMP")).isEmpty())
        return t.bruto(MontaItemComplementar(c, empresa, filial)).texto();
    identificacao(t, l);
    declaracoesImportacao(t, c, empresa, filial);
    exportacao(t, c);
    pedidoCliente(t, c);
    t.elementoSePreenchido("nFCI", l.texto(col("FCI")));
    lotesMedicamento(t, c, filial);
    t.fecha("prod");
    impostos(t, c);
    t.elementoSePreenchido("infAdProd", l.texto(col("INF_ADC_ITEM")));
    t.fecha("det");
    return t.texto();
}

} // namespace tarvo::nfe
