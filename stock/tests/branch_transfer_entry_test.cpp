#include "stock/branch_transfer_entry.h"
#include "stock/entrada_estoque.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tests/parceiros_da_empresa.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <ctime>
#include <functional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Branch 2 of company 1 sends invoice 900 (three items) to branch 1, which knows branch 2 as
// supplier 50. Supplier 51 has no payment term. Entry 5 exists already.
struct Transfer {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, payables::registerPayablesSchema,
                    inventory::registerInventorySchema, registerStockSchema}};
    tarvo::testing::ScriptedMessages boxes;

    Transfer()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"MARIA DA SILVA"_s;
        user.nickname = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);

        db::Database &db = t.db();
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CPG) VALUES"
                " (1, 50, 'FILIAL DOIS', 3), (1, 51, 'SEM PRAZO', 0)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ORIG_MERC) VALUES"
                " (1, 10, 'ARROZ', 'UN', '0'), (1, 11, 'FEIJAO', 'KG', '1'),"
                " (1, 12, 'OLEO', 'CX', '2')"_s);
        db.exec(
            u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, TIPO, DOC) VALUES (1, 5, 1, '1', 1)"_s);
        db.exec(
            u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, DT_EMISSAO, DT_SAIDA,"
            " VR_PRODUTOS, VR_IPI, B_ICMS_SUB, VR_ICMS_SUB, VR_LV_CONTABIL,"
            " VR_LV_BASE_CALC_ICMS, VR_LV_OUTRAS, VR_LV_ISENTAS, VR_LV_ICMS, VR_PIS, VR_COFINS,"
            " VR_FRETE, VR_SEGURO, DESP_ACESSOR, VR_DESCONTO, NFE_CHAVEACESSO) VALUES"
            " (1, 2, 900, 1234, '1', ?, ?, 53.33, 1.5, 2.25, 0.45, 60.1, 53.33, 3.2, 1.1,"
            " 6.4, 0.88, 4.05, 7.5, 1.25, 0.75, 2.5, '35260112345678000199550010000012341000012345')"_s,
            {QDateTime(QDate(2026, 3, 9), QTime(10, 30)),
             QDateTime(QDate(2026, 3, 10), QTime(8, 0))});
        item(1, u"10"_s, 2.5, 3.333);
        item(2, u"11"_s, 4, 10);
        item(3, u"12"_s, 1, 5.5);
    }
    ~Transfer() { db::TRyApplicationContext::ResetForTesting(); }

    void item(int number, const QString &product, double quantity, double unitValue)
    {
        t.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                    " VR_UNIT, ICMS, VR_IPI, VR_LV_CONTABIL, CST_PIS, ALIQ_PIS, VR_FRETE)"
                    " VALUES (1, 2, 900, ?, ?, ?, ?, 12, 0.5, 9.99, '01', 1.65, 0.1234)"_s,
                    {number, product, quantity, unitValue});
    }

    bool generate(int supplier, QString &message, int &entry)
    {
        return GeraEntradaTransferenciaFiliais(t.db(), 1, 1, supplier, 2, 900, u"1152"_s, message,
                                               entry);
    }

    int count(const QString &sql) { return t.db().scalar(sql).toInt(); }

    double physical(int product)
    {
        return t.db()
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                    " AND COD_PROD = ?"_s,
                    {product})
            .toDouble();
    }

    // Writes nothing but the entry: how much of it there is.
    void expectNothingWritten()
    {
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_MOVIM"_s), 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE LANC = 6"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ESTOQUEFILIAL"_s), 0);
    }
};

} // namespace

