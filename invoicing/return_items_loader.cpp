#include "invoicing/return_items_loader.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/rateio_centavos.h"
#include "invoicing/return_quantities.h"
#include "invoicing/return_search.h"
#include "invoicing/tax_engine.h"
#include "stock/product_helpers.h"

#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

const char kFiltroPedido[] =
    " WHERE PP.COD_EMP = ? AND PP.COD_DIV = ? AND PP.COD_PED = ?"
    " AND COALESCE(PP.SITUACAO, '') <> 'C' AND COALESCE(TRIM(PP.NUMVENPDV), '') <> ''"
    " AND COALESCE(PPI.CANCELADO, 'N') <> 'S' ORDER BY PPI.ITEM";

const char kColunasImposto[] =
    " PII.SIT_TRIB, PII.CFOP_AUX, PII.CFOP AS CFOP_MESTRE, PII.ALIQ_ICMS, PII.RED_BASE_ICMS,"
    " PII.BC_ICMS, PII.VR_ICMS, PII.ALIQ_ICMS_ST, PII.RED_BASE_ICMS_ST, PII.BC_ICMS_ST,"
    " PII.VR_ICMS_ST, PII.ALIQ_IPI, PII.CST_IPI, PII.BC_IPI, PII.VR_IPI, PII.ALIQ_PIS,"
    " PII.ST_PERC_MVA, PII.BC_PIS, PII.BC_COFINS, PII.CST_PIS, PII.VR_PAUTA_ICMS_INTERNA,"
    " PII.COD_FISCAL, PII.FATOR_QTD_TRIB, PII.MOD_BC_ICMS, PII.MOD_BC_ICMS_ST, PII.QTD_TRIB,"
    " PII.PROCODBAR_TRIB, PII.VR_PAUTA_ICMS_ST, PII.VR_PIS, PII.ALIQ_COFINS, PII.CST_COFINS,"
    " PII.VR_COFINS";

const char kItemPedido[] =
    " PPI.ITEM, PPI.COD_PROD, PPI.PERC_PMC, PPI.QTD, PPI.VR_UNIT, PPI.DESCONTO, PPI.VR_TOTAL,"
    " PPI.TIPO_OPER, PPI.VLR_FRETE_PROD,";

const char kJuncaoImposto[] =
    " FROM PV_PED_ITEM PPI"
    " INNER JOIN PV_PEDIDO PP ON PP.COD_EMP = PPI.COD_EMP AND PP.COD_PED = PPI.COD_PED"
    " INNER JOIN PV_PED_ITEM_IMPOSTO PII ON PII.COD_EMP = PPI.COD_EMP AND PII.COD_FIL = PP.COD_DIV"
    " AND PII.COD_PED = PP.COD_PED AND PII.ITEM = PPI.ITEM";

// An order item keeps its product code as text: only a text of digits that fits an INTEGER is
// cast (PostgreSQL would fail the whole read on any other), so the product is read by its key.
QString codigoInteiro(const QString &coluna)
{
    QString digitos = u"TRIM(%1)"_s.arg(coluna);
    for (char c = '0'; c <= '9'; ++c)
        digitos = u"REPLACE(%1, '%2', '')"_s.arg(digitos).arg(QLatin1Char(c));
    return u"CASE WHEN LENGTH(TRIM(%1)) BETWEEN 1 AND 9 AND %2 = ''"
           " THEN CAST(TRIM(%1) AS INTEGER) END"_s.arg(coluna, digitos);
}

