/*
 * Builds the purchase follow-up table of a branch over a period and draws it as a landscape A4
 * report. SP_ERP_ACOMP_COMPRAS reads the products that pass the filters, then somaPorProduto and
 * ociosidade write their figures into the same Linha objects through a hash of pointers keyed by
 * product code. Only after that are products without figures dropped and the rest sorted.
 * ConsultaAcompCompras calls it from a filter structure. ImprimeAcompCompras reads no database: it
 * takes the finished rows by column name, with the heading texts.
 */
#include "purchasing/acompanhamento_compras.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "purchasing/leitura_por_chaves.h"
#include "purchasing/stock_report_params.h"
#include "stock/grouped_report_drawing.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;
using report::Align;
namespace d = stock::desenho;

// The product code as shown and as filtered: the text code when it is not blank, else the number.
// Product 10 with the text code "A-1" is therefore found by A-1 and not by 10.
const QString kCodigoExibe =
    u"COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(P.COD_PROD AS VARCHAR(30)))"_s;

// One product's line. The product query fills the first four members by position, so their order
// must stay. The sums start from zero, and an invalid entrada means no entry in the period.
struct Linha {
    int codigo = 0;
    QString exibe, descricao;
    // representacao adds, per sales item, requested quantity times unit price less the item's
    // total: 10 at 2.00 with a total of 16.00 give 4.00, or 20.00 when the item is cancelled.
    // reposicao adds purchased quantities.
    double estoque = 0, representacao = 0, reposicao = 0;
    int ociosidade = 0;
    QDateTime entrada;
};

// Sums by product of the items (`itens`: "SELECT I.COD_PROD, value FROM table I", the order
// and purchase items keeping the product code as text) of the orders `pedidos` selects (their
// COD_PED). The orders first, then their items by their keys: joined, PostgreSQL on a database
// never analysed reads the company's orders or items again for each row of the other.
void somaPorProduto(db::Database &db, int empresa, const QString &pedidos,
                    const QVariantList &params, const QString &itens, QHash<int, Linha *> &linhas,
                    double Linha::*campo)
{
    QList<int> codigos;
    QSqlQuery q = db.exec(pedidos, params);
    while (q.next())
        codigos << q.value(0).toInt();
    LePorChaves(
        db, empresa, itens, u"COD_PED"_s, codigos,
        [&](const QSqlQuery &i) {
            // Text that is not a whole number, and products left out by the filters, give a null
            // pointer and are skipped. "10 " is trimmed to 10, and repeated items of a product add
            // up.
            bool ok = false;
            const int prod = i.value(0).toString().trimmed().toInt(&ok);
            if (Linha *l = ok ? linhas.value(prod) : nullptr)
                l->*campo += i.value(1).toDouble();
        },
        u"I."_s);
}

