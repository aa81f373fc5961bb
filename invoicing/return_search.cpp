/*
 * Finds the documents that still have goods to give back and fills the draft's list with them, or
 * returns a notice saying why it can't. The clerk's typed filter becomes search arguments, these
 * pick one of three statement builders by kind of document, and the rows found are renamed into
 * the draft's fields. Those fields then serve as keys to read a document's items. Filters append
 * SQL text and bound values side by side, so the two must grow in the same order. Checking the
 * filter is a separate step that the search does not run itself.
 */
#include "invoicing/return_search.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "invoicing/return_quantities.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// What a product must still have to give back for its document to be offered: half of the
// quantities' last decimal (they keep three). SQLite sums them as doubles, so lines of 0.1 and
// 0.2 kg add up to a hair over the 0.3 kg that went back; PostgreSQL sums them exactly. Against
// this margin both engines see the same documents.
const QString kSobraMinima = u"0.0005"_s;

// Reads back the letters that ParametrosBuscaDevolucao writes. Anything but "S" or "N", an empty
// flag included, is taken as ECF.
TipoCupomDevolucao cupomDaFlag(const QString &flag)
{
    if (flag == u"S"_s)
        return TipoCupomDevolucao::SAT;
    if (flag == u"N"_s)
        return TipoCupomDevolucao::NFCe;
    return TipoCupomDevolucao::ECF;
}

// The branch: the one chosen, or any of the company's (through TDIVISAO, so that the index on
// company, branch and date bounds the read).
void filtroFilial(QString &sql, QVariantList &v, const QString &coluna,
                  const std::optional<int> &filial, int company)
{
    // Placeholders are positional: the text and its value are added in the same branch so that the
    // list of values stays aligned with the question marks. The other filters follow the same
    // rule.
    if (!filial) {
        sql += u" AND "_s + coluna + u" IN (SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ?)"_s;
        v << company;
    } else {
        sql += u" AND "_s + coluna + u" = ?"_s;
        v << *filial;
    }
}

// Each bound is optional. The end is exclusive at midnight of the day after, because the columns
// may hold a time: with an end of 31 January the condition is "< 1 February 00:00", and a document
// of 31 January at 18:30 is still found.
void filtroPeriodo(QString &sql, QVariantList &v, const QString &coluna, const QDate &ini,
                   const QDate &fim)
{
    if (!ini.isNull()) {
        sql += u" AND "_s + coluna + u" >= ?"_s;
        v << QDateTime(ini, QTime(0, 0));
    }
    if (!fim.isNull()) {
        sql += u" AND "_s + coluna + u" < ?"_s;
        v << QDateTime(fim.addDays(1), QTime(0, 0));
    }
}

// Series are kept as text, with or without leading zeros.
void filtroSerie(QString &sql, QVariantList &v, const QString &coluna, const QString &serie)
{
    // A null series means no filter; ParametrosBuscaDevolucao leaves it null when the clerk typed
    // nothing.
    if (serie.isNull())
        return;
    // Both sides lose their leading zeros: a stored "001" is stripped to "1" in SQL, and a typed
    // "001" passes through the integer 1 to become "1".
    sql += u" AND LTRIM(TRIM("_s + coluna + u"), '0') = ?"_s;
    v << (serie.toInt() == 0 ? QString() : QString::number(serie.toInt()));
}

