// The financial side of a saved stock movement: a supplier's payable split over the chosen term,
// a customer return's reversal sales order with its receivable, the instalments regenerated and
// corrected afterwards, and the close checks of the payables window.

#include "receipt/entrada/movimento_entrada.h"
#include "receipt/entrada/pedido_estorno_movimento.h"
#include "receipt/entrada/salva_movimento.h"
#include "receipt/entrada/titulos_movimento.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receipt/tests/documento_nfe_grande.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1; product 10 (commission 5 %); supplier 5 with default result account 0,
// supplier 6 with account 42; customer 8 of seller 3. CFOPs: 1102 purchase, 1202 customer
// return (reversal), 5202 return to a supplier (outgoing reversal), all generating accounts.
// Terms: 1 three × 33.33 % at 30/60/90 days; 2 45 % + 45 %; 3 50/50; 4 shares above 100 %.
// Company 2 holds movement 4710, so company 1's numbers do not depend on it.
struct TitulosFixture {
    // The declaration order matters: members are built from top to bottom, so the database with
    // its registered schemas exists before db binds to it and before the constructor body fills
    // the tables.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                    inventory::registerInventorySchema, payables::registerPayablesSchema,
                    receivables::registerReceivablesSchema, stock::registerStockSchema,
                    commissions::registerCommissionsSchema, receipt::registerReceiptSchema}};
    db::Database &db = t.db();
    // Collects the texts of the message boxes, so a test can check which ones were shown, or that
    // none were.
    ScriptedMessages caixas;

    TitulosFixture()
    {
        // The clock's seconds are deliberately not zero: the title's inclusion time is expected as
        // 14:37, so a stamp that kept the 52 seconds would fail. The day equals the purchase's
        // issue date.
        db.setFixedClock(QDateTime(QDate(2025, 1, 10), QTime(14, 37, 52)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP')"_s);
        // The product's commission of 5 and the seller's COM1 of 2 differ, so the commission tests
        // can tell from the stored figure which of the two was applied: 1.00 or 0.40 on a return
        // of 20.00.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, COMISSAO) VALUES (1, 10, 'ARROZ', 'UN', 0, 0, 5)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " CONTAS, MOV_ESTOQUE, TRANSFERENCIA) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E', 'N', 'S', 'N', 'N'),"
                " (1, 2, '1202', 'DEVOLUCAO DE VENDA', 'E', 'S', 'S', 'N', 'N'),"
                " (1, 3, '5202', 'DEVOLUCAO DE COMPRA', 'S', 'S', 'S', 'N', 'N')"_s);
        // The account 0 stands for no default: supplier 5's title is expected with a NULL
        // CONTA_RESULTADO_RED, while supplier 6's takes the 42.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CONTA_RESULTADO_RED)"
                " VALUES (1, 5, 'CEREAIS', 0), (1, 6, 'ATACADO', 42)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR) VALUES"
                " (1, 8, 'MERCADO', 3)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, COM1) VALUES"
                " (1, 3, 'VENDEDOR TRES', 'S', 2)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPOCOMISSAO, HAB_NEGOCCMS_VDRPRO,"
                " HAB_NEGOCCMS_VDRDESC) VALUES ('P', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 1, '30/60/90'),"
                " (1, 2, '45 45'), (1, 3, '50 50'), (1, 4, 'DEMAIS')"_s);
        // The percentages of terms 1 and 2 add up to 99.99 and 90, so the last instalment has to
        // absorb the difference. Term 4 adds up to 160, which makes the save fail. Term 3 starts
        // with an interval of 0, so its first instalment falls on the base date itself.
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 1, 1, 33.33, 30), (1, 1, 2, 33.33, 60), (1, 1, 3, 33.33, 90),"
                " (1, 2, 1, 45, 30), (1, 2, 2, 45, 60), (1, 3, 1, 50, 0), (1, 3, 2, 50, 30),"
                " (1, 4, 1, 80, 30), (1, 4, 2, 80, 60)"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DOC) VALUES (2, 4710, 1)"_s);
    }

    // A supplier's purchase of 100.00 issued on 10/01/2025 under term 1.
    static MovimentoSalvar compra(double total = 100, int termo = 1, const char *cfop = "1102")
    {
        // The operation is described twice, in m.cfop and by the code in the header, and both have
        // to agree with the TCFO rows inserted by the constructor. A new CFOP needs its row there
        // as well as its flags here.
        MovimentoSalvar m;
        m.empresa = 1;
        m.apelido = u"ANA"_s;
        m.nomeUsuario = u"ANA SOUZA"_s;
        m.cfop.COD_FISCAL = QString::fromLatin1(cfop);
        // A code beginning with 5 is outgoing, and any code other than 1102 counts as a reversal.
        // So 5202 gives EST S with ESTORNO S, and 1202 gives EST E with ESTORNO S.
        const bool saida = QByteArray(cfop).startsWith('5');
        m.cfop.EST = saida ? u"S"_s : u"E"_s;
        m.cfop.ESTORNO = QByteArray(cfop) == "1102" ? u"N"_s : u"S"_s;
        m.cfop.CONTAS = u"S"_s;
        m.cfop.MOV_ESTOQUE = u"N"_s;
        m.haCondicaoPagamento = true;
        const QDateTime dia(QDate(2025, 1, 10), QTime());
        // The exit date is two days before the other dates on purpose. The payable's due dates
        // count from the 10th and the customer's receivable is dated the 8th, so a mix-up of the
        // two shows in the results. DOC and SERIE carry spaces because the title is expected to
        // hold 321 and 1 without them.
        m.cabecalho = {{u"DATA"_s, dia},
                       {u"DT_EMISSAO"_s, dia},
                       {u"DT_SAIDA"_s, QDateTime(QDate(2025, 1, 8), QTime())},
                       {u"COD_DIV"_s, 1},
                       {u"COD_FORN"_s, 5},
                       {u"DOC"_s, u" 321 "_s},
                       {u"SERIE"_s, u" 1 "_s},
                       {u"ESPECIE"_s, u"NFE"_s},
                       {u"COBRANCA"_s, u"S"_s},
                       {u"CFOP"_s, QString::fromLatin1(cfop)},
                       {u"CPG"_s, termo},
                       {u"TIPO"_s, u"1"_s},
                       {u"FISCAL"_s, u"S"_s},
                       {u"FLAG"_s, u"F"_s},
                       {u"VR_PRODUTOS"_s, total},
                       {u"NF_COMPLEMENTAR"_s, u"N"_s}};
        // One line of 2 units at half the total, so that its VR_TOTAL equals the header's
        // VR_PRODUTOS for whatever total is passed: 300 gives 2 × 150.
        m.itens = {ItemMovimentoSalvar{{{u"ITEM"_s, 1},
                                        {u"PRODUTO"_s, u"10"_s},
                                        {u"QTD"_s, 2},
                                        {u"VRUNIT"_s, total / 2},
                                        {u"VR_TOTAL"_s, total},
                                        {u"COD_FIL_EST_FISICO"_s, 1},
                                        {u"CST"_s, u"00"_s}},
                                       {}}};
        return m;
    }

    // Customer 8 returns 2 units of 10.00 under the return CFOP.
    static MovimentoSalvar devolucao()
    {
        // Starts from a purchase of 20 under 1202, which yields 2 × 10.00 and the incoming
        // reversal flags. With FLAG C the COD_FORN field holds a customer's code, here 8, instead
        // of a supplier's.
        MovimentoSalvar m = compra(20, 1, "1202");
        m.cabecalho[u"FLAG"_s] = u"C"_s;
        m.cabecalho[u"COD_FORN"_s] = 8;
        m.cabecalho[u"TIPO"_s] = u"2"_s;
        return m;
    }

    QVariant valor(const QString &sql, const QVariantList &p = {}) { return db.scalar(sql, p); }
    // The argument is pasted after FROM, so callers may pass a table name followed by a WHERE
    // clause, as several tests do.
    int conta(const QString &tabela) { return valor(u"SELECT COUNT(*) FROM "_s + tabela).toInt(); }

    // Keeps the current due date apart from the first one, because a later correction of an
    // instalment moves the former and must leave the latter.
    struct Parcela {
        int parcela;
        double valor;
        QDate vencimento;
        QDate original;
    };
    // Rows come back ordered by instalment number, so list index 0 is instalment 1. The filter is
    // company 1 and the title number, without supplier or type; this table calls its company
    // column COD_EMPR, unlike CP_TITULOS.
    QList<Parcela> parcelasPagar(int titulo)
    {
        QList<Parcela> p;
        QSqlQuery q = db.exec(u"SELECT PARCELA, VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG FROM"
                              " CP_PARCELAS WHERE COD_EMPR = 1 AND COD_TITULO = ? ORDER BY"
                              " PARCELA"_s,
                              {titulo});
        while (q.next())
            p << Parcela{q.value(0).toInt(), q.value(1).toDouble(), db::toDate(q.value(2)),
                         db::toDate(q.value(3))};
        return p;
    }
};