// The closing balance of each day walked back from today's stock through the movements after
// it; counts the days of the period at zero or less and finds the period's last entry.
void ociosidade(db::Database &db, int company, int branch, const QDate &inicio, const QDate &fim,
                QHash<int, Linha *> &linhas)
{
    // The branch's movements since the period's start by their date, kept for the products
    // listed: joined to the products, PostgreSQL on a database never analysed reads the
    // branch's movements again for each product.
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DT_MOVIMENTO, QTD_FISICO FROM CE_MOVIMENTO_ESTOQUE"
                          " WHERE COD_EMP = ? AND COD_FIL = ? AND DT_MOVIMENTO >= ?"_s,
                          {company, branch, QDateTime(inicio, QTime(0, 0))});
    // The query has no upper date limit: movements after the period are needed to walk back from
    // today's stock.
    QHash<int, QList<QPair<QDateTime, double>>> movimentos;
    while (q.next())
        if (const int prod = q.value(0).toInt(); linhas.contains(prod))
            movimentos[prod].append({db::toDateTime(q.value(1)), q.value(2).toDouble()});
    const QDateTime fimPeriodo(fim.addDays(1), QTime(0, 0));
    for (Linha *l : std::as_const(linhas)) {
        // A product without movements gets an empty list, so today's stock stands for the whole
        // period: at zero, 31 days count 31.
        QList<QPair<QDateTime, double>> movs = movimentos.value(l->codigo);
        std::sort(movs.begin(), movs.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        // Take stock 2 today, a period of days 1 to 3, +5 on day 2 and -3 on day 4. Day 3 undoes
        // the -3 and closes at 5, day 2 also closes at 5, and day 1 undoes the +5 and closes at 0,
        // so one day is counted.
        double saldo = l->estoque;
        qsizetype i = 0;
        for (QDate dia = fim; dia >= inicio; dia = dia.addDays(-1)) {
            const QDateTime fimDia(dia.addDays(1), QTime(0, 0));
            // i is not reset between days: with the newest movement first, each is undone at most
            // once. Sorted otherwise, the scan would stop too early.
            for (; i < movs.size() && movs.at(i).first >= fimDia; ++i)
                saldo -= movs.at(i).second;
            // Rounding comes first so that a residue of the subtractions, such as 0.0000001,
            // counts as zero.
            if (ArredondaValor(saldo, 3) <= 0)
                ++l->ociosidade;
        }
        // Keeps the latest positive movement before the period's end; the query already cut off
        // those before its start.
        for (const auto &m : std::as_const(movs))
            if (m.second > 0 && m.first < fimPeriodo && (!l->entrada.isValid() || m.first > l->entrada))
                l->entrada = m.first;
    }
}

} // namespace

