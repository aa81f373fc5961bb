/*
 * Exercises manual stock entries and exits against a test database, from the first save through
 * processing, search and deletion. Each fixture seeds company 1 afresh, so numbering starts at 1
 * and branch 1 holds 10 units of product 10. The helpers build a transaction in memory,
 * SalvaTransacao writes it and, when the options ask, moves the stock and marks it processed, and
 * the checks then read the tables back. Container items take a second road, through a list that
 * becomes a receivable bearing the transaction's number. The closing test sets two workstations on
 * the same transactions and checks the totals they leave.
 */
#include "stock/manual_entry_exit.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 and 2; product 10 (10 physical, 4 fiscal in branch 1), 20 and 30 are
// containers (unit CX) priced 2.50 and 5.00 in a price list and bought at 1.00 and 3.00.
// User 7 holds every right of both routines in company 1; user 8 holds none.
void seed(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'LOJA DOIS'), (2, 1, 'OUTRA')"_s);
    // The totals of 10 and 4 are repeated in the branch row inserted next, so product and branch
    // start in agreement. Change one and the other has to follow.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL,"
            " VR_COMPRA, FATORUN, FATOR, PE_UNID, PE_QTD, PROCODBAR) VALUES"
            " (1, 10, 'ARROZ', 'UN', 10, 4, 7, 'FD', 6, 'CX', 12, '789'),"
            " (1, 20, 'GARRAFA 600', 'CX', 0, 0, 1, NULL, NULL, NULL, NULL, NULL),"
            " (1, 30, 'ENGRADADO', 'CX', 0, 0, 3, NULL, NULL, NULL, NULL, NULL)"_s);
    // Products 20 and 30 get no branch row, so the re-save test that processes ten units of
    // product 20 also covers an entry of a product the branch has not held before.
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
            " QTD_EMPENHO) VALUES (1, 1, 10, 10, 4, 0)"_s);
    db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, VASILHAME) VALUES"
            " (1, 'UN', 'UNIDADE', 'N'), (1, 'CX', 'CAIXA', 'S')"_s);
    // The list prices differ from the purchase prices (2.50 against 1.00, 5.00 against 3.00), so
    // an expected value shows which of the two the calculation took.
    db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
            " (1, '1', 20, 2.5), (1, '1', 30, 5)"_s);
    // 'V' values containers at the price list; one test switches it to 'A' for the purchase price.
    // Document type VAS, payment 3 and seller 9 are the values the receivable test expects to find
    // in the title.
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO, VASILHAME_CR_TIPO_DOC,"
            " VASILHAME_CR_TIPO_CALCULO, VASILHAME_CR_COD_PAGTO, VASILHAME_CR_COD_VENDEDOR)"
            " VALUES (0, 'N', 'VAS', 'V', 3, 9)"_s);
    // The rights are rows per menu item: the rights test withdraws ALTERAR from item 2 and an exit
    // is then refused. User 8 has no row at all, and that absence is what refuses him.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 11, 1, 'S', 'S', 'S'),"
            " (1, 7, 'Estoques', 11, 2, 'S', 'S', 'S')"_s);
}

// The database member comes first and registers the schemas as it is built, so the tables exist
// when the constructor body seeds them. The user is a plain value that tests copy and change to
// get another user or a narrower view.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema,
                    receivables::registerReceivablesSchema, sales::registerSalesSchema,
                    inventory::registerInventorySchema, registerStockSchema}};
    UsuarioTransacao user;
    Fixture()
    {
        seed(t.db());
        user.company = 1;
        user.userCode = 7;
        user.apelido = u"MARIA"_s;
        user.nome = u"MARIA DA SILVA"_s;
    }
    db::Database &db() { return t.db(); }
};

// The item number is left unset because the save numbers the items by their place in the list: the
// first test reads back 1 and 2. The container flag defaults to 'N', so an item enters the
// receivable only when a test asks for it.
ItemTransacaoAvulsa item(int product, double quantity, const char *unit = "UN",
                         const char *container = "N")
{
    ItemTransacaoAvulsa i;
    i.codProd = product;
    i.descricao = u"PRODUTO "_s + QString::number(product);
    i.qtd = quantity;
    i.unid = QString::fromLatin1(unit);
    i.geraCrVasilhame = QString::fromLatin1(container);
    return i;
}

