// Processing unprocessed entries into stock: the stock entry with its balances and cost, the
// payable or receivable, batches, purchase orders and purchase values, a failing step that
// leaves nothing posted, a run whose failing entry leaves no trace while the others post whole
// (boxes and questions only with nothing open), the run's messages, and two desks processing
// one entry.

#include "receipt/entrada/processamento_nproc.h"
#include "receipt/entrada/processamento_nproc_routines.h"
#include "receipt/tests/processamento_nproc_fixture.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "stock/average_cost_closing.h"
#include "stock/edi_import.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// `n` plain entries numbered on from `lanc` (documents from `doc`), written and listed in order.
QList<LancamentoNaoProcessado> entradasSeguidas(MundoProcessamento &m, int n, int lanc, int doc)
{
    QList<LancamentoNaoProcessado> lista;
    for (int i = 0; i < n; ++i) {
        EntradaNProc e;
        e.lanc = lanc + i;
        e.doc = doc + i;
        m.grava(e);
        lista << MundoProcessamento::linha(e);
    }
    return lista;
}

ResultadoProcessamento processa(MundoProcessamento &m, const EntradaNProc &e,
                                const std::optional<AlteracaoLancamento> &alteracao = {})
{
    return ProcessaLancamentoNProc(m.db(), MundoProcessamento::linha(e), alteracao,
                                   OrigemProcessamento::NFeEntrada);
}

} // namespace

TEST(ProcessamentoNProc, PostsTheEntryWithItsStockCostPayableAndBatches)
{
    MundoProcessamento m;
    m.exec("INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD) VALUES"
           " (50, 1, 1, 300)");
    const EntradaNProc e;
    m.grava(e);
    const ResultadoProcessamento r = processa(m, e);
    ASSERT_TRUE(r.processado) << r.erro.toStdString();
    ASSERT_GT(r.lancEstoque, 0);
    EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE LANC = 345").toString(), u"1"_s);

    // The book: the header's accounting value is the items'.
    QSqlQuery h = m.db().exec(u"SELECT VR_LV_CONTABIL, DOC, COD_FORN, FLAG, CHAVE_FISCAL_ELETRONICA"
                              " FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?"_s,
                              {r.lancEstoque});
    ASSERT_TRUE(h.next());
    EXPECT_DOUBLE_EQ(h.value(0).toDouble(), 65.00);
    EXPECT_EQ(h.value(1).toInt(), 9001);
    EXPECT_EQ(h.value(2).toInt(), 10);
    EXPECT_EQ(h.value(3).toString(), u"F"_s);
    EXPECT_EQ(h.value(4).toString().size(), 44);
    h.finish();
    EXPECT_DOUBLE_EQ(m.valor("SELECT SUM(VR_LV_CONTABIL) FROM CE_MOVIM_ITEM WHERE LANC = ?",
                             {r.lancEstoque})
                         .toDouble(),
                     65.00);

    // Stock equals the items on both balances of a booked entry.
    QSqlQuery s = m.db().exec(u"SELECT COD_PROD, ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL"
                              " WHERE COD_EMP = 1 AND COD_FIL = 1 ORDER BY COD_PROD"_s);
    QList<QList<double>> stock;
    while (s.next())
        stock << QList<double>{s.value(0).toDouble(), s.value(1).toDouble(), s.value(2).toDouble()};
    EXPECT_EQ(stock, (QList<QList<double>>{{100, 10, 10}, {200, 4, 4}}));

    // The book value per unit goes into the month's average cost.
    stock::ProcessaCustoMedioEstoque(m.db(), 1, 1, QDate::currentDate());
    const db::RowSet custos =
        stock::ConsultaCustoMedioEstoque(m.db(), 1, 1, stock::mesAnoFechamento(QDate::currentDate()));
    ASSERT_EQ(custos.size(), 2);
    EXPECT_DOUBLE_EQ(custos.value(0, u"CUSTO_MEDIO"_s).toDouble(), 5.50);
    EXPECT_DOUBLE_EQ(custos.value(1, u"CUSTO_MEDIO"_s).toDouble(), 2.50);
    EXPECT_EQ(db::toDate(m.valor("SELECT DT_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                                 " COD_PROD = 200")),
              QDate(2026, 12, 9));

    // The payable under the entry's number, its instalments adding up to it.
    QSqlQuery t = m.db().exec(u"SELECT VR_TOTAL, TIPO_TITULO, COD_DIV, DOC FROM CP_TITULOS"
                              " WHERE COD_EMP = 1 AND COD_FORN = 10 AND TITULO = 345"_s);
    ASSERT_TRUE(t.next());
    EXPECT_DOUBLE_EQ(t.value(0).toDouble(), 65.00);
    EXPECT_EQ(t.value(1).toString().trimmed(), u"NF"_s);
    EXPECT_EQ(t.value(3).toInt(), 9001);
    EXPECT_DOUBLE_EQ(m.valor("SELECT SUM(VR_PARCELA) FROM CP_PARCELAS WHERE COD_EMPR = 1 AND"
                             " COD_TITULO = 345")
                         .toDouble(),
                     65.00);

    // The batch above the highest key, on the posted entry.
    QSqlQuery b = m.db().exec(u"SELECT ID_LOTEVALIDADE, LANC, SLD_FINAL, LOTE_FORNECEDOR,"
                              " USR_CADASTRO, TIPO_INCLUSAO FROM CE_LOTEVALIDADE WHERE COD_PROD ="
                              " 100"_s);
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.value(0).toInt(), 51);
    EXPECT_EQ(b.value(1).toInt(), r.lancEstoque);
    EXPECT_DOUBLE_EQ(b.value(2).toDouble(), 10);
    EXPECT_EQ(b.value(3).toString(), u"L-77"_s);
    EXPECT_EQ(b.value(4).toString(), u"ANA PAULA"_s);
    EXPECT_EQ(b.value(5).toInt(), 2);
}

TEST(ProcessamentoNProc, TheBalanceMovedFollowsTheEntrysMarks)
{
    // movEstoque: the CFOP's TCFO.MOV_ESTOQUE, null to keep the world's CFOPs. The window
    // reads the CFOP before the posting and hands it over; the posting alone reads it itself.
    struct Caso {
        const char *fiscal, *estoqueNF, *usoConsumo, *movEstoque;
        double fisico, fiscalSaldo;
    };
    for (const bool janela : {true, false}) {
        for (const Caso &c :
             {Caso{"S", "N", "N", nullptr, 10, 10}, Caso{"N", "N", "N", nullptr, 10, 0},
              Caso{"S", "S", "N", nullptr, 0, 10}, Caso{"S", "N", "S", nullptr, 0, 0},
              Caso{"S", "N", "N", "S", 10, 10}, Caso{"S", "N", "N", "N", 0, 0},
              Caso{"N", "S", "N", "N", 0, 0}}) {
            MundoProcessamento m;
            EntradaNProc e;
            e.fiscal = QString::fromLatin1(c.fiscal);
            e.estoqueNF = QString::fromLatin1(c.estoqueNF);
            e.usoConsumo = QString::fromLatin1(c.usoConsumo);
            m.grava(e);
            if (c.movEstoque) {
                m.db().exec(u"DELETE FROM TCFO WHERE COD_EMP = 1 AND COD_FISCAL = '1102'"_s);
                m.db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST,"
                            " MOV_ESTOQUE) VALUES (1, 9901, '1102', 'COMPRA', 'E', ?)"_s,
                            {QString::fromLatin1(c.movEstoque)});
            }
            if (janela)
                ASSERT_TRUE(processa(m, e).processado);
            else
                SP_ERP_INTCE_MOVIM_NPROC(m.db(), 1, MundoProcessamento::linha(e).LANC, u"TESTE"_s);
            const QString caso = QString::fromLatin1(c.fiscal) + QString::fromLatin1(c.estoqueNF) +
                                 QString::fromLatin1(c.usoConsumo) +
                                 QString::fromLatin1(c.movEstoque ? c.movEstoque : "-") +
                                 QString::number(int(janela));
            QSqlQuery s = m.db().exec(u"SELECT COALESCE(SUM(ESTOQUE), 0), COALESCE(SUM(EST_FISCAL),"
                                      " 0) FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                                      " COD_PROD = 100"_s);
            ASSERT_TRUE(s.next());
            EXPECT_DOUBLE_EQ(s.value(0).toDouble(), c.fisico) << qPrintable(caso);
            EXPECT_DOUBLE_EQ(s.value(1).toDouble(), c.fiscalSaldo) << qPrintable(caso);
            EXPECT_EQ(m.conta("CE_MOVIM_ITEM"), 2);
        }
    }
}

TEST(ProcessamentoNProc, ThePurchaseDateNeverGoesBackAndReachesEveryProductNamed)
{
    // Product 100's date before the posting; product 200 stocked under master 300 or not; an
    // entry that moves no stock. The exit date 2026-12-09 is the purchase date.
    struct Caso {
        const char *name;
        QDate before;
        bool master;
        const char *usoConsumo;
        QDate after100;
    };
    const QDate exit(2026, 12, 9);
    for (const Caso &c : {Caso{"none yet", QDate(), false, "N", exit},
                          Caso{"an older one", QDate(2026, 11, 30), false, "N", exit},
                          Caso{"a later one stays", QDate(2027, 1, 5), false, "N",
                               QDate(2027, 1, 5)},
                          Caso{"under a master", QDate(2026, 11, 30), true, "N", exit},
                          Caso{"no stock moved", QDate(2026, 11, 30), false, "S", exit}}) {
        SCOPED_TRACE(c.name);
        MundoProcessamento m;
        m.db().exec(u"UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = 1 AND COD_PROD = 100"_s,
                    {c.before.isValid() ? QVariant(QDateTime(c.before, QTime(0, 0))) : QVariant()});
        if (c.master)
            m.exec("UPDATE CE_PRODUTOS SET PROD_MESTRE = 300 WHERE COD_EMP = 1 AND COD_PROD = 200");
        EntradaNProc e;
        e.usoConsumo = QString::fromLatin1(c.usoConsumo);
        m.grava(e);
        ASSERT_TRUE(processa(m, e).processado);
        const auto date = [&](int product) {
            const QVariant v = m.valor("SELECT DT_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                                       " COD_PROD = ?",
                                       {product});
            return v.isNull() ? QDate() : db::toDate(v);
        };
        EXPECT_EQ(date(100), c.after100);
        EXPECT_EQ(date(200), exit);
        // The master's stock moves, but it was not the product bought.
        EXPECT_EQ(date(300), QDate());
        const double stocked300 =
            m.valor("SELECT COALESCE(ESTOQUE, 0) FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                    " COD_PROD = 300")
                .toDouble();
        EXPECT_DOUBLE_EQ(stocked300, c.master && c.usoConsumo[0] == 'N' ? 4 : 0);
    }
}

// The product rows the posting moves are locked in code order once: a product stocked under a
// master has the master's row locked before the products named, as it had.
TEST(ProcessamentoNProc, TheStockRowsAreLockedOnceAndAMastersFirst)
{
    struct Caso {
        const char *name;
        bool master;
        int firstLocks; // reads of the stock rows alone, before the products named
    };
    for (const Caso &c : {Caso{"own rows", false, 0}, Caso{"under a master", true, 1}}) {
        SCOPED_TRACE(c.name);
        MundoProcessamento m;
        if (c.master)
            m.exec("UPDATE CE_PRODUTOS SET PROD_MESTRE = 300 WHERE COD_EMP = 1 AND COD_PROD = 200");
        const EntradaNProc e;
        m.grava(e);
        db::StatementRecorder gravador;
        m.db().setStatementRecorder(&gravador);
        const ResultadoProcessamento r = processa(m, e);
        m.db().setStatementRecorder(nullptr);
        ASSERT_TRUE(r.processado) << r.erro.toStdString();
        int firstLocks = 0;
        int namedLocks = 0;
        for (const db::RecordedStatement &st : gravador.statements()) {
            if (st.sql.contains(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE"_s))
                firstLocks += st.runs;
            if (st.sql.contains(u"SELECT COD_PROD, PROD_MESTRE, ESTOQUE, EST_FISCAL FROM"
                                " CE_PRODUTOS"_s))
                namedLocks += st.runs;
        }
        EXPECT_EQ(firstLocks, c.firstLocks);
        EXPECT_EQ(namedLocks, 1);
        EXPECT_DOUBLE_EQ(m.valor("SELECT COALESCE(ESTOQUE, 0) FROM CE_PRODUTOS WHERE COD_EMP = 1"
                                 " AND COD_PROD = 300")
                             .toDouble(),
                         c.master ? 4 : 0);
    }
}

// The entry's row is locked and read once per posting: the purchase values' step reads it whole
// and the posting copies that row, as changed by the supplier and date asked for before it.
TEST(ProcessamentoNProc, TheEntryRowIsLockedAndReadOnceAndPostedAsChanged)
{
    struct Caso {
        const char *name;
        int origem;
        OrigemProcessamento janela;
        std::optional<AlteracaoLancamento> alteracao;
        int fornecedor;
        QDate data;
    };
    const Caso casos[] = {
        {"NF-e as it is", 3, OrigemProcessamento::NFeEntrada, std::nullopt, 10,
         QDate(2026, 12, 10)},
        {"NF-e with a new supplier and date", 3, OrigemProcessamento::NFeEntrada,
         AlteracaoLancamento{11, QDate(2026, 12, 12)}, 11, QDate(2026, 12, 12)},
        {"NF-e with a new date only", 3, OrigemProcessamento::NFeEntrada,
         AlteracaoLancamento{0, QDate(2026, 12, 11)}, 10, QDate(2026, 12, 11)},
        {"supplier EDI, no purchase values' step", 0, OrigemProcessamento::LancNProc,
         std::nullopt, 10, QDate(2026, 12, 10)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.name);
        MundoProcessamento m;
        m.exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
               " (1, 11, 'OUTRO FORNECEDOR LTDA', 'OUTRO')");
        EntradaNProc e;
        e.origem = c.origem;
        m.grava(e);
        db::StatementRecorder gravador;
        m.db().setStatementRecorder(&gravador);
        const ResultadoProcessamento r =
            ProcessaLancamentoNProc(m.db(), MundoProcessamento::linha(e), c.alteracao, c.janela);
        m.db().setStatementRecorder(nullptr);
        ASSERT_TRUE(r.processado) << r.erro.toStdString();
        int reads = 0;
        for (const db::RecordedStatement &st : gravador.statements())
            if (st.sql.startsWith(u"SELECT"_s) &&
                st.sql.contains(u" FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND LANC = ?"_s))
                reads += st.runs;
        EXPECT_EQ(reads, 1);
        QSqlQuery h = m.db().exec(u"SELECT COD_FORN, DATA, DOC, CFOP FROM CE_MOVIM WHERE"
                                  " COD_EMP = 1"_s);
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toInt(), c.fornecedor);
        EXPECT_EQ(db::toDate(h.value(1)), c.data);
        EXPECT_EQ(h.value(2).toInt(), e.doc);
        EXPECT_EQ(h.value(3).toString().trimmed(), u"1102"_s);
        EXPECT_FALSE(h.next());
        EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE COD_EMP = 1 AND LANC = 345")
                      .toString(),
                  u"1"_s);
    }
}

TEST(ProcessamentoNProc, AReceivableEntryPostsItsTitleUnderTheDocument)
{
    MundoProcessamento m;
    EntradaNProc e;
    e.party = 20;
    e.tipoFinanceiro = u"R"_s;
    m.grava(e);
    ASSERT_TRUE(processa(m, e).processado);
    QSqlQuery t = m.db().exec(u"SELECT COD_CLI, VALOR, TIPO FROM CR_TITULO WHERE COD_EMP = 1 AND"
                              " COD_DIV = 1 AND TITULO = 9001"_s);
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toInt(), 20);
    EXPECT_DOUBLE_EQ(t.value(1).toDouble(), -65.00);
    EXPECT_DOUBLE_EQ(m.valor("SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE COD_EMP = 1 AND TITULO ="
                             " 9001")
                         .toDouble(),
                     -65.00);
    EXPECT_EQ(m.conta("CP_TITULOS"), 0);
    EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM WHERE COD_EMP = 1").toString(), u"C"_s);
}

