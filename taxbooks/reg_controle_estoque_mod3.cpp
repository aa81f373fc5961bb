#include "taxbooks/reg_controle_estoque_mod3.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/statement_timeout.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"

namespace tarvo::taxbooks {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

constexpr int kTempoLimite = 9999;

const QStringList kColunasMovimento{s("SEQ"),
                                    s("TIPO_OPER"),
                                    s("DATA"),
                                    s("NF_ENT"),
                                    s("QTD_ENT"),
                                    s("TOT_UNIT_ENT"),
                                    s("VR_IPI_ENT"),
                                    s("VR_ST_ENT"),
                                    s("VR_ICMS_ENT"),
                                    s("VR_PIS_ENT"),
                                    s("VR_COFINS_ENT"),
                                    s("VR_CUSTO_ENT"),
                                    s("VR_CUSTO_MEDIO_ENT"),
                                    s("NF_SAIDA"),
                                    s("QTD_SAIDA"),
                                    s("VR_UNIT_SAIDA"),
                                    s("TOT_UNIT_SAIDA"),
                                    s("VR_CUSTO")};

QDate dataParametro(const QDate &d, const char *nome)
{
    if (!d.isValid())
        throw Error(s("Parâmetro inválido: @") + s(nome));
    return d;
}

// The month's own closing cost, the basis of the fixed average cost.
double custoDoFechamento(db::Database &db, int empresa, int filial, int produto, const QDate &dia)
{
    QSqlQuery q = db.exec(s("SELECT CUSTO_MEDIO FROM NF_FECHTO_ESTOQUE WHERE COD_EMP = ?"
                            " AND COD_FIL = ? AND COD_PROD = ? AND MES_ANO = ?"),
                          {empresa, filial, produto, dia.toString(s("MM/yyyy"))});
    return q.next() ? q.value(0).toDouble() : 0.0;
}

} // namespace

// Rule: the product's items of the branch's fiscal documents whose tax date falls in the
// period, as the month's EFD processing left them (NF_C100/NF_C170), in regular situations only
// (cancelled, denied and voided numbers move no stock); by date, entries before exits, then by
// number. An entry's cost is its net value plus IPI and ST less the ICMS, PIS and COFINS it
// credits; the running average cost starts from the opening balance and takes each entry in.
// An exit's "Custo Entrada" is its quantity at the running average (@PTIPO_CUSTO_VENDAS 0) or
// at the month's closing cost (1).
db::RowSet
PRC_ERP_REL_REG_CONTROLE_ESTOQUE_MOD_03(db::Database &db,
                                        const PRC_ERP_REL_REG_CONTROLE_ESTOQUE_MOD_03_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_FIL;
    const int produto = args.PCOD_PROD;
    const QDate ini = dataParametro(args.PDT_INICIAL, "PDT_INICIAL");
    const QDate fim = dataParametro(args.PDT_FINAL, "PDT_FINAL");
    const int tipoCusto = args.PTIPO_CUSTO_VENDAS;
    if (tipoCusto < 0 || tipoCusto > 1)
        throw Error(s("Valor inválido em @PTIPO_CUSTO_VENDAS: \"%1\".").arg(tipoCusto));
    double custo = std::max(0.0, args.PCUSTO_MEDIO_INI);
    double saldo = std::max(0.0, args.PQTD_INI);
    const double custoFixo =
        tipoCusto == 1 ? custoDoFechamento(db, empresa, filial, produto, ini) : 0.0;

    QSqlQuery q =
        db.exec(s("SELECT h.DT_TRIB, h.IND_OPER, h.NUM_DOC, i.QTD, i.VL_ITEM, i.VL_DESC, i.VL_IPI,"
                  " i.VL_ICMS_ST, i.VL_ICMS, i.VL_PIS, i.VL_COFINS FROM NF_C100 h"
                  " JOIN NF_C170 i ON i.COD_EMP = h.COD_EMP AND i.COD_DIV = h.COD_DIV"
                  " AND i.ID_C100 = h.ID_C100"
                  " WHERE h.COD_EMP = ? AND h.COD_DIV = ? AND h.DT_TRIB >= ? AND h.DT_TRIB <= ?"
                  " AND i.COD_ITEM = ? AND h.COD_SIT IN ('00', '01', '06', '07', '08')"
                  " ORDER BY h.DT_TRIB, h.IND_OPER, h.NUM_DOC, i.ID_C170"),
                {empresa, filial, ini, fim, QString::number(produto)});
    const db::RowSet r = db::RowSet::fromQuery(q);
    db::RowSet out;
    out.columns = kColunasMovimento;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const auto v = [&](const char *c) { return r.value(i, s(c)).toDouble(); };
        const double qtd = v("QTD");
        const double total = ArredondaValor(v("VL_ITEM") - v("VL_DESC"), 2);
        const QVariant data = r.value(i, s("DT_TRIB"));
        const QVariant numero = r.value(i, s("NUM_DOC"));
        QVariantList l(kColunasMovimento.size());
        l[0] = int(i + 1);
        l[2] = QDateTime(data.toDate(), QTime(0, 0));
        if (r.value(i, s("IND_OPER")).toString().trimmed() == u"0") {
            const double custoEntrada =
                total + v("VL_IPI") + v("VL_ICMS_ST") - v("VL_ICMS") - v("VL_PIS") - v("VL_COFINS");
            const double unitario = qtd > 0 ? ArredondaValor(custoEntrada / qtd, 4) : 0.0;
            custo = saldo + qtd > 0
                        ? ArredondaValor((saldo * custo + custoEntrada) / (saldo + qtd), 4)
                        : unitario;
            saldo += qtd;
            l[1] = s("E");
            l[3] = numero;
            l[4] = qtd;
            l[5] = total;
            l[6] = v("VL_IPI");
            l[7] = v("VL_ICMS_ST");
            l[8] = v("VL_ICMS");
            l[9] = v("VL_PIS");
            l[10] = v("VL_COFINS");
            l[11] = unitario;
            l[12] = custo;
        } else {
            saldo -= qtd;
            l[1] = s("S");
            l[13] = numero;
            l[14] = qtd;
            l[15] = qtd > 0 ? ArredondaValor(total / qtd, 5) : 0.0;
            l[16] = total;
            l[17] = ArredondaValor(qtd * (tipoCusto == 1 ? custoFixo : custo), 4);
        }
        out.rows.append(l);
    }
    return out;
}

