#include "logistics/regras/pedidos_sem_romaneio.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString todos = u"TODOS"_s;

} // namespace

db::RowSet SP_ERP_CONS_PDNVINC_ROMANEIO_CARGA(db::Database &db,
                                             const SP_ERP_CONS_PDNVINC_ROMANEIO_CARGA_Args &args)
{
    const int branch = args.PCOD_DIV;
    const QString usuario = args.PUSUARIO.trimmed();
    const bool todosUsuarios = usuario.compare(todos, Qt::CaseInsensitive) == 0;
    // The two document lookups go by the load items' document index.
    QSqlQuery q = db.exec(
        u"SELECT P.USUARIO, P.COD_PED, P.NF, P.SERIE, P.DATA, P.VR_PEDIDO, P.COD_CLI,"
        " C.RAZAO_SOCIAL, C.NOME_FANTASIA, P.DT_PG, P.DT_ENTREGA"
        " FROM PV_PEDIDO P"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " WHERE P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ? AND P.SITUACAO = 'F'"
        " AND (? = 0 OR P.COD_DIV = ?) AND (? = 1 OR P.USUARIO = ?)"
        " AND NOT EXISTS (SELECT 1 FROM LG_ROMANEIO_ITENS D WHERE D.COD_EMP = P.COD_EMP"
        " AND D.COD_PED = P.COD_PED AND D.TIPO_DOCTO = 'PD')"
        " AND NOT EXISTS (SELECT 1 FROM NF_PEDIDO NP JOIN NF_LANC N ON N.COD_EMP = NP.COD_EMP"
        " AND N.COD_DIV = NP.COD_DIV AND N.COD_LANC = NP.COD_LANC"
        " JOIN LG_ROMANEIO_ITENS D ON D.COD_EMP = N.COD_EMP AND D.COD_PED = N.NF"
        " AND D.TIPO_DOCTO = 'NF' AND D.SERIE = N.SERIE AND D.COD_FIL = N.COD_DIV"
        " WHERE NP.COD_EMP = P.COD_EMP AND NP.COD_PED = P.COD_PED)"
        " ORDER BY P.USUARIO, P.COD_PED"_s,
        {args.PCOD_EMP,
         QDateTime(args.PDT_INI, QTime(0, 0)),
         QDateTime(args.PDT_FIM.addDays(1), QTime(0, 0)), branch, branch,
         todosUsuarios ? 1 : 0, usuario});
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype datas[] = {rows.requireColumn(u"DATA"_s), rows.requireColumn(u"DT_PG"_s),
                               rows.requireColumn(u"DT_ENTREGA"_s)};
    // SQLite hands dates back as text.
    for (QVariantList &linha : rows.rows)
        for (qsizetype c : datas)
            if (!linha[c].isNull())
                linha[c] = db::toDateTime(linha[c]);
    return rows;
}

namespace {

struct Coluna {
    double x;
    double largura;
    const char16_t *titulo;
    const char *campo;
    const char16_t *mascara;
    report::Align alinhamento;
};

const Coluna primeiraLinha[] = {
    {0, 22, u"Cód. Cliente", "COD_CLI", u"", report::Align::Right},
    {26, 60, u"Nome Fantasia", "NOME_FANTASIA", u"", report::Align::Left},
    {90, 100, u"Razão Social", "RAZAO_SOCIAL", u"", report::Align::Left},
};
const Coluna segundaLinha[] = {
    {0, 22, u"Cód. Pedido", "COD_PED", u"", report::Align::Right},
    {26, 28, u"Valor do Pedido", "VR_PEDIDO", u"#,##0.00;-#,##0.00", report::Align::Right},
    {58, 20, u"NF", "NF", u"", report::Align::Right},
    {82, 12, u"Série", "SERIE", u"", report::Align::Left},
    {98, 22, u"Data", "DATA", u"dd/MM/yy", report::Align::Left},
    {124, 30, u"Data de Entrega", "DT_ENTREGA", u"dd/MM/yy", report::Align::Left},
    {158, 32, u"Data de Pagamento", "DT_PG", u"dd/MM/yy", report::Align::Left},
};

void titulosColunas(report::Band &band, double y, const report::Font &fonte)
{
    for (const Coluna &c : primeiraLinha)
        band.text(c.x, y, QString::fromUtf16(c.titulo), fonte, c.alinhamento, c.largura);
    for (const Coluna &c : segundaLinha)
        band.text(c.x, y + 4, QString::fromUtf16(c.titulo), fonte, c.alinhamento, c.largura);
}

void totaisEm(report::Band &band, double y, const report::Font &fonte)
{
    band.text(0, y, u"Total:"_s, fonte)
        .sum(14, y, 20, u"UM"_s, QString(), fonte)
        .text(60, y, u"Valor Total:"_s, fonte)
        .sum(82, y, 30, u"VR_PEDIDO"_s, u"#,##0.00;-#,##0.00"_s, fonte);
}

} // namespace

