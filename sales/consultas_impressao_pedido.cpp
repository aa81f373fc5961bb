#include "sales/consultas_impressao_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"

#include <QSqlQuery>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace tarvo::sales {

logistics::PesosPedido ConsultaPesoPedidoOuNF(db::Database &db, int company, int branch,
                                              const QString &serie, const QString &especie,
                                              int numero)
{
    return logistics::ConsultaPesoLiqEBrutoPorPedidoOuNF(db, company, branch, numero, especie,
                                                         serie.trimmed().toInt());
}

QList<ParcelaTitulo> ConsultaParcelasTitulo(db::Database &db, int company, int branch, bool todas,
                                            const QString &serie, const QString &tipo, int titulo)
{
    QSqlQuery q = db.exec(
        u"SELECT PAR.DT_VECTO, PAR.VR_PAR, PAR.PARCELA FROM CR_TITULO TIT"
        " INNER JOIN CR_PARCELAS PAR ON (PAR.COD_EMP = TIT.COD_EMP AND PAR.COD_DIV = TIT.COD_DIV"
        " AND PAR.TITULO = TIT.TITULO AND PAR.TIPO = TIT.TIPO AND PAR.SERIE = TIT.SERIE)"
        " WHERE TIT.COD_EMP = ? AND TIT.COD_DIV = ? AND TIT.TITULO = ? AND TIT.TIPO = ?"
        " AND TIT.SERIE = ? ORDER BY PAR.DT_VECTO, PAR.PARCELA"_s +
            (todas ? QString() : u" LIMIT 3"_s),
        {company, branch, titulo, tipo.trimmed(), serie.trimmed()});
    QList<ParcelaTitulo> parcelas;
    while (q.next())
        parcelas.append({q.value(0).toDate(), ArredondaValor(q.value(1).toDouble(), 2),
                         q.value(2).toInt()});
    return parcelas;
}

namespace {

QString ordemItens20(int ordem, const QString &collate)
{
    switch (ordem) {
    case 0:
        return u" ORDER BY PROD.COD_SET, PROD.DESCRICAO%1, IT.ITEM"_s.arg(collate);
    case 1:
        return u" ORDER BY PROD.CLASSE, PROD.DESCRICAO%1, IT.ITEM"_s.arg(collate);
    case 2:
        return u" ORDER BY IT.ITEM"_s;
    case 3:
        return u" ORDER BY PROD.DESCRICAO%1, IT.ITEM"_s.arg(collate);
    default:
        return u" ORDER BY IT.ITEM"_s;
    }
}

const QStringList colunas20 = {u"ITEM"_s,
                               u"SETOR_ABREV"_s,
                               u"COD_PROD"_s,
                               u"DESCR_PROD"_s,
                               u"UNID"_s,
                               u"QTD"_s,
                               u"VR_UNIT"_s,
                               u"VR_TOTAL"_s,
                               u"PEQ"_s,
                               u"PEU"_s,
                               u"FCQ"_s,
                               u"FCU"_s,
                               u"PEQTD"_s,
                               u"PE_UNID"_s,
                               u"FATOR"_s,
                               u"FATORUN"_s,
                               u"PERC_TOLERANCIA_FC"_s,
                               u"PESO_BRUTO"_s,
                               u"VR_PED"_s,
                               u"VR_CUS"_s};

db::RowSet itensNaoCancelados(db::Database &db, int company, int order, int ordem)
{
    QSqlQuery q = db.exec(
        u"SELECT IT.ITEM, ST.SETOR_ABREV, IT.COD_PROD, PROD.DESCRICAO,"
        " COALESCE(NULLIF(TRIM(IT.UNID), ''), PROD.UNID), IT.QTD, IT.VR_UNIT, IT.VR_TOTAL,"
        " IT.PE_QTD, IT.PE_UND, IT.FATOR_QTD, IT.FATOR_UND, PROD.PE_QTD, PROD.PE_UNID,"
        " PROD.FATOR, PROD.FATORUN, PROD.PERC_TOLERANCIA_FC, PROD.PESO_BRUTO, PED.VR_PEDIDO,"
        " PED.VR_CUSTO"
        " FROM PV_PED_ITEM IT"
        " INNER JOIN PV_PEDIDO PED ON PED.COD_EMP = IT.COD_EMP AND PED.COD_PED = IT.COD_PED"
        " INNER JOIN CE_PRODUTOS PROD ON PROD.COD_EMP = IT.COD_EMP"
        " AND PROD.COD_PROD = "_s +
            db.dialect().integerCode(u"IT.COD_PROD"_s) +
            u" LEFT JOIN CE_SETORESTOQUE ST ON ST.COD_EMP = PROD.COD_EMP AND ST.COD_SET = "
            u"PROD.COD_SET"
            " WHERE IT.COD_EMP = ? AND IT.COD_PED = ? AND COALESCE(IT.CANCELADO, 'N') <> 'S'"_s +
            ordemItens20(ordem, db::textCollationClause(db.engine())),
        {company, order});
    db::RowSet r = db::RowSet::fromQuery(q);
    r.columns = colunas20;
    return r;
}

} // namespace

