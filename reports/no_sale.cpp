#include "reports/no_sale.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// The period by the visits' date index, then each one's seller, reason and customer by key.
db::RowSet PRC_ERP_REL_NAO_VENDA(db::Database &db, const PRC_ERP_REL_NAO_VENDA_Args &a)
{
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FINAL);
    const QString palmtop = u"COALESCE(N.ID_PDA, '0') <> '0'"_s;
    QString sql =
        u"SELECT V.NOME AS VENDEDOR, N.DATA_NVENDA, M.DESCRICAO AS MOT_NAO_VENDA, N.COD_CLI,"
        " C.RAZAO_SOCIAL, CASE WHEN "_s +
        palmtop + u" THEN N.S_DATA_NVENDA END AS DT_CAD_AFV, CASE WHEN "_s + palmtop +
        u" THEN N.DATA_SINC END AS DT_SINCRONIZACAO_AFV, CASE WHEN "_s + palmtop +
        u" THEN N.DATA_CAPTURA END AS DT_CAPTURA_AFV, N.OBS"
        " FROM PV_NAOVENDA N"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = N.COD_EMP AND V.COD_VEND = N.COD_VEND"
        " LEFT JOIN VD_MOTIVONVENDA M ON M.COD_EMP = N.COD_EMP AND M.COD_MOT = N.COD_MOTIVO"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = N.COD_EMP AND C.COD_CLI = N.COD_CLI"
        " WHERE N.COD_EMP = ? AND N.DATA_NVENDA >= ? AND N.DATA_NVENDA < ?"_s;
    QVariantList values{a.PCOD_EMP, periodo.inicio, periodo.fimAberto};
    if (a.PCOD_DIV != 0) {
        sql += u" AND N.COD_DIV = ?"_s;
        values << a.PCOD_DIV;
    }
    const std::pair<QString, QString> listas[] = {{u"N.COD_VEND"_s, a.PCOD_VEND},
                                                  {u"N.COD_MOTIVO"_s, a.PMOT_N_VENDA}};
    for (const auto &[coluna, texto] : listas) {
        const db::ListParameter l = db::parseListParameter(texto, db::ListKind::Integers);
        if (!l.holdsAll() && !l.isEmpty()) {
            sql += u" AND "_s + coluna + u" IN "_s + l.sql;
            values << l.values;
        }
    }
    if (app::lookupScope(db, a.PCOD_EMP, a.PCOD_USER).habVisSuper.trimmed() == u"S"_s) {
        sql += u" AND N.COD_VEND IN (SELECT V2.COD_VEND FROM VD_VENDEDOR V2"
               " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V2.COD_EMP"
               " AND S.COD_SUPVDA = V2.COD_SUP_VDA WHERE V2.COD_EMP = ? AND S.COD_USER = ?)"_s;
        values << a.PCOD_EMP << a.PCOD_USER;
    }
    sql += u" ORDER BY COALESCE(V.NOME, ''), COALESCE(M.DESCRICAO, ''), N.DATA_NVENDA, N.COD_CLI"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

namespace {

void cabecalhoNaoVenda(FolhaRelatorio &f, const CabecalhoNaoVenda &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.negrito(110, u":: Relação de Não Venda ::"_s);
    f.direita(287, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    const std::pair<QString, QString> linhas[] = {
        {u"Filial                          : "_s, cab.filial},
        {u"Vendedor                  : "_s, cab.vendedores.left(150)},
        {u"Motivos Não Venda : "_s, cab.motivos.left(150)},
        {u"Período : "_s, cab.periodo},
        {u"Usuário : "_s, cab.usuario}};
    for (const auto &[rotulo, valor] : linhas) {
        f.y += 4;
        f.texto(10, rotulo + valor);
    }
    f.y += 5;
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 2;
}

void motivoNaoVenda(FolhaRelatorio &f, const QString &motivo)
{
    f.negrito(15, motivo);
    f.y += 4;
    f.texto(15, u"Cliente"_s);
    f.texto(100, u"Motivo Não Venda"_s);
    f.texto(150, u"Data Cad. AFV"_s);
    f.texto(176, u"Data Sinc. AFV"_s);
    f.texto(202, u"Data Cap. AFV"_s);
    f.texto(228, u"Obs"_s);
    f.canvas.line(15, f.y + 4, 287, f.y + 4);
    f.y += 5;
}

QString momento(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(u"dd/MM/yyyy hh:mm"_s);
}

// The observation cut into lines of `largura` characters.
QStringList quebraObs(const QString &obs, int largura)
{
    QStringList linhas;
    for (qsizetype i = 0; i < obs.size(); i += largura)
        linhas << obs.mid(i, largura);
    return linhas;
}

} // namespace

report::Document DesenhaNaoVenda(const db::RowSet &rows, const CabecalhoNaoVenda &cab)
{
    FolhaRelatorio f(report::Orientation::Landscape, 7);
    cabecalhoNaoVenda(f, cab);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString vendedor = rows.value(i, u"VENDEDOR"_s).toString();
        const QString motivo = rows.value(i, u"MOT_NAO_VENDA"_s).toString();
        const bool novoVendedor = i == 0 || vendedor != rows.value(i - 1, u"VENDEDOR"_s).toString();
        const bool novoMotivo =
            novoVendedor || motivo != rows.value(i - 1, u"MOT_NAO_VENDA"_s).toString();
        const QStringList obs = quebraObs(rows.value(i, u"OBS"_s).toString(), 38);
        if (f.y + 4 * std::max<qsizetype>(1, obs.size()) > (novoMotivo ? 180 : 195)) {
            cabecalhoNaoVenda(f, cab);
            f.negrito(10, u"Vendedor "_s + vendedor);
            f.y += 5;
            motivoNaoVenda(f, motivo);
        } else {
            if (novoVendedor) {
                f.negrito(10, u"Vendedor "_s + vendedor);
                f.y += 5;
            }
            if (novoMotivo)
                motivoNaoVenda(f, motivo);
        }
        f.texto(15, rows.value(i, u"COD_CLI"_s).toString() + u"-"_s +
                        rows.value(i, u"RAZAO_SOCIAL"_s).toString().left(45));
        f.texto(100, motivo.left(28));
        f.texto(150, momento(rows.value(i, u"DT_CAD_AFV"_s)));
        f.texto(176, momento(rows.value(i, u"DT_SINCRONIZACAO_AFV"_s)));
        f.texto(202, momento(rows.value(i, u"DT_CAPTURA_AFV"_s)));
        for (const QString &linha : obs) {
            f.texto(228, linha);
            f.y += 4;
        }
        if (obs.isEmpty())
            f.y += 4;
    }
    f.y += 2;
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 1;
    f.negrito(10, u"Qtd Ocorrências....: "_s + QString::number(rows.size()));
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