// One split: the movement's total, the term and CFOP it is saved under, then the expected title
// total and instalments. The expected figures carry their sign, which is negative for an outgoing
// reversal.
struct CasoTermo {
    const char *caso;
    double total;
    int termo;
    const char *cfop;
    double titulo;
    std::vector<double> parcelas;
};

} // namespace

// Every instalment but the last is its percentage of the total, and the last is what remains. With
// 100 under 45 + 45 the first is 45 and the last 100 − 45 = 55, not 45, so the instalments add up
// to the title.
TEST(TitulosMovimento, ASupplierEntrySplitsItsPayableOverTheTermTheLastTakingTheRest)
{
    const CasoTermo casos[] = {
        {"three thirds", 100, 1, "1102", 100, {33.33, 33.33, 33.34}},
        {"shares short of 100", 100, 2, "1102", 100, {45, 55}},
        {"outgoing reversal", 300, 3, "5202", -300, {-150, -150}},
    };
    for (const CasoTermo &c : casos) {
        // A new fixture per case keeps titles and numbers of one case out of the next.
        TitulosFixture f;
        const ResultadoSalvarMovimento r =
            SalvaMovimentoEntrada(f.db, TitulosFixture::compra(c.total, c.termo, c.cfop));
        ASSERT_TRUE(r.gravado) << c.caso << ": " << r.mensagem.toStdString();
        EXPECT_EQ(r.financeiro, ResultadoSalvarMovimento::Financeiro::Pagar) << c.caso;
        EXPECT_TRUE(r.mensagem.isEmpty()) << c.caso;
        // The payable's title number is the movement's own LANC, which is why r.lanc is used as
        // the key of CP_TITULOS and CP_PARCELAS throughout these tests.
        EXPECT_DOUBLE_EQ(
            f.valor(u"SELECT VR_TOTAL FROM CP_TITULOS WHERE TITULO = ?"_s, {r.lanc}).toDouble(),
            c.titulo)
            << c.caso;
        const QList<TitulosFixture::Parcela> p = f.parcelasPagar(r.lanc);
        // The size is asserted, not just expected, because the loop below indexes the expected
        // vector by the position of the stored rows.
        ASSERT_EQ(size_t(p.size()), c.parcelas.size()) << c.caso;
        for (int i = 0; i < p.size(); ++i)
            EXPECT_DOUBLE_EQ(p[i].valor, c.parcelas[size_t(i)]) << c.caso << " " << i;
    }
}