QString sqlItens(const db::Database &db, const DevolucaoRascunho &d)
{
    switch (d.tipo) {
    case TipoNotaDevolucao::Emitida:
        // The invoice by its key (see EmpresaNotaPorChave).
        return u"SELECT L.NF, L.CFOP AS CFOP_DOC, I.* FROM NF_LANC_ITEM I"
               " INNER JOIN NF_LANC L ON "_s +
               EmpresaNotaPorChave(db, u"L"_s) +
               u" = I.COD_EMP AND "_s + FilialNotaPorChave(db, u"L"_s) +
               u" = I.COD_DIV AND L.COD_LANC = I.COD_LANC"
               " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ? ORDER BY I.ITEM"_s;
    case TipoNotaDevolucao::Entrada:
        return u"SELECT M.CFOP AS CFOP_DOC, M.DOC, M.COD_DIV, I.* FROM CE_MOVIM_ITEM I"
               " INNER JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP AND M.LANC = I.LANC"
               " WHERE I.COD_EMP = ? AND M.COD_DIV = ? AND I.LANC = ? ORDER BY I.ITEM"_s;
    case TipoNotaDevolucao::Cupom:
        break;
    }
    switch (d.tipoCupom) {
    case TipoCupomDevolucao::ECF:
        return u"SELECT PP.COD_EMP, PP.COD_DIV, PP.COD_PED, PP.NUMVENPDV,"_s +
               QString::fromLatin1(kItemPedido) +
               u" PPI.PERC_ICMS, PPI.SIT_TRIB, CT.ALIQ_ICMS, CT.RED_BC_ICMS,"
               " CASE WHEN COALESCE(TRIM(CE.TIPO_INF_FISC), '0') = '0' THEN CF_2.TRIB_ICMS"
               " ELSE CF.TRIB_ICMS END AS TRIB_ICMS, CT.ST_RED_BC_ICMS_INTERNA,"
               " CT.ST_ALIQ_ICMS_INTERNA, CT.ST_PERC_MVA, CT.CST_IPI, CT.ALIQ_IPI,"
               " CT.PERC_DIFER_ICMS, CT.COD_ENQUAD_IPI, CT.TRIB_LEI_TRANSP_NFE, CT.FATOR_QTD_TRIB,"
               " CT.MOD_BC_ICMS, CT.MOD_BC_ICMS_ST, CT.VLR_PAUTA_ICMS_INTERNA,"
               " CT.VLR_PAUTA_ICMS_ST, CT.COD_FISCAL, CT.ALIQ_PIS, CT.ALIQ_COFINS, CT.CST_PIS,"
               " CT.CST_COFINS FROM PV_PED_ITEM PPI"
               " INNER JOIN PV_PEDIDO PP ON PP.COD_EMP = PPI.COD_EMP AND PP.COD_PED = PPI.COD_PED"
               " INNER JOIN PV_CAIXAS PC ON PC.COD_EMP = PP.COD_EMP AND PC.COD_CAIXA = PP.COD_CAIXA"
               " INNER JOIN CE_PRODUTOS CE ON CE.COD_EMP = PPI.COD_EMP AND CE.COD_PROD = "_s +
               codigoInteiro(u"PPI.COD_PROD"_s) +
               u""
               " LEFT JOIN TDIVISAO D ON D.COD_EMP = PC.COD_EMP AND D.COD_DIV = PC.COD_DIV"
               " LEFT JOIN CE_PRODUTOS_TRIB CT ON CT.COD_EMP = PPI.COD_EMP"
               " AND CT.COD_PROD = CE.COD_PROD AND CT.CFOP = PC.CFOP AND CT.UF = D.UF"
               " LEFT JOIN CE_FISCAL CF ON CF.COD_EMP = CT.COD_EMP AND CF.COD_FISCAL = CT.COD_FISCAL"
               " LEFT JOIN CE_FISCAL CF_2 ON CF_2.COD_EMP = CE.COD_EMP"
               " AND CF_2.COD_FISCAL = CE.COD_FISCAL"_s +
               QString::fromLatin1(kFiltroPedido);
    case TipoCupomDevolucao::SAT:
        return u"SELECT PP.COD_EMP, PP.COD_DIV, PP.COD_PED, PA.NUM_CFE AS NUM_DOC,"_s +
               QString::fromLatin1(kItemPedido) + QString::fromLatin1(kColunasImposto) +
               QString::fromLatin1(kJuncaoImposto) +
               u" INNER JOIN PV_PEDIDO_AUX_CUPOM PA ON PA.COD_EMP = PP.COD_EMP"
               " AND PA.COD_PED = PP.COD_PED"_s +
               QString::fromLatin1(kFiltroPedido);
    case TipoCupomDevolucao::NFCe:
        // The register is joined for its emission type (2, NFC-e), as the ECF load joins it.
        return u"SELECT PP.COD_EMP, PP.COD_DIV, PP.COD_PED, PN.NFCE AS NUM_DOC,"
               " PN.VR_TOT_LEI_TRANSP,"_s +
               QString::fromLatin1(kItemPedido) + QString::fromLatin1(kColunasImposto) +
               QString::fromLatin1(kJuncaoImposto) +
               u" INNER JOIN PV_PEDIDO_NFCE PN ON PN.COD_EMP = PP.COD_EMP AND PN.COD_PED = PP.COD_PED"
               " INNER JOIN PV_CAIXAS PC ON PC.COD_EMP = PP.COD_EMP AND PC.COD_CAIXA = PP.COD_CAIXA"
               " AND PC.TIPO_EMISSAO = 2"_s +
               QString::fromLatin1(kFiltroPedido);
    }
    return {};
}

