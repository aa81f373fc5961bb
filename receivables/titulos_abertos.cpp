#include "receivables/titulos_abertos.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "receivables/relatorios_comum.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using report::Align;


// Selection rule of SP_ERP_CONSTITULOSABERTOS: the company's unpaid instalments (DT_PAGTO
// empty) due in the period, of the branch, customer, payment condition (the customer's CPG) and
// document type unless 0; the customer's seller (VENDEDOR) and city (CIDADE) among the lists
// unless they hold the all-item 0; the sector (COD_SETOR) unless "0"; the customer's ATIVO for
// S or N; credit rule 1 keeps customers whose limit is no longer valid at the rule's date
// (CLIDATVLDLIMCRD empty or earlier), 2 the others; 1/2 of the boleto filter keep instalments
// without/with a boleto; a user with HABVISSUPER "S" sees only his supervisors' sellers'
// customers. The load (ROMID_CARGA) is the last delivery load that carried the title's order,
// the collection route (ROMID_COB) the last route that carried the instalment. HISTORICO is
// the customer's credit-bureau history (CLIHSTCRED) for an inactive customer when asked for,
// else "0". Ordered by customer (code, trade or corporate name), title and instalment.
db::RowSet SP_ERP_CONSTITULOSABERTOS(db::Database &db, const SP_ERP_CONSTITULOSABERTOS_Args &args)
{
    EstatisticasDosClientes(db);
    const int empresa = args.PCOD_EMP;
    const QDate ini = args.PDT_INI;
    const QDate fim = args.PDT_FINAL;
    const db::ListParameter vendedores =
        db::parseListParameter(args.PCOD_VEND, db::ListKind::Integers);
    const db::ListParameter cidades =
        db::parseListParameter(args.PCOD_CID, db::ListKind::Integers);

    QString sql = u"SELECT T.TITULO, T.TIPO, T.COD_DIV, T.COD_CLI, T.DATA, T.BOLETO, T.SERIE,"
                  " T.OPERACAO, P.PARCELA, P.VR_PAR, P.DT_VECTO, P.BOLID, C.NOME_FANTASIA,"
                  " C.RAZAO_SOCIAL, C.ATIVO, C.FLAG, C.CLIQTDTITVCDBLQ, C.CLIQTDTITABEBLQ,"
                  " C.CLIDATVLDLIMCRD, C.CLIVLRLIMCRD, C.DESCONTO AS DESC_CLI, G.DESCRICAO,"
                  " C.ENDERECO, C.TELEFONES, RC.ROMID AS ROMID_CARGA, RB.ROMID AS ROMID_COB,"
                  " C.CLIHSTCRED AS HISTORICO, B.SEUNUMERO"
                  " FROM CR_PARCELAS P"
                  " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
                  " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
                  " JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
                  " LEFT JOIN TCPG G ON G.COD_EMP = C.COD_EMP AND G.COD_PAGTO = C.CPG"
                  " LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND"
                  " B.NOSSONUMERO = P.BOLID"
                  " LEFT JOIN (SELECT COD_FIL, COD_PED, SERIE, MAX(ROMID) AS ROMID"
                  " FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? GROUP BY COD_FIL, COD_PED, SERIE) RC"
                  " ON RC.COD_FIL = T.COD_DIV AND RC.COD_PED = T.TITULO AND RC.SERIE = T.SERIE"
                  " LEFT JOIN (SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, PARCELA,"
                  " MAX(ROMID) AS ROMID FROM CR_ROMANEIO_ITENS WHERE COD_EMP = ?"
                  " GROUP BY COD_FIL, COD_PED, TIPO_DOCTO, SERIE, PARCELA) RB"
                  " ON RB.COD_FIL = P.COD_DIV AND RB.COD_PED = P.TITULO AND"
                  " RB.TIPO_DOCTO = P.TIPO AND RB.SERIE = P.SERIE AND RB.PARCELA = P.PARCELA"
                  " WHERE P.COD_EMP = ? AND P.DT_PAGTO IS NULL"_s;
    QVariantList params{empresa, empresa, empresa};
    const auto condition = [&](const QString &text, const QVariantList &values) {
        sql += text;
        params += values;
    };
    if (ini.isValid())
        condition(u" AND P.DT_VECTO >= ?"_s, {QDateTime(ini, QTime(0, 0))});
    if (fim.isValid())
        condition(u" AND P.DT_VECTO < ?"_s, {QDateTime(fim.addDays(1), QTime(0, 0))});
    if (const int filial = args.PCOD_DIV)
        condition(u" AND P.COD_DIV = ?"_s, {filial});
    if (const int cliente = args.PCOD_CLI)
        condition(u" AND T.COD_CLI = ?"_s, {cliente});
    if (!vendedores.isEmpty() && !vendedores.holdsAll())
        condition(u" AND C.VENDEDOR IN "_s + vendedores.sql, vendedores.values);
    if (!cidades.isEmpty() && !cidades.holdsAll())
        condition(u" AND C.CIDADE IN "_s + cidades.sql, cidades.values);
    const QString setor = args.PSETOR.trimmed();
    if (!setor.isEmpty() && setor != u"0"_s) {
        bool ok = false;
        const int codigo = setor.toInt(&ok);
        condition(u" AND C.COD_SETOR = ?"_s, {ok ? codigo : -1});
    }
    if (const int cpg = args.PCPG)
        condition(u" AND C.CPG = ?"_s, {cpg});
    const QString tipo = args.PTP_DOC.trimmed();
    if (!tipo.isEmpty() && tipo != QString(tipo.size(), u'0'))
        condition(u" AND T.TIPO = ?"_s, {tipo});
    const QString situacao = args.PSITUACAO_CLI.trimmed();
    if (situacao == u"S"_s || situacao == u"N"_s)
        condition(u" AND COALESCE(C.ATIVO, 'S') = ?"_s, {situacao});
    const int regra = args.PREGRA_CRED;
    const QDate dataRegra = args.PDT_REGRA_CRED;
    if (regra == 1)
        condition(u" AND (C.CLIDATVLDLIMCRD IS NULL OR C.CLIDATVLDLIMCRD < ?)"_s, {dataRegra});
    else if (regra == 2)
        condition(u" AND C.CLIDATVLDLIMCRD >= ?"_s, {dataRegra});
    const int boletos = args.PFILTRO_TIT_BOL;
    if (boletos == 1)
        sql += u" AND P.BOLID IS NULL"_s;
    else if (boletos == 2)
        sql += u" AND P.BOLID IS NOT NULL"_s;
    const CondicaoSql visivel = CondicaoVisibilidadeSupervisor(
        u"C.VENDEDOR"_s, empresa, args.PCOD_USER,
        args.PHAB_VIS_SUP);
    condition(visivel.sql, visivel.values);
    switch (args.PTIPO_ORDEM) {
    case 2:
        sql += u" ORDER BY C.NOME_FANTASIA, T.COD_CLI"_s;
        break;
    case 3:
        sql += u" ORDER BY C.RAZAO_SOCIAL, T.COD_CLI"_s;
        break;
    default:
        sql += u" ORDER BY T.COD_CLI"_s;
    }
    sql += u", P.DT_VECTO, T.TITULO, P.PARCELA"_s;

    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const QDate hoje = db::DataServidor(db).date();
    const bool inativos = args.PINATIV_CLI == 1;
    const qsizetype vecto = rows.columnIndex(u"DT_VECTO"_s);
    const qsizetype historico = rows.columnIndex(u"HISTORICO"_s);
    const qsizetype ativo = rows.columnIndex(u"ATIVO"_s);
    rows.columns << u"DIAS_ATRASO"_s;
    for (QVariantList &row : rows.rows) {
        const QDate dt = row.at(vecto).toDate();
        row << (dt.isValid() && dt < hoje ? dt.daysTo(hoje) : 0);
        const QString hist = row.at(historico).toString().trimmed();
        const bool inativo = row.at(ativo).toString().trimmed() == u"N"_s;
        row[historico] = inativos && inativo && !hist.isEmpty() ? hist : u"0"_s;
    }
    return rows;
}