// A company of 3,000 suppliers of five cities: a purchase's save reads its supplier by the
// code, never analysed, in the first run's plan and the reused one, and analysed. By the company
// alone every index of the register led by it ties with the key, and the cities' (a level
// shallower) was read whole for one supplier.
TEST(TitulosMovimento, ThePurchasesSupplierIsReadByItsCode)
{
    TitulosFixture f;
    // The series starts at 7 to stay clear of suppliers 5 and 6 from the fixture. I % 5 spreads
    // the rows over the cities 0 to 4, so an index by city has few distinct values and looks
    // tempting to the planner.
    f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 7 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
              " INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE, UF)"
              " SELECT 1, I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5, 'MG' FROM N"_s);
    // Gives the fixture's two suppliers a city as well: 5 goes to city 0 and 6 to city 1.
    f.db.exec(u"UPDATE TFORNECEDOR SET CIDADE = COD_FORN % 5 WHERE COD_FORN < 7"_s);
    db::StatementRecorder gravador;
    // The recorder is attached after the seeding and detached right after the save, so it holds
    // the save's statements and neither the inserts above nor the plan queries below.
    f.db.setStatementRecorder(&gravador);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, TitulosFixture::compra());
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    std::vector<db::RecordedStatement> doFornecedor;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s))
            doFornecedor.push_back(st);
    // Without at least one recorded read of the supplier the plan checks would have nothing to
    // examine and would pass for no reason.
    ASSERT_GE(doFornecedor.size(), 1u);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    // This check has to run before the statistics are updated, since it is about a database that
    // has not been analysed. The second check below repeats it on the same statements with
    // statistics in place.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(f.db, doFornecedor, fornecedores), "supplier");
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, doFornecedor, fornecedores),
                                "supplier, analysed");
}

TEST(TitulosMovimento, ThePayableTitleCarriesTheEntrysDocumentAndDueDatesByTheTerm)
{
    TitulosFixture f;
    // Supplier 5, term 1, 100.00: the expected title below mixes values copied from the header,
    // such as DOC and FLAG, with values the save supplies, such as the type NF and the status A.
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, TitulosFixture::compra());
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    QSqlQuery q = f.db.exec(u"SELECT COD_FORN, TIPO_TITULO, COD_DIV, DT_EMISSAO, CENTRO_CUSTOS,"
                            " OBS, FPG, SITUACAO, CONTA_RESULTADO_RED, DOC, SERIE, ESPECIE, FLAG,"
                            " USUARIO_INC, DT_INC, TIPO_INCLUSAO FROM CP_TITULOS WHERE COD_EMP ="
                            " 1 AND TITULO = ?"_s,
                            {r.lanc});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"NF"_s);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(db::toDate(q.value(3)), QDate(2025, 1, 10));
    EXPECT_EQ(q.value(4).toInt(), 0);
    // The note is stored as a single space, neither empty nor NULL.
    EXPECT_EQ(q.value(5).toString(), u" "_s);
    EXPECT_EQ(q.value(7).toString(), u"A"_s);
    EXPECT_TRUE(q.value(8).isNull()); // the supplier has no default account
    EXPECT_EQ(q.value(9).toInt(), 321);
    EXPECT_EQ(q.value(10).toString(), u"1"_s);
    EXPECT_EQ(q.value(11).toString(), u"NFE"_s);
    EXPECT_EQ(q.value(12).toString(), u"F"_s);
    EXPECT_EQ(q.value(13).toString(), u"ANA"_s);
    // The fixed clock reads 14:37:52, so the expected value shows that the inclusion stamp is cut
    // to the minute.
    EXPECT_EQ(db::toDateTime(q.value(14)), QDateTime(QDate(2025, 1, 10), QTime(14, 37)));
    EXPECT_EQ(q.value(15).toString(), u"0"_s);
    // Ends the open read before the same connection is used for the instalments and for a second
    // save.
    q.finish();
    const QList<TitulosFixture::Parcela> p = f.parcelasPagar(r.lanc);
    ASSERT_EQ(p.size(), 3);
    // The term's intervals are each counted from 10 January, not from the previous instalment: 30
    // days give 9 February, 60 give 11 March and 90 give 10 April.
    const QDate vencimentos[] = {QDate(2025, 2, 9), QDate(2025, 3, 11), QDate(2025, 4, 10)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].vencimento, vencimentos[i]) << i;
        // On creation the first due date equals the current one; they part when an instalment is
        // corrected.
        EXPECT_EQ(p[i].original, vencimentos[i]) << i;
    }
    EXPECT_EQ(f.conta(u"CP_PARCELAS WHERE BOLETO = 'S' AND TIPO = 'NF'"_s), 3);

    // The same purchase from supplier 6, to show that an account other than 0 is carried into the
    // title.
    MovimentoSalvar outro = TitulosFixture::compra();
    outro.cabecalho[u"COD_FORN"_s] = 6;
    const ResultadoSalvarMovimento r6 = SalvaMovimentoEntrada(f.db, outro);
    ASSERT_TRUE(r6.gravado);
    EXPECT_EQ(f.valor(u"SELECT CONTA_RESULTADO_RED FROM CP_TITULOS WHERE TITULO = ?"_s, {r6.lanc})
                  .toInt(),
              42);
}

