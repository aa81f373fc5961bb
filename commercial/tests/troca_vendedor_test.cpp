#include "commercial/troca_vendedor.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: sellers 1 ANA, 2 BRUNO, 3 CARLOS; cities 1 CENTRO, 2 NORTE. Customers
// (slots 1/2/3, city, active):
//   20 AMARELO  1/-/-  CENTRO  S
//   21 BRANCO   2/1/-  CENTRO  S
//   22 CINZA    2/-/1  NORTE   S
//   23 DOURADO  1/-/-  NORTE   N
//   24 ESCURO   3/-/-  CENTRO  (empty: active)
// Company 2 holds a customer 20 of its seller 1.
struct TrocaVendedor : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema}};
    db::Database &db = t.db();

    TrocaVendedor()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S'), (1, 3, 'CARLOS', 'S'),"
                " (2, 1, 'OUTRO', 'S')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES"
                " (1, 1, 'CENTRO '), (1, 2, 'NORTE'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, VENDEDOR2,"
                " VENDEDOR3, CIDADE, ATIVO) VALUES"
                " (1, 20, 'AMARELO', 1, NULL, NULL, 1, 'S'),"
                " (1, 21, 'BRANCO', 2, 1, NULL, 1, 'S'),"
                " (1, 22, 'CINZA', 2, NULL, 1, 2, 'S'),"
                " (1, 23, 'DOURADO', 1, NULL, NULL, 2, 'N'),"
                " (1, 24, 'ESCURO', 3, NULL, NULL, 1, NULL),"
                " (2, 20, 'OUTRO', 1, NULL, NULL, 1, 'S')"_s);
        db.setFixedClock(QDateTime(QDate(2026, 5, 4), QTime(10, 30, 15)));
    }

    static QStringList nomes(const QList<ClienteTroca> &clientes)
    {
        QStringList out;
        for (const ClienteTroca &c : clientes)
            out << c.nomeFantasia;
        return out;
    }

    // "slot1/slot2/slot3 nickname" of a customer of company 1.
    QString vendedores(int cliente)
    {
        QSqlQuery q = db.exec(u"SELECT VENDEDOR, VENDEDOR2, VENDEDOR3, USUARIO_TROCA_VEND_MASSA,"
                              " DATA_TROCA_VEND_MASSA FROM TCLIENTES WHERE COD_EMP = 1"
                              " AND COD_CLI = ?"_s,
                              {cliente});
        if (!q.next())
            return u"-"_s;
        const auto slot = [&](int i) {
            return q.value(i).isNull() ? u"-"_s : q.value(i).toString();
        };
        QString out = slot(0) + u'/' + slot(1) + u'/' + slot(2);
        if (!q.value(3).isNull())
            out += u' ' + q.value(3).toString() + u' ' +
                   db::toDateTime(q.value(4)).toString(u"yyyy-MM-dd hh:mm:ss"_s);
        return out;
    }
};

} // namespace

TEST(LeTiposVendedor, ParsesSlotNumbersOnly)
{
    EXPECT_EQ(LeTiposVendedor(u"(1,3)"_s), (QList<int>{1, 3}));
    EXPECT_EQ(LeTiposVendedor(u"(3, 1,1)"_s), (QList<int>{1, 3}));
    EXPECT_EQ(LeTiposVendedor(u"2"_s), QList<int>{2});
    for (const char *bad : {"()", "(0)", "(4)", "(1;3)", "(1) OR 1=1", "(1,)", "VENDEDOR"})
        EXPECT_THROW(LeTiposVendedor(QString::fromUtf8(bad)), Error) << bad;
    EXPECT_EQ(MontaTiposVendedor({1, 3}), u"(1,3)"_s);
    EXPECT_EQ(MontaTiposVendedor({2}), u"(2)"_s);
}

TEST_F(TrocaVendedor, ListsCustomersByCitySlotAndSituation)
{
    struct Case {
        std::optional<int> atual;
        std::optional<QList<int>> cidades;
        QList<int> tipos;
        SituacaoClientes situacao;
        QStringList esperados;
    };
    const Case cases[] = {
        // Without a current seller: every customer of the cities, active or not.
        {std::nullopt, QList<int>{2}, {1}, SituacaoClientes::Ativos, {u"CINZA"_s, u"DOURADO"_s}},
        {std::nullopt, QList<int>{}, {1}, SituacaoClientes::Ativos, {}},
        {1, std::nullopt, {1}, SituacaoClientes::Ativos, {u"AMARELO"_s}},
        {1, std::nullopt, {1}, SituacaoClientes::Inativos, {u"DOURADO"_s}},
        {1, std::nullopt, {1}, SituacaoClientes::Ambos, {u"AMARELO"_s, u"DOURADO"_s}},
        // Second or third slot holding the current seller.
        {1, std::nullopt, {2, 3}, SituacaoClientes::Ativos, {u"BRANCO"_s, u"CINZA"_s}},
        {1, QList<int>{1}, {2, 3}, SituacaoClientes::Ativos, {u"BRANCO"_s}},
        {3, std::nullopt, {1}, SituacaoClientes::Ativos, {u"ESCURO"_s}},
        {1, std::nullopt, {}, SituacaoClientes::Ambos, {}},
    };
    for (const Case &c : cases) {
        FiltroTrocaVendedor f;
        f.empresa = 1;
        f.vendedorAtual = c.atual;
        f.cidades = c.cidades;
        f.tipos = c.tipos;
        f.situacao = c.situacao;
        EXPECT_EQ(nomes(ClientesTrocaVendedor(db, f)), c.esperados)
            << c.atual.value_or(0) << ' ' << c.esperados.join(u',').toStdString();
    }
    FiltroTrocaVendedor f;
    f.empresa = 1;
    f.vendedorAtual = 1;
    f.tipos = {1, 2};
    const QList<ClienteTroca> lista = ClientesTrocaVendedor(db, f);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(1).codCli, 21);
    EXPECT_EQ(lista.at(1).cidade, u"CENTRO"_s);
    EXPECT_EQ(lista.at(1).vendedor1, u"BRUNO"_s);
    EXPECT_EQ(lista.at(1).vendedor2, u"ANA"_s);
    EXPECT_EQ(lista.at(1).vendedor3, QString());
}

