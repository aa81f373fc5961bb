// Saving a receipt as an unprocessed entry: the title and its instalments, the order-term check,
// the entry-book rule, a document refused the second time, and one transaction for it all.

#include "framework/testing/failing_table.h"
#include "receipt/entrada/financeiro_entrada.h"
#include "receipt/entrada/gravacao_entrada.h"
#include "receipt/entrada/lote_validade_entrada.h"
#include "receipt/livro_entrada.h"
#include "receipt/recebimento_compras_routines.h"
#include "receipt/tests/nfe_entrada_fixture.h"
#include "receivables/titulo_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

int conta(MundoNFeEntrada &m, const char *tabela)
{
    // The table name is joined to the text because an identifier cannot be bound as a parameter;
    // callers pass literals. The count covers all companies, and COUNT returns one row even for an
    // empty table, so next() always has a row to stand on.
    QSqlQuery q = m.db().exec(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabela));
    q.next();
    return q.value(0).toInt();
}

// The purchase document in the folder as "nota.xml", its supplier linked and CFOP 1102 chosen,
// the four recalculations run; the supplier's term 3 is 3 × 33.33 % at 30, 60 and 90 days.
std::unique_ptr<NFeEntrada> compraPronta(MundoNFeEntrada &m, const QString &cfop = u"1102"_s)
{
    // The due dates' routine the save calls (the receivables' schema registers it as well).
    m.exec("UPDATE TCFO SET CONTAS = 'S' WHERE COD_EMP = 1");
    // Term 3 exists in two companies. The one of company 2 is there to be ignored: its single
    // instalment at 10 days would show up in the due dates if the company were left out.
    m.exec("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30/60/90'),"
           " (1, 5, '30/60/90 CLIENTE'), (2, 3, 'OUTRA EMPRESA')");
    // The instalments of term 3 are stored as 3, 1, 2, so the reader has to sort them. The
    // percentages add up to 99.99, which leaves a remainder for the split to place.
    m.exec("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) VALUES"
           " (1, 3, 3, 33.33, 90), (1, 3, 1, 33.33, 30), (1, 3, 2, 33.33, 60),"
           " (1, 5, 1, 33.33, 30), (1, 5, 2, 33.33, 60), (1, 5, 3, 33.33, 90),"
           " (2, 3, 1, 100, 10)");
    // The file must be in the folder before it can be chosen by name from the list below.
    m.poeNaPasta(u"nota.xml"_s, m.documento(u"compra.xml"_s));
    std::unique_ptr<NFeEntrada> r = m.abre();
    r->SelecionaArquivoDaLista(u"nota.xml"_s);
    r->EscolheCFOP(cfop);
    // The save demands that these recalculations have been run, and refuses with a message when
    // one is missing. Tests about other rules need all four done first.
    r->RecalculaICMS();
    r->RecalculaPIS();
    r->RecalculaCOFINS();
    r->RecalculaIPI();
    return r;
}

} // namespace

TEST(FinanceiroEntrada, TitleKindByTheCfop)
{
    // The CFOP's direction gives the kind and a reversal turns it round: an entry is payable (P)
    // and its reversal receivable (R); an exit is receivable and its reversal payable. Without
    // data the answer is payable.
    struct Caso {
        const char *est, *estorno, *tipo;
    };
    for (const Caso &c : {Caso{"E", "N", "P"}, Caso{"E", "S", "R"}, Caso{"S", "N", "R"},
                          Caso{"S", "S", "P"}, Caso{"", "", "P"}})
        EXPECT_EQ(TipoFinanceiroCFOP(QString::fromLatin1(c.est), QString::fromLatin1(c.estorno)),
                  QString::fromLatin1(c.tipo))
            << c.est << "/" << c.estorno;
}

TEST(FinanceiroEntrada, OrderTermWithinTheTolerance)
{
    const QDate emissao(2026, 3, 2);
    // Builds a list with one instalment of 100 due the given number of days after the issue date,
    // so the cases below vary only the due date and the tolerance.
    const auto umaParcela = [&](int dias) {
        return QList<ParcelaNProc>{{1, emissao.addDays(dias), 100, {}}};
    };
    struct Caso {
        int dias, tolerancia;
        bool aceita;
    };
    // Against a term of 30 days, a tolerance of 2 accepts 28 to 32, both ends included, and
    // refuses 27 and 33. Tolerance 0 does not mean an exact match: it turns the comparison of days
    // off, so even 90 is accepted.
    for (const Caso &c : {Caso{27, 2, false}, Caso{28, 2, true}, Caso{30, 2, true},
                          Caso{32, 2, true}, Caso{33, 2, false}, Caso{90, 0, true}})
        EXPECT_EQ(ValidaFinanceiroPedido({30}, emissao, umaParcela(c.dias), c.tolerancia), c.aceita)
            << c.dias << " dias, tolerância " << c.tolerancia;
    // Running sums: 30 then 30 more against 30/60.
    EXPECT_TRUE(ValidaFinanceiroPedido(
        {30, 60}, emissao, {{1, emissao.addDays(31), 50, {}}, {2, emissao.addDays(61), 50, {}}}, 2));
    // Two term items against three instalments, whatever the tolerance.
    const QList<ParcelaNProc> tres{{1, emissao.addDays(30), 1, {}},
                                   {2, emissao.addDays(60), 1, {}},
                                   {3, emissao.addDays(90), 1, {}}};
    // Tolerance 0 waives the days, as seen above, but not the number of instalments, which has to
    // match in any case.
    EXPECT_FALSE(ValidaFinanceiroPedido({30, 60}, emissao, tres, 0));
    EXPECT_FALSE(ValidaFinanceiroPedido({30, 60}, emissao, tres, 5));
}

