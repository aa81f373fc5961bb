#include "invoicing/return_quantities.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "invoicing/nota_por_numero.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// "SELECT <selecao> FROM <antes>… WHERE …": the returns not cancelled that refer to the
// document, one statement for each way a reference names it (two for ECF coupons, one
// otherwise); no return is in two of them. Invoices' references are read by the document they
// refer to, the return's branch an expression on PostgreSQL (db::columnLeadingNoIndex): never
// analysed, it took their key, led by the company and branch, for as good and read all of the
// branch's returns for each document.
QStringList devolucoesDoDocumento(const db::Database &db, TipoNotaDevolucao tipo,
                                  TipoCupomDevolucao tipoCupom, const ReferenciaDocumento &doc,
                                  const QString &selecao, const QString &antes)
{
    QStringList devolucoes;
    if (tipo == TipoNotaDevolucao::Cupom && tipoCupom == TipoCupomDevolucao::ECF) {
        // An ECF return names the register and the coupon: the sale's whole NUMVENPDV, as the
        // return wizard writes it, or the number typed, the part before its "-" (the capture
        // writes "<number>-<register>"). Each is one key of the index of the register's
        // coupons: matched by the pattern alone, every reference of the branch (SQLite) or of
        // the register (PostgreSQL) was read for each line of each coupon.
        const QString referencias = u"SELECT "_s + selecao + u" FROM "_s + antes +
                                    u"NF_LANC_CUPOM_REF R WHERE R.COD_EMP = %1 AND"
                                    " R.COD_DIV = %2 AND R.COD_ECF = %3 AND R.NUM_CUPOM = "_s;
        const QString numero = u"RTRIM(RTRIM(TRIM(%4), '0123456789'), '-')"_s;
        devolucoes << referencias + u"%4"_s
                   << referencias + numero + u" AND "_s + numero +
                          u" <> %4 AND %4 LIKE TRIM(R.NUM_CUPOM) || '-%'"_s;
    } else {
        // A SAT coupon's number is text; the reference keeps it as a number.
        const QString numero =
            tipo == TipoNotaDevolucao::Cupom && tipoCupom == TipoCupomDevolucao::SAT
                ? u"CAST(R.NF_REF AS VARCHAR(12)) = TRIM(%4)"_s
                : u"R.NF_REF = %4"_s;
        QString devolucao = u"SELECT "_s + selecao + u" FROM "_s + antes +
                            u"NF_LANC_DEVOL_REF R WHERE R.COD_EMP = %1 AND "_s +
                            db::columnLeadingNoIndex(db, u"R.COD_DIV"_s) +
                            u" = %2 AND R.COD_DIV_REF = %2 AND R.COD_LANC_REF = %3 AND "_s + numero;
        devolucao += tipo == TipoNotaDevolucao::Entrada ? u" AND R.TIPO_REF = '1'"_s
                                                        : u" AND R.TIPO_REF = '0'"_s;
        // Coupons share the reference kind of issued invoices; their access key tells them
        // apart.
        if (tipo == TipoNotaDevolucao::Cupom)
            devolucao += u" AND R.NFE_CHAVEACESSO_REF = %5"_s;
        devolucoes << devolucao;
    }
    for (QString &devolucao : devolucoes) {
        // Each return's invoice by its key (a return is issued by the branch of the documents it
        // refers to): joined, PostgreSQL never analysed read the branch's invoices for each one.
        devolucao += u" AND "_s + NotaVivaDoVinculo(db, u"R"_s, u"COD_DIV"_s);
        devolucao = devolucao.arg(doc.empresa, doc.filial, doc.chave, doc.numero);
        // The access key's placeholder exists only for coupons.
        if (tipo == TipoNotaDevolucao::Cupom && devolucao.contains(u"%5"_s))
            devolucao = devolucao.arg(doc.chaveAcesso.isEmpty() ? u"''"_s : doc.chaveAcesso);
    }
    return devolucoes;
}

} // namespace

