/*
 * Exercises the saving of an incoming-goods movement end to end: a record is built in memory,
 * handed to SalvaMovimentoEntrada, and the tables are then read back. SalvaFixture supplies a
 * database with seeded rows and a baseline purchase, which the tests change in one or two respects
 * before saving. Alteration tests save once, read the stored header back and save it again, so
 * they depend on the number returned by the first save. Order-link tests must confer the links
 * before saving. Two tests stay away from the database and check only the parameter maps given to
 * the header and item writers, while others attach a statement recorder around the save to count
 * or inspect its SQL.
 */
#include "receipt/entrada/escrita_movimento.h"
#include "receipt/entrada/salva_movimento.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "payables/verba_comercial.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receipt/tests/documento_nfe_grande.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/entrada_estoque.h"
#include "stock/estorno_movimento.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 and 2; products 10 and 20 with no stock yet; CFOP 1102 a purchase
// that moves stock and generates no accounts, 1556 one for own use that moves none.
struct SalvaFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                    inventory::registerInventorySchema, payables::registerPayablesSchema,
                    receivables::registerReceivablesSchema, stock::registerStockSchema,
                    receipt::registerReceiptSchema}};
    // A reference into t, so t has to stay declared above it: members are initialised in
    // declaration order, and the constructor body already runs its inserts through db.
    db::Database &db = t.db();

    SalvaFixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP'), (1, 2, 'DEPOSITO', 'SP')"_s);
        // Product 10 costs 2.5, the same unit price compra() gives its first item, so the
        // comparison of landed cost and purchase price has an equal pair to work on. Product 20
        // costs 0 and is bought at 5, so it differs.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, VR_COMPRA) VALUES (1, 10, 'ARROZ', 'UN', 0, 0, 2.5),"
                " (1, 20, 'FEIJAO', 'UN', 0, 0, 0)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        // The CONTAS and MOV_ESTOQUE values here are repeated by compra() in the record's own
        // cfop. Change one and the other must follow, or the record would contradict the table.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " CONTAS, MOV_ESTOQUE, TRANSFERENCIA) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E', 'N', 'N', 'S', 'N'),"
                " (1, 2, '1556', 'USO', 'E', 'N', 'N', 'N', 'N')"_s);
    }

    // Builds the baseline record: a new entry at branch 1 whose goods are physically kept at
    // branch 2. It is static and touches no table, so a test may take several independent copies
    // and edit them freely. The argument must be one of the two seeded CFOPs; anything other than
    // 1102 is marked as moving no stock.
    static MovimentoSalvar compra(const char *cfop = "1102")
    {
        MovimentoSalvar m;
        m.empresa = 1;
        m.apelido = u"ANA"_s;
        m.nomeUsuario = u"ANA SOUZA"_s;
        m.cfop.COD_FISCAL = QString::fromLatin1(cfop);
        m.cfop.EST = u"E"_s;
        m.cfop.ESTORNO = u"N"_s;
        m.cfop.CONTAS = u"N"_s;
        m.cfop.MOV_ESTOQUE = QByteArray(cfop) == "1102" ? u"S"_s : u"N"_s;
        // The product total agrees with the two items below: 4 x 2.5 + 6 x 5 = 40. LOTE is given
        // as 0 on purpose, since a test expects it to be stored as null.
        m.cabecalho = {{u"DATA"_s, QDateTime(QDate(2026, 12, 2), QTime())},
                       {u"COD_DIV"_s, 1},
                       {u"COD_FORN"_s, 5},
                       {u"DOC"_s, 321},
                       {u"CFOP"_s, QString::fromLatin1(cfop)},
                       {u"LOTE"_s, 0},
                       {u"TIPO"_s, u"1"_s},
                       {u"FISCAL"_s, u"S"_s},
                       {u"FLAG"_s, u"F"_s},
                       {u"VR_PRODUTOS"_s, 40.0},
                       {u"ESTOQUE_NF"_s, u"N"_s},
                       {u"NF_USOCONSUMO"_s, u"N"_s}};
        // The line total is derived from quantity and price at this point only. A test that later
        // changes QTD or VRUNIT in the map leaves VR_TOTAL as it was.
        const auto item = [](int n, const char *produto, double qtd, double unit) {
            return ItemMovimentoSalvar{{{u"ITEM"_s, n},
                                        {u"PRODUTO"_s, QString::fromLatin1(produto)},
                                        {u"QTD"_s, qtd},
                                        {u"VRUNIT"_s, unit},
                                        {u"VR_TOTAL"_s, qtd * unit},
                                        {u"COD_FIL_EST_FISICO"_s, 2},
                                        {u"CST"_s, u"00"_s},
                                        {u"CST_ICMS_ENFDECLARANTE"_s, u"00"_s}},
                                       {}};
        };
        m.itens = {item(1, "10", 4, 2.5), item(2, "20", 6, 5)};
        return m;
    }

    // The column name is spliced into the text because an identifier cannot be bound as a
    // parameter; branch and product are bound. A null result converts to 0, so a zero here does
    // not prove that a balance row exists.
    double saldo(const char *coluna, int filial, int produto)
    {
        return db.scalar(u"SELECT %1 FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = ?"
                         " AND COD_PROD = ?"_s.arg(QString::fromLatin1(coluna)),
                         {filial, produto})
            .toDouble();
    }

    // The argument is appended as it stands after FROM, so a caller can add a condition to the
    // table name, as the own-use test does with its WHERE clause.
    int conta(const QString &tabela)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }

    // Returns the stored header in the shape MovimentoSalvar::cabecalho takes, so it can be saved
    // again as an alteration. Names are put in upper case because PostgreSQL folds unquoted column
    // names to lower case, while the keys used here are upper case. A number with no row gives an
    // empty map.
    QVariantMap cabecalhoGravado(int lanc)
    {
        QSqlQuery q = db.exec(u"SELECT * FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?"_s, {lanc});
        QVariantMap h;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                h.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return h;
    }
};