TEST(ProcessamentoNProc, LinkedOrdersCloseAndTheirBalanceOrderOpens)
{
    MundoProcessamento m;
    const EntradaNProc e;
    m.grava(e);
    m.exec("INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO) VALUES"
           " (1, 11, 10, 'N'), (1, 12, 10, 'N'), (1, 40, 10, 'N'), (1, 50, 10, 'P')");
    m.exec("INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, SITUACAO, COD_PED_CC_NOVO)"
           " VALUES (1, 11, 1, '100', 'FIN', NULL), (1, 11, 2, '200', 'FIN', NULL),"
           " (1, 12, 1, '100', 'FIN', NULL), (1, 12, 2, '200', 'DIP', 40),"
           " (1, 40, 1, '200', 'ABE', NULL), (1, 50, 1, '200', 'DIQ', NULL)");
    m.exec("INSERT INTO CC_PEDCOMP_RECEBTO_NPROC (COD_EMP, COD_PED_CC, IT_COD_PED_CC, COD_LANC_CE,"
           " IT_COD_LANC_CE) VALUES (1, 11, 1, 345, 1), (1, 11, 2, 345, 2), (1, 12, 1, 345, 1),"
           " (1, 12, 2, 345, 2)");
    ASSERT_TRUE(processa(m, e).processado);
    QSqlQuery q = m.db().exec(u"SELECT COD_PED, SITUACAO FROM CC_PEDIDO ORDER BY COD_PED"_s);
    QStringList situacoes;
    while (q.next())
        situacoes << q.value(0).toString() + u"="_s + q.value(1).toString();
    // 50 is linked to no receipt of this entry.
    EXPECT_EQ(situacoes, (QStringList{u"11=F"_s, u"12=D"_s, u"40=A"_s, u"50=P"_s}));
}

TEST(ProcessamentoNProc, PurchaseValuesFollowTheParameters)
{
    struct Caso {
        const char *alteraCusto, *precifica, *igualSemPrecificacao;
        double vrCompra100;            // product 100: 4.00 before, billed at 5.00 (book 5.50)
        QVariant anterior100;
        const char *flag100, *flag200; // product 200: 2.50 before, book 2.50
        // Under HAB_CUSTOPORFILIAL 'S' the branch's values (100: 4.00, 200: 2.50) are compared
        // and changed instead, the company's staying as they were.
        const char *custoPorFilial = "N";
        double vrCompraFilial100 = 4.00;
    };
    for (const Caso &c :
         {Caso{"1", "S", "S", 5.00, 4.00, "A", ""}, Caso{"1", "N", "N", 4.00, QVariant(), "A", "A"},
          Caso{"0", "S", "S", 4.00, QVariant(), "A", ""},
          Caso{"1", "S", "S", 4.00, QVariant(), "A", "", "S", 5.00}}) {
        MundoProcessamento m;
        const EntradaNProc e;
        m.grava(e);
        m.exec("UPDATE CE_PARAMETRO SET ALT_CUSTO_PRODUTO = ?, CONS_VRCOMPRA_IGUAL = ?,"
               " HAB_CUSTOPORFILIAL = ?",
               {QString::fromLatin1(c.alteraCusto), QString::fromLatin1(c.igualSemPrecificacao),
                QString::fromLatin1(c.custoPorFilial)});
        m.exec("UPDATE TCFO SET HAB_PRECIFICACAO = ? WHERE COD_EMP = 1 AND COD_FISCAL = '1102'",
               {QString::fromLatin1(c.precifica)});
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 4 WHERE COD_PROD = 100");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 2.5 WHERE COD_PROD = 200");
        m.exec("INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA) VALUES"
               " (1, 1, 100, 4), (1, 1, 200, 2.5)");
        const ResultadoProcessamento r = processa(m, e);
        ASSERT_TRUE(r.processado) << r.erro.toStdString();
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(u" | "_s).toStdString();
        QSqlQuery p = m.db().exec(
            u"SELECT VR_COMPRA, VR_COMPRA_ANTERIOR FROM CE_PRODUTOS WHERE COD_PROD = 100"_s);
        ASSERT_TRUE(p.next());
        EXPECT_DOUBLE_EQ(p.value(0).toDouble(), c.vrCompra100) << c.alteraCusto << c.precifica;
        EXPECT_EQ(p.value(1).isNull(), c.anterior100.isNull());
        if (!c.anterior100.isNull()) {
            EXPECT_DOUBLE_EQ(p.value(1).toDouble(), c.anterior100.toDouble());
        }
        EXPECT_DOUBLE_EQ(m.valor("SELECT VR_COMPRA FROM CE_PRODUTOS_FILIAL WHERE COD_FIL = 1 AND"
                                 " COD_PROD = 100")
                             .toDouble(),
                         c.vrCompraFilial100)
            << c.custoPorFilial;
        // The item's pricing mark goes with it into the posted entry.
        EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_ITEM WHERE PRODUTO = '100'").toString().trimmed(),
                  QString::fromLatin1(c.flag100));
        EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_ITEM WHERE PRODUTO = '200'").toString().trimmed(),
                  QString::fromLatin1(c.flag200));
    }
}

