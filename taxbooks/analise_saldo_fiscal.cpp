#include "taxbooks/analise_saldo_fiscal.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/statement_timeout.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "stock/routine_params.h"
#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace tarvo::taxbooks {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

constexpr int kTempoLimite = 999999;

const QStringList kColunas{s("CODIGO"),
                           s("DESCRICAO"),
                           s("UNID"),
                           s("QTD_ANT"),
                           s("CUSTO_MEDIO_ANT"),
                           s("VR_ANT"),
                           s("TOTAL_ENTRADAS_QTD"),
                           s("VR_UNIT_ENTRADAS"),
                           s("TOTAL_ENTRADAS_VALOR"),
                           s("TOTAL_SAIDAS_QTD"),
                           s("VR_UNIT_SAIDAS"),
                           s("TOTAL_SAIDAS_VALOR"),
                           s("SALDO_QTD"),
                           s("CUSTO_MEDIO"),
                           s("SALDO_VALOR"),
                           s("PESO_ANT"),
                           s("TOTAL_ENTRADAS_PESO"),
                           s("TOTAL_SAIDAS_PESO"),
                           s("SALDO_PESO"),
                           s("COD_CLASSE"),
                           s("DESC_CLASSE")};

struct Linha {
    int codigo = 0;
    QString descricao, unidade, descClasse;
    int classe = 0;
    double peso = 0;
    double qtdAnt = 0, custoAnt = 0, valorAnt = 0;
    double qtdEnt = 0, valorEnt = 0, qtdSai = 0, valorSai = 0;
    double qtd = 0, custo = 0, valor = 0;
};

double unitario(double valor, double qtd)
{
    return qtd > 0 ? ArredondaValor(valor / qtd, 9) : 0.0;
}

QList<int> codigosDaLista(const QString &lista)
{
    return db::parseListParameter(lista, db::ListKind::Integers).codes();
}

[[noreturn]] void recusa(const char *parametro, const QString &valor)
{
    throw Error(s("Valor inválido em @%1: \"%2\".").arg(s(parametro), valor));
}

int opcao(int valor, const char *parametro, int menor, int maior)
{
    if (valor < menor || valor > maior)
        recusa(parametro, QString::number(valor));
    return valor;
}

QVariantList colunasDa(const Linha &l, int tipoValor)
{
    // Average cost values the exits at the month's average cost; the sale value basis keeps
    // what the closing stored for them.
    const double valorSai = tipoValor == 1 ? ArredondaValor(l.qtdSai * l.custo, 2) : l.valorSai;
    const double unitSai = tipoValor == 1 ? l.custo : unitario(l.valorSai, l.qtdSai);
    return {l.codigo,
            l.descricao,
            l.unidade,
            l.qtdAnt,
            l.custoAnt,
            l.valorAnt,
            l.qtdEnt,
            unitario(l.valorEnt, l.qtdEnt),
            l.valorEnt,
            l.qtdSai,
            unitSai,
            valorSai,
            l.qtd,
            l.custo,
            l.valor,
            ArredondaValor(l.qtdAnt * l.peso, 3),
            ArredondaValor(l.qtdEnt * l.peso, 3),
            ArredondaValor(l.qtdSai * l.peso, 3),
            ArredondaValor(l.qtd * l.peso, 3),
            l.classe,
            l.descClasse};
}

void ordena(std::vector<Linha> &linhas, int ordem, bool decrescente, bool porClasse)
{
    const auto chave = [ordem](const Linha &a, const Linha &b) {
        switch (ordem) {
        case 1:
            return a.codigo < b.codigo ? -1 : a.codigo > b.codigo ? 1 : 0;
        case 2:
            return a.qtdEnt < b.qtdEnt ? -1 : a.qtdEnt > b.qtdEnt ? 1 : 0;
        case 3:
            return a.qtdSai < b.qtdSai ? -1 : a.qtdSai > b.qtdSai ? 1 : 0;
        case 4:
            return a.qtd < b.qtd ? -1 : a.qtd > b.qtd ? 1 : 0;
        default:
            return QString::compare(a.descricao, b.descricao);
        }
    };
    std::sort(linhas.begin(), linhas.end(), [&](const Linha &a, const Linha &b) {
        if (porClasse && a.classe != b.classe)
            return a.classe < b.classe;
        int c = chave(a, b);
        if (decrescente)
            c = -c;
        return c != 0 ? c < 0 : a.codigo < b.codigo;
    });
}

} // namespace