// A folder that does not exist lists as empty, so a save that writes no log passes the isEmpty
// check whether or not the folder was ever created.
QStringList logs()
{
    return QDir(homePath(u"Logs_Estoques_Entrada"_s)).entryList(QDir::Files);
}

} // namespace

TEST(SalvaMovimento, AFiscalNoteMovesTheBranchFiscalAndThePhysicalBranch)
{
    SalvaFixture f;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, SalvaFixture::compra());
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_EQ(r.lanc, 1); // the company's first movement
    EXPECT_EQ(r.mensagem, u"Gerado o lançamento número: 1"_s);
    // The header's COD_DIV, 1, receives the fiscal quantity, and the item's COD_FIL_EST_FISICO, 2,
    // receives the physical one. Branch 1 therefore ends with 4 fiscal and 0 physical units of
    // product 10.
    EXPECT_DOUBLE_EQ(f.saldo("EST_FISCAL", 1, 10), 4);
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 1, 10), 0);
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 10), 4);
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 20), 6);
    EXPECT_EQ(f.conta(u"CE_MOVIM_ITEM"_s), 2);
    const QVariantMap h = f.cabecalhoGravado(1);
    EXPECT_TRUE(h.value(u"LOTE"_s).isNull());
    EXPECT_EQ(h.value(u"USUARIO_INC"_s).toString().trimmed(), u"ANA"_s);
    EXPECT_EQ(h.value(u"INTEGRADO_STORE"_s).toString(), u"N"_s);
    // The declarant CST equal to the CST is not written.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE"
                          " CST_ICMS_ENFDECLARANTE IS NULL"_s)
                  .toInt(),
              2);
    // Item 10's landed cost equals its purchase price, but CONS_VRCOMPRA_IGUAL is 'N'.
    EXPECT_EQ(f.db.scalar(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE ITEM = 1"_s).toString(), u"A"_s);
    // A successful save must leave no log; the failure test expects exactly one.
    EXPECT_TRUE(logs().isEmpty());
}

// More items than one read of their products takes: each item's flag compares its landed cost
// with its own product's price (the company's, or the branch's under HAB_CUSTOPORFILIAL 'S'),
// and its stock moves in its own product's unit.
TEST(SalvaMovimento, EachItemReadsItsOwnProductsPriceAndUnit)
{
    constexpr int kItens = 130;
    struct Caso {
        const char *custo;
        int filial; // the branch whose price the flag compares: 0 for the company's
    };
    // With "N" the company's price decides the flag, with "S" the price of branch 1, which is the
    // branch in the header's COD_DIV. The prices are crossed between odd and even products, so
    // reading the wrong source would turn the expected flag round for every item sampled.
    for (const Caso c : {Caso{"N", 0}, Caso{"S", 1}}) {
        SalvaFixture f;
        for (int i = 1; i <= kItens; ++i) {
            const int produto = 1000 + i;
            // Odd products cost 2.50 at the company and 3.00 at branch 1; even ones the reverse.
            const double empresa = i % 2 ? 2.5 : 3.0, filial = i % 2 ? 3.0 : 2.5;
            // Each third product is measured in CX and the others in UN, a pattern that does not
            // line up with the odd and even prices. A mix-up between neighbouring items thus shows
            // in the price, the unit or both.
            f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                      " EST_FISCAL, VR_COMPRA) VALUES (1, ?, 'ITEM', ?, 0, 0, ?)"_s,
                      {produto, i % 3 ? u"UN"_s : u"CX"_s, empresa});
            f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA)"
                      " VALUES (1, 1, ?, ?)"_s,
                      {produto, filial});
        }
        MovimentoSalvar m = SalvaFixture::compra();
        // Without this an equal price would still be flagged "A", as the first test shows for item
        // 1, and the two price sources could not be told apart.
        m.consVrCompraIgual = u"S"_s;
        m.habCustoPorFilial = QString::fromLatin1(c.custo);
        const ItemMovimentoSalvar modelo = m.itens.first();
        m.itens.clear();
        for (int i = 1; i <= kItens; ++i) {
            ItemMovimentoSalvar item = modelo;
            item.item[u"ITEM"_s] = i;
            item.item[u"PRODUTO"_s] = QString::number(1000 + i);
            item.item[u"QTD"_s] = 1.0;
            item.item[u"VRUNIT"_s] = 2.5;
            m.itens << item;
        }
        const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
        ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
        // The sample takes the first items, a stretch on both sides of 100 and the last two, so an
        // item matched with the product of another read would show. It holds both parities and
        // both units: 102 and 129 are in CX, the rest in UN.
        for (const int i : {1, 2, 100, 101, 102, 129, 130}) {
            // Every item is bought at 2.5. Item 1 matches the company's 2.5, so its flag is blank
            // under "N"; under "S" it meets the branch's 3.0 and gets "A". Item 2 behaves the
            // other way round.
            const bool igual = (i % 2 == 1) == (c.filial == 0);
            // COALESCE and the trim make a null, an empty and a blank-padded flag compare alike,
            // so the check does not depend on how the absence of a flag is stored.
            EXPECT_EQ(f.db.scalar(u"SELECT COALESCE(FLAG, '') FROM CE_MOVIM_ITEM WHERE"
                                  " LANC = ? AND ITEM = ?"_s,
                                  {r.lanc, i})
                          .toString()
                          .trimmed(),
                      igual ? QString() : u"A"_s)
                << "item " << i << " custo por filial " << c.custo;
            EXPECT_EQ(f.db.scalar(u"SELECT MAX(UNID) FROM CE_MOVIMENTO_ESTOQUE WHERE"
                                  " COD_PROD = ?"_s,
                                  {1000 + i})
                          .toString()
                          .trimmed(),
                      i % 3 ? u"UN"_s : u"CX"_s)
                << "item " << i;
        }
        EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 1130), 1);
    }
}

