#include "sales/pesquisa_historico_kit.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

QString texto(const char *t)
{
    return QString::fromUtf8(t);
}

// "(?,?,…)" for the values, appended to params.
QString lista(const QVariantList &valores, QVariantList &params)
{
    QStringList marcas;
    for (const QVariant &v : valores) {
        marcas << QStringLiteral("?");
        params << v.toInt();
    }
    return QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
}

double dinheiro(double v)
{
    return ArredondaValor(v, 4);
}

} // namespace

QString ConfereFiltroHistoricoKit(const FiltroHistoricoKit &f)
{
    if (f.filiais.isEmpty())
        return texto("Deve selecionar ao menos uma Filial para realizar a pesquisa!");
    if (f.tiposMovimento.isEmpty())
        return texto("Deve selecionar ao menos um Tipo de Movimento para realizar a pesquisa!");
    if (!f.inicio.isValid())
        return texto("Deve informar a Data Inicial para realizar a pesquisa!");
    if (!f.fim.isValid())
        return texto("Deve informar a Data Final para realizar a pesquisa!");
    if (f.fim < f.inicio)
        return texto("A data inicial é maior que a final");
    if (f.vendedores.isEmpty())
        return texto("Deve selecionar ao menos um Vendedor para realizar a pesquisa!");
    if (f.pedidoAte < f.pedidoDe)
        return texto("Pedido inicial menor que o pedido final!");
    return {};
}