// The pricing mark goes to the items whose stored code is the one compared: one with spaces
// around it or none is left as it was, whether or not the other items of the entry are marked.
TEST(ProcessamentoNProc, ThePricingMarkTakesTheItemsWhoseStoredCodeIsCompared)
{
    struct Caso {
        const char *nome;
        const char *ajuste; // run on the fixture's items before processing, or none
        QStringList marcas; // CE_MOVIM_ITEM_NPROC.FLAG by ITEM afterwards ("-" for null)
        QStringList lancados; // and CE_MOVIM_ITEM.FLAG of the posted items
    };
    const Caso casos[] = {
        {"codes as stored", nullptr, {u"A"_s, u"A"_s}, {u"A"_s, u"A"_s}},
        {"a code with spaces", "UPDATE CE_MOVIM_ITEM_NPROC SET PRODUTO = ' 200 ' WHERE ITEM = 2",
         {u"A"_s, u"-"_s}, {u"A"_s, u"-"_s}},
        {"a repeated product",
         "INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
         " VR_LV_CONTABIL, VR_TOTAL, CST) VALUES (1, 345, 3, '100', 2, 5, 11, 10, '000')",
         {u"A"_s, u"A"_s, u"A"_s}, {u"A"_s, u"A"_s, u"A"_s}},
        {"an item without a code",
         "INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
         " VR_LV_CONTABIL, VR_TOTAL, CST) VALUES (1, 345, 3, NULL, 1, 1, 1, 1, '000')",
         {u"A"_s, u"A"_s, u"-"_s}, {u"A"_s, u"A"_s, u"-"_s}},
    };
    const auto flags = [](MundoProcessamento &m, const char *table) {
        QStringList out;
        QSqlQuery q = m.db().exec(u"SELECT FLAG FROM "_s + QString::fromLatin1(table) +
                                  u" WHERE COD_EMP = 1 ORDER BY ITEM"_s);
        while (q.next())
            out << (q.value(0).isNull() ? u"-"_s : q.value(0).toString().trimmed());
        return out;
    };
    for (const Caso &c : casos) {
        MundoProcessamento m;
        const EntradaNProc e;
        m.grava(e);
        // Every item compared is marked: its value differs (100) or equal values are marked too.
        m.exec("UPDATE CE_PARAMETRO SET ALT_CUSTO_PRODUTO = '0', CONS_VRCOMPRA_IGUAL = 'N'");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 4 WHERE COD_PROD = 100");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 2.5 WHERE COD_PROD = 200");
        if (c.ajuste)
            m.exec(c.ajuste);
        const ResultadoProcessamento r = processa(m, e);
        ASSERT_TRUE(r.processado) << c.nome << ": " << r.erro.toStdString();
        EXPECT_EQ(flags(m, "CE_MOVIM_ITEM_NPROC"), c.marcas) << c.nome;
        EXPECT_EQ(flags(m, "CE_MOVIM_ITEM"), c.lancados) << c.nome;
    }
}

// An UPDATE writes a new row for every row it takes, even one left as it was, so the pricing
// marks take only the items whose mark changes; the marks end as before. A trigger counts the
// rows each run rewrites. Item 1 (100) differs from its purchase value, item 2 (200) does not.
TEST(ProcessamentoNProc, ThePricingMarksRewriteOnlyTheItemsWhoseMarkChanges)
{
    struct Caso {
        const char *nome;
        const char *igualSemPrecificacao; // 'S': item 2 is left blank, else marked too
        const char *antes;                // CE_MOVIM_ITEM_NPROC.FLAG of items 1 and 2 before
        QStringList marcas;               // afterwards, "-" for null
        QList<int> reescritos;            // the items rewritten
    };
    const Caso casos[] = {
        {"blank items, one left blank", "S", "--", {u"A"_s, u"-"_s}, {1}},
        {"a blank one clears its mark", "S", "-A", {u"A"_s, u"-"_s}, {1, 2}},
        {"marked and blank already", "S", "A-", {u"A"_s, u"-"_s}, {}},
        {"the whole entry marked already", "N", "AA", {u"A"_s, u"A"_s}, {}},
        {"one of the whole entry marked", "N", "A-", {u"A"_s, u"A"_s}, {2}},
    };
    const bool pg = tarvo::testing::TestDatabase::onPostgres();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MundoProcessamento m;
        const EntradaNProc e;
        m.grava(e);
        m.exec("UPDATE CE_PARAMETRO SET ALT_CUSTO_PRODUTO = '0', CONS_VRCOMPRA_IGUAL = ?",
               {QString::fromLatin1(c.igualSemPrecificacao)});
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 4 WHERE COD_PROD = 100");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 2.5 WHERE COD_PROD = 200");
        for (const int item : {1, 2})
            m.exec("UPDATE CE_MOVIM_ITEM_NPROC SET FLAG = ? WHERE ITEM = ?",
                   {c.antes[item - 1] == '-' ? QVariant() : QVariant(u"A"_s), item});
        m.exec("CREATE TABLE REESCRITOS (ITEM INTEGER)");
        if (pg) {
            m.exec("CREATE FUNCTION conta_reescrito() RETURNS trigger AS $$ BEGIN INSERT INTO"
                   " REESCRITOS (ITEM) VALUES (NEW.ITEM); RETURN NEW; END $$ LANGUAGE plpgsql");
            m.exec("CREATE TRIGGER reescrito AFTER UPDATE ON CE_MOVIM_ITEM_NPROC FOR EACH ROW"
                   " EXECUTE FUNCTION conta_reescrito()");
        } else {
            m.exec("CREATE TRIGGER reescrito AFTER UPDATE ON CE_MOVIM_ITEM_NPROC BEGIN INSERT"
                   " INTO REESCRITOS (ITEM) VALUES (NEW.ITEM); END");
        }
        // A run of entries: on SQLite the whole entry's mark is held until its commit.
        QList<LancamentoNaoProcessado> lista{MundoProcessamento::linha(e)};
        EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista, {}), FimProcessamento::Concluido);
        ASSERT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE LANC = ?", {e.lanc}).toString(),
                  u"1"_s);
        QStringList marcas;
        QSqlQuery q = m.db().exec(u"SELECT FLAG FROM CE_MOVIM_ITEM_NPROC ORDER BY ITEM"_s);
        while (q.next())
            marcas << (q.value(0).isNull() ? u"-"_s : q.value(0).toString().trimmed());
        EXPECT_EQ(marcas, c.marcas);
        QList<int> reescritos;
        QSqlQuery r = m.db().exec(u"SELECT ITEM FROM REESCRITOS ORDER BY ITEM"_s);
        while (r.next())
            reescritos << r.value(0).toInt();
        EXPECT_EQ(reescritos, c.reescritos);
    }
}

TEST(ProcessamentoNProc, AFailingTitleInsertLeavesNothingPostedAndTheOldSupplierAndDate)
{
    MundoProcessamento m;
    const EntradaNProc e;
    m.grava(e);
    m.exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
           " (1, 11, 'OUTRO FORNECEDOR LTDA', 'OUTRO')");
    // A payable of the new supplier already under the entry's number makes the title's insert
    // fail.
    m.exec("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO) VALUES"
           " (1, 11, 345, 'NF')");
    const ResultadoProcessamento r = processa(m, e, AlteracaoLancamento{11, QDate(2026, 12, 12)});
    EXPECT_FALSE(r.processado);
    EXPECT_TRUE(r.erro.startsWith(u"Erro ao inserir o financeiro do documento 9001! Msg.Original: "_s))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.endsWith(u". Integração continua..."_s));
    QSqlQuery h = m.db().exec(u"SELECT COD_FORN, DATA, FLAG FROM CE_MOVIM_NPROC WHERE LANC = 345"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 10);
    EXPECT_EQ(db::toDate(h.value(1)), QDate(2026, 12, 10));
    EXPECT_EQ(h.value(2).toString(), u"0"_s);
    h.finish();
    EXPECT_EQ(m.valor("SELECT COD_FORN FROM NF_TITULOS_NPROC WHERE TITULO = 345").toInt(), 10);
    EXPECT_EQ(m.conta("CE_MOVIM"), 0);
    EXPECT_EQ(m.conta("CE_MOVIMENTO_ESTOQUE"), 0);
    EXPECT_EQ(m.conta("CE_LOTEVALIDADE"), 0);
    EXPECT_EQ(m.conta("CP_TITULOS"), 1);
    EXPECT_EQ(m.conta("CP_PARCELAS"), 0);

    // The cause removed, the same entry posts.
    m.exec("DELETE FROM CP_TITULOS");
    EXPECT_TRUE(processa(m, e).processado);
}

TEST(ProcessamentoNProc, ANewSupplierAndDateTakeTheEntryAndItsPayable)
{
    MundoProcessamento m;
    const EntradaNProc e;
    m.grava(e);
    m.exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
           " (1, 11, 'OUTRO FORNECEDOR LTDA', 'OUTRO')");
    const ResultadoProcessamento r = processa(m, e, AlteracaoLancamento{11, QDate(2026, 12, 12)});
    ASSERT_TRUE(r.processado) << r.erro.toStdString();
    QSqlQuery h = m.db().exec(u"SELECT COD_FORN, DATA FROM CE_MOVIM WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 11);
    EXPECT_EQ(db::toDate(h.value(1)), QDate(2026, 12, 12));
    EXPECT_EQ(m.valor("SELECT COD_FORN FROM CP_TITULOS WHERE TITULO = 345").toInt(), 11);
    EXPECT_EQ(m.valor("SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_FORN = 11").toInt(), 2);
}

TEST(ProcessamentoNProc, AnEntryIsPostedOnceAndOnlyWithTheRight)
{
    MundoProcessamento m;
    const EntradaNProc e;
    m.grava(e);
    ASSERT_TRUE(processa(m, e).processado);
    const ResultadoProcessamento again = processa(m, e);
    EXPECT_FALSE(again.processado);
    EXPECT_TRUE(again.erro.contains(u"Documento 9001 já processado!"_s)) << again.erro.toStdString();
    EXPECT_EQ(m.conta("CE_MOVIM"), 1);

    EntradaNProc other;
    other.lanc = 346;
    other.doc = 9002;
    m.grava(other);
    m.exec("UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'");
    EXPECT_THROW(processa(m, other), Error);
    EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE LANC = 346").toString(), u"0"_s);
}

TEST(ProcessamentoNProc, TheWarehouseIdRunsItsNumbersTogether)
{
    struct Caso {
        int empresa, filial, lanc, cpg;
        const char *id;
    };
    for (const Caso &c : {Caso{1, 2, 345, 30, "112345"}, Caso{1, 2, 345, 99, "212345"},
                          Caso{1, 12, 3, 30, "11123"}, Caso{11, 2, 3, 30, "11123"}}) {
        LancamentoNaoProcessado l;
        l.COD_EMP = c.empresa;
        l.COD_DIV = c.filial;
        l.LANC = c.lanc;
        l.CPG = c.cpg;
        EXPECT_EQ(IdIntegracaoWMS(l), QString::fromLatin1(c.id));
    }
}

TEST(ProcessamentoNProc, AnEntryNotReleasedByTheWarehouseIsSkipped)
{
    MundoProcessamento m;
    EntradaNProc e;
    m.grava(e);
    EntradaNProc liberada;
    liberada.lanc = 346;
    liberada.doc = 9002;
    m.grava(liberada);
    m.exec("INSERT INTO TPARAMETROS (COD_EMP, PROC_NF_ENTRADA_WMS) VALUES (1, 'S')");
    m.exec("INSERT INTO LG_PARCEIROS_WMS_ENTRADA (ID_INTEGRACAO, INTEGRADO) VALUES ('111346', 'S')");
    QList<LancamentoNaoProcessado> lista{MundoProcessamento::linha(e),
                                         MundoProcessamento::linha(liberada)};
    EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista, {}), FimProcessamento::Concluido);
    EXPECT_EQ(m.caixas.texts(),
              (QStringList{u"Documento 9001 não liberado pelo processo do WMS!\rRealize a consulta"
                           " de liberação pela rotina de integração no módulo Logística antes de"
                           " continuar."_s,
                           u"Processo finalizado!"_s}));
    EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE LANC = 345").toString(), u"0"_s);
    EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE LANC = 346").toString(), u"1"_s);
}