TEST(SalvaMovimento, OwnUseAndACFOPWithoutStockMoveNothing)
{
    SalvaFixture f;
    // This record keeps CFOP 1102, which does move stock, so only the own-use mark can hold the
    // balances still. The second record has the mark at "N" and relies on the CFOP alone; together
    // they show that either condition is enough.
    MovimentoSalvar usoConsumo = SalvaFixture::compra();
    usoConsumo.cabecalho[u"NF_USOCONSUMO"_s] = u"S"_s;
    ASSERT_TRUE(SalvaMovimentoEntrada(f.db, usoConsumo).gravado);
    ASSERT_TRUE(SalvaMovimentoEntrada(f.db, SalvaFixture::compra("1556")).gravado);
    // Counts non-zero balances rather than rows, so a balance row created with zeros would still
    // pass. The header count that follows proves that both notes were really saved.
    EXPECT_EQ(f.conta(u"CE_ESTOQUEFILIAL WHERE ESTOQUE <> 0 OR EST_FISCAL <> 0"_s), 0);
    EXPECT_EQ(f.conta(u"CE_MOVIM"_s), 2);
}

// An alteration has to cancel what the earlier save moved before it counts again. Simply adding
// the items a second time would leave 8 and 12 units at branch 2 in place of 4 and 6, and four
// item rows in place of two.
TEST(SalvaMovimento, AnAlteredMovementSavedUnchangedLeavesEveryBalance)
{
    SalvaFixture f;
    const ResultadoSalvarMovimento novo = SalvaMovimentoEntrada(f.db, SalvaFixture::compra());
    ASSERT_TRUE(novo.gravado);
    const double antes[] = {f.saldo("EST_FISCAL", 1, 10), f.saldo("ESTOQUE", 2, 10),
                            f.saldo("ESTOQUE", 2, 20)};
    MovimentoSalvar alterado = SalvaFixture::compra();
    alterado.insercao = false;
    alterado.cabecalho = f.cabecalhoGravado(novo.lanc);
    // Stands for the alteration moment the window saw when it loaded the movement. It is null
    // because the movement has not been altered yet, which matches the stored DATA_ALT and lets
    // the save through.
    alterado.dataAltCarregada = QDateTime();
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, alterado);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_DOUBLE_EQ(f.saldo("EST_FISCAL", 1, 10), antes[0]);
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 10), antes[1]);
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 20), antes[2]);
    EXPECT_EQ(f.conta(u"CE_MOVIM_ITEM"_s), 2);
    // The alteration stamps DATA_ALT, and that stamp is what makes the same record stale for the
    // next save.
    EXPECT_FALSE(f.cabecalhoGravado(novo.lanc).value(u"DATA_ALT"_s).isNull());

    // The window still holds the image before this alteration: another user saved since.
    const ResultadoSalvarMovimento velho = SalvaMovimentoEntrada(f.db, alterado);
    EXPECT_FALSE(velho.gravado);
    EXPECT_EQ(velho.mensagem, u"Lançamento alterado por outro usuário"_s);
    // The refused save must also leave the stock alone, so the balance is compared with the one
    // taken before the first alteration.
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 20), antes[2]);
}

// A freight bill altered here keeps its CT-e type, freight type and nature, which the movement's
// record does not carry; the header writer changes only the columns it is given.
TEST(SalvaMovimento, AnAlterationKeepsTheColumnsItIsNotGiven)
{
    SalvaFixture f;
    const ResultadoSalvarMovimento novo = SalvaMovimentoEntrada(f.db, SalvaFixture::compra());
    ASSERT_TRUE(novo.gravado);
    // Written straight to the table, so DATA_ALT stays null and the alteration below, which
    // carries a null moment, is not taken for one overtaken by another user.
    f.db.exec(u"UPDATE CE_MOVIM SET TIPO_CTE = '1', TIPO_FRETE = '0', IND_NAT_FRT = '2' WHERE"
              " COD_EMP = 1 AND LANC = ?"_s,
              {novo.lanc});
    MovimentoSalvar alterado = SalvaFixture::compra();
    alterado.insercao = false;
    alterado.cabecalho = f.cabecalhoGravado(novo.lanc);
    // cabecalhoGravado returns all the columns of the row, these three included. They are removed
    // so that the record really lacks them; otherwise the test would merely write the same values
    // back.
    for (const char *c : {"TIPO_CTE", "TIPO_FRETE", "IND_NAT_FRT"})
        alterado.cabecalho.remove(QString::fromLatin1(c));
    alterado.cabecalho[u"OBS"_s] = u"ALTERADO"_s;
    alterado.dataAltCarregada = QDateTime();
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, alterado);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    QVariantMap h = f.cabecalhoGravado(novo.lanc);
    EXPECT_EQ(h.value(u"TIPO_CTE"_s).toString().trimmed(), u"1"_s);
    EXPECT_EQ(h.value(u"TIPO_FRETE"_s).toString().trimmed(), u"0"_s);
    EXPECT_EQ(h.value(u"IND_NAT_FRT"_s).toString().trimmed(), u"2"_s);
    EXPECT_EQ(h.value(u"OBS"_s).toString().trimmed(), u"ALTERADO"_s);

    // A null given is written; what is not given stays.
    stock::SP_ERP_UPDATE_CE_MOVIM(f.db, {.PCOD_EMP = 1, .PLANC = novo.lanc, .POBS = QString()});
    h = f.cabecalhoGravado(novo.lanc);
    EXPECT_TRUE(h.value(u"OBS"_s).isNull());
    EXPECT_EQ(h.value(u"DOC"_s).toInt(), 321);
    EXPECT_DOUBLE_EQ(h.value(u"VR_PRODUTOS"_s).toDouble(), 40.0);
    EXPECT_EQ(h.value(u"TIPO_CTE"_s).toString().trimmed(), u"1"_s);
}