// The number is not set here: SalvaTransacao assigns it and writes it back into the object, and a
// refused first save leaves it at 0. Stock kind 2 moves both the physical and the fiscal stock.
// Both dates fall on 17 December 2026, which matters to the closed-month test, where data changes
// and dtDoc stays.
TransacaoAvulsa transaction(TipoTransacaoAvulsa kind, QList<ItemTransacaoAvulsa> items)
{
    TransacaoAvulsa t;
    t.branch = 1;
    t.tipo = kind;
    t.data = QDateTime(QDate(2026, 12, 17), QTime(0, 0));
    t.dtDoc = QDateTime(QDate(2026, 12, 17), QTime(9, 30));
    t.observacao = u"ACERTO"_s;
    t.tipoEstoque = u"2"_s;
    t.itens = std::move(items);
    return t;
}

// The column name is joined into the SQL because a name cannot be a bound parameter, so callers
// pass literals. Company 1 and branch 1 are fixed: a movement in branch 2 would not show here.
double branchStock(db::Database &db, int product, const char *column = "ESTOQUE")
{
    return db
        .scalar(u"SELECT "_s + QString::fromLatin1(column) +
                    u" FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1 AND COD_PROD = ?"_s,
                {product})
        .toDouble();
}

int count(db::Database &db, const QString &sql)
{
    return db.scalar(sql).toInt();
}

} // namespace

TEST(ManualEntryExit, SavesLoadsAltersAndDeletesWithItemsByCompanyAndNumber)
{
    Fixture f;
    TransacaoAvulsa t = transaction(TipoTransacaoAvulsa::Entrada, {item(10, 5), item(20, 2)});
    // Empty options save without processing, so the status read back below is 0 and the
    // transaction can still be altered and deleted.
    const int number = SalvaTransacao(f.db(), t, f.user, {});
    EXPECT_EQ(number, 1);
    EXPECT_EQ(t.codLanc, 1);

    // Another company's transaction with the same number and items never mixes in.
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, CE_STATUS)"
                " VALUES (2, 1, 1, 'E', '0')"_s);
    // Product 99 would turn up as an extra item if the items were read by number without the
    // company, and the size check of 2 below would fail.
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, QTD)"
                " VALUES (2, 1, 1, 99, 1)"_s);

    TransacaoAvulsa loaded = CarregaTransacao(f.db(), 1, number);
    EXPECT_EQ(loaded.branch, 1);
    EXPECT_EQ(loaded.tipo, TipoTransacaoAvulsa::Entrada);
    EXPECT_EQ(loaded.status, u"0"_s);
    EXPECT_EQ(loaded.tipoEstoque, u"2"_s);
    EXPECT_EQ(loaded.observacao, u"ACERTO"_s);
    EXPECT_EQ(loaded.usuCriacao, u"MARIA"_s);
    EXPECT_TRUE(loaded.dataCriacao.isValid());
    EXPECT_EQ(loaded.data.date(), QDate(2026, 12, 17));
    ASSERT_EQ(loaded.itens.size(), 2);
    EXPECT_EQ(loaded.itens.at(0).item, 1);
    EXPECT_EQ(loaded.itens.at(0).codProd, 10);
    EXPECT_DOUBLE_EQ(loaded.itens.at(0).qtd, 5);
    EXPECT_EQ(loaded.itens.at(1).item, 2);
    EXPECT_EQ(loaded.itens.at(1).codProd, 20);

    // The same items read by the other road, through a dataset turned back into a list; both roads
    // have to give the same order.
    db::Dataset items(f.db());
    CarregaItens(items, 1, number);
    EXPECT_EQ(items.RecordCount(), 2);
    EXPECT_EQ(ItensDoDataset(items).at(1).codProd, 20);

    // Altering replaces the items and stamps the change.
    loaded.itens = {item(10, 8)};
    loaded.observacao = u"CORRIGIDO"_s;
    // The object was loaded with its number, so this save alters transaction 1 instead of taking
    // number 2. Two items become one: old rows left behind would break the size check.
    EXPECT_EQ(SalvaTransacao(f.db(), loaded, f.user, {}), number);
    const TransacaoAvulsa altered = CarregaTransacao(f.db(), 1, number);
    ASSERT_EQ(altered.itens.size(), 1);
    EXPECT_DOUBLE_EQ(altered.itens.at(0).qtd, 8);
    EXPECT_EQ(altered.observacao, u"CORRIGIDO"_s);
    EXPECT_EQ(altered.usuAlteracao, u"MARIA"_s);
    EXPECT_TRUE(altered.dataAlteracao.isValid());

    // Deleting takes the items with the header, and only this company's.
    ExcluiTransacao(f.db(), 1, number, TipoTransacaoAvulsa::Entrada, f.user);
    EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = 1"_s), 0);
    EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 1"_s),
              0);
    // The other company's item shares number 1, so a delete by number alone would bring this count
    // to 0.
    EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 2"_s),
              1);
}