TEST(ProcessamentoNProc, TheRunTellsAnEmptyListNothingTickedAndAPendingConference)
{
    MundoProcessamento m;
    QList<LancamentoNaoProcessado> vazia;
    EXPECT_EQ(ProcessaNaoProcessadas(m.db(), vazia, {}), FimProcessamento::ListaVazia);
    EXPECT_EQ(m.caixas.texts().value(0), u"Não há lançamentos a serem processados!"_s);

    EntradaNProc e;
    m.grava(e);
    EntradaNProc conferir;
    conferir.lanc = 346;
    conferir.doc = 9002;
    m.grava(conferir);
    m.exec("UPDATE CE_MOVIM_NPROC SET DOC_EXIGE_CONFERENCIA = 'S', STATUS_CONFERENCIA = 1 WHERE"
           " LANC = 346");
    QList<LancamentoNaoProcessado> lista{MundoProcessamento::linha(e),
                                         MundoProcessamento::linha(conferir)};
    lista[0].selecionado = false;
    lista[1].selecionado = false;
    EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista, {}), FimProcessamento::NenhumMarcado);
    EXPECT_EQ(m.caixas.texts().value(1), u"Selecione o(s) documento(s) que deseja processar!"_s);

    // Both ticked: the pending conference refuses the whole run.
    lista[0].selecionado = true;
    lista[1].selecionado = true;
    bool perguntou = false;
    EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista,
                                     [&](const LancamentoNaoProcessado &) {
                                         perguntou = true;
                                         return std::optional<AlteracaoLancamento>();
                                     }),
              FimProcessamento::Conferencia);
    EXPECT_TRUE(m.caixas.texts().value(2).endsWith(u"\r\n - Documento 9002"_s))
        << m.caixas.texts().value(2).toStdString();
    EXPECT_FALSE(perguntou);
    EXPECT_EQ(m.conta("CE_MOVIM"), 0);
}

TEST(ProcessamentoNProc, AClosedMonthStopsTheRunAtItsEntry)
{
    MundoProcessamento m;
    EntradaNProc primeira;
    m.grava(primeira);
    EntradaNProc fechada;
    fechada.lanc = 346;
    fechada.doc = 9002;
    fechada.branch = 2;
    m.grava(fechada);
    EntradaNProc depois;
    depois.lanc = 347;
    depois.doc = 9003;
    m.grava(depois);
    m.exec("INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, ANO, MES, STATUS_FECHADO) VALUES"
           " (1, 2, 2026, 12, 'Fechado')");
    QList<LancamentoNaoProcessado> lista{MundoProcessamento::linha(primeira),
                                         MundoProcessamento::linha(fechada),
                                         MundoProcessamento::linha(depois)};
    EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista, {}), FimProcessamento::PeriodoFechado);
    EXPECT_EQ(m.caixas.texts().value(0),
              u"ANA, período do lançamento com status FECHADO!\rOperação de processar o"
              " lançamento não permitida.\rPor gentileza, estornar o documento de número: 9002!"_s);
    QSqlQuery q = m.db().exec(u"SELECT FLAG FROM CE_MOVIM_NPROC ORDER BY LANC"_s);
    QStringList flags;
    while (q.next())
        flags << q.value(0).toString();
    EXPECT_EQ(flags, (QStringList{u"1"_s, u"0"_s, u"0"_s}));
}

TEST(ProcessamentoNProc, AnEdiEntryIsPostedIntoStock)
{
    MundoProcessamento m;
    m.exec("UPDATE CE_PRODUTOS SET COD_AUX = 'A100' WHERE COD_EMP = 1 AND COD_PROD = 100");
    const QString arquivo = m.pasta.filePath(u"edi.txt"_s);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1,10,1,X,5001,081226,091226,1102\r\n2,A100,6,33\r\n3,DUP-1,080127,33\r\n");
    }
    const stock::EdiImportResult imported =
        stock::ImportarArquivoEDI(m.db(), 1, arquivo, u"NF"_s);
    ASSERT_TRUE(imported.imported) << imported.memo.join(u" | "_s).toStdString();
    QSqlQuery q = m.db().exec(u"SELECT LANC, DOC, COD_DIV, DATA, DT_SAIDA, COD_FORN, ORIGEM, CPG"
                              " FROM CE_MOVIM_NPROC"_s);
    ASSERT_TRUE(q.next());
    LancamentoNaoProcessado l;
    l.COD_EMP = 1;
    l.LANC = q.value(0).toInt();
    l.DOC = q.value(1).toInt();
    l.COD_DIV = q.value(2).toInt();
    l.DATA = db::toDate(q.value(3));
    l.DT_SAIDA = db::toDate(q.value(4));
    l.COD_DEST = q.value(5).toInt();
    l.ORIGEM = q.value(6).toInt();
    l.CPG = q.value(7).toInt();
    q.finish();
    ASSERT_EQ(l.ORIGEM, 0);
    const ResultadoProcessamento r =
        ProcessaLancamentoNProc(m.db(), l, {}, OrigemProcessamento::LancNProc);
    ASSERT_TRUE(r.processado) << r.erro.toStdString();
    EXPECT_DOUBLE_EQ(m.valor("SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                             " COD_FIL = 1 AND COD_PROD = 100")
                         .toDouble(),
                     6);
    // The supplier's bill stays on the processed entry: no title of its own.
    EXPECT_EQ(m.conta("CP_TITULOS"), 0);
    EXPECT_EQ(m.valor("SELECT NUM_TITULO_FINANC FROM CE_MOVIM_NPROC").toString(), u"DUP-1"_s);
}

TEST(ProcessamentoNProc, TwoDesksProcessingOneEntryPostItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row lock is PostgreSQL's";
    MundoProcessamento m;
    const EntradaNProc e;
    m.grava(e);
    // The other desk posts the entry and has not committed yet (a connection stays in the
    // thread that opened it).
    std::promise<bool> postou;
    const db::ConnectionSettings settings = m.t.settings();
    std::thread outraMesa([&postou, &settings, e] {
        auto outra = db::Database::open(settings, u"outra_mesa"_s);
        db::Transaction tx(*outra);
        const ResultadoProcessamento r = ProcessaLancamentoNProc(
            *outra, MundoProcessamento::linha(e), {}, OrigemProcessamento::NFeEntrada);
        postou.set_value(r.processado);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    ASSERT_TRUE(postou.get_future().get());
    const ResultadoProcessamento r = ProcessaLancamentoNProc(
        m.db(), MundoProcessamento::linha(e), {}, OrigemProcessamento::NFeEntrada);
    outraMesa.join();
    EXPECT_FALSE(r.processado);
    EXPECT_TRUE(r.erro.contains(u"Documento 9001 já processado!"_s)) << r.erro.toStdString();
    EXPECT_EQ(m.conta("CE_MOVIM"), 1);
    EXPECT_EQ(m.conta("CP_TITULOS"), 1);
    EXPECT_DOUBLE_EQ(m.valor("SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                             " COD_FIL = 1 AND COD_PROD = 100")
                         .toDouble(),
                     10);
}

namespace {

// Shows through the world's boxes, noting at each whether a transaction was open and which
// entries another connection sees processed by then (what was committed).
struct CaixasDaExecucao final : MessagePresenter {
    db::Database &db;
    MessagePresenter &seguinte;
    std::unique_ptr<db::Database> outra;
    QList<bool> abertas;
    QStringList vistos; // per box, the FLAG of each entry in LANC order

    CaixasDaExecucao(MundoProcessamento &m)
        : db(m.db()), seguinte(m.caixas), outra(db::Database::open(m.t.settings(), u"outra"_s))
    {
        installMessagePresenter(this);
    }
    ~CaixasDaExecucao() override { installMessagePresenter(&seguinte); }

    QString processadasAgora()
    {
        outra->releaseUnreadResults(); // no snapshot of an earlier read
        QSqlQuery q = outra->exec(u"SELECT FLAG FROM CE_MOVIM_NPROC ORDER BY LANC"_s);
        QString flags;
        while (q.next())
            flags += q.value(0).toString();
        return flags;
    }

    MessageButton present(const MessageRequest &request) override
    {
        abertas << db.inTransaction();
        vistos << processadasAgora();
        return seguinte.present(request);
    }
};

std::vector<EntradaNProc> tresEntradas(MundoProcessamento &m)
{
    std::vector<EntradaNProc> entradas(3);
    for (int i = 0; i < 3; ++i) {
        entradas[i].lanc = 345 + i;
        entradas[i].doc = 9001 + i;
        m.grava(entradas[i]);
    }
    return entradas;
}

} // namespace

TEST(ProcessamentoNProc, AFailingEntryOfARunLeavesNoTraceAndTheOthersPostWhole)
{
    for (const int falha : {0, 1, 2}) {
        SCOPED_TRACE(falha);
        MundoProcessamento m;
        const std::vector<EntradaNProc> entradas = tresEntradas(m);
        const EntradaNProc &f = entradas[falha];
        // A payable already under the failing entry's number makes its title's insert fail
        // after its stock, batches and purchase values were written.
        m.exec("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO) VALUES"
               " (1, 10, ?, 'NF')",
               {f.lanc});
        const QVariant marcaAntes =
            m.valor("SELECT MAX(FLAG) FROM CE_MOVIM_ITEM_NPROC WHERE LANC = ?", {f.lanc});
        QList<LancamentoNaoProcessado> lista;
        for (const EntradaNProc &e : entradas)
            lista << MundoProcessamento::linha(e);
        CaixasDaExecucao caixas(m);
        EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista, {}), FimProcessamento::Concluido);

        const QStringList textos = m.caixas.texts();
        ASSERT_EQ(textos.size(), 2) << textos.join(u" | "_s).toStdString();
        EXPECT_TRUE(textos[0].startsWith(u"Erro ao inserir o financeiro do documento "_s +
                                         QString::number(f.doc) + u"! Msg.Original: "_s))
            << textos[0].toStdString();
        EXPECT_EQ(textos[1], u"Processo finalizado!"_s);
        // Every box comes with nothing open, and the entries before the failing one are
        // committed when its failure is told.
        EXPECT_EQ(caixas.abertas, (QList<bool>{false, false}));
        QString antes = u"000"_s;
        for (int i = 0; i < falha; ++i)
            antes[i] = u'1';
        EXPECT_EQ(caixas.vistos.value(0), antes);
        QString fim = u"111"_s;
        fim[falha] = u'0';
        EXPECT_EQ(caixas.vistos.value(1), fim);

        // The failed entry: unprocessed, nothing of it posted.
        EXPECT_EQ(m.valor("SELECT COUNT(*) FROM CE_MOVIM WHERE DOC = ?", {f.doc}).toInt(), 0);
        EXPECT_EQ(m.conta("CE_MOVIM"), 2);
        EXPECT_EQ(m.valor("SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_TITULO = ?", {f.lanc})
                      .toInt(),
                  0);
        EXPECT_EQ(m.valor("SELECT MAX(FLAG) FROM CE_MOVIM_ITEM_NPROC WHERE LANC = ?", {f.lanc}),
                  marcaAntes);
        // The others whole: stock, movements, batches, payables.
        QSqlQuery s = m.db().exec(u"SELECT COD_PROD, ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL"
                                  " WHERE COD_EMP = 1 AND COD_FIL = 1 ORDER BY COD_PROD"_s);
        QList<QList<double>> stock;
        while (s.next())
            stock << QList<double>{s.value(0).toDouble(), s.value(1).toDouble(),
                                   s.value(2).toDouble()};
        EXPECT_EQ(stock, (QList<QList<double>>{{100, 20, 20}, {200, 8, 8}}));
        EXPECT_EQ(m.valor("SELECT SUM(QTD_MOVTO) FROM CE_MOVIMENTO_ESTOQUE").toDouble(), 28);
        EXPECT_EQ(m.conta("CE_LOTEVALIDADE"), 2);
        EXPECT_EQ(m.conta("CP_TITULOS"), 3);
        EXPECT_EQ(m.conta("CP_PARCELAS"), 4);

        // The cause removed, the failed entry posts on its own.
        m.exec("DELETE FROM CP_TITULOS WHERE TITULO = ?", {f.lanc});
        EXPECT_TRUE(ProcessaLancamentoNProc(m.db(), lista[falha], {},
                                            OrigemProcessamento::NFeEntrada)
                        .processado);
        EXPECT_EQ(m.conta("CE_MOVIM"), 3);
    }
}

TEST(ProcessamentoNProc, TheRunAsksItsQuestionWithNothingOpen)
{
    MundoProcessamento m;
    const std::vector<EntradaNProc> entradas = tresEntradas(m);
    QList<LancamentoNaoProcessado> lista;
    for (const EntradaNProc &e : entradas)
        lista << MundoProcessamento::linha(e);
    CaixasDaExecucao caixas(m);
    QList<bool> abertas;
    QStringList vistos;
    EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista,
                                     [&](const LancamentoNaoProcessado &l) {
                                         abertas << m.db().inTransaction();
                                         vistos << caixas.processadasAgora();
                                         // The second entry moves to 12/12.
                                         return l.LANC == 346 ? std::optional(AlteracaoLancamento{
                                                                    0, QDate(2026, 12, 12)})
                                                              : std::nullopt;
                                     }),
              FimProcessamento::Concluido);
    // Each question comes after the entries before it were committed.
    EXPECT_EQ(abertas, (QList<bool>{false, false, false}));
    EXPECT_EQ(vistos, (QStringList{u"000"_s, u"100"_s, u"110"_s}));
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Processo finalizado!"_s});
    EXPECT_EQ(caixas.abertas, QList<bool>{false});
    EXPECT_EQ(m.conta("CE_MOVIM"), 3);
    EXPECT_EQ(db::toDate(m.valor("SELECT DATA FROM CE_MOVIM WHERE DOC = 9002")),
              QDate(2026, 12, 12));
}

