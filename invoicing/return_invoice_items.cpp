#include "invoicing/return_effectuation.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/item_icms_computations.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/return_items_loader.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// The item's CST: a two-character CST takes the origin 0; an entry's or coupon's CSOSN too.
QString situacaoItem(const DevolucaoRascunho &d, const QString &sit)
{
    const QString s = sit.trimmed();
    if (s.size() == 2)
        return u"0"_s + s;
    if (d.tipo != TipoNotaDevolucao::Emitida && s.size() == 3 && CodigosCSOSN().contains(s))
        return u"0"_s + s;
    return sit;
}

QString cfopItem(const DevolucaoRascunho &d, const ItemDevolucao &it)
{
    const QString cfop = it.valor(d.campoCfopItem()).toString().trimmed();
    return cfop.isEmpty() ? d.cabecalho.cfop.trimmed() : cfop;
}

int parceiroDoc(const DevolucaoRascunho &d, const DocumentoDevolucao &doc)
{
    if (d.tipo == TipoNotaDevolucao::Entrada)
        return doc.inteiro(u"COD_FORN"_s);
    return doc.inteiro(d.cupom() ? u"COD_CLI_CUPOM"_s : u"COD_CLI"_s);
}

// The fields the writer takes as the item has them, by kind ("same fields" in every kind).
const QStringList &camposComuns()
{
    static const QStringList c{u"QTD"_s,
                               u"VR_TOTAL"_s,
                               u"RED_BASE_ICMS"_s,
                               u"ST_PERC_MVA"_s,
                               u"ST_ALIQ_ICMS_INTERNA"_s,
                               u"BC_ICMS_ST"_s,
                               u"VR_ICMS_ST"_s,
                               u"CST_IPI"_s,
                               u"COD_ENQUAD_IPI"_s,
                               u"BC_IPI"_s,
                               u"CST_PIS"_s,
                               u"CST_COFINS"_s,
                               u"VR_FRETE"_s,
                               u"BC_PIS"_s,
                               u"VR_PIS"_s,
                               u"BC_COFINS"_s,
                               u"VR_COFINS"_s,
                               u"QTD_TRIB"_s,
                               u"FATOR_QTD_TRIB"_s,
                               u"ALIQ_COFINS"_s,
                               u"ALIQ_PIS"_s};
    return c;
}

QVariantMap parametrosItem(const DevolucaoRascunho &d, const ItemDevolucao &it)
{
    const CamposItemDevolucao c = CamposItem(d.tipo);
    const bool emitida = d.tipo == TipoNotaDevolucao::Emitida;
    const bool entrada = d.tipo == TipoNotaDevolucao::Entrada;
    QVariantMap p;
    for (const QString &campo : camposComuns())
        p.insert(campo, it.valor(campo));
    const auto copia = [&](const char *campo) {
        p.insert(QLatin1String(campo), it.valor(QLatin1String(campo)));
    };
    p.insert(u"PRODUTO"_s, it.valor(u"COD_PROD"_s).toString());
    p.insert(u"SIT_TRIB"_s, situacaoItem(d, it.valor(u"SIT_TRIB"_s).toString()));
    p.insert(u"VR_UNIT"_s, it.valor(c.unitario));
    p.insert(u"ICMS"_s, it.valor(c.aliqIcms));
    // The item's own ICMS, as the page shows it: the output book and the NF-e read it.
    p.insert(u"BC_ICMS"_s, it.valor(c.baseIcms));
    p.insert(u"VR_ICMS"_s, it.valor(c.vrIcms));
    p.insert(u"PERC_IPI"_s, it.valor(c.aliqIpi));
    p.insert(u"VR_IPI"_s, it.valor(c.ipi));
    p.insert(u"VR_DESPACESS"_s, it.valor(c.despesas));
    p.insert(u"VR_DESCONTO"_s, it.valor(c.desconto));
    p.insert(u"VR_SEGURO"_s, d.cupom() ? QVariant(0) : it.valor(u"VR_SEGURO"_s));
    p.insert(u"CFOP_NFS"_s, cfopItem(d, it));
    p.insert(u"COD_FISCAL"_s, it.valor(u"COD_FISCAL"_s));
    p.insert(u"ST_RED_BC_ICMS_INTERNA"_s,
             entrada ? QVariant(0) : it.valor(u"ST_RED_BC_ICMS_INTERNA"_s));
    p.insert(u"PERC_PMC"_s, entrada ? QVariant(0) : it.valor(u"PERC_PMC"_s));
    p.insert(u"TRIB_LEI_TRANSP"_s, entrada ? 0.0 : it.numero(u"TRIB_LEI_TRANSP"_s));
    if (emitida) {
        for (const char *campo :
             {"TOT_AUXILIAR", "NUMERO_FCI", "EX_TIPI", "VR_BC_II", "VLR_PAUTA_IPI", "UNID_TRIB",
              "MOD_BC_ICMS", "MOD_BC_ICMS_ST", "NUM_PED_COMPRA", "NUM_ITEM_PED_COMPRA",
              "PERC_DIFER_ICMS", "VR_ICMS_DIFERIDO", "ALIQ_FCP", "BC_FCP", "VL_FCP", "BC_FCP_ST",
              "VL_FCP_ST"})
            copia(campo);
        p.insert(u"VR_II"_s, it.numero(u"VR_II"_s));
    } else if (entrada) {
        copia("VLR_PAUTA_IPI");
        copia("UNID_TRIB");
    } else {
        for (const char *campo : {"PROCODBAR_TRIB", "MOD_BC_ICMS", "MOD_BC_ICMS_ST",
                                  "PERC_DIFER_ICMS", "VR_PAUTA_ICMS_INTERNA", "VR_PAUTA_ICMS_ST"})
            copia(campo);
    }
    const double ipiDevol = it.numero(u"IPI_DEVOL"_s);
    p.insert(u"IPI_DEVOL"_s, ipiDevol > 0 ? QVariant(ipiDevol)
                             : entrada    ? QVariant()
                                          : QVariant(0));
    p.insert(u"PERC_DEVOL"_s,
             ArredondaValor(it.numero(u"QTD"_s) * 100 / it.numero(u"QTD_ORG"_s), 2));
    return p;
}