TEST(SalvaMovimento, AFailureAtANumberedStepLeavesNoRowAndOneLog)
{
    SalvaFixture f;
    MovimentoSalvar m = SalvaFixture::compra();
    // The second item's unit does not fit its column, after the first item's stock moved.
    m.itens[1].item[u"UNID_ORIG"_s] = QString(30, u'C');
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    EXPECT_FALSE(r.gravado);
    // The number in brackets identifies the step that failed, and the database's own text follows
    // the prefix. Only the prefix is compared, because that text varies with the driver.
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro ao incluir do movimento cod(12) Msg.Original: "_s))
        << r.mensagem.toStdString();
    // "E" marks an error raised while saving; a refusal by a business rule comes back as "I", as
    // the purchase order test shows.
    EXPECT_EQ(r.tipo, u"E"_s);
    // Header, items and stock movements share one transaction, so a failure at an item must also
    // take back the header written before it.
    for (const char *tabela : {"CE_MOVIM", "CE_MOVIM_ITEM", "CE_MOVIMENTO_ESTOQUE"})
        EXPECT_EQ(f.conta(QString::fromLatin1(tabela)), 0) << tabela;
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 10), 0);
    const QStringList arquivos = logs();
    // Asserted rather than expected, because first() below needs the list to hold a file. The log
    // survives the rollback since it is a file and not a row.
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos.first().startsWith(u"Log_1_"_s));
    QFile log(homePath(u"Logs_Estoques_Entrada"_s) + u"/"_s + arquivos.first());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(u"*** USUARIO    : ANA SOUZA"_s));
    EXPECT_TRUE(texto.contains(u"*** MENSAGEM   : Erro ao incluir do movimento cod(12)"_s));
    // The number given back: the next save is still the company's first.
    const ResultadoSalvarMovimento depois = SalvaMovimentoEntrada(f.db, SalvaFixture::compra());
    EXPECT_EQ(depois.lanc, 1);
}

namespace {

// The stock rows the movements left, their moments aside.
QString estoqueGravado(db::Database &db)
{
    QStringList linhas;
    for (const QString &sql :
         {u"SELECT COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL, SEQ_MOVIMENTO FROM CE_ESTOQUEFILIAL"
          " ORDER BY COD_FIL, COD_PROD"_s,
          u"SELECT COD_PROD, ESTOQUE, EST_FISCAL FROM CE_PRODUTOS ORDER BY COD_PROD"_s,
          u"SELECT COD_FIL, COD_PROD, SEQ_MOVIMENTO, COD_PROD_ORIGEM, TIPO_MOVTO, TIPO_BAIXA,"
          " UNID, QTD_MOVTO, QTD_FISICO, QTD_FISCAL, CUSTO_PRODUTO, HISTORICO, USUARIO,"
          " LANC_RETROATIVO FROM CE_MOVIMENTO_ESTOQUE ORDER BY COD_FIL, COD_PROD,"
          " SEQ_MOVIMENTO"_s}) {
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList campos;
            // A null becomes "-" so it stays distinct from an empty text. Trimming keeps the
            // padding of fixed-width columns from making equal values differ.
            for (int c = 0; c < q.record().count(); ++c)
                campos << (q.value(c).isNull() ? u"-"_s : q.value(c).toString().trimmed());
            linhas << campos.join(u'|');
        }
    }
    return linhas.join(u'\n');
}

} // namespace

// The items' stock goes in one batch once the items are written: it leaves the rows one
// movement after another in item order left, the movement numbers of a branch row shared by
// the fiscal and the physical balance and of a product named twice included.
TEST(SalvaMovimento, TheItemsStockMovesAsOneMovementAfterAnotherMovedIt)
{
    struct Caso {
        const char *nome;
        const char *tipo;
        // With 2 the fiscal and physical balances of a note fall in different branch rows; with 1
        // they fall in the same row, so the second movement has to start from the balance and
        // sequence number the first one left.
        int fisico; // the items' physical branch
    } casos[] = {{"nota fiscal", "1", 2}, {"nota fiscal, uma filial", "1", 1}, {"pedido", "2", 2}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MovimentoSalvar m = SalvaFixture::compra();
        m.cabecalho[u"TIPO"_s] = QString::fromLatin1(c.tipo);
        // Product 10 now appears in items 1 and 3, with 4 and 1.5 units. The batch has to carry
        // the running balance from one to the other and end at 5.5, not at the quantity of
        // whichever was written last.
        ItemMovimentoSalvar repetido = m.itens.first();
        repetido.item[u"ITEM"_s] = 3;
        repetido.item[u"QTD"_s] = 1.5;
        m.itens << repetido;
        for (ItemMovimentoSalvar &i : m.itens)
            i.item[u"COD_FIL_EST_FISICO"_s] = c.fisico;

        // The reference database: the same balances are moved one call at a time, in item order.
        // The history text names movement 1 because the save under test runs on a new database and
        // takes that number; the unit is UN because both products are seeded so.
        SalvaFixture umAposOutro;
        for (const ItemMovimentoSalvar &i : m.itens)
            for (const stock::SaldoMovimento &s :
                 stock::TabelaEstoqueMovimento(m.cabecalho, i.item))
                stock::MovimentaEstoque(
                    umAposOutro.db, 1, s.filial, i.item.value(u"PRODUTO"_s).toInt(), u"UN"_s,
                    u"E"_s, i.item.value(u"QTD"_s).toDouble(),
                    u"Entrada de produto pelo lançamento 1 filial %1"_s.arg(s.filial), u"ANA"_s,
                    s.baixa, u"N"_s, u"S"_s, i.item.value(u"VRUNIT"_s));

        SalvaFixture f;
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
        // Detached before anything else runs, so the reads made by the comparison are not
        // recorded. The recorder is also destroyed before the fixture, and the database must not
        // be left pointing at it.
        f.db.setStatementRecorder(nullptr);
        ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
        EXPECT_EQ(estoqueGravado(f.db), estoqueGravado(umAposOutro.db));
        for (const db::RecordedStatement &e : gravador.statements()) {
            if (e.sql.contains(u"CE_MOVIMENTO_ESTOQUE"_s)
                || e.sql.contains(u"CE_ESTOQUEFILIAL"_s)) {
                // Being run once is what shows the batch: three items moved one by one would run
                // the same balance or history statement several times.
                EXPECT_EQ(e.runs, 1) << tarvo::testing::OneLine(e.sql).toStdString();
            }
        }
    }
}

