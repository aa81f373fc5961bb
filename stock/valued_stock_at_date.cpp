/*
 * Works out what each product of a branch had in stock at the end of a given day, values it, and
 * prints the result grouped by class, sector or maker. The balance is today's stock less what has
 * moved since that day; the cost is the purchase price or a monthly average. The screen filter
 * becomes procedure arguments, the query turns them into a row set, and the report lays that out
 * without sorting it. The query's order and the report's grouping must therefore be the same
 * AgrupamentoEstoque, whose values 0, 1 and 2 also index the tables of columns, titles and names.
 */
#include "stock/valued_stock_at_date.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/report/band_report.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

// Accepts only a real calendar day in year-month-day form: "2024-02-30" is refused, and the
// message quotes the text as received.
QDate dataPosicao(const QString &value)
{
    const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw Error(
            QStringLiteral("Data de posição inválida: \"%1\" (use aaaa-mm-dd).").arg(value));
    return date;
}

// "MM/YYYY" as "YYYYMM", which orders months.
QString chaveMes(const QString &mesAno)
{
    // The pattern fixes two digits for the month and four for the year, so the keys have equal
    // length and compare correctly as text: "12/2023" becomes "202312", which sorts before
    // "202403" from "03/2024".
    static const QRegularExpression form(QStringLiteral("^(0[1-9]|1[0-2])/([0-9]{4})$"));
    const QRegularExpressionMatch m = form.match(mesAno.trimmed());
    if (!m.hasMatch())
        throw Error(
            QStringLiteral("Mês e ano inválidos: \"%1\" (use MM/AAAA).").arg(mesAno.left(20)));
    return m.captured(2) + m.captured(1);
}

// What moved in the branch from `after` on, by product: read once on its own, since joined to
// the stock rows as a grouped subquery a database never analysed groups it again for each row.
// Grouped by an expression, so that SQLite reads the period through the index by date rather
// than the company's whole history through the one by product for its order.
QHash<int, double> movimentadoApos(db::Database &db, int company, int branch,
                                   const QDateTime &after)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD + 0, SUM(QTD_FISICO) FROM"
                                         " CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = ?"
                                         " AND DT_MOVIMENTO >= ? GROUP BY COD_PROD + 0"),
                          {company, branch, after});
    // Products without movement in the period have no entry here; the caller's lookup then yields
    // 0 and their current balance stands.
    QHash<int, double> moved;
    while (q.next())
        moved.insert(q.value(0).toInt(), q.value(1).toDouble());
    return moved;
}

} // namespace