TEST(BranchTransferEntry, WritesHeaderItemsAndOneEntryMovementPerInvoiceItem)
{
    Transfer f;
    db::Database &db = f.t.db();
    QString message;
    int entry = 0;
    {
        db::Transaction tx(db);
        ASSERT_TRUE(f.generate(50, message, entry)) << message.toStdString();
        tx.commit();
    }
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(entry, 6);

    QSqlQuery h = db.exec(
        u"SELECT COD_DIV, COD_FORN, DOC, CFOP, CPG, TIPO, COBRANCA, FISCAL, VR_PRODUTOS, VR_ICMS,"
        " OBS, FLAG, BC_ICMS, MODELO, SERIE, EMITENTE, VLR_TOT_IPI, VLR_TOT_PRODUTOS, ESPECIE,"
        " ST_BASE_ICMS, ST_VR_ICMS, ST_ICMS_ANTECIP, VR_LV_OUTRAS, VR_LV_ISENTAS, ESTOQUE_NF,"
        " NF_USOCONSUMO, USUARIO_INC, VR_PIS, VR_COFINS, VR_FRETE, VR_SEGURO, VR_DESP_ACESSORIAS,"
        " VR_DESCONTO, NF_COMPLEMENTAR, INTEGRADO_STORE, INTEGRA_STORE, CHAVE_FISCAL_ELETRONICA,"
        " DATA, DT_EMISSAO, DT_SAIDA, DATA_INC FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 6"_s);
    ASSERT_TRUE(h.next());
    const QVariantList expected{1,
                                50,
                                1234,
                                u"1152"_s,
                                3,
                                u"2"_s,
                                u"S"_s,
                                u"N"_s,
                                53.33,
                                6.4,
                                u"GERADO PELA TRANSFERÊNCIA ENTRE FILIAIS"_s,
                                u"F"_s,
                                53.33,
                                u"55"_s,
                                u"1"_s,
                                u"P"_s,
                                1.5,
                                60.1,
                                u"NF"_s,
                                2.25,
                                0.45,
                                0.0,
                                3.2,
                                1.1,
                                u"N"_s,
                                u"N"_s,
                                u"MARIA DA SILVA"_s,
                                0.88,
                                4.05,
                                7.5,
                                1.25,
                                0.75,
                                2.5,
                                u"N"_s,
                                u"N"_s,
                                u"N"_s,
                                u"35260112345678000199550010000012341000012345"_s};
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        if (expected[i].typeId() == QMetaType::Double)
            EXPECT_NEAR(h.value(i).toDouble(), expected[i].toDouble(), 1e-9);
        else
            EXPECT_EQ(h.value(i).toString().trimmed(), expected[i].toString());
    }
    // The receiving branch has no state on record: Brasília's day.
    EXPECT_EQ(db::toDate(h.value(37)),
              QDateTime::currentDateTimeUtc().toOffsetFromUtc(-3 * 3600).date());
    EXPECT_EQ(db::toDateTime(h.value(38)), QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
    EXPECT_EQ(db::toDateTime(h.value(39)), QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    EXPECT_TRUE(db::toDateTime(h.value(40)).isValid());

    QSqlQuery items = db.exec(
        u"SELECT ITEM, TRIM(PRODUTO), QTD, VRUNIT, VR_TOTAL, COD_FIL_EST_FISICO, CST, ORIG_MERC,"
        " ICMS, VLR_IPI, VR_LV_CONTABIL, CST_PIS, ALIQ_PIS, VR_FRETE FROM CE_MOVIM_ITEM"
        " WHERE COD_EMP = 1 AND LANC = 6 ORDER BY ITEM"_s);
    struct ItemCase {
        int item;
        const char *product;
        double quantity, unit, total;
        const char *origin;
    };
    const ItemCase cases[] = {
        {1, "10", 2.5, 3.33, 8.33, "0"}, {2, "11", 4, 10, 40, "1"}, {3, "12", 1, 5.5, 5.5, "2"}};
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(items.next());
        EXPECT_EQ(items.value(0).toInt(), c.item);
        EXPECT_EQ(items.value(1).toString(), QLatin1String(c.product));
        EXPECT_DOUBLE_EQ(items.value(2).toDouble(), c.quantity);
        EXPECT_DOUBLE_EQ(items.value(3).toDouble(), c.unit);
        EXPECT_DOUBLE_EQ(items.value(4).toDouble(), c.total);
        EXPECT_EQ(items.value(5).toInt(), 1);
        EXPECT_EQ(items.value(6).toString().trimmed(), u"00"_s);
        EXPECT_EQ(items.value(7).toString().trimmed(), QLatin1String(c.origin));
        EXPECT_DOUBLE_EQ(items.value(8).toDouble(), 12);
        EXPECT_DOUBLE_EQ(items.value(9).toDouble(), 0.5);
        EXPECT_DOUBLE_EQ(items.value(10).toDouble(), 9.99);
        EXPECT_EQ(items.value(11).toString().trimmed(), u"01"_s);
        EXPECT_DOUBLE_EQ(items.value(12).toDouble(), 1.65);
        EXPECT_DOUBLE_EQ(items.value(13).toDouble(), 0.12); // money: two decimals
    }
    EXPECT_FALSE(items.next());

    QSqlQuery moves = db.exec(u"SELECT COD_PROD, COD_FIL, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO,"
                              " HISTORICO, USUARIO FROM CE_MOVIMENTO_ESTOQUE ORDER BY COD_PROD"_s);
    const double quantities[] = {2.5, 4, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(moves.next());
        EXPECT_EQ(moves.value(0).toInt(), 10 + i);
        EXPECT_EQ(moves.value(1).toInt(), 1);
        EXPECT_EQ(moves.value(2).toString(), u"E"_s);
        EXPECT_EQ(moves.value(3).toString(), u"0"_s);
        EXPECT_DOUBLE_EQ(moves.value(4).toDouble(), quantities[i]);
        EXPECT_EQ(moves.value(5).toString(), u"Entrada de produto pelo lançamento 6 filial 1"_s);
        EXPECT_EQ(moves.value(6).toString(), u"MARIA"_s);
    }
    EXPECT_FALSE(moves.next());
    EXPECT_DOUBLE_EQ(f.physical(10), 2.5);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(BranchTransferEntry, SupplierProblemsWriteNothingAndSayWhy)
{
    struct Case {
        int supplier;
        const char *message;
    } const cases[] = {
        {51, "Não há condição de pagamento relacionada ao cadastro do fornecedor!"},
        {99, "Não foi possível obter dados do fornecedor para geração do lançamento de entrada!"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.supplier);
        Transfer f;
        QString message = u"velha"_s;
        int entry = -1;
        EXPECT_FALSE(f.generate(c.supplier, message, entry));
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        f.expectNothingWritten();
        EXPECT_TRUE(f.boxes.empty());
    }
}

TEST(BranchTransferEntry, AFailingItemUndoesTheWholeEntryAndTheCallerRollsBack)
{
    Transfer f;
    db::Database &db = f.t.db();
    // A stray row where the second item of entry 6 must go.
    db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, COD_FIL_EST_FISICO)"
            " VALUES (1, 6, 2, '99', 1)"_s);
    QString message;
    int entry = 0;
    {
        db::Transaction tx(db);
        db.exec(u"UPDATE NF_LANC SET SERIE = '9' WHERE COD_LANC = 900"_s); // the caller's work
        EXPECT_FALSE(f.generate(50, message, entry));
        EXPECT_EQ(entry, 6);
        // The routine's own writes are gone already and the transaction is still usable.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s), 0);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 6"_s), 0);
    } // left without commit: the caller's work goes too
    EXPECT_TRUE(
        message.startsWith(u"ERRO ao inserir itens no lançamento de entrada!\nMsg.Original: "_s))
        << message.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT SERIE FROM NF_LANC WHERE COD_LANC = 900"_s).toString(), u"1"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s), 0);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(BranchTransferEntry, CancelRemovesTheEntryAndItsStock)
{
    Transfer f;
    db::Database &db = f.t.db();
    QString message;
    int entry = 0;
    ASSERT_TRUE(f.generate(50, message, entry)) << message.toStdString();
    {
        db::Transaction tx(db);
        EXPECT_TRUE(CancelaEntradaTransferenciaFiliais(db, 1, entry, message))
            << message.toStdString();
        tx.commit();
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 6"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 5"_s), 1);
    for (int product : {10, 11, 12})
        EXPECT_DOUBLE_EQ(f.physical(product), 0) << product;
    QSqlQuery out = db.exec(u"SELECT TIPO_MOVTO, HISTORICO FROM CE_MOVIMENTO_ESTOQUE"
                            " WHERE TIPO_MOVTO = 'S' ORDER BY COD_PROD"_s);
    int exits = 0;
    while (out.next()) {
        ++exits;
        EXPECT_EQ(out.value(1).toString(), u"Exclusão do lançamento 6 filial 1"_s);
    }
    EXPECT_EQ(exits, 3);

    // Gone already: nothing happens, nothing is shown.
    EXPECT_TRUE(CancelaEntradaTransferenciaFiliais(db, 1, entry, message))
            << message.toStdString();
    EXPECT_TRUE(f.boxes.empty());
}

