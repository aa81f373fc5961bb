#include "invoicing/return_quantities.h"

#include "framework/db/database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

QString DevolvidosDoDocumento(TipoNotaDevolucao tipo, TipoCupomDevolucao tipoCupom,
                              const ReferenciaDocumento &doc)
{
    const QString itensNaoCancelados =
        u" INNER JOIN NF_LANC RL ON RL.COD_EMP = R.COD_EMP AND RL.COD_DIV = R.COD_DIV"
        " AND RL.COD_LANC = R.COD_LANC"
        " INNER JOIN NF_LANC_ITEM RI ON RI.COD_EMP = R.COD_EMP AND RI.COD_DIV = R.COD_DIV"
        " AND RI.COD_LANC = R.COD_LANC"_s;
    if (tipo == TipoNotaDevolucao::Cupom && tipoCupom == TipoCupomDevolucao::ECF) {
        // An ECF return names the register and the coupon number (the part of NUMVENPDV
        // before its "-").
        return u" FROM NF_LANC_CUPOM_REF R"_s + itensNaoCancelados +
               u" WHERE R.COD_EMP = %1 AND R.COD_DIV = %2 AND R.COD_ECF = %3"
               " AND (R.NUM_CUPOM = %4 OR %4 LIKE TRIM(R.NUM_CUPOM) || '-%')"
               " AND COALESCE(RL.FLAG, '') <> 'C'"_s.arg(doc.empresa, doc.filial, doc.chave,
                                                        doc.numero);
    }
    // A SAT coupon's number is text; the reference keeps it as a number.
    const QString numero = tipo == TipoNotaDevolucao::Cupom && tipoCupom == TipoCupomDevolucao::SAT
                               ? u"CAST(R.NF_REF AS VARCHAR(12)) = TRIM(%4)"_s
                               : u"R.NF_REF = %4"_s;
    QString sql = u" FROM NF_LANC_DEVOL_REF R"_s + itensNaoCancelados +
                  (u" WHERE R.COD_EMP = %1 AND R.COD_DIV_REF = %2 AND R.COD_LANC_REF = %3 AND "_s +
                   numero + u" AND COALESCE(RL.FLAG, '') <> 'C'"_s)
                      .arg(doc.empresa, doc.filial, doc.chave, doc.numero);
    sql += tipo == TipoNotaDevolucao::Entrada ? u" AND R.TIPO_REF = '1'"_s
                                              : u" AND R.TIPO_REF = '0'"_s;
    // Coupons share the reference kind of issued invoices; their access key tells them apart.
    if (tipo == TipoNotaDevolucao::Cupom)
        sql += u" AND R.NFE_CHAVEACESSO_REF = %1"_s.arg(doc.chaveAcesso);
    return sql;
}

QHash<QString, double> QuantidadesDevolvidas(db::Database &db, TipoNotaDevolucao tipo,
                                             TipoCupomDevolucao tipoCupom,
                                             const ReferenciaDocumento &doc,
                                             const QVariantList &valores)
{
    QSqlQuery q = db.exec(u"SELECT TRIM(RI.PRODUTO), SUM(RI.QTD)"_s +
                              DevolvidosDoDocumento(tipo, tipoCupom, doc) +
                              u" GROUP BY TRIM(RI.PRODUTO)"_s,
                          valores);
    QHash<QString, double> devolvidos;
    while (q.next())
        devolvidos.insert(q.value(0).toString().trimmed(), q.value(1).toDouble());
    return devolvidos;
}

} // namespace tarvo::invoicing
