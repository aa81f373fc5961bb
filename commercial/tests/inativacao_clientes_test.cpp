#include "commercial/inativacao_clientes.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, period without movement 01/01/2026 to 31/03/2026:
//   10 ALFA    seller 1, an order of branch 1 in 2025               → no movement
//   11 BETA    seller 1, an order on 10/02/2026                      → moved
//   12 GAMA    seller 1, an order on the last day at 15:00           → moved
//   13 DELTA   seller 1, only a cancelled order of branch 2 in March → no movement
//   14 EPSILON seller 1, inactive already
//   15 ZETA    seller 2, no orders
//   16 ETA     seller 1, registered 10/02/2026, no orders
// Company 2 holds a customer 10 without orders.
struct Inativacao : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema}};
    db::Database &db = t.db();

    Inativacao()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, VENDEDOR,"
                " ATIVO, DT_CADASTRO, CPG) VALUES"
                " (1, 10, 'ALFA LTDA', 'ALFA', 1, 'S', '05/01/2020', 1),"
                " (1, 11, 'BETA LTDA', 'BETA', 1, 'S', '05/01/2020', 1),"
                " (1, 12, 'GAMA LTDA', 'GAMA', 1, NULL, '05/01/2020', 1),"
                " (1, 13, 'DELTA LTDA', 'DELTA', 1, 'S', '05/01/2020', 1),"
                " (1, 14, 'EPSILON LTDA', 'EPSILON', 1, 'N', '05/01/2020', 1),"
                " (1, 15, 'ZETA LTDA', 'ZETA', 2, 'S', NULL, 1),"
                " (1, 16, 'ETA LTDA', 'ETA', 1, 'S', '10/02/2026', 1),"
                " (2, 10, 'OUTRA', 'OUTRA', 1, 'S', '1/1/2020', 1)"_s);
        pedido(1, 1, 10, 1, QDateTime(QDate(2025, 6, 1), QTime(9, 0)), u"F"_s);
        pedido(2, 1, 11, 1, QDateTime(QDate(2026, 2, 10), QTime(9, 0)), u"A"_s);
        pedido(3, 1, 12, 1, QDateTime(QDate(2026, 3, 31), QTime(15, 0)), u"F"_s);
        pedido(4, 2, 13, 1, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), u"C"_s);
    }

    void pedido(int codPed, int filial, int cliente, int vendedor, const QDateTime &data,
                const QString &situacao)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " SITUACAO) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                {codPed, filial, cliente, vendedor, data, situacao});
    }

    static CriteriosInativacao criterios()
    {
        CriteriosInativacao c;
        c.empresa = 1;
        c.dtIni = QDate(2026, 1, 1);
        c.dtFim = QDate(2026, 3, 31);
        c.usuario = u"ADMINISTRADOR"_s;
        c.dtAlt = QDate(2026, 4, 2);
        return c;
    }

    static QStringList nomes(const QList<ClienteSemMovimento> &clientes)
    {
        QStringList out;
        for (const ClienteSemMovimento &c : clientes)
            out << c.nomeFantasia;
        return out;
    }

    QString estado(int cliente)
    {
        QSqlQuery q = db.exec(u"SELECT ATIVO, CPG, USUARIO_INATIVACAO, DT_INATIVACAO FROM TCLIENTES"
                              " WHERE COD_EMP = 1 AND COD_CLI = ?"_s,
                              {cliente});
        if (!q.next())
            return u"-"_s;
        return q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString() +
               u' ' + db::toDate(q.value(3)).toString(u"dd/MM/yyyy"_s);
    }
};

} // namespace

TEST(DataCadastroNoPadrao, OnlyFullDayMonthAndYear)
{
    struct Case {
        const char *text;
        bool ok;
    };
    const Case cases[] = {{"05/03/2024", true}, {"5/03/2024", false},  {"05/3/2024", false},
                          {"05/03/24", false},  {"31/02/2024", false}, {"2024-03-05", false},
                          {"", false},          {" 05/03/2024", false}};
    for (const Case &c : cases)
        EXPECT_EQ(DataCadastroNoPadrao(QString::fromUtf8(c.text)), c.ok) << c.text;
}

TEST_F(Inativacao, CheckListsTheCompanysIrregularRegistrationDates)
{
    db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '5/01/2020' WHERE COD_EMP = 1 AND COD_CLI = 11"_s);
    db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '' WHERE COD_EMP = 1 AND COD_CLI = 12"_s);
    const db::RowSet rows =
        PRC_ERP_VALIDA_DTCADASTRO_CLIENTES(db, 1);
    EXPECT_EQ(rows.columns, (QStringList{u"COD_CLI"_s, u"DT_CADASTRO"_s, u"NOME_FANTASIA"_s}));
    ASSERT_EQ(rows.size(), 1); // company 2's "1/1/2020" is not this company's
    EXPECT_EQ(rows.value(0, u"COD_CLI"_s).toInt(), 11);
    EXPECT_EQ(rows.value(0, u"DT_CADASTRO"_s).toString(), u"5/01/2020"_s);
    EXPECT_EQ(rows.value(0, u"NOME_FANTASIA"_s).toString(), u"BETA"_s);
}

