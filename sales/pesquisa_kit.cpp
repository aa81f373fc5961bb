#include "sales/pesquisa_kit.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/text_collation.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

db::RowSet PesquisaKit(db::Database &db, const FiltroKit &f)
{
    QVariantList params{f.priceList.trimmed(), f.branch, f.company};
    QString sql =
        u"SELECT K.COD_PROD, K.DESCRICAO, A.COD_COMPONENTE, C.DESCRICAO, C.UNID, EF.ESTOQUE,"
        " A.QTD_COMPONENTE, A.VR_VENDA, LI.VR_VENDA, C.PESO_BRUTO, C.FATOR, C.FATORUN,"
        " C.FAT_OBRGMULTUNDSAUX, C.PERC_TOLERANCIA_FC, C.PE_QTD, C.PE_UNID"
        " FROM CE_ARVOREPRODUTOS A"
        " INNER JOIN CE_PRODUTOS K ON K.COD_EMP = A.COD_EMP AND K.COD_PROD = A.COD_PROD"
        " INNER JOIN CE_PRODUTOS C ON C.COD_EMP = A.COD_EMP AND C.COD_PROD = A.COD_COMPONENTE"
        " LEFT JOIN VD_LISTAPRECO_ITEM LI ON LI.COD_EMP = A.COD_EMP"
        " AND LI.COD_PROD = A.COD_COMPONENTE AND LI.COD_LSTPRC = ?"
        " LEFT JOIN CE_ESTOQUEFILIAL EF ON EF.COD_EMP = A.COD_EMP"
        " AND EF.COD_PROD = A.COD_COMPONENTE AND EF.COD_FIL = ?"
        " WHERE A.COD_EMP = ?"_s;
    if (!f.descricao.trimmed().isEmpty())
        sql += u" AND "_s + db::likeFolded(db.dialect(), u"K.DESCRICAO"_s,
                                           db::likeContains(f.descricao.trimmed()), params);
    sql += u" ORDER BY K.DESCRICAO"_s + db::textCollationClause(db.engine()) +
           u", A.COD_PROD, A.COD_COMPONENTE"_s;
    QSqlQuery q = db.exec(sql, params);

    db::RowSet rows;
    rows.columns = {u"CH"_s,
                    u"EX"_s,
                    u"COD_PROD"_s,
                    u"DESCRICAO_KIT"_s,
                    u"COD_COMPONENTE"_s,
                    u"DESCRICAO_COMP"_s,
                    u"UNID"_s,
                    u"SALDO_ESTOQUE"_s,
                    u"QTD_COMPONENTE"_s,
                    u"VR_VENDA_ORIG"_s,
                    u"VR_VENDA_ORIG_TOTAL"_s,
                    u"VR_VENDA"_s,
                    u"VR_TOTAL"_s,
                    u"PESO_BRUTO"_s,
                    u"PESO_TOTAL"_s,
                    u"FATOR"_s,
                    u"FATORUN"_s,
                    u"FAT_OBRGMULTUNDSAUX"_s,
                    u"PERC_TOLERANCIA_FC"_s,
                    u"PE_QTD"_s,
                    u"PE_UNID"_s};
    const auto dinheiro = [](double v) { return ArredondaValor(v, 4); };
    while (q.next()) {
        const double qtd = q.value(6).toDouble();
        const double anterior = q.value(7).toDouble();
        const double atual = q.value(8).toDouble();
        const double peso = q.value(9).toDouble();
        rows.rows.append(QVariantList{u"N"_s,
                                      QString(),
                                      q.value(0).toInt(),
                                      q.value(1).toString().trimmed(),
                                      q.value(2).toInt(),
                                      q.value(3).toString().trimmed(),
                                      q.value(4).toString().trimmed(),
                                      q.value(5).toDouble(),
                                      qtd,
                                      dinheiro(anterior),
                                      dinheiro(qtd * anterior),
                                      dinheiro(atual),
                                      dinheiro(qtd * atual),
                                      peso,
                                      qtd * peso,
                                      q.value(10).toDouble(),
                                      q.value(11).toString().trimmed(),
                                      q.value(12).toString().trimmed(),
                                      q.value(13).toDouble(),
                                      q.value(14).toDouble(),
                                      q.value(15).toString().trimmed()});
    }
    return rows;
}

db::RowSet PRC_ERP_PESQUISA_KIT(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC,
                                int PCOD_DIV, const QString &PFILTRO_DESC)
{
    FiltroKit f;
    f.company = PCOD_EMP;
    f.priceList = PCOD_LSTPRC;
    f.branch = PCOD_DIV;
    f.descricao = PFILTRO_DESC;
    return PesquisaKit(db, f);
}

} // namespace tarvo::sales