// Issued invoices with at least one product not wholly returned. The customer is a left join, so
// an invoice whose customer has no record is still listed, with null names.
db::RowSet buscaNotasEmitidas(db::Database &db, const SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args &a,
                              int company)
{
    // The company comes first because the first placeholder of the statement is the one in WHERE;
    // the filters below add theirs after it.
    QVariantList v{company};
    QString sql = u"SELECT L.NF, L.COD_EMP, L.COD_DIV, L.COD_CLI, L.SERIE, L.VR_NF, L.DT_EMISSAO,"
                  " L.DT_SAIDA, L.PESO_BRUTO, L.PESO_LIQ, L.COD_LANC, L.ESPECIE, L.VR_PRODUTOS,"
                  " C.RAZAO_SOCIAL, C.NOME_FANTASIA, L.NFE_CHAVEACESSO, L.NFE_PROTOCOLO_NFE,"
                  " L.NFE_DATA_PROTOCOLO_NFE, L.VR_ICMS_SUB, L.B_ICMS_SUB, L.VR_IPI, L.VR_TOT_IPI,"
                  " L.DATA, L.TOT_TRIB_LEI_TRANSP, L.VLR_INCENTIVO_FISCAL, L.ALIQ_ICMS_ME, L.VL_FCP,"
                  " L.VL_FCP_ST FROM NF_LANC L"
                  " LEFT JOIN TCLIENTES C ON C.COD_EMP = L.COD_EMP AND C.COD_CLI = L.COD_CLI"
                  " WHERE L.COD_EMP = ?"_s;
    filtroFilial(sql, v, u"L.COD_DIV"_s, a.PCOD_DIV, company);
    filtroPeriodo(sql, v, u"L.DT_EMISSAO"_s, a.PDT_INI, a.PDT_FIM);
    // An invoice with a null or zero number is left out. A null FLAG counts as not cancelled:
    // without COALESCE the comparison would yield null and drop the row.
    sql += u" AND COALESCE(L.NF, 0) > 0 AND COALESCE(L.FLAG, '') <> 'C'"_s;
    if (a.PNUM_DOC)
        sql += u" AND L.NF = ?"_s, v << *a.PNUM_DOC;
    if (a.PCOD_CLI)
        sql += u" AND L.COD_CLI = ?"_s, v << *a.PCOD_CLI;
    filtroSerie(sql, v, u"L.SERIE"_s, a.PSERIE);
    // This narrows the invoices to those containing the product, not the test of what is left. An
    // invoice whose searched product went back entirely is still found while another of its
    // products has something to return. Codes are stored as text, hence the trimmed comparison
    // with the number's digits.
    if (a.PPROD) {
        sql += u" AND EXISTS (SELECT 1 FROM NF_LANC_ITEM P WHERE P.COD_EMP = L.COD_EMP"
               " AND P.COD_LANC = L.COD_LANC AND P.COD_DIV = L.COD_DIV AND TRIM(P.PRODUTO) = ?)"_s;
        v << QString::number(*a.PPROD);
    }
    // These are column names of the outer query, which make the returned quantity a correlated
    // expression. The access key stays empty because devolucoesDoDocumento uses it for coupons
    // alone.
    const ReferenciaDocumento ref{u"L.COD_EMP"_s, u"L.COD_DIV"_s, u"L.COD_LANC"_s, u"L.NF"_s, {}};
    // Lines are summed by product before subtracting, since returns are counted by product and not
    // by line. With lines of 6 and 4 and 7 returned, 3 are left and the invoice is offered; with
    // 10 returned, 0 is below the margin. One product with something left is enough for EXISTS.
    sql += u" AND EXISTS (SELECT 1 FROM NF_LANC_ITEM I WHERE I.COD_EMP = L.COD_EMP"
           " AND I.COD_LANC = L.COD_LANC AND I.COD_DIV = L.COD_DIV GROUP BY I.PRODUTO"
           " HAVING SUM(I.QTD) - "_s +
           DevolvidoDoProduto(db, TipoNotaDevolucao::Emitida, {}, ref, u"I.PRODUTO"_s) +
           u" >= "_s + kSobraMinima +
           u")"
           " ORDER BY L.DT_EMISSAO, L.NF, L.COD_LANC"_s;
    QSqlQuery q = db.exec(sql, v);
    return db::RowSet::fromQuery(q);
}