QString semItens(const DevolucaoRascunho &d)
{
    if (d.tipo == TipoNotaDevolucao::Emitida)
        return u"Itens para a Nota Emitida não foram encontrados!"_s;
    if (d.tipo == TipoNotaDevolucao::Entrada)
        return u"Itens para a Nota de Entrada não foram encontrados!"_s;
    static const QString cupons[] = {u"Itens para o Cupom ECF não foram encontrados!"_s,
                                     u"Itens para o Cupom SAT não foram encontrados!"_s,
                                     u"Itens para o Cupom NFC-e não foram encontrados!"_s};
    return cupons[int(d.tipoCupom)];
}

int codigoFalha(const DevolucaoRascunho &d)
{
    return d.cupom() ? 3 + int(d.tipoCupom) : int(d.tipo) + 1;
}

// The state of one load: the branch's regime, the parameter, and the conversions and CFOP
// links already read (each looked up once per load, not once per item).
struct Carga {
    db::Database &db;
    int company;
    DevolucaoRascunho &draft;
    bool simples = false;
    bool csosn900 = false;
    QHash<QString, QString> csts;
    QHash<QString, QVariant> cfops;

    QString converteCst(const QString &imposto, const QVariant &codigo)
    {
        const QString cst = codigo.toString();
        if (cst.isEmpty())
            return cst;
        const bool deEntrada = draft.tipo == TipoNotaDevolucao::Entrada;
        const QString chave = imposto + u'|' + cst;
        const auto it = csts.constFind(chave);
        if (it != csts.constEnd())
            return *it;
        // Issued documents go from the code sold to the return's; entries the other way.
        const QString v = deEntrada ? stock::RetornaCSTDe(db, imposto, cst)
                                    : stock::RetornaCSTPara(db, imposto, cst);
        csts.insert(chave, v);
        return v;
    }
};

void copia(ItemDevolucao &item, const db::RowSet &rows, int r, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        item.define(QString::fromLatin1(c), rows.value(r, QString::fromLatin1(c)));
}

void preencheNotaEmitida(Carga &c, ItemDevolucao &it, const db::RowSet &rows, int r)
{
    copia(it, rows, r,
          {"COD_EMP", "COD_DIV", "COD_LANC", "ITEM", "NF", "PEDIDO", "VR_UNIT", "VR_TOTAL",
           "VR_DESCONTO", "VR_FRETE", "VR_SEGURO", "VR_DESPACESS", "ICMS", "RED_BASE_ICMS",
           "VR_LV_BASE_CALC_ICMS", "VR_LV_ICMS", "PERC_DIFER_ICMS", "VR_ICMS_DIFERIDO",
           "MOD_BC_ICMS", "MOD_BC_ICMS_ST", "BC_ICMS_ST", "VR_ICMS_ST", "ST_RED_BC_ICMS_INTERNA",
           "ST_ALIQ_ICMS_INTERNA", "ST_PERC_MVA", "VR_PAUTA_ICMS_INTERNA", "VR_PAUTA_ICMS_ST",
           "PERC_PMC", "PERC_IPI", "BC_IPI", "VR_IPI", "VLR_PAUTA_IPI", "COD_ENQUAD_IPI",
           "EX_TIPI", "ALIQ_PIS", "ALIQ_COFINS", "BC_PIS", "BC_COFINS", "VR_PIS", "VR_COFINS",
           "VR_BC_II", "VR_II", "VR_DESP_ADU_II", "VR_IOF_II", "ALIQ_FCP", "BC_FCP", "VL_FCP",
           "BC_FCP_ST", "VL_FCP_ST", "NUM_PED_COMPRA", "NUM_ITEM_PED_COMPRA", "COD_FISCAL",
           "TRIB_LEI_TRANSP", "VLR_INCENTIVO_FISCAL", "UNID_TRIB", "FATOR_QTD_TRIB", "QTD_TRIB",
           "PROCODBAR_TRIB", "NUMERO_FCI", "DESC_PROD_CRED_ICMS", "TOT_AUXILIAR"});
    it.define(u"SIT_TRIB_ORIGEM"_s, rows.value(r, u"SIT_TRIB"_s));
    it.define(u"CST_IPI"_s, c.converteCst(u"IPI"_s, rows.value(r, u"CST_IPI"_s)));
    it.define(u"CST_PIS"_s, c.converteCst(u"PIS/COFINS"_s, rows.value(r, u"CST_PIS"_s)));
    it.define(u"CST_COFINS"_s, c.converteCst(u"PIS/COFINS"_s, rows.value(r, u"CST_COFINS"_s)));
    it.define(u"IPI_DEVOL"_s, rows.value(r, u"VR_IPI"_s));
    it.define(u"CFOP_NFS"_s, rows.value(r, u"CFOP_NFS"_s));
}

