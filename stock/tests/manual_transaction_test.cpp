#include "stock/manual_transaction.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/fuso_da_maquina.h"
#include "stock/average_cost_period.h"
#include "stock/tests/manual_transaction_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using manual_tx_test::Fixture;
using manual_tx_test::kNow;

namespace {

void insertHeader(db::Database &db, int number, const QString &kind, const QVariant &handheld,
                  const QVariant &closing, const QVariant &stockType, const QString &status)
{
    db.exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, DATA, DT_DOC,"
            " OBSERVACAO, TIPO_ESTOQUE, CE_STATUS, RESPONSAVEL, DT_PROCESSO, USU_CRIACAO,"
            " DATA_CRIACAO, USU_ALTERACAO, DATA_ALTERACAO, TIPO_CONTAGEM_COLETOR,"
            " APELIDO_INVENTARIO, MODO_OPER_INVENTARIO_APP_CONF, CICLO_CONTAGEM_APP_CONF,"
            " CONTAGEM_INVENTARIO_ENCERRADA, IMPORTACAO_PLANILHA, TIPO_FECHTO) VALUES"
            " (1, 1, ?, ?, ?, ?, 'INVENTARIO ANUAL', ?, ?, 'ANA', ?, 'JOAO', ?, 'PEDRO', ?, ?,"
            " 'INV2026', 'd', 3, 's', 'S', ?)"_s,
            {number, kind, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
             QDateTime(QDate(2026, 3, 2), QTime(8, 30)), stockType, status,
             QDateTime(QDate(2026, 3, 3), QTime(9, 0)), QDateTime(QDate(2026, 3, 1), QTime(7, 0)),
             QDateTime(QDate(2026, 3, 2), QTime(7, 0)), handheld, closing});
}

} // namespace

