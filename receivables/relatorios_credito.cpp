#include "receivables/relatorios_credito.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "receivables/relatorios_comum.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;

namespace {

struct Assiduidade {
    int cliente = 0;
    QString nome;
    QString vendedor;
    QString situacao;
    QString condPagto;
    int diasMaxAtraso = 0;
    double maiorAtrasoRs = 0.0;
    int qtdPgAtraso = 0;
    int diasMaiorAntecip = 0;
    int qtdAberto = 0;
    double vrAberto = 0.0;
    int qtdInadimplente = 0;
};

} // namespace

// Selection rule of PRC_ERP_CR_ASSIDUIDADE: the instalments due in the period of the
// customers of the branch, seller (the customer's), payment condition (the customer's) unless
// 0 and situation (0 active, 1 inactive, 2 both). Per customer: the largest delay in days of a
// paid instalment (payment less due date) and that instalment's value, the instalments paid
// late, the largest anticipation in days, the instalments still open at the base date (not
// paid by it) with their value, and of those the ones due more than the given days before the
// base date. Sorted by the chosen measure and direction (per seller first when grouped), the
// customer's code last.
db::RowSet PRC_ERP_CR_ASSIDUIDADE(db::Database &db, const PRC_ERP_CR_ASSIDUIDADE_Args &args)
{
    EstatisticasDosClientes(db);
    const int empresa = args.PCOD_EMP;
    const QDate base = args.PDT_BASE;
    const int diasInad = args.PQTD_DIAS_INAD;
    QString sql = u"SELECT T.COD_CLI, C.NOME_FANTASIA, C.VENDEDOR, V.NOME AS NOME_VEND, C.ATIVO,"
                  " G.DESCRICAO AS DESC_CPG, P.DT_VECTO, P.DT_PAGTO, P.VR_PAR"
                  " FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND"
                  " T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND"
                  " T.SERIE = P.SERIE JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND"
                  " C.COD_CLI = T.COD_CLI"
                  " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
                  " LEFT JOIN TCPG G ON G.COD_EMP = C.COD_EMP AND G.COD_PAGTO = C.CPG"
                  " WHERE P.COD_EMP = ? AND P.DT_VECTO >= ? AND P.DT_VECTO < ?"_s;
    QVariantList params{empresa, QDateTime(args.PDT_INI, QTime(0, 0)),
                        QDateTime(args.PDT_FIM.addDays(1), QTime(0, 0))};
    const QList<std::pair<int, const char *>> filtros = {
        {args.PCOD_DIV, "P.COD_DIV"}, {args.PCOD_VEND, "C.VENDEDOR"}, {args.PCOD_PAGTO, "C.CPG"}};
    for (const auto &[param, coluna] : filtros) {
        if (const int v = param) {
            sql += u" AND "_s + QLatin1String(coluna) + u" = ?"_s;
            params << v;
        }
    }
    const int sit = args.PSIT_CLI;
    if (sit == 0 || sit == 1) {
        sql += u" AND COALESCE(C.ATIVO, 'S') = ?"_s;
        params << (sit == 0 ? u"S"_s : u"N"_s);
    }
    QSqlQuery q = db.exec(sql, params);
    QHash<int, Assiduidade> porCliente;
    while (q.next()) {
        Assiduidade &a = porCliente[q.value(0).toInt()];
        a.cliente = q.value(0).toInt();
        a.nome = q.value(1).toString();
        a.vendedor = q.value(2).toString() + u" - "_s + q.value(3).toString();
        a.situacao = q.value(4).toString().trimmed() == u"N"_s ? u"Inativo"_s : u"Ativo"_s;
        a.condPagto = q.value(5).toString();
        const QDate vecto = q.value(6).toDate();
        const QDate pagto = q.value(7).toDate();
        const double valor = q.value(8).toDouble();
        if (pagto.isValid()) {
            const qint64 atraso = vecto.daysTo(pagto);
            if (atraso > 0) {
                ++a.qtdPgAtraso;
                if (atraso > a.diasMaxAtraso) {
                    a.diasMaxAtraso = static_cast<int>(atraso);
                    a.maiorAtrasoRs = valor;
                }
            } else if (-atraso > a.diasMaiorAntecip) {
                a.diasMaiorAntecip = static_cast<int>(-atraso);
            }
        }
        if (!pagto.isValid() || pagto > base) {
            ++a.qtdAberto;
            a.vrAberto = ArredondaValor(a.vrAberto + valor, 2);
            if (vecto.daysTo(base) > diasInad)
                ++a.qtdInadimplente;
        }
    }
    QList<Assiduidade> linhas = porCliente.values();
    const int ordem = args.PORDEM;
    const bool crescente = args.PTIPO_ORDEM == 1;
    const bool porVendedor = args.PAGRUP == 1;
    const auto medida = [ordem](const Assiduidade &a) -> double {
        switch (ordem) {
        case 1: return a.maiorAtrasoRs;
        case 2: return a.qtdPgAtraso;
        case 3: return a.diasMaiorAntecip;
        case 4: return a.qtdAberto;
        case 5: return a.qtdInadimplente;
        default: return a.diasMaxAtraso;
        }
    };
    std::sort(linhas.begin(), linhas.end(), [&](const Assiduidade &x, const Assiduidade &y) {
        if (porVendedor && x.vendedor != y.vendedor)
            return x.vendedor < y.vendedor;
        if (medida(x) != medida(y))
            return crescente ? medida(x) < medida(y) : medida(x) > medida(y);
        return x.cliente < y.cliente;
    });
    db::RowSet out;
    out.columns = {u"COD_CLI"_s,          u"DESCRICAO"_s,         u"VENDEDOR"_s,
                   u"DIAS_MAX_ATRASO"_s,  u"MAIOR_ATRASO_RS"_s,   u"QTD_TIT_PG_ATRASO"_s,
                   u"DIAS_MAIOR_ANTECIP"_s, u"SITUACAO_CLI"_s,    u"COND_PAGTO"_s,
                   u"QTD_TIT_ABE"_s,      u"QTD_TIT_INADIMPLENTE"_s, u"VR_TIT_ABE"_s};
    for (const Assiduidade &a : linhas)
        out.rows.append({a.cliente, a.nome, a.vendedor, a.diasMaxAtraso, a.maiorAtrasoRs,
                         a.qtdPgAtraso, a.diasMaiorAntecip, a.situacao, a.condPagto, a.qtdAberto,
                         a.qtdInadimplente, a.vrAberto});
    return out;
}