db::RowSet SP_ERP_CONSINVENT(db::Database &db, const SP_ERP_CONSINVENT_Args &args)
{
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_FIL;
    // All arguments are checked before the first query, so a bad one is refused without reading
    // any stock.
    if (company <= 0 || branch <= 0)
        throw Error(QStringLiteral("Empresa ou filial não informada."));
    const QList<int> classes =
        db::parseListParameter(args.PCOD_CLASSE, db::ListKind::Integers).codes();
    const QList<int> makers =
        db::parseListParameter(args.PCOD_FABRIC, db::ListKind::Integers).codes();
    const QList<int> sectors =
        db::parseListParameter(args.PCOD_SETOR, db::ListKind::Integers).codes();
    const int situation = args.PINC_ICM;
    const int order = args.PORDEM;
    const int cost = args.PCUSTO;
    if (situation < 0 || situation > 2)
        throw Error(QStringLiteral("Situação inválida (use 0, 1 ou 2)."));
    // This range check also protects orderColumns further down, which is indexed by order without
    // another test.
    if (order < 0 || order > 2)
        throw Error(QStringLiteral("Ordem inválida (use 0, 1 ou 2)."));
    if (cost < 0 || cost > 1)
        throw Error(QStringLiteral("Custo inválido (use 0 ou 1)."));
    const QDate date = dataPosicao(args.PDT_FIM);
    // The month is read only when average cost is asked for; with purchase price, PMES_ANO may
    // hold anything.
    const QString month = cost == 1 ? chaveMes(args.PMES_ANO) : QString();
    // Everything dated after the position day is taken back from the current balance.
    const QDateTime after(date.addDays(1), QTime(0, 0));

    // The company as an expression in the joins: bound to the value, a database never analysed
    // reads all the company's products and registers for each stock row, through any index
    // led by the company, rather than the one row by its key.
    QVariantList params{company, branch};
    // The loop below reads these columns by position, 0 to 15. The displayed code falls back to
    // the numeric one when COD_PROD_STRING is blank. Sector, maker and class are left joins, so a
    // product lacking one of them stays in the list with an empty description; a stock row without
    // its product drops out.
    QString sql = QStringLiteral(
        "SELECT P.COD_PROD, COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''),"
        " CAST(P.COD_PROD AS VARCHAR(30))), P.DESCRICAO, P.UNID, P.COD_SET, P.CLASSE,"
        " P.FABRICANTE, P.INC_ICM, P.VR_COMPRA, E.ESTOQUE, P.PESO_LIQ,"
        " P.PESO_BRUTO, P.FATOR, S.DESCRICAO, F.DESCRICAO, C.DESCRICAO"
        " FROM CE_ESTOQUEFILIAL E"
        " JOIN CE_PRODUTOS P ON P.COD_EMP = E.COD_EMP + 0 AND P.COD_PROD = E.COD_PROD"
        " LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = P.COD_EMP + 0 AND S.COD_SET = P.COD_SET"
        " LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP + 0 AND"
        " F.COD_FABRIC = P.FABRICANTE"
        " LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP + 0 AND C.COD_CLASSES = P.CLASSE"
        " WHERE E.COD_EMP = ? AND E.COD_FIL = ?");
    // Situation 2 adds no condition and so lists both kinds; 0 keeps the products marked "S" and 1
    // those marked "N".
    if (situation != 2) {
        sql += QStringLiteral(" AND P.INC_ICM = ?");
        params << (situation == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // Placeholders are positional, so the values in params must follow the order of the conditions
    // in the text: company, branch, situation, class, maker, sector.
    sql += FiltroCodigos(QStringLiteral("P.CLASSE"), classes, params);
    sql += FiltroCodigos(QStringLiteral("P.FABRICANTE"), makers, params);
    sql += FiltroCodigos(QStringLiteral("P.COD_SET"), sectors, params);
    // Indexed by PORDEM: 0 class, 1 sector, 2 maker. The group code leads the sort so that the
    // rows of a group come out together, as the report needs; COALESCE gives products without a
    // code a definite place, as -1.
    static const char *const orderColumns[] = {"P.CLASSE", "P.COD_SET", "P.FABRICANTE"};
    sql += QStringLiteral(" ORDER BY COALESCE(%1, -1), P.DESCRICAO, P.COD_PROD")
               .arg(QLatin1String(orderColumns[order]));

    // The average costs: the month's closing, or the latest one before it.
    QHash<int, std::pair<QString, double>> averages;
    if (cost == 1) {
        // MES_ANO is stored as MM/YYYY, so the SQL rebuilds it as YYYYMM to compare it with the
        // key from chaveMes: "03/2024" becomes "202403". Closings after the month asked for are
        // left out.
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_PROD, SUBSTR(MES_ANO, 4, 4) || SUBSTR(MES_ANO, 1, 2),"
                           " CUSTO_MEDIO FROM CE_FECHTO_ESTOQUE WHERE COD_EMP = ? AND"
                           " COD_FIL = ? AND SUBSTR(MES_ANO, 4, 4) || SUBSTR(MES_ANO, 1, 2) <= ?"),
            {company, branch, month});
        while (q.next()) {
            const int product = q.value(0).toInt();
            const QString key = q.value(1).toString();
            // The closings arrive in no set order, so the one with the greatest month is kept for
            // each product. Asked for 202403 with closings 202312 and 202401, the product ends
            // with the cost of 202401.
            auto it = averages.find(product);
            if (it == averages.end() || it->first < key)
                averages.insert(product, {key, q.value(2).toDouble()});
        }
    }

    const QHash<int, double> moved = movimentadoApos(db, company, branch, after);
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_EMP"),        QStringLiteral("COD_PROD"),
                    QStringLiteral("COD_PROD_EXIBE"), QStringLiteral("DESCRICAO"),
                    QStringLiteral("UNID"),           QStringLiteral("COD_SETOR"),
                    QStringLiteral("COD_CLASSE"),     QStringLiteral("COD_FABRIC"),
                    QStringLiteral("INC_ICM"),        QStringLiteral("VLR_COMPRA"),
                    QStringLiteral("SALDO_QTD"),      QStringLiteral("SALDO_VLR"),
                    QStringLiteral("DESC_EST"),       QStringLiteral("DESC_FABRIC"),
                    QStringLiteral("DESC_CLASSE"),    QStringLiteral("SALDO_QTD_KG"),
                    QStringLiteral("VLR_PESO_LIQ"),   QStringLiteral("VLR_PESO_BRUTO"),
                    QStringLiteral("QTD_VOLUME")};
    while (q.next()) {
        const int product = q.value(0).toInt();
        // A product with 50 now and a net 12.5 moved in since had 37.5 on the day; with a net 10
        // moved out (-10) it had 60. Rounding comes before the test for zero, so a residue such as
        // 0.0001 does not list an empty product. Negative balances are kept.
        const double balance = ArredondaValor(q.value(9).toDouble() - moved.value(product), 3);
        if (balance == 0)
            continue;
        // The purchase price is also the fallback under average cost, for a product with no
        // closing up to the month. A stored average of 0 does replace it.
        double unitCost = q.value(8).toDouble();
        if (cost == 1) {
            const auto it = averages.constFind(product);
            if (it != averages.constEnd())
                unitCost = it->second;
        }
        // The cost is rounded before it is multiplied, so the value follows from the cost in the
        // row: 37.5 at 2.3457 is 87.96375, stored as 87.96. The report prints the cost with two
        // decimals, so a total checked by hand from the page can differ.
        unitCost = ArredondaValor(unitCost, 4);
        const double net = ArredondaValor(balance * q.value(10).toDouble(), 3);
        const double gross = ArredondaValor(balance * q.value(11).toDouble(), 3);
        const double factor = q.value(12).toDouble();
        // The factor is the quantity in one volume: 37.5 with factor 12 gives 3.125 volumes, not
        // rounded. A zero, null or negative factor counts each unit as one volume, which also
        // avoids dividing by zero.
        const double volumes = factor > 0 ? balance / factor : balance;
        // Keeps a missing sector, class or maker null; a plain toInt() would turn it into code 0.
        const auto code = [](const QVariant &v) { return v.isNull() ? QVariant() : v.toInt(); };
        // The values must follow rows.columns one for one. VLR_COMPRA carries the cost actually
        // used, even when it is the average, and the net weight appears twice, as SALDO_QTD_KG and
        // VLR_PESO_LIQ.
        rows.rows.append({company, product, q.value(1).toString().left(30),
                          q.value(2).toString().left(60), q.value(3).toString().trimmed().left(5),
                          code(q.value(4)), code(q.value(5)), code(q.value(6)),
                          q.value(7).toString().trimmed().left(1), unitCost, balance,
                          ArredondaValor(balance * unitCost, 2), q.value(13).toString().left(40),
                          q.value(14).toString().left(30), q.value(15).toString().left(30), net,
                          net, gross, volumes});
    }
    return rows;
}