// The same search over the goods receipts, where the document's key is LANC and the other party is
// a supplier. The items are matched by company and LANC, with no branch in the condition.
db::RowSet buscaNotasEntrada(db::Database &db, const SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args &a,
                             int company)
{
    QVariantList v{company};
    QString sql = u"SELECT M.COD_EMP, M.DOC, M.COD_FORN, M.COD_DIV, M.SERIE, M.VLR_TOT_PRODUTOS,"
                  " M.DT_EMISSAO, M.DT_SAIDA, M.LANC, M.COD_PEDIDO, M.ESPECIE, M.VR_PRODUTOS,"
                  " F.RAZAO_SOCIAL, F.FANTASIA AS NOME_FANTASIA, M.ST_BASE_ICMS, M.ST_VR_ICMS,"
                  " M.VLR_TOT_IPI, M.CHAVE_FISCAL_ELETRONICA FROM CE_MOVIM M"
                  " LEFT JOIN TFORNECEDOR F ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN"
                  " WHERE M.COD_EMP = ?"_s;
    filtroFilial(sql, v, u"M.COD_DIV"_s, a.PCOD_DIV, company);
    filtroPeriodo(sql, v, u"M.DT_EMISSAO"_s, a.PDT_INI, a.PDT_FIM);
    // A supplier's fiscal note, as the goods receipt writes it.
    sql += u" AND COALESCE(M.FLAG, 'F') = 'F' AND COALESCE(M.TIPO, '1') = '1'"_s;
    if (a.PNUM_DOC)
        sql += u" AND M.DOC = ?"_s, v << *a.PNUM_DOC;
    // The partner's code arrives in the same argument for all kinds of document; here it is
    // compared with the supplier.
    if (a.PCOD_CLI)
        sql += u" AND M.COD_FORN = ?"_s, v << *a.PCOD_CLI;
    filtroSerie(sql, v, u"M.SERIE"_s, a.PSERIE);
    if (a.PPROD) {
        sql += u" AND EXISTS (SELECT 1 FROM CE_MOVIM_ITEM P WHERE P.COD_EMP = M.COD_EMP"
               " AND P.LANC = M.LANC AND TRIM(P.PRODUTO) = ?)"_s;
        v << QString::number(*a.PPROD);
    }
    // DevolvidoDoProduto receives the receipt's own number and key, and the Entrada kind below
    // makes it count references of TIPO_REF '1' instead of '0'.
    const ReferenciaDocumento ref{u"M.COD_EMP"_s, u"M.COD_DIV"_s, u"M.LANC"_s, u"M.DOC"_s, {}};
    sql += u" AND EXISTS (SELECT 1 FROM CE_MOVIM_ITEM I WHERE I.COD_EMP = M.COD_EMP"
           " AND I.LANC = M.LANC GROUP BY I.PRODUTO"
           " HAVING SUM(I.QTD) - "_s +
           DevolvidoDoProduto(db, TipoNotaDevolucao::Entrada, {}, ref, u"I.PRODUTO"_s) +
           u" >= "_s + kSobraMinima +
           u")"
           " ORDER BY M.DT_EMISSAO, M.DOC, M.LANC"_s;
    QSqlQuery q = db.exec(sql, v);
    return db::RowSet::fromQuery(q);
}