// Items read from a dataset lacking a column fail naming it instead of saving empty units or
// zero quantities.
TEST(ManualEntryExit, ItemsOfADatasetWithoutAColumnFailNamingIt)
{
    Fixture f;
    TransacaoAvulsa t = transaction(TipoTransacaoAvulsa::Entrada, {item(10, 5)});
    const int number = SalvaTransacao(f.db(), t, f.user, {});
    db::Dataset items(f.db());
    // The column list leaves out GERA_CR_VASILHAME alone, so the name in the error can be checked
    // exactly.
    items.setSql(u"SELECT ITEM, COD_PROD, DESCRICAO, QTD, UNID, UNID_FATOR, FATOR, UNID_PE,"
                 " FATOR_PE, EAN FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 1 AND COD_LANC = ?"_s);
    items.setParams({number});
    items.Open();
    try {
        ItensDoDataset(items);
        // FAIL() records the failure and returns from the test; it throws nothing the handler
        // below could take for the expected error.
        FAIL() << "read";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"GERA_CR_VASILHAME"_s)) << e.message().toStdString();
    }
    // The conversion has to leave the dataset's controls enabled even when it ends in an
    // exception, or anything bound to the dataset would stay frozen after the error.
    EXPECT_FALSE(items.ControlsDisabled());
}

TEST(ManualEntryExit, EntriesAndExitsOfACompanyShareOneNumbering)
{
    Fixture f;
    TransacaoAvulsa entry = transaction(TipoTransacaoAvulsa::Entrada, {item(10, 1)});
    TransacaoAvulsa exit = transaction(TipoTransacaoAvulsa::Saida, {item(10, 1)});
    // A number taken by a count transaction is never given again.
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, CE_STATUS)"
                " VALUES (1, 2, 4, 'C', '0')"_s);
    // The highest number in company 1 is 4, held by another kind in another branch, and the entry
    // still gets 5 and the exit 6. Number and company together therefore identify a transaction,
    // which the item rows rely on, as they carry no kind or branch.
    EXPECT_EQ(SalvaTransacao(f.db(), entry, f.user, {}), 5);
    EXPECT_EQ(SalvaTransacao(f.db(), exit, f.user, {}), 6);
}

// One way of processing three units of product 10, with the stock expected afterwards. The history
// is the text before the number, kept in UTF-8 for its accents.
struct ProcessingCase {
    TipoTransacaoAvulsa kind;
    const char *stockKind;
    double physical; // branch 1 afterwards (10 physical, 4 fiscal before)
    double fiscal;
    const char *history;
};

class ManualEntryExitProcessing : public ::testing::TestWithParam<ProcessingCase> {};