// Deleting an entry takes out only the balance its posting moved: the fiscal balance alone for
// an entry of the invoice stock, nothing for a CFOP that does not move stock.
TEST(BranchTransferEntry, CancelReversesOnlyTheBalanceTheEntryMoved)
{
    struct Caso {
        const char *nome;
        const char *preparo;
        bool fisicoVolta, fiscalSai;
    };
    const Caso casos[] = {
        {"estoque da NF", "UPDATE CE_MOVIM SET ESTOQUE_NF = 'S' WHERE LANC = 6", false, true},
        {"CFOP sem estoque",
         "INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, MOV_ESTOQUE) VALUES (1, 1, '1152', 'N')",
         false, false},
    };
    for (const Caso &c : casos) {
        Transfer f;
        db::Database &db = f.t.db();
        QString message;
        int entry = 0;
        ASSERT_TRUE(f.generate(50, message, entry)) << message.toStdString();
        db.exec(QString::fromLatin1(c.preparo));
        const double qtd =
            db.scalar(u"SELECT QTD FROM CE_MOVIM_ITEM WHERE LANC = 6 AND PRODUTO = '10'"_s)
                .toDouble();
        ASSERT_GT(qtd, 0);
        {
            db::Transaction tx(db);
            EXPECT_TRUE(CancelaEntradaTransferenciaFiliais(db, 1, entry, message)) << c.nome;
            tx.commit();
        }
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 6"_s), 0) << c.nome;
        EXPECT_DOUBLE_EQ(f.physical(10), c.fisicoVolta ? 0 : qtd) << c.nome;
        const double fiscal =
            db.scalar(u"SELECT EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                      " AND COD_PROD = 10"_s)
                .toDouble();
        EXPECT_DOUBLE_EQ(fiscal, c.fiscalSai ? -qtd : 0) << c.nome;
    }
}

// A text longer than its column is refused naming the column, never cut.
TEST(BranchTransferEntry, AnEntryValueThatDoesNotFitItsColumnIsRefused)
{
    Transfer f;
    db::Database &db = f.t.db();
    // Too long, no number, no date: each refused naming its column, never cut or stored empty.
    const struct {
        const char *coluna;
        QVariant valor;
    } casos[] = {{"UNID_ORIG", QString(26, u'X')},
                 {"VR_TOTAL", u"doze reais"_s},
                 {"DT_VAL", u"31/02/2026"_s}};
    for (const auto &c : casos) {
        try {
            GravaItemEntrada(db, {{u"COD_EMP"_s, 1}, {u"LANC"_s, 5}, {u"ITEM"_s, 1},
                                  {u"PRODUTO"_s, u"10"_s}, {QString::fromLatin1(c.coluna), c.valor}});
            ADD_FAILURE() << c.coluna << " was written";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.coluna)))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM"_s), 0);
}