// Coupons are sales orders (PV_PEDIDO) seen through the kind of register that issued them. The
// three kinds share one statement and differ in four pieces of it: where the number, the access
// key and the value come from, and the table joined for them.
db::RowSet buscaCupons(db::Database &db, const SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args &a, int company,
                       TipoCupomDevolucao cupom)
{
    QString numero, chave, valor, juncao;
    // For SAT and NFC-e the join is an inner one, so an order without its row in the fiscal table
    // is not listed. ECF needs no join and has no access key; the literal NULL keeps the column
    // list the same for the three kinds.
    switch (cupom) {
    case TipoCupomDevolucao::ECF:
        numero = u"P.NUMVENPDV"_s, chave = u"NULL"_s, valor = u"P.VR_PEDIDO"_s;
        break;
    case TipoCupomDevolucao::SAT:
        numero = u"A.NUM_CFE"_s, chave = u"A.CHV_CFE"_s, valor = u"P.VR_PEDIDO"_s;
        juncao = u" INNER JOIN PV_PEDIDO_AUX_CUPOM A ON A.COD_EMP = P.COD_EMP"
                 " AND A.COD_PED = P.COD_PED"_s;
        break;
    case TipoCupomDevolucao::NFCe:
        numero = u"N.NFCE"_s, chave = u"N.CHAVE_ACESSO"_s, valor = u"N.VR_TOT_NF"_s;
        juncao = u" INNER JOIN PV_PEDIDO_NFCE N ON N.COD_EMP = P.COD_EMP"
                 " AND N.COD_PED = P.COD_PED"_s;
        break;
    }
    // The customer's name by its key for each coupon, as a subquery: joined, PostgreSQL read all
    // of the company's customers for each coupon, through the company's index when never
    // analysed and whole (its code alone taken for a hundred rows) when restored or analysed.
    const QString cliente = u"(SELECT C.NOME_FANTASIA FROM TCLIENTES C WHERE "_s +
                            db::customerCompany(db, u"C"_s) +
                            u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI) AS NOME_FANTASIA, "_s;
    // The register's kind is bound before the company because its placeholder stands in the join,
    // ahead of WHERE. The enum's integer is compared directly with TIPO_EMISSAO, so its values
    // must keep matching that column; a register with a null TIPO_EMISSAO counts as 0.
    QVariantList v{int(cupom), company};
    QString sql = u"SELECT P.COD_EMP, P.COD_PED, P.COD_DIV, P.COD_CLI, P.COD_CLI AS COD_CLI_CP,"
                  " P.COD_CAIXA AS COD_CAIXA_PDV, "_s +
                  valor + u" AS VR_PEDIDO, P.DATA, "_s + numero +
                  u" AS NUM_VENDA, P.NUMVENPDV, P.VR_DESC, P.TIPO_MOVTO, "_s + cliente + chave +
                  u" AS CHAVE_ACESSO, T.DESCRICAO AS DESC_TIPO_MOVTO FROM PV_PEDIDO P"_s + juncao +
                  u" INNER JOIN PV_CAIXAS X ON X.COD_EMP = P.COD_EMP AND X.COD_CAIXA = P.COD_CAIXA"
                  " AND COALESCE(X.TIPO_EMISSAO, 0) = ?"
                  " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP"
                  " AND T.COD_TIPO_OP = P.TIPO_MOVTO"
                  " WHERE P.COD_EMP = ?"_s;
    filtroPeriodo(sql, v, u"P.DATA"_s, a.PDT_INI, a.PDT_FIM);
    // With no branch chosen there is no branch condition, and the company alone limits the orders.
    if (a.PCOD_DIV)
        sql += u" AND P.COD_DIV = ?"_s, v << *a.PCOD_DIV;
    sql += u" AND COALESCE(P.SITUACAO, '') <> 'C' AND COALESCE(TRIM(P.NUMVENPDV), '') <> ''"_s;
    if (a.PNUM_DOC) {
        const int n = *a.PNUM_DOC;
        // An ECF number may be stored alone or followed by "-" and the register. Searching 123
        // finds "123" and "123-7" but not "1234-7", since the dash is part of the pattern.
        if (cupom == TipoCupomDevolucao::ECF)
            sql += u" AND (TRIM(P.NUMVENPDV) = ? OR P.NUMVENPDV LIKE ?)"_s,
                v << QString::number(n) << QString::number(n) + u"-%"_s;
        else if (cupom == TipoCupomDevolucao::SAT)
            sql += u" AND TRIM(A.NUM_CFE) = ?"_s, v << QString::number(n);
        else
            sql += u" AND N.NFCE = ?"_s, v << n;
    }
    if (a.PCOD_CLI)
        sql += u" AND P.COD_CLI = ?"_s, v << *a.PCOD_CLI;
    // For coupons the series argument filters the order's register.
    if (!a.PSERIE.isNull())
        sql += u" AND P.COD_CAIXA = ?"_s, v << a.PSERIE;
    if (a.PPROD)
        sql += u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM Q WHERE Q.COD_EMP = P.COD_EMP"
               " AND Q.COD_PED = P.COD_PED AND TRIM(Q.COD_PROD) = ?)"_s,
            v << QString::number(*a.PPROD);
    // ECF references name the register and the coupon, so the key is COD_CAIXA and the number is
    // the whole NUMVENPDV, with its "-" part when present. SAT and NFC-e references name the
    // order, the fiscal number and the access key.
    const ReferenciaDocumento ref{u"P.COD_EMP"_s, u"P.COD_DIV"_s,
                                  cupom == TipoCupomDevolucao::ECF ? u"P.COD_CAIXA"_s
                                                                   : u"P.COD_PED"_s,
                                  cupom == TipoCupomDevolucao::ECF ? u"P.NUMVENPDV"_s : numero,
                                  chave};
    // Cancelled lines do not count as sold, otherwise they would appear as goods still to return.
    // A null CANCELADO is taken as 'N'.
    sql += u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM I WHERE I.COD_EMP = P.COD_EMP"
           " AND I.COD_PED = P.COD_PED AND COALESCE(I.CANCELADO, 'N') <> 'S' GROUP BY I.COD_PROD"
           " HAVING SUM(I.QTD) - "_s +
           DevolvidoDoProduto(db, TipoNotaDevolucao::Cupom, cupom, ref, u"I.COD_PROD"_s) +
           u" >= "_s + kSobraMinima +
           u")"
           " ORDER BY P.DATA, P.COD_PED"_s;
    QSqlQuery q = db.exec(sql, v);
    return db::RowSet::fromQuery(q);
}

// Blank text means the filter was not given. Text that is not an integer, or that does not fit in
// an int, throws with the field's name; BuscaDocumentosDevolucao catches it and shows it as a
// notice.
std::optional<int> inteiroOpcional(const QString &texto, const QString &campo)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        throw Error(u"'"_s + t + u"' não é um valor inteiro válido ("_s + campo + u")."_s);
    return n;
}

QString falhaBusca(TipoNotaDevolucao tipo, TipoCupomDevolucao cupom)
{
    if (tipo == TipoNotaDevolucao::Emitida)
        return u"Falha ao realizar a pesquisa de Notas Emitidas!"_s;
    if (tipo == TipoNotaDevolucao::Entrada)
        return u"Falha ao realizar a pesquisa de Notas de Entrada!"_s;
    // Indexed by the enum's value: the texts must stay in the order ECF, SAT, NFC-e.
    static const QString cupons[] = {u"Falha ao realizar a pesquisa de Cupons ECF!"_s,
                                     u"Falha ao realizar a pesquisa de Cupons SAT!"_s,
                                     u"Falha ao realizar a pesquisa de Cupons NFC-e!"_s};
    return cupons[int(cupom)];
}