TEST_P(ManualEntryExitProcessing, MovesEveryItemAndMarksTheTransactionProcessed)
{
    const ProcessingCase c = GetParam();
    Fixture f;
    TransacaoAvulsa t = transaction(c.kind, {item(10, 3)});
    t.tipoEstoque = QString::fromLatin1(c.stockKind);
    OpcoesSalvar options;
    // Saves and processes in a single call: the transaction has no number yet, and the history
    // checked below already carries the one it was given.
    options.processar = true;
    const int number = SalvaTransacao(f.db(), t, f.user, options);

    EXPECT_DOUBLE_EQ(branchStock(f.db(), 10), c.physical);
    EXPECT_DOUBLE_EQ(branchStock(f.db(), 10, "EST_FISCAL"), c.fiscal);
    const TransacaoAvulsa processed = CarregaTransacao(f.db(), 1, number);
    EXPECT_TRUE(processed.processada());
    EXPECT_EQ(processed.responsavel, u"MARIA DA SILVA"_s);
    EXPECT_TRUE(processed.dtProcesso.isValid());
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = 10"_s)
                  .toString(),
              QString::fromUtf8(c.history) + QString::number(number));

    // A processed transaction can be neither saved again nor deleted.
    EXPECT_THROW(SalvaTransacao(f.db(), t, f.user, {}), TransacaoAvulsaError);
    try {
        ExcluiTransacao(f.db(), 1, number, c.kind, f.user);
        FAIL() << "a processed transaction was deleted";
    } catch (const Error &e) {
        // The message opens with the user's apelido, not the full name, and its trailing space is
        // part of the text compared.
        EXPECT_EQ(e.message(), u"MARIA, exclusão não permitida. Transação já foi processada. "_s);
    }
}

// The stock kind picks the balances that move: 0 the physical, 1 the fiscal, 2 both. An entry of 3
// with kind 0 gives 10 + 3 = 13 and leaves the fiscal at 4; an exit of 3 with kind 1 leaves the
// physical at 10 and gives 4 - 3 = 1.
INSTANTIATE_TEST_SUITE_P(
    EntryAndExit, ManualEntryExitProcessing,
    ::testing::Values(
        ProcessingCase{TipoTransacaoAvulsa::Entrada, "2", 13, 7, "Transação Entrada : "},
        ProcessingCase{TipoTransacaoAvulsa::Saida, "2", 7, 1, "Transação Saída : "},
        ProcessingCase{TipoTransacaoAvulsa::Entrada, "0", 13, 4, "Transação Entrada : "},
        ProcessingCase{TipoTransacaoAvulsa::Saida, "1", 10, 1, "Transação Saída : "}));

