/*
 * Produces the data and the printed pages of two purchase order reports. For each report a query
 * function fills a RowSet with a fixed column list, and a print function lays out the bands and
 * passes the rows through preenche, which hands them on by column name. Those names are the
 * contract between the two halves: renaming one means changing the query, the column table and the
 * bands together. The queries read their main rows first and match the related orders or products
 * in memory, which keeps the sequence set by the SQL.
 */
#include "purchasing/previsao_conferencia_compras.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/report/standard_header.h"
#include "purchasing/leitura_por_chaves.h"

#include <QSqlQuery>

#include <functional>
#include <optional>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// One printed column, used for both its heading and its detail field so that the two stay aligned.
// An empty campo means there is no detail field: the forecast skips it, the conference draws a
// tick box.
struct Coluna {
    QString titulo;
    QString campo;
    double x;
    double largura;
    Align alinhamento = Align::Left;
    QString mascara;
};

QString dataCurta(const QVariant &v)
{
    // A null or unreadable date prints as nothing; 5 March 2024 prints as 05/03/24.
    const QDate d = db::toDate(v);
    return d.isValid() ? d.toString(u"dd/MM/yy"_s) : QString();
}

// Each row, with the extra columns `extras` computes from it.
report::Document preenche(const report::BandReport &modelo, const db::RowSet &rows,
                          const std::function<void(report::Row &)> &extras = {})
{
    report::ReportRun run(modelo);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype k = 0; k < rows.columns.size(); ++k)
            row.insert(rows.columns.at(k), rows.rows.at(i).value(k));
        // The callback runs after the copy, so it can read the row's own values, and before
        // addRow, so the bands see what it adds. An empty std::function throws when called, hence
        // the test.
        if (extras)
            extras(row);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace

// Joins two reads in memory: the instalments in SQL order, then a hash of their orders, then one
// output row for each instalment whose order passes the status filter.
db::RowSet SP_ERP_PREVISAO_FINANCEIRA_COMPRAS(db::Database &db, int empresa, const QDate &inicial,
                                              const QDate &final, int filtro)
{
    // Both statuses are the default, so a filter value other than Abertos or Aprovados, not just
    // Ambos, lists open and approved orders.
    QStringList situacoes{u"A"_s, u"P"_s};
    if (filtro == static_cast<int>(FiltroPrevisao::Abertos))
        situacoes = {u"A"_s};
    else if (filtro == static_cast<int>(FiltroPrevisao::Aprovados))
        situacoes = {u"P"_s};
    // The period's instalments first, then their orders by their keys: joined, PostgreSQL on a
    // database never analysed reads the company's orders again for each instalment.
    QSqlQuery q = db.exec(
        u"SELECT T.COD_EMP, T.COD_FORN, T.COD_TITULO, T.PARCELA, T.VR_PARCELA, T.DT_VENCTO, "
        "T.DT_VENCTO_ORIG, F.RAZAO_SOCIAL FROM CC_PARCELAS T "
        // The supplier by its code's index (FornecedorDaLinha).
        "LEFT JOIN TFORNECEDOR F ON "_s +
            FornecedorDaLinha(db, u"T"_s) +
            u" "
            "WHERE T.COD_EMP = ? AND T.DT_VENCTO >= ? AND T.DT_VENCTO <= ? "
            "ORDER BY T.DT_VENCTO, T.COD_TITULO, T.PARCELA"_s,
        {empresa, inicial, final});
    QList<QVariantList> parcelas;
    QList<int> titulos;
    while (q.next()) {
        QVariantList p;
        for (int c = 0; c < 8; ++c)
            p << q.value(c);
        parcelas << p;
        // COD_TITULO holds the order number. An order with three instalments adds it three times,
        // but the hash below still keeps one entry for it.
        titulos << q.value(2).toInt();
    }
    QHash<int, QVariantList> pedidos;
    LePorChaves(
        db, empresa, u"SELECT P.COD_PED, P.SITUACAO, P.DATA FROM CC_PEDIDO P"_s, u"COD_PED"_s,
        titulos,
        [&](const QSqlQuery &p) {
            pedidos.insert(p.value(0).toInt(), {p.value(1), p.value(2)});
        },
        u"P."_s);
    // Only instalments of an existing order: a deleted order's leftovers are no forecast.
    db::RowSet rows;
    rows.columns = {u"COD_EMP"_s,   u"COD_FORN"_s,   u"COD_TITULO"_s, u"SITUACAO"_s,
                    u"PARCELA"_s,   u"VR_PARCELA"_s, u"DT_VENCTO"_s,  u"DT_VENCTO_ORIG"_s,
                    u"DESCR_SIT"_s, u"DESCRICAO"_s,  u"DATA"_s};
    for (const QVariantList &t : std::as_const(parcelas)) {
        const auto p = pedidos.constFind(t.at(2).toInt());
        // The status is trimmed so that a padded code still matches. Orders in another status,
        // such as cancelled 'C', are left out even when they have instalments due.
        if (p == pedidos.constEnd() || !situacoes.contains(p->at(0).toString().trimmed()))
            continue;
        const bool aberto = p->at(0).toString().trimmed() == u"A"_s;
        // The pieces must follow rows.columns exactly: 3 leading values, the status, 4 instalment
        // values, the status text, the supplier's name and the order date make 3 + 1 + 4 + 1 + 1 +
        // 1 = 11. Appending a list with << adds its elements, not one nested value.
        QVariantList linha = t.mid(0, 3);
        linha << p->at(0) << t.mid(3, 4) << (aberto ? u"Aberto"_s : u"Aprovado"_s) << t.at(7)
              << p->at(1);
        rows.rows << linha;
    }
    const qsizetype descricao = rows.columns.indexOf(u"DESCRICAO"_s);
    for (QVariantList &row : rows.rows)
        row[descricao] = row.at(descricao).toString().trimmed().left(40);
    return rows;
}