namespace {

PosicaoFechamentoMod3 posicaoDe(const db::RowSet &r, int produto, const QString &mesAno)
{
    PosicaoFechamentoMod3 p;
    p.produto = produto;
    p.mesAno = mesAno;
    if (r.isEmpty())
        return p;
    p.descricao = r.value(0, s("DESCRICAO")).toString().trimmed();
    p.saldoQtd = r.value(0, s("SALDO_QTD")).toDouble();
    p.saldoValor = r.value(0, s("SALDO_VALOR")).toDouble();
    p.custoMedio = r.value(0, s("CUSTO_MEDIO")).toDouble();
    return p;
}

// The closing of one month; without one, zeros with the product's description.
PosicaoFechamentoMod3 posicao(db::Database &db, int empresa, int filial, int produto,
                              const QString &mesAno)
{
    QSqlQuery q = db.exec(s("SELECT p.DESCRICAO, f.SALDO_QTD, f.SALDO_VALOR, f.CUSTO_MEDIO"
                            " FROM NF_FECHTO_ESTOQUE f JOIN CE_PRODUTOS p ON p.COD_EMP = f.COD_EMP"
                            " AND p.COD_PROD = f.COD_PROD WHERE f.COD_EMP = ? AND f.COD_FIL = ?"
                            " AND f.COD_PROD = ? AND f.MES_ANO = ?"),
                          {empresa, filial, produto, mesAno});
    db::RowSet r = db::RowSet::fromQuery(q);
    if (!r.isEmpty())
        return posicaoDe(r, produto, mesAno);
    PosicaoFechamentoMod3 zero = posicaoDe(db::RowSet(), produto, mesAno);
    if (const std::optional<QString> d = app::DescricaoProduto(db, empresa, produto))
        zero.descricao = d->trimmed();
    return zero;
}

template <typename F> auto pesquisa(const QString &mensagem, F &&f)
{
    try {
        return f();
    } catch (const std::exception &e) {
        throw FalhaRegistroMod3(mensagem + s(". Msg Orig.:") + errorMessage(e));
    }
}

constexpr double kLargura = 297 - 2 * 6.35;
const QString kQtd = s("#,##0.000");
const QString kCusto = s("#,##0.0000");
const QString kValor = s("#,##0.00");
// the rules between the balance, date, entry and exit blocks
constexpr double kRegras[] = {48.5, 63.5, 191.5};

struct Coluna {
    double x, largura;
    const char *titulo, *campo, *mascara;
    bool soma;
};
// The movement columns in print order.
const Coluna kColunasImpressas[] = {{49, 14, "Data", "DATA", "dd/MM/yyyy", false},
                                    {64, 12, "Documento", "NF_ENT", "", false},
                                    {76, 13, "Qtd", "QTD_ENT", "q", true},
                                    {89, 15, "Tot. Unitário", "TOT_UNIT_ENT", "v", false},
                                    {104, 12, "IPI", "VR_IPI_ENT", "v", true},
                                    {116, 12, "S.T", "VR_ST_ENT", "v", true},
                                    {128, 12, "ICMS", "VR_ICMS_ENT", "v", true},
                                    {140, 11, "PIS", "VR_PIS_ENT", "v", true},
                                    {151, 12, "COFINS", "VR_COFINS_ENT", "v", true},
                                    {163, 14, "Últ.Custo", "VR_CUSTO_ENT", "c", false},
                                    {177, 14, "Custo M.", "VR_CUSTO_MEDIO_ENT", "c", false},
                                    {192, 12, "Documento", "NF_SAIDA", "", false},
                                    {204, 14, "Qtd", "QTD_SAIDA", "q", true},
                                    {218, 15, "Vr.Unit.", "VR_UNIT_SAIDA", "v", false},
                                    {233, 17, "Total", "TOT_UNIT_SAIDA", "v", true},
                                    {250, 20, "Custo Entrada", "VR_CUSTO", "c", true}};

QString mascara(const char *m)
{
    switch (m[0]) {
    case 'q':
        return kQtd;
    case 'v':
        return kValor;
    case 'c':
        return kCusto;
    default:
        return s(m);
    }
}

// SALDO_QTD, CUSTO_MEDIO, SALDO_VALOR and MES_ANO of a closing under the balance columns.
void saldo(report::Band &b, double y, const PosicaoFechamentoMod3 &p)
{
    using report::Align;
    const report::Font f = report::reportFont(7);
    b.text(0, y, formatFloat(kQtd, p.saldoQtd), f, Align::Right, 16)
        .text(16, y, formatFloat(kCusto, p.custoMedio), f, Align::Right, 15)
        .text(31, y, formatFloat(kValor, p.saldoValor), f, Align::Right, 17)
        .text(49, y, p.mesAno, f, Align::Center, 14);
}

void cabecalhoMod3(report::Band &b, const RegistroMod3 &r, const CabecalhoMod3 &c)
{
    using report::Align;
    const report::Font f = report::reportFont(8);
    const report::Font t = report::reportFont(7, true);
    const QString periodo = r.periodo.DataInicial.toString(s("dd/MM/yyyy")) + s(" à ") +
                            r.periodo.DataFinal.toString(s("dd/MM/yyyy"));
    b.height(42)
        .text(0, 0, s(":: ERP - Tarvo ::"), report::reportFont(9, true))
        .text(0, 4.5, s(":: Registro de Controle do Estoque - Modelo 3 ::"),
              report::reportFont(10, true))
        .text(0, 10, s("Movimentação no Período: ") + periodo, f)
        .text(0, 14, s("Filial : ") + c.filial, f)
        .text(200, 0, s("Emissão : ") + c.emissao.toString(s("dd/MM/yyyy hh:mm:ss")), f,
              Align::Right, kLargura - 200)
        .pageNumber(200, 4.5, kLargura - 200, s("Página : %1"), Align::Right, f)
        .text(200, 10, s("Emitido por : ") + c.usuario, f, Align::Right, kLargura - 200)
        .line(0, 19, kLargura, 19)
        .text(64, 20, s("Entradas"), t, Align::Center, 127)
        .text(192, 20, s("Saídas"), t, Align::Center, 78)
        .text(104, 23.5, s("V A L O R E S"), t, Align::Center, 59)
        .text(0, 27, s("Saldo"), t, Align::Right, 16)
        .text(16, 27, s("Custo"), t, Align::Right, 15)
        .text(31, 27, s("Total"), t, Align::Right, 17)
        .line(0, 31, kLargura, 31)
        .text(0, 32, QString::number(r.abertura.produto) + s(" - ") + r.abertura.descricao,
              report::reportFont(9))
        .line(0, 41.5, kLargura, 41.5);
    // The movement columns are narrow: their titles in a smaller face, the document numbers'
    // centred, so that each stands inside its column and clear of the block rules.
    const report::Font tc = report::reportFont(5.5, true);
    for (const Coluna &col : kColunasImpressas) {
        const bool centro = col.x == 49 || qstrcmp(col.titulo, "Documento") == 0;
        b.text(col.x, 27, s(col.titulo), tc, centro ? Align::Center : Align::Right, col.largura);
    }
    saldo(b, 37, r.abertura);
    for (double x : kRegras)
        b.line(x, 19, x, 31);
}

void detalheMod3(report::Band &b)
{
    using report::Align;
    const report::Font f = report::reportFont(7);
    b.height(4);
    for (const Coluna &col : kColunasImpressas)
        b.field(col.x, 0.3, col.largura, s(col.campo), mascara(col.mascara),
                col.x == 49 ? Align::Center : Align::Right, f);
    for (double x : kRegras)
        b.line(x, 0, x, 4);
    b.line(0, 3.9, kLargura, 3.9);
}

void resumoMod3(report::Band &b, const RegistroMod3 &r)
{
    using report::Align;
    const report::Font n = report::reportFont(7, true);
    b.height(16);
    saldo(b, 1, r.fechamento);
    b.text(64, 5, s("Totais.:"), n);
    for (const Coluna &col : kColunasImpressas)
        if (col.soma)
            b.sum(col.x, 5, col.largura, s(col.campo), mascara(col.mascara), n);
    b.text(0, 10,
           s("* Obs: Para destaque dos documentos, são considerados os lançamentos de entrada, "
             "saída,  classificação/manipulação de produto, apontamento de produção e transação "
             "avulsa. "),
           report::reportFont(7));
}

} // namespace