TEST_F(Inativacao, PreviewSelectsActiveCustomersWithoutMovement)
{
    struct Case {
        int vendedor;
        int filial;
        bool desprezaCadastro;
        QStringList esperados;
    };
    const Case cases[] = {
        {0, 0, false, {u"ALFA"_s, u"DELTA"_s, u"ETA"_s, u"ZETA"_s}},
        {1, 0, false, {u"ALFA"_s, u"DELTA"_s, u"ETA"_s}},
        {2, 0, false, {u"ZETA"_s}},
        // Customers that ordered from branch 2 at some time.
        {0, 2, false, {u"DELTA"_s}},
        // Registered within 01/01/2026–28/02/2026: left out.
        {1, 0, true, {u"ALFA"_s, u"DELTA"_s}},
    };
    for (const Case &c : cases) {
        CriteriosInativacao k = criterios();
        k.vendedor = c.vendedor;
        k.filial = c.filial;
        if (c.desprezaCadastro) {
            k.dtCadIni = QDate(2026, 1, 1);
            k.dtCadFim = QDate(2026, 2, 28);
        }
        EXPECT_EQ(nomes(ClientesSemMovimento(db, k)), c.esperados)
            << c.vendedor << ' ' << c.filial << ' ' << c.desprezaCadastro;
    }
    // The routine hands back the same rows.
    const db::RowSet rows =
        PRC_ERP_CONS_PREVIEW_CLISEMMOV(db, {.PCOD_EMP = 1,
                                            .PCOD_DIV = 0,
                                            .PDT_INI = QDate(2026, 1, 1),
                                            .PDT_FIM = QDate(2026, 3, 31),
                                            .PCOD_VEND = 1,
                                            .PCOD_PAGTO = 0,
                                            .PUSUARIO = u"ADMINISTRADOR"_s,
                                            .PDT_ALT = QDate(2026, 4, 2),
                                            .PDT_CAD_INI = std::nullopt,
                                            .PDT_CAD_FIM = std::nullopt});
    EXPECT_EQ(rows.columns,
              (QStringList{u"COD_CLI"_s, u"RAZAO_SOCIAL"_s, u"NOME_FANTASIA"_s, u"DT_CADASTRO"_s}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.value(0, u"RAZAO_SOCIAL"_s).toString(), u"ALFA LTDA"_s);
    EXPECT_EQ(rows.value(0, u"DT_CADASTRO"_s).toString(), u"05/01/2020"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE ATIVO = 'N'"_s).toInt(), 1);
}

TEST_F(Inativacao, InactivatesExactlyThePreviewedCustomersStillWithoutMovement)
{
    CriteriosInativacao k = criterios();
    k.vendedor = 1;
    k.condPagto = 7;
    const QList<ClienteSemMovimento> previa = ClientesSemMovimento(db, k);
    ASSERT_EQ(nomes(previa), (QStringList{u"ALFA"_s, u"DELTA"_s, u"ETA"_s}));
    // After the preview: ALFA orders, and ZETA (not previewed) would now match as well.
    pedido(9, 1, 10, 1, QDateTime(QDate(2026, 1, 20), QTime(8, 0)), u"A"_s);
    db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 1 WHERE COD_EMP = 1 AND COD_CLI = 15"_s);

    const int inativados = SP_ERP_CONS_CLISEMMOV(db, {.PCOD_EMP = 1,
                                                      .PCOD_DIV = 0,
                                                      .PDT_INI = QDate(2026, 1, 1),
                                                      .PDT_FIM = QDate(2026, 3, 31),
                                                      .PCOD_VEND = 1,
                                                      .PCOD_PAGTO = 7,
                                                      .PUSUARIO = u"ADMINISTRADOR"_s,
                                                      .PDT_ALT = QDate(2026, 4, 2),
                                                      .PDT_CAD_INI = std::nullopt,
                                                      .PDT_CAD_FIM = std::nullopt,
                                                      .PCLIENTES = u"10,13,16"_s})
                               .returnValue;
    EXPECT_EQ(inativados, 2);
    EXPECT_EQ(estado(10), u"S 1  "_s);
    EXPECT_EQ(estado(13), u"N 7 ADMINISTRADOR 02/04/2026"_s);
    EXPECT_EQ(estado(16), u"N 7 ADMINISTRADOR 02/04/2026"_s);
    EXPECT_EQ(estado(15), u"S 1  "_s);
    EXPECT_EQ(db.scalar(u"SELECT ATIVO FROM TCLIENTES WHERE COD_EMP = 2"_s).toString(), u"S"_s);
}

TEST_F(Inativacao, KeepsThePaymentTermWhenNoneIsGiven)
{
    CriteriosInativacao k = criterios();
    EXPECT_EQ(InativaClientes(db, k, {15}), 1);
    EXPECT_EQ(estado(15), u"N 1 ADMINISTRADOR 02/04/2026"_s);
    EXPECT_EQ(InativaClientes(db, k, {}), 0);
}

TEST_F(Inativacao, RunsInsideTheCallersTransactionWithoutCommittingIt)
{
    {
        db::Transaction outer(db);
        EXPECT_EQ(InativaClientes(db, criterios(), {13, 15}), 2);
        EXPECT_TRUE(db.inTransaction());
        outer.rollback();
    }
    EXPECT_EQ(estado(13), u"S 1  "_s);
    EXPECT_EQ(estado(15), u"S 1  "_s);
}

TEST_F(Inativacao, RefusesMalformedListsAndPeriods)
{
    SP_ERP_CONS_CLISEMMOV_Args params{.PCOD_EMP = 1,
                                      .PDT_INI = QDate(2026, 1, 1),
                                      .PDT_FIM = QDate(2026, 3, 31),
                                      .PCLIENTES = u"13) OR (1=1"_s};
    EXPECT_THROW(SP_ERP_CONS_CLISEMMOV(db, params), Error);
    params.PCLIENTES = u"13"_s;
    params.PDT_FIM = QDate(2025, 12, 31);
    EXPECT_THROW(SP_ERP_CONS_CLISEMMOV(db, params), Error);
    CriteriosInativacao k = criterios();
    k.dtCadIni = QDate(2026, 1, 1);
    EXPECT_THROW(ClientesSemMovimento(db, k), Error);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE ATIVO = 'N'"_s).toInt(), 1);
}