void preencheNotaEntrada(Carga &c, ItemDevolucao &it, const db::RowSet &rows, int r)
{
    copia(it, rows, r,
          {"COD_EMP", "COD_DIV", "LANC", "ITEM", "DOC", "VRUNIT", "VR_TOTAL", "ICMS", "VLR_IPI",
           "VR_DESCONTO", "VR_FRETE", "VR_SEGURO", "VR_DESPACESS", "RED_BASE_ICMS", "BC_ICMS_ST",
           "VR_ICMS_ST", "ST_ALIQ_ICMS_INTERNA", "ST_PERC_MVA", "PERC_IPI", "BC_IPI",
           "VLR_PAUTA_IPI", "COD_ENQUAD_IPI", "ALIQ_PIS", "ALIQ_COFINS", "BC_PIS", "BC_COFINS",
           "VR_PIS", "VR_COFINS", "UNID_TRIB", "FATOR_QTD_TRIB", "QTD_TRIB"});
    it.define(u"SIT_TRIB_ORIGEM"_s, rows.value(r, u"CST"_s));
    it.define(u"CST_IPI"_s, c.converteCst(u"IPI"_s, rows.value(r, u"CST_IPI"_s)));
    it.define(u"CST_PIS"_s, c.converteCst(u"PIS/COFINS"_s, rows.value(r, u"CST_PIS"_s)));
    it.define(u"CST_COFINS"_s, c.converteCst(u"PIS/COFINS"_s, rows.value(r, u"CST_COFINS"_s)));
    it.define(u"IPI_DEVOL"_s, rows.value(r, u"VLR_IPI"_s));
    // The booked figures, or the supplier's own when the entry booked none.
    const auto ouOriginal = [&](const char *campo, const char *original) {
        const QVariant v = rows.value(r, QString::fromLatin1(campo));
        it.define(QString::fromLatin1(campo),
                  v.toDouble() == 0 ? rows.value(r, QString::fromLatin1(original)) : v);
    };
    ouOriginal("VR_LV_BASE_CALC_ICMS", "VR_BASEICMS_ORIGINAL");
    ouOriginal("VR_LV_ICMS", "VR_ICMS_ORIGINAL");
    it.define(u"CFOP_NFE"_s, rows.value(r, u"CFOP_NFE"_s));
}