db::RowSet SP_ERP_ACOMP_COMPRAS(db::Database &db, const SP_ERP_ACOMP_COMPRAS_Args &args)
{
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_FIL;
    const int maker = args.PCOD_FABRIC;
    const int klass = args.PCOD_CLASSE;
    const int sector = args.PCOD_SETOR;
    const QString product = args.PCOD_PROD.trimmed();
    const int ordem = OpcaoParametroRelatorio(u"PORDEM"_s, args.PORDEM, 0, 3);
    const QString sit = args.PSITUACAO.trimmed().toUpper();
    if (sit != u"S"_s && sit != u"N"_s && sit != u"T"_s)
        throw Error(u"Situação inválida: \"%1\" (use S, N ou T)."_s.arg(sit.left(5)));
    const QDate inicio = DataParametroRelatorio(u"PDT_INI"_s, args.PDT_INI);
    const QDate fim = DataParametroRelatorio(u"PDT_FIM"_s, args.PDT_FIM);
    if (fim < inicio)
        throw Error(u"Data inicial maior que a final!"_s);

    // The product filters, after "WHERE P.COD_EMP = ?"; 0 (or "0") selects every value.
    QString produtos = u" WHERE P.COD_EMP = ?"_s;
    QVariantList filtros{company};
    // Adds a condition and its value together, so placeholders and bound values stay in step. The
    // column is pasted into the SQL as it is, so pass literals or constants, not input.
    const auto filtro = [&](const QString &column, const QVariant &value, bool todos) {
        if (!todos) {
            produtos += u" AND %1 = ?"_s.arg(column);
            filtros << value;
        }
    };
    filtro(u"P.FABRICANTE"_s, maker, maker == 0);
    filtro(u"P.CLASSE"_s, klass, klass == 0);
    filtro(u"P.COD_SET"_s, sector, sector == 0);
    filtro(kCodigoExibe, product, product.isEmpty() || product == u"0"_s);
    filtro(u"P.INC_ICM"_s, sit, sit == u"T"_s);

    // The branch goes first because its placeholder stands in the join, ahead of the WHERE: with
    // maker 3 the list is branch, company, 3. Kept in the join, it also lets products without a
    // stock row through, with stock 0.
    QVariantList params{branch};
    params += filtros;
    QSqlQuery q = db.exec(u"SELECT P.COD_PROD, %1, P.DESCRICAO, COALESCE(E.ESTOQUE, 0)"
                          " FROM CE_PRODUTOS P LEFT JOIN CE_ESTOQUEFILIAL E ON"
                          " E.COD_EMP = P.COD_EMP AND E.COD_FIL = ? AND E.COD_PROD = P.COD_PROD"_s
                                  .arg(kCodigoExibe) +
                              produtos,
                          params);
    QList<Linha> todas;
    while (q.next())
        todas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                      ArredondaValor(q.value(3).toDouble(), 3)});
    // The hash points into todas, which must not grow or be reordered from here on.
    QHash<int, Linha *> linhas;
    for (Linha &l : todas)
        linhas.insert(l.codigo, &l);

    // The end is the midnight after the last day, excluded: for 1 to 31 March, an order of 31
    // March 23:59 counts and one of 1 April 00:00 does not.
    const QVariantList periodo{company, branch, QDateTime(inicio, QTime(0, 0)),
                               QDateTime(fim.addDays(1), QTime(0, 0))};
    // The branch's orders of the period first: grouped by product, SQLite without statistics
    // would walk the company's years of sales and purchase items by product. COALESCE: by
    // their period, not through the status index as every finalised order of the company.
    somaPorProduto(db, company,
                   u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                   " DATA >= ? AND DATA < ? AND COALESCE(SITUACAO, '') = 'F'"_s,
                   periodo,
                   u"SELECT I.COD_PROD, COALESCE(I.QTD_SOLIC, I.QTD, 0) * COALESCE(I.VR_UNIT, 0)"
                   " - CASE WHEN COALESCE(I.CANCELADO, 'N') = 'S' THEN 0"
                   " ELSE COALESCE(I.VR_TOTAL, 0) END FROM PV_PED_ITEM I"_s,
                   linhas, &Linha::representacao);
    somaPorProduto(db, company,
                   u"SELECT COD_PED FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                   " DATA >= ? AND DATA < ? AND COALESCE(SITUACAO, 'A') <> 'C'"_s,
                   periodo, u"SELECT I.COD_PROD, COALESCE(I.QTD, 0) FROM CC_PED_ITEM I"_s, linhas,
                   &Linha::reposicao);
    ociosidade(db, company, branch, inicio, fim, linhas);

    QList<const Linha *> saida;
    for (Linha &l : todas) {
        // Rounding before the test decides what is listed: a sum of 0.004 becomes 0.00 and does
        // not keep a product in. A product with three zeros is dropped whatever its stock.
        l.representacao = ArredondaValor(l.representacao, 2);
        l.reposicao = ArredondaValor(l.reposicao, 3);
        if (l.ociosidade > 0 || l.representacao != 0 || l.reposicao != 0)
            saida.append(&l);
    }
    // The smaller key sorts first, so negated figures put the largest on top, while option 0 lists
    // the lowest stock first. The cast gives the lambda one return type, double.
    const auto chave = [ordem](const Linha *l) {
        switch (ordem) {
        case 1:
            return -double(l->ociosidade);
        case 2:
            return -l->representacao;
        case 3:
            return -l->reposicao;
        default:
            return l->estoque;
        }
    };
    std::stable_sort(saida.begin(), saida.end(), [&](const Linha *a, const Linha *b) {
        if (chave(a) != chave(b))
            return chave(a) < chave(b);
        // Ties go by description, then by code, so the order does not depend on how the database
        // returned the products.
        const int c = QString::localeAwareCompare(a->descricao, b->descricao);
        return c != 0 ? c < 0 : a->codigo < b->codigo;
    });

    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s,      u"DESCRICAO"_s, u"ESTOQUE_ATUAL"_s, u"OCIOSIDADE"_s,
                    u"REPRESENTACAO"_s, u"REPOSICAO"_s, u"DATA_ENTRADA"_s};
    // Values follow the column list above by position. COD_PROD carries the code as shown, not the
    // number, and a product without an entry gets a null date.
    for (const Linha *l : saida)
        rows.rows.append({l->exibe, l->descricao, l->estoque, l->ociosidade, l->representacao,
                          l->reposicao, l->entrada.isValid() ? QVariant(l->entrada) : QVariant()});
    return rows;
}