// The item writer with maps of changing columns, and through the writers' arguments too: each
// row gets the columns its own map names, and a name the table does not declare is refused.
TEST(BranchTransferEntry, EachItemWritesTheColumnsItsOwnMapNames)
{
    Transfer f;
    db::Database &db = f.t.db();
    const auto item = [](int n) {
        return QVariantMap{{u"COD_EMP"_s, 1},         {u"LANC"_s, 5},
                           {u"ITEM"_s, n},            {u"PRODUTO"_s, u"10"_s},
                           {u"COD_FIL_EST_FISICO"_s, 1}, {u"QTD"_s, n}};
    };
    QVariantMap comTotal = item(2);
    comTotal[u"VR_TOTAL"_s] = 12.3456;
    QVariantMap minusculas = item(4);
    minusculas.remove(u"QTD"_s);
    minusculas[u"qtd"_s] = 4;
    GravaItemEntrada(db, item(1));
    GravaItemEntrada(db, comTotal);
    GravaItemEntrada(db, item(3));
    GravaItemEntrada(db, minusculas);
    SP_ERP_INSERT_CE_MOVIM_ITEM(db, {.PCOD_EMP = 1,
                                     .PLANC = 5,
                                     .PITEM = 5,
                                     .PPRODUTO = u"10"_s,
                                     .PCOD_FIL_EST_FISICO = 1,
                                     .PVR_TOTAL = 1.5});
    SP_ERP_UPDATE_CE_MOVIM_ITEM(db, {.PCOD_EMP = 1, .PLANC = 5, .PITEM = 1, .PVR_TOTAL = 9});
    const auto coluna = [&](const char *nome, int n) {
        return db.scalar(u"SELECT %1 FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = 5 AND"
                         " ITEM = ?"_s.arg(QString::fromLatin1(nome)),
                         {n});
    };
    EXPECT_DOUBLE_EQ(coluna("VR_TOTAL", 1).toDouble(), 9);
    EXPECT_DOUBLE_EQ(coluna("QTD", 1).toDouble(), 1);
    EXPECT_DOUBLE_EQ(coluna("VR_TOTAL", 2).toDouble(), 12.35);
    EXPECT_TRUE(coluna("VR_TOTAL", 3).isNull());
    EXPECT_DOUBLE_EQ(coluna("QTD", 4).toDouble(), 4);
    EXPECT_TRUE(coluna("QTD", 5).isNull());
    EXPECT_DOUBLE_EQ(coluna("VR_TOTAL", 5).toDouble(), 1.5);

    QVariantMap naoDeclarada = item(6);
    naoDeclarada[u"NAO_EXISTE"_s] = 1;
    const struct {
        const char *caso;
        std::function<void()> grava;
        const char *mensagem;
    } recusas[] = {
        {"column", [&] { GravaItemEntrada(db, naoDeclarada); },
         "Coluna NAO_EXISTE não declarada em CE_MOVIM_ITEM."},
        {"parameter", [&] { SP_ERP_INSERT_CE_MOVIM_ITEM(db, ArgumentosItemEntrada(naoDeclarada)); },
         "Parâmetro NAO_EXISTE não existe no procedimento SP_ERP_INSERT_CE_MOVIM_ITEM."},
        {"altered parameter",
         [&] { SP_ERP_UPDATE_CE_MOVIM_ITEM(db, ArgumentosAlteracaoItemEntrada(naoDeclarada)); },
         "Parâmetro NAO_EXISTE não existe no procedimento SP_ERP_UPDATE_CE_MOVIM_ITEM."},
        {"row",
         [&] {
             SP_ERP_UPDATE_CE_MOVIM_ITEM(db,
                                         {.PCOD_EMP = 1, .PLANC = 5, .PITEM = 99, .PVR_TOTAL = 9});
         },
         "Registro de CE_MOVIM_ITEM não encontrado para alteração."},
    };
    for (const auto &r : recusas) {
        try {
            r.grava();
            ADD_FAILURE() << r.caso << " was written";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.mensagem)) << r.caso;
        }
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM"_s), 5);
}