// Selection rule of PRC_ERP_CONSLIMITECREDITO: the company's customers of the filters (code,
// seller, sector, payment condition and city unless empty or 0; situation 1 active, 2
// inactive; rule 1 blocked (validity empty or before the rule date), 2 enabled; with the
// period, the validity date within it). Allowed: the customer's overdue and open titles and
// limit value; used: its instalments open today, those already overdue and their value;
// available: allowed less used.
db::RowSet PRC_ERP_CONSLIMITECREDITO(db::Database &db, const PRC_ERP_CONSLIMITECREDITO_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const QDateTime hoje = db::DataServidor(db);
    const QString nome = args.PTIPO_NOME != 0 ? u"C.RAZAO_SOCIAL"_s
                                                                  : u"C.NOME_FANTASIA"_s;
    QString sql = u"SELECT C.COD_CLI, "_s + nome +
                  u" AS CLIENTE, C.ATIVO AS SITUACAO, C.FLAG AS CREDITO, C.CLIDATVLDLIMCRD,"
                  " COALESCE(C.CLIQTDTITVCDBLQ, 0) AS PERM_QTDTITVCD,"
                  " COALESCE(C.CLIQTDTITABEBLQ, 0) AS PERM_QTDTITABE,"
                  " COALESCE(C.CLIVLRLIMCRD, 0) AS PERM_VLRLIMCRD,"
                  " COALESCE(U.VENCIDOS, 0) AS UTI_QTDTITVCD, COALESCE(U.ABERTOS, 0) AS"
                  " UTI_QTDTITABE, COALESCE(U.VALOR, 0) AS UTI_VLRLIMCRD, G.DESCRICAO AS CPG_DESC"
                  " FROM TCLIENTES C"
                  " LEFT JOIN TCPG G ON G.COD_EMP = C.COD_EMP AND G.COD_PAGTO = C.CPG"
                  " LEFT JOIN (SELECT T.COD_CLI, COUNT(*) AS ABERTOS,"
                  " SUM(CASE WHEN P.DT_VECTO < ? THEN 1 ELSE 0 END) AS VENCIDOS,"
                  " SUM(P.VR_PAR) AS VALOR FROM CR_PARCELAS P JOIN CR_TITULO T ON"
                  " T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND"
                  " T.TIPO = P.TIPO AND T.SERIE = P.SERIE WHERE P.COD_EMP = ? AND"
                  " P.DT_PAGTO IS NULL GROUP BY T.COD_CLI) U ON U.COD_CLI = C.COD_CLI"
                  " WHERE C.COD_EMP = ?"_s;
    QVariantList params{hoje, empresa, empresa};
    const QList<std::pair<int, const char *>> filtros = {{args.PCOD_CLI, "C.COD_CLI"},
                                                          {args.PCOD_VEND, "C.VENDEDOR"},
                                                          {args.PSETOR, "C.COD_SETOR"},
                                                          {args.PCPG, "C.CPG"},
                                                          {args.PCOD_CID, "C.CIDADE"}};
    for (const auto &[param, coluna] : filtros) {
        if (const int v = param) {
            sql += u" AND "_s + QLatin1String(coluna) + u" = ?"_s;
            params << v;
        }
    }
    const int sit = args.PSITUACAO_CLI;
    if (sit == 1 || sit == 2) {
        sql += u" AND COALESCE(C.ATIVO, 'S') = ?"_s;
        params << (sit == 1 ? u"S"_s : u"N"_s);
    }
    const int regra = args.PREGRA_CRED;
    const QDate dataRegra = args.PDT_REGRA_CRED;
    if (regra == 1) {
        sql += u" AND (C.CLIDATVLDLIMCRD IS NULL OR C.CLIDATVLDLIMCRD < ?)"_s;
        params << dataRegra;
    } else if (regra == 2) {
        sql += u" AND C.CLIDATVLDLIMCRD >= ?"_s;
        params << dataRegra;
    }
    if (args.PPER_LIM_CRED.trimmed() == u"S"_s) {
        sql += u" AND C.CLIDATVLDLIMCRD >= ? AND C.CLIDATVLDLIMCRD <= ?"_s;
        params << args.PDT_LIM_CRED_INI << args.PDT_LIM_CRED_FIM;
    }
    const int ordem = args.PTIPO_ORDEM;
    sql += ordem == 1   ? u" ORDER BY 2, 1"_s
           : ordem == 2 ? u" ORDER BY C.CLIDATVLDLIMCRD, 1"_s
                        : u" ORDER BY 1"_s;
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const auto col = [&](const QString &c) { return rows.columnIndex(c); };
    rows.columns << u"DISP_QTDTITVCD"_s << u"DISP_QTDTITABE"_s << u"DISP_VLRLIMCRD"_s;
    for (QVariantList &r : rows.rows) {
        r << r.at(col(u"PERM_QTDTITVCD"_s)).toInt() - r.at(col(u"UTI_QTDTITVCD"_s)).toInt()
          << r.at(col(u"PERM_QTDTITABE"_s)).toInt() - r.at(col(u"UTI_QTDTITABE"_s)).toInt()
          << ArredondaValor(r.at(col(u"PERM_VLRLIMCRD"_s)).toDouble() -
                                r.at(col(u"UTI_VLRLIMCRD"_s)).toDouble(),
                            2);
    }
    return rows;
}