// A blank product becomes "0", which selects every product.
db::RowSet ConsultaAcompCompras(db::Database &db, const FiltroAcompCompras &filtro)
{
    return SP_ERP_ACOMP_COMPRAS(
        db, {.PCOD_EMP = filtro.empresa,
             .PCOD_FIL = filtro.filial,
             .PCOD_FABRIC = filtro.fabricante,
             .PCOD_CLASSE = filtro.classe,
             .PCOD_SETOR = filtro.setor,
             .PCOD_PROD = filtro.produto.trimmed().isEmpty() ? u"0"_s : filtro.produto.trimmed(),
             .PORDEM = filtro.ordem,
             .PSITUACAO = filtro.situacao,
             .PDT_INI = filtro.inicio,
             .PDT_FIM = filtro.fim});
}

report::Document ImprimeAcompCompras(const db::RowSet &rows, const CabecalhoAcompCompras &c)
{
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    const QString kValor = u"#,0.00;-#,0.00"_s;
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double w = r.setup().contentWidthMm();
    report::Band &header = r.pageHeader().height(38);
    d::cabecalhoComum(header, w, u":: Acompanhamento para Compras ::"_s, c.emissao);
    header.text(0, 11, u"Filial     : "_s + c.filial, d::fonte())
        .text(0, 15, u"Fabricante : "_s + c.fabricante, d::fonte())
        .text(0, 19, u"Classe     : "_s + c.classe, d::fonte())
        .text(0, 23, u"Setor      : "_s + c.setor, d::fonte())
        .text(140, 11, u"Período : "_s + c.periodo, d::fonte())
        .text(140, 15, u"Situação Itens  : "_s + c.situacao, d::fonte())
        .text(140, 19, u"Ordem  : "_s + c.ordem, d::fonte())
        .line(0, 28, w, 28)
        .text(0, 29.5, u"Produto"_s, d::fonte(true))
        .text(130, 29.5, u"Estoque"_s, d::fonte(true), Align::Right, 22)
        .text(155, 29.5, u"Ociosidade"_s, d::fonte(true), Align::Right, 18)
        .text(176, 29.5, u"Representação(R$)"_s, d::fonte(true), Align::Right, 30)
        .text(209, 29.5, u"Reposição"_s, d::fonte(true), Align::Right, 22)
        .text(236, 29.5, u"Data"_s, d::fonte(true))
        .line(0, 34, w, 34);
    // Positions and widths repeat those of the right-aligned titles above and, at 176, of the
    // total below; move them together or the figures leave their headings.
    r.detail()
        .height(4)
        .field(0, 0.3, 25, u"COD_PROD"_s, QString(), Align::Left, d::fonte())
        .field(26, 0.3, 103, u"DESCRICAO"_s, QString(), Align::Left, d::fonte())
        .field(130, 0.3, 22, u"ESTOQUE_ATUAL"_s, kQtd, Align::Right, d::fonte())
        .field(155, 0.3, 18, u"OCIOSIDADE"_s, u"0"_s, Align::Right, d::fonte())
        .field(176, 0.3, 30, u"REPRESENTACAO"_s, kValor, Align::Right, d::fonte())
        .field(209, 0.3, 22, u"REPOSICAO"_s, kQtd, Align::Right, d::fonte())
        .field(236, 0.3, 25, u"DATA_TEXTO"_s, QString(), Align::Left, d::fonte());
    r.summary()
        .height(8)
        .line(0, 1, w, 1)
        .text(110, 2.5, u"Total Representação(R$)..................:"_s, d::fonte(true))
        .sum(176, 2.5, 30, u"REPRESENTACAO"_s, kValor, d::fonte(true));
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // DATA_TEXTO is not a column of the rows: it is made here from DATA_ENTRADA for the detail
        // band to print.
        report::Row row = d::rowOf(rows, i);
        row.insert(u"DATA_TEXTO"_s, d::dataTexto(row.value(u"DATA_ENTRADA"_s)));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::purchasing