// Rule: the branch's average-cost closing rows (NF_FECHTO_ESTOQUE) of the month and of the
// month before, for the company's products of the chosen makers and classes ("(000)": all),
// the product (0: all) and situation (1 active: not deactivated, 2 inactive); one row per
// product closed in either month. The previous balance is the earlier month's closing, the
// entries, exits and balance the month's own. Weights are the gross weight times each
// quantity. The rows come back ordered, by class first when grouped.
db::RowSet PRC_ERP_ANALISE_SALDO_FISCAL(db::Database &db,
                                        const PRC_ERP_ANALISE_SALDO_FISCAL_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const QString mes = args.PMES_ANO.trimmed();
    const QString anterior = args.PMES_ANO_ANT.trimmed();
    const int produto = args.PCOD_PROD;
    const int situacao = opcao(args.PSITUACAO, "PSITUACAO", 0, 2);
    const int ordem = opcao(args.PORDEM, "PORDEM", 0, 4);
    const bool decrescente = opcao(args.PTIPO_ORDEM, "PTIPO_ORDEM", 0, 1) == 1;
    const QString agrupa = args.PAGRUPA_CLASSE.trimmed().toUpper();
    if (agrupa != u"S" && agrupa != u"N")
        recusa("PAGRUPA_CLASSE", agrupa);
    const bool porClasse = agrupa == u"S";
    const int tipoValor = opcao(args.PTIPO_VALOR, "PTIPO_VALOR", 0, 1);

    QVariantList valores{empresa, filial, mes, anterior};
    QString sql = s("SELECT f.COD_PROD, f.MES_ANO, f.SALDO_QTD, f.CUSTO_MEDIO, f.SALDO_VALOR,"
                    " f.TOTAL_ENTRADAS_QTD, f.TOTAL_ENTRADAS_VALOR, f.TOTAL_SAIDAS_QTD,"
                    " f.TOTAL_SAIDAS_VALOR, p.DESCRICAO, p.UNID, p.PESO_BRUTO, p.CLASSE,"
                    " c.DESCRICAO AS DESC_CLASSE FROM NF_FECHTO_ESTOQUE f"
                    " JOIN CE_PRODUTOS p ON p.COD_EMP = f.COD_EMP AND p.COD_PROD = f.COD_PROD"
                    " LEFT JOIN CE_CLASSES c ON c.COD_EMP = p.COD_EMP AND c.COD_CLASSES = p.CLASSE"
                    " WHERE f.COD_EMP = ? AND f.COD_FIL = ? AND f.MES_ANO IN (?, ?)");
    sql += stock::FiltroCodigos(s("p.FABRICANTE"), codigosDaLista(args.PFABRICANTE), valores);
    sql += stock::FiltroCodigos(s("p.CLASSE"), codigosDaLista(args.PCLASSE), valores);
    if (produto > 0) {
        sql += s(" AND f.COD_PROD = ?");
        valores << produto;
    }
    if (situacao == 1)
        sql += s(" AND p.DT_DESATIVACAO IS NULL");
    else if (situacao == 2)
        sql += s(" AND p.DT_DESATIVACAO IS NOT NULL");
    QSqlQuery q = db.exec(sql, valores);
    const db::RowSet r = db::RowSet::fromQuery(q);

    std::map<int, Linha> porProduto;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const int cod = r.value(i, s("COD_PROD")).toInt();
        Linha &l = porProduto[cod];
        l.codigo = cod;
        l.descricao = r.value(i, s("DESCRICAO")).toString();
        l.unidade = r.value(i, s("UNID")).toString();
        l.classe = r.value(i, s("CLASSE")).toInt();
        l.descClasse = r.value(i, s("DESC_CLASSE")).toString();
        l.peso = r.value(i, s("PESO_BRUTO")).toDouble();
        const double qtd = r.value(i, s("SALDO_QTD")).toDouble();
        const double custo = r.value(i, s("CUSTO_MEDIO")).toDouble();
        const double valor = r.value(i, s("SALDO_VALOR")).toDouble();
        if (r.value(i, s("MES_ANO")).toString().trimmed() == anterior && anterior != mes) {
            l.qtdAnt = qtd;
            l.custoAnt = custo;
            l.valorAnt = valor;
            continue;
        }
        l.qtd = qtd;
        l.custo = custo;
        l.valor = valor;
        l.qtdEnt = r.value(i, s("TOTAL_ENTRADAS_QTD")).toDouble();
        l.valorEnt = r.value(i, s("TOTAL_ENTRADAS_VALOR")).toDouble();
        l.qtdSai = r.value(i, s("TOTAL_SAIDAS_QTD")).toDouble();
        l.valorSai = r.value(i, s("TOTAL_SAIDAS_VALOR")).toDouble();
    }
    std::vector<Linha> linhas;
    for (const auto &p : porProduto)
        linhas.push_back(p.second);
    ordena(linhas, ordem, decrescente, porClasse);
    db::RowSet out;
    out.columns = kColunas;
    for (const Linha &l : linhas)
        out.rows.append(colunasDa(l, tipoValor));
    return out;
}