db::RowSet ConsultaPedidosSemRomaneio(db::Database &db, int company, int branch,
                                      const QDate &inicio, const QDate &fim,
                                      const QString &usuario)
{
    return SP_ERP_CONS_PDNVINC_ROMANEIO_CARGA(db, {.PCOD_EMP = company,
                                                   .PCOD_DIV = branch,
                                                   .PDT_INI = inicio,
                                                   .PDT_FIM = fim,
                                                   .PUSUARIO = usuario});
}

report::Document RelatorioPedidosSemRomaneio(const db::RowSet &linhas,
                                             const CabecalhoPedidosSemRomaneio &c)
{
    report::PageSetup pagina = report::PageSetup::a4();
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const bool porUsuario = c.usuario.compare(todos, Qt::CaseInsensitive) == 0;
    const QString data = u"dd/MM/yyyy"_s;
    report::Band &cabecalho = r.pageHeader();
    cabecalho.text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 50, 0, u"Emissão : "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 50, 5, 50, u"Página : %1"_s, report::Align::Left, fonte)
        .text(0, 6, u"Pedidos Sem Romaneio de Cargas"_s, report::reportFont(11, true))
        .text(0, 13, u"Filial : "_s + c.filial, fonte)
        .text(80, 13, u"Período de: "_s + c.inicio.toString(data) + u" à "_s + c.fim.toString(data),
              fonte);
    if (porUsuario) {
        cabecalho.height(20).line(0, 19, largura, 19);
        r.setGroup(u"USUARIO"_s);
        report::Band &grupo = r.groupHeader();
        grupo.height(14).text(0, 1, u"Usuário de Faturamento:"_s, negrito)
            .field(40, 1, 80, u"USUARIO"_s, QString(), report::Align::Left, negrito);
        titulosColunas(grupo, 6, negrito);
        r.groupFooter().height(7).line(0, 0.5, largura, 0.5);
        totaisEm(r.groupFooter(), 1.5, negrito);
    } else {
        cabecalho.height(30)
            .text(0, 18, u"Usuário: "_s + c.usuario, fonte)
            .line(0, 22, largura, 22);
        titulosColunas(cabecalho, 23, negrito);
    }
    report::Band &detalhe = r.detail();
    detalhe.height(10);
    for (const Coluna &col : primeiraLinha)
        detalhe.field(col.x, 0.5, col.largura, QLatin1String(col.campo),
                      QString::fromUtf16(col.mascara), col.alinhamento, fonte);
    for (const Coluna &col : segundaLinha)
        detalhe.field(col.x, 4.5, col.largura, QLatin1String(col.campo),
                      QString::fromUtf16(col.mascara), col.alinhamento, fonte);
    detalhe.line(0, 9.5, largura, 9.5, 0.1);
    r.summary().height(8).line(0, 1, largura, 1);
    totaisEm(r.summary(), 2, negrito);
    report::ReportRun run(r);
    for (const QVariantList &linha : linhas.rows) {
        report::Row row;
        for (qsizetype i = 0; i < linhas.columns.size(); ++i)
            row.insert(linhas.columns.at(i), linha.value(i));
        row.insert(u"UM"_s, 1);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::logistics