TEST(ManualTransactionModel, LoadsTheHeaderAndTheItemsOfTheCompanysTransaction)
{
    Fixture f;
    insertHeader(f.db(), 5, u"C"_s, u"T"_s, QVariant(), u"1"_s, u"0"_s);
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD,"
                " DESCRICAO, EAN, QTD, UNID, UNID_FATOR, FATOR, UNID_PE, FATOR_PE,"
                " TIPO_MOVIM_FISICO, QTD_MOVIM_FISICO, TIPO_MOVIM, QTD_MOVIM, VAL_CUSTO) VALUES"
                " (1, 5, 2, 11, 'FEIJAO', NULL, 4, 'UN', NULL, NULL, NULL, NULL, NULL, NULL,"
                " NULL, NULL, 3.25),"
                " (1, 5, 1, 10, 'ARROZ', '7891000100103', 12.5, 'UN', 'FD', 10, 'CX', 12, 'E', 2.5,"
                " 'S', 1.5, 4.1),"
                " (2, 5, 1, 10, 'OUTRA EMPRESA', NULL, 99, 'UN', NULL, NULL, NULL, NULL, NULL,"
                " NULL, NULL, NULL, 0)"_s);

    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 5)) << lanc->lastError.toStdString();
    EXPECT_EQ(lanc->company, 1);
    EXPECT_EQ(lanc->branch, 1);
    EXPECT_EQ(lanc->number, 5);
    EXPECT_EQ(lanc->kind, TipoTransAvulsa::Contagem);
    EXPECT_EQ(lanc->movementDate(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(lanc->documentDate, QDateTime(QDate(2026, 3, 2), QTime(8, 30)));
    EXPECT_EQ(lanc->remark, u"INVENTARIO ANUAL"_s);
    EXPECT_EQ(lanc->stockType, TipoEstoqueTransAvulsa::Fiscal);
    EXPECT_EQ(lanc->status, StatusTransAvulsa::Cadastrado);
    EXPECT_EQ(lanc->responsible, u"ANA"_s);
    EXPECT_EQ(lanc->processDate, QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    EXPECT_EQ(lanc->creation.usuario, u"JOAO"_s);
    EXPECT_EQ(lanc->change.usuario, u"PEDRO"_s);
    EXPECT_EQ(lanc->change.dataHora, QDateTime(QDate(2026, 3, 2), QTime(7, 0)));
    EXPECT_EQ(lanc->handheldKind, TipoContagemColetor::T);
    EXPECT_EQ(lanc->inventoryNickname, u"INV2026"_s);
    EXPECT_EQ(lanc->appMode, ModoOperInventario::D); // trimmed and upper-cased
    EXPECT_EQ(lanc->appCycle, 3);
    EXPECT_EQ(lanc->countingClosed, ContagemEncerrada::Sim);
    EXPECT_TRUE(lanc->spreadsheetImport);
    EXPECT_EQ(lanc->closingApplication, 0); // TIPO_FECHTO NULL
    // The 1st of the server's month: current month, and before today, so retroactive.
    EXPECT_TRUE(lanc->currentMonth());
    EXPECT_TRUE(lanc->retroactive());

    // Items of company 1 only, in item order.
    ASSERT_EQ(lanc->items().Count(), 2);
    const TRyTransAvulsaEstoqueLancItem &first = lanc->items().Items(0);
    EXPECT_EQ(first.owner(), lanc.get());
    EXPECT_EQ(first.item, 1);
    EXPECT_EQ(first.product, 10);
    EXPECT_EQ(first.ean, u"7891000100103"_s);
    EXPECT_DOUBLE_EQ(first.quantity, 12.5);
    EXPECT_EQ(first.unit, u"UN"_s);
    EXPECT_EQ(first.conversion.unidade, u"FD"_s);
    EXPECT_DOUBLE_EQ(first.conversion.fator, 10);
    EXPECT_EQ(first.packing.unidade, u"CX"_s);
    EXPECT_DOUBLE_EQ(first.packing.fator, 12);
    EXPECT_EQ(first.physical.tipo, TipoMovimentoTransAvulsa::Entrada);
    EXPECT_DOUBLE_EQ(first.physical.quantidade, 2.5);
    EXPECT_EQ(first.fiscal.tipo, TipoMovimentoTransAvulsa::Saida);
    EXPECT_DOUBLE_EQ(first.fiscal.quantidade, 1.5);
    EXPECT_DOUBLE_EQ(first.unitCost, 4.1);
    const TRyTransAvulsaEstoqueLancItem &second = lanc->items().Items(1);
    EXPECT_EQ(second.item, 2);
    EXPECT_EQ(second.physical.tipo, TipoMovimentoTransAvulsa::Nenhum);
    EXPECT_EQ(second.company(), 1);
    EXPECT_EQ(second.number(), 5);
}

struct HeaderCodesCase {
    const char *kind;
    QVariant handheld;
    QVariant closing;
    QVariant stockType;
    const char *status;
    TipoTransAvulsa expectedKind;
    TipoContagemColetor expectedHandheld;
    int expectedClosing;
    TipoEstoqueTransAvulsa expectedStockType;
    StatusTransAvulsa expectedStatus;
};

class ManualTransactionCodes : public ::testing::TestWithParam<HeaderCodesCase> {};

TEST_P(ManualTransactionCodes, ReadsTheStoredCodes)
{
    const HeaderCodesCase c = GetParam();
    Fixture f;
    insertHeader(f.db(), 8, QString::fromLatin1(c.kind), c.handheld, c.closing, c.stockType,
                 QString::fromLatin1(c.status));
    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 8)) << lanc->lastError.toStdString();
    EXPECT_EQ(lanc->kind, c.expectedKind);
    EXPECT_EQ(lanc->handheldKind, c.expectedHandheld);
    EXPECT_EQ(lanc->closingApplication, c.expectedClosing);
    EXPECT_EQ(lanc->stockType, c.expectedStockType);
    EXPECT_EQ(lanc->status, c.expectedStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManualTransactionCodes,
    ::testing::Values(
        HeaderCodesCase{"C", u"T"_s, 0, u"0"_s, "1", TipoTransAvulsa::Contagem,
                        TipoContagemColetor::T, 1, TipoEstoqueTransAvulsa::Fisico,
                        StatusTransAvulsa::Processado},
        HeaderCodesCase{"c", u"p"_s, 2, u"2"_s, "0", TipoTransAvulsa::Contagem,
                        TipoContagemColetor::P, 3, TipoEstoqueTransAvulsa::Ambos,
                        StatusTransAvulsa::Cadastrado},
        HeaderCodesCase{"C", u"X"_s, 1, u"7"_s, "9", TipoTransAvulsa::Contagem,
                        TipoContagemColetor::Nenhum, 2, TipoEstoqueTransAvulsa::Indefinido,
                        StatusTransAvulsa::Indefinido},
        // The handheld kind means nothing outside a count.
        HeaderCodesCase{"E", u"T"_s, QVariant(), u"1"_s, "0", TipoTransAvulsa::Entrada,
                        TipoContagemColetor::NaoAplicavel, 0, TipoEstoqueTransAvulsa::Fiscal,
                        StatusTransAvulsa::Cadastrado},
        HeaderCodesCase{"s", QVariant(), QVariant(), QVariant(), "0", TipoTransAvulsa::Saida,
                        TipoContagemColetor::NaoAplicavel, 0, TipoEstoqueTransAvulsa::Indefinido,
                        StatusTransAvulsa::Cadastrado},
        HeaderCodesCase{"Z", QVariant(), QVariant(), u"1"_s, "0", TipoTransAvulsa::Nenhum,
                        TipoContagemColetor::NaoAplicavel, 0, TipoEstoqueTransAvulsa::Fiscal,
                        StatusTransAvulsa::Cadastrado}));

TEST(ManualTransactionModel, ATransactionThatIsNotThereFailsWithItsKeys)
{
    Fixture f;
    f.count(3, 2, kNow.date(), {{10, 1}});
    auto lanc = f.lanc();
    // Number 3 exists, but in branch 2.
    EXPECT_FALSE(lanc->Carregar(1, 1, 3));
    EXPECT_EQ(lanc->lastError,
              u"Não foi possível localizar um Lançamento com os dados informados.\r\n\r\n"
              "Cod. Empresa: 1\r\nCod. Filial: 1\r\nCod. Lançamento: 3"_s);
}

TEST(ManualTransactionModel, SavesHeaderAndItemsWithTheirCodesAndNulls)
{
    Fixture f;
    auto lanc = f.lanc();
    lanc->company = 1;
    lanc->branch = 2;
    lanc->number = 40;
    lanc->kind = TipoTransAvulsa::Contagem;
    lanc->stockType = TipoEstoqueTransAvulsa::Fisico;
    lanc->setMovementDate(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    lanc->documentDate = QDateTime(QDate(2026, 3, 10), QTime(16, 45));
    lanc->creation = {u"JOAO"_s, QDateTime(QDate(2026, 3, 10), QTime(16, 40))};
    lanc->handheldKind = TipoContagemColetor::P;
    lanc->appMode = ModoOperInventario::S;
    lanc->appCycle = 4; // stored only in mode 'D'
    lanc->countingClosed = ContagemEncerrada::Nao;
    lanc->closingApplication = 3;
    lanc->remark = u"   "_s;

    auto add = [&](int product, const QString &ean, double quantity, const QString &unit,
                   double factor) {
        auto item = std::make_unique<TRyTransAvulsaEstoqueLancItem>(lanc.get());
        item->product = product;
        item->description = u"ITEM %1"_s.arg(product);
        item->ean = ean;
        item->quantity = quantity;
        item->unit = u"UN"_s;
        item->conversion = {unit, factor};
        item->unitCost = 1.75;
        return &lanc->items().Add(std::move(item));
    };
    add(10, u"789"_s, 6, u"FD"_s, 12)->physical = {2, TipoMovimentoTransAvulsa::Saida};
    add(11, u"  "_s, 0, u"FD"_s, 0);     // blank EAN, zero quantity, factor 0: no conversion
    add(0, QString(), -1, QString(), 5); // no product, negative quantity

    ASSERT_TRUE(lanc->Gravar()) << lanc->lastError.toStdString();

    QSqlQuery h = f.db().exec(
        u"SELECT TIPO, TIPO_ESTOQUE, CE_STATUS, OBSERVACAO, TIPO_CONTAGEM_COLETOR,"
        " APELIDO_INVENTARIO, MODO_OPER_INVENTARIO_APP_CONF, CICLO_CONTAGEM_APP_CONF,"
        " CONTAGEM_INVENTARIO_ENCERRADA, IMPORTACAO_PLANILHA, TIPO_FECHTO, USU_ALTERACAO,"
        " DATA_ALTERACAO, DT_PROCESSO, USU_CRIACAO, DATA FROM CE_TRANSACAO_AVULSA"
        " WHERE COD_EMP = 1 AND COD_DIV = 2 AND COD_LANC = 40"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), u"C"_s);
    EXPECT_EQ(h.value(1).toString(), u"0"_s);
    EXPECT_EQ(h.value(2).toString(), u"0"_s);
    EXPECT_TRUE(h.value(3).isNull());
    EXPECT_EQ(h.value(4).toString(), u"P"_s);
    EXPECT_TRUE(h.value(5).isNull());
    EXPECT_EQ(h.value(6).toString(), u"S"_s);
    EXPECT_TRUE(h.value(7).isNull());
    EXPECT_EQ(h.value(8).toString(), u"N"_s);
    EXPECT_EQ(h.value(9).toString(), u"N"_s);
    EXPECT_EQ(h.value(10).toInt(), 2);
    EXPECT_TRUE(h.value(11).isNull());
    EXPECT_TRUE(h.value(12).isNull());
    EXPECT_TRUE(h.value(13).isNull());
    EXPECT_EQ(h.value(14).toString(), u"JOAO"_s);
    EXPECT_EQ(db::toDateTime(h.value(15)), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));

    QSqlQuery i = f.db().exec(u"SELECT ITEM, COD_PROD, EAN, QTD, UNID_FATOR, FATOR,"
                              " TIPO_MOVIM_FISICO, QTD_MOVIM_FISICO, TIPO_MOVIM, QTD_MOVIM,"
                              " VAL_CUSTO FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 1 AND"
                              " COD_LANC = 40 ORDER BY ITEM"_s);
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 1);
    EXPECT_EQ(i.value(1).toInt(), 10);
    EXPECT_EQ(i.value(2).toString(), u"789"_s);
    EXPECT_DOUBLE_EQ(i.value(3).toDouble(), 6);
    EXPECT_EQ(i.value(4).toString(), u"FD"_s);
    EXPECT_DOUBLE_EQ(i.value(5).toDouble(), 12);
    EXPECT_EQ(i.value(6).toString(), u"S"_s);
    EXPECT_DOUBLE_EQ(i.value(7).toDouble(), 2);
    EXPECT_TRUE(i.value(8).isNull());
    EXPECT_TRUE(i.value(9).isNull());
    EXPECT_DOUBLE_EQ(i.value(10).toDouble(), 1.75);
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 2);
    EXPECT_TRUE(i.value(2).isNull());
    EXPECT_FALSE(i.value(3).isNull());
    EXPECT_DOUBLE_EQ(i.value(3).toDouble(), 0);
    EXPECT_TRUE(i.value(4).isNull());
    EXPECT_TRUE(i.value(5).isNull());
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 3);
    EXPECT_TRUE(i.value(1).isNull());
    EXPECT_TRUE(i.value(3).isNull());
    EXPECT_FALSE(i.next());
}