namespace {

const QString kValor = u"#,0.00;-#,0.00"_s;

// The last column ends at 176 + 20 = 196, inside the 197.3 mm that remain of A4's 210 after two
// margins of 6.35. A wider column has to take its space from another.
QList<Coluna> colunasPrevisao()
{
    return {{u"Vencto."_s, {}, 0, 18},
            {u"Titulo"_s, u"COD_TITULO"_s, 18, 18, Align::Right},
            {u"Data Pedido"_s, u"DATA_TXT"_s, 40, 20},
            {u"Parcela"_s, u"PARCELA"_s, 60, 14, Align::Right},
            {u"Fornecedor"_s, u"DESCRICAO"_s, 78, 72},
            {u"Valor"_s, u"VR_PARCELA"_s, 150, 22, Align::Right, kValor},
            {u"Situação"_s, u"DESCR_SIT"_s, 176, 20}};
}

} // namespace

// Expects the rows in due date order, as the query returns them, since the groups are built on
// DT_VENCTO; unsorted rows would scatter one day over several groups.
report::Document ImprimePrevisaoFinanceira(const db::RowSet &rows, const CabecalhoPrevisao &c)
{
    report::BandReport modelo(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double largura = modelo.setup().contentWidthMm();
    report::Band &cabecalho = modelo.pageHeader();
    double y = report::putStandardHeader(cabecalho, largura,
                                         {c.empresa, u"Previsão Financeira"_s, {}, c.emissao});
    const report::Font negrito = report::reportFont(8, true);
    cabecalho.text(0, y, u"Período  : "_s + c.periodo, negrito, Align::Left, 100);
    cabecalho.text(110, y, u"Filtro   : "_s + c.filtro, negrito, Align::Left, 80);
    y += 5;
    for (const Coluna &col : colunasPrevisao())
        cabecalho.text(col.x, y, col.titulo, negrito, col.alinhamento, col.largura - 1);
    y += 4.5;
    cabecalho.line(0, y, largura, y);
    cabecalho.height(y + 1);

    modelo.setGroup(u"DT_VENCTO"_s);
    modelo.groupHeader()
        .height(6)
        .line(0, 0.5, 40, 0.5)
        .field(0, 1, 30, u"DT_VENCTO_TXT"_s, {}, Align::Left, negrito)
        .line(0, 5.5, 40, 5.5);
    report::Band &detalhe = modelo.detail();
    detalhe.height(4.5);
    // The due date column has no campo because the group header prints it. The 1 mm taken off each
    // width is taken off the headings too, which keeps right-aligned numbers under their titles.
    for (const Coluna &col : colunasPrevisao())
        if (!col.campo.isEmpty())
            detalhe.field(col.x, 0.5, col.largura - 1, col.campo, col.mascara, col.alinhamento,
                          report::reportFont(8));
    // The sum sits at 150 with width 21, like the amount column (22 less 1), so it falls right
    // under the figures; moving that column means moving the total.
    modelo.summary()
        .height(11)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Total de Registros: "_s + QString::number(rows.size()), negrito)
        .text(110, 1.5, u"Valor Total:"_s, negrito, Align::Left, 38)
        .sum(150, 1.5, 21, u"VR_PARCELA"_s, kValor, negrito, report::TextSource::ReportSum);

    // The formatted texts go into columns of their own, so DT_VENCTO stays a date for the
    // grouping.
    return preenche(modelo, rows, [](report::Row &row) {
        row.insert(u"DT_VENCTO_TXT"_s, dataCurta(row.value(u"DT_VENCTO"_s)));
        row.insert(u"DATA_TXT"_s, dataCurta(row.value(u"DATA"_s)));
    });
}

// The order is read as one record whose values are repeated on each line; the items give the lines
// and their sequence, and the products only complete them.
db::RowSet SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(db::Database &db, int empresa, int pedido)
{
    // The order, then its items, then their products by their keys: joined, PostgreSQL on a
    // database never analysed reads the company's orders or products again for each item.
    QSqlQuery cabecalho =
        db.exec(u"SELECT P.COD_EMP, P.COD_FORN, P.DATA, P.SITUACAO, P.COD_PED, "
                "F.RAZAO_SOCIAL AS FORNECEDOR, C.NOME AS COMPRADOR, P.PREV_ENTREGA, G.DESCRICAO "
                "FROM CC_PEDIDO P "
                // The supplier by its code's index (FornecedorDaLinha).
                "LEFT JOIN TFORNECEDOR F ON "_s +
                    FornecedorDaLinha(db, u"P"_s) +
                    u" "
                    "LEFT JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP "
                    "AND C.COD_COMPRADOR = P.COD_COMPRADOR "
                    "LEFT JOIN TCPG G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = P.COD_CPG "
                    "WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
                {empresa, pedido});
    db::RowSet rows;
    rows.columns = {u"COD_EMP"_s,      u"COD_FORN"_s,   u"DATA"_s,      u"SITUACAO"_s,
                    u"COD_PED"_s,      u"COD_PROD"_s,   u"PRODUTO"_s,   u"UNID"_s,
                    u"CODBARRAS"_s,    u"FORNECEDOR"_s, u"COMPRADOR"_s, u"SETOR"_s,
                    u"PREV_ENTREGA"_s, u"OBS"_s,        u"FATOR"_s,     u"FATORUN"_s,
                    u"PE_QTD"_s,       u"PE_UNID"_s,    u"DESCRICAO"_s};
    if (!cabecalho.next())
        return rows;
    QList<QVariantList> itens;
    QStringList codigos;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID, OBS FROM CC_PED_ITEM WHERE "
                          "COD_EMP = ? AND COD_PED = ? ORDER BY ITEM"_s,
                          {empresa, pedido});
    while (q.next()) {
        itens << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
        codigos << q.value(0).toString();
    }
    // The sequence of these expressions matters: they are read below by position, from 0 for the
    // display code to 7 for PE_UNID.
    const QHash<int, QVariantList> produtos = ProdutosDosItens(
        db, empresa,
        u"P.COD_PROD_STRING, P.DESCRICAO, P.PROCODBAR, S.DESCRICAO, P.FATOR, P.FATORUN, "
        "P.PE_QTD, P.PE_UNID"_s,
        codigos,
        u" LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET"_s);
    for (const QVariantList &i : std::as_const(itens)) {
        // A line whose code is not an integer, or whose product is not found, is still listed with
        // the item's own data.
        const std::optional<int> codigo = db::integerCodeValue(i.at(0).toString());
        QVariantList pr = codigo ? produtos.value(*codigo) : QVariantList();
        const bool temProduto = !pr.isEmpty();
        // Eight nulls stand in for the eight product expressions, so the at() and mid() calls
        // below stay in range.
        if (!temProduto)
            pr = QVariantList(8);
        const QString exibe = pr.at(0).toString().trimmed();
        const auto c = [&](int k) { return cabecalho.value(k); };
        QVariantList linha{c(0), c(1), c(2), c(3), c(4)};
        // The display code falls back to the code stored on the item, and the product's
        // description to the item's own. The values must fill the 19 columns: 5 from the order, 4
        // up to CODBARRAS, 5 up to OBS, 4 factors and units, and the payment term.
        linha << (exibe.isEmpty() ? i.at(0) : QVariant(exibe))
              << (temProduto && !pr.at(1).isNull() ? pr.at(1) : i.at(1)) << i.at(2) << pr.at(2)
              << c(5) << c(6) << pr.at(3) << c(7) << i.at(3) << pr.mid(4, 4) << c(8);
        rows.rows << linha;
    }
    // The sizes the checklist's columns have.
    const QList<QPair<QString, int>> tamanhos{
        {u"COD_PROD"_s, 30},   {u"PRODUTO"_s, 60},   {u"UNID"_s, 5},      {u"CODBARRAS"_s, 25},
        {u"FORNECEDOR"_s, 40}, {u"COMPRADOR"_s, 50}, {u"SETOR"_s, 40},    {u"OBS"_s, 40},
        {u"FATORUN"_s, 5},     {u"PE_UNID"_s, 5},    {u"DESCRICAO"_s, 80}};
    // Nulls stay null; a sector name of 45 characters keeps its first 40. Each name listed must
    // exist in rows.columns, because indexOf gives -1 for an unknown one and at() cannot take
    // that.
    for (const auto &[coluna, tamanho] : tamanhos) {
        const qsizetype k = rows.columns.indexOf(coluna);
        for (QVariantList &row : rows.rows)
            if (!row.at(k).isNull())
                row[k] = row.at(k).toString().trimmed().left(tamanho);
    }
    return rows;
}