TEST(ProcessamentoNProc, ABoxBetweenEntriesWaitsUntilTheEntriesBeforeItAreCommitted)
{
    MundoProcessamento m;
    const std::vector<EntradaNProc> entradas = tresEntradas(m);
    // The middle entry is not released by the warehouse: its refusal is told between the others.
    m.exec("INSERT INTO TPARAMETROS (COD_EMP, PROC_NF_ENTRADA_WMS) VALUES (1, 'S')");
    m.exec("INSERT INTO LG_PARCEIROS_WMS_ENTRADA (ID_INTEGRACAO, INTEGRADO) VALUES"
           " ('111345', 'S'), ('111347', 'S')");
    QList<LancamentoNaoProcessado> lista;
    for (const EntradaNProc &e : entradas)
        lista << MundoProcessamento::linha(e);
    CaixasDaExecucao caixas(m);
    EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista, {}), FimProcessamento::Concluido);
    EXPECT_EQ(m.caixas.texts(),
              (QStringList{u"Documento 9002 não liberado pelo processo do WMS!\rRealize a consulta"
                           " de liberação pela rotina de integração no módulo Logística antes de"
                           " continuar."_s,
                           u"Processo finalizado!"_s}));
    EXPECT_EQ(caixas.abertas, (QList<bool>{false, false}));
    EXPECT_TRUE(caixas.vistos.value(0).startsWith(u'1')) << caixas.vistos.value(0).toStdString();
    EXPECT_EQ(caixas.vistos.value(1), u"101"_s);
}

TEST(ProcessamentoNProc, ALongRunCommitsAsItGoes)
{
    MundoProcessamento m;
    const int n = LoteProcessamento::kEntradasPorTransacao;
    const QList<LancamentoNaoProcessado> lista = entradasSeguidas(m, n + 1, 1000, 20000);
    CaixasDaExecucao caixas(m);
    const auto processadas = [&] { return int(caixas.processadasAgora().count(u'1')); };
    {
        // The count alone ends the transaction here: a loaded machine must not commit by the
        // clock first.
        LoteProcessamento lote(m.db(), kSemRelogio);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(lote.processa(lista[i], {}, OrigemProcessamento::NFeEntrada).processado);
        // Another connection already sees every entry of the run so far.
        EXPECT_EQ(processadas(), n);
        ASSERT_TRUE(lote.processa(lista[n], {}, OrigemProcessamento::NFeEntrada).processado);
    } // the run's end commits the rest
    EXPECT_EQ(processadas(), n + 1);
    EXPECT_EQ(m.conta("CE_MOVIM"), n + 1);
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u" | "_s).toStdString();
}

TEST(ProcessamentoNProc, ARunOpenLongerThanItsTimeCommitsAtTheNextEntry)
{
    MundoProcessamento m;
    const QList<LancamentoNaoProcessado> lista = entradasSeguidas(m, 3, 1000, 20000);
    CaixasDaExecucao caixas(m);
    LoteProcessamento lote(m.db(), 0);
    for (int i = 0; i < lista.size(); ++i) {
        ASSERT_TRUE(lote.processa(lista[i], {}, OrigemProcessamento::NFeEntrada).processado);
        EXPECT_EQ(int(caixas.processadasAgora().count(u'1')), i + 1) << "entrada " << i;
    }
}

namespace {

// Three entries of one run moving products 100 and 200 with fractions whose sums one after
// another are not their sum at once, weighting product 100's average taxes by its stock; the
// last entry is dated later. `falha`: the entry whose payable fails after its stock was posted
// (-1: none). `barrasComum`: product 200 bears product 100's bar code, so that code's averages
// go to two rows and product 200's code to none. `mestre`: product 200's stock is product 300's.
QList<LancamentoNaoProcessado> entradasDeUmaExecucao(MundoProcessamento &m, int falha,
                                                     bool barrasComum = false, bool mestre = false)
{
    if (mestre)
        m.exec("UPDATE CE_PRODUTOS SET PROD_MESTRE = 300 WHERE COD_EMP = 1 AND COD_PROD = 200");
    m.exec("UPDATE CE_PRODUTOS SET CODBARRAS = CAST(COD_PROD AS VARCHAR(20)) WHERE COD_EMP = 1");
    if (barrasComum)
        m.exec("UPDATE CE_PRODUTOS SET CODBARRAS = '100' WHERE COD_EMP = 1 AND COD_PROD = 200");
    m.exec("UPDATE CE_PRODUTOS SET ESTOQUE = 2, EST_FISCAL = NULL, VR_MEDIO_BASE_ST = 4,"
           " VR_MEDIO_ST = 1, VR_MEDIO_ICMS = 0.5 WHERE COD_EMP = 1 AND COD_PROD = 100");
    m.exec("UPDATE CE_PRODUTOS SET ESTOQUE = NULL, EST_FISCAL = 0.7 WHERE COD_EMP = 1 AND"
           " COD_PROD = 200");
    const QList<QList<double>> quantidades{{1, 0.1}, {1.5, 0.2}, {0.7, 0.3}};
    QList<LancamentoNaoProcessado> lista;
    for (int i = 0; i < 3; ++i) {
        EntradaNProc e;
        e.lanc = 345 + i;
        e.doc = 9001 + i;
        m.grava(e);
        for (int item = 1; item <= 2; ++item)
            m.exec("UPDATE CE_MOVIM_ITEM_NPROC SET QTD = ?, BC_ICMS_ST = ?, VR_ICMS_ST = ?,"
                   " VR_ICMS_ORIGINAL = ? WHERE LANC = ? AND ITEM = ?",
                   {quantidades[i][item - 1], 12.5 * (i + 1), 5.0 * (i + 1), 1.25, e.lanc, item});
        if (i == 2)
            m.exec("UPDATE CE_MOVIM_NPROC SET DT_SAIDA = ? WHERE LANC = ?",
                   {QDateTime(QDate(2026, 12, 20), QTime(0, 0)), e.lanc});
        if (i == falha)
            m.exec("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO) VALUES"
                   " (1, 10, ?, 'NF')",
                   {e.lanc});
        lista << MundoProcessamento::linha(e);
    }
    return lista;
}

// Every product and branch balance, its averages, purchase values and purchase date, the history rows' numbers
// and quantities, and the items' pricing marks, exactly as stored.
QStringList saldosGravados(MundoProcessamento &m)
{
    QStringList rows;
    const auto add = [&](const QString &sql) {
        QSqlQuery q = m.db().exec(sql);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << (q.value(c).isNull() ? u"null"_s
                                            : QString::number(q.value(c).toDouble(), 'g', 17));
            rows << row.join(u' ');
        }
    };
    add(u"SELECT COD_PROD, ESTOQUE, EST_FISCAL, VR_MEDIO_BASE_ST, VR_MEDIO_ST, VR_MEDIO_ICMS,"
        " VR_COMPRA, VR_COMPRA_ANTERIOR FROM CE_PRODUTOS WHERE COD_EMP = 1 ORDER BY COD_PROD"_s);
    add(u"SELECT COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL, SEQ_MOVIMENTO FROM CE_ESTOQUEFILIAL"
        " WHERE COD_EMP = 1 ORDER BY COD_FIL, COD_PROD"_s);
    add(u"SELECT COD_FIL, COD_PROD, SEQ_MOVIMENTO, QTD_MOVTO, QTD_FISICO, QTD_FISCAL"
        " FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1 ORDER BY COD_PROD, COD_FIL,"
        " SEQ_MOVIMENTO"_s);
    for (const QString &table : {u"CE_MOVIM_ITEM_NPROC"_s, u"CE_MOVIM_ITEM"_s}) {
        // Each item's pricing mark, by its entry's document (the posted numbers may differ).
        QSqlQuery f = m.db().exec(u"SELECT I.ITEM, I.FLAG, M.DOC FROM %1 I INNER JOIN %2 M ON"
                                  " M.COD_EMP = I.COD_EMP AND M.LANC = I.LANC WHERE I.COD_EMP = 1"
                                  " ORDER BY M.DOC, I.ITEM"_s.arg(table, QString(table).remove(u"_ITEM"_s)));
        while (f.next())
            rows << table + u' ' + f.value(2).toString() + u' ' + f.value(0).toString() + u' ' +
                        (f.value(1).isNull() ? u"null"_s : f.value(1).toString());
    }
    QSqlQuery d = m.db().exec(u"SELECT COD_PROD, DT_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1"
                              " ORDER BY COD_PROD"_s);
    while (d.next())
        rows << d.value(0).toString() + u' ' +
                    (d.value(1).isNull() ? u"null"_s
                                         : db::toDate(d.value(1)).toString(Qt::ISODate));
    return rows;
}

} // namespace