db::RowSet PesquisaHistoricoKit(db::Database &db, const FiltroHistoricoKit &f)
{
    const QString recusa = ConfereFiltroHistoricoKit(f);
    if (!recusa.isEmpty())
        throw Error(recusa);
    QVariantList params{f.priceList.trimmed(), f.filialEmissao, f.company};
    QString sql = QStringLiteral(
        "SELECT P.COD_PED, K.NUM_COMP, K.DESCRICAO_COMP, P.COD_CLI, C.RAZAO_SOCIAL, K.QTD_COMP,"
        " I.COD_PROD, PR.UNID, PR.DESCRICAO, I.QTD_PROD, I.VR_VENDA AS VR_VENDA_ANTERIOR,"
        " LI.VR_VENDA, PR.PESO_BRUTO, EF.ESTOQUE, PR.FATOR, PR.FATORUN, PR.FAT_OBRGMULTUNDSAUX,"
        " PR.PERC_TOLERANCIA_FC, PR.PE_QTD, PR.PE_UNID, I.EMB"
        " FROM PV_PED_KIT K"
        " INNER JOIN PV_PEDIDO P ON P.COD_EMP = K.COD_EMP AND P.COD_PED = K.COD_PED"
        " INNER JOIN PV_PED_KIT_ITEM I ON I.COD_EMP = K.COD_EMP AND I.COD_PED = K.COD_PED"
        " AND I.NUM_COMP = K.NUM_COMP"
        " INNER JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = I.COD_PROD"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN VD_LISTAPRECO_ITEM LI ON LI.COD_EMP = I.COD_EMP AND LI.COD_PROD = I.COD_PROD"
        " AND LI.COD_LSTPRC = ?"
        " LEFT JOIN CE_ESTOQUEFILIAL EF ON EF.COD_EMP = I.COD_EMP AND EF.COD_PROD = I.COD_PROD"
        " AND EF.COD_FIL = ?"
        " WHERE K.COD_EMP = ?");
    sql += QStringLiteral(" AND P.COD_DIV IN ") + lista(f.filiais, params);
    sql += QStringLiteral(" AND P.TIPO_MOVTO IN ") + lista(f.tiposMovimento, params);
    sql += QStringLiteral(" AND P.COD_VEND IN ") + lista(f.vendedores, params);
    // Whole days: from the first day's start to the day after the last.
    sql += QStringLiteral(" AND P.DATA >= ? AND P.DATA < ?");
    params << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
    if (f.cliente > 0) {
        sql += QStringLiteral(" AND P.COD_CLI = ?");
        params << f.cliente;
    }
    if (f.pedidoDe > 0 || f.pedidoAte > 0) {
        sql += QStringLiteral(" AND P.COD_PED BETWEEN ? AND ?");
        params << f.pedidoDe << f.pedidoAte;
    }
    if (!f.descricao.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND UPPER(K.DESCRICAO_COMP)") + db::likeOperator();
        params << db::likeContains(f.descricao.trimmed().toUpper());
    }
    sql += QStringLiteral(" ORDER BY P.COD_PED, K.NUM_COMP, I.ITEM");
    QSqlQuery q = db.exec(sql, params);

    db::RowSet rows;
    rows.columns = {QStringLiteral("CH"),
                    QStringLiteral("EX"),
                    QStringLiteral("COD_PED"),
                    QStringLiteral("NUM_COMP"),
                    QStringLiteral("DESCRICAO_COMP"),
                    QStringLiteral("COD_CLI"),
                    QStringLiteral("RAZAO_SOCIAL"),
                    QStringLiteral("QTD_COMP"),
                    QStringLiteral("COD_PROD"),
                    QStringLiteral("UNID"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("QTD_PROD"),
                    QStringLiteral("VR_VENDA_ANTERIOR"),
                    QStringLiteral("VR_TOTAL_ANTERIOR"),
                    QStringLiteral("VR_VENDA"),
                    QStringLiteral("VR_TOTAL"),
                    QStringLiteral("PESO_BRUTO"),
                    QStringLiteral("PESO_TOTAL"),
                    QStringLiteral("SALDO_ESTOQUE"),
                    QStringLiteral("FATOR"),
                    QStringLiteral("FATORUN"),
                    QStringLiteral("FAT_OBRGMULTUNDSAUX"),
                    QStringLiteral("PERC_TOLERANCIA_FC"),
                    QStringLiteral("PE_QTD"),
                    QStringLiteral("PE_UNID"),
                    QStringLiteral("EMB")};
    while (q.next()) {
        const double qtd = q.value(9).toDouble();
        const double anterior = q.value(10).toDouble();
        const double atual = q.value(11).toDouble();
        const double peso = q.value(12).toDouble();
        rows.rows.append(QVariantList{QStringLiteral("N"),
                                      QString(),
                                      q.value(0),
                                      q.value(1),
                                      q.value(2).toString().trimmed(),
                                      q.value(3),
                                      q.value(4).toString().trimmed(),
                                      q.value(5),
                                      q.value(6),
                                      q.value(7).toString().trimmed(),
                                      q.value(8).toString().trimmed(),
                                      qtd,
                                      dinheiro(anterior),
                                      dinheiro(qtd * anterior),
                                      dinheiro(atual),
                                      dinheiro(qtd * atual),
                                      peso,
                                      qtd * peso,
                                      q.value(13).toDouble(),
                                      q.value(14).toDouble(),
                                      q.value(15).toString().trimmed(),
                                      q.value(16).toString().trimmed(),
                                      q.value(17).toDouble(),
                                      q.value(18).toDouble(),
                                      q.value(19).toString().trimmed(),
                                      q.value(20).toString().trimmed()});
    }
    return rows;
}

db::RowSet PRC_ERP_PESQUISA_HISTORICO_KIT(db::Database &db,
                                          const PRC_ERP_PESQUISA_HISTORICO_KIT_Args &args)
{
    FiltroHistoricoKit f;
    f.company = args.PCOD_EMP;
    f.filialEmissao = args.PCOD_DIV_EMISSAO;
    f.priceList = args.PCOD_LSTPRC;
    // The ticked codes come as lists of values, never as SQL text.
    f.filiais = args.PCOD_DIV_FILTRO;
    f.tiposMovimento = args.PTIPO_MOVTO;
    f.vendedores = args.PCOD_VEND;
    f.inicio = args.PDATA_INI;
    f.fim = args.PDATA_FIN;
    f.cliente = args.PCOD_CLI;
    f.pedidoDe = args.PPED_DE;
    f.pedidoAte = args.PPED_ATE;
    f.descricao = args.PDESC_COMP;
    return PesquisaHistoricoKit(db, f);
}

} // namespace tarvo::sales
