/*
 * Reads one production order with the products it makes and their inputs, and lays it out as a
 * printed order. PRC_ERP_PCP_OP returns flat joined rows in which the order's and the product's
 * data repeat on each input line; ImprimeOrdemProducao works from those rows alone and does not
 * touch the database. The two meet through column names, so a field named in a band must also be
 * named in the row set. The print also relies on the query's sort, which brings each product's
 * inputs together.
 */
#include "production/relatorio_ordem_producao.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::production {

// PCP_OP_ELAB and PCP_OP_ITEM are inner joins, so a product without inputs gives no row. Product
// and branch names are left joins: a missing name leaves a null and the row stays.
db::RowSet PRC_ERP_PCP_OP(db::Database &db, int PCOD_EMP, int PCOD_OP)
{
    QSqlQuery q = db.exec(
        u"SELECT O.COD_DIV, O.COD_OP, O.DESC_OP, E.COD_PROD, PE.DESCRICAO, E.QTD, I.COD_PROD,"
        " I.QTD, PI.DESCRICAO, D.RAZAO_SOCIAL FROM PCP_OP O JOIN PCP_OP_ELAB E ON E.COD_EMP ="
        " O.COD_EMP AND E.COD_OP = O.COD_OP JOIN PCP_OP_ITEM I ON I.COD_EMP = E.COD_EMP AND"
        " I.COD_OP = E.COD_OP AND I.COD_ELAB = E.COD_PROD LEFT JOIN CE_PRODUTOS PE ON PE.COD_EMP"
        " = E.COD_EMP AND PE.COD_PROD = E.COD_PROD LEFT JOIN CE_PRODUTOS PI ON PI.COD_EMP ="
        " I.COD_EMP AND PI.COD_PROD = I.COD_PROD LEFT JOIN TDIVISAO D ON D.COD_EMP = O.COD_EMP"
        " AND D.COD_DIV = O.COD_DIV WHERE O.COD_EMP = ? AND O.COD_OP = ? ORDER BY E.COD_PROD,"
        " PI.DESCRICAO, I.COD_PROD"_s,
        {PCOD_EMP, PCOD_OP});
    db::RowSet r;
    // Names go by position in the SELECT list, where COD_PROD, QTD and DESCRICAO each come twice:
    // index 3 (E.COD_PROD) becomes COD_ELAB, index 6 (I.COD_PROD) becomes COD_ITEM. A column added
    // to one list needs the same place in the other.
    r.columns = QStringList{u"COD_DIV"_s,   u"COD_OP"_s,      u"DESC_OP"_s,  u"COD_ELAB"_s,
                            u"DESC_ELAB"_s, u"QTD_ELAB"_s,    u"COD_ITEM"_s, u"QTD_ITENS"_s,
                            u"DESC_ITEM"_s, u"razao_social"_s};
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < int(r.columns.size()); ++i)
            linha << q.value(i);
        r.rows << linha;
    }
    return r;
}

report::Document ImprimeOrdemProducao(const db::RowSet &linhas, int codOp, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    // The branch's name keeps the routine's lower-case column name.
    const auto primeira = [&linhas](const QString &coluna) {
        // With no rows or no such column the loop falls through to the empty string, so the header
        // prints its labels with nothing after them.
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            if (!linhas.rows.isEmpty() &&
                linhas.columns.at(c).compare(coluna, Qt::CaseInsensitive) == 0)
                return linhas.rows.front().value(c).toString().trimmed();
        return QString();
    };
    r.pageHeader()
        .text(0, 0, u":: ERP - Tarvo ::"_s, report::reportFont(9, true))
        .pageNumber(largura - 75, 0, 75, u"Página            : %1"_s, report::Align::Left, normal)
        .text(largura - 75, 4,
              u"Data/Hora Emissão : "_s + e.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), normal)
        .text(0, 9, u":: PCP - Ordem de Produção ::"_s, report::reportFont(11, true),
              report::Align::Center, largura)
        .text(largura - 75, 15, u"Usuário Emissão   : "_s + e.usuario, normal)
        .text(0, 20, u"Filial            : "_s + primeira(u"razao_social"_s), normal)
        .text(0, 24,
              (u"Ordem de Produção : "_s + QString::number(codOp) + u" "_s + primeira(u"DESC_OP"_s))
                  .trimmed(),
              normal)
        .line(0, 29, largura, 29)
        .text(0, 30, u"Produto Elaborado"_s, negrito)
        .text(largura - 40, 30, u"Quantidade"_s, negrito, report::Align::Right, 40)
        .line(0, 34.5, largura, 34.5)
        .height(35.5);
    // Needs rows with the same COD_ELAB next to each other, as ORDER BY E.COD_PROD leaves them.
    r.setGroup(u"COD_ELAB"_s).newPagePerGroup = true;
    r.groupHeader()
        .height(10)
        .field(0, 0.5, 14, u"COD_ELAB"_s, QString(), report::Align::Right, negrito)
        .field(17, 0.5, 120, u"DESC_ELAB"_s, QString(), report::Align::Left, negrito)
        .field(largura - 40, 0.5, 40, u"QTD_ELAB"_s, kQtd, report::Align::Right, negrito)
        .text(8, 5.5, u"Itens"_s, negrito);
    r.detail()
        .height(4.5)
        .field(8, 0.5, 14, u"COD_ITEM"_s, QString(), report::Align::Right, normal)
        .field(25, 0.5, 110, u"DESC_ITEM"_s, QString(), report::Align::Left, normal)
        .field(largura - 40, 0.5, 40, u"QTD_ITENS"_s, kQtd, report::Align::Right, normal);
    report::ReportRun run(r);
    for (const QVariantList &l : linhas.rows) {
        // A row shorter than the column list is accepted: value(c) past its end is an invalid
        // QVariant, which counts as null and is left out.
        report::Row row;
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            if (!l.value(c).isNull())
                row.insert(linhas.columns.at(c), l.value(c));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::production