void preencheCupom(Carga &c, ItemDevolucao &it, const db::RowSet &rows, int r)
{
    const DevolucaoRascunho &d = c.draft;
    copia(it, rows, r,
          {"COD_EMP", "COD_PED", "ITEM", "COD_PROD", "VR_UNIT", "DESCONTO", "PERC_PMC",
           "ST_PERC_MVA", "MOD_BC_ICMS", "MOD_BC_ICMS_ST", "COD_FISCAL", "FATOR_QTD_TRIB",
           "ALIQ_PIS", "ALIQ_COFINS", "ALIQ_IPI"});
    it.define(u"COD_FIL"_s, rows.value(r, u"COD_DIV"_s));
    it.define(u"VR_FRETE"_s, rows.value(r, u"VLR_FRETE_PROD"_s));
    const double bruto = rows.value(r, u"VR_TOTAL"_s).toDouble();
    it.define(u"VR_TOTAL"_s, bruto - rows.value(r, u"DESCONTO"_s).toDouble());
    it.define(u"CST_IPI"_s, c.converteCst(u"IPI"_s, rows.value(r, u"CST_IPI"_s)));
    it.define(u"CST_PIS"_s, c.converteCst(u"PIS/COFINS"_s, rows.value(r, u"CST_PIS"_s)));
    it.define(u"CST_COFINS"_s, c.converteCst(u"PIS/COFINS"_s, rows.value(r, u"CST_COFINS"_s)));
    if (d.tipoCupom == TipoCupomDevolucao::ECF) {
        const QString numero = rows.value(r, u"NUMVENPDV"_s).toString().trimmed();
        it.define(u"NumVenPDV"_s, numero.section(u'-', 0, 0).toInt());
        copia(it, rows, r,
              {"ALIQ_ICMS", "ST_ALIQ_ICMS_INTERNA", "ST_RED_BC_ICMS_INTERNA", "PERC_DIFER_ICMS",
               "COD_ENQUAD_IPI"});
        it.define(u"VR_PAUTA_ICMS_INTERNA"_s, rows.value(r, u"VLR_PAUTA_ICMS_INTERNA"_s));
        it.define(u"VR_PAUTA_ICMS_ST"_s, rows.value(r, u"VLR_PAUTA_ICMS_ST"_s));
        it.define(u"TRIB_LEI_TRANSP"_s, rows.value(r, u"TRIB_LEI_TRANSP_NFE"_s));
        it.define(u"SIT_TRIB_ORIGEM"_s, rows.value(r, u"TRIB_ICMS"_s));
        const ImpostosItemECF t = CalculaImpostosItemECF(
            bruto, rows.value(r, u"ALIQ_ICMS"_s).toDouble(),
            rows.value(r, u"RED_BC_ICMS"_s).toDouble(), rows.value(r, u"ALIQ_PIS"_s).toDouble(),
            rows.value(r, u"ALIQ_COFINS"_s).toDouble());
        it.define(u"BC_ICMS"_s, t.bcIcms);
        it.define(u"VR_ICMS"_s, t.vrIcms);
        it.define(u"VR_PIS"_s, t.vrPis);
        it.define(u"VR_COFINS"_s, t.vrCofins);
        it.define(u"VR_IPI"_s, 0.0);
        it.define(u"IPI_DEVOL"_s, 0.0);
        // A rate of 99 marks a sale under ST.
        it.define(u"CFOP"_s, rows.value(r, u"PERC_ICMS"_s).toDouble() == 99 ? u"5405"_s
                                                                           : u"5102"_s);
        return;
    }
    it.define(u"NumVenPDV"_s, rows.value(r, u"NUM_DOC"_s).toString().trimmed().toInt());
    copia(it, rows, r,
          {"ALIQ_ICMS", "BC_ICMS", "VR_ICMS", "BC_ICMS_ST", "VR_ICMS_ST", "BC_IPI", "VR_IPI",
           "BC_PIS", "BC_COFINS", "VR_PIS", "VR_COFINS", "VR_PAUTA_ICMS_INTERNA",
           "VR_PAUTA_ICMS_ST", "QTD_TRIB", "PROCODBAR_TRIB"});
    it.define(u"SIT_TRIB_ORIGEM"_s, rows.value(r, u"SIT_TRIB"_s));
    it.define(u"IPI_DEVOL"_s, rows.value(r, u"VR_IPI"_s));
    it.define(u"TRIB_LEI_TRANSP"_s, 0.0);
    it.define(u"CFOP"_s, rows.value(r, u"CFOP_AUX"_s));
    it.define(u"CFOP_MESTRE"_s, rows.value(r, u"CFOP_MESTRE"_s));
}

// Shares the NFC-e's approximate tax over its items by their totals, the remainder on the last,
// so the document's burden is counted once.
void rateiaTributosNFCe(DevolucaoRascunho &d, int primeiro, double carga)
{
    std::vector<double> totais;
    double soma = 0;
    for (int i = primeiro; i < d.itens.size(); ++i)
        soma += d.itens[i].numero(u"VR_TOTAL"_s);
    for (int i = primeiro; i < d.itens.size(); ++i)
        totais.push_back(soma > 0 ? carga * d.itens[i].numero(u"VR_TOTAL"_s) / soma : 0);
    const std::vector<double> partes = RateiaCentavos(carga, totais);
    for (int i = primeiro; i < d.itens.size(); ++i)
        d.itens[i].define(u"TRIB_LEI_TRANSP"_s, partes[size_t(i - primeiro)]);
}

} // namespace