// A product the company lacks stops the save at the step of the first movement that names it,
// before any stock moves.
TEST(SalvaMovimento, AProductTheCompanyLacksStopsAtItsOwnStockStep)
{
    struct Caso {
        const char *tipo;
        const char *est;
        const char *mensagem;
    } casos[] = {
        {"1", "E", "Erro ao atualizar estoque do(s) item(ns) cod(22) Msg.Original: "},
        {"2", "E", "Erro ao atualizar estoque do(s) item(ns) cod(24) Msg.Original: "},
        {"2", "S", "Erro ao atualizar estoque do(s) item(ns) cod(28) Msg.Original: "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        SalvaFixture f;
        MovimentoSalvar m = SalvaFixture::compra();
        m.cabecalho[u"TIPO"_s] = QString::fromLatin1(c.tipo);
        m.cfop.EST = QString::fromLatin1(c.est);
        // The missing product is put in the second item, behind a valid one, so the empty tables
        // checked below show that the first item's rows and stock did not stay either.
        m.itens[1].item[u"PRODUTO"_s] = u"99"_s;
        const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem) +
                                  u"Produto 99 não encontrado na empresa 1."_s);
        for (const char *tabela : {"CE_MOVIM_ITEM", "CE_MOVIMENTO_ESTOQUE", "CE_ESTOQUEFILIAL"})
            EXPECT_EQ(f.conta(QString::fromLatin1(tabela)), 0) << tabela;
    }
}

// Either reason is enough to demand the conference: the setting that requires orders, even with no
// order linked, or a link to an order, even without the setting. Both end in the same message.
TEST(SalvaMovimento, LinksToPurchaseOrdersMustBeConferredFirst)
{
    SalvaFixture f;
    struct Caso {
        const char *caso;
        // A plain function pointer, which the lambdas in the table convert to because they capture
        // nothing. A case that needs a local variable would require another type here.
        void (*muda)(MovimentoSalvar &);
        const char *mensagem;
    };
    const Caso casos[] = {
        {"orders demanded", [](MovimentoSalvar &m) { m.obgPedidoNoRecebto = u"S"_s; },
         "Obrigatório validação do vínculo do pedido de compra!"},
        {"orders linked",
         [](MovimentoSalvar &m) { m.compras.RegistraPedidoVinculado(1, 500); },
         "Obrigatório validação do vínculo do pedido de compra!"},
    };
    for (const Caso &c : casos) {
        MovimentoSalvar m = SalvaFixture::compra();
        c.muda(m);
        const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
        EXPECT_FALSE(r.gravado) << c.caso;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.caso;
    }
    // Checked once after both cases, which share the fixture. It also explains the number 1
    // further down: the refused saves used up none.
    EXPECT_EQ(f.conta(u"CE_MOVIM"_s), 0);
    EXPECT_EQ(f.conta(u"CE_MOVIM_ITEM"_s), 0);

    // Kept as the program always did: no payment term at all commits without a title.
    MovimentoSalvar semPrazo = SalvaFixture::compra();
    // The seeded CFOP has CONTAS "N"; only the record's copy is switched. The success message then
    // speaks of accounts payable instead of the plain movement number.
    semPrazo.cfop.CONTAS = u"S"_s;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, semPrazo);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"Gerado lançamento (Contas a Pagar): 1"_s);
}