bool PedidoCompraCancelado(db::Database &db, int empresa, int pedido)
{
    // A padded status still counts as cancelled, and an empty result is not 'C', so an unknown
    // order gives false.
    return db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                     {empresa, pedido})
               .toString()
               .trimmed() == u"C"_s;
}

namespace {

// Columns without a title print beside their left neighbour's heading, such as the description
// next to the product code. The last column ends at 244 + 9 = 253 of the 284.3 mm that landscape
// leaves between the margins.
QList<Coluna> colunasConferencia()
{
    return {{u"Produto"_s, u"COD_PROD"_s, 0, 20, Align::Right},
            {{}, u"PRODUTO"_s, 21, 62},
            {u"Unid"_s, u"UNID"_s, 84, 10},
            {u"Cód.Barras"_s, u"CODBARRAS"_s, 94, 27, Align::Right},
            {u"Setor Estoque"_s, u"SETOR"_s, 123, 30},
            {u"Check"_s, {}, 154, 10},
            {u"Observação"_s, u"OBS"_s, 165, 38},
            {u"Fator"_s, u"FATOR"_s, 204, 14, Align::Right, u"#,##0.000"_s},
            {{}, u"FATORUN"_s, 219, 9},
            {u"P.E."_s, u"PE_QTD"_s, 229, 14, Align::Right, u"#,##0.00"_s},
            {{}, u"PE_UNID"_s, 244, 9}};
}

} // namespace