TEST(BranchTransferEntry, CancelReportsAFailureAndLeavesTheCallerToRollBack)
{
    Transfer f;
    db::Database &db = f.t.db();
    QString message;
    int entry = 0;
    ASSERT_TRUE(f.generate(50, message, entry)) << message.toStdString();
    // A deletion that fails half-way: the header and the stock are reversed, the items refused.
    tarvo::testing::FalhaAoGravar falha(db, u"CE_MOVIM_ITEM"_s, u"falha simulada"_s,
                                        tarvo::testing::FalhaAoGravar::Exclui);
    {
        db::Transaction tx(db);
        EXPECT_FALSE(CancelaEntradaTransferenciaFiliais(db, 1, entry, message));
        // The partial delete is undone and the transaction still answers.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE LANC = 6"_s), 3);
    }
    // Handed back for the caller to show once its transaction has closed.
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(message.startsWith(
        u"Erro ao cancelar lançamento de entrada da Transferência! Msg. Original: "_s))
        << message.toStdString();
    EXPECT_TRUE(message.contains(u"falha simulada"_s)) << message.toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM WHERE LANC = 6"_s), 1);
    EXPECT_DOUBLE_EQ(f.physical(10), 2.5);
}

// The item alteration through its routine writes only the columns it is passed: the others
// keep what the row holds instead of becoming null.
TEST(BranchTransferEntry, TheItemAlterationRoutineKeepsTheColumnsItIsNotGiven)
{
    Transfer f;
    db::Database &db = f.t.db();
    GravaItemEntrada(db, {{u"COD_EMP"_s, 1},
                          {u"LANC"_s, 5},
                          {u"ITEM"_s, 1},
                          {u"PRODUTO"_s, u"10"_s},
                          {u"COD_FIL_EST_FISICO"_s, 1},
                          {u"QTD"_s, 3},
                          {u"VR_TOTAL"_s, 30}});
    SP_ERP_UPDATE_CE_MOVIM_ITEM(db, {.PCOD_EMP = 1, .PLANC = 5, .PITEM = 1, .PVR_TOTAL = 45});
    QSqlQuery q = db.exec(u"SELECT QTD, VR_TOTAL, PRODUTO, COD_FIL_EST_FISICO FROM CE_MOVIM_ITEM"
                          " WHERE COD_EMP = 1 AND LANC = 5 AND ITEM = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 3);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 45);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"10"_s);
    EXPECT_EQ(q.value(3).toInt(), 1);
}

// A record of the windows becomes typed arguments by its columns' rules: codes and amounts read
// from text and rounded to the column, dates from text, blank numbers null; a value that is
// none, or a text longer than its column, is refused naming the column. An alteration tells a
// null it is given from a column it is not.
TEST(BranchTransferEntry, TheRecordBuildersReadEachValueByItsColumnsRules)
{
    Transfer f;
    const SP_ERP_INSERT_CE_MOVIM_Args h = ArgumentosCabecalhoEntrada(
        {{u"COD_EMP"_s, u"1"_s},          {u"LANC"_s, 7},
         {u"DOC"_s, u" 123 "_s},          {u"VR_PRODUTOS"_s, u"10.256"_s},
         {u"VR_ICMS"_s, u" "_s},          {u"DATA"_s, u"2026-03-04"_s},
         {u"DT_SAIDA"_s, QVariant()},     {u"SERIE"_s, 1},
         {u"OBS"_s, QString()}});
    EXPECT_EQ(h.PCOD_EMP, 1);
    EXPECT_EQ(h.PLANC, 7);
    EXPECT_EQ(h.PDOC, 123);
    EXPECT_EQ(h.PVR_PRODUTOS, 10.26);
    EXPECT_EQ(h.PVR_ICMS, std::nullopt);
    EXPECT_EQ(h.PDATA, QDate(2026, 3, 4).startOfDay());
    EXPECT_FALSE(h.PDT_SAIDA.isValid());
    EXPECT_EQ(h.PSERIE, u"1"_s);
    EXPECT_TRUE(h.POBS.isNull());
    EXPECT_EQ(h.PCOD_FORN, std::nullopt);

    const SP_ERP_UPDATE_CE_MOVIM_ITEM_Args a = ArgumentosAlteracaoItemEntrada(
        {{u"COD_EMP"_s, 1}, {u"LANC"_s, 5}, {u"ITEM"_s, 2}, {u"VR_TOTAL"_s, QVariant()},
         {u"QTD"_s, u"2.5"_s}, {u"DT_VAL"_s, QVariant()}, {u"COD_FIL_EST_FISICO"_s, QVariant()}});
    EXPECT_EQ(a.PITEM, 2);
    ASSERT_TRUE(a.PVR_TOTAL.has_value());
    EXPECT_EQ(*a.PVR_TOTAL, std::nullopt);
    EXPECT_EQ(a.PQTD, std::optional<double>(2.5));
    ASSERT_TRUE(a.PDT_VAL.has_value());
    EXPECT_FALSE(a.PDT_VAL->isValid());
    // Written null, for the table to refuse as before, never 0.
    ASSERT_TRUE(a.PCOD_FIL_EST_FISICO.has_value());
    EXPECT_EQ(*a.PCOD_FIL_EST_FISICO, std::nullopt);
    EXPECT_FALSE(a.PSALDO.has_value());
    EXPECT_FALSE(a.PPRODUTO.has_value());

    const struct {
        const char *coluna;
        QVariant valor;
        const char *mensagem;
    } recusas[] = {
        {"VR_PRODUTOS", u"1,5"_s, "Valor inválido para a coluna VR_PRODUTOS: \"1,5\"."},
        {"DOC", u"12a"_s, "Valor inválido para a coluna DOC: \"12a\"."},
        {"COD_FORN", u"9999999999"_s, "Valor inválido para a coluna COD_FORN: \"9999999999\"."},
        {"DT_EMISSAO", u"31/02/2026"_s, "Data inválida para a coluna DT_EMISSAO: \"31/02/2026\"."},
        {"SERIE", u"ABCD"_s, "Valor longo demais para a coluna SERIE: 4 caracteres, o máximo é 3."},
    };
    for (const auto &r : recusas) {
        const QVariantMap registro{{u"COD_EMP"_s, 1}, {u"LANC"_s, 7},
                                   {QString::fromLatin1(r.coluna), r.valor}};
        for (const auto &[caso, constroi] :
             std::initializer_list<std::pair<const char *, std::function<void()>>>{
                 {"creation", [&] { ArgumentosCabecalhoEntrada(registro); }},
                 {"alteration", [&] { ArgumentosAlteracaoCabecalhoEntrada(registro); }}}) {
            try {
                constroi();
                ADD_FAILURE() << r.coluna << " " << caso << " was accepted";
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(r.mensagem)) << r.coluna << " " << caso;
            }
        }
    }
    // A new row without its keys is refused, not written under key 0.
    for (const QVariantMap &semChave : {QVariantMap{{u"LANC"_s, 7}}, QVariantMap{{u"COD_EMP"_s, 1}}})
        EXPECT_THROW(ArgumentosCabecalhoEntrada(semChave), Error);
    try {
        ArgumentosItemEntrada({{u"COD_EMP"_s, 1}, {u"LANC"_s, 7}, {u"ITEM"_s, QVariant()}});
        ADD_FAILURE() << "an item without its number was accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Chave incompleta para incluir CE_MOVIM_ITEM."_s);
    }
}