TEST(FinanceiroEntrada, InstalmentsAgainstTheDocumentTotal)
{
    const QList<ParcelaNProc> pagar{{1, {}, 100.00, {}}, {2, {}, 50.00, {}}};
    const QList<ParcelaNProc> receber{{1, {}, -100.00, {}}, {2, {}, -50.00, {}}};
    // The function returns the error message, or nothing when the totals agree, so false means
    // accepted here. The difference of 0.004 is below one cent and is ignored.
    EXPECT_FALSE(ValidaTotalParcelas(u"S"_s, pagar, 150.004));
    EXPECT_FALSE(ValidaTotalParcelas(u"S"_s, receber, 150.004)); // by absolute value
    // The first argument switches the check on. With "N" even the difference of ten cents goes
    // through.
    EXPECT_FALSE(ValidaTotalParcelas(u"N"_s, pagar, 150.10));
    const std::optional<QString> m = ValidaTotalParcelas(u"S"_s, pagar, 150.10);
    ASSERT_TRUE(m);
    // Both totals appear in the text with two decimals and a comma, so the user sees which side to
    // adjust.
    EXPECT_EQ(*m, u"Somatória das Parcelas difere do Total do Movimento de Entrada.\r"
                  "Realize os ajustes para igualar os totais:\r"
                  "Total das Parcelas: R$ 150,00\rTotal da Entrada  : R$ 150,10"_s);
    const QDate hoje(2026, 5, 10);
    // An instalment due on the reference day is still valid; only an earlier date is refused, and
    // one such date refuses the whole list.
    EXPECT_TRUE(VencimentosValidos({{1, hoje, 1, {}}}, hoje));
    EXPECT_FALSE(VencimentosValidos({{1, hoje, 1, {}}, {2, hoje.addDays(-1), 1, {}}}, hoje));
    EXPECT_TRUE(LinhaDigitavelCompleta(u"00000000001 00000000002 00000000003  00000000004"_s));
    // As long as the line above, but with a blank in place of the last digit, as an input mask
    // leaves it. The check therefore cannot rely on the length alone.
    EXPECT_FALSE(LinhaDigitavelCompleta(u"00000000001 00000000002 00000000003  0000000000 "_s));
    EXPECT_FALSE(LinhaDigitavelCompleta(QString()));
}

TEST(LivroEntrada, OneRuleByCst)
{
    // The expected values follow the order of the structure: accounting value, ICMS base, ICMS,
    // exempt and others.
    struct Caso {
        const char *cst;
        double aliq, red, base, icms;
        ValoresLivroEntrada esperado;
    };
    // Item of 100.00 with 10.00 of freight, 5.00 of IPI and 2.00 of ICMS-ST: accounting 117.00.
    for (const Caso &c : {
             // With CST 00 the base is goods plus freight, 110, and the 7 of IPI and ICMS-ST go to
             // others. CST 20 with a 40 % reduction taxes 66 and books the other 44 as exempt. CST
             // 40 and 300 put all 110 in exempt, while 60 and 102 put the whole 117 in others.
             Caso{"00", 18, 0, 110, 19.80, {117, 110, 19.80, 0, 7}},
             Caso{"20", 18, 40, 66, 11.88, {117, 66, 11.88, 44, 7}},
             Caso{"40", 0, 0, 0, 0, {117, 0, 0, 110, 7}},
             Caso{"00", 0, 0, 110, 0, {117, 0, 0, 0, 117}}, // no rate: nothing taxed
             Caso{"60", 18, 0, 110, 19.80, {117, 0, 0, 0, 117}},
             Caso{"102", 0, 0, 0, 0, {117, 0, 0, 0, 117}},
             Caso{"300", 0, 0, 0, 0, {117, 0, 0, 110, 7}},
             // A deferral gives its receiver no credit: as the NF-e's import leaves it (no base,
             // no ICMS) and even with the figures an item row may carry.
             Caso{"51", 18, 0, 0, 0, {117, 0, 0, 0, 117}},
             Caso{"51", 18, 0, 110, 19.80, {117, 0, 0, 0, 117}},
         }) {
        ItemLivroEntrada i;
        i.cst = QString::fromLatin1(c.cst);
        i.aliqIcms = c.aliq;
        i.redBaseIcms = c.red;
        i.vrTotal = 100;
        i.frete = 10;
        i.ipi = 5;
        i.icmsSt = 2;
        i.baseIcms = c.base;
        i.icms = c.icms;
        const ValoresLivroEntrada v = RegraLivroEntrada(i);
        EXPECT_DOUBLE_EQ(v.contabil, c.esperado.contabil) << c.cst;
        EXPECT_DOUBLE_EQ(v.baseIcms, c.esperado.baseIcms) << c.cst;
        EXPECT_DOUBLE_EQ(v.icms, c.esperado.icms) << c.cst;
        EXPECT_DOUBLE_EQ(v.isentas, c.esperado.isentas) << c.cst;
        EXPECT_DOUBLE_EQ(v.outras, c.esperado.outras) << c.cst;
        // The book's invariant: base, exempt and others add up to the accounting value, whatever
        // the CST. The small margin is for sums of doubles.
        EXPECT_NEAR(v.baseIcms + v.isentas + v.outras, v.contabil, 1e-9) << c.cst;
    }
}