QString naoEncontrado(TipoNotaDevolucao tipo, TipoCupomDevolucao cupom)
{
    if (tipo == TipoNotaDevolucao::Emitida)
        return u"Nota Emitida não encontrada!"_s;
    if (tipo == TipoNotaDevolucao::Entrada)
        return u"Nota de Entrada não encontrada!"_s;
    // The same order as in falhaBusca, for the same reason.
    static const QString cupons[] = {u"Cupom ECF não encontrado!"_s, u"Cupom SAT não encontrado!"_s,
                                     u"Cupom NFC-e não encontrado!"_s};
    return cupons[int(cupom)];
}

// One found row in the list's field names.
DocumentoDevolucao documento(const db::RowSet &rows, int r, TipoNotaDevolucao tipo)
{
    DocumentoDevolucao d;
    // Copies a column under the list's name for it, which may differ from the column's.
    const auto copia = [&](const QString &campo, const QString &coluna) {
        d.campos.insert(campo, rows.value(r, coluna));
    };
    if (tipo == TipoNotaDevolucao::Emitida) {
        for (const char *c :
             {"NF", "COD_EMP", "COD_DIV", "COD_CLI", "SERIE", "VR_NF", "DT_EMISSAO", "DT_SAIDA",
              "PESO_BRUTO", "PESO_LIQ", "COD_LANC", "ESPECIE", "VR_PRODUTOS", "RAZAO_SOCIAL",
              "NOME_FANTASIA", "NFE_CHAVEACESSO", "NFE_PROTOCOLO_NFE", "NFE_DATA_PROTOCOLO_NFE",
              "VR_ICMS_SUB", "B_ICMS_SUB", "VR_IPI", "VR_TOT_IPI", "DATA", "TOT_TRIB_LEI_TRANSP",
              "VLR_INCENTIVO_FISCAL", "ALIQ_ICMS_ME", "VL_FCP", "VL_FCP_ST"})
            copia(QString::fromLatin1(c), QString::fromLatin1(c));
        // A blank or null species is shown as "NF".
        if (d.campo(u"ESPECIE"_s).toString().trimmed().isEmpty())
            d.campos[u"ESPECIE"_s] = u"NF"_s;
        // The IPI to return starts as the invoice's VR_IPI; entries start from their total IPI
        // instead.
        d.campos[u"IPI_DEVOL"_s] = d.campo(u"VR_IPI"_s);
    } else if (tipo == TipoNotaDevolucao::Entrada) {
        for (const char *c : {"COD_EMP", "DOC", "COD_FORN", "COD_DIV", "VLR_TOT_PRODUTOS",
                              "DT_EMISSAO", "DT_SAIDA", "LANC", "ESPECIE", "VR_PRODUTOS",
                              "RAZAO_SOCIAL", "NOME_FANTASIA", "ST_BASE_ICMS", "ST_VR_ICMS",
                              "CHAVE_FISCAL_ELETRONICA"})
            copia(QString::fromLatin1(c), QString::fromLatin1(c));
        // The list keeps the series as an integer.
        d.campos[u"SERIE"_s] = rows.value(r, u"SERIE"_s).toString().trimmed().toInt();
        // From here the receipt's columns take the list's names. VR_TOT_IPI has to be filled
        // before IPI_DEVOL, which is read from it.
        copia(u"COD_PED"_s, u"COD_PEDIDO"_s);
        copia(u"VR_TOT_IPI"_s, u"VLR_TOT_IPI"_s);
        d.campos[u"IPI_DEVOL"_s] = d.campo(u"VR_TOT_IPI"_s);
    } else {
        for (const char *c : {"COD_EMP", "COD_PED", "COD_DIV", "DATA", "TIPO_MOVTO",
                              "NOME_FANTASIA", "VR_PEDIDO", "CHAVE_ACESSO"})
            copia(QString::fromLatin1(c), QString::fromLatin1(c));
        // The order's customer fills both fields, because the search selects COD_CLI a second time
        // as COD_CLI_CP.
        copia(u"COD_CLI_PED"_s, u"COD_CLI"_s);
        copia(u"COD_CLI_CUPOM"_s, u"COD_CLI_CP"_s);
        copia(u"VR_DESCONTO"_s, u"VR_DESC"_s);
        // An ECF sale's NUMVENPDV reads "coupon-register".
        const QString numero = rows.value(r, u"NUM_VENDA"_s).toString().trimmed();
        // Two fields whose names differ by case alone: for an ECF sale "123-7", NumVenPDV holds
        // "123" and NUMVENPDV the whole text. QuantidadesDevolvidas matches ECF returns by the
        // second and the other coupons by the first.
        d.campos[u"NumVenPDV"_s] = numero.section(u'-', 0, 0);
        d.campos[u"NUMVENPDV"_s] = rows.value(r, u"NUMVENPDV"_s).toString().trimmed();
        const QString caixa = numero.section(u'-', 1, 1);
        // The register written in the number wins: "123-7" gives "7". A number without a dash
        // falls back on the order's register.
        d.campos[u"COD_CAIXA"_s] =
            caixa.isEmpty() ? rows.value(r, u"COD_CAIXA_PDV"_s).toString() : caixa;
        // The order's own register is kept apart from the one above, since QuantidadesDevolvidas
        // uses it as the key of an ECF coupon.
        d.campos[u"COD_CAIXA_PED"_s] = rows.value(r, u"COD_CAIXA_PDV"_s);
        // Replaces the code copied above with the movement's description, which is null when
        // VD_TIPOMOVTO has no row for it.
        d.campos[u"TIPO_MOVTO"_s] = rows.value(r, u"DESC_TIPO_MOVTO"_s);
        // The coupon search selects no such column, so the field is given a zero here.
        d.campos[u"TOT_TRIB_LEI_TRANSP"_s] = 0.0;
    }
    return d;
}

} // namespace