db::RowSet ConsultaItensImpressaoPedido20(db::Database &db, int company, int order, int bonificacao,
                                          int ordem)
{
    db::RowSet pedido = itensNaoCancelados(db, company, order, ordem);
    db::RowSet bonus;
    if (bonificacao > 0)
        bonus = itensNaoCancelados(db, company, bonificacao, ordem);
    const qsizetype cProd = pedido.columnIndex(u"COD_PROD"_s);
    const qsizetype cQtd = pedido.columnIndex(u"QTD"_s);
    // The bonus goods of each product, given with the first line that sells it.
    std::map<QString, double> bonificado;
    for (const QVariantList &b : bonus.rows)
        bonificado[b[cProd].toString().trimmed()] += b[cQtd].toDouble();

    db::RowSet out;
    out.columns = colunas20;
    out.columns << u"DESC_IT"_s << u"VR_UNIT_AJ"_s << u"VR_TOTAL_AJ"_s;
    const qsizetype cUnit = pedido.columnIndex(u"VR_UNIT"_s);
    const qsizetype cTotal = pedido.columnIndex(u"VR_TOTAL"_s);
    const qsizetype cVrPed = pedido.columnIndex(u"VR_PED"_s);
    const qsizetype cVrCus = pedido.columnIndex(u"VR_CUS"_s);
    for (QVariantList linha : pedido.rows) {
        const auto b = bonificado.find(linha[cProd].toString().trimmed());
        double qtd = linha[cQtd].toDouble();
        if (b != bonificado.end()) {
            qtd = ArredondaValor(qtd + b->second, 4);
            bonificado.erase(b);
        }
        const double unit = linha[cUnit].toDouble();
        const double total = ArredondaValor(linha[cTotal].toDouble(), 2);
        const double unitAj = qtd != 0 ? ArredondaValor(total / qtd, 4) : unit;
        linha[cQtd] = qtd;
        linha << (unit > 0 ? ArredondaValor((1 - unitAj / unit) * 100, 2) : 0.0) << unitAj << total;
        out.rows.append(linha);
    }
    for (QVariantList linha : bonus.rows) {
        if (!bonificado.count(linha[cProd].toString().trimmed()))
            continue;
        if (!pedido.isEmpty()) {
            linha[cVrPed] = pedido.rows.first()[cVrPed];
            linha[cVrCus] = pedido.rows.first()[cVrCus];
        }
        linha << 100.0 << 0.0 << 0.0;
        out.rows.append(linha);
    }
    return out;
}

db::RowSet PRC_ERP_IMP_PED_20(db::Database &db, int PCOD_EMP, int PCOD_PED, int PCOD_PED_BON,
                              int PORDEM)
{
    return ConsultaItensImpressaoPedido20(db, PCOD_EMP, PCOD_PED, PCOD_PED_BON, PORDEM);
}

} // namespace tarvo::sales