// A reduced base on half a cent keeps the half-away cent: 4106.25 kept at 2.16 % is 88.695,
// which 100 − 97.84 in doubles made 88.6949… and rounded down.
TEST(LivroEntrada, AReducedBaseOnHalfACentRoundsAwayFromZero)
{
    struct Caso {
        double total, red, base, isentas;
    };
    // In the second case 2.60 % of 75127.50 is 1953.315, so the base is 1953.32 and the exempt
    // part is the rest, 73174.18. The last case has no half cent and guards the ordinary path.
    for (const Caso &c : {Caso{4106.25, 97.84, 88.70, 4017.55},
                          Caso{75127.50, 97.40, 1953.32, 73174.18},
                          Caso{983.75, 97.20, 27.55, 956.20}, Caso{100.00, 40, 60.00, 40.00}}) {
        ItemLivroEntrada i;
        i.cst = u"20"_s;
        i.aliqIcms = 18;
        i.redBaseIcms = c.red;
        i.vrTotal = c.total;
        i.baseIcms = c.base;
        i.icms = ArredondaValor(c.base * 0.18, 2);
        const ValoresLivroEntrada v = RegraLivroEntrada(i);
        EXPECT_DOUBLE_EQ(v.isentas, c.isentas) << c.total;
        // There is no freight, IPI or ICMS-ST in these items, so base and exempt share the whole
        // value and nothing is left for others.
        EXPECT_DOUBLE_EQ(v.outras, 0) << c.total;
    }
}

// A company of 3,000 suppliers of five cities: the save reads the supplier's term and result
// account by its code, never analysed, in the first run's plan and the reused one, and analysed.
// By the company alone every index of the register led by it ties with the key, and the cities'
// (a level shallower) was read whole for one supplier.
TEST(GravacaoEntrada, TheSuppliersTermAndAccountAreReadByItsCode)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    // The recursive query creates suppliers 11 to 3000 and spreads them over cities 0 to 4 by the
    // remainder of the division by 5.
    m.exec("WITH RECURSIVE N(I) AS (SELECT 11 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
           " INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE, UF)"
           " SELECT 1, I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5, 'MG' FROM N");
    // The document's supplier, 10, is placed in city 0 together with the generated multiples of 5,
    // so that its city does not single it out.
    m.exec("UPDATE TFORNECEDOR SET CIDADE = 0, CONTA_RESULTADO_RED = 0 WHERE COD_FORN = 10");
    db::StatementRecorder gravador;
    m.db().setStatementRecorder(&gravador);
    // The review callback changes nothing: the title is saved as proposed.
    const int lanc = GravaLancamentoNProc(*r, [](FinanceiroNProc &) {});
    m.db().setStatementRecorder(nullptr);
    ASSERT_GT(lanc, 0) << m.caixas.texts().join(u" | "_s).toStdString();
    std::vector<db::RecordedStatement> doFornecedor;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM TFORNECEDOR WHERE"_s))
            doFornecedor.push_back(st);
    // The term and the result account are read by at least two statements. Should the filter above
    // find none, the scan checks would pass on an empty list.
    ASSERT_GE(doFornecedor.size(), 2u);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    // This check has to come before updateStatistics, since once the tables are analysed the plans
    // of a fresh database can no longer be observed.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(m.db(), doFornecedor, fornecedores), "supplier");
    db::updateStatistics(m.db());
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(m.db(), doFornecedor, fornecedores),
        "supplier, analysed");
}