// Movement, items, title and instalments are saved as one unit: a failure in the instalments has
// to undo what was written before it, or the stock entry would remain without its payable.
TEST(TitulosMovimento, AFailingInstalmentStepLeavesNoTitleNorMovement)
{
    TitulosFixture f;
    // Term 4 asks for 80 % twice, so the plan exceeds the total and the save stops at the
    // instalments.
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, TitulosFixture::compra(100, 4));
    EXPECT_FALSE(r.gravado);
    // Just the beginning is compared, because the text after it is the original error and may
    // differ between databases.
    EXPECT_TRUE(r.mensagem.startsWith(
        u"Erro ao incluir parcela(s) no contas a pagar cod(33) Msg.Original: "_s))
        << r.mensagem.toStdString();
    EXPECT_FALSE(r.arquivoLog.isEmpty());
    for (const char *tabela : {"CP_TITULOS", "CP_PARCELAS", "CE_MOVIM_ITEM"})
        EXPECT_EQ(f.conta(QString::fromLatin1(tabela)), 0) << tabela;
    // The count is limited to company 1 because the fixture itself leaves movement 4710 in company
    // 2.
    EXPECT_EQ(f.conta(u"CE_MOVIM WHERE COD_EMP = 1"_s), 0);
}

// A recalculation drops the term's percentages. The 45 and 55 from the save become three equal
// shares, 33.33 and 33.33 with 33.34 last, due every 30 days from the issue date.
TEST(TitulosMovimento, RecalculatingGivesEqualSharesTheLastTheRemainderInOneTransaction)
{
    TitulosFixture f;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, TitulosFixture::compra(100, 2));
    ASSERT_TRUE(r.gravado);
    // The key is company, supplier, title and type, and the supplier is the one in the header, 5.
    // The title is the movement's LANC.
    const ChaveTituloPagar t{1, 5, r.lanc, u"NF"_s};
    // Marks the two saved instalments, so that the check for empty OBS and BOLETO further down
    // proves the rows were written anew rather than updated in place; the save had set BOLETO to
    // S.
    f.db.exec(u"UPDATE CP_PARCELAS SET OBS = 'ANTIGA'"_s);
    ASSERT_TRUE(RecalculaParcelasPagar(f.db, t, 3, 30));
    const QList<TitulosFixture::Parcela> p = f.parcelasPagar(r.lanc);
    ASSERT_EQ(p.size(), 3);
    const double valores[] = {33.33, 33.33, 33.34};
    const QDate vencimentos[] = {QDate(2025, 2, 9), QDate(2025, 3, 11), QDate(2025, 4, 10)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].parcela, i + 1);
        EXPECT_DOUBLE_EQ(p[i].valor, valores[i]) << i;
        EXPECT_EQ(p[i].vencimento, vencimentos[i]) << i;
        EXPECT_EQ(p[i].original, vencimentos[i]) << i;
    }
    EXPECT_EQ(f.conta(u"CP_PARCELAS WHERE OBS IS NOT NULL OR BOLETO IS NOT NULL"_s), 0);

    // A count below 1 or a title that is not there changes nothing.
    EXPECT_FALSE(RecalculaParcelasPagar(f.db, t, 0, 30));
    // The next title number does not exist, so the call returns false and the three instalments of
    // the real title must still be there.
    EXPECT_FALSE(RecalculaParcelasPagar(f.db, {1, 5, r.lanc + 1, u"NF"_s}, 2, 30));
    EXPECT_EQ(f.parcelasPagar(r.lanc).size(), 3);

    // Saving one instalment keeps its first due date.
    SalvaParcelaPagar(f.db, t, 2, 40.005, QDate(2025, 3, 20), u"AJUSTE"_s);
    // Index 1 is instalment 2. Its value 40.005 is stored as 40.01, rounded to cents, and its due
    // date moves to 20 March while the first one stays at 11 March.
    const TitulosFixture::Parcela segunda = f.parcelasPagar(r.lanc)[1];
    EXPECT_DOUBLE_EQ(segunda.valor, 40.01);
    EXPECT_EQ(segunda.vencimento, QDate(2025, 3, 20));
    EXPECT_EQ(segunda.original, QDate(2025, 3, 11));
    // A note of 41 characters is refused with an Error instead of being shortened.
    EXPECT_THROW(SalvaParcelaPagar(f.db, t, 2, 1, QDate(2025, 3, 20), QString(41, u'X')), Error);
}

// The instalments have to equal the movement's total to the cent. The comparison turns the sign
// for an outgoing reversal alone, because its instalments are stored negative: −300 matches 300
// when both flags are S, but differs when EST is E.
TEST(TitulosMovimento, TheCloseChecksCompareTheInstalmentsWithTheEntry)
{
    struct Caso {
        const char *caso;
        double soma, total;
        const char *est, *estorno;
        bool difere;
    };
    const Caso casos[] = {
        {"equal", 100, 100, "E", "N", false},
        {"99,99 of 100,00", 99.99, 100, "E", "N", true},
        {"outgoing reversal, negative instalments", -300, 300, "S", "S", false},
        {"incoming reversal, negative instalments", -300, 300, "E", "S", true},
    };
    for (const Caso &c : casos) {
        // An empty result means that the totals agree; otherwise it holds the text to show the
        // user.
        const std::optional<QString> m = ValidaTotalParcelasMovimento(
            c.soma, c.total, QString::fromLatin1(c.est), QString::fromLatin1(c.estorno));
        EXPECT_EQ(m.has_value(), c.difere) << c.caso;
    }
    // The whole text is compared because the layout is part of the contract: carriage returns
    // between the lines and amounts with a decimal comma and two places.
    EXPECT_EQ(ValidaTotalParcelasMovimento(99.99, 100, u"E"_s, u"N"_s).value_or(QString()),
              u"Somatória das Parcelas difere do Total do Movimento de Entrada.\r"
              "Realize os ajustes para igualar os totais:\r"
              "Total das Parcelas: R$ 99,99\r"
              "Total da Entrada  : R$ 100,00"_s);
    const QDate hoje(2025, 1, 10);
    // A due date equal to the reference day is accepted, and no value is returned. In the next
    // call the second date lies one day earlier, and the answer 1 is its position counted from
    // zero, not an instalment number.
    EXPECT_EQ(PrimeiroVencimentoAnterior({hoje, hoje.addDays(30)}, hoje), std::nullopt);
    EXPECT_EQ(PrimeiroVencimentoAnterior({hoje.addDays(30), hoje.addDays(-1)}, hoje), 1);
}