TEST(ManualEntryExit, EveryContainerItemEntersTheReceivableAndAReSaveReplacesIt)
{
    Fixture f;
    const ParametrosVasilhame params = LeParametrosVasilhame(f.db());
    EXPECT_EQ(params.tipoDoc, u"VAS"_s);
    TransacaoAvulsa t = transaction(TipoTransacaoAvulsa::Entrada,
                                    {item(10, 1), item(20, 10, "CX", "S"), item(30, 4, "CX", "S")});
    // Product 10 is no container and stays out, hence two entries. Their value is 10 x 2.50 + 4 x
    // 5.00 = 45.00, and the list gives it as a negative amount, which passes unchanged to the
    // title and its instalment.
    ListaVasilhames containers = ListaVasilhamesDosItens(f.db(), 1, t.itens, params);
    EXPECT_EQ(containers.entradas().size(), 2);
    EXPECT_DOUBLE_EQ(containers.Valor(), -45.00);

    OpcoesSalvar options;
    // The options hold a pointer to the list, so the list has to outlive the save. Processing is
    // left off here: a plain save already writes the receivable.
    options.vasilhames = &containers;
    options.codCli = 55;
    const int number = SalvaTransacao(f.db(), t, f.user, options);

    QSqlQuery title = f.db().exec(u"SELECT VALOR, COD_CLI, COD_PAGTO, COD_VEND, SITUACAO, BOLETO,"
                                  " USUARIO_INC, COD_DIV FROM CR_TITULO WHERE COD_EMP = 1"
                                  " AND TITULO = ? AND TIPO = 'VAS'"_s,
                                  {number});
    ASSERT_TRUE(title.next());
    EXPECT_DOUBLE_EQ(title.value(0).toDouble(), -45.00);
    EXPECT_EQ(title.value(1).toInt(), 55);
    EXPECT_EQ(title.value(2).toInt(), 3);
    EXPECT_EQ(title.value(3).toInt(), 9);
    EXPECT_EQ(title.value(4).toString(), u"A"_s);
    EXPECT_EQ(title.value(5).toString(), u"N"_s);
    EXPECT_EQ(title.value(6).toString(), u"MARIA"_s);
    EXPECT_EQ(title.value(7).toInt(), 1);
    // The query stopped on its first row and is still active; finish() releases it before further
    // statements run on the connection.
    title.finish();
    QSqlQuery instalment = f.db().exec(u"SELECT PARCELA, VR_PAR, SITUACAO, DT_VECTO FROM"
                                       " CR_PARCELAS WHERE COD_EMP = 1 AND TITULO = ?"_s,
                                       {number});
    ASSERT_TRUE(instalment.next());
    EXPECT_EQ(instalment.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(instalment.value(1).toDouble(), -45.00);
    EXPECT_EQ(instalment.value(2).toString(), u"A"_s);
    EXPECT_EQ(db::toDate(instalment.value(3)), QDate(2026, 12, 17));
    EXPECT_FALSE(instalment.next());

    const SituacaoCRVasilhame state = CarregaSituacaoCRVasilhame(f.db(), 1, 1, number, params);
    EXPECT_TRUE(state.existe);
    EXPECT_FALSE(state.baixado);
    EXPECT_EQ(state.codCli, 55);

    // Saved again with fewer containers and processed: one title, one instalment, new value.
    TransacaoAvulsa again = CarregaTransacao(f.db(), 1, number);
    // Drops product 30, which leaves 10 x 2.50 = 25.00 to receive.
    again.itens.removeLast();
    ListaVasilhames fewer = ListaVasilhamesDosItens(f.db(), 1, again.itens, params);
    options.vasilhames = &fewer;
    // Tells the save that the title is already there, so it is replaced. Where a title holds the
    // key and this is not set, as in the failed-processing test below, the receivable ends in an
    // error.
    options.crExiste = state.existe;
    options.processar = true;
    SalvaTransacao(f.db(), again, f.user, options);
    EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CR_TITULO"_s), 1);
    EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CR_PARCELAS"_s), 1);
    EXPECT_DOUBLE_EQ(f.db().scalar(u"SELECT VR_PAR FROM CR_PARCELAS"_s).toDouble(), -25.00);

    // A title saved with status A reads as open above; P makes it read as settled.
    f.db().exec(u"UPDATE CR_TITULO SET SITUACAO = 'P'"_s);
    EXPECT_TRUE(CarregaSituacaoCRVasilhame(f.db(), 1, 1, number, params).baixado);
}

TEST(ManualEntryExit, ContainersValuedAtThePurchasePriceWhenTheParameterSaysSo)
{
    Fixture f;
    f.db().exec(u"UPDATE CE_PARAMETRO SET VASILHAME_CR_TIPO_CALCULO = 'A'"_s);
    const ParametrosVasilhame params = LeParametrosVasilhame(f.db());
    // Product 30 costs 3.00 to buy and 5.00 in the price list, so 3.0 shows that the parameter was
    // followed.
    EXPECT_DOUBLE_EQ(ValorUnitarioVasilhame(f.db(), 1, 30, params), 3.0);
    ListaVasilhames list;
    list.Adiciona(30, 4, 3.0);
    list.Adiciona(30, 2, 3.0); // replaces the product's entry
    list.Adiciona(20, 0.3333, 1.0001);
    EXPECT_EQ(list.entradas().size(), 2);
    // The second entry of product 30 replaces the first, so the sum is 2 x 3.00 + 0.3333 x 1.0001
    // = 6.3333, rounded to cents and negated. Adding the quantities up instead would give -18.33.
    EXPECT_DOUBLE_EQ(list.Valor(), -6.33);
    list.Remove(30);
    list.Remove(20);
    EXPECT_TRUE(list.isEmpty());
}

TEST(ManualEntryExit, AFailedProcessingRollsBackMovementsAndMarkButKeepsTheSave)
{
    Fixture f;
    const ParametrosVasilhame params = LeParametrosVasilhame(f.db());
    TransacaoAvulsa t =
        transaction(TipoTransacaoAvulsa::Entrada, {item(10, 3), item(20, 10, "CX", "S")});
    ListaVasilhames containers = ListaVasilhamesDosItens(f.db(), 1, t.itens, params);
    // A title already holding the key makes the receivable fail after the movements.
    f.db().exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VALOR)"
                " VALUES (1, 1, 1, 'VAS', '', 1)"_s);
    OpcoesSalvar options;
    options.vasilhames = &containers;
    options.codCli = 55;
    options.processar = true;
    try {
        SalvaTransacao(f.db(), t, f.user, options);
        FAIL() << "processing did not fail";
    } catch (const TransacaoAvulsaError &e) {
        // The flag tells the caller that the save stood and only the processing was undone, so the
        // same object, now numbered 1, can be processed later instead of being entered again.
        EXPECT_TRUE(e.transacaoSalva());
        EXPECT_TRUE(e.message().startsWith(u"Erro ao gerar o contas a receber do vasilhame."_s));
    }
    EXPECT_EQ(t.codLanc, 1);
    // The object in memory has to match the database: marked as processed, it would misreport a
    // transaction whose movements were rolled back.
    EXPECT_FALSE(t.processada());
    EXPECT_DOUBLE_EQ(branchStock(f.db(), 10), 10);
    EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s), 0);
    const TransacaoAvulsa saved = CarregaTransacao(f.db(), 1, 1);
    EXPECT_EQ(saved.status, u"0"_s);
    EXPECT_EQ(saved.itens.size(), 2);
    EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CR_PARCELAS"_s), 0);
}