TEST(GravacaoEntrada, APurchaseWritesAPositivePayableSplitByTheTermInOrder)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    r->cdsdtsXMLEntrada->VrNF = 100.00; // the split of a round total shows the remainder
    int revisoes = 0;
    // The callback receives the proposed title before it is written. The counter proves that it
    // ran, since the expectation inside it would go unnoticed if it were never called.
    const int lanc = GravaLancamentoNProc(*r, [&revisoes](FinanceiroNProc &f) {
        ++revisoes;
        EXPECT_EQ(f.FINANC_TIPO, u"P"_s);
    });
    // The save returns the new entry's number, or 0 when it refuses. The texts of the message
    // boxes are printed because they hold the reason.
    ASSERT_GT(lanc, 0) << m.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(revisoes, 1);
    // The unprocessed title is numbered after the entry, so the returned number finds both the
    // title and its instalments.
    QSqlQuery t = m.db().exec(u"SELECT FINANC_TIPO, VR_TOTAL, TIPO_TITULO, COD_FORN, DOC, OPERACAO"
                              " FROM NF_TITULOS_NPROC WHERE COD_EMP = 1 AND TITULO = ?"_s,
                              {lanc});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString(), u"P"_s);
    EXPECT_DOUBLE_EQ(t.value(1).toDouble(), 100.00);
    EXPECT_EQ(t.value(2).toString(), u"NF"_s);
    EXPECT_EQ(t.value(3).toInt(), 10);
    EXPECT_EQ(t.value(5).toString(), u"E"_s);
    QSqlQuery p = m.db().exec(u"SELECT PARCELA, VR_PARCELA, DT_VENCTO FROM NF_PARCELAS_NPROC"
                              " WHERE COD_EMPR = 1 AND COD_TITULO = ? ORDER BY PARCELA"_s,
                              {lanc});
    QList<double> valores;
    QList<int> dias;
    while (p.next()) {
        valores << p.value(1).toDouble();
        // Due dates are measured from the document's issue date and not from the day of the save,
        // which keeps the result the same on any day.
        dias << int(r->cdsdtsXMLEntrada->DtEmissao.daysTo(p.value(2).toDate()));
    }
    // Each 33.33 % of 100.00 gives 33.33, in all 99.99; the last instalment takes the missing cent
    // and becomes 33.34.
    EXPECT_EQ(valores, (QList<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(dias, (QList<int>{30, 60, 90}));
    // Header, items, file name and books in the same save; the file took its mark.
    QSqlQuery h = m.db().exec(u"SELECT NOME_ARQ_XML_NFE_ENTRADA, VR_LV_CONTABIL, ORIGEM"
                              " FROM CE_MOVIM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s,
                              {lanc});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), u"nota.xml"_s);
    EXPECT_GT(h.value(1).toDouble(), 0);
    EXPECT_EQ(h.value(2).toInt(), 3);
    EXPECT_EQ(conta(m, "CE_MOVIM_ITEM_NPROC"), 3);
    // A saved file is renamed with a leading underscore. The old name must be gone and the new one
    // present, which tells a rename from a copy.
    EXPECT_FALSE(QFileInfo::exists(QDir(m.pastaEntrada).filePath(u"nota.xml"_s)));
    EXPECT_TRUE(QFileInfo::exists(QDir(m.pastaEntrada).filePath(u"_nota.xml"_s)));
    // After three instalments the next free number is 4.
    EXPECT_EQ(r->ParcProxima, 4);
}

TEST(GravacaoEntrada, AReturnWritesANegativeReceivable)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m, u"1411"_s); // EST "E", ESTORNO "S"
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    r->cdsdtsXMLEntrada->VrNF = 100.00;
    // The customer's term (5) splits a return.
    r->codigoParceiro = u"20"_s;
    // The flag makes code 20 count as a customer, so the split comes from the customer's term and
    // not from the supplier's.
    r->cdsdtsXMLEntrada->FLAG_CLI_FORN = u"C"_s;
    // An empty callback is accepted: the save goes on without a review.
    const int lanc = GravaLancamentoNProc(*r, {});
    ASSERT_GT(lanc, 0);
    QSqlQuery t = m.db().exec(u"SELECT FINANC_TIPO, VR_TOTAL FROM NF_TITULOS_NPROC"
                              " WHERE COD_EMP = 1 AND TITULO = ?"_s,
                              {lanc});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString(), u"R"_s);
    // CFOP 1411 is an entry that reverses a sale, so the title is a receivable with the sign
    // changed: it reduces what the customer owes.
    EXPECT_DOUBLE_EQ(t.value(1).toDouble(), -100.00);
    QSqlQuery p = m.db().exec(u"SELECT VR_PARCELA, FINANC_TIPO FROM NF_PARCELAS_NPROC"
                              " WHERE COD_EMPR = 1 AND COD_TITULO = ? ORDER BY PARCELA"_s,
                              {lanc});
    QList<double> valores;
    while (p.next()) {
        valores << p.value(0).toDouble();
        EXPECT_EQ(p.value(1).toString(), u"R"_s);
    }
    // The missing cent follows the sign of the total: -33.33, -33.33 and -33.34 add up to -100.00.
    EXPECT_EQ(valores, (QList<double>{-33.33, -33.33, -33.34}));
    // A customer's entry records no product x supplier relation.
    EXPECT_EQ(conta(m, "CC_REL_PROD_FORN"), 1);
}

TEST(GravacaoEntrada, AnOrderWhoseTermDoesNotMatchLeavesNothingAndTheFileItsName)
{
    MundoNFeEntrada m;
    m.semeiaPedidosCompra();
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    // The comparison with the order's term is a parameter. It is switched on here with a tolerance
    // of 2 days.
    m.exec("UPDATE CC_PARAMETROS SET VALIDA_FINANC_PEDIDO_RECEBTO = 'S', DIAS_ACEITE_PARCELAS = 2");
    m.exec("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 8, '30/60')");
    // The order is to be paid in two instalments at 30 and 60 days, while the supplier's term
    // splits the document in three. The number differs, so no tolerance could accept it.
    m.exec("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) VALUES"
           " (1, 8, 1, 50, 30), (1, 8, 2, 50, 60)");
    m.exec("UPDATE CC_PEDIDO SET COD_CPG = 8 WHERE COD_EMP = 1");
    PedidoVinculado pedido;
    pedido.COD_EMP = 1;
    pedido.COD_PED = 78;
    // The save compares terms only for orders linked to the document; this link to order 78 is
    // what brings the check into play.
    r->vinculoPedidosCompra.cdsPedidosVinculados = {pedido};
    bool revisou = false;
    EXPECT_EQ(GravaLancamentoNProc(*r, [&revisou](FinanceiroNProc &) { revisou = true; }), 0);
    // The refusal comes before the review, so the user is not asked about a title that cannot be
    // saved.
    EXPECT_FALSE(revisou);
    EXPECT_EQ(m.caixas.texts().last(),
              u"Financeiro da NF não condiz com o do pedido de compras, impossível continuar!"_s);
    for (const char *tabela : {"CE_MOVIM_NPROC", "CE_MOVIM_ITEM_NPROC", "NF_TITULOS_NPROC",
                               "NF_PARCELAS_NPROC", "CE_LOTEVALIDADE_NPROC"})
        EXPECT_EQ(conta(m, tabela), 0) << tabela;
    // The file keeps its unmarked name, so it can still be chosen from the list after the order or
    // the term is corrected.
    EXPECT_TRUE(QFileInfo::exists(QDir(m.pastaEntrada).filePath(u"nota.xml"_s)));
    EXPECT_TRUE(r->cdsdtsXMLEntrada); // the document stays open
}