const QStringList &CodigosCSOSN()
{
    static const QStringList codigos{u"101"_s, u"102"_s, u"103"_s, u"201"_s, u"202"_s,
                                     u"203"_s, u"300"_s, u"400"_s, u"500"_s, u"900"_s};
    return codigos;
}

bool ContemCSOSN(const QStringList &codigos)
{
    for (const QString &c : codigos)
        if (CodigosCSOSN().contains(c))
            return true;
    return false;
}

ImpostosItemECF CalculaImpostosItemECF(double vrTotalBruto, double aliqIcms, double redBcIcms,
                                       double aliqPis, double aliqCofins)
{
    LinhaFiscal l;
    l.valor = l.valorBruto = vrTotalBruto;
    l.aliqIcms = aliqIcms;
    l.redBcIcms = redBcIcms;
    l.aliqPis = aliqPis;
    l.aliqCofins = aliqCofins;
    TributosLinha t;
    CalculaICMSProprioLinha(l, PerfilDevolucaoCupom, t);
    CalculaPisCofinsLinha(l, t);
    return {vrTotalBruto, t.vrIcms, t.vrPis, t.vrCofins};
}

std::optional<QString> ValidaCFOPItens(db::Database &db, int company,
                                       const DevolucaoRascunho &d, const ItemDevolucao &item,
                                       AvisoDevolucao &aviso)
{
    const QString cfop = item.valor(d.campoCfopItem()).toString().trimmed();
    if (cfop.isEmpty())
        return QString();
    const QString devol =
        db.scalar(u"SELECT MAX(TRIM(COD_FISCAL_DEVOL)) FROM TCFO WHERE COD_EMP = ?"
                  " AND TRIM(COD_FISCAL) = ?"_s,
                  {company, cfop})
            .toString()
            .trimmed();
    if (!devol.isEmpty())
        return devol;
    const int doc = d.documentoDoItem(item);
    const QString numero = d.cupom() ? item.valor(u"NumVenPDV"_s).toString()
                           : doc >= 0 ? d.documentos[doc].campo(d.campoNumero()).toString()
                                      : QString();
    aviso.tipo = u"I"_s;
    aviso.mensagem = u"O CFOP "_s + cfop + u" não está vinculado a nenhum CFOP para Devolução."_s +
                     u'\r' + u"Impossível estabelecer o vínculo de devolução com o item "_s +
                     item.valor(u"ITEM"_s).toString() + u" ("_s +
                     item.valor(u"COD_PROD"_s).toString() + u" - "_s +
                     item.valor(u"PRODUTO"_s).toString() +
                     (d.cupom() ? u") do Cupom "_s : u") da NF "_s) + numero + u"!"_s;
    return std::nullopt;
}