TEST(ManualTransactionModel, AFailedSaveStoresNothingAndSaysWhy)
{
    Fixture f;
    f.count(40, 1, kNow.date(), {});
    auto lanc = f.lanc();
    lanc->company = 1;
    lanc->branch = 1;
    lanc->number = 40; // taken
    lanc->items().Add(std::make_unique<TRyTransAvulsaEstoqueLancItem>(lanc.get())).product = 10;
    EXPECT_FALSE(lanc->Gravar());
    EXPECT_TRUE(lanc->lastError.startsWith(u"Erro ao gravar a Transação Avulsa.\r\n\r\nErro: "_s))
        << lanc->lastError.toStdString();
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM"_s).toInt(), 0);
}

TEST(ManualTransactionModel, AnItemSavedAloneIsInsertedAfterTheLastOrUpdated)
{
    Fixture f;
    f.count(6, 1, kNow.date(), {{10, 3}});
    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, 6));

    TRyTransAvulsaEstoqueLancItem &stored = lanc->items().Items(0);
    stored.quantity = 9;
    ASSERT_TRUE(stored.Gravar()) << stored.lastError.toStdString();
    TRyTransAvulsaEstoqueLancItem &added =
        lanc->items().Add(std::make_unique<TRyTransAvulsaEstoqueLancItem>(lanc.get()));
    added.product = 11;
    added.quantity = 1;
    ASSERT_TRUE(added.Gravar()) << added.lastError.toStdString();
    EXPECT_EQ(added.item, 0); // the number is not kept

    QSqlQuery q = f.db().exec(u"SELECT ITEM, COD_PROD, QTD FROM CE_TRANSACAO_AVULSA_ITEM"
                              " WHERE COD_EMP = 1 AND COD_LANC = 6 ORDER BY ITEM"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 9);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 11);

    // An item of no transaction cannot be stored.
    TRyTransAvulsaEstoqueLancItem orphan;
    EXPECT_FALSE(orphan.Gravar());
    EXPECT_FALSE(orphan.lastError.isEmpty());
}