TEST(GravacaoEntrada, TheSameDocumentIsRefusedTheSecondTime)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    ASSERT_GT(GravaLancamentoNProc(*r, {}), 0);
    const QString chave = r->cdsdtsXMLEntrada->ChaveAcesso;
    // The same file put back under another name.
    m.poeNaPasta(u"copia.xml"_s, m.documento(u"compra.xml"_s));
    // A second entry over the same database, as if the document were opened again later. None of
    // the recalculations is run on it, and the message expected is still the one for the
    // duplicate.
    std::unique_ptr<NFeEntrada> outra = m.abre();
    outra->SelecionaArquivoDaLista(u"copia.xml"_s);
    outra->EscolheCFOP(u"1102"_s);
    // The access key identifies the document, not the file name. Setting it explicitly makes the
    // two entries the same document for the save.
    outra->cdsdtsXMLEntrada->ChaveAcesso = chave;
    EXPECT_EQ(GravaLancamentoNProc(*outra, {}), 0);
    const QStringList textos = m.caixas.texts();
    EXPECT_TRUE(textos.contains(msgNFeJaLancada(chave))) << textos.join(u" | "_s).toStdString();
    // The remaining header and title are those of the first save; the refused one added no row of
    // its own.
    EXPECT_EQ(conta(m, "CE_MOVIM_NPROC"), 1);
    EXPECT_EQ(conta(m, "NF_TITULOS_NPROC"), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(m.pastaEntrada).filePath(u"copia.xml"_s)));
}

TEST(GravacaoEntrada, TheChecksStopAtTheFirstRecalculationNotRun)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    // The date and the tax codes below fill in what is examined before the recalculations, so the
    // check gets as far as the point under test.
    r->dataEntrada = QDate::currentDate().toString(u"dd/MM/yy"_s);
    for (ItemXMLEntrada &item : r->cdsdtsXMLEntradaItens) {
        item.CST_IPI = u"49"_s;
        item.CST_PIS = item.CST_COFINS = u"50"_s;
    }
    // The other three marks stay as compraPronta left them, so the PIS is the only one missing and
    // its message must be the last.
    r->RecalculoPISFeito = false;
    EXPECT_FALSE(ConfereGravacao(*r));
    EXPECT_EQ(m.caixas.texts().last(),
              u"Obrigatório utilizar rotina de recálculo. Execute o recálculo do PIS."_s);
    // Along with the message, the check suggests the button that runs the missing recalculation.
    EXPECT_EQ(r->focoSugerido, u"btnRecalcPIS"_s);
}

TEST(GravacaoEntrada, TwoDesksSavingOneDocumentSaveItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the unique key waits are PostgreSQL's";
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    const QString chave = r->cdsdtsXMLEntrada->ChaveAcesso;
    // The other desk has written its header and not committed yet (a connection stays in the
    // thread that opened it).
    std::promise<void> escrito;
    // Taken before the thread starts, so that it opens a connection of its own to the same
    // database without using m.
    const db::ConnectionSettings settings = m.t.settings();
    // The promise and the settings are captured by reference, which holds because the thread is
    // joined before they go out of scope.
    std::thread conclui([&escrito, &settings, chave] {
        auto outra = db::Database::open(settings, u"outra_mesa"_s);
        db::Transaction tx(*outra);
        outra->exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, CHAVEACESSO, ORIGEM) VALUES"
                    " (1, 900, ?, 3)"_s,
                    {chave});
        // The signal is given after the insert and before the commit, so the save below is sure to
        // meet a key that is written but not yet confirmed.
        escrito.set_value();
        // Keeps the transaction open long enough for the other save to reach the unique key and
        // wait there.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    escrito.get_future().wait();
    // Once the other desk commits, the waiting insert fails on the duplicate key. The save has to
    // turn this into the usual message and return 0.
    EXPECT_EQ(GravaLancamentoNProc(*r, {}), 0);
    // A std::thread destroyed while still joinable ends the program, so the join comes before the
    // remaining checks.
    conclui.join();
    EXPECT_TRUE(m.caixas.texts().contains(msgNFeJaLancada(chave)))
        << m.caixas.texts().join(u" | "_s).toStdString();
    // The single header is the other desk's, which wrote no items or title. The zero counts below
    // therefore show that this save left nothing behind.
    EXPECT_EQ(conta(m, "CE_MOVIM_NPROC"), 1);
    EXPECT_EQ(conta(m, "CE_MOVIM_ITEM_NPROC"), 0);
    EXPECT_EQ(conta(m, "NF_TITULOS_NPROC"), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(m.pastaEntrada).filePath(u"nota.xml"_s)));
}