QString DevolvidoDoProduto(const db::Database &db, TipoNotaDevolucao tipo,
                           TipoCupomDevolucao tipoCupom, const ReferenciaDocumento &doc,
                           const QString &produto)
{
    // Each return's lines of the product by its key, summed over the returns: as a condition on
    // the items (their entry among the returns'), PostgreSQL never analysed read all of the
    // branch's invoice items for each line of each document.
    const QString doProduto = u"SUM((SELECT SUM(RI.QTD) FROM NF_LANC_ITEM RI"
                              " WHERE RI.COD_EMP = R.COD_EMP AND RI.COD_DIV = R.COD_DIV"
                              " AND RI.COD_LANC = R.COD_LANC AND TRIM(RI.PRODUTO) = TRIM("_s +
                              produto + u")))"_s;
    QStringList somas;
    for (const QString &devolucoes : devolucoesDoDocumento(db, tipo, tipoCupom, doc, doProduto, {}))
        somas << u"COALESCE(("_s + devolucoes + u"), 0)"_s;
    return somas.size() == 1 ? somas.first() : u"("_s + somas.join(u" + "_s) + u")"_s;
}

QHash<QString, double> QuantidadesDevolvidas(db::Database &db, TipoNotaDevolucao tipo,
                                             TipoCupomDevolucao tipoCupom,
                                             const DocumentoDevolucao &doc)
{
    // The document's values once, as a one-row table the condition names as often as it needs.
    const bool numeroTexto = tipo == TipoNotaDevolucao::Cupom && tipoCupom != TipoCupomDevolucao::NFCe;
    const bool ecf = tipo == TipoNotaDevolucao::Cupom && tipoCupom == TipoCupomDevolucao::ECF;
    const QString chave = tipo == TipoNotaDevolucao::Emitida   ? u"COD_LANC"_s
                          : tipo == TipoNotaDevolucao::Entrada ? u"LANC"_s
                          : ecf                                ? u"COD_CAIXA_PED"_s
                                                               : u"COD_PED"_s;
    const QString numero = tipo == TipoNotaDevolucao::Emitida   ? u"NF"_s
                           : tipo == TipoNotaDevolucao::Entrada ? u"DOC"_s
                           : ecf                                ? u"NUMVENPDV"_s
                                                                : u"NumVenPDV"_s;
    const ReferenciaDocumento ref{u"DOC.E"_s, u"DOC.F"_s, u"DOC.C"_s, u"DOC.N"_s, u"DOC.K"_s};
    const QString valores =
        u"(SELECT CAST(? AS INTEGER) AS E, CAST(? AS INTEGER) AS F, CAST(? AS INTEGER) AS C,"
        " CAST(? AS "_s +
        (numeroTexto ? u"VARCHAR(20)"_s : u"INTEGER"_s) + u") AS N, CAST(? AS VARCHAR(44)) AS K) DOC, "_s;
    const QStringList devolucoes =
        devolucoesDoDocumento(db, tipo, tipoCupom, ref, u"R.COD_LANC"_s, valores);
    QVariantList valoresDoDocumento;
    for (qsizetype i = 0; i < devolucoes.size(); ++i)
        valoresDoDocumento << doc.campo(u"COD_EMP"_s) << doc.campo(u"COD_DIV"_s) << doc.campo(chave)
                           << (numeroTexto ? QVariant(doc.campo(numero).toString().trimmed())
                                           : doc.campo(numero))
                           << doc.campo(u"CHAVE_ACESSO"_s).toString();
    QSqlQuery r = db.exec(devolucoes.join(u" UNION ALL "_s), valoresDoDocumento);
    // Then their items, by key.
    QVariantList v{doc.campo(u"COD_EMP"_s), doc.campo(u"COD_DIV"_s)};
    QStringList marcas;
    while (r.next())
        v << r.value(0), marcas << u"?"_s;
    QHash<QString, double> devolvidos;
    if (marcas.isEmpty())
        return devolvidos;
    QSqlQuery q = db.exec(u"SELECT TRIM(RI.PRODUTO), SUM(RI.QTD) FROM NF_LANC_ITEM RI"
                          " WHERE RI.COD_EMP = ? AND RI.COD_DIV = ? AND RI.COD_LANC IN ("_s +
                              marcas.join(u',') + u") GROUP BY TRIM(RI.PRODUTO)"_s,
                          v);
    while (q.next())
        // Three decimals, as the quantities are kept: SQLite's sum is a double with its noise.
        devolvidos.insert(q.value(0).toString().trimmed(),
                          ArredondaValor(q.value(1).toDouble(), 3));
    return devolvidos;
}

} // namespace tarvo::invoicing