// Follows one return through the whole chain: the movement, its sales order with negative
// quantities, the receivable numbered after that order, and the movement's note that points back
// to the order.
TEST(TitulosMovimento, ACustomerReturnWritesTheReversalOrderAndOneReceivable)
{
    TitulosFixture f;
    // Company 1 now has its own movement 4710, so the next number is 4711. The fixture's row with
    // the same number in company 2 does not bring this about.
    f.db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DOC) VALUES (1, 4710, 1)"_s);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, TitulosFixture::devolucao());
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_EQ(r.lanc, 4711);
    EXPECT_EQ(r.financeiro, ResultadoSalvarMovimento::Financeiro::Receber);
    // The order's number is also the receivable's title number, so one variable serves as key for
    // the order, its item, the title and the instalment.
    const int pedido = r.pedidoEstorno;
    ASSERT_GT(pedido, 0);

    QSqlQuery p = f.db.exec(u"SELECT COD_CLI, VR_PEDIDO, VR_COMISSAO, COD_VEND, SITUACAO, OBS,"
                            " TIPO_MOVTO, USUARIO, LANC_MOVIM_ENTRADA FROM PV_PEDIDO WHERE"
                            " COD_EMP = 1 AND COD_PED = ?"_s,
                            {pedido});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 8);
    // Total and commission are both negative: 2 × 10.00 gives −20.00, and the product's 5 % of
    // that is −1.00. The seller 3 below comes from the customer's record, since the movement names
    // none.
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), -20);
    EXPECT_DOUBLE_EQ(p.value(2).toDouble(), -1.00);
    EXPECT_EQ(p.value(3).toInt(), 3);
    EXPECT_EQ(p.value(4).toString(), u"F"_s);
    // The order's note begins with a space, while the title's note further down has the same text
    // without it.
    EXPECT_EQ(p.value(5).toString(), u" MOVIM ENTRADA LANC 4711"_s);
    EXPECT_EQ(p.value(6).toInt(), 2);
    EXPECT_EQ(p.value(7).toString(), u"ANA"_s);
    EXPECT_EQ(p.value(8).toInt(), 4711);
    QSqlQuery i = f.db.exec(u"SELECT ITEM, COD_PROD, UNID, QTD, VR_UNIT, VR_TOTAL, COMISSAO,"
                            " TIPO_OPER, CANCELADO FROM PV_PED_ITEM WHERE COD_PED = ?"_s,
                            {pedido});
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 1);
    EXPECT_EQ(i.value(1).toString(), u"10"_s);
    EXPECT_EQ(i.value(2).toString(), u"UN"_s);
    // The sign sits on quantity and total; the unit price stays positive, so −2 × 10 = −20 still
    // holds for whoever recomputes the line.
    EXPECT_DOUBLE_EQ(i.value(3).toDouble(), -2);
    EXPECT_DOUBLE_EQ(i.value(4).toDouble(), 10);
    EXPECT_DOUBLE_EQ(i.value(5).toDouble(), -20);
    EXPECT_DOUBLE_EQ(i.value(6).toDouble(), 5);
    EXPECT_EQ(i.value(7).toString(), u"DEV"_s);
    EXPECT_FALSE(i.next());

    QSqlQuery t = f.db.exec(u"SELECT TIPO, SERIE, COD_CLI, DATA, VALOR, COD_PAGTO, BOLETO,"
                            " SITUACAO, OBS, VR_COMISSAO, COD_VEND, BC_COMISSAO, DT_ALTERA FROM"
                            " CR_TITULO WHERE COD_EMP = 1 AND TITULO = ?"_s,
                            {pedido});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString().trimmed(), u"PD"_s);
    EXPECT_EQ(t.value(1).toString(), u"0"_s);
    EXPECT_EQ(t.value(2).toInt(), 8);
    // The receivable is dated by the header's DT_SAIDA, 8 January, not by the issue date of the
    // 10th, and its instalment falls due the same day.
    EXPECT_EQ(db::toDate(t.value(3)), QDate(2025, 1, 8));
    EXPECT_DOUBLE_EQ(t.value(4).toDouble(), -20);
    // The term's code is kept on the title even though its three intervals are not applied.
    EXPECT_EQ(t.value(5).toInt(), 1);
    EXPECT_EQ(t.value(6).toString(), u"N"_s);
    EXPECT_EQ(t.value(7).toString(), u"A"_s);
    EXPECT_EQ(t.value(8).toString(), u"MOVIM ENTRADA LANC 4711"_s);
    EXPECT_DOUBLE_EQ(t.value(9).toDouble(), -1.00);
    EXPECT_EQ(t.value(10).toInt(), 3);
    // The commission is negative: its base is the negated total.
    EXPECT_DOUBLE_EQ(t.value(11).toDouble(), -20);
    // One instalment, whatever the term's three.
    QSqlQuery pc = f.db.exec(u"SELECT PARCELA, VR_PAR, DT_VECTO, DT_VECTO_ORIG, SITUACAO,"
                             " VR_COMISSAO, SERIE FROM CR_PARCELAS WHERE TITULO = ?"_s,
                             {pedido});
    ASSERT_TRUE(pc.next());
    EXPECT_EQ(pc.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(pc.value(1).toDouble(), -20);
    EXPECT_EQ(db::toDate(pc.value(2)), QDate(2025, 1, 8));
    EXPECT_EQ(db::toDate(pc.value(3)), QDate(2025, 1, 8));
    EXPECT_EQ(pc.value(4).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(pc.value(5).toDouble(), -1.00);
    EXPECT_FALSE(pc.next());
    // This text is what ties the movement to its order for the user; the order carries the reverse
    // link in LANC_MOVIM_ENTRADA.
    EXPECT_EQ(f.valor(u"SELECT OBS FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 4711"_s)
                  .toString()
                  .trimmed(),
              u"GERADO ESTORNO DE VENDA N.º %1"_s.arg(pedido));

    // The alteration gate finds the title by the link the save wrote.
    EXPECT_FALSE(ExisteBoletoTituloReceber(f.db, 1, 4711, 8, u"A"_s));
    // Setting a payment date is enough to turn the answer to true, so despite its name the check
    // also reports a title with a paid instalment. The update needs no filter because there is
    // just one instalment.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ?"_s, {QDateTime(QDate(2025, 1, 9), QTime())});
    EXPECT_TRUE(ExisteBoletoTituloReceber(f.db, 1, 4711, 8, u"A"_s));
    // A successful save shows no message box.
    EXPECT_TRUE(f.caixas.texts().isEmpty());
}

// All cases return 2 × 10.00, so the commission is the applied percentage of 20.00. The parameters
// decide between product and seller, and an item that names its source order takes the percentage
// stored there: 3 % gives −0.60.
TEST(TitulosMovimento, TheReturnsCommissionFollowsTheParametersAndTheSourceOrder)
{
    struct Caso {
        const char *caso;
        const char *parametros; // TIPOCOMISSAO, HAB_NEGOCCMS_VDRPRO, HAB_NEGOCCMS_VDRDESC
        bool origem;            // the item names order 500, item 1
        double comissao;
        double percentual;
    };
    // The negotiated amount is per unit: 2 × 0.50 = 1.00, and the item stores it as a percentage
    // of the 10.00 price, which is 5.
    const Caso casos[] = {
        {"product's 5 %", "'P', 'N', 'N'", false, -1.00, 5},
        {"seller's 2 %", "'V', 'N', 'N'", false, -0.40, 2},
        {"negotiated 0.50 a unit", "'P', 'S', 'N'", false, -1.00, 5},
        {"source order item's 3 %", "'P', 'N', 'N'", true, -0.60, 3},
        {"bonus item with 7 % keeps 7", "'P', 'N', 'S'", true, -1.40, 7},
    };
    for (const Caso &c : casos) {
        TitulosFixture f;
        // The fixture has already inserted a parameter row; it is removed first so that the case's
        // row is the one in force.
        f.db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        f.db.exec(u"INSERT INTO VD_PARAMETRO (TIPOCOMISSAO, HAB_NEGOCCMS_VDRPRO,"
                  " HAB_NEGOCCMS_VDRDESC) VALUES (%1)"_s.arg(QString::fromLatin1(c.parametros)));
        // The negotiated commission is on file in every case, so it is the parameter, not the
        // presence of this row, that varies between them.
        f.db.exec(u"INSERT INTO VD_NEGOCCMS_VDRPRO (COD_EMP, COD_VEND, COD_PROD, VR_CMSPORUND,"
                  " ATIVO) VALUES (1, 3, 10, 0.50, 'S')"_s);
        // The source percentage is chosen by the first word of the case's description, so
        // rewording the bonus case would change its data from 7 to 3.
        const double comissaoOrigem = QByteArray(c.caso).startsWith("bonus") ? 7 : 3;
        f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                  " VR_CUSTO, COMISSAO, COMISSAODIFVDRDESC, QTD_BONIFICACAO_INTDUAL) VALUES"
                  " (1, 500, 1, '10', 2, 10, 4, ?, 1, 1)"_s,
                  {comissaoOrigem});
        // Company 2's order 500 must not be read.
        f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, COMISSAO) VALUES"
                  " (2, 500, 1, '10', 0)"_s);
        MovimentoSalvar m = TitulosFixture::devolucao();
        // Order, item and branch are set together, since they jointly name the source line;
        // without them the item stands alone and its cost is expected to be 0. With them the cost
        // is −2 × 4.00 = −8.
        if (c.origem) {
            m.itens[0].item[u"COD_PEDVDA"_s] = 500;
            m.itens[0].item[u"ITEM_PEDVDA"_s] = 1;
            m.itens[0].item[u"COD_FIL_PEDVDA"_s] = 1;
        }
        const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
        ASSERT_TRUE(r.gravado) << c.caso << ": " << r.mensagem.toStdString();
        EXPECT_DOUBLE_EQ(
            f.valor(u"SELECT VR_COMISSAO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {r.pedidoEstorno})
                .toDouble(),
            c.comissao)
            << c.caso;
        // The company is part of the filter because this table also holds a row of company 2.
        EXPECT_DOUBLE_EQ(f.valor(u"SELECT COMISSAO FROM PV_PED_ITEM WHERE COD_EMP = 1 AND"
                                 " COD_PED = ?"_s,
                                 {r.pedidoEstorno})
                             .toDouble(),
                         c.percentual)
            << c.caso;
        // The source order's cost of 4.00 goes with an item that names it.
        EXPECT_DOUBLE_EQ(
            f.valor(u"SELECT VR_CUSTO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {r.pedidoEstorno})
                .toDouble(),
            c.origem ? -8 : 0)
            << c.caso;
    }
}