TEST(ProcessamentoNProc, ARunLeavesTheStockTotalsAveragesAndDatesOfEntriesPostedOneByOne)
{
    struct Caso {
        int falha;
        bool barrasComum;
        bool mestre;
    };
    for (const auto &[falha, barrasComum, mestre] :
         {Caso{-1, false, false}, Caso{0, false, false}, Caso{1, false, false},
          Caso{2, false, false}, Caso{-1, true, false}, Caso{1, true, false}, Caso{-1, false, true},
          Caso{1, false, true}}) {
        SCOPED_TRACE(falha);
        SCOPED_TRACE(barrasComum);
        SCOPED_TRACE(mestre);
        QStringList umAUm;
        {
            MundoProcessamento m;
            for (const LancamentoNaoProcessado &l :
                 entradasDeUmaExecucao(m, falha, barrasComum, mestre))
                EXPECT_EQ(ProcessaLancamentoNProc(m.db(), l, {}, OrigemProcessamento::NFeEntrada)
                              .processado,
                          l.LANC != 345 + falha);
            umAUm = saldosGravados(m);
        }
        MundoProcessamento m;
        db::StatementRecorder gravador;
        {
            LoteProcessamento lote(m.db(), kSemRelogio);
            const QList<LancamentoNaoProcessado> lista =
                entradasDeUmaExecucao(m, falha, barrasComum, mestre);
            m.db().setStatementRecorder(&gravador);
            for (const LancamentoNaoProcessado &l : lista)
                EXPECT_EQ(lote.processa(l, {}, OrigemProcessamento::NFeEntrada).processado,
                          l.LANC != 345 + falha);
        }
        m.db().setStatementRecorder(nullptr);
        EXPECT_EQ(saldosGravados(m), umAUm);
        // On SQLite the run dates the products with its totals, not in a write of their own
        // (a product under a master has no totals of its own to go with).
        QStringList datasAParte;
        for (const db::RecordedStatement &s : gravador.statements())
            if (s.sql.startsWith(u"UPDATE CE_PRODUTOS SET DT_COMPRA"_s))
                datasAParte << s.sql;
        EXPECT_TRUE(m.db().engine() != db::Engine::Sqlite || mestre || datasAParte.isEmpty())
            << datasAParte.join(u" | "_s).toStdString();
        // The products' rows are locked and read once per transaction on SQLite, by the read of
        // the items' products, which the posting's lock then takes: a failed entry ends the
        // transaction, so the entries after the first or second one's failure read them again.
        int travas = 0;
        int lidos = 0;
        for (const db::RecordedStatement &s : gravador.statements()) {
            if (s.sql.startsWith(u"SELECT COD_PROD, PROD_MESTRE, ESTOQUE, EST_FISCAL FROM"
                                 " CE_PRODUTOS"_s))
                travas += s.runs;
            if (s.sql.startsWith(u"SELECT COD_PROD, UNID, VR_COMPRA"_s) &&
                s.sql.contains(u"ESTOQUE, EST_FISCAL"_s))
                lidos += s.runs;
        }
        const bool sqlite = m.db().engine() == db::Engine::Sqlite;
        EXPECT_EQ(travas, sqlite ? 0 : 3);
        EXPECT_EQ(lidos, !sqlite ? 0 : falha == 0 || falha == 1 ? 2 : 1);
        EXPECT_EQ(m.conta("CE_MOVIM"), falha < 0 ? 3 : 2);
        // The failed entry's document (none is 9000) posted nothing.
        EXPECT_EQ(m.valor("SELECT COUNT(*) FROM CE_MOVIM WHERE DOC = ?", {9001 + falha}).toInt(),
                  0);
        // Product 100's stock and average ST as each entry posted leaves them: the average
        // weighs the stock before the entry, the earlier entries of the run within it.
        const double quantidade[3] = {1, 1.5, 0.7};
        double estoque = 2, st = 1;
        for (int i = 0; i < 3; ++i) {
            if (i == falha)
                continue;
            estoque += quantidade[i];
            st = ArredondaValor((st * (estoque - quantidade[i]) + 5.0 * (i + 1)) / estoque, 2);
        }
        EXPECT_DOUBLE_EQ(m.valor("SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                                 " COD_PROD = 100")
                             .toDouble(),
                         estoque);
        EXPECT_DOUBLE_EQ(m.valor("SELECT VR_MEDIO_ST FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                                 " COD_PROD = 100")
                             .toDouble(),
                         st);
    }
}

// Entries that bring ST change their products' average taxes one after another. A run that
// shares one SQLite transaction holds each product's averages with its totals, so the wide
// product row is rewritten once per transaction, not once per entry and again for the totals.
// A trigger counts the rows each run rewrites (the stored values are the ones entries posted
// one by one leave: ARunLeavesTheStockTotalsAveragesAndDatesOfEntriesPostedOneByOne).
TEST(ProcessamentoNProc, ARunRewritesEachProductRowOnceForItsTotalsAndAverages)
{
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "each entry keeps its own transaction on PostgreSQL";
    struct Caso {
        const char *nome;
        int falha; // the entry whose payable fails (-1: none), which ends the transaction
        bool barrasComum;
        bool mestre;
        QList<int> reescritos; // the product rows rewritten, in code order
        const char *ajuste = nullptr;
    };
    // Items at their products' purchase value date them with the entry's exit date too.
    const char *const aoValorDeCompra =
        "UPDATE CE_MOVIM_ITEM_NPROC SET VR_LV_CONTABIL = QTD * 5";
    const Caso casos[] = {
        {"three entries of two products", -1, false, false, {100, 200}},
        {"a bar code whose averages go to two rows", -1, true, false, {100, 200}},
        {"a product whose stock is its master's", -1, false, true, {100, 200, 300}},
        {"a failed entry splits the run", 1, false, false, {100, 100, 200, 200}},
        {"items at their purchase value", -1, false, false, {100, 200}, aoValorDeCompra},
        {"under a master, at their purchase value", -1, false, true, {100, 200, 300},
         aoValorDeCompra},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MundoProcessamento m;
        const QList<LancamentoNaoProcessado> lista =
            entradasDeUmaExecucao(m, c.falha, c.barrasComum, c.mestre);
        if (c.ajuste) {
            m.exec(c.ajuste);
            m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 5 WHERE COD_EMP = 1");
        }
        m.exec("CREATE TABLE REESCRITOS (COD_PROD INTEGER)");
        m.exec("CREATE TRIGGER reescrito AFTER UPDATE ON CE_PRODUTOS BEGIN INSERT INTO"
               " REESCRITOS (COD_PROD) VALUES (NEW.COD_PROD); END");
        {
            LoteProcessamento lote(m.db(), kSemRelogio);
            for (const LancamentoNaoProcessado &l : lista)
                EXPECT_EQ(lote.processa(l, {}, OrigemProcessamento::NFeEntrada).processado,
                          l.LANC != 345 + c.falha);
        }
        QList<int> reescritos;
        QSqlQuery r = m.db().exec(u"SELECT COD_PROD FROM REESCRITOS ORDER BY COD_PROD"_s);
        while (r.next())
            reescritos << r.value(0).toInt();
        EXPECT_EQ(reescritos, c.reescritos);
    }
}

// A run that shares one SQLite transaction holds the posted entries' numbers: the counter of
// CE_MOVIM.LANC is written at the transaction's first draw and once more before its commit, not
// once per entry. The numbers are those of entries posted one by one: a failed entry's number is
// given back and the next entry takes it, and the counter ends at the last number posted.
TEST(ProcessamentoNProc, ARunWritesTheEntriesCounterOncePerTransaction)
{
    struct Caso {
        int falha;                 // the entry whose payable fails (-1: none)
        QList<int> lancamentos;    // the posted numbers, in document order
        QList<qint64> escritas;    // the counter's values as written, in order (SQLite)
    };
    const Caso casos[] = {
        {-1, {1, 2, 3}, {1, 3}},
        {0, {1, 2}, {1, 2}},
        {1, {1, 2}, {1, 2}},
        {2, {1, 2}, {1, 2}},
    };
    const bool sqlite = !tarvo::testing::TestDatabase::onPostgres();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.falha);
        MundoProcessamento m;
        const QList<LancamentoNaoProcessado> lista = entradasDeUmaExecucao(m, c.falha);
        if (sqlite) {
            m.exec("CREATE TABLE ESCRITAS (VALOR BIGINT)");
            for (const char *evento : {"INSERT", "UPDATE"})
                m.exec(QStringLiteral("CREATE TRIGGER escrita_%1 AFTER %1 ON TARVO_CONTADORES"
                                      " WHEN NEW.NOME = 'CE_MOVIM.LANC' BEGIN INSERT INTO"
                                      " ESCRITAS (VALOR) VALUES (NEW.VALOR); END")
                           .arg(QLatin1String(evento))
                           .toUtf8()
                           .constData());
        }
        {
            LoteProcessamento lote(m.db(), kSemRelogio);
            for (const LancamentoNaoProcessado &l : lista)
                EXPECT_EQ(lote.processa(l, {}, OrigemProcessamento::NFeEntrada).processado,
                          l.LANC != 345 + c.falha);
        }
        QList<int> lancamentos;
        QSqlQuery q = m.db().exec(u"SELECT LANC FROM CE_MOVIM ORDER BY DOC"_s);
        while (q.next())
            lancamentos << q.value(0).toInt();
        EXPECT_EQ(lancamentos, c.lancamentos);
        EXPECT_EQ(m.valor("SELECT VALOR FROM TARVO_CONTADORES WHERE NOME = 'CE_MOVIM.LANC' AND"
                          " CHAVE = '1'")
                      .toInt(),
                  c.lancamentos.back());
        if (!sqlite)
            continue;
        QList<qint64> escritas;
        QSqlQuery e = m.db().exec(u"SELECT VALOR FROM ESCRITAS ORDER BY rowid"_s);
        while (e.next())
            escritas << e.value(0).toLongLong();
        EXPECT_EQ(escritas, c.escritas);
    }
}

// A run that shares one SQLite transaction reads each branch stock row once: the balances read
// when an entry first moves the row are the ones its final write adds to, with no second read
// before the commit. A failed entry ends the transaction, and the next one reads the rows anew.
// (The balances are those of entries posted one by one:
// ARunLeavesTheStockTotalsAveragesAndDatesOfEntriesPostedOneByOne.)
TEST(ProcessamentoNProc, ARunReadsEachBranchStockRowOncePerTransaction)
{
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "each entry keeps its own transaction on PostgreSQL";
    struct Caso {
        int falha;   // the entry whose payable fails (-1: none)
        int leituras; // reads of CE_ESTOQUEFILIAL in the run
    };
    for (const Caso &c : {Caso{-1, 1}, Caso{0, 2}, Caso{1, 2}, Caso{2, 1}}) {
        SCOPED_TRACE(c.falha);
        MundoProcessamento m;
        const QList<LancamentoNaoProcessado> lista = entradasDeUmaExecucao(m, c.falha);
        db::StatementRecorder gravador;
        m.db().setStatementRecorder(&gravador);
        {
            LoteProcessamento lote(m.db(), kSemRelogio);
            for (const LancamentoNaoProcessado &l : lista)
                EXPECT_EQ(lote.processa(l, {}, OrigemProcessamento::NFeEntrada).processado,
                          l.LANC != 345 + c.falha);
        }
        m.db().setStatementRecorder(nullptr);
        int leituras = 0;
        for (const db::RecordedStatement &st : gravador.statements())
            if (st.sql.startsWith(u"SELECT"_s) && st.sql.contains(u"FROM CE_ESTOQUEFILIAL"_s))
                leituras += st.runs;
        EXPECT_EQ(leituras, c.leituras);
    }
}