// The entry is written by the movement writers every creator of a movement uses, numbered by
// the company's own reserved counter: another company's higher number takes none of its own.
TEST(BranchTransferEntry, WritesThroughTheMovementWritersAndTheCompanysNumbering)
{
    Transfer f;
    db::Database &db = f.t.db();
    db.exec(
        u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, TIPO, DOC) VALUES (2, 40, 1, '1', 1)"_s);
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    QString message;
    int entry = 0;
    const bool generated = f.generate(50, message, entry);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(generated) << message.toStdString();
    EXPECT_EQ(entry, 6);
    // The writers name every column of theirs: the header once, each item once.
    const auto insertsOf = [&](const QString &table, const QStringList &columns) {
        int runs = 0;
        for (const db::RecordedStatement &s : recorder.statements()) {
            if (!s.sql.startsWith(u"INSERT INTO "_s + table + u" ("_s))
                continue;
            const QString names = s.sql.section(u'(', 1, 1).section(u')', 0, 0);
            QStringList written = names.split(u", "_s);
            written.sort();
            QStringList expected = columns;
            expected.sort();
            EXPECT_EQ(written, expected) << table.toStdString();
            runs += s.runs;
        }
        return runs;
    };
    EXPECT_EQ(insertsOf(u"CE_MOVIM"_s, ColunasCabecalhoEntrada()), 1);
    EXPECT_EQ(insertsOf(u"CE_MOVIM_ITEM"_s, ColunasItemEntrada()), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 6"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = 6"_s), 3);
    // The next movement of the company, by whichever road, takes the following number.
    db::Transaction tx(db);
    EXPECT_EQ(ProximoLancamentoEntrada(db, 1), 7);
}