// Dispatches on the integer of TipoNotaDevolucao: 0 for issued invoices, 1 for entries and
// anything else for coupons. PFLAG_CUPOM matters in the last case alone.
db::RowSet SP_ERP_BUSCA_NOTAS_DEVOLUCAO(db::Database &db,
                                        const SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args &a)
{
    const int company = a.PCOD_EMP;
    switch (a.PTIPO_EMI) {
    case 0:
        return buscaNotasEmitidas(db, a, company);
    case 1:
        return buscaNotasEntrada(db, a, company);
    default:
        return buscaCupons(db, a, company, cupomDaFlag(a.PFLAG_CUPOM));
    }
}

// The preview: the document's items with their product's packing.
db::RowSet SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO(db::Database &db,
                                               const SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO_Args &a)
{
    const QVariantList chave{a.PCOD_EMP, a.PCOD_DIV};
    QString sql;
    QVariantList v;
    // The key differs by kind. PNUM_DOC carries COD_LANC for an issued invoice, which also needs
    // the branch, and LANC for an entry, which does not. Coupons of all kinds take the default and
    // are read by their order, leaving PNUM_DOC unused.
    switch (a.PTIPO_DOC) {
    case 0:
        sql = u"SELECT TRIM(I.PRODUTO) AS PRODUTO, I.VR_UNIT FROM NF_LANC_ITEM I"
              " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ? ORDER BY I.ITEM"_s;
        v = chave, v << a.PNUM_DOC;
        break;
    case 1:
        sql = u"SELECT TRIM(I.PRODUTO) AS PRODUTO, I.VRUNIT AS VR_UNIT FROM CE_MOVIM_ITEM I"
              " WHERE I.COD_EMP = ? AND I.LANC = ? ORDER BY I.ITEM"_s;
        v = {a.PCOD_EMP, a.PNUM_DOC};
        break;
    default:
        sql = u"SELECT TRIM(I.COD_PROD) AS PRODUTO, I.VR_UNIT FROM PV_PED_ITEM I"
              " WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"_s;
        v = {a.PCOD_EMP, a.PCOD_PED};
    }
    QSqlQuery q = db.exec(sql, v);
    QList<QPair<int, QVariant>> linhas;
    // The codes are gathered first so that the products are read in one statement instead of one
    // for each line; the set drops repeats.
    QSet<int> codigos;
    while (q.next()) {
        bool ok = false;
        const int codigo = q.value(0).toString().toInt(&ok);
        // Product codes are text in the item tables. One that is not a number keeps its line, with
        // code 0 and its price.
        linhas.append({ok ? codigo : 0, q.value(1)});
        codigos.insert(codigo);
    }
    const QHash<int, QVariantMap> produtos = ProdutosDevolucao(db, a.PCOD_EMP, codigos);
    db::RowSet set;
    // The values appended below must follow this order of columns.
    set.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s,   u"VR_UNIT"_s,
                   u"FATOR"_s,    u"FATORUN"_s,   u"PE_QTD"_s, u"PE_UNID"_s};
    // Goes over the lines and not the products, which keeps the document's item order and repeats
    // a product that appears on several lines.
    for (const auto &linha : linhas) {
        // A code with no product yields an empty map, so its description and packing come out null
        // while the line stays in the preview.
        const QVariantMap p = produtos.value(linha.first);
        set.rows.append({linha.first, p.value(u"DESCRICAO"_s), p.value(u"UNID"_s), linha.second,
                         p.value(u"FATOR"_s), p.value(u"FATORUN"_s), p.value(u"PE_QTD"_s),
                         p.value(u"PE_UNID"_s)});
    }
    return set;
}