// The order's number is drawn in the course of the save, so a failure there must also take back
// the movement's own items and not just the order.
TEST(TitulosMovimento, AnOrderNumberThatCannotBeDrawnRollsTheReturnBack)
{
    TitulosFixture f;
    // The failure is narrowed to the sales order counter by its name, so other counters in the
    // same table keep working and the save gets as far as the order. Both inserting and updating
    // fail, which covers a counter row that is yet to be created and one that exists.
    tarvo::testing::FalhaAoGravar falha(f.db, u"TARVO_CONTADORES"_s, u"contador indisponível"_s,
                                        tarvo::testing::FalhaAoGravar::Insere |
                                            tarvo::testing::FalhaAoGravar::Altera,
                                        u"NEW.NOME = 'SP_ERP_GETPROXNUMPEDVENDA'"_s);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, TitulosFixture::devolucao());
    // The forced failure is lifted before the checks, so they run on a database that behaves
    // normally.
    falha.encerra();
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro ao inserir pedido de venda cod(38) Msg.Original: "_s))
        << r.mensagem.toStdString();
    for (const char *tabela : {"PV_PEDIDO", "CR_TITULO", "CR_PARCELAS", "CE_MOVIM_ITEM"})
        EXPECT_EQ(f.conta(QString::fromLatin1(tabela)), 0) << tabela;
    // The counter's own box was shown after the rollback.
    ASSERT_EQ(f.caixas.texts().size(), 1);
    // The box is separate from the returned message: the result reports the failed order with code
    // 38, while the box tells of the number that could not be drawn.
    EXPECT_TRUE(f.caixas.texts()[0].startsWith(u"Erro ao Gerar Número do Pedido de Venda"_s));
}

