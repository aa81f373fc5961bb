// The statement-plan guard of processing an unprocessed entry: an entry of 50 items (and one of
// 20, whose few products' totals SQLite writes by their keys; and one of 50 posted by a run,
// which writes the totals it held at its end) posted into stock with its payable over a
// catalogue of 20,000 products, every statement recorded. It
// fails when a statement's plan reads a big table whole, or when one runs once per item apart
// from the stock routine's own statements, which move one product each, and each product's
// average taxes; and when the entry's items with their products are read more than once (the
// purchase values and the posting share one read; a run reads the products apart, once).

#include "framework/db/dataset.h"
#include "framework/testing/statement_plans.h"
#include "receipt/entrada/lanc_nproc.h"
#include "receipt/entrada/processamento_nproc.h"
#include "receipt/entrada/processamento_nproc_routines.h"
#include "receipt/tests/documento_nfe_grande.h"
#include "receipt/tests/processamento_nproc_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// The stock routine (stock/stock_routines.h) moves one product per call.
const char *const kPorItemJustificados[] = {
    "SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE",
    "UPDATE CE_PRODUTOS SET ESTOQUE = COALESCE(ESTOQUE, 0) + ?",
    "SELECT SEQ_MOVIMENTO, ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL",
    "INSERT INTO CE_ESTOQUEFILIAL",
    "UPDATE CE_ESTOQUEFILIAL SET",
    // Each product's own average taxes after the entry.
    "UPDATE CE_PRODUTOS SET VR_MEDIO_BASE_ST = ?",
};

bool justificado(const QString &sql)
{
    for (const char *e : kPorItemJustificados)
        if (sql.contains(QString::fromLatin1(e)))
            return true;
    return false;
}

// `emExecucao`: posted as a run posts it, whose shared transaction holds the products' totals
// and writes them at its end (SQLite).
void guardaProcessamento(int itens, bool emExecucao = false)
{
    MundoProcessamento m;
    m.exec("DELETE FROM CE_PRODUTOS");
    SemeiaCatalogoEntrada(m.db(), 20000, 0);
    m.exec("UPDATE CE_PRODUTOS SET CODBARRAS = CAST(COD_PROD AS VARCHAR(25))");
    m.exec("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
           " VALUES (1, 1, 19999, 1, 1), (1, 2, 20000, 1, 1)");
    m.exec("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
           " (1, 1, 1, 'NF', '1', 20)");
    m.exec("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA) VALUES"
           " (1, 1, 1, 'NF', '1', 1)");
    const EntradaNProc e;
    m.grava(e);
    m.exec("DELETE FROM CE_MOVIM_ITEM_NPROC");
    for (int i = 1; i <= itens; ++i)
        m.exec("INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
               " VR_LV_CONTABIL) VALUES (1, 345, ?, ?, 2, 1.5, 3)",
               {i, QString::number(i)});

    db::StatementRecorder gravador;
    m.db().setStatementRecorder(&gravador);
    ResultadoProcessamento r;
    if (emExecucao) {
        LoteProcessamento lote(m.db(), kSemRelogio);
        r = lote.processa(MundoProcessamento::linha(e), {}, OrigemProcessamento::NFeEntrada);
        lote.conclui();
    } else {
        r = ProcessaLancamentoNProc(m.db(), MundoProcessamento::linha(e), {},
                                    OrigemProcessamento::NFeEntrada);
    }
    m.db().setStatementRecorder(nullptr);
    ASSERT_TRUE(r.processado) << r.erro.toStdString();
    EXPECT_EQ(m.valor("SELECT COUNT(*) FROM CE_MOVIM_ITEM").toInt(), itens);

    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(m.db(), gravador.statements()));
    int leiturasDosItens = 0;
    int leiturasDosProdutos = 0;
    for (const db::RecordedStatement &c : gravador.statements()) {
        if (c.sql.contains(u"SELECT I.PRODUTO, "_s) &&
            c.sql.contains(u" FROM CE_MOVIM_ITEM_NPROC "_s))
            leiturasDosItens += c.runs;
        if (c.sql.startsWith(u"SELECT COD_PROD, UNID, VR_COMPRA"_s))
            leiturasDosProdutos += c.runs;
    }
    EXPECT_EQ(leiturasDosItens, 1);
    // A run that shares one transaction (SQLite) reads the items' products apart from them, by
    // their keys, in one statement.
    EXPECT_EQ(leiturasDosProdutos, emExecucao && m.db().engine() == db::Engine::Sqlite ? 1 : 0);
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), itens)) {
        if (justificado(c.sql))
            continue;
        ADD_FAILURE() << "runs " << c.runs << " times for " << itens << " items\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
    }
}

} // namespace