// The destination state's share of the source item, worked out again by the tax engine over
// the returned part of its base, with the source row's rates.
void injetaIcmsUfDestino(db::Database &db, int company, const ItemDevolucao &it, int item,
                         int codLanc, int filial)
{
    // The source row by its own key: the source invoice's item number and product.
    QSqlQuery q = db.exec(u"SELECT U.VL_BC, U.BC_FCP_ST, U.ALIQ_FCP, U.ALIQ_ICMS_UF_DEST,"
                          " U.ALIQ_ICMS_INTER, U.ALIQ_ICMS_INTER_PART, COALESCE(T.CALC_DIFAL, 1)"
                          " FROM NF_LANC_ITEM_ICMS_UF_DEST U INNER JOIN NF_LANC L ON "_s +
                              EmpresaNotaPorChave(db, u"L"_s) + u" = U.COD_EMP AND "_s +
                              FilialNotaPorChave(db, u"L"_s) +
                              u" = U.COD_DIV AND L.COD_LANC = U.COD_LANC"
                              " LEFT JOIN NF_TRAT_FISC T ON T.COD_EMP = L.COD_EMP"
                          " AND T.COD_TRAT_FISC = L.COD_TRAT_FISC"
                          " WHERE U.COD_EMP = ? AND U.COD_DIV = ? AND U.COD_LANC = ? AND U.ITEM = ?"
                          " AND U.COD_PROD = ?"_s,
                          {company, it.valor(u"COD_DIV"_s), it.valor(u"COD_LANC"_s),
                           it.valor(u"ITEM"_s), it.valor(u"COD_PROD"_s).toInt()});
    if (!q.next())
        return;
    const double qn = it.numero(u"QTD"_s), qo = it.numero(u"QTD_ORG"_s);
    const double fator = qo > 0 ? qn / qo : 0;
    const auto parte = [&](int coluna) {
        return ArredondaValor(q.value(coluna).toDouble() * fator, 2);
    };
    AliquotasUFDestino rates;
    rates.fcp = q.value(2).toDouble();
    rates.interna = q.value(3).toDouble();
    rates.interestadual = q.value(4).toDouble();
    int calcDifal = q.value(6).toInt();
    if (calcDifal < 1 || calcDifal > 4)
        calcDifal = 1;
    ItemRascunhoNf linha;
    linha.campos.set(u"PRODUTO"_s, it.valor(u"COD_PROD"_s).toString());
    linha.campos.set(u"VR_TOTAL"_s, it.numero(u"VR_TOTAL"_s));
    PreenchePartilhaUFDestino(linha, calcDifal, calcDifal == 3, parte(0), parte(1), rates,
                              q.value(5).toDouble());
    const RegistroNf &r = *linha.partilhaUfDest;
    const auto valor = [&r](const QString &coluna) { return NumeroOuNulo(r.value(coluna), coluna); };
    PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST(
        db, {.PCOD_EMP = company,
             .PCOD_DIV = filial,
             .PCOD_LANC = codLanc,
             .PITEM = item,
             .PCOD_PROD = InteiroOuNulo(r.value(u"COD_PROD"_s), u"COD_PROD"_s),
             .PVL_BC = valor(u"VL_BC"_s),
             .PALIQ_FCP = valor(u"ALIQ_FCP"_s),
             .PALIQ_ICMS_UF_DEST = valor(u"ALIQ_ICMS_UF_DEST"_s),
             .PALIQ_ICMS_INTER = valor(u"ALIQ_ICMS_INTER"_s),
             .PALIQ_ICMS_INTER_PART = valor(u"ALIQ_ICMS_INTER_PART"_s),
             .PVL_FCP = valor(u"VL_FCP"_s),
             .PVL_ICMS_UF_DEST = valor(u"VL_ICMS_UF_DEST"_s),
             .PVL_ICMS_UF_REMET = valor(u"VL_ICMS_UF_REMET"_s),
             .PBC_FCP_ST = valor(u"BC_FCP_ST"_s),
             .PVL_FCP_ST = valor(u"VL_FCP_ST"_s),
             .PBC_FCP = valor(u"BC_FCP"_s)});
}

} // namespace