TEST(ManualTransactionModel, ACopySharesTheConnectionAndHoldsItsItemsAsNew)
{
    Fixture f;
    f.count(6, 1, QDate(2026, 2, 20), {{10, 3}, {11, 4}});
    auto source = f.lanc();
    ASSERT_TRUE(source->Carregar(1, 1, 6));
    source->keepCurrentBalance = false;
    source->remark = u"ORIGEM"_s;
    source->closingApplication = 2;

    auto copy = TRyTransAvulsaEstoqueLanc::CreateCopia(*source);
    EXPECT_TRUE(copy->sharedConnection());
    EXPECT_EQ(&copy->connection(), &source->connection());
    EXPECT_FALSE(copy->inverse());
    EXPECT_TRUE(copy->keepCurrentBalance); // not copied
    EXPECT_EQ(copy->remark, u"ORIGEM"_s);
    EXPECT_EQ(copy->closingApplication, 2);
    EXPECT_EQ(copy->movementDate(), source->movementDate());
    EXPECT_TRUE(copy->retroactive());
    EXPECT_FALSE(copy->currentMonth());
    ASSERT_EQ(copy->items().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(copy->items().Items(i).item, 0);
        EXPECT_EQ(copy->items().Items(i).owner(), copy.get());
    }
    EXPECT_DOUBLE_EQ(copy->items().Items(1).quantity, 4);

    // Stored under another number, its items are new rows 1 and 2.
    copy->number = 7;
    ASSERT_TRUE(copy->Gravar()) << copy->lastError.toStdString();
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 1"
                          " AND COD_LANC = 7 AND ITEM IN (1, 2)"_s)
                  .toInt(),
              2);
    // The source's connection outlives the copy.
    copy.reset();
    EXPECT_TRUE(source->Carregar(1, 1, 7));
}