// On a database never analysed the entry reads the sending branch's invoice by its key through
// the invoice's own index, not through one of the branch's (framework/testing/statement_plans.h).
TEST(BranchTransferEntry, TheInvoiceIsReadByItsKeyNeverAnalysed)
{
    Transfer f;
    db::Database &db = f.t.db();
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    QString message;
    int entry = 0;
    const bool generated = f.generate(50, message, entry);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(generated) << message.toStdString();
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, recorder.statements(), {u"NF_LANC"_s}));
}

// With the company's 3,000 suppliers of five cities (parceirosDaEmpresa): the sending branch's
// supplier is read by its code never analysed, in the first run's plan and the reused one, and
// analysed; by the company alone the cities' index was read whole for one supplier.
TEST(BranchTransferEntry, TheSupplierIsReadByItsCode)
{
    Transfer f;
    db::Database &db = f.t.db();
    stock::testing::parceirosDaEmpresa(db);
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    QString message;
    int entry = 0;
    const bool generated = f.generate(50, message, entry);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(generated) << message.toStdString();
    std::vector<db::RecordedStatement> ofSupplier;
    for (const db::RecordedStatement &st : recorder.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s))
            ofSupplier.push_back(st);
    ASSERT_EQ(ofSupplier.size(), 1u);
    const QStringList suppliers{u"TFORNECEDOR"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, ofSupplier, suppliers), "supplier");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, ofSupplier, suppliers),
                                "supplier, analysed");
}