std::optional<AvisoDevolucao> PesquisaItensNF(db::Database &db, int company,
                                              DevolucaoRascunho &d, int indice)
{
    const DocumentoDevolucao doc = d.documentos.at(indice);
    Carga c{db, company, d};
    d.crtDivisao = db.scalar(u"SELECT CRT FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                             {company, doc.campo(u"COD_DIV"_s)})
                       .toInt();
    c.simples = d.crtDivisao == 1 || d.crtDivisao == 2;
    c.csosn900 = c.simples && db.scalar(u"SELECT DEVOL_TRIB_SN FROM NF_PARAMETROS WHERE COD_EMP = ?"_s,
                                        {company})
                                      .toInt() == 1;

    QSqlQuery q =
        db.exec(sqlItens(db, d), {company, doc.campo(u"COD_DIV"_s), doc.campo(d.campoChave())});
    const db::RowSet rows = db::RowSet::fromQuery(q);
    if (rows.isEmpty())
        return AvisoDevolucao{semItens(d)};

    QHash<QString, double> aDescontar = QuantidadesDevolvidas(db, d.tipo, d.tipoCupom, doc);
    QSet<int> codigos;
    const QString colunaProduto = d.cupom() ? u"COD_PROD"_s : u"PRODUTO"_s;
    for (int r = 0; r < rows.size(); ++r)
        codigos.insert(rows.value(r, colunaProduto).toString().trimmed().toInt());
    const QHash<int, QVariantMap> produtos = ProdutosDevolucao(db, company, codigos);

    QStringList situacoes;
    const int primeiro = int(d.itens.size());
    for (int r = 0; r < rows.size(); ++r) {
        ItemDevolucao it;
        try {
            if (d.tipo == TipoNotaDevolucao::Emitida)
                preencheNotaEmitida(c, it, rows, r);
            else if (d.tipo == TipoNotaDevolucao::Entrada)
                preencheNotaEntrada(c, it, rows, r);
            else
                preencheCupom(c, it, rows, r);
        } catch (const std::exception &e) {
            return AvisoDevolucao{u"Não foi possível finalizar o processo! (Cód. 0%1) "_s.arg(
                                      codigoFalha(d)) +
                                      errorMessage(e),
                                  u"E"_s};
        }
        const QString codigo = rows.value(r, colunaProduto).toString().trimmed();
        const QVariantMap produto = produtos.value(codigo.toInt());
        it.define(u"COD_PROD"_s, codigo.toInt());
        it.define(u"PRODUTO"_s, produto.value(u"DESCRICAO"_s));
        it.define(u"UNID"_s, produto.value(u"UNID"_s));
        // What earlier returns took back goes off the first items of the product.
        double qtd = rows.value(r, u"QTD"_s).toDouble();
        // The values stay those of the quantity sold, which the rescale divides by.
        it.define(u"QTD_VENDIDA"_s, qtd);
        // Quantities keep three decimals: what is left is taken at that scale, so no binary
        // remainder (0.2 − 0.19999999999999998) is offered as an item to give back.
        double &devolvido = aDescontar[codigo];
        const double tirado = std::min(qtd, devolvido);
        devolvido = ArredondaValor(devolvido - tirado, 3);
        qtd = ArredondaValor(qtd - tirado, 3);
        if (!(qtd > 0))
            continue;
        it.define(u"QTD_ORG"_s, qtd);
        it.define(u"QTD"_s, qtd);

        // CHAR columns come back padded on PostgreSQL; the code ends where its text does.
        QString origem = it.valor(u"SIT_TRIB_ORIGEM"_s).toString();
        while (origem.endsWith(u' '))
            origem.chop(1);
        if (!c.simples) {
            it.define(u"SIT_TRIB"_s, origem);
            situacoes << origem.trimmed();
        } else {
            it.define(u"SIT_TRIB"_s, c.csosn900 ? u"0900"_s : origem);
        }
        it.parcial = false;

        // The return CFOP: none (the invoice's own) when the item has the document's CFOP.
        const QString campo = d.campoCfopItem();
        const QString cfop = it.valor(campo).toString().trimmed();
        const bool ecf = d.cupom() && d.tipoCupom == TipoCupomDevolucao::ECF;
        const QString cfopDoc = d.cupom() ? it.valor(u"CFOP_MESTRE"_s).toString().trimmed()
                                          : rows.value(r, u"CFOP_DOC"_s).toString().trimmed();
        if (cfop.isEmpty() || (!ecf && cfop == cfopDoc)) {
            it.define(campo, QString());
        } else {
            const auto memo = c.cfops.constFind(cfop);
            AvisoDevolucao aviso;
            const std::optional<QString> devol =
                memo != c.cfops.constEnd()
                    ? std::optional<QString>(memo->toString())
                    : ValidaCFOPItens(db, company, d, it, aviso);
            if (!devol) {
                d.itens.append(it);
                return aviso;
            }
            c.cfops.insert(cfop, *devol);
            it.define(campo, *devol);
        }
        d.itens.append(it);
    }
    if (d.cupom() && d.tipoCupom == TipoCupomDevolucao::NFCe && !rows.isEmpty())
        rateiaTributosNFCe(d, primeiro, rows.value(0, u"VR_TOT_LEI_TRANSP"_s).toDouble());
    if (d.cupom()) {
        double soma = 0;
        for (int i = primeiro; i < d.itens.size(); ++i)
            soma += d.itens[i].numero(u"TRIB_LEI_TRANSP"_s);
        d.documentos[indice].campos[u"TOT_TRIB_LEI_TRANSP"_s] = soma;
    }
    if (d.itens.size() == primeiro)
        return AvisoDevolucao{semItens(d)};
    d.possuiCSOSN = ContemCSOSN(situacoes);
    return std::nullopt;
}

} // namespace tarvo::invoicing