struct DateFlagsCase {
    QDate date;
    bool retroactive;
    bool currentMonth;
};

class ManualTransactionDateFlags : public ::testing::TestWithParam<DateFlagsCase> {};

TEST_P(ManualTransactionDateFlags, FollowTheServersDate)
{
    Fixture f;
    auto lanc = f.lanc();
    lanc->setMovementDate(QDateTime(GetParam().date, QTime(0, 0)));
    EXPECT_EQ(lanc->retroactive(), GetParam().retroactive);
    EXPECT_EQ(lanc->currentMonth(), GetParam().currentMonth);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManualTransactionDateFlags,
                         ::testing::Values(DateFlagsCase{QDate(2026, 3, 14), true, true},
                                           DateFlagsCase{QDate(2026, 3, 15), false, true},
                                           DateFlagsCase{QDate(2026, 3, 1), true, true},
                                           DateFlagsCase{QDate(2026, 2, 28), true, false},
                                           DateFlagsCase{QDate(2026, 4, 1), false, false},
                                           DateFlagsCase{QDate(2025, 3, 15), true, false}));

TEST(ManualTransactionNumbering, OneNumberingOverEveryCompanyAboveTheNumbersInUse)
{
    Fixture f;
    f.count(12, 2, kNow.date(), {});
    f.count(30, 1, kNow.date(), {}, "2", 2);
    // Company 2 used 30: no company gets a number at or below it, so two companies' counts
    // never share one.
    EXPECT_EQ(ProximoCodigoTransacaoAvulsa(f.db(), 1), 31);
    EXPECT_EQ(ProximoCodigoTransacaoAvulsa(f.db(), 1), 32);
    EXPECT_EQ(ProximoCodigoTransacaoAvulsa(f.db(), 2), 33);
    EXPECT_EQ(ProximoCodigoTransacaoAvulsa(f.db(), 3), 34);
    // A number taken inside a rolled-back save comes back.
    {
        db::Transaction tx(f.db());
        EXPECT_EQ(ProximoCodigoTransacaoAvulsa(f.db(), 1), 35);
    }
    EXPECT_EQ(ProximoCodigoTransacaoAvulsa(f.db(), 1), 35);
}