namespace {

using report::Band;
using report::fixedFont;

constexpr double kWidth = 277.0; // A4 landscape inside the margins
const QString kMoney = u"#,0.00;-#,0.00"_s;

struct Coluna {
    const char *titulo;
    const char *campo;
    double x;
    double w;
    QString mask;
    Align align;
};

QList<Coluna> colunas(bool romaneios)
{
    QList<Coluna> c = {
        {"Op.", "OPERACAO", 0, 8, {}, Align::Left},
        {"Fl.", "COD_DIV", 9, 8, {}, Align::Right},
        {"Título", "TITULO", 19, 20, {}, Align::Right},
        {"Tipo", "TIPO", 41, 10, {}, Align::Left},
        {"Par.", "PARCELA", 52, 8, {}, Align::Right},
        {"Série", "SERIE", 62, 10, {}, Align::Left},
        {"Data", "DATA", 73, 18, u"dd/MM/yy"_s, Align::Left},
        {"Valor", "VR_PAR", 92, 26, kMoney, Align::Right},
        {"Dt.Vecto", "DT_VECTO", 121, 18, u"dd/MM/yy"_s, Align::Left},
        {"Dias Atraso", "DIAS_ATRASO", 140, 20, {}, Align::Right},
        {"Bol.(S/N)", "BOLETO", 163, 16, {}, Align::Center},
        {"Num.Bol.", "SEUNUMERO", 181, 26, {}, Align::Left},
    };
    if (romaneios) {
        c << Coluna{"Rom.Carga", "ROMID_CARGA", 209, 20, {}, Align::Right}
          << Coluna{"Rom.Cob.", "ROMID_COB", 231, 20, {}, Align::Right};
    }
    return c;
}

bool comHistorico(const report::Row &row)
{
    const QString h = row.value(u"HISTORICO"_s).toString().trimmed();
    return !h.isEmpty() && h != u"0"_s;
}

void montaCabecalhoCliente(Band &g, const QList<Coluna> &cols, bool clienteInativo)
{
    const auto f = fixedFont(8);
    const auto b = fixedFont(8, true);
    g.height(28)
        .text(0, 1, u"Cliente:"_s, b)
        .field(16, 1, 10, u"COD_CLI"_s, {}, Align::Right, f)
        .text(27, 1, u"-"_s, f)
        .field(30, 1, 60, u"NOME_FANTASIA"_s, {}, Align::Left, f)
        .text(92, 1, u"Ativo:"_s, b)
        .field(104, 1, 6, u"ATIVO"_s, {}, Align::Left, f)
        .text(112, 1, u"CPG:"_s, b)
        .field(121, 1, 60, u"DESCRICAO"_s, {}, Align::Left, f)
        .text(185, 1, u"Desc.:"_s, b)
        .field(197, 1, 16, u"DESC_CLI"_s, kMoney, Align::Right, f)
        .text(0, 5, u"Razão Social:"_s, b)
        .field(24, 5, 80, u"RAZAO_SOCIAL"_s, {}, Align::Left, f)
        .text(112, 5, u"Créd.:"_s, b)
        .field(124, 5, 6, u"FLAG"_s, {}, Align::Left, f)
        .text(0, 9, u"Tít.Vencidos Perm.:"_s, b)
        .field(34, 9, 10, u"CLIQTDTITVCDBLQ"_s, {}, Align::Right, f)
        .text(50, 9, u"Tít.Abertos Perm.:"_s, b)
        .field(83, 9, 10, u"CLIQTDTITABEBLQ"_s, {}, Align::Right, f)
        .text(100, 9, u"DT.Lim.Créd.:"_s, b)
        .field(124, 9, 18, u"CLIDATVLDLIMCRD"_s, u"dd/MM/yy"_s, Align::Left, f)
        .text(146, 9, u"Valor:"_s, b)
        .field(158, 9, 24, u"CLIVLRLIMCRD"_s, kMoney, Align::Right, f)
        .text(0, 13, u"Endereço:"_s, b)
        .field(18, 13, 100, u"ENDERECO"_s, {}, Align::Left, f)
        .text(130, 13, u"Telefone:"_s, b)
        .field(148, 13, 60, u"TELEFONES"_s, {}, Align::Left, f);
    for (const Coluna &c : cols) {
        g.text(c.x, 19, QString::fromUtf8(c.titulo), b, c.align, c.w)
            .named(u"titulo_"_s + QLatin1String(c.campo));
    }
    g.line(0, 23.5, kWidth, 23.5);
    g.text(0, 24, u"Histórico"_s, b).named(u"lblHistorico"_s);
    g.memo(20, 24, kWidth - 20, u"HISTORICO"_s, f).named(u"mmHistorico"_s);
    g.show(u"lblHistorico"_s, false).show(u"mmHistorico"_s, false);
    // The customer prints as its credit-bureau history only, when it has one.
    g.beforePrint([cols, clienteInativo](Band &band, const report::Row &row) {
        const bool historico = clienteInativo && comHistorico(row);
        band.show(u"lblHistorico"_s, historico).show(u"mmHistorico"_s, historico);
        for (const Coluna &c : cols)
            band.show(u"titulo_"_s + QLatin1String(c.campo), !historico);
        if (historico) {
            const double mm = AlturaMemoHistorico(row.value(u"HISTORICO"_s).toString()) * 25.4;
            band.item(u"mmHistorico"_s)->element.heightMm = mm;
            band.height(24 + mm + 1);
        } else {
            band.height(24);
        }
    });
}

} // namespace