QHash<int, QString> ContasContabeisDevolucao(db::Database &db, int company,
                                             const DevolucaoRascunho &d)
{
    QHash<int, QString> contas;
    const QList<const DocumentoDevolucao *> docs = DocumentosDevolucao(d);
    if (docs.isEmpty())
        return contas;
    const QString uf = RetornaUFDestinatario(db, company, parceiroDoc(d, *docs.first()),
                                             d.tipo == TipoNotaDevolucao::Entrada ? 1 : 0);
    for (int i = 0; i < d.itens.size(); ++i)
        if (d.itens[i].parcial)
            contas.insert(i, RetornaContaContabilProduto(db, company,
                                                         d.itens[i].valor(u"COD_PROD"_s).toInt(),
                                                         cfopItem(d, d.itens[i]), uf)
                                 .trimmed());
    return contas;
}

void InjetaLancItem(db::Database &db, int company, const DevolucaoRascunho &d,
                    const QHash<int, QString> &contas, int codLanc, int filial)
{
    const QList<const DocumentoDevolucao *> docs = DocumentosDevolucao(d);
    QString ufFornecedor;
    if (d.tipo == TipoNotaDevolucao::Entrada && !docs.isEmpty())
        ufFornecedor = RetornaUFDestinatario(db, company, parceiroDoc(d, *docs.first()), 1);
    const double aliqMe = db.scalar(u"SELECT ALIQ_ICMS_ME FROM NF_CFG_P WHERE COD_EMP = ?"
                                    " AND COD_DIV = ?"_s,
                                    {company, filial})
                              .toDouble();
    const CamposItemDevolucao c = CamposItem(d.tipo);
    for (int i = 0; i < d.itens.size(); ++i) {
        const ItemDevolucao &it = d.itens[i];
        // Items keep their grid number: a row not returned leaves its gap.
        const int item = i + 1;
        if (!it.parcial)
            continue;
        QVariantMap p = parametrosItem(d, it);
        p.insert(u"COD_EMP"_s, company);
        p.insert(u"COD_DIV"_s, filial);
        p.insert(u"COD_LANC"_s, codLanc);
        p.insert(u"ITEM"_s, item);
        const QString conta = contas.value(i);
        p.insert(u"COD_CONTA_CONTABIL"_s, conta.isEmpty() ? u"0"_s : conta);
        if (d.tipo == TipoNotaDevolucao::Entrada)
            p.insert(u"COD_FISCAL"_s,
                     db.scalar(u"SELECT COD_FISCAL FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ?"
                               " AND COD_PROD = ? AND UF = ? AND CFOP = ?"_s,
                               {company, it.valor(u"COD_PROD"_s).toInt(), ufFornecedor,
                                d.cabecalho.cfop.trimmed()})
                         .toInt());
        p.insert(u"VR_ICMS_ME"_s,
                 CalculaVrICMSSimples(aliqMe, it.valor(u"SIT_TRIB"_s).toString(),
                                      it.numero(u"VR_TOTAL"_s), it.numero(c.despesas),
                                      d.cupom() ? 0.0 : it.numero(u"VR_SEGURO"_s),
                                      it.numero(u"VR_FRETE"_s)));
        SP_ERP_INSERE_NF_LANC_ITEM(db, ArgumentosItemNf(p));
        if (d.tipo == TipoNotaDevolucao::Emitida)
            injetaIcmsUfDestino(db, company, it, item, codLanc, filial);
    }
    if (d.tipo != TipoNotaDevolucao::Emitida)
        return;
    QSqlQuery s = db.exec(u"SELECT SUM(COALESCE(VL_ICMS_UF_DEST, 0)),"
                          " SUM(COALESCE(VL_ICMS_UF_REMET, 0)) FROM NF_LANC_ITEM_ICMS_UF_DEST"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"_s,
                          {company, filial, codLanc});
    if (s.next() && (s.value(0).toDouble() > 0 || s.value(1).toDouble() > 0))
        db.write(u"UPDATE NF_LANC SET VL_ICMS_UF_DEST = ?, VL_ICMS_UF_REMET = ? WHERE "_s +
                     CondicaoNotaPorChave(db),
                 {s.value(0).toDouble(), s.value(1).toDouble(), company, filial, codLanc});
}

} // namespace tarvo::invoicing