// A second entry whose purchase values date product 100 back to its own exit date (its purchase
// value is the item's), then its posting forward again to the document's: a run that knew the
// product dated by the first entry dates it again, as entries posted one by one leave it.
TEST(ProcessamentoNProc, ARunDatesAProductAgainAfterAnEntryMovedItsDateBack)
{
    // The first entry's exit date, when it has one: a later date the run held for product 100
    // that the second entry's date set back leaves behind.
    for (const QDate primeira : {QDate(), QDate(2026, 12, 20)}) {
        SCOPED_TRACE(primeira.toString(Qt::ISODate).toStdString());
        const auto entradas = [&](MundoProcessamento &m) {
            m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 5.5 WHERE COD_EMP = 1 AND COD_PROD = 100");
            QList<LancamentoNaoProcessado> lista = entradasSeguidas(m, 2, 345, 9001);
            if (primeira.isValid()) {
                m.exec("UPDATE CE_MOVIM_NPROC SET DT_SAIDA = ? WHERE LANC = 345", {primeira});
                lista[0].DT_SAIDA = primeira;
            }
            lista[1].DT_SAIDA = QDate(2026, 12, 1);
            return lista;
        };
        const auto data100 = [](MundoProcessamento &m) {
            return db::toDate(
                m.valor("SELECT DT_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 100"));
        };
        QStringList umAUm;
        {
            MundoProcessamento m;
            for (const LancamentoNaoProcessado &l : entradas(m))
                ASSERT_TRUE(ProcessaLancamentoNProc(m.db(), l, {}, OrigemProcessamento::NFeEntrada)
                                .processado);
            EXPECT_EQ(data100(m), QDate(2026, 12, 9));
            umAUm = saldosGravados(m);
        }
        MundoProcessamento m;
        {
            LoteProcessamento lote(m.db(), kSemRelogio);
            for (const LancamentoNaoProcessado &l : entradas(m))
                ASSERT_TRUE(lote.processa(l, {}, OrigemProcessamento::NFeEntrada).processado);
        }
        EXPECT_EQ(data100(m), QDate(2026, 12, 9));
        EXPECT_EQ(saldosGravados(m), umAUm);
    }
}

// Purchase values replaced as entries post (ALT_CUSTO_PRODUTO '1', a pricing CFOP): product
// 100 is bought at 5.00 for a book value of 5.50 a unit, then at 6.00 for 5.00 (what the first
// entry left: equal, so unmarked and not replaced), then at 7.00 for 6.00. Each entry of a run
// compares its items with the value the entries before it left, as entries posted one by one do:
// marks, values and earlier values to the last bit, with and without the middle entry failing.
TEST(ProcessamentoNProc, ARunPricesEachEntryAgainstThePurchaseValueTheEntriesBeforeItLeft)
{
    const auto entradas = [](MundoProcessamento &m, int falha) {
        m.exec("UPDATE CE_PARAMETRO SET ALT_CUSTO_PRODUTO = '1', CONS_VRCOMPRA_IGUAL = 'S',"
               " HAB_CUSTOPORFILIAL = 'N'");
        m.exec("UPDATE TCFO SET HAB_PRECIFICACAO = 'S' WHERE COD_EMP = 1 AND COD_FISCAL = '1102'");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 4 WHERE COD_EMP = 1 AND COD_PROD = 100");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 2.5 WHERE COD_EMP = 1 AND COD_PROD = 200");
        const double unitario[3] = {5, 6, 7};
        const double contabil[3] = {55, 50, 60};
        QList<LancamentoNaoProcessado> lista;
        for (int i = 0; i < 3; ++i) {
            EntradaNProc e;
            e.lanc = 345 + i;
            e.doc = 9001 + i;
            m.grava(e);
            m.exec("UPDATE CE_MOVIM_ITEM_NPROC SET VRUNIT = ?, VR_LV_CONTABIL = ? WHERE LANC = ?"
                   " AND ITEM = 1",
                   {unitario[i], contabil[i], e.lanc});
            if (i == falha)
                m.exec("INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO) VALUES"
                       " (1, 10, ?, 'NF')",
                       {e.lanc});
            lista << MundoProcessamento::linha(e);
        }
        return lista;
    };
    for (const int falha : {-1, 1}) {
        SCOPED_TRACE(falha);
        QStringList umAUm;
        {
            MundoProcessamento m;
            for (const LancamentoNaoProcessado &l : entradas(m, falha))
                EXPECT_EQ(ProcessaLancamentoNProc(m.db(), l, {}, OrigemProcessamento::NFeEntrada)
                              .processado,
                          l.LANC != 345 + falha);
            umAUm = saldosGravados(m);
            // Without the failure the second entry found 5.00 and left it; the third replaced it.
            EXPECT_DOUBLE_EQ(m.valor("SELECT VR_COMPRA_ANTERIOR FROM CE_PRODUTOS WHERE COD_EMP ="
                                     " 1 AND COD_PROD = 100")
                                 .toDouble(),
                             5);
        }
        MundoProcessamento m;
        {
            LoteProcessamento lote(m.db(), kSemRelogio);
            for (const LancamentoNaoProcessado &l : entradas(m, falha))
                EXPECT_EQ(lote.processa(l, {}, OrigemProcessamento::NFeEntrada).processado,
                          l.LANC != 345 + falha);
        }
        EXPECT_EQ(saldosGravados(m), umAUm);
    }
}

namespace {

// Each value of the items as read, with its type.
QStringList itensLidos(const std::vector<ItemNProc> &itens)
{
    QStringList lidos;
    for (const ItemNProc &i : itens) {
        QStringList campos;
        for (const QVariant *v : {&i.PRODUTO, &i.QTD, &i.VRUNIT, &i.VR_LV_CONTABIL,
                                  &i.COD_FIL_EST_FISICO, &i.BC_ICMS_ST, &i.VR_ICMS_ST,
                                  &i.VR_ICMS_ORIGINAL, &i.UNID, &i.VR_COMPRA, &i.estoqueDe,
                                  &i.COD_PEDVDA})
            campos << QString::fromLatin1(v->typeName() ? v->typeName() : "invalid") + u'=' +
                          (v->isNull() ? u"null"_s : v->toString());
        lidos << campos.join(u' ');
    }
    return lidos;
}

} // namespace

// An entry's items read with the products a run read before are the items the join with their
// products reads, value for value and type for type: codes with spaces or a leading zero, a
// product under a master and one whose master is 0, products read by an earlier entry, a product
// forgotten after its purchase value changed, and entries naming a product not registered or a
// code that is no product's (a tab or sign before it, past the integers, spaces only).
TEST(ProcessamentoNProc, ARunReadsTheItemsWithTheProductsItReadAsTheJoinReadsThem)
{
    MundoProcessamento m;
    m.exec("UPDATE CE_PRODUTOS SET PROD_MESTRE = 300, VR_COMPRA = 4.25 WHERE COD_EMP = 1 AND"
           " COD_PROD = 200");
    m.exec("UPDATE CE_PRODUTOS SET PROD_MESTRE = 0, VR_COMPRA = 7 WHERE COD_EMP = 1 AND"
           " COD_PROD = 100");
    struct Caso {
        const char *nome;
        QStringList codigos;
        bool esquece100 = false; // product 100's purchase value changes before the read
    };
    const Caso casos[] = {
        {"registered", {u"100"_s, u" 200 "_s}},
        {"read before", {u"200"_s, u"100"_s, u"300"_s}},
        {"changed since", {u"100"_s, u"300"_s}, true},
        {"not registered", {u"100"_s, u"999"_s}},
        {"no number", {u"ABC"_s, u"200"_s}},
        {"leading zero", {u"0100"_s, u"300"_s}},
        {"a tab before", {u"\t100"_s, u"300"_s}},
        {"a sign before", {u"+200"_s}},
        {"past the integers", {u"2147483648"_s}},
        {"a minus", {u"-5"_s, u"100"_s}},
        {"spaces only", {u"   "_s}},
    };
    const auto muda = [&](const Caso &c) {
        if (c.esquece100)
            m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 8.5 WHERE COD_EMP = 1 AND COD_PROD = 100");
    };
    QList<QStringList> daJuncao;
    for (qsizetype k = 0; k < std::ssize(casos); ++k) {
        const Caso &c = casos[k];
        for (qsizetype i = 0; i < c.codigos.size(); ++i)
            m.exec("INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
                   " VR_LV_CONTABIL, COD_PEDVDA) VALUES (1, ?, ?, ?, 2, 1.5, 3, ?)",
                   {int(501 + k), int(i + 1), c.codigos[i],
                    i == 0 ? QVariant(u"42"_s) : QVariant()});
        muda(c);
        daJuncao << itensLidos(LeItensNProc(m.db(), 1, int(501 + k)));
        ASSERT_EQ(daJuncao.back().size(), c.codigos.size());
    }
    m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 7 WHERE COD_EMP = 1 AND COD_PROD = 100");
    ProdutosLidosNoLote lidos(m.db());
    ASSERT_EQ(ProdutosLidosNoLote::de(m.db()), &lidos);
    db::StatementRecorder gravador;
    m.db().setStatementRecorder(&gravador);
    for (qsizetype k = 0; k < std::ssize(casos); ++k) {
        const Caso &c = casos[k];
        SCOPED_TRACE(c.nome);
        muda(c);
        if (c.esquece100)
            lidos.esquece(1, 100);
        EXPECT_EQ(itensLidos(LeItensNProc(m.db(), 1, int(501 + k))), daJuncao[k]);
    }
    m.db().setStatementRecorder(nullptr);
    // A product is read once until it is forgotten (100 twice); the entries with no product to
    // hold for an item are read by the join.
    int produtos = 0;
    int juncoes = 0;
    for (const db::RecordedStatement &st : gravador.statements()) {
        if (st.sql.startsWith(u"SELECT COD_PROD, UNID, VR_COMPRA"_s))
            produtos += st.runs;
        if (st.sql.contains(u" FROM I LEFT JOIN CE_PRODUTOS"_s))
            juncoes += st.runs;
    }
    EXPECT_EQ(produtos, 5);
    EXPECT_EQ(juncoes, 8);
    EXPECT_NE(lidos.produto(1, 200), nullptr);
    EXPECT_EQ(lidos.produto(1, 999), nullptr);
}