// Needs at least one filter among branch, partner, number, series and dates. The product is not
// one of them: given alone, it is answered with DataObrigatoria.
FalhaFiltroDevolucao ValidaFiltroBuscaDevolucao(const FiltroBuscaDevolucao &f)
{
    const bool semFiltro = f.filial == 0 && f.codigoParceiro.trimmed().isEmpty() &&
                           f.nomeParceiro.trimmed().isEmpty() && f.numero.trimmed().isEmpty() &&
                           f.serie.trimmed().isEmpty() && f.dataInicial.isNull() &&
                           f.dataFinal.isNull();
    // One date alone cannot make a period.
    if (semFiltro || f.dataInicial.isNull() != f.dataFinal.isNull())
        return FalhaFiltroDevolucao::DataObrigatoria;
    // Both dates are set or both are null by now, so testing one is enough. Equal dates pass, as a
    // period of one day.
    if (!f.dataInicial.isNull() && f.dataFinal < f.dataInicial)
        return FalhaFiltroDevolucao::PeriodoInvertido;
    return FalhaFiltroDevolucao::Nenhuma;
}

// Nenhuma has no text and returns an empty string.
QString MensagemFiltroDevolucao(FalhaFiltroDevolucao falha)
{
    switch (falha) {
    case FalhaFiltroDevolucao::DataObrigatoria:
        return u"Filtro de data é obrigatório!"_s;
    case FalhaFiltroDevolucao::PeriodoInvertido:
        return u"Data Inicial não pode ser maior que a data Final!"_s;
    case FalhaFiltroDevolucao::Nenhuma:
        break;
    }
    return {};
}

// Turns the typed filter into search arguments, where an absent value means no condition. It
// throws when the number, code, series or product is not an integer, so callers must be ready to
// catch.
SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args ParametrosBuscaDevolucao(int company, TipoNotaDevolucao tipo,
                                                           TipoCupomDevolucao tipoCupom,
                                                           const FiltroBuscaDevolucao &f)
{
    SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args p;
    p.PCOD_EMP = company;
    // Branch 0 stands for all branches and leaves the argument unset.
    if (f.filial > 0)
        p.PCOD_DIV = f.filial;
    p.PNUM_DOC = inteiroOpcional(f.numero, u"Número"_s);
    p.PCOD_CLI = inteiroOpcional(f.codigoParceiro, u"Código"_s);
    const std::optional<int> serie = inteiroOpcional(f.serie, u"Série"_s);
    // Going through an integer drops leading zeros and blanks: " 001 " becomes "1". PSERIE stays
    // null when nothing was typed, which is what the searches test.
    if (serie)
        p.PSERIE = QString::number(*serie);
    p.PPROD = inteiroOpcional(f.produto, u"Produto"_s);
    p.PDT_INI = f.dataInicial;
    p.PDT_FIM = f.dataFinal;
    p.PTIPO_EMI = int(tipo);
    // Indexed by the coupon kind (ECF, SAT, NFC-e); cupomDaFlag must understand the same letters.
    static const QString flags[] = {u"E"_s, u"S"_s, u"N"_s};
    if (tipo == TipoNotaDevolucao::Cupom)
        p.PFLAG_CUPOM = flags[int(tipoCupom)];
    return p;
}

// Runs the search and replaces the draft's documents. No value returned means that at least one
// document was found.
std::optional<AvisoDevolucao> BuscaDocumentosDevolucao(db::Database &db, int company,
                                                       DevolucaoRascunho &draft,
                                                       const FiltroBuscaDevolucao &filtro)
{
    db::RowSet rows;
    // The arguments are built inside the try as well, so a mistyped number is reported in the same
    // way as a database failure. In both cases the draft is left as it was.
    try {
        rows = SP_ERP_BUSCA_NOTAS_DEVOLUCAO(
            db, ParametrosBuscaDevolucao(company, draft.tipo, draft.tipoCupom, filtro));
    } catch (const std::exception &e) {
        return AvisoDevolucao{falhaBusca(draft.tipo, draft.tipoCupom) + errorMessage(e), u"E"_s};
    }
    // Cleared once the search has succeeded and before the new rows are added. A search that finds
    // nothing therefore also leaves the draft cleared. The lines below still read draft.tipo and
    // draft.tipoCupom, so limpa() has to keep them.
    draft.limpa();
    for (int i = 0; i < rows.size(); ++i)
        draft.documentos.append(documento(rows, i, draft.tipo));
    if (draft.documentos.isEmpty())
        return AvisoDevolucao{naoEncontrado(draft.tipo, draft.tipoCupom)};
    return std::nullopt;
}