TEST(GravacaoEntrada, ItemsCarryTheirOrdersAndRecordTheSuppliersRelations)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    // A placeholder that is not a real code: it must reach the database as null, which column 5
    // checks below.
    r->cdsdtsXMLEntradaItens[0].CST_IPI_ENFDECLARANTE = u"XX"_s;
    const int lanc = GravaLancamentoNProc(*r, {});
    ASSERT_GT(lanc, 0);
    // The last column is computed by the query: accounting value less base, exempt and others,
    // which has to be zero for each item.
    QSqlQuery q = m.db().exec(
        u"SELECT ITEM, PED_COMP, ITEM_PED_COMP, QTD_ORIG, UNID_ORIG, CST_IPI_ENFDECLARANTE,"
        " VLR_FCP, PERC_FCP_ST, LOG_EDI, VR_LV_CONTABIL - VR_LV_BASE_CALC_ICMS - VR_LV_ISENTAS"
        " - VR_LV_OUTRAS FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = 1 AND LANC = ? ORDER BY ITEM"_s,
        {lanc});
    QStringList pedidos;
    while (q.next()) {
        pedidos << (q.value(1).isNull() ? u"nulo"_s : q.value(1).toString());
        // The numbers are positions in the select above, from QTD_ORIG (3) to LOG_EDI (8).
        for (int c : {3, 4, 5, 6, 7, 8}) // originals off, "XX", no FCP, relation recorded
            EXPECT_TRUE(q.value(c).isNull()) << "item " << q.value(0).toInt() << " coluna " << c;
        EXPECT_NEAR(q.value(9).toDouble(), 0, 0.001); // the book adds up
    }
    // "12A" is no order number; item 2 quotes order 77.
    EXPECT_EQ(pedidos, (QStringList{u"nulo"_s, u"77"_s, u"nulo"_s}));
    // The box of 12 keeps its relation "CX"; the units found 1 for 1 are recorded as "UN".
    QSqlQuery rel = m.db().exec(u"SELECT COD_PROD, COD_PROD_FORN, UNID_FORN, UNID_PROD"
                                " FROM CC_REL_PROD_FORN WHERE COD_EMP = 1 AND COD_FORN = 10"
                                " ORDER BY COD_PROD"_s);
    QStringList relacoes;
    while (rel.next())
        relacoes << rel.value(0).toString() + u"/"_s + rel.value(2).toString() + u"/"_s +
                        rel.value(3).toString();
    // Each text is product, supplier's unit and own unit. Product 100 already had its relation,
    // and the save adds those of 200 and 300, three in all.
    EXPECT_EQ(relacoes, (QStringList{u"100/CX/CX"_s, u"200/UN/UN"_s, u"300/UN/UN"_s}));
}

TEST(GravacaoEntrada, AFailingBatchIsToldAndTheFollowingItemsAndBatchesAreSaved)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    // The first two items, products 100 and 200, receive one batch each. Only the first is made to
    // fail, so the second shows whether the save goes on.
    for (int i : {0, 1}) {
        LotesValidadeItem lotes(*r, i);
        lotes.Adiciona();
        // Only the expiry date is filled in; the batch number is derived from it when the batch is
        // saved.
        lotes.lote(0).DT_VALIDADE = QDate(2027, 1, 5);
    }
    // The first item's batch is refused by the database (a statement that fails, so the
    // transaction itself would be spoilt on PostgreSQL without its savepoint).
    tarvo::testing::FalhaAoGravar falha(m.db(), u"CE_LOTEVALIDADE_NPROC"_s, u"lote recusado"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.COD_PROD = 100"_s);
    // A failing batch does not cancel the entry: the save still returns a number, and the loss is
    // told in a message.
    const int lanc = GravaLancamentoNProc(*r, {});
    ASSERT_GT(lanc, 0) << m.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_FALSE(m.caixas.texts().isEmpty());
    EXPECT_TRUE(m.caixas.texts().first().startsWith(
        u"Lote validade ocorreu um erro e pode não ser salvo. Msg Org: "_s));
    EXPECT_TRUE(m.caixas.texts().first().contains(u"lote recusado"_s));
    // The item whose batch failed is saved too: only the batch is lost.
    EXPECT_EQ(conta(m, "CE_MOVIM_ITEM_NPROC"), 3);
    QSqlQuery q = m.db().exec(u"SELECT COD_PROD, NUM_LOTE FROM CE_LOTEVALIDADE_NPROC"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 200);
    EXPECT_EQ(q.value(1).toInt(), 5012027);
    // There is no second row, so the refused batch of product 100 left nothing in the table.
    EXPECT_FALSE(q.next());
}

