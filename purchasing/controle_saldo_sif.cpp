#include "purchasing/controle_saldo_sif.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "purchasing/stock_report_params.h"
#include "stock/grouped_report_drawing.h"
#include "stock/routine_params.h"

#include <QMap>
#include <QSqlQuery>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;
using report::Align;
namespace d = stock::desenho;

struct LinhaSif {
    int codigo = 0, agrupamento = 0;
    QString descricao, descricaoAgrup, unid;
    bool usado = false, unidadesDiferentes = false;
    double saldo = 0, peso = 0;
};

} // namespace

db::RowSet PRC_ERP_CONTROLE_SIF_SALDO(db::Database &db, const PRC_ERP_CONTROLE_SIF_SALDO_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int classe = args.PCLASSE_SIF;
    const int exibicao = OpcaoParametroRelatorio(u"PTIPO_EXIB"_s, args.PTIPO_EXIB, 0, 3);
    const bool sintetico = OpcaoParametroRelatorio(u"PAGRUP"_s, args.PAGRUP, 0, 1) == 1;
    const QDate base = DataParametroRelatorio(u"PDATA_BASE"_s, args.PDATA_BASE);
    QVariantList params{empresa, QDateTime(base.addDays(1), QTime(0, 0))};
    QString sql =
        u"SELECT P.COD_PROD, P.DESCRICAO, P.UNID, P.COD_TIPO, TP.DESCRICAO, P.CLASSE, "
        "C.DESCRICAO, P.COD_CLASSE_SIF, S.DESCRICAO, P.PESO_LIQ, SUM(M.QTD_FISICO) "
        "FROM CE_PRODUTOS P JOIN CE_MOVIMENTO_ESTOQUE M ON M.COD_EMP = P.COD_EMP AND "
        "M.COD_PROD = P.COD_PROD "
        "JOIN CE_CLASSE_SIF S ON S.COD_EMP = P.COD_EMP AND S.COD_CLASSE_SIF = P.COD_CLASSE_SIF "
        "LEFT JOIN CE_TIPOS TP ON TP.COD_EMP = P.COD_EMP AND TP.COD_TIPO = P.COD_TIPO "
        "LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE "
        "WHERE P.COD_EMP = ? AND M.DT_MOVIMENTO < ?"_s;
    sql += FiltroListaCodigos(args.PCOD_DIV, u"M.COD_FIL"_s, params);
    if (classe > 0) {
        sql += u" AND P.COD_CLASSE_SIF = ?"_s;
        params << classe;
    }
    sql += u" GROUP BY P.COD_PROD, P.DESCRICAO, P.UNID, P.COD_TIPO, TP.DESCRICAO, P.CLASSE, "
           "C.DESCRICAO, P.COD_CLASSE_SIF, S.DESCRICAO, P.PESO_LIQ"_s;
    QSqlQuery q = db.exec(sql, params);
    // Keyed by (classification, item) so the rows come out in the report's order.
    QMap<std::pair<int, int>, LinhaSif> linhas;
    while (q.next()) {
        const double saldo = q.value(10).toDouble();
        const int sif = q.value(7).toInt();
        const int codigo = exibicao == 0   ? sif
                           : exibicao == 1 ? q.value(0).toInt()
                           : exibicao == 2 ? q.value(3).toInt()
                                           : q.value(5).toInt();
        const QString descricao = (exibicao == 0   ? q.value(8)
                                   : exibicao == 1 ? q.value(1)
                                   : exibicao == 2 ? q.value(4)
                                                   : q.value(6))
                                      .toString()
                                      .trimmed();
        const int agrup = sintetico && exibicao != 0 ? 0 : sif;
        LinhaSif &l = linhas[{agrup, codigo}];
        const QString unid = q.value(2).toString().trimmed();
        if (!l.usado)
            l.unid = unid, l.usado = true;
        else if (l.unid != unid)
            l.unidadesDiferentes = true;
        l.codigo = codigo;
        l.descricao = descricao;
        l.agrupamento = agrup;
        if (agrup != 0)
            l.descricaoAgrup = q.value(8).toString().trimmed();
        l.saldo += saldo;
        l.peso += saldo * q.value(9).toDouble();
    }
    db::RowSet rows;
    rows.columns = {u"CODIGO"_s, u"DESCRICAO"_s,    u"SALDO"_s,          u"UNID"_s,
                    u"PESO_LIQ"_s, u"CODIGO_AGRUP"_s, u"DESCRICAO_AGRUP"_s};
    std::vector<const LinhaSif *> ordem;
    for (const LinhaSif &l : std::as_const(linhas))
        if (ArredondaValor(l.saldo, 3) != 0)
            ordem.push_back(&l);
    std::stable_sort(ordem.begin(), ordem.end(), [](const LinhaSif *a, const LinhaSif *b) {
        if (a->agrupamento != b->agrupamento)
            return a->agrupamento < b->agrupamento;
        return a->descricao < b->descricao;
    });
    for (const LinhaSif *l : ordem)
        rows.rows << QVariantList{l->codigo,
                                  l->descricao,
                                  ArredondaValor(l->saldo, 3),
                                  l->unidadesDiferentes ? QString() : l->unid,
                                  ArredondaValor(l->peso, 6),
                                  l->agrupamento,
                                  l->descricaoAgrup};
    return rows;
}