namespace {

// The defaults are the body text of the report; headings and totals ask for bold or another size.
Font fonte(bool bold = false, double size = 7.5)
{
    Font f;
    f.pointSize = size;
    f.bold = bold;
    return f;
}

} // namespace

SP_ERP_CONSINVENT_Args ArgumentosEstoqueValorData(const FiltroEstoqueValorData &filtro)
{
    // The filter holds a single list of codes, which belongs to the grouping chosen; the other two
    // lists are sent as "0". Grouped by sector, filtro.grupos goes to PCOD_SETOR alone.
    const auto lista = [&](AgrupamentoEstoque ordem) {
        return filtro.ordem == ordem ? filtro.grupos : QStringLiteral("0");
    };
    // The month for average cost is taken from the position date itself: 15/03/2024 sends
    // "2024-03-15" and "03/2024". An invalid date formats as empty text and is then refused by
    // dataPosicao.
    return {.PCOD_EMP = filtro.empresa,
            .PCOD_FIL = filtro.filial,
            .PCOD_CLASSE = lista(AgrupamentoEstoque::Classe),
            .PCOD_FABRIC = lista(AgrupamentoEstoque::Fabricante),
            .PCOD_SETOR = lista(AgrupamentoEstoque::Setor),
            .PINC_ICM = filtro.situacao,
            .PORDEM = static_cast<int>(filtro.ordem),
            .PDT_FIM = filtro.data.toString(QStringLiteral("yyyy-MM-dd")),
            .PCUSTO = filtro.custo,
            .PMES_ANO = filtro.data.toString(QStringLiteral("MM/yyyy"))};
}