TEST(SalvaMovimento, RecordsTheConferredLinksInItsTransaction)
{
    SalvaFixture f;
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    // The company data is global to the process, so it has to be cleared for later tests. A
    // destructor does it because a failing ASSERT returns from the test at once and would skip a
    // call placed at the end.
    struct Reset {
        ~Reset() { db::TRyApplicationContext::ResetForTesting(); }
    } reset;
    // The order asks for 5 of product 10 and 6 of product 20, while the note brings 4 and 6. One
    // unit of product 10 therefore remains open after the save.
    f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_CPG, "
              "SITUACAO, RECEBTO_PARCIAL) VALUES (1, 500, ?, 50, 5, 30, 'P', 'N')"_s,
              {QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
    f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL, "
              "UNID, SITUACAO) VALUES (1, 500, 1, '10', 5, 2.5, 12.5, 'UN', 'ABE'), "
              "(1, 500, 2, '20', 6, 5, 30, 'UN', 'ABE')"_s);
    MovimentoSalvar m = SalvaFixture::compra();
    QList<ItemConferenciaCompras> itens;
    // Links each note item to the order line of the same number. The list offered holds one order,
    // marked as selected, and one of its lines with the ordered quantity, 5 or 6, which for item 1
    // is more than the 4 received. An empty answer means the link was accepted.
    for (const auto &[item, produto, qtd, unit] :
         {std::tuple{1, 10, 4.0, 2.5}, std::tuple{2, 20, 6.0, 5.0}}) {
        ItemConferenciaCompras i;
        i.ITEM = item;
        i.COD_PROD = produto;
        i.UNID = u"UN"_s;
        i.QTD = qtd;
        i.VRUNIT = unit;
        itens << i;
        ListaPedidosCompra lista;
        PedidoCompraLista p;
        p.COD_EMP = 1;
        p.COD_PED = 500;
        p.SELECIONA = u"S"_s;
        lista.tb_ped << p;
        ItemPedidoCompraLista l;
        l.COD_EMP = 1;
        l.COD_PED = 500;
        l.ITEM = item;
        l.COD_PROD = produto;
        l.QTD = item == 1 ? 5 : 6;
        l.VR_UNIT = unit;
        l.UNID = u"UN"_s;
        lista.tb_ped_it << l;
        EXPECT_TRUE(m.compras.VinculaPedidosSelecionados(lista, i, 0).isEmpty());
    }
    // Has to come after all the links and before the save: a record with links that were not
    // conferred is refused, as the preceding test shows.
    ASSERT_TRUE(m.compras.ConfereCompras(f.db, itens).ok);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO WHERE COD_LANC_CE = ?"_s,
                          {r.lanc})
                  .toInt(),
              2);
    // The order leaves its approved state "P" for "D", and what was not delivered moves to a new
    // order that names 500 as its origin. That order holds 5 - 4 = 1 unit of product 10; product
    // 20 was delivered in full.
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 500"_s).toString(),
              u"D"_s);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD FROM CC_PED_ITEM WHERE COD_PED = (SELECT COD_PED "
                                 "FROM CC_PEDIDO WHERE COD_PED_ORIGEM = 500)"_s)
                         .toDouble(),
                     1);

    // A second entry against the order, conferred before the first was saved, is refused.
    MovimentoSalvar outra = m;
    const ResultadoSalvarMovimento recusa = SalvaMovimentoEntrada(f.db, outra);
    EXPECT_FALSE(recusa.gravado);
    EXPECT_EQ(recusa.tipo, u"I"_s);
    EXPECT_EQ(recusa.mensagem, u"Pedido de compra nº 500 não está mais aprovado (situação "
                               "\"D\"), impossível continuar!"_s);
    EXPECT_EQ(f.conta(u"CE_MOVIM"_s), 1);
}

// Zero quantities and prices of origin become null. The declarant's ICMS code is kept only when it
// differs from the item's CST, here 60 against 00, and the IPI one only when CST_IPI is 00. The
// movement number and the ledger account come from the arguments, not from the item.
TEST(EscritaMovimento, NullsWhatThePartnerDidNotState)
{
    QVariantMap item{{u"COD_EMP"_s, 1}, {u"ITEM"_s, 1},       {u"PRODUTO"_s, u"10"_s},
                     {u"QTD"_s, 2},     {u"QTD_ORIG"_s, 0},   {u"VRUNIT_ORIG"_s, 0},
                     {u"CST"_s, u"00"_s}, {u"CST_ICMS_ENFDECLARANTE"_s, u"60"_s},
                     {u"CST_IPI"_s, u"49"_s}, {u"CST_IPI_ENFDECLARANTE"_s, u"02"_s}};
    const QVariantMap p = ParametrosItemMovimento(item, 7, QString());
    EXPECT_TRUE(p.value(u"QTD_ORIG"_s).isNull());
    EXPECT_TRUE(p.value(u"VRUNIT_ORIG"_s).isNull());
    EXPECT_EQ(p.value(u"CST_ICMS_ENFDECLARANTE"_s).toString(), u"60"_s);
    EXPECT_TRUE(p.value(u"CST_IPI_ENFDECLARANTE"_s).isNull()); // CST_IPI is not 00
    EXPECT_TRUE(p.value(u"COD_CONTA_CONTABIL"_s).isNull());
    EXPECT_EQ(p.value(u"LANC"_s).toInt(), 7);
    // With the item's own code at 00 the declarant's 02 is now passed on, which shows that the
    // null above came from CST_IPI being 49 and not from the declarant's value.
    item[u"CST_IPI"_s] = u"00"_s;
    EXPECT_EQ(CSTDeclaranteIPI(item).toString(), u"02"_s);

    OpcoesCabecalhoMovimento novo;
    novo.tipoDevolucaoVisivel = true;
    const QVariantMap h = ParametrosCabecalhoMovimento(
        {{u"LOTE"_s, 0}, {u"COD_PEDIDO"_s, 0}, {u"COD_FIL_DEST"_s, 0}, {u"COBRANCA"_s, u"N"_s},
         {u"USUARIO_ALT"_s, u"ANA"_s}},
        3, novo);
    // The first three are given as 0 and USUARIO_ALT is given as a name, yet they must come out
    // null; the last two are not given at all.
    for (const char *c : {"LOTE", "COD_PEDIDO", "COD_FIL_DEST", "USUARIO_ALT",
                          "DATA_ALT", "COD_BARRAS"})
        EXPECT_TRUE(h.value(QString::fromLatin1(c)).isNull()) << c;
    EXPECT_EQ(h.value(u"TIPO_MOVTO_DEVOL"_s).toInt(), 2);
    EXPECT_EQ(h.value(u"INTEGRADO_STORE"_s).toString(), u"N"_s);
    for (const char *c : {"COD_LANC_ORIG", "VR_PIS", "VR_COFINS"})
        EXPECT_TRUE(h.value(QString::fromLatin1(c)).isNull()) << c;

    // A movement saved again passes its origin, PIS and COFINS as it holds them.
    const QVariantMap alterado = ParametrosCabecalhoMovimento({{u"COBRANCA"_s, u"N"_s},
                                                               {u"COD_LANC_ORIG"_s, 40},
                                                               {u"VR_PIS"_s, 16.5},
                                                               {u"VR_COFINS"_s, 76.0}},
                                                              3, OpcoesCabecalhoMovimento{});
    EXPECT_EQ(alterado.value(u"COD_LANC_ORIG"_s).toInt(), 40);
    EXPECT_DOUBLE_EQ(alterado.value(u"VR_PIS"_s).toDouble(), 16.5);
    EXPECT_DOUBLE_EQ(alterado.value(u"VR_COFINS"_s).toDouble(), 76.0);
}