// An alteration does not edit the old reversal order. It removes the order and its title and
// writes new ones under a new number, so a number remembered from the first save is no longer
// valid.
TEST(TitulosMovimento, AlteringACustomerReturnReplacesItsOrderAndTitle)
{
    TitulosFixture f;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, TitulosFixture::devolucao());
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    MovimentoSalvar alterado = TitulosFixture::devolucao();
    // The same data goes through the same function; turning insercao off and giving the existing
    // LANC is what makes it an alteration.
    alterado.insercao = false;
    alterado.cabecalho[u"LANC"_s] = r.lanc;
    const ResultadoSalvarMovimento r2 = SalvaMovimentoEntrada(f.db, alterado);
    ASSERT_TRUE(r2.gravado) << r2.mensagem.toStdString();
    EXPECT_NE(r2.pedidoEstorno, r.pedidoEstorno);
    // The fixture starts without orders or titles, so a count of 1 in each table shows that the
    // first save's rows are gone.
    EXPECT_EQ(f.conta(u"PV_PEDIDO"_s), 1);
    EXPECT_EQ(f.conta(u"PV_PED_ITEM"_s), 1);
    EXPECT_EQ(f.conta(u"CR_TITULO"_s), 1);
    EXPECT_EQ(f.conta(u"CR_PARCELAS"_s), 1);
}

// Unlike the payable's, this plan has to carry a commission and a series on each instalment, so
// the recalculation must take them over from the title and split the commission along with the
// value.
TEST(TitulosMovimento, RecalculatingAReceivableKeepsItsStatusSeriesAndCommission)
{
    TitulosFixture f;
    MovimentoSalvar m = TitulosFixture::devolucao();
    // Header total and unit price are changed together, 2 × 125 = 250, so that the document stays
    // consistent with its item.
    m.cabecalho[u"VR_PRODUTOS"_s] = 250.0;
    m.itens[0].item[u"VRUNIT"_s] = 125.0;
    m.cabecalho[u"DT_SAIDA"_s] = QDateTime(QDate(2025, 3, 1), QTime());
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VALOR FROM CR_TITULO"_s).toDouble(), -250);
    // The key is company, branch, the reversal order's number, type and series. The customer is
    // passed separately to the recalculation and has to match the title.
    const ChaveTituloReceber t{1, 1, r.pedidoEstorno, u"PD"_s, u"0"_s};
    ASSERT_TRUE(RecalculaParcelasReceber(f.db, t, 8, 2, 15));
    QSqlQuery q = f.db.exec(u"SELECT PARCELA, VR_PAR, DT_VECTO, DT_VECTO_ORIG, SITUACAO,"
                            " VR_COMISSAO, SERIE FROM CR_PARCELAS ORDER BY PARCELA"_s);
    // The intervals run from the title's date, here the exit date of 1 March: 15 days give the
    // 16th and 30 give the 31st.
    const QDate vencimentos[] = {QDate(2025, 3, 16), QDate(2025, 3, 31)};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(q.next()) << i;
        EXPECT_EQ(q.value(0).toInt(), i + 1);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), -125);
        EXPECT_EQ(db::toDate(q.value(2)), vencimentos[i]);
        EXPECT_EQ(db::toDate(q.value(3)), vencimentos[i]);
        EXPECT_EQ(q.value(4).toString(), u"A"_s);
        // The title's −12.50 (5 % of −250.00) split like the value.
        EXPECT_DOUBLE_EQ(q.value(5).toDouble(), -6.25);
        EXPECT_EQ(q.value(6).toString(), u"0"_s);
    }
    EXPECT_FALSE(q.next());
    // Another customer's key reads no title: nothing changes.
    EXPECT_FALSE(RecalculaParcelasReceber(f.db, t, 9, 3, 10));
    EXPECT_EQ(f.conta(u"CR_PARCELAS"_s), 2);
    // A negative value is stored as given, and nothing but the due date moves to 2 April; the
    // first due date remains 31 March.
    SalvaParcelaReceber(f.db, t, 2, -100, QDate(2025, 4, 2));
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT VR_PAR FROM CR_PARCELAS WHERE PARCELA = 2"_s).toDouble(),
                     -100);
    EXPECT_EQ(db::toDate(f.valor(u"SELECT DT_VECTO_ORIG FROM CR_PARCELAS WHERE PARCELA = 2"_s)),
              QDate(2025, 3, 31));
}