db::RowSet ConsultaEstoqueValorData(db::Database &db, const FiltroEstoqueValorData &filtro)
{
    return SP_ERP_CONSINVENT(db, ArgumentosEstoqueValorData(filtro));
}

// Expects rows already ordered by the grouping named in cabecalho.ordem, since they are added as
// they come; another grouping would break one code into several groups. The branch, situation and
// cost texts are printed as given.
report::Document ImprimeEstoqueValorData(const db::RowSet &rows,
                                         const CabecalhoEstoqueValorData &cabecalho)
{
    static const char *const titles[] = {"Estoque Valorizado na Data por Classe",
                                         "Estoque Valorizado na Data por Setor de Estoque",
                                         "Estoque Valorizado na Data por Fabricante"};
    static const char *const keys[] = {"COD_CLASSE", "COD_SETOR", "COD_FABRIC"};
    static const char *const names[] = {"DESC_CLASSE", "DESC_EST", "DESC_FABRIC"};
    const int order = static_cast<int>(cabecalho.ordem);
    const QString qtd = QStringLiteral("#,0.000;-#,0.000");
    const QString valor = QStringLiteral("#,0.00;-#,0.00");
    const double w = 277;
    // Without a valid issue time in the header data, the moment of printing is used.
    const QDateTime when =
        cabecalho.emissao.isValid() ? cabecalho.emissao : QDateTime::currentDateTime();

    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    r.pageHeader()
        .height(33)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), fonte(true, 8))
        .text(w - 70, 0,
              QStringLiteral("Emissão : ") + when.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              fonte(false, 8))
        .pageNumber(w - 30, 4, 30, QStringLiteral("Página : %1"), Align::Right, fonte(false, 8))
        .text(0, 5, QString::fromLatin1(titles[order]), fonte(true, 10), Align::Center, w)
        .text(0, 11, QStringLiteral("Filial   : ") + cabecalho.filial, fonte())
        .text(110, 11, QStringLiteral("Situação : ") + cabecalho.situacao, fonte())
        .text(0, 15.5,
              QStringLiteral("Posição em : ") +
                  cabecalho.data.toString(QStringLiteral("dd/MM/yyyy")),
              fonte())
        .text(110, 15.5, QStringLiteral("Custo : ") + cabecalho.custo, fonte())
        .line(0, 21, w, 21)
        .text(0, 22.5, QStringLiteral("Produto"), fonte(true))
        .text(96, 22.5, QStringLiteral("Volumes"), fonte(true), Align::Right, 20)
        .text(117, 22.5, QStringLiteral("Peso Bruto"), fonte(true), Align::Right, 22)
        .text(140, 22.5, QStringLiteral("Peso Líquido"), fonte(true), Align::Right, 22)
        .text(163, 22.5, QStringLiteral("Quantidade"), fonte(true), Align::Right, 22)
        .text(188, 22.5, QStringLiteral("Unid. Venda"), fonte(true))
        .text(204, 22.5, QStringLiteral("Vr. Compra"), fonte(true), Align::Right, 22)
        .text(227, 22.5, QStringLiteral("Valor Total"), fonte(true), Align::Right, 28)
        .text(259, 22.5, QStringLiteral("Ativo"), fonte(true))
        .line(0, 27, w, 27);
    // Groups change on the code, not on the description printed in the heading, so two sectors
    // with the same name remain separate groups.
    report::Grouping &g = r.setGroup(QString::fromLatin1(keys[order]));
    g.keepTogether = cabecalho.ordem == AgrupamentoEstoque::Fabricante;
    r.groupHeader().height(5).field(0, 0.5, w, QString::fromLatin1(names[order]), QString(),
                                    Align::Left, fonte(true));
    // Positions and widths repeat those of the column titles in the page header, and the group
    // sums reuse them too; moving a column means changing all three.
    r.detail()
        .height(4)
        .field(0, 0.3, 22, QStringLiteral("COD_PROD_EXIBE"), QString(), Align::Left, fonte())
        .field(23, 0.3, 72, QStringLiteral("DESCRICAO"), QString(), Align::Left, fonte())
        .field(96, 0.3, 20, QStringLiteral("QTD_VOLUME"), qtd, Align::Right, fonte())
        .field(117, 0.3, 22, QStringLiteral("VLR_PESO_BRUTO"), qtd, Align::Right, fonte())
        .field(140, 0.3, 22, QStringLiteral("SALDO_QTD_KG"), qtd, Align::Right, fonte())
        .field(163, 0.3, 22, QStringLiteral("SALDO_QTD"), qtd, Align::Right, fonte())
        .field(188, 0.3, 14, QStringLiteral("UNID"), QString(), Align::Left, fonte())
        .field(204, 0.3, 22, QStringLiteral("VLR_COMPRA"), valor, Align::Right, fonte())
        .field(227, 0.3, 28, QStringLiteral("SALDO_VLR"), valor, Align::Right, fonte())
        .field(259, 0.3, 10, QStringLiteral("INC_ICM"), QString(), Align::Left, fonte());
    // SALDO_QTD has no sum here or in the summary; each row carries its own unit.
    r.groupFooter()
        .height(6)
        .line(96, 0.5, 255, 0.5)
        .text(0, 1, QStringLiteral("Total Registros:"), fonte(true))
        .sum(25, 1, 15, QStringLiteral("REGISTROS"), QStringLiteral("0"), fonte(true))
        .sum(96, 1, 20, QStringLiteral("QTD_VOLUME"), qtd, fonte(true))
        .sum(117, 1, 22, QStringLiteral("VLR_PESO_BRUTO"), qtd, fonte(true))
        .sum(140, 1, 22, QStringLiteral("SALDO_QTD_KG"), qtd, fonte(true))
        .sum(227, 1, 28, QStringLiteral("SALDO_VLR"), valor, fonte(true));
    r.summary()
        .height(26)
        .line(0, 1, w, 1)
        .text(0, 2.5, QStringLiteral("Total Registros:"), fonte(true))
        .sum(40, 2.5, 30, QStringLiteral("REGISTROS"), QStringLiteral("0"), fonte(true))
        .text(0, 7, QStringLiteral("Total Peso Bruto:"), fonte(true))
        .sum(40, 7, 30, QStringLiteral("VLR_PESO_BRUTO"), qtd, fonte(true))
        .text(0, 11.5, QStringLiteral("Total Peso Líquido:"), fonte(true))
        .sum(40, 11.5, 30, QStringLiteral("SALDO_QTD_KG"), qtd, fonte(true))
        .text(0, 16, QStringLiteral("Total Volumes:"), fonte(true))
        .sum(40, 16, 30, QStringLiteral("QTD_VOLUME"), qtd, fonte(true))
        .text(0, 20.5, QStringLiteral("Valor Total:"), fonte(true))
        .sum(40, 20.5, 30, QStringLiteral("SALDO_VLR"), valor, fonte(true));

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        // The description is cut to 45 characters for its printed column only in this copy; the
        // row set keeps up to 60.
        row.insert(QStringLiteral("DESCRICAO"),
                   row.value(QStringLiteral("DESCRICAO")).toString().left(45));
        // Each row carries a 1, so summing REGISTROS gives the number of products in a group and
        // in the whole report.
        row.insert(QStringLiteral("REGISTROS"), 1);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::stock