// One map filled for item after item holds each time what a map of its own would.
TEST(EscritaMovimento, AMapFilledAgainHoldsOnlyTheNewItem)
{
    // Fills fields that the second item lacks, such as the expiry date, the sales order and the
    // declarant's CST, so a value left over from the first item would be noticed.
    const QVariantMap primeiro{{u"COD_EMP"_s, 1},        {u"ITEM"_s, 1},
                               {u"PRODUTO"_s, u"10"_s},   {u"QTD"_s, 2},
                               {u"DT_VAL"_s, QDate(2027, 1, 5)}, {u"CST"_s, u" 00 "_s},
                               {u"CST_ICMS_ENFDECLARANTE"_s, u"60"_s},
                               {u"COD_PEDVDA"_s, 7}};
    const QVariantMap segundo{{u"COD_EMP"_s, 1}, {u"ITEM"_s, 2}, {u"PRODUTO"_s, u"20"_s},
                              {u"VRUNIT"_s, 4.5}, {u"CST"_s, u"00"_s}};
    const struct {
        const char *caso;
        QVariantMap inicial;
    } casos[] = {
        {"filled before", ParametrosItemMovimento(primeiro, 3, u"1.1.01"_s)},
        {"empty", {}},
        {"another writer's", {{u"COD_EMP"_s, 1}, {u"X"_s, 2}}},
    };
    for (const auto &c : casos) {
        QVariantMap p = c.inicial;
        PreencheParametrosItemMovimento(p, segundo, 4, QString());
        EXPECT_EQ(p, ParametrosItemMovimento(segundo, 4, QString())) << c.caso;
        EXPECT_TRUE(p.value(u"DT_VAL"_s).isNull()) << c.caso;
        EXPECT_TRUE(p.value(u"COD_PEDVDA"_s).isNull()) << c.caso;
        EXPECT_TRUE(p.value(u"CST_ICMS_ENFDECLARANTE"_s).isNull()) << c.caso;
        EXPECT_TRUE(p.value(u"COD_CONTA_CONTABIL"_s).isNull()) << c.caso;
        EXPECT_DOUBLE_EQ(p.value(u"QTD"_s).toDouble(), 0) << c.caso;
        EXPECT_EQ(p.value(u"LANC"_s).toInt(), 4) << c.caso;
    }
    // The map the first item's writer holds is not changed by filling another.
    const QVariantMap guardado = ParametrosItemMovimento(primeiro, 3, u"1.1.01"_s);
    QVariantMap p = guardado;
    PreencheParametrosItemMovimento(p, segundo, 4, QString());
    EXPECT_EQ(guardado.value(u"COD_CONTA_CONTABIL"_s).toString(), u"1.1.01"_s);
    // The first item's CST was given with blanks around it, so this also shows that the code is
    // trimmed on the way in.
    EXPECT_EQ(guardado.value(u"CST"_s).toString(), u"00"_s);
    EXPECT_EQ(guardado.value(u"ITEM"_s).toInt(), 1);
}

TEST(SalvaMovimento, TwoDesksGetDistinctNumbersAndOneAlterationWins)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    SalvaFixture f;
    // One slot per desk, so neither save overwrites the other's number; the slots are atomic
    // because the two desks run at the same time.
    std::atomic<int> numeros[2] = {0, 0};
    tarvo::testing::onTwoWorkstations(f.t, u"movimento"_s, [&](int desk, db::Database &db) {
        numeros[desk] = SalvaMovimentoEntrada(db, SalvaFixture::compra()).lanc;
    });
    // Distinct numbers alone would allow a gap, so the smaller must be 1 and the larger 2.
    EXPECT_NE(numeros[0].load(), numeros[1].load());
    EXPECT_EQ(qMin(numeros[0].load(), numeros[1].load()), 1);
    EXPECT_EQ(qMax(numeros[0].load(), numeros[1].load()), 2);

    // Both desks save the same loaded image of movement 1. Whichever finishes first stamps
    // DATA_ALT, and the other then finds a moment that differs from the one it loaded.
    MovimentoSalvar alterado = SalvaFixture::compra();
    alterado.insercao = false;
    alterado.cabecalho = f.cabecalhoGravado(1);
    std::atomic<int> gravados = 0;
    QString recusa;
    tarvo::testing::onTwoWorkstations(f.t, u"alteracao"_s, [&](int, db::Database &db) {
        const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(db, alterado);
        if (r.gravado)
            ++gravados;
        else
            recusa = r.mensagem;
    });
    EXPECT_EQ(gravados.load(), 1);
    EXPECT_EQ(recusa, u"Lançamento alterado por outro usuário"_s);
    // Two purchases of 4 units each give 8, and the alteration that won must leave that sum as it
    // was.
    EXPECT_DOUBLE_EQ(f.saldo("ESTOQUE", 2, 10), 8);
}