double AlturaMemoHistorico(const QString &historico)
{
    const qsizetype n = historico.trimmed().size();
    if (n < 99)
        return 0.1458;
    return ArredondaValor(static_cast<double>(n / 98 + 1) * 0.1458, 4);
}

report::Document ImprimeTitulosAbertos(const db::RowSet &rows,
                                       const CabecalhoTitulosAbertos &cab)
{
    const auto f = fixedFont(8);
    const auto b = fixedFont(8, true);
    const QList<Coluna> cols = colunas(cab.romaneios);
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    Band &ph = r.pageHeader();
    double y = report::putStandardHeader(
        ph, kWidth, {cab.empresa, u"Títulos em Aberto"_s, QString(), cab.emissao});
    ph.text(0, y, u"Filial      :"_s, b).text(26, y, cab.filial, f);
    ph.text(140, y, u"Período:"_s, b)
        .text(158, y, cab.periodoIni + u" até "_s + cab.periodoFim, f);
    y += 4;
    ph.text(0, y, u"Vendedor    :"_s, b).text(26, y, cab.vendedor, f, Align::Left, 250);
    y += 4;
    ph.text(0, y, u"Cond. Pagto :"_s, b).text(26, y, cab.condPagto, f);
    if (!cab.setor.isEmpty())
        ph.text(140, y, u"Setor  :"_s, b).text(158, y, cab.setor, f);
    y += 4;
    ph.text(0, y, u"Cidade :"_s, b).text(26, y, cab.cidade, f, Align::Left, 250);
    y += 4;
    ph.line(0, y, kWidth, y).height(y + 1);

    r.setGroup(u"COD_CLI"_s);
    montaCabecalhoCliente(r.groupHeader(), cols, cab.clienteInativo);
    Band &d = r.detail();
    d.height(4);
    for (const Coluna &c : cols)
        d.field(c.x, 0, c.w, QLatin1String(c.campo), c.mask, c.align, f);
    const bool inativo = cab.clienteInativo;
    d.beforePrint([inativo](Band &band, const report::Row &row) {
        if (inativo && comHistorico(row)) {
            band.height(0);
            for (report::BandItem &item : band.elements())
                item.visible = false;
        }
    });
    Band &gf = r.groupFooter();
    gf.height(6)
        .text(60, 1, u"Total do Cliente:"_s, b)
        .named(u"lblTotCli"_s)
        .sum(92, 1, 26, u"VR_PAR"_s, kMoney, b)
        .named(u"totCli"_s);
    gf.beforePrint([inativo](Band &band, const report::Row &row) {
        if (inativo && comHistorico(row)) {
            band.height(0);
            band.show(u"lblTotCli"_s, false).show(u"totCli"_s, false);
        }
    });
    r.summary()
        .height(10)
        .line(0, 1, kWidth, 1)
        .text(0, 2.5, u"Total de Registros:"_s, b)
        .sum(40, 2.5, 16, u"UM"_s, u"0"_s, b, report::TextSource::ReportSum)
        .text(60, 2.5, u"Valor Total dos Registros:"_s, b)
        .sum(92, 2.5, 26, u"VR_PAR"_s, kMoney, b, report::TextSource::ReportSum);

    return RodaRelatorio(r, rows, [](report::Row &row) { row.insert(u"UM"_s, 1); });
}

} // namespace tarvo::receivables