report::Document ImprimeConferenciaCega(const db::RowSet &rows, const QString &empresa,
                                        const QDateTime &emissao)
{
    report::BandReport modelo(
        report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35));
    const double largura = modelo.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    report::Band &cabecalho = modelo.pageHeader();
    double y = report::putStandardHeader(cabecalho, largura,
                                         {empresa, u"Conferência Cega"_s, {}, emissao});
    // The order's data, the same on every line: taken from the first.
    const auto valor = [&rows](const QString &coluna) {
        // Without rows the header prints blank values instead of reading a first row that does not
        // exist.
        return rows.size() > 0 ? rows.value(0, coluna) : QVariant();
    };
    cabecalho.text(0, y, u"Fornecedor:"_s, negrito, Align::Left, 22)
        .text(22, y, valor(u"FORNECEDOR"_s).toString(), normal, Align::Left, 100)
        .text(130, y, u"Pedido :"_s, negrito, Align::Left, 18)
        .text(148, y, valor(u"COD_PED"_s).toString(), normal, Align::Left, 30);
    y += 4.5;
    cabecalho.text(0, y, u"Comprador :"_s, negrito, Align::Left, 22)
        .text(22, y, valor(u"COMPRADOR"_s).toString(), normal, Align::Left, 100)
        .text(130, y, u"Cond. Pagto :"_s, negrito, Align::Left, 22)
        .text(152, y, valor(u"DESCRICAO"_s).toString(), normal, Align::Left, 120);
    y += 4.5;
    cabecalho.text(0, y, u"Prev. Entrega:"_s, negrito, Align::Left, 24)
        .text(24, y, dataCurta(valor(u"PREV_ENTREGA"_s)), normal, Align::Left, 30);
    y += 5;
    // Headings are left aligned and 10 mm wider than their columns, so they can run over the
    // untitled column to their right.
    for (const Coluna &c : colunasConferencia())
        if (!c.titulo.isEmpty())
            cabecalho.text(c.x, y, c.titulo, negrito, Align::Left, c.largura + 10);
    y += 4.5;
    cabecalho.line(0, y, largura, y);
    cabecalho.height(y + 1);

    report::Band &detalhe = modelo.detail();
    // The band is taller than one text line to leave room for the handwritten dates below the
    // fields.
    detalhe.height(11);
    for (const Coluna &c : colunasConferencia()) {
        if (c.campo.isEmpty())
            detalhe.box(c.x + 2, 0.8, 4, 4);
        else
            detalhe.field(c.x, 1, c.largura, c.campo, c.mascara, c.alinhamento, normal);
    }
    detalhe.text(21, 5.5, u"Fabric.: ___ /___ /_____"_s, normal, Align::Left, 50)
        .text(84, 5.5, u"Val.: ___ /___ /_____"_s, normal, Align::Left, 50)
        .line(0, 10.5, largura, 10.5);

    modelo.summary()
        .height(32)
        .text(0, 1.5, u"Total de Registros: "_s + QString::number(rows.size()), negrito)
        .text(0, 9, u"Conferido por  : _______________________"_s, normal, Align::Left, 120)
        .text(0, 15, u"Hora Inicial   : ___________:___________"_s, normal, Align::Left, 120)
        .text(0, 21, u"Hora Final     : ___________:___________"_s, normal, Align::Left, 120)
        .text(0, 27, u"Responsável NF : _______________________"_s, normal, Align::Left, 120);

    return preenche(modelo, rows);
}

} // namespace tarvo::purchasing
