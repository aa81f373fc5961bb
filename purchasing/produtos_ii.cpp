#include "purchasing/produtos_ii.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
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

void consProdutosII(db::RoutineContext &call)
{
    const int empresa = stock::CodigoParametro(call, u"@PCOD_EMP"_s);
    const int filial = stock::CodigoParametro(call, u"@PCOD_DIV"_s);
    const int tipo = stock::OpcaoParametro(call, u"@PTIPO"_s, 0, 4);
    QVariantList params;
    QString estoque = u"SELECT SUM(E.ESTOQUE) FROM CE_ESTOQUEFILIAL E WHERE E.COD_EMP = "
                      "P.COD_EMP AND E.COD_PROD = P.COD_PROD"_s;
    if (filial > 0) {
        estoque += u" AND E.COD_FIL = ?"_s;
        params << filial;
    }
    QString sql = u"SELECT F.RAZAO_SOCIAL, C.DESCRICAO, FB.DESCRICAO, M.DESCRICAO, P.COD_PROD, "
                  "P.COD_PROD_STRING, P.DESCRICAO, P.CODBARRAS, ("_s +
                  estoque +
                  u") FROM CE_PRODUTOS P "
                  "LEFT JOIN TFORNECEDOR F ON F.COD_EMP = P.COD_EMP AND F.COD_FORN = P.COD_FORN "
                  "LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE "
                  "LEFT JOIN CE_FABRICANTE FB ON FB.COD_EMP = P.COD_EMP AND "
                  "FB.COD_FABRIC = P.FABRICANTE "
                  "LEFT JOIN CE_MARCAS M ON M.COD_EMP = P.COD_EMP AND M.COD_MARCAS = P.MARCA "
                  "WHERE P.COD_EMP = ?"_s;
    params << empresa;
    const std::pair<const char *, const char *> filtros[] = {{"@PCOD_FORN", "P.COD_FORN"},
                                                             {"@PFABRICANTE", "P.FABRICANTE"},
                                                             {"@PCLASSE", "P.CLASSE"},
                                                             {"@PMARCA", "P.MARCA"}};
    for (const auto &f : filtros) {
        const QVariant v = call.param(QLatin1String(f.first));
        if (v.isNull())
            continue;
        sql += u" AND "_s + QLatin1String(f.second) + u" = ?"_s;
        params << stock::CodigoParametro(call, QLatin1String(f.first));
    }
    if (const QVariant ean = call.param(u"@PEAN"_s); !ean.isNull()) {
        sql += u" AND P.CODBARRAS = ?"_s;
        params << ean.toString().trimmed();
    }
    QSqlQuery q = call.db().exec(sql, params);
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
    call.addResultSet(std::move(rows));
    call.setReturnValue(0);
}

} // namespace

db::RowSet ConsultaProdutosII(db::Database &db, const FiltroProdutosII &f)
{
    db::StoredProc proc(db, QLatin1String(kConsProdutosII));
    proc.setParam(u"@PCOD_EMP"_s, f.empresa);
    proc.setParam(u"@PCOD_DIV"_s, f.filial);
    proc.setParam(u"@PCOD_FORN"_s, f.fornecedor);
    proc.setParam(u"@PFABRICANTE"_s, f.fabricante);
    proc.setParam(u"@PCLASSE"_s, f.classe);
    proc.setParam(u"@PMARCA"_s, f.marca);
    proc.setParam(u"@PEAN"_s, f.ean);
    proc.setParam(u"@PTIPO"_s, f.tipo);
    return proc.Open();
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

void registerConsProdutosIIRoutine()
{
    db::registerRoutine({QLatin1String(kConsProdutosII),
                         {{u"@PCOD_EMP"_s, T::Int},
                          {u"@PCOD_DIV"_s, T::Int},
                          {u"@PCOD_FORN"_s, T::Int},
                          {u"@PFABRICANTE"_s, T::Int},
                          {u"@PCLASSE"_s, T::Int},
                          {u"@PMARCA"_s, T::Int},
                          {u"@PEAN"_s, T::QString},
                          {u"@PTIPO"_s, T::Int}},
                         consProdutosII});
}

} // namespace tarvo::purchasing