TEST(RecebimentoPedidos, OneBodyWritesTheReceivedLinesOfEitherEntry)
{
    MundoNFeEntrada m;
    m.exec("INSERT INTO CC_PEDCOMP_RECEBTO_NPROC (COD_EMP, COD_PED_CC, IT_COD_PED_CC,"
           " COD_LANC_CE, IT_COD_LANC_CE) VALUES (9, 9, 9, 9, 9)"); // another company's line
    // The two routines share one signature and differ in the table they write, so the same
    // arguments can be sent to both and the same checks made.
    const struct {
        const char *tabela;
        void (*rotina)(db::Database &, const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args &);
    } casos[] = {{"CC_PEDCOMP_RECEBTO_NPROC", &PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC},
                 {"CC_PEDCOMP_RECEBTO", &PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO}};
    for (const auto &[tabela, rotina] : casos) {
        rotina(m.db(), {.PCOD_EMP = 1,
                        .PCOD_PED_CC = 78,
                        .PIT_COD_PED_CC = 2,
                        .PUNID = u"UN"_s,
                        .PCOD_PROD = 200,
                        .PCOD_LANC_CE = 5,
                        .PIT_COD_LANC_CE = 2,
                        .PQTD_REC = 3.5,
                        .PVR_UNIT = 5,
                        .POBS = QString(250, u'X'),
                        .PCOD_PED_CC_NOVO = 80,
                        .PIT_COD_PED_CC_NOVO = 1,
                        .PFLAG = 1,
                        .PQTD_IT_COD_PED_CC_NOVO = 0.5,
                        .PSITUACAO = u"DIP"_s,
                        .PUSUARIO = u"ANA"_s,
                        .PDATAHORA = QDateTime(QDate(2026, 3, 2), QTime(10, 0))});
        QSqlQuery q = m.db().exec(u"SELECT QTD_REC, LENGTH(OBS), SITUACAO, COD_PED_CC_NOVO FROM "_s +
                                      QString::fromLatin1(tabela) +
                                      u" WHERE COD_EMP = 1 AND COD_PED_CC = 78"_s);
        // A missing row ends the test here, because the values below could not be read from a
        // query without a current row.
        ASSERT_TRUE(q.next()) << tabela;
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 3.5) << tabela;
        EXPECT_EQ(q.value(1).toInt(), 200) << tabela; // cut to its column
        EXPECT_EQ(q.value(2).toString(), u"DIP"_s) << tabela;
        EXPECT_EQ(q.value(3).toInt(), 80) << tabela;
    }
}

TEST(GravacaoEntrada, ItemsCarryTheProductsAccountOfTheirOperation)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    // Taken from the imported item, so that the tax line below is registered under the very CFOP
    // the save will look for. An empty one would make the test pass or fail for the wrong reason.
    const QString cfop = r->cdsdtsXMLEntradaItens[0].CFOP.trimmed();
    ASSERT_FALSE(cfop.isEmpty());
    // The first product's line for the item's operation from the issuer's state; the second
    // has one for another state only, the third none.
    m.exec("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
           " COD_CONTA_CONTABIL) VALUES (1, 100, ?, ?, 18, ' 1.1.05.001 '),"
           " (1, 200, ?, 'MG', 12, '1.1.05.002')",
           {cfop, r->UFEmitente, r->cdsdtsXMLEntradaItens[1].CFOP.trimmed()});
    const int lanc = GravaLancamentoNProc(*r, {});
    ASSERT_GT(lanc, 0) << m.caixas.texts().join(u" | "_s).toStdString();
    QSqlQuery q = m.db().exec(u"SELECT COD_CONTA_CONTABIL FROM CE_MOVIM_ITEM_NPROC"
                              " WHERE COD_EMP = 1 AND LANC = ? ORDER BY ITEM"_s,
                              {lanc});
    QStringList contas;
    while (q.next())
        contas << (q.value(0).isNull() ? u"nulo"_s : q.value(0).toString());
    // The account is stored with blanks around it and has to arrive trimmed. Product 200 has a
    // line for MG only, which is not used as a substitute, so it stays null like product 300.
    EXPECT_EQ(contas, (QStringList{u"1.1.05.001"_s, u"nulo"_s, u"nulo"_s}));
    // A product without an account is no error: the save must not show a message about it.
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u" | "_s).toStdString();
}