namespace {

// A4 landscape with 6.35 mm margins: 284.3 mm of width.
constexpr double kLargura = 297 - 2 * 6.35;
constexpr double kGrupos = 78;  // where the first of the four figure groups starts
constexpr double kPasso = 51.5; // the width of one group
const QString kQtd = s("#,0.000;-#,0.000");
const QString kValor = s("#,0.00;-#,0.00");

struct GrupoColunas {
    const char *qtd, *unitario, *total, *peso;
};
const GrupoColunas kGruposColunas[] = {
    {"QTD_ANT", "CUSTO_MEDIO_ANT", "VR_ANT", "PESO_ANT"},
    {"TOTAL_ENTRADAS_QTD", "VR_UNIT_ENTRADAS", "TOTAL_ENTRADAS_VALOR", "TOTAL_ENTRADAS_PESO"},
    {"TOTAL_SAIDAS_QTD", "VR_UNIT_SAIDAS", "TOTAL_SAIDAS_VALOR", "TOTAL_SAIDAS_PESO"},
    {"SALDO_QTD", "CUSTO_MEDIO", "SALDO_VALOR", "SALDO_PESO"}};

void cabecalhoDaPagina(report::Band &b, const CabecalhoAnaliseSaldoFiscal &c)
{
    using report::Align;
    const report::Font f = report::reportFont(8);
    const report::Font n = report::reportFont(9, true);
    const report::Font t = report::reportFont(7, true);
    const double direita = 190;
    b.height(42)
        .text(0, 0, s(":: ERP - Tarvo ::"), n)
        .text(0, 4.5, s(":: Análise Saldo Fiscal ::"), report::reportFont(10, true))
        .text(0, 10, s("Filial            : ") + c.filial, f)
        .text(0, 14, s("Fabricante : ") + c.fabricantes, f, Align::Left, direita - 2)
        .text(0, 18, s("Classe         : ") + c.classes, f, Align::Left, direita - 2)
        .text(0, 22, s("Produto     : ") + c.produto, f)
        .text(direita, 0, s("Data/Hora Emissão : ") + c.emissao.toString(s("dd/MM/yyyy hh:mm:ss")),
              f)
        .text(direita, 4, s("Usuário Emissão   : ") + c.usuario, f)
        .pageNumber(direita, 8, kLargura - direita, s("Página            : %1/%2"), Align::Left, f)
        .text(direita, 12, s("Ordenação         : ") + c.ordem, f)
        .text(direita, 16, s("Tipo Ordenação    : ") + c.tipoOrdem, f)
        .text(direita, 20, s("Situação Produtos : ") + c.situacao, f)
        .text(direita, 24, s("Tipo Valor Unit.: ") + c.tipoValor, f)
        .shade(0, 29, kLargura, 12)
        .line(0, 29, kLargura, 29)
        .line(0, 41, kLargura, 41)
        .text(0, 36, s("Produto"), t)
        .text(69, 36, s("Unid"), t);
    const QString titulos[] = {s("Saldo Anterior ") + c.mesAnoAnterior, s("Entradas"), s("Saídas"),
                               s("Saldo Atual ") + c.mesAno};
    for (int g = 0; g < 4; ++g) {
        const double x = kGrupos + g * kPasso;
        b.line(x - 0.5, 29, x - 0.5, 41)
            .text(x, 30.5, titulos[g], t, Align::Center, kPasso - 1)
            .line(x, 35, x + kPasso - 1, 35)
            .text(x, 36, s("Qtd"), t, Align::Right, 16)
            .text(x + 16, 36, s("Valor Unit"), t, Align::Right, 17)
            .text(x + 33, 36, s("Valor Total"), t, Align::Right, 17);
    }
}

void linhaDeDetalhe(report::Band &b, bool sombreada)
{
    using report::Align;
    const report::Font f = report::reportFont(7);
    b.height(4).shade(0, 0, kLargura, 4).named(s("sombra"));
    b.field(0, 0.3, 11, s("CODIGO"), QString(), Align::Right, f)
        .field(13, 0.3, 55, s("DESCRICAO"), QString(), Align::Left, f)
        .field(69, 0.3, 8, s("UNID"), QString(), Align::Left, f);
    for (int g = 0; g < 4; ++g) {
        const double x = kGrupos + g * kPasso;
        b.field(x, 0.3, 16, s(kGruposColunas[g].qtd), kQtd, Align::Right, f)
            .field(x + 16, 0.3, 17, s(kGruposColunas[g].unitario), kValor, Align::Right, f)
            .field(x + 33, 0.3, 17, s(kGruposColunas[g].total), kValor, Align::Right, f);
    }
    if (!sombreada) {
        b.show(s("sombra"), false);
        return;
    }
    // white for the first record, then grey and white in turn
    b.beforePrint([](report::Band &band, const report::Row &row) {
        band.show(s("sombra"), row.value(s("__SOMBRA")).toBool());
    });
}

// "Valor:", "Qtd:" and "Peso:" of each group under its columns.
void caixaDeTotais(report::Band &b, const QString &titulo, bool sombra)
{
    using report::Align;
    const report::Font n = report::reportFont(9, true);
    b.height(15);
    if (sombra)
        b.shade(0, 0.5, kLargura, 13.5);
    b.box(0, 0.5, kLargura, 13.5).text(1, 1.5, titulo, n);
    for (int g = 0; g < 4; ++g) {
        const double x = kGrupos + g * kPasso;
        b.text(x, 1.5, s("Valor:"), n)
            .sum(x + 12, 1.5, kPasso - 13, s(kGruposColunas[g].total), kValor, n)
            .text(x, 5.7, s("Qtd:"), n)
            .sum(x + 12, 5.7, kPasso - 13, s(kGruposColunas[g].qtd), kQtd, n)
            .text(x, 9.9, s("Peso:"), n)
            .sum(x + 12, 9.9, kPasso - 13, s(kGruposColunas[g].peso), kQtd, n);
    }
}

report::Row linhaDoRelatorio(const db::RowSet &linhas, qsizetype i)
{
    report::Row row;
    for (const QString &c : kColunas)
        row.insert(c, linhas.value(i, c));
    row.insert(s("__SOMBRA"), i % 2 == 1);
    return row;
}

} // namespace