namespace {

QString tituloExibicao(int tipo)
{
    switch (tipo) {
    case 1: return u"Produto"_s;
    case 2: return u"Mercadoria"_s;
    case 3: return u"Classe"_s;
    default: return u"Classificação SIF"_s;
    }
}

} // namespace

db::RowSet ConsultaSaldoSif(db::Database &db, const FiltroSaldoSif &f)
{
    return PRC_ERP_CONTROLE_SIF_SALDO(db, {.PCOD_EMP = f.empresa,
                                           .PCOD_DIV = f.filiais.trimmed(),
                                           .PCLASSE_SIF = f.classeSif,
                                           .PTIPO_EXIB = f.tipoExibicao,
                                           .PDATA_BASE = f.dataBase,
                                           .PAGRUP = f.agrupamento});
}

report::Document ImprimeSaldoSif(const db::RowSet &rows, const CabecalhoSaldoSif &c)
{
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    report::BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    const report::Font f = d::fonte();
    const report::Font fb = d::fonte(true);
    const QString primeira = tituloExibicao(c.tipoExibicao);
    const bool agrupado = !c.sintetico && c.tipoExibicao != 0;
    report::Band &h = r.pageHeader().height(agrupado ? 26 : 31);
    d::cabecalhoComum(h, w,
                      c.sintetico ? u":: Controle SIF - Saldo - Sintético ::"_s
                                  : u":: Controle SIF - Saldo ::"_s,
                      c.emissao);
    h.text(0, 11, u"Filial: "_s + c.filiais, f, Align::Left, w)
        .text(0, 15, u"Classe SIF/SISP: "_s + c.classe, f, Align::Left, 120)
        .text(120, 15, u"Posição em: "_s + c.dataBase.toString(u"dd/MM/yyyy"_s), f)
        .text(0, 19, u"Tipo de Exibição: "_s + primeira, f)
        .line(0, 24, w, 24);
    auto titulos = [&](report::Band &b, double y) {
        b.text(0, y, primeira, fb)
            .text(120, y, u"Unid"_s, fb)
            .text(130, y, u"Saldo"_s, fb, Align::Right, 28)
            .text(160, y, u"Peso Líquido"_s, fb, Align::Right, w - 160);
    };
    if (!agrupado)
        titulos(h, 25.5);
    else {
        r.setGroup(u"CODIGO_AGRUP"_s).keepTogether = true;
        report::Band &g = r.groupHeader().height(10);
        g.text(0, 1, u"Classificação SIF"_s, fb)
            .field(30, 1, 15, u"CODIGO_AGRUP"_s, QString(), Align::Left, fb)
            .text(45, 1, u"-"_s, fb)
            .field(48, 1, 100, u"DESCRICAO_AGRUP"_s, QString(), Align::Left, fb);
        titulos(g, 5.5);
        r.groupFooter()
            .height(6)
            .line(130, 0.5, w, 0.5)
            .text(130, 1.5, u"Total SIF :"_s, fb)
            .sum(160, 1.5, w - 160, u"PESO_LIQ"_s, kQtd, fb);
    }
    r.detail()
        .height(4)
        .field(0, 0.3, 18, u"CODIGO"_s, QString(), Align::Left, f)
        .field(19, 0.3, 100, u"DESCRICAO"_s, QString(), Align::Left, f)
        .field(120, 0.3, 10, u"UNID"_s, QString(), Align::Left, f)
        .field(130, 0.3, 28, u"SALDO"_s, kQtd, Align::Right, f)
        .field(160, 0.3, w - 160, u"PESO_LIQ"_s, kQtd, Align::Right, f);
    r.summary()
        .height(7)
        .line(0, 0.5, w, 0.5)
        .text(0, 1.5, u"Total de Registros :"_s, fb)
        .sum(35, 1.5, 20, u"REGISTROS"_s, u"0"_s, fb, report::TextSource::ReportSum)
        .sum(160, 1.5, w - 160, u"PESO_LIQ"_s, kQtd, fb, report::TextSource::ReportSum);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        run.addRow(d::rowOf(rows, i));
    return run.finish();
}

} // namespace tarvo::purchasing