TEST(GuardaPlanosProcessamentoNProc, FiftyItemsReadNoBigTableWholeAndLittlePerItem)
{
    guardaProcessamento(50);
}

TEST(GuardaPlanosProcessamentoNProc, TwentyItemsReadNoBigTableWholeAndLittlePerItem)
{
    guardaProcessamento(20);
}

TEST(GuardaPlanosProcessamentoNProc, FiftyItemsOfARunReadNoBigTableWholeAndLittlePerItem)
{
    guardaProcessamento(50, true);
}

// A new company's first entries: a catalogue of a few hundred products, never analysed, where
// PostgreSQL takes the company's products (and a branch's rows) for a row or two. The entry's
// items with their products' purchase values, the company's or a branch's, are read by the
// products' keys, not through an index led by the company (and branch) with every product
// checked against each item.
TEST(GuardaPlanosProcessamentoNProc, TheItemsOfASmallCatalogueReadTheirProductsByTheKeys)
{
    MundoProcessamento m;
    m.exec("DELETE FROM CE_PRODUTOS");
    SemeiaCatalogoEntrada(m.db(), 300, 0);
    m.exec("UPDATE CE_PRODUTOS SET VR_COMPRA = COD_PROD");
    for (int filial = 1; filial <= 2; ++filial)
        m.exec("INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA)"
               " SELECT COD_EMP, ?, COD_PROD, COD_PROD + ? FROM CE_PRODUTOS",
               {filial, filial * 1000});
    const EntradaNProc e;
    m.grava(e);
    m.exec("DELETE FROM CE_MOVIM_ITEM_NPROC");
    constexpr int itens = 20;
    for (int i = 1; i <= itens; ++i)
        m.exec("INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
               " VR_LV_CONTABIL) VALUES (1, 345, ?, ?, 2, 1.5, 3)",
               {i, QString::number(i * 13)});

    const struct {
        const char *nome;
        std::optional<int> filial;
        int acrescimo; // VR_COMPRA over the product's code
    } casos[] = {{"the company's purchase values", std::nullopt, 0},
                 {"branch 2's purchase values", 2, 2000}};
    for (const auto &caso : casos) {
        db::StatementRecorder gravador;
        m.db().setStatementRecorder(&gravador);
        const std::vector<ItemNProc> lidos = LeItensNProc(m.db(), 1, e.lanc, caso.filial);
        m.db().setStatementRecorder(nullptr);
        ASSERT_EQ(lidos.size(), size_t(itens)) << caso.nome;
        for (int i = 1; i <= itens; ++i) {
            EXPECT_EQ(db::toInt(lidos[size_t(i - 1)].estoqueDe), i * 13) << caso.nome;
            EXPECT_EQ(db::toInt(lidos[size_t(i - 1)].VR_COMPRA), i * 13 + caso.acrescimo)
                << caso.nome;
        }
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(m.db(), gravador.statements(),
                                                    {u"CE_PRODUTOS"_s, u"CE_PRODUTOS_FILIAL"_s}),
            caso.nome);
    }
    // The entry's items as the list of unprocessed entries shows them.
    db::StatementRecorder gravador;
    m.db().setStatementRecorder(&gravador);
    db::Dataset lista(m.db());
    AbreItensLancNProc(lista, 1, e.lanc);
    m.db().setStatementRecorder(nullptr);
    EXPECT_EQ(lista.RecordCount(), itens);
    EXPECT_EQ(lista.FieldByName(u"DESC_PROD"_s).AsString(), u"PRODUTO 00013"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(m.db(), gravador.statements(), {u"CE_PRODUTOS"_s}),
        "the entry's items listed");
}