namespace {

constexpr double kWidth = 277.0;

} // namespace

report::Document ImprimeAssiduidade(const db::RowSet &rows, const CabecalhoAssiduidade &cab)
{
    const auto f = report::fixedFont(7.5);
    const auto b = report::fixedFont(7.5, true);
    const QString money = u"#,0.00;(#,0.00)"_s;
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    Band &ph = r.pageHeader();
    double y = report::putStandardHeader(
        ph, kWidth, {cab.empresa, u":: Assiduidade(Rating) ::"_s, QString(), cab.emissao});
    ph.text(0, y, u"Período de Análise :"_s, b)
        .text(40, y, cab.periodoIni + u" à "_s + cab.periodoFim, f)
        .text(140, y, u"Data Base :"_s, b)
        .text(162, y, cab.dataBase, f);
    y += 4;
    ph.text(0, y, u"Ordenação          :"_s, b).text(40, y, cab.ordenacao, f);
    ph.text(140, y, u"Inadimplência Base :"_s, b)
        .text(180, y, QString::number(cab.diasInadimplencia) + u" dias"_s, f);
    y += 4;
    ph.text(0, y, u"Cond.Pagto         :"_s, b).text(40, y, cab.condPagto, f);
    y += 5;
    struct Col {
        const char *titulo;
        const char *campo;
        double x;
        double w;
        QString mask;
    };
    // Titles wider than their column take two lines ("\n"), so none runs into the next.
    const QList<Col> cols = {{"Qtd Dias\nMaior Atraso", "DIAS_MAX_ATRASO", 80, 22, {}},
                             {"Maior Atraso(R$)", "MAIOR_ATRASO_RS", 103, 24, money},
                             {"Qtd Tít. Pagos\nc/ Atraso", "QTD_TIT_PG_ATRASO", 128, 24, {}},
                             {"Dias Maior\nAntecipação", "DIAS_MAIOR_ANTECIP", 153, 22, {}},
                             {"Qtd", "QTD_TIT_ABE", 224, 12, {}},
                             {"R$", "VR_TIT_ABE", 237, 22, money},
                             {"Qtd. Títulos\nInadimplentes", "QTD_TIT_INADIMPLENTE", 260, 17, {}}};
    // "Sit. Cadastral" is wider than its column: it takes two lines.
    ph.text(0, y + 3, u"Cliente"_s, b).text(176, y - 0.2, u"Sit."_s, b)
        .text(176, y + 3, u"Cadastral"_s, b)
        .text(196, y + 3, u"Condição Pagamento"_s, b)
        .text(224, y, u"Títulos em Aberto"_s, b, Align::Center, 35);
    for (const Col &c : cols) {
        const QStringList linhas = QString::fromUtf8(c.titulo).split(u'\n');
        for (qsizetype i = 0; i < linhas.size(); ++i)
            ph.text(c.x, y + 3 - 2.6 * double(linhas.size() - 1 - i), linhas[i],
                    report::fixedFont(6, true), Align::Right, c.w);
    }
    y += 7;
    ph.line(0, y, kWidth, y).height(y + 1);
    Band &d = r.detail();
    d.height(4)
        .field(0, 0, 12, u"COD_CLI"_s, {}, Align::Right, f)
        .field(14, 0, 65, u"DESCRICAO"_s, {}, Align::Left, f)
        .field(176, 0, 19, u"SITUACAO_CLI"_s, {}, Align::Left, f)
        .field(196, 0, 27, u"COND_PAGTO"_s, {}, Align::Left, f);
    for (const Col &c : cols)
        d.field(c.x, 0, c.w, QLatin1String(c.campo), c.mask, Align::Right, f);
    const auto totais = [&](Band &band, const QString &label, report::TextSource source) {
        band.height(6).line(0, 0.5, kWidth, 0.5).text(0, 1.5, label, b);
        for (const Col &c : cols)
            band.sum(c.x, 1.5, c.w, QLatin1String(c.campo), c.mask.isEmpty() ? u"0"_s : c.mask, b,
                     source);
    };
    if (cab.porVendedor) {
        r.setGroup(u"VENDEDOR"_s);
        r.groupHeader().height(5).text(0, 0.5, u"Vendedor :"_s, b).field(22, 0.5, 120,
                                                                        u"VENDEDOR"_s, {},
                                                                        Align::Left, b);
        totais(r.groupFooter(), u"Total Vendedor...:"_s, report::TextSource::Sum);
    }
    totais(r.summary(), u"Totais...:"_s, report::TextSource::ReportSum);
    const QStringList legenda = {
        u"1 - Quantidade em dias do maior atraso do cliente(data de pagto - data vencto)."_s,
        u"2 - Valor em R$ do maior atraso do cliente."_s,
        u"3 - Quantidade de títulos pagos em atraso."_s,
        u"4 - Quantidade em dias da maior antecipação de pagamento do cliente."_s,
        u"5 - Quantidade de títulos em aberto do cliente na data base informada. Valor de"
        " títulos em aberto do cliente na data base informada."_s,
        u"6 - Quantidade de títulos inadimplêntes, baseado na data base e na quantidade de dias"
        " a considerar como título inadimplêntes."_s};
    Band &s = r.summary();
    double ly = 8;
    s.text(0, ly, u":: LEGENDA ::"_s, b);
    for (const QString &l : legenda) {
        ly += 4;
        s.text(0, ly, l, f);
    }
    s.height(ly + 5);
    return RodaRelatorio(r, rows);
}