TEST(ManualEntryExit, TheRightsAreCheckedAgainWhereTheDataIsWritten)
{
    Fixture f;
    UsuarioTransacao stranger = f.user;
    stranger.userCode = 8;
    TransacaoAvulsa t = transaction(TipoTransacaoAvulsa::Saida, {item(10, 1)});
    // A refusal for lack of rights comes before a number is taken: the object keeps 0 and no
    // header is written.
    EXPECT_THROW(SalvaTransacao(f.db(), t, stranger, {}), Error);
    EXPECT_EQ(t.codLanc, 0);
    EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s), 0);

    const int number = SalvaTransacao(f.db(), t, f.user, {});
    OpcoesSalvar process;
    process.processar = true;
    // Item 2 loses the right to alter but keeps the right to include, so the user who just saved
    // the exit is refused when he saves it again to process it.
    f.db().exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N' WHERE ITEM = 2"_s);
    EXPECT_THROW(SalvaTransacao(f.db(), t, f.user, process), Error);
    EXPECT_FALSE(CarregaTransacao(f.db(), 1, number).processada());
    EXPECT_THROW(ExcluiTransacao(f.db(), 1, number, TipoTransacaoAvulsa::Saida, stranger), Error);
}

// A month whose average-cost closing is closed for the branch takes no transaction on any road,
// neither saved nor processed, and nothing is written; another branch, another company, a
// month still open and the next month are not held back.
TEST(ManualEntryExit, AClosedMonthRefusesTheSaveAndTheProcessingInTheRule)
{
    Fixture f;
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
                " VALUES (1, 1, 12, 2026, 'Fechado'), (1, 1, 11, 2026, 'Aberto'),"
                " (1, 2, 10, 2026, 'Fechado'), (2, 1, 9, 2026, 'Fechado')"_s);
    // Packs both counts into one number, headers in the thousands and movements below, so that one
    // comparison notices either. One processed transaction adds 1001. It holds while there are
    // fewer than 1000 movements.
    const auto quantos = [&] {
        return count(f.db(), u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s) * 1000 +
               count(f.db(), u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s);
    };
    struct Case {
        const char *name;
        int branch;
        QDate date;
        bool processar;
        QString message; // empty: saved
    } cases[] = {
        {"closed month, save", 1, QDate(2026, 12, 17), false,
         u"MARIA, período do lançamento com status FECHADO!\rInserção não permitida."_s},
        {"closed month, save and process", 1, QDate(2026, 12, 1), true,
         u"MARIA, período do lançamento com status FECHADO!\rProcessamento não permitido."_s},
        {"open month", 1, QDate(2026, 11, 30), false, {}},
        {"the next month", 1, QDate(2027, 1, 1), true, {}},
        {"another branch's closed month", 1, QDate(2026, 10, 5), false, {}},
        {"another company's closed month", 1, QDate(2026, 9, 5), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TransacaoAvulsa t = transaction(TipoTransacaoAvulsa::Entrada, {item(10, 1)});
        t.branch = c.branch;
        // Only data moves; dtDoc stays on 17 December, inside the closed month. The open cases are
        // saved all the same, so the month is judged by data.
        t.data = c.date.startOfDay();
        OpcoesSalvar opcoes;
        opcoes.processar = c.processar;
        const int antes = quantos();
        QString message;
        try {
            SalvaTransacao(f.db(), t, f.user, opcoes);
        } catch (const TransacaoAvulsaError &e) {
            message = e.message();
            // Unlike a failure during processing, a closed month refuses the whole call, even with
            // processing asked for, so nothing has been saved.
            EXPECT_FALSE(e.transacaoSalva());
        }
        EXPECT_EQ(message, c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(quantos(), antes);
            EXPECT_EQ(t.codLanc, 0);
        } else {
            EXPECT_GT(quantos(), antes);
        }
    }
    // A transaction saved while its month was open is not processed once the month closed.
    TransacaoAvulsa t = transaction(TipoTransacaoAvulsa::Entrada, {item(10, 1)});
    t.data = QDate(2026, 11, 3).startOfDay();
    const int number = SalvaTransacao(f.db(), t, f.user, {});
    // The month closes between the save and the processing, so the earlier check cannot be relied
    // on: SalvaTransacao has to look at the closing again.
    f.db().exec(u"UPDATE NF_FECHTO_CUSTOMEDIO SET STATUS_FECHADO = 'Fechado' WHERE MES = 11"_s);
    OpcoesSalvar process;
    process.processar = true;
    EXPECT_THROW(SalvaTransacao(f.db(), t, f.user, process), TransacaoAvulsaError);
    EXPECT_FALSE(CarregaTransacao(f.db(), 1, number).processada());
}

