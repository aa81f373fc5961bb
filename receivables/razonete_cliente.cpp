#include "receivables/razonete_cliente.h"

#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "receivables/relatorios_comum.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

QDateTime inicioDoDia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// Selection rule of PRC_ERP_RAZONETE_CLIENTE: the company's receivable titles of the branch,
// seller (the title's COD_VEND) and customer unless 0. Each instalment whose title was issued
// in the period is a debit of VR_PAR on the title's date; each payment in the period (up to
// the "Posição em" date when it is checked) a credit of VR_PAGO on DT_PAGTO. A customer's rows
// run together, by date, title and instalment, the debit before its payment.
db::RowSet PRC_ERP_RAZONETE_CLIENTE(db::Database &db, const PRC_ERP_RAZONETE_CLIENTE_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const QDate ini = args.PDT_INI;
    const QDate fim = args.PDT_FIM;
    QDate limitePagto = fim;
    if (args.PCHK_DT_BASE.trimmed() == u"S"_s) {
        const QDate base = args.PDT_BASE;
        if (base.isValid() && base < limitePagto)
            limitePagto = base;
    }
    const bool razao = args.PTIPO_EXIBICAO != 0;
    QString filtros;
    QVariantList filtroParams;
    if (const int filial = args.PCOD_DIV) {
        filtros += u" AND T.COD_DIV = ?"_s;
        filtroParams << filial;
    }
    if (const int vendedor = args.PCOD_VEND) {
        filtros += u" AND T.COD_VEND = ?"_s;
        filtroParams << vendedor;
    }
    if (const int cliente = args.PCOD_CLI) {
        filtros += u" AND T.COD_CLI = ?"_s;
        filtroParams << cliente;
    }
    const QString nome = razao ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s;
    const auto parte = [&](const QString &data, const QString &valor, const QString &ordem,
                           const QString &condicao) {
        return u"SELECT T.COD_EMP, T.COD_DIV, T.COD_CLI, "_s + data +
               u" AS DATA, P.DT_VECTO, "_s + nome +
               u" AS NOME_CLI, T.TITULO, T.TIPO, P.PARCELA, T.SERIE, P.BOLID, T.COD_VEND,"
               " V.NOME AS VENDEDOR, "_s + valor + u" AS VR_PAR, "_s + ordem +
               u" AS ORDEM FROM CR_PARCELAS P"
               " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
               " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
               " LEFT JOIN TCLIENTES C ON "_s +
               db::customerCompany(db, u"C"_s) +
               u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
               " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = T.COD_EMP AND V.COD_VEND = T.COD_VEND"
               " WHERE P.COD_EMP = ? AND "_s + condicao + filtros;
    };
    const QString sql =
        parte(u"T.DATA"_s, u"P.VR_PAR"_s, u"0"_s, u"T.DATA >= ? AND T.DATA < ?"_s) +
        u" UNION ALL "_s +
        parte(u"P.DT_PAGTO"_s, u"-COALESCE(P.VR_PAGO, 0)"_s, u"1"_s,
              u"P.DT_PAGTO >= ? AND P.DT_PAGTO < ?"_s) +
        u" ORDER BY 3, 4, 7, 9, 15"_s;
    QVariantList params{empresa, inicioDoDia(ini), inicioDoDia(fim.addDays(1))};
    params += filtroParams;
    params << empresa << inicioDoDia(ini) << inicioDoDia(limitePagto.addDays(1));
    params += filtroParams;
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype titulo = rows.columnIndex(u"TITULO"_s);
    const qsizetype tipo = rows.columnIndex(u"TIPO"_s);
    const qsizetype parcela = rows.columnIndex(u"PARCELA"_s);
    const qsizetype ordem = rows.columnIndex(u"ORDEM"_s);
    rows.columns << u"TITULO_DESC"_s << u"PARCELA_DESC"_s;
    for (QVariantList &row : rows.rows) {
        row << row.at(titulo).toString() + u"-"_s + row.at(tipo).toString().trimmed();
        row << row.at(parcela).toString() +
                   (row.at(ordem).toInt() == 1 ? u" Pagto"_s : QString());
    }
    return rows;
}


// Selection rule of PRC_ERP_RAZONETE_SALDO_INICIAL_CLIENTE: what the customer owed before the
// initial date, in the branch unless 0: the instalments of titles issued before it less what
// was paid before it.
db::RowSet PRC_ERP_RAZONETE_SALDO_INICIAL_CLIENTE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                  int PCOD_CLI, const QDate &PDT_INI)
{
    const int empresa = PCOD_EMP;
    const QDateTime ini = inicioDoDia(PDT_INI);
    QString sql = u"SELECT COALESCE(SUM(CASE WHEN T.DATA < ? THEN P.VR_PAR ELSE 0 END), 0) -"
                  " COALESCE(SUM(CASE WHEN P.DT_PAGTO < ? THEN COALESCE(P.VR_PAGO, 0) ELSE 0"
                  " END), 0) FROM CR_TITULO T JOIN CR_PARCELAS P ON P.COD_EMP = T.COD_EMP AND"
                  " P.COD_DIV = T.COD_DIV AND P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND"
                  " P.SERIE = T.SERIE WHERE T.COD_EMP = ? AND T.COD_CLI = ?"_s;
    QVariantList params{ini, ini, empresa, PCOD_CLI};
    if (const int filial = PCOD_DIV) {
        sql += u" AND T.COD_DIV = ?"_s;
        params << filial;
    }
    db::RowSet rows;
    rows.columns = {u"VR_TOT"_s};
    rows.rows.append(QVariantList{db.scalar(sql, params).toDouble()});
    return rows;
}