QString MesAnoAnteriorAnalise(const QDate &mes)
{
    return mes.addMonths(-1).toString(s("MM/yyyy"));
}

db::RowSet ConsultaAnaliseSaldoFiscal(db::Database &db, const ParametrosAnaliseSaldoFiscal &p)
{
    const PRC_ERP_ANALISE_SALDO_FISCAL_Args parametros{.PCOD_EMP = p.empresa,
                                                       .PCOD_DIV = p.filial,
                                                       .PMES_ANO = p.mes.toString(s("MM/yyyy")),
                                                       .PMES_ANO_ANT = MesAnoAnteriorAnalise(p.mes),
                                                       .PFABRICANTE = p.fabricantes,
                                                       .PCLASSE = p.classes,
                                                       .PCOD_PROD = p.produto,
                                                       .PSITUACAO = p.situacao,
                                                       .PORDEM = p.ordem,
                                                       .PTIPO_ORDEM = p.tipoOrdem,
                                                       .PAGRUPA_CLASSE =
                                                           p.agrupaClasse ? s("S") : s("N"),
                                                       .PTIPO_VALOR = p.tipoValor};
    // the time limit is local to this transaction
    db::Transaction t(db);
    db::StatementTimeout limite(db, kTempoLimite);
    db::RowSet r = PRC_ERP_ANALISE_SALDO_FISCAL(db, parametros);
    t.commit();
    return r;
}

report::Document RelatorioAnaliseSaldoFiscal(const db::RowSet &linhas,
                                             const CabecalhoAnaliseSaldoFiscal &cabecalho,
                                             bool agrupaClasse)
{
    report::BandReport r(
        report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35));
    cabecalhoDaPagina(r.pageHeader(), cabecalho);
    linhaDeDetalhe(r.detail(), !agrupaClasse);
    if (agrupaClasse) {
        report::Grouping &g = r.setGroup(s("COD_CLASSE"));
        g.keepTogether = true;
        r.groupHeader()
            .height(5)
            .shade(0, 0.5, kLargura, 4)
            .field(1, 0.8, 12, s("COD_CLASSE"), QString(), report::Align::Right,
                   report::reportFont(8, true))
            .text(14, 0.8, s("-"), report::reportFont(8, true))
            .field(17, 0.8, 120, s("DESC_CLASSE"), QString(), report::Align::Left,
                   report::reportFont(8, true));
        caixaDeTotais(r.groupFooter(), s("TOTAIS DA CLASSE : "), false);
        caixaDeTotais(r.summary(), s("TOTAIS GERAIS : "), false);
    } else {
        // the box takes the shade that would follow the last line
        caixaDeTotais(r.summary(), s("TOTAIS"), linhas.size() % 2 == 1);
    }
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDoRelatorio(linhas, i));
    return run.finish();
}

} // namespace tarvo::taxbooks
