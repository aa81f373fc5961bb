#include "purchasing/produtos_ii.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/report/band_report.h"
#include "purchasing/stock_report_params.h"
#include "stock/grouped_report_drawing.h"
#include "stock/routine_params.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;
using report::Align;
namespace d = stock::desenho;

const char *const kGrupos[] = {"", "FORNECEDOR", "FABRICANTE", "CLASSE", "MARCA"};
const char *const kTitulosGrupo[] = {"", "Fornecedor: ", "Fabricante: ", "Classe: ", "Marca: "};

} // namespace

db::RowSet SP_ERP_CONSPRODUTOS_II(db::Database &db, const SP_ERP_CONSPRODUTOS_II_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const int tipo = OpcaoParametroRelatorio(u"PTIPO"_s, args.PTIPO, 0, 4);
    QVariantList params;
    QString estoque = u"SELECT SUM(E.ESTOQUE) FROM CE_ESTOQUEFILIAL E WHERE E.COD_EMP = "
                      "P.COD_EMP AND E.COD_PROD = P.COD_PROD"_s;
    if (filial > 0) {
        estoque += u" AND E.COD_FIL = ?"_s;
        params << filial;
    }
    // The supplier joined by its code with the company an expression on both sides
    // (columnLeadingNoIndex). Plain, a catalogue never analysed looks like a few products and
    // PostgreSQL matched every product against all of the company's suppliers; with the
    // supplier's side alone an expression, the bound company reaches the register as a
    // constant priced at one row in 200; read by a subquery, analysed, each product probed the
    // register instead of one hash join. Both sides: one hash join in either state.
    const QString fornecedor = db::columnLeadingNoIndex(db, u"F.COD_EMP"_s) + u" = "_s +
                               db::columnLeadingNoIndex(db, u"P.COD_EMP"_s);
    QString sql = u"SELECT F.RAZAO_SOCIAL, C.DESCRICAO, FB.DESCRICAO,"
                  " M.DESCRICAO, P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO, P.CODBARRAS, ("_s +
                  estoque + u") FROM CE_PRODUTOS P LEFT JOIN TFORNECEDOR F ON "_s + fornecedor +
                  u" AND F.COD_FORN = P.COD_FORN "
                  "LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE "
                  "LEFT JOIN CE_FABRICANTE FB ON FB.COD_EMP = P.COD_EMP AND "
                  "FB.COD_FABRIC = P.FABRICANTE "
                  "LEFT JOIN CE_MARCAS M ON M.COD_EMP = P.COD_EMP AND M.COD_MARCAS = P.MARCA "
                  "WHERE P.COD_EMP = ?"_s;
    params << empresa;
    const std::pair<std::optional<int>, const char *> filtros[] = {
        {args.PCOD_FORN, "P.COD_FORN"},
        {args.PFABRICANTE, "P.FABRICANTE"},
        {args.PCLASSE, "P.CLASSE"},
        {args.PMARCA, "P.MARCA"}};
    for (const auto &f : filtros) {
        if (!f.first)
            continue;
        sql += u" AND "_s + QLatin1String(f.second) + u" = ?"_s;
        params << *f.first;
    }
    if (args.PEAN) {
        sql += u" AND P.CODBARRAS = ?"_s;
        params << args.PEAN->trimmed();
    }
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {u"FORNECEDOR"_s, u"CLASSE"_s,    u"FABRICANTE"_s, u"MARCA"_s,  u"COD_PROD"_s,
                    u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s, u"PROCODBAR"_s, u"ESTOQUE"_s};
    while (q.next())
        rows.rows << QVariantList{q.value(0).toString().trimmed(),
                                  q.value(1).toString().trimmed(),
                                  q.value(2).toString().trimmed(),
                                  q.value(3).toString().trimmed(),
                                  q.value(4).toInt(),
                                  CodigoExibicao(q.value(5), q.value(4)),
                                  q.value(6).toString().trimmed(),
                                  q.value(7).toString().trimmed(),
                                  q.value(8).toDouble()};
    const qsizetype grupo = tipo > 0 ? rows.columnIndex(QLatin1String(kGrupos[tipo])) : -1;
    std::stable_sort(rows.rows.begin(), rows.rows.end(),
                     [grupo](const QVariantList &a, const QVariantList &b) {
                         if (grupo >= 0 && a.at(grupo) != b.at(grupo))
                             return a.at(grupo).toString() < b.at(grupo).toString();
                         return a.at(6).toString() < b.at(6).toString();
                     });
    return rows;
}