// The entry's date is the receiving branch's day in its state's zone, whatever zone the machine
// runs in: late at night in Brazil it is already the next day in Tokyo and still the same day
// in Manaus.
TEST(BranchTransferEntry, TheEntryDateIsTheReceivingBranchsDayWhateverTheMachinesZone)
{
    struct Caso {
        const char *uf;
        const char *momento; // the server's clock, in UTC
        QDate data;
    };
    const Caso casos[] = {{"SP", "2026-03-11T02:30:00Z", QDate(2026, 3, 10)},
                          {"SP", "2026-03-11T03:30:00Z", QDate(2026, 3, 11)},
                          {"AM", "2026-03-11T03:30:00Z", QDate(2026, 3, 10)}};
    for (const char *tz : {"UTC", "Asia/Tokyo", "Pacific/Kiritimati"}) {
        const bool tinha = qEnvironmentVariableIsSet("TZ");
        const QByteArray anterior = qgetenv("TZ");
        qputenv("TZ", tz);
        tzset();
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(tz) + " " + c.uf + " " + c.momento);
            Transfer f;
            db::Database &db = f.t.db();
            db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, UF) VALUES (1, 1, ?), (1, 2, 'AC')"_s,
                    {QString::fromLatin1(c.uf)});
            db.setFixedClock(QDateTime::fromString(QString::fromLatin1(c.momento), Qt::ISODate));
            QString message;
            int entry = 0;
            ASSERT_TRUE(f.generate(50, message, entry)) << message.toStdString();
            EXPECT_EQ(db::toDate(db.scalar(u"SELECT DATA FROM CE_MOVIM WHERE COD_EMP = 1"
                                           " AND LANC = ?"_s,
                                           {entry})),
                      c.data);
        }
        if (tinha)
            qputenv("TZ", anterior);
        else
            qunsetenv("TZ");
        tzset();
    }
}