TEST(ManualTransactionNumbering, TwoTransactionsOfTwoBranchesNeverMixTheirItems)
{
    Fixture f;
    const int first = ProximoCodigoTransacaoAvulsa(f.db(), 1);
    f.count(first, 1, kNow.date(), {{10, 1}});
    const int second = ProximoCodigoTransacaoAvulsa(f.db(), 1);
    f.count(second, 2, kNow.date(), {{11, 2}, {12, 3}});
    f.count(first, 1, kNow.date(), {{10, 50}}, "2", 2); // the same number in company 2
    EXPECT_NE(first, second);

    auto lanc = f.lanc();
    ASSERT_TRUE(lanc->Carregar(1, 1, first));
    ASSERT_EQ(lanc->items().Count(), 1);
    EXPECT_EQ(lanc->items().Items(0).product, 10);
    EXPECT_DOUBLE_EQ(lanc->items().Items(0).quantity, 1);
    ASSERT_TRUE(lanc->Carregar(1, 2, second));
    ASSERT_EQ(lanc->items().Count(), 2);
    EXPECT_EQ(lanc->items().Items(1).product, 12);
}

TEST(ManualTransactionClosing, AClosingRunOnOrAfterTheDayBeforeTheDateCounts)
{
    Fixture f;
    f.db().exec(u"INSERT INTO NF_FECHTO_EXECUCOES (COD_EMP, COD_DIV, MES, ANO, REG_EXECUCAO,"
                " DATA_EXECUCAO) VALUES (1, 1, 3, 2026, 1, ?)"_s,
                {QDateTime(QDate(2026, 3, 9), QTime(18, 0))});
    EXPECT_TRUE(
        TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(f.db(), 1, 1, QDate(2026, 3, 10)));
    EXPECT_TRUE(
        TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(f.db(), 1, 1, QDate(2026, 3, 5)));
    EXPECT_FALSE(
        TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(f.db(), 1, 1, QDate(2026, 3, 11)));
    EXPECT_FALSE(
        TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(f.db(), 1, 2, QDate(2026, 3, 5)));
    EXPECT_FALSE(
        TRyTransAvulsaEstoqueLanc::ExisteFechamentoEstoque(f.db(), 1, 1, QDate(2026, 2, 5)));
}