// Each recalculation replaces the whole plan. If two ran interleaved, their instalments could mix
// or the sum could drift from the title, so the second has to wait for the first and then replace
// its result.
TEST(TitulosMovimento, TwoDesksRecalculatingOneTitleLeaveOneWholePlan)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    TitulosFixture f;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, TitulosFixture::compra());
    ASSERT_TRUE(r.gravado);
    const ChaveTituloPagar t{1, 5, r.lanc, u"NF"_s};
    // Both desks may increment the counter at the same time, hence the atomic.
    std::atomic<int> feitos = 0;
    // Each desk works through the connection it is handed, not through f.db; sharing one
    // connection would leave no two transactions to compete. The differing counts, 2 and 4, make
    // it visible whose plan survived.
    tarvo::testing::onTwoWorkstations(f.t, u"recalculo"_s, [&](int desk, db::Database &db) {
        if (RecalculaParcelasPagar(db, t, desk == 0 ? 2 : 4, 30))
            ++feitos;
    });
    EXPECT_EQ(feitos.load(), 2);
    const QList<TitulosFixture::Parcela> p = f.parcelasPagar(r.lanc);
    // Either desk may finish last, so both sizes are right: two of 50 or four of 25. Any other
    // size would mean a mixed plan.
    ASSERT_TRUE(p.size() == 2 || p.size() == 4) << p.size();
    double soma = 0;
    for (const TitulosFixture::Parcela &x : p)
        soma += x.valor;
    // A tolerance is used because the values are added as floating-point numbers.
    EXPECT_NEAR(soma, 100, 1e-9);
}

// The statement-plan guard of the customer's route: a 50-item return of order 500 over a
// catalogue of 20,000 products, saved and then altered, every statement recorded. No big table
// is read whole; per item only the item's own writes and reads by key run.
TEST(GuardaPlanosTitulosMovimento, AFiftyItemReturnReadsNoBigTableWhole)
{
    TitulosFixture f;
    constexpr int kItens = 50;
    // The fixture's single product makes way for the large catalogue, whose size is what makes a
    // full read recognisable.
    f.db.exec(u"DELETE FROM CE_PRODUTOS"_s);
    receipt::testing::SemeiaCatalogoEntrada(f.db, 20000, 0);
    // The purchase orders its resave reopens are read by their keys among another company's.
    tarvo::testing::FillAnotherCompany(f.db, {u"CC_PEDIDO"_s, u"CC_PED_ITEM"_s});
    // The source order also gets its title and instalment, so that order 500 looks like a
    // completed sale next to the reversal that is written for it.
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO) VALUES"
              " (1, 500, 8, 'F')"_s);
    f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, OBS)"
              " VALUES (1, 1, 500, 'PD', '0', 8, 'PEDIDO 500')"_s);
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA) VALUES"
              " (1, 1, 500, 'PD', '0', 1)"_s);
    MovimentoSalvar m = TitulosFixture::devolucao();
    const ItemMovimentoSalvar modelo = m.itens.first();
    m.itens.clear();
    for (int i = 1; i <= kItens; ++i) {
        // Item i refers to product 7 × i, from 7 to 350, so the items name fifty different
        // products and a lookup repeated per item cannot pass as one for a single product.
        f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_CUSTO,"
                  " COMISSAO) VALUES (1, 500, ?, ?, 2, 4, 3)"_s,
                  {i, QString::number(i * 7)});
        ItemMovimentoSalvar item = modelo;
        item.item[u"ITEM"_s] = i;
        item.item[u"PRODUTO"_s] = QString::number(i * 7);
        item.item[u"COD_PEDVDA"_s] = 500;
        item.item[u"ITEM_PEDVDA"_s] = i;
        item.item[u"COD_FIL_PEDVDA"_s] = 1;
        m.itens << item;
    }
    // The reversal order reads its items' products and source order rows for all of them at
    // once; per item only the save's own steps run.
    const char *const justificados[] = {
        "SELECT VR_COMPRA FROM CE_PRODUTOS",
        "SELECT ITEM FROM CE_MOVIM_ITEM",
        "UPDATE CE_MOVIM_ITEM SET",
        "CE_MOVIM_OBS",
    };
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    MovimentoSalvar alterado = m;
    alterado.insercao = false;
    // The resave is part of the recording because it also has to find and remove the first save's
    // order and title, which are reads and deletes of their own.
    alterado.cabecalho[u"LANC"_s] = r.lanc;
    const ResultadoSalvarMovimento r2 = SalvaMovimentoEntrada(f.db, alterado);
    // Detached before the assertions, which may leave the test early: the recorder is declared
    // after the fixture and is destroyed first, so the database must not keep its address.
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    ASSERT_TRUE(r2.gravado) << r2.mensagem.toStdString();
    // Fifty lines and not a hundred, because the alteration replaced the first order. The lines of
    // source order 500 have no TIPO_OPER and are not counted.
    EXPECT_EQ(f.conta(u"PV_PED_ITEM WHERE TIPO_OPER = 'DEV'"_s), kItens);
    // Failures are added without stopping, so one run lists every full read together with its plan
    // line and statement.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements())) {
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
    }
    // The limit is the number of items: a statement repeated that often is taken to run once per
    // item and needs a justification above.
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), kItens)) {
        bool ok = false;
        for (const char *e : justificados)
            ok = ok || c.sql.contains(QString::fromLatin1(e));
        if (!ok)
            ADD_FAILURE() << "runs " << c.runs << " times for " << kItens << " items\n  "
                          << tarvo::testing::OneLine(c.sql).toStdString();
    }
}