namespace {

// A filter's code as the window holds it: null for none, else a whole number (a text of one
// included); anything else is refused naming the parameter.
std::optional<int> codigoFiltro(const char *parametro, const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const int codigo =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toInt(&ok) : v.toInt(&ok);
    if (!ok)
        throw Error(u"Valor inválido em @%1: \"%2\"."_s.arg(QLatin1String(parametro), v.toString()));
    return codigo;
}

} // namespace

db::RowSet ConsultaProdutosII(db::Database &db, const FiltroProdutosII &f)
{
    return SP_ERP_CONSPRODUTOS_II(
        db, {.PCOD_EMP = f.empresa,
             .PCOD_DIV = f.filial,
             .PCOD_FORN = codigoFiltro("PCOD_FORN", f.fornecedor),
             .PFABRICANTE = codigoFiltro("PFABRICANTE", f.fabricante),
             .PCLASSE = codigoFiltro("PCLASSE", f.classe),
             .PMARCA = codigoFiltro("PMARCA", f.marca),
             .PEAN = f.ean.isNull() ? std::nullopt : std::optional<QString>(f.ean.toString()),
             .PTIPO = f.tipo});
}

std::optional<QString> FantasiaFornecedor(db::Database &db, int empresa, int codigo)
{
    const std::optional<QString> fantasia = app::FantasiaFornecedor(db, empresa, codigo);
    if (!fantasia)
        return std::nullopt;
    return fantasia->trimmed();
}

QList<std::pair<int, QString>> ListaAgrupamentoProdutosII(db::Database &db, int empresa,
                                                          int qual)
{
    static const char *const kSql[] = {
        "SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ? ORDER BY DESCRICAO",
        "SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ? ORDER BY DESCRICAO",
        "SELECT COD_MARCAS, DESCRICAO FROM CE_MARCAS WHERE COD_EMP = ? ORDER BY DESCRICAO"};
    QSqlQuery q = db.exec(QLatin1String(kSql[std::clamp(qual, 1, 3) - 1]), {empresa});
    QList<std::pair<int, QString>> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

report::Document ImprimeProdutosII(const db::RowSet &rows, int tipo, const QString &filial,
                                   const QDateTime &emissao)
{
    report::BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    const report::Font f = d::fonte();
    const report::Font fb = d::fonte(true);
    report::Band &h = r.pageHeader().height(22);
    d::cabecalhoComum(h, w, u"Relatório de Produtos II"_s, emissao);
    h.text(0, 11, u"Filial: "_s + filial, f, Align::Left, w)
        .line(0, 15.5, w, 15.5)
        .text(0, 16.5, u"Código"_s, fb)
        .text(30, 16.5, u"Descrição"_s, fb)
        .text(120, 16.5, u"EAN"_s, fb)
        .text(155, 16.5, u"Saldo Estoque"_s, fb, Align::Right, w - 155)
        .line(0, 21, w, 21);
    if (tipo > 0 && tipo <= 4) {
        const QString campo = QLatin1String(kGrupos[tipo]);
        r.setGroup(campo).keepTogether = true;
        r.groupHeader()
            .height(5)
            .text(0, 0.5, QLatin1String(kTitulosGrupo[tipo]), fb)
            .field(22, 0.5, w - 22, campo, QString(), Align::Left, fb);
    }
    r.detail()
        .height(4)
        .field(0, 0.3, 29, u"COD_PROD_EXIBE"_s, QString(), Align::Left, f)
        .field(30, 0.3, 89, u"DESCRICAO"_s, QString(), Align::Left, f)
        .field(120, 0.3, 34, u"PROCODBAR"_s, QString(), Align::Left, f)
        .field(155, 0.3, w - 155, u"ESTOQUE"_s, u"#,0.00;-#,0.00"_s, Align::Right, f);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        run.addRow(d::rowOf(rows, i));
    return run.finish();
}

} // namespace tarvo::purchasing