TEST_F(TrocaVendedor, MovesTheCheckedSlotsHoldingTheCurrentSeller)
{
    TrocaVendedorClientes(db, 1, 1, 3, u"(1,3)"_s, {20, 21, 22}, u"ADM"_s);
    EXPECT_EQ(vendedores(20), u"3/-/- ADM 2026-05-04 10:30:15"_s);
    EXPECT_EQ(vendedores(21), u"2/1/- ADM 2026-05-04 10:30:15"_s); // slot 2 was not checked
    EXPECT_EQ(vendedores(22), u"2/-/3 ADM 2026-05-04 10:30:15"_s);
    EXPECT_EQ(vendedores(23), u"1/-/-"_s); // not chosen
    EXPECT_EQ(db.scalar(u"SELECT VENDEDOR FROM TCLIENTES WHERE COD_EMP = 2"_s).toInt(), 1);
}

TEST_F(TrocaVendedor, WithoutACurrentSellerEveryCheckedSlotMoves)
{
    const int alterados = PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE(db, {.PCOD_EMP = 1,
                                                                  .PVENDATUAL = std::nullopt,
                                                                  .PVENDNOVO = 2,
                                                                  .PTIPOVEND = u"(1,2)"_s,
                                                                  .PCLIENTES = u"20,24"_s})
                              .returnValue;
    EXPECT_EQ(alterados, 4); // two slots of two customers
    EXPECT_EQ(vendedores(20), u"2/2/-"_s);
    EXPECT_EQ(vendedores(24), u"2/2/-"_s);
    EXPECT_EQ(vendedores(21), u"2/1/-"_s);
}

TEST_F(TrocaVendedor, NestedRunLeavesTheCommitToTheCaller)
{
    {
        db::Transaction outer(db);
        TrocaVendedorClientes(db, 1, 1, 3, u"(1)"_s, {20}, u"ADM"_s);
        EXPECT_TRUE(db.inTransaction());
        EXPECT_EQ(vendedores(20), u"3/-/- ADM 2026-05-04 10:30:15"_s);
        outer.rollback();
    }
    EXPECT_EQ(vendedores(20), u"1/-/-"_s);

    // A failing run inside the caller's transaction undoes only its own work.
    db::Transaction outer(db);
    db.exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = 'AMARELO 2' WHERE COD_EMP = 1"
            " AND COD_CLI = 20"_s);
    try {
        TrocaVendedorClientes(db, 1, 1, 3, u"(1) OR (1=1"_s, {20}, u"ADM"_s);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            u"Erro ao executar procedure responsável pela troca dos vendedores! Msg Orig: "_s))
            << e.what();
    }
    outer.commit();
    EXPECT_EQ(vendedores(20), u"1/-/-"_s);
    EXPECT_EQ(db.scalar(u"SELECT NOME_FANTASIA FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 20"_s)
                  .toString(),
              u"AMARELO 2"_s);
}

// Two workstations changing sellers at once: each run carries its own selection, so neither
// touches the other's customers.
TEST_F(TrocaVendedor, TwoWorkstationsKeepTheirSelectionsApart)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite lets one writer at a time";
    std::unique_ptr<db::Database> outra = t.openAnother(u"estacao2"_s);
    db::Transaction a(db);
    TrocaVendedorClientes(db, 1, std::nullopt, 3, u"(1)"_s, {20}, u"ESTACAO1"_s);
    {
        db::Transaction b(*outra);
        TrocaVendedorClientes(*outra, 1, std::nullopt, 1, u"(1)"_s, {21}, u"ESTACAO2"_s);
        b.commit();
    }
    a.commit();
    EXPECT_EQ(vendedores(20), u"3/-/- ESTACAO1 2026-05-04 10:30:15"_s);
    EXPECT_TRUE(vendedores(21).startsWith(u"1/1/- ESTACAO2 "_s)) << vendedores(21).toStdString();
    EXPECT_EQ(vendedores(22), u"2/-/1"_s);
}