TEST(ManualEntryExit, SearchesTheKindOfTheCurrentCompanyByNumberOrBranch)
{
    Fixture f;
    // Gives numbers 1, 2 and 3 to branches 1, 2 and 1, so a search by branch 1 has to skip the one
    // in the middle.
    for (int branch : {1, 2, 1}) {
        TransacaoAvulsa t = transaction(TipoTransacaoAvulsa::Entrada, {item(10, 1)});
        t.branch = branch;
        SalvaTransacao(f.db(), t, f.user, {});
    }
    TransacaoAvulsa exit = transaction(TipoTransacaoAvulsa::Saida, {item(10, 1)});
    SalvaTransacao(f.db(), exit, f.user, {}); // number 4, another kind
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, CE_STATUS)"
                " VALUES (2, 1, 1, 'E', '0'), (2, 2, 13, 'E', '0')"_s);

    // Returns the numbers in the order the dataset gives them, and the comparisons are by list, so
    // the search also has to return them in ascending order.
    const auto numbers = [&f](const CriterioTransacao *criterion, const UsuarioTransacao &user) {
        db::Dataset header(f.db());
        PesquisaTransacoes(header, TipoTransacaoAvulsa::Entrada, user, criterion);
        QList<int> found;
        for (header.First(); !header.Eof(); header.Next())
            found.append(header.FieldByName(u"COD_LANC"_s).AsInteger());
        return found;
    };
    // The first flag searches by number instead of by branch, the second by likeness instead of
    // equality. Company 2 also has a number 1, so a search that forgot the company would find two
    // rows.
    CriterioTransacao byNumber{true, false, u"1"_s};
    EXPECT_EQ(numbers(&byNumber, f.user), QList<int>({1}));
    CriterioTransacao byBranch{false, false, u"1"_s};
    EXPECT_EQ(numbers(&byBranch, f.user), QList<int>({1, 3}));
    CriterioTransacao likeBranch{false, true, u"2"_s};
    EXPECT_EQ(numbers(&likeBranch, f.user), QList<int>({2}));
    // Text that is no number finds nothing; it must not raise an error or fall back to every
    // record.
    CriterioTransacao notANumber{true, false, u"X"_s};
    EXPECT_TRUE(numbers(&notANumber, f.user).isEmpty());
    // "Todos os registros": every entry of the current company, none of company 2.
    EXPECT_EQ(numbers(nullptr, f.user), QList<int>({1, 2, 3}));

    // A user who sees branch 2 only.
    UsuarioTransacao limited = f.user;
    // The flag turns the branch filter on and the row inserted next names the branch allowed. Of
    // entries 1, 2 and 3, only number 2 belongs to branch 2.
    limited.visibilidadeFilial = true;
    f.db().exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 2)"_s);
    EXPECT_EQ(numbers(nullptr, limited), QList<int>({2}));
}