// Reads the preview's items using the keys that documento() stored; the kind comes from the draft,
// so the document must belong to the draft's current search.
db::RowSet ItensDocumentoDevolucao(db::Database &db, const DevolucaoRascunho &draft,
                                   const DocumentoDevolucao &d)
{
    SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO_Args p;
    p.PCOD_EMP = d.campo(u"COD_EMP"_s).toInt();
    p.PCOD_DIV = d.campo(u"COD_DIV"_s).toInt();
    if (draft.tipo == TipoNotaDevolucao::Emitida) {
        p.PNUM_DOC = d.campo(u"COD_LANC"_s).toInt(), p.PTIPO_DOC = 0;
    } else if (draft.tipo == TipoNotaDevolucao::Entrada) {
        p.PNUM_DOC = d.campo(u"LANC"_s).toInt(), p.PTIPO_DOC = 1;
    } else {
        // A coupon's items are read by its order; its number is told for the record.
        p.PNUM_DOC = d.campo(u"NumVenPDV"_s).toString().trimmed().toInt();
        // Coupon kinds follow the two invoice kinds: 2 for ECF, 3 for SAT, 4 for NFC-e.
        p.PTIPO_DOC = 2 + int(draft.tipoCupom);
        p.PCOD_PED = d.campo(u"COD_PED"_s).toInt();
        p.PCOD_CAIXA = d.campo(u"COD_CAIXA"_s).toString();
    }
    return SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO(db, p);
}

// Product data by code, read in one statement. A code without a product is simply absent from the
// result, so callers should look it up with value() and expect an empty map.
QHash<int, QVariantMap> ProdutosDevolucao(db::Database &db, int company, const QSet<int> &codigos)
{
    QHash<int, QVariantMap> produtos;
    // Without codes the list would be "IN ()", which PostgreSQL rejects as a syntax error.
    if (codigos.isEmpty())
        return produtos;
    QVariantList v{company};
    QStringList marcas;
    // One placeholder for each code, after the company's. The set's order is arbitrary, which does
    // not matter because the result is keyed by code.
    for (int c : codigos)
        v << c, marcas << u"?"_s;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID, FATOR, FATORUN, PE_QTD, PE_UNID,"
                          " PESO_BRUTO, PESO_LIQ FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN ("_s +
                              marcas.join(u',') + u")"_s,
                          v);
    const db::RowSet rows = db::RowSet::fromQuery(q);
    for (int r = 0; r < rows.size(); ++r) {
        QVariantMap p;
        for (int c = 0; c < rows.columns.size(); ++c)
            p.insert(rows.columns[c], rows.rows[r][c]);
        p[u"DESCRICAO"_s] = p.value(u"DESCRICAO"_s).toString().trimmed();
        // The key is the first column, so COD_PROD must remain the first one selected.
        produtos.insert(rows.rows[r][0].toInt(), p);
    }
    return produtos;
}

// The partner is a supplier for entries and a customer otherwise. No value means the lookup found
// nobody; a partner with a blank name gives an empty string instead, so the two cases stay
// distinct.
std::optional<QString> NomeParceiroDevolucao(db::Database &db, int company,
                                             TipoNotaDevolucao tipo, int codigo)
{
    const std::optional<QString> nome = tipo == TipoNotaDevolucao::Entrada
                                            ? app::FantasiaFornecedor(db, company, codigo)
                                            : app::NomeFantasiaCliente(db, company, codigo);
    if (!nome)
        return std::nullopt;
    return nome->trimmed();
}

// The choice between supplier and customer mirrors the one in NomeParceiroDevolucao, so the
// message names the kind of partner that was looked up.
QString MensagemParceiroNaoEncontrado(TipoNotaDevolucao tipo)
{
    return tipo == TipoNotaDevolucao::Entrada ? u"Fornecedor não encontrado."_s
                                              : u"Cliente não encontrado."_s;
}

} // namespace tarvo::invoicing