report::Document ImprimeLimiteCredito(const db::RowSet &rows, const CabecalhoLimiteCredito &cab)
{
    const auto f = report::fixedFont(7.5);
    const auto b = report::fixedFont(7.5, true);
    const QString money = u"#,0.00;-#,0.00"_s;
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    Band &ph = r.pageHeader();
    double y = report::putStandardHeader(
        ph, kWidth, {cab.empresa, u"Limite de Crédito dos Clientes"_s, QString(), cab.emissao});
    ph.text(0, y, u"Cliente :"_s, b).text(20, y, cab.cliente, f);
    ph.text(140, y, u"Situação Cliente :"_s, b).text(176, y, cab.situacao, f);
    y += 4;
    ph.text(0, y, u"Regra de Crédito :"_s, b).text(36, y, cab.regra, f);
    ph.text(140, y, u"Cond.Pagto.:"_s, b).text(166, y, cab.condPagto, f);
    y += 4;
    ph.text(0, y, u"Vendedor :"_s, b).text(20, y, cab.vendedor, f);
    ph.text(140, y, u"Cidade :"_s, b).text(158, y, cab.cidade, f);
    y += 5;
    ph.text(0, y + 7, u"Cód."_s, b)
        .text(12, y + 7, cab.razaoSocial ? u"Razão Social"_s : u"Nome Fantasia"_s, b)
        .text(72, y + 7, u"Cond.Pagto."_s, b)
        .text(100, y + 7, u"Ativo"_s, b)
        .text(110, y + 7, u"Créd."_s, b)
        .text(120, y + 3.5, u"Data Val."_s, b)
        .text(120, y + 7, u"Crédito"_s, b);
    const QStringList blocos{u"P E R M I T I D O"_s, u"U T I L I Z A D O"_s,
                             u"D I S P O N Í V E L"_s};
    for (int i = 0; i < 3; ++i) {
        const double x = 138 + i * 46;
        ph.text(x, y, blocos[i], b, Align::Center, 45)
            .text(x, y + 3.5, u"Qtd.Titulos"_s, b, Align::Center, 28)
            .text(x, y + 7, u"Vencidos"_s, b, Align::Right, 13)
            .text(x + 14, y + 7, u"Abertos"_s, b, Align::Right, 14)
            .text(x + 29, y + 7, u"Valor"_s, b, Align::Right, 16);
    }
    y += 11;
    ph.line(0, y, kWidth, y).height(y + 1);
    Band &d = r.detail();
    d.height(4)
        .field(0, 0, 11, u"COD_CLI"_s, {}, Align::Right, f)
        .field(12, 0, 58, u"CLIENTE"_s, {}, Align::Left, f)
        .field(72, 0, 27, u"CPG_DESC"_s, {}, Align::Left, f)
        .field(100, 0, 8, u"SITUACAO"_s, {}, Align::Center, f)
        .field(110, 0, 8, u"CREDITO"_s, {}, Align::Center, f)
        .field(120, 0, 17, u"CLIDATVLDLIMCRD"_s, u"dd/MM/yy"_s, Align::Left, f);
    const QList<const char *> prefixos{"PERM_", "UTI_", "DISP_"};
    for (int i = 0; i < 3; ++i) {
        const double x = 138 + i * 46;
        const QString p = QLatin1String(prefixos[i]);
        d.field(x, 0, 13, p + u"QTDTITVCD"_s, {}, Align::Right, f)
            .field(x + 14, 0, 14, p + u"QTDTITABE"_s, {}, Align::Right, f)
            .field(x + 29, 0, 16, p + u"VLRLIMCRD"_s, money, Align::Right, f);
    }
    r.summary()
        .height(7)
        .line(0, 1, kWidth, 1)
        .text(0, 2.5, u"Total de clientes:"_s, b)
        .sum(36, 2.5, 16, u"UM"_s, u"0"_s, b, report::TextSource::ReportSum);
    // The available block prints zero for whatever is not positive.
    return RodaRelatorio(r, rows, [](report::Row &row) {
        row.insert(u"UM"_s, 1);
        for (const QString &c : {u"DISP_QTDTITVCD"_s, u"DISP_QTDTITABE"_s})
            if (row.value(c).toInt() <= 0)
                row.insert(c, u"0"_s);
        if (!(row.value(u"DISP_VLRLIMCRD"_s).toDouble() > 0))
            row.insert(u"DISP_VLRLIMCRD"_s, u"0,00"_s);
    });
}

} // namespace tarvo::receivables