// Every column of an entry's items reaches the posted items as the entry holds it, alone and in
// a run: each value, a code as the number the posted column holds, the mark as priced, and NULL
// in the posted columns the entry's items have none of.
TEST(ProcessamentoNProc, EveryColumnOfTheItemsIsPostedAsTheEntryHoldsIt)
{
    for (const bool emExecucao : {false, true}) {
        SCOPED_TRACE(emExecucao);
        MundoProcessamento m;
        const EntradaNProc e;
        m.grava(e);
        const db::TableDef *origem = db::findTable(u"CE_MOVIM_ITEM_NPROC"_s);
        const db::TableDef *destino = db::findTable(u"CE_MOVIM_ITEM"_s);
        ASSERT_TRUE(origem && destino);
        int k = 0;
        for (const db::ColumnDef &c : origem->columns) {
            ++k;
            if (QStringList{u"COD_EMP"_s, u"LANC"_s, u"ITEM"_s, u"PRODUTO"_s, u"COD_PEDVDA"_s,
                            u"FLAG"_s, u"COD_FIL_EST_FISICO"_s, u"QTD"_s, u"VRUNIT"_s,
                            u"VR_LV_CONTABIL"_s}
                    .contains(c.name))
                continue;
            const QVariant valor = c.kind == db::ColumnKind::Numeric ? QVariant(k + 0.25)
                                   : c.kind == db::ColumnKind::Integer
                                       ? QVariant(k)
                                       : QVariant(QString::number(k % 10));
            m.db().exec(u"UPDATE CE_MOVIM_ITEM_NPROC SET %1 = ? WHERE LANC = 345"_s.arg(c.name),
                        {valor});
        }
        m.exec("UPDATE CE_MOVIM_ITEM_NPROC SET COD_PEDVDA = '42' WHERE LANC = 345");
        ResultadoProcessamento r;
        if (emExecucao) {
            LoteProcessamento lote(m.db(), kSemRelogio);
            r = lote.processa(MundoProcessamento::linha(e), {}, OrigemProcessamento::NFeEntrada);
        } else {
            r = processa(m, e);
        }
        ASSERT_TRUE(r.processado) << r.erro.toStdString();
        for (const int item : {1, 2}) {
            SCOPED_TRACE(item);
            QSqlQuery de = m.db().exec(
                u"SELECT * FROM CE_MOVIM_ITEM_NPROC WHERE LANC = 345 AND ITEM = ?"_s, {item});
            QSqlQuery para = m.db().exec(
                u"SELECT * FROM CE_MOVIM_ITEM WHERE LANC = ? AND ITEM = ?"_s,
                {r.lancEstoque, item});
            ASSERT_TRUE(de.next() && para.next());
            for (const db::ColumnDef &c : destino->columns) {
                SCOPED_TRACE(c.name.toStdString());
                const QVariant posto = para.record().value(c.name);
                if (c.name == u"LANC"_s) {
                    EXPECT_EQ(posto.toInt(), r.lancEstoque);
                } else if (c.name == u"COD_PEDVDA"_s) {
                    EXPECT_EQ(posto.toInt(), 42);
                } else if (c.name == u"FLAG"_s) {
                    EXPECT_EQ(posto.toString(), u"A"_s);
                } else if (c.name == u"COD_FIL_EST_FISICO"_s) {
                    EXPECT_EQ(posto.toInt(), 1);
                } else if (origem->column(c.name)) {
                    const QVariant lido = de.record().value(c.name);
                    EXPECT_FALSE(lido.isNull());
                    EXPECT_EQ(posto.toString().trimmed(), lido.toString().trimmed());
                } else {
                    EXPECT_TRUE(posto.isNull()) << posto.toString().toStdString();
                }
            }
        }
    }
}

// The pricing marks a run holds are written at its commit in statements of a few fixed sizes,
// texts the connection keeps prepared from one commit to the next: a shorter list repeats its
// last entry, which marks the same items as entries posted one by one.
TEST(ProcessamentoNProc, ARunMarksItsEntriesWithAFewStatementSizes)
{
    const QList<qsizetype> tamanhos{4, 16, 64, 128, 500};
    const auto marcas = [](MundoProcessamento &m) {
        QStringList out;
        QSqlQuery q = m.db().exec(u"SELECT LANC, ITEM, FLAG FROM CE_MOVIM_ITEM_NPROC WHERE"
                                  " COD_EMP = 1 ORDER BY LANC, ITEM"_s);
        while (q.next())
            out << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' +
                       (q.value(2).isNull() ? u"-"_s : q.value(2).toString().trimmed());
        return out;
    };
    const auto grava = [](MundoProcessamento &m, int n) {
        m.exec("UPDATE CE_PARAMETRO SET ALT_CUSTO_PRODUTO = '0', CONS_VRCOMPRA_IGUAL = 'N'");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 4 WHERE COD_PROD = 100");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 2.5 WHERE COD_PROD = 200");
        const QList<LancamentoNaoProcessado> lista = entradasSeguidas(m, n, 1000, 20000);
        return lista;
    };
    for (const int n : {1, 5, 17, 70}) {
        SCOPED_TRACE(n);
        QStringList umAUm;
        {
            MundoProcessamento m;
            for (const LancamentoNaoProcessado &l : grava(m, n))
                ASSERT_TRUE(ProcessaLancamentoNProc(m.db(), l, {}, OrigemProcessamento::NFeEntrada)
                                .processado);
            umAUm = marcas(m);
        }
        MundoProcessamento m;
        const QList<LancamentoNaoProcessado> lista = grava(m, n);
        db::StatementRecorder gravador;
        m.db().setStatementRecorder(&gravador);
        {
            LoteProcessamento lote(m.db(), kSemRelogio);
            for (const LancamentoNaoProcessado &l : lista)
                ASSERT_TRUE(lote.processa(l, {}, OrigemProcessamento::NFeEntrada).processado);
        }
        m.db().setStatementRecorder(nullptr);
        EXPECT_EQ(marcas(m), umAUm);
        EXPECT_EQ(umAUm.filter(u" A"_s).size(), 2 * n);
        QStringList outrosTamanhos;
        for (const db::RecordedStatement &s : gravador.statements())
            if (s.sql.contains(u"LANC IN ("_s) &&
                s.sql.startsWith(u"UPDATE CE_MOVIM_ITEM_NPROC"_s) &&
                !tamanhos.contains(
                    s.sql.section(u"LANC IN ("_s, 1).section(u')', 0, 0).count(u'?')))
                outrosTamanhos << s.sql;
        EXPECT_TRUE(outrosTamanhos.isEmpty()) << outrosTamanhos.join(u" | "_s).toStdString();
    }
}

TEST(ProcessamentoNProc, ARunAsksWhatNoEntryWritesOnceAndPostsAsEntriesOneByOne)
{
    // Two CFOPs, one pricing and moving stock, one neither, taken turn about by the entries.
    const QStringList cfops{u"1102"_s, u"1403"_s, u"1102"_s, u"1403"_s, u"1102"_s};
    const auto grava = [&cfops](MundoProcessamento &m) {
        m.exec("UPDATE CE_PARAMETRO SET ALT_CUSTO_PRODUTO = '0', CONS_VRCOMPRA_IGUAL = 'S'");
        m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = 5.5 WHERE COD_PROD = 100");
        m.exec("UPDATE TCFO SET HAB_PRECIFICACAO = 'S', MOV_ESTOQUE = 'S' WHERE COD_EMP = 1 AND"
               " COD_FISCAL = '1102'");
        m.exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, HAB_PRECIFICACAO,"
               " MOV_ESTOQUE) VALUES (1, 9902, '1403', 'COMPRA ST', 'E', 'N', 'N')");
        QList<LancamentoNaoProcessado> lista;
        for (qsizetype i = 0; i < cfops.size(); ++i) {
            EntradaNProc e;
            e.lanc = 1000 + int(i);
            e.doc = 20000 + int(i);
            m.grava(e);
            m.exec("UPDATE CE_MOVIM_NPROC SET CFOP = ? WHERE LANC = ?", {cfops[i], e.lanc});
            lista << MundoProcessamento::linha(e);
        }
        return lista;
    };
    const auto estado = [](MundoProcessamento &m) {
        QStringList out;
        for (const char *sql :
             {"SELECT LANC, ITEM, FLAG FROM CE_MOVIM_ITEM_NPROC ORDER BY LANC, ITEM",
              "SELECT COD_PROD, COD_FIL, ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL ORDER BY"
              " COD_PROD, COD_FIL",
              "SELECT COD_PROD, ESTOQUE, EST_FISCAL, VR_COMPRA FROM CE_PRODUTOS ORDER BY COD_PROD",
              "SELECT COD_LANC_ORIG, FISCAL, CFOP FROM CE_MOVIM ORDER BY COD_LANC_ORIG"}) {
            QSqlQuery q = m.db().exec(QString::fromUtf8(sql));
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < q.record().count(); ++c)
                    row << (q.value(c).isNull() ? u"-"_s : q.value(c).toString().trimmed());
                out << row.join(u' ');
            }
        }
        return out;
    };
    QStringList umAUm;
    {
        MundoProcessamento m;
        for (const LancamentoNaoProcessado &l : grava(m))
            ASSERT_TRUE(
                ProcessaLancamentoNProc(m.db(), l, {}, OrigemProcessamento::NFeEntrada).processado);
        umAUm = estado(m);
    }
    MundoProcessamento m;
    const QList<LancamentoNaoProcessado> lista = grava(m);
    db::StatementRecorder gravador;
    m.db().setStatementRecorder(&gravador);
    {
        LoteProcessamento lote(m.db(), kSemRelogio);
        for (const LancamentoNaoProcessado &l : lista)
            ASSERT_TRUE(lote.processa(l, {}, OrigemProcessamento::NFeEntrada).processado);
    }
    m.db().setStatementRecorder(nullptr);
    EXPECT_EQ(estado(m), umAUm);
    // One shared transaction on SQLite; elsewhere each entry asks in its own.
    const bool compartilha = m.db().engine() == db::Engine::Sqlite;
    struct Leitura {
        const char16_t *texto;
        qsizetype noLote;
    };
    for (const Leitura &l : {Leitura{u"FROM CE_PARAMETRO LIMIT", 1},
                             Leitura{u"SELECT HAB_PRECIFICACAO, MOV_ESTOQUE FROM TCFO", 2},
                             Leitura{u"FROM TUSUARIOS_MENU", 1}}) {
        const QString texto = QString::fromUtf16(l.texto);
        qsizetype vezes = 0;
        for (const db::RecordedStatement &s : gravador.statements())
            vezes += s.sql.contains(texto) ? s.runs : 0;
        EXPECT_EQ(vezes, compartilha ? l.noLote : cfops.size()) << texto.toStdString();
    }

    // What a run learnt of the right ends with its transaction: the next run asks again.
    EntradaNProc outra;
    outra.lanc = 2000;
    outra.doc = 30000;
    m.grava(outra);
    EntradaNProc mais = outra;
    mais.lanc = 2001;
    mais.doc = 30001;
    m.grava(mais);
    m.exec("UPDATE TUSUARIOS_MENU SET ALTERAR = 'N' WHERE ITEM = 3");
    {
        LoteProcessamento lote(m.db(), kSemRelogio);
        for (const EntradaNProc &e : {outra, mais})
            EXPECT_THROW(
                lote.processa(MundoProcessamento::linha(e), {}, OrigemProcessamento::NFeEntrada),
                Error);
    }
    EXPECT_EQ(
        m.valor("SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE LANC >= 2000 AND FLAG = '0'").toInt(),
        2);
    m.exec("UPDATE TUSUARIOS_MENU SET ALTERAR = 'S' WHERE ITEM = 3");
    {
        LoteProcessamento lote(m.db(), kSemRelogio);
        for (const EntradaNProc &e : {outra, mais})
            EXPECT_TRUE(
                lote.processa(MundoProcessamento::linha(e), {}, OrigemProcessamento::NFeEntrada)
                    .processado);
    }
    EXPECT_EQ(m.conta("CE_MOVIM"), cfops.size() + 2);
}