// The statement-plan guard: a 50-item purchase saved over a catalogue of 20,000 products, every
// statement recorded. Per item only the item's own writes, its book values and the stock
// routine's statements, which move one product each, may run: the products' units and purchase
// prices are read for all the items at once.
TEST(GuardaPlanosSalvaMovimento, FiftyItemsReadNoBigTableWholeAndLittlePerItem)
{
    SalvaFixture f;
    constexpr int kItens = 50;
    // The fixture's products 10 and 20 go first, so the large catalogue is seeded into an empty
    // table.
    f.db.exec(u"DELETE FROM CE_PRODUTOS"_s);
    receipt::testing::SemeiaCatalogoEntrada(f.db, 20000, 0);
    // The purchase orders its resave reopens are read by their keys among another company's.
    tarvo::testing::FillAnotherCompany(f.db, {u"CC_PEDIDO"_s, u"CC_PED_ITEM"_s});
    // These balances and the movement that follows belong to no item of the purchase, whose
    // products run from 7 to 350. They only keep the tables from being empty when the save runs.
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
              " VALUES (1, 1, 19999, 1, 1), (1, 2, 20000, 1, 1)"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DOC) VALUES (1, 1, 1)"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, COD_FIL_EST_FISICO)"
              " VALUES (1, 1, 1, '1', 1)"_s);
    MovimentoSalvar m = SalvaFixture::compra();
    const ItemMovimentoSalvar modelo = m.itens.first();
    m.itens.clear();
    for (int i = 1; i <= kItens; ++i) {
        ItemMovimentoSalvar item = modelo;
        item.item[u"ITEM"_s] = i;
        item.item[u"PRODUTO"_s] = QString::number(i * 7);
        m.itens << item;
    }
    // Fragments of the statements that may run once per item. A recorded statement is accepted if
    // it contains one of them, so a fragment should stay specific: a short one would also let
    // through reads the guard is meant to catch.
    const char *const justificados[] = {
        "SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE",
        "UPDATE CE_PRODUTOS SET",
        "SELECT SEQ_MOVIMENTO, ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL",
        "INSERT INTO CE_ESTOQUEFILIAL",
        "UPDATE CE_ESTOQUEFILIAL SET",
        "CE_MOVIMENTO_ESTOQUE",
        "CE_CUSTO",
        // The entry book writes each item's own values.
        "UPDATE CE_MOVIM_ITEM SET VR_LV_CONTABIL",
    };
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    // Both loops add a failure and go on, so one run lists all the offending statements with their
    // plan or their count, where an assertion would stop at the first.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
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

// A return of sales posts the allowance once per run of items of one order: items of orders 5,
// 5, 7, 5 post three times, and order 5 posted twice keeps one entry per item.
TEST(SalvaMovimento, AReturnPostsTheAllowanceOncePerRunOfItemsOfAnOrder)
{
    SalvaFixture f;
    payables::CadastraVerbaBasica(f.db, 1);
    for (int pedido : {5, 7})
        f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, DATA)"
                  " VALUES (1, ?, 1, 4, ?)"_s,
                  {pedido, QDate(2026, 12, 1)});
    f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
              " VR_VENDA_ORIG) VALUES (1, 5, 1, '10', 4, 3, 2.5), (1, 5, 2, '20', 6, 6, 5),"
              " (1, 5, 3, '10', 1, 3, 2.5), (1, 7, 1, '20', 2, 6, 5)"_s);
    MovimentoSalvar m = SalvaFixture::compra();
    m.cfop.DEVOLUCAO_PEDVDA = u"S"_s;
    // Doubles the two items, giving quantities of 4, 6, 4 and 6. The loop below then sets their
    // item numbers and ties them to the order lines.
    m.itens << m.itens[0] << m.itens[1];
    // Order 5 comes back after order 7 on purpose: grouping by order would post twice, while
    // posting at each change of order posts three times.
    const int pedidos[] = {5, 5, 7, 5};
    const int itensPedido[] = {1, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        m.itens[i].item[u"ITEM"_s] = i + 1;
        m.itens[i].item[u"COD_PEDVDA"_s] = pedidos[i];
        m.itens[i].item[u"COD_FIL_PEDVDA"_s] = 1;
        m.itens[i].item[u"ITEM_PEDVDA"_s] = itensPedido[i];
    }
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    int postagens = 0;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM CE_MOVIM_ITEM M JOIN PV_PED_ITEM P"_s))
            postagens += st.runs;
    EXPECT_EQ(postagens, 3);
    QSqlQuery q = f.db.exec(u"SELECT COD_PEDVDA, ITEM, VLR_MOVTO FROM VD_VBEXTRATO"
                            " WHERE COD_EMP = 1 AND COD_MOV = ? ORDER BY COD_PEDVDA, ITEM"_s,
                            {r.lanc});
    QStringList linhas;
    while (q.next())
        linhas << u"%1/%2 %3"_s.arg(q.value(0).toInt()).arg(q.value(1).toInt())
                      .arg(q.value(2).toDouble(), 0, 'f', 2);
    // Each amount is the returned quantity times the price gap, with the sign turned: item 1 gives
    // 4 x 0.50 = 2.00, item 2 gives 6 x 1.00 = 6.00, item 3 gives 4 x 1.00 = 4.00 and item 4 gives
    // 6 x 0.50 = 3.00. Had the second posting of order 5 added to the first, its entries would
    // appear twice.
    EXPECT_EQ(linhas, (QStringList{u"5/1 -2.00"_s, u"5/2 -6.00"_s, u"5/4 -3.00"_s,
                                   u"7/3 -4.00"_s}));
}