db::RowSet MontaRazoneteCliente(db::Database &db, const FiltroRazonete &f)
{
    const db::RowSet mov =
        PRC_ERP_RAZONETE_CLIENTE(db, {.PCOD_EMP = f.empresa,
                                      .PDT_INI = f.inicio,
                                      .PDT_FIM = f.fim,
                                      .PDT_BASE = f.dataBase,
                                      .PCOD_DIV = f.filial,
                                      .PCOD_VEND = f.vendedor,
                                      .PTIPO_EXIBICAO = f.tipoExibicao,
                                      .PCHK_DT_BASE = f.usaDataBase ? u"S"_s : u"N"_s,
                                      .PCOD_CLI = f.cliente});
    db::RowSet out;
    out.columns = {u"COD_EMP"_s, u"COD_DIV"_s,  u"COD_CLI"_s,  u"DATA"_s,    u"DT_VECTO"_s,
                   u"NOME_CLI"_s, u"TITULO"_s,  u"TIPO"_s,     u"PARCELA"_s, u"BOLID"_s,
                   u"COD_VEND"_s, u"VENDEDOR"_s, u"VR_PAR"_s,  u"SALDO"_s,   u"SALDO_INI"_s,
                   u"SERIE"_s};
    double saldo = 0.0;
    QVariant clienteAnterior;
    for (qsizetype i = 0; i < mov.size(); ++i) {
        const auto v = [&](const char *c) { return mov.value(i, QLatin1String(c)); };
        const double valor = v("VR_PAR").toDouble();
        QVariant saldoIni;
        if (i == 0 || v("COD_CLI") != clienteAnterior) {
            const db::RowSet ini = PRC_ERP_RAZONETE_SALDO_INICIAL_CLIENTE(
                db, v("COD_EMP").toInt(), f.filial, v("COD_CLI").toInt(), f.inicio);
            const double tot = ini.value(0, u"VR_TOT"_s).toDouble();
            saldoIni = tot;
            saldo = tot + valor;
        } else {
            saldo += valor;
        }
        clienteAnterior = v("COD_CLI");
        out.rows.append({v("COD_EMP"), v("COD_DIV"), v("COD_CLI"), v("DATA"), v("DT_VECTO"),
                         v("NOME_CLI"), v("TITULO_DESC"), v("TIPO"), v("PARCELA_DESC"),
                         v("BOLID"), v("COD_VEND"), v("VENDEDOR"), valor, saldo, saldoIni,
                         v("SERIE")});
    }
    return out;
}

report::Document ImprimeRazoneteCliente(const db::RowSet &razonete, const CabecalhoRazonete &cab)
{
    constexpr double kWidth = 277.0;
    const QString money = u"#,0.00"_s;
    const auto f = report::fixedFont(8);
    const auto b = report::fixedFont(8, true);
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    report::Band &ph = r.pageHeader();
    double y = report::putStandardHeader(
        ph, kWidth, {cab.empresa, u":: Razonete Clientes ::"_s, QString(), cab.emissao});
    ph.text(0, y, u"Periodo  :"_s, b).text(22, y, cab.periodoIni + u" à "_s + cab.periodoFim, f);
    ph.text(140, y, u"Cliente  :"_s, b).text(162, y, cab.cliente, f);
    y += 4;
    ph.text(0, y, u"Vendedor :"_s, b).text(22, y, cab.vendedor, f);
    ph.text(140, y, u"Filial   :"_s, b).text(162, y, cab.filial, f);
    y += 5;
    ph.text(0, y, u"Cód."_s, b)
        .text(16, y, cab.razaoSocial ? u"Razão Social"_s : u"Nome Fantasia"_s, b)
        .text(100, y, u"Data"_s, b)
        .text(122, y, u"Vencimento"_s, b)
        .text(146, y, u"Titulos"_s, b)
        .text(200, y, u"Valor"_s, b, Align::Right, 30)
        .text(235, y, u"Saldo"_s, b, Align::Right, 30);
    y += 4;
    ph.line(0, y, kWidth, y).height(y + 1);
    r.setGroup(u"COD_CLI"_s);
    r.group(0).pageSumFields = {u"SALDO"_s};
    r.groupHeader()
        .height(5)
        .field(0, 0.5, 14, u"COD_CLI"_s, {}, Align::Right, b)
        .field(16, 0.5, 80, u"NOME_CLI"_s, {}, Align::Left, b)
        .field(235, 0.5, 30, u"SALDO_INI"_s, money, Align::Right, b);
    r.detail()
        .height(4)
        .field(100, 0, 20, u"DATA"_s, u"dd/MM/yy"_s, Align::Left, f)
        .field(122, 0, 20, u"DT_VECTO"_s, u"dd/MM/yy"_s, Align::Left, f)
        .field(146, 0, 34, u"TITULO"_s, {}, Align::Left, f)
        .field(181, 0, 18, u"PARCELA"_s, {}, Align::Left, f)
        .field(200, 0, 30, u"VR_PAR"_s, money, Align::Right, f)
        .field(235, 0, 30, u"SALDO"_s, money, Align::Right, f);
    r.groupFooter().height(2).line(100, 1, kWidth, 1, 0.1);
    report::BandItem total;
    total.element.kind = report::ElementKind::Text;
    total.element.xMm = 235;
    total.element.widthMm = 30;
    total.element.heightMm = 4;
    total.element.font = b;
    total.element.align = Align::Right;
    total.source = report::TextSource::PageSum;
    total.field = u"SALDO"_s;
    total.mask = money;
    r.pageFooter().height(6).line(0, 0.5, kWidth, 0.5).text(200, 1.5, u"TOTAL :"_s, b);
    total.element.yMm = 1.5;
    r.pageFooter().add(total);

    return RodaRelatorio(r, razonete);
}

} // namespace tarvo::receivables
