#include "inventory/ui/rel_inventario_coletor.h"

#include "framework/db/database.h"
#include "framework/report/ui/report_preview.h"

#include <QApplication>
#include <QDateTime>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::inventory {

using report::Align;

namespace {

QString textoEstado(const QString &flag)
{
    if (flag == u"0"_s)
        return u"Encontrado"_s;
    if (flag == u"1"_s)
        return u"Não Encontrado"_s;
    if (flag == u"2"_s)
        return u"Atualizado"_s;
    if (flag == u"3"_s)
        return u"A Atualizar"_s;
    return flag;
}

} // namespace

report::Document TqrpRelInv(db::Database &db, int company, int invId, int branch)
{
    report::Font plain;
    plain.pointSize = 8.0;
    report::Font bold = plain;
    bold.bold = true;
    report::BandReport r(report::PageSetup::a4());
    r.pageHeader()
        .height(20)
        .text(0, 0, u":: ERP - Tarvo ::"_s, bold)
        .text(0, 5, u"Listagem de Inventário"_s, bold, Align::Center, 190)
        .text(120, 0,
              u"Data Hora "_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm"_s),
              plain)
        .pageNumber(160, 5, 30, u"Página %1"_s, Align::Right, plain)
        .text(0, 14, u"Seq."_s, bold)
        .text(12, 14, u"Cód. Barras"_s, bold)
        .text(40, 14, u"Código Int."_s, bold)
        .text(60, 14, u"Descrição"_s, bold)
        .text(128, 14, u"Qtd.Est."_s, bold, Align::Right, 18)
        .text(148, 14, u"Qtd.Inv."_s, bold, Align::Right, 18)
        .text(170, 14, u"Status"_s, bold)
        .line(0, 19, 190, 19);

    QSqlQuery h = db.exec(u"SELECT H.InvID, H.InvNom, H.InvDat, H.InvRes, H.InvOpr, D.RAZAO_SOCIAL"
                          " FROM US_Inventario H LEFT JOIN TDIVISAO D ON D.COD_EMP = H.COD_EMP"
                          " AND D.COD_DIV = ? WHERE H.InvID = ? AND H.COD_EMP = ?"_s,
                          {branch, invId, company});
    report::Band &title = r.title();
    title.height(h.first() ? 10 : 0);
    if (h.isValid()) {
        title.text(0, 0, u"ID Invent. "_s + h.value(0).toString(), bold)
            .text(30, 0, u"Nome "_s + h.value(1).toString().trimmed(), plain)
            .text(120, 0, u"Data "_s + h.value(2).toDateTime().toString(u"dd/MM/yyyy"_s), plain)
            .text(0, 5, u"Responsável "_s + h.value(3).toString(), plain)
            .text(60, 5, u"Operador "_s + h.value(4).toString(), plain)
            .text(120, 5, u"Filial "_s + h.value(5).toString(), plain);
    }
    r.detail()
        .height(4.5)
        .field(0, 0, 10, u"InvSeq"_s, QString(), Align::Left, plain)
        .field(12, 0, 27, u"InvCodBar"_s, QString(), Align::Left, plain)
        .field(40, 0, 18, u"Cod_Prod"_s, QString(), Align::Left, plain)
        .field(60, 0, 66, u"Descricao"_s, QString(), Align::Left, plain)
        .field(128, 0, 18, u"Estoque"_s, u"#,##0.000"_s, Align::Right, plain)
        .field(148, 0, 18, u"TotInvQtd"_s, u"#,##0.000"_s, Align::Right, plain)
        .field(170, 0, 20, u"Flag"_s, QString(), Align::Left, plain);

    // Readings left joined to the company's products, with the branch stock of each.
    QSqlQuery q = db.exec(
        u"SELECT I.InvSeq, I.InvCodBar, P.COD_PROD, P.DESCRICAO, E.ESTOQUE, I.InvFlg,"
        " SUM(I.InvQtd) FROM US_ItensInventario I LEFT JOIN CE_PRODUTOS P"
        " ON P.PROCODBAR = I.InvCodBar AND P.COD_EMP = ? INNER JOIN CE_ESTOQUEFILIAL E"
        " ON E.COD_EMP = P.COD_EMP AND E.COD_PROD = P.COD_PROD AND E.COD_FIL = ?"
        " WHERE I.InvID = ? GROUP BY I.InvSeq, I.InvCodBar, P.COD_PROD, P.DESCRICAO,"
        " E.ESTOQUE, I.InvFlg ORDER BY I.InvFlg, I.InvCodBar, I.InvSeq"_s,
        {company, branch, invId});
    report::ReportRun run(r);
    while (q.next()) {
        report::Row row;
        row.insert(u"InvSeq"_s, q.value(0));
        row.insert(u"InvCodBar"_s, q.value(1));
        row.insert(u"Cod_Prod"_s, q.value(2));
        row.insert(u"Descricao"_s, q.value(3));
        row.insert(u"Estoque"_s, q.value(4).toDouble());
        row.insert(u"TotInvQtd"_s, q.value(6).toDouble());
        row.insert(u"Flag"_s, textoEstado(q.value(5).toString()));
        run.addRow(row);
    }
    return run.finish();
}

void ImprimeInventarioColetor(db::Database &db, int company, int invId, int branch,
                              QWidget *parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    report::Document doc = [&] {
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        return TqrpRelInv(db, company, invId, branch);
    }();
    report::ShowPreview(doc, u"Listagem de Inventário"_s, parent);
}

} // namespace tarvo::inventory