TEST(GravacaoEntrada, AnItemStillUnderTheIssuersCfopIsBookedUnderAnEntryCfop)
{
    MundoNFeEntrada m;
    // Registers 1403 as the entry counterpart of 5405, before the document is opened. Without it
    // the third item would have no counterpart of its own.
    m.exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
           " COD_FISCAL_CP_TRANSF) VALUES (1, 5, '5405', 'VENDA ST', 'S', 'N', '1403'),"
           " (1, 6, '1403', 'COMPRA ST', 'E', 'N', NULL)");
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    // Saved as imported, never adjusted: the supplier's 5102 and 5405 become entry CFOPs.
    QStringList doDocumento;
    for (const ItemXMLEntrada &i : r->cdsdtsXMLEntradaItens)
        doDocumento << i.CFOP.trimmed();
    // Confirms the premise: the items still hold the supplier's exit codes. If the import changed
    // them, the rest of the test would prove nothing.
    ASSERT_EQ(doDocumento, (QStringList{u"5102"_s, u"5102"_s, u"5405"_s}));
    const int lanc = GravaLancamentoNProc(*r, {});
    ASSERT_GT(lanc, 0) << m.caixas.texts().join(u" | "_s).toStdString();
    QSqlQuery q = m.db().exec(u"SELECT CFOP_NFE FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = 1"
                              " AND LANC = ? ORDER BY ITEM"_s,
                              {lanc});
    QStringList gravados;
    while (q.next())
        gravados << q.value(0).toString().trimmed();
    // The two items under 5102 take 1102, the CFOP chosen for the document, and the one under 5405
    // takes its counterpart 1403 instead.
    EXPECT_EQ(gravados, (QStringList{u"1102"_s, u"1102"_s, u"1403"_s}));

    // The first digit decides what can be used: 1 and 2 are entries from the same and from another
    // state, 5 and 6 the matching exits. A document under 2102 therefore does not take the
    // counterpart 1102.
    struct Caso {
        const char *documento, *item, *contraPartida, *esperado;
    } casos[] = {
        {"1102", "5102", "1102", "1102"}, // the issuer's exit CFOP: its counterpart
        {"1102", "5405", "1403", "1403"}, // a counterpart other than the document's CFOP
        {"1102", "5102", "", "1102"},     // no counterpart: the document's entry CFOP
        {"2102", "6102", "1102", "2102"}, // a counterpart of another kind: the document's
        {"1102", "1403", "", "1403"},     // adjusted or taken from the product's rule: kept
        {"1102", "", "", "1102"},
        {"", "5102", "1102", "5102"},     // no entry CFOP chosen (the save refuses it)
    };
    for (const Caso &c : casos) {
        ItemXMLEntrada item;
        item.CFOP = QString::fromLatin1(c.item);
        item.CFOP_ContraPartida = QString::fromLatin1(c.contraPartida);
        // The open entry is reused, and only its own CFOP changes from case to case; the item is
        // passed in and need not belong to the document.
        r->cfop = QString::fromLatin1(c.documento);
        EXPECT_EQ(r->CFOPEntradaItem(item), QString::fromLatin1(c.esperado))
            << c.documento << " " << c.item << " " << c.contraPartida;
    }
}

TEST(GravacaoEntrada, AnAttachedBoletosLineGoesToTheEntryAndEveryInstalment)
{
    const QString linha = u"12345678901 77777777777 77777777777  77777777778"_s;
    struct Caso {
        bool anexo;
        const char *marca;
        QString codBarras;
    };
    // Both cases give the same typed line and differ only in the mark, so the mark alone decides
    // whether the line is written.
    for (const Caso &c : {Caso{true, "S", linha}, Caso{false, "N", QString()}}) {
        MundoNFeEntrada m;
        std::unique_ptr<NFeEntrada> r = compraPronta(m);
        r->boletoAnexo = c.anexo;
        r->LinhaDigitavelBoleto = linha; // kept by the panel even when the mark is taken off
        const int lanc = GravaLancamentoNProc(*r, {});
        ASSERT_GT(lanc, 0) << m.caixas.texts().join(u" | "_s).toStdString();
        QSqlQuery h = m.db().exec(u"SELECT COBRANCA, COD_BARRAS FROM CE_MOVIM_NPROC"
                                  " WHERE COD_EMP = 1 AND LANC = ?"_s,
                                  {lanc});
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toString().trimmed(), QLatin1String(c.marca)) << c.anexo;
        // Without an attached boleto the line must not be stored; a null column and an empty one
        // compare equal to the empty text expected here.
        EXPECT_EQ(h.value(1).toString().trimmed(), c.codBarras) << c.anexo;
        QSqlQuery p = m.db().exec(u"SELECT BOLETO, COD_BARRAS FROM NF_PARCELAS_NPROC"
                                  " WHERE COD_EMPR = 1 AND COD_TITULO = ?"_s,
                                  {lanc});
        int parcelas = 0;
        while (p.next()) {
            ++parcelas;
            EXPECT_EQ(p.value(0).toString().trimmed(), QLatin1String(c.marca)) << c.anexo;
            EXPECT_EQ(p.value(1).toString().trimmed(), c.codBarras) << c.anexo;
        }
        // Term 3 gives three instalments. The count is needed because the loop above would check
        // nothing if no row came back.
        EXPECT_EQ(parcelas, 3);
    }
}

// A supplier's document carries the supplier's result account to its title.
TEST(GravacaoEntrada, APurchaseTakesTheSuppliersResultAccount)
{
    MundoNFeEntrada m;
    // Set before the document is opened, so the account is already there whenever the entry reads
    // the supplier.
    m.db().exec(u"UPDATE TFORNECEDOR SET CONTA_RESULTADO_RED = 31112 WHERE COD_EMP = 1 AND"
                " COD_FORN = 10"_s);
    std::unique_ptr<NFeEntrada> r = compraPronta(m);
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    // The account is already filled in when the title is shown for review, so the user sees it
    // before it is written.
    const int lanc = GravaLancamentoNProc(*r, [](FinanceiroNProc &f) {
        EXPECT_EQ(f.CONTA_RESULTADO_RED, 31112);
    });
    ASSERT_GT(lanc, 0) << m.caixas.texts().join(u" | "_s).toStdString();
    // The stored title is read as well, because the expectation in the callback would not run if
    // the review were skipped.
    EXPECT_EQ(m.db()
                  .scalar(u"SELECT CONTA_RESULTADO_RED FROM NF_TITULOS_NPROC WHERE COD_EMP = 1"
                          " AND TITULO = ?"_s,
                          {lanc})
                  .toInt(),
              31112);
}