PeriodoMod3 CalculaPeriodo(int mes, int ano)
{
    const QString mesAno = QStringLiteral("%1/%2").arg(mes, 2, 10, QChar(u'0')).arg(ano);
    return {PrimeiroDiaMes(mesAno), UltimoDiaMes(mesAno),
            MesAnterior(mes) + u'/' + AnoMesAnterior(mes, ano), mesAno};
}

RegistroMod3 MontaRegistroMod3(db::Database &db, int empresa, int filial, int produto, int mes,
                               int ano, int tipoCusto)
{
    RegistroMod3 r;
    r.periodo = CalculaPeriodo(mes, ano);
    const PeriodoMod3 &p = r.periodo;
    const QString fechamento = s("Erro ao pesquisar Posição de Fechamento ref. ao mês e ano ");
    r.abertura = pesquisa(fechamento + p.MesAnoAnterior,
                          [&] { return posicao(db, empresa, filial, produto, p.MesAnoAnterior); });
    r.movimentos = pesquisa(
        s("Erro ao pesquisar lançamentos de Fechamento ref. ao mês e ano ") + p.MesAno, [&] {
            // a negative or zero opening goes as 0; the time limit is local to this transaction
            const PRC_ERP_REL_REG_CONTROLE_ESTOQUE_MOD_03_Args param{
                .PCOD_EMP = empresa,
                .PCOD_FIL = filial,
                .PCOD_PROD = produto,
                .PDT_INICIAL = p.DataInicial,
                .PDT_FINAL = p.DataFinal,
                .PCUSTO_MEDIO_INI =
                    r.abertura.custoMedio > 0 ? ArredondaValor(r.abertura.custoMedio, 4) : 0.0,
                .PQTD_INI = r.abertura.saldoQtd > 0 ? ArredondaValor(r.abertura.saldoQtd, 3) : 0.0,
                .PTIPO_CUSTO_VENDAS = tipoCusto};
            db::Transaction t(db);
            db::StatementTimeout limite(db, kTempoLimite);
            db::RowSet res = PRC_ERP_REL_REG_CONTROLE_ESTOQUE_MOD_03(db, param);
            t.commit();
            return res;
        });
    r.fechamento = pesquisa(fechamento + p.MesAno,
                            [&] { return posicao(db, empresa, filial, produto, p.MesAno); });
    return r;
}

report::Document RelatorioRegContEstMod3(const RegistroMod3 &registro,
                                         const CabecalhoMod3 &cabecalho)
{
    report::BandReport r(
        report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35));
    cabecalhoMod3(r.pageHeader(), registro, cabecalho);
    detalheMod3(r.detail());
    resumoMod3(r.summary(), registro);
    report::ReportRun run(r);
    const db::RowSet &m = registro.movimentos;
    for (qsizetype i = 0; i < m.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < m.columns.size(); ++c)
            row.insert(m.columns.at(c), m.rows.at(i).value(c));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::taxbooks