TEST(ManualTransactionClosing, OnlyTheInvoiceClosingRightOfTheCompanyChangesTheClosing)
{
    Fixture f;
    f.db().exec(
        u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
        " (1, 7, 'NOTA FISCAL', 5, 2), (1, 8, 'Nota Fiscal', 5, 3), (2, 9, 'Nota Fiscal', 5, 2)"_s);
    EXPECT_TRUE(TRyTransAvulsaEstoqueLanc::UsuarioAlteraFechamento(f.db(), 1, 7));
    EXPECT_FALSE(TRyTransAvulsaEstoqueLanc::UsuarioAlteraFechamento(f.db(), 1, 8));
    EXPECT_FALSE(TRyTransAvulsaEstoqueLanc::UsuarioAlteraFechamento(f.db(), 1, 9));
    EXPECT_TRUE(TRyTransAvulsaEstoqueLanc::UsuarioAlteraFechamento(f.db(), 2, 9));
}

TEST(AverageCostPeriod, ClosedOnlyWithTheClosedStatus)
{
    Fixture f;
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
                " VALUES (1, 1, 2, 2026, 'Fechado'), (1, 1, 3, 2026, 'Aberto')"_s);
    EXPECT_TRUE(stock::PeriodoFechadoCustoMedio(f.db(), 1, 1, 2026, 2));
    EXPECT_FALSE(stock::PeriodoFechadoCustoMedio(f.db(), 1, 1, 2026, 3));
    EXPECT_FALSE(stock::PeriodoFechadoCustoMedio(f.db(), 1, 2, 2026, 2));
    EXPECT_FALSE(stock::PeriodoFechadoCustoMedio(f.db(), 1, 1, 2025, 2));
}

TEST(AverageCostPeriod, AFailedQueryIsAnErrorNotAnOpenMonth)
{
    Fixture f;
    f.db().exec(u"DROP TABLE NF_FECHTO_CUSTOMEDIO"_s);
    try {
        stock::PeriodoFechadoCustoMedio(f.db(), 1, 1, 2026, 2);
        FAIL() << "a failed query must not read as an open month";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"Erro na pesquisa referente a data de entrada!\rMsg.Original: "_s))
            << e.message().toStdString();
    }
}

// A new transaction takes its document and movement dates from the server's clock, whatever
// zone the workstation runs in: late on the last evening of a month the workstation's own date
// would already be the next month in Tokyo or UTC, and the new movement would not count as of
// the current month.
TEST(ManualTransactionModel, ANewTransactionIsDatedByTheServersClockWhateverTheMachinesZone)
{
    const QDateTime relogios[] = {QDateTime(QDate(2026, 3, 31), QTime(23, 50)),
                                  QDateTime(QDate(2026, 4, 1), QTime(0, 10)),
                                  QDateTime(QDate(2026, 12, 31), QTime(21, 30))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        Fixture f;
        std::unique_ptr<db::Database> connection = f.t.openAnother();
        connection->setFixedClock(agora);
        TRyTransAvulsaEstoqueLanc lanc(std::move(connection));
        EXPECT_EQ(lanc.documentDate, agora);
        EXPECT_EQ(lanc.movementDate(), QDateTime(agora.date(), QTime(0, 0)));
        EXPECT_FALSE(lanc.retroactive());
        EXPECT_TRUE(lanc.currentMonth());
    });
}