namespace {

// What one workstation does to a saved transaction.
enum class Passo { Processa, Exclui };

// The transaction is taken by value because SalvaTransacao writes into the object it is given,
// while both desks walk the same list. Each copy is as it was first saved, so the desk that comes
// second can learn of the other's work only from the database.
void executa(db::Database &db, Passo passo, TransacaoAvulsa t, const UsuarioTransacao &user)
{
    try {
        if (passo == Passo::Exclui) {
            ExcluiTransacao(db, 1, t.codLanc, t.tipo, user);
            return;
        }
        OpcoesSalvar options;
        options.processar = true;
        SalvaTransacao(db, t, user, options);
    } catch (const Error &) {
        // The one that came second is refused; what it refused is checked afterwards.
    }
}

} // namespace

TEST(ManualEntryExit, TwoWorkstationsOnOneTransactionLeaveOneOutcome)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    const struct {
        Passo primeira;
        Passo segunda;
    } casos[] = {{Passo::Processa, Passo::Processa}, {Passo::Processa, Passo::Exclui}};
    constexpr int rodadas = 12;
    for (const auto &c : casos) {
        // A new database for each case, so the counts and the stock of 10 below start clean.
        Fixture f;
        QList<TransacaoAvulsa> salvas;
        for (int i = 0; i < rodadas; ++i) {
            TransacaoAvulsa t = transaction(TipoTransacaoAvulsa::Entrada, {item(10, 3)});
            SalvaTransacao(f.db(), t, f.user, {});
            salvas << t;
        }
        // Both desks go through the list in the same order, which brings them together on the same
        // transactions. Desk 0 takes the first step of the case and the other desk the second.
        tarvo::testing::onTwoWorkstations(
            f.t, u"transacao avulsa"_s, [&](int desk, db::Database &db) {
                for (const TransacaoAvulsa &t : std::as_const(salvas))
                    executa(db, desk == 0 ? c.primeira : c.segunda, t, f.user);
            });
        // Each transaction was processed once and kept, or deleted with nothing moved.
        const int processadas = count(f.db(), u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"
                                              " WHERE CE_STATUS = '1'"_s);
        // Nothing may be left merely saved: a transaction either was processed or is gone.
        EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"
                                " WHERE CE_STATUS <> '1'"_s),
                  0);
        // With two processings every transaction must end processed. Against a deletion the winner
        // varies, so there the count may be anything from 0 to 12 and the checks below are
        // measured against it.
        if (c.segunda == Passo::Processa) {
            EXPECT_EQ(processadas, rodadas);
        }
        EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = 10"_s),
                  processadas);
        // Each processing adds 3, so 12 processed give 10 + 36 = 46 and 7 give 31. A transaction
        // processed twice would add 3 more than its header accounts for.
        EXPECT_DOUBLE_EQ(branchStock(f.db(), 10), 10 + 3.0 * processadas);
        // Looks for items whose header is gone, which a deletion crossing a save could leave
        // behind.
        EXPECT_EQ(count(f.db(), u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM I WHERE NOT EXISTS"
                                " (SELECT 1 FROM CE_TRANSACAO_AVULSA T WHERE T.COD_EMP = I.COD_EMP"
                                " AND T.COD_LANC = I.COD_LANC)"_s),
                  0);
    }
}
