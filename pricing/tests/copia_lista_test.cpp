#include "pricing/copia_lista.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: "ORIG" with products 1 (10.50, two ranges) and 2 (7.25); "DEST" with product 3
// (99.00, one range) and its own header; "OUTRA" empty. Company 2 has its own "DEST" with an
// item. Customers 1 and 2 of company 1 are on "ORIG", 3 on "OUTRA"; customer 1 of company 2 on
// "ORIG".
struct CopiaDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema, pricing::registerPricingSchema}};

    CopiaDb()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " PERCREAJUSTEPADRAO) VALUES (1, 'ORIG', 'ORIGEM', 'S', 10),"
                " (1, 'DEST', 'DESTINO', 'N', 5), (1, 'OUTRA', 'OUTRA', 'S', 0),"
                " (2, 'DEST', 'DESTINO DOIS', 'S', 0), (2, 'ORIG', 'ORIGEM DOIS', 'S', 0)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
                " ATIVO, VR_CUSTO_ATUAL, PERC_LUCRO, OBS, VLR_MIN) VALUES"
                " (1, 'ORIG', 1, 10.5, 'S', 9.5, 10.53, 'PRIMEIRO', 10),"
                " (1, 'ORIG', 2, 7.25, 'N', 7, 3.57, NULL, 7.25),"
                " (1, 'DEST', 3, 99, 'S', 90, 10, 'ANTIGO', 99),"
                " (2, 'DEST', 1, 55, 'S', 50, 10, NULL, 55)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES"
                " (1, 1, 'ORIG', 1, 10, 19.999, 5, 9.975, 5),"
                " (2, 1, 'ORIG', 1, 20, 50, 8, 9.66, 8),"
                " (3, 1, 'DEST', 3, 1, 5, 1, 98.01, 1),"
                " (4, 2, 'DEST', 1, 1, 2, 1, 54.45, 1)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, COD_LSTPRC) VALUES"
                " (1, 1, 'A', 'ORIG'), (1, 2, 'B', 'ORIG'), (1, 3, 'C', 'OUTRA'),"
                " (2, 1, 'D', 'ORIG')"_s);
    }

    db::Database &db() { return t.db(); }

    // The items of a list as "product:price:active:obs", in product order.
    QStringList itens(int empresa, const QString &lista)
    {
        QStringList out;
        QSqlQuery q = db().exec(u"SELECT COD_PROD, VR_VENDA, ATIVO, OBS, VR_CUSTO_ATUAL, VLR_MIN"
                                " FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_LSTPRC = ?"
                                " ORDER BY COD_PROD"_s,
                                {empresa, lista});
        while (q.next())
            out << u"%1:%2:%3:%4:%5:%6"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toDouble())
                       .arg(q.value(2).toString(), q.value(3).toString())
                       .arg(q.value(4).toDouble())
                       .arg(q.value(5).toDouble());
        return out;
    }
    // The ranges of a list as "product:min-max:price:discount", in product and quantity order.
    QStringList faixas(int empresa, const QString &lista)
    {
        QStringList out;
        QSqlQuery q = db().exec(u"SELECT COD_PROD, QTD_MIN, QTD_MAX, VLR_VENDA, PERC_DESCONTO,"
                                " PERC_REAJUSTE FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND"
                                " COD_LSTPRC = ? ORDER BY COD_PROD, QTD_MIN"_s,
                                {empresa, lista});
        while (q.next())
            out << u"%1:%2-%3:%4:%5:%6"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toDouble())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble())
                       .arg(q.value(5).toDouble());
        return out;
    }
    QString cabecalho(int empresa, const QString &lista)
    {
        QSqlQuery q = db().exec(u"SELECT DESCRICAO, ATIVO, PERCREAJUSTEPADRAO FROM VD_LISTAPRECO"
                                " WHERE COD_EMP = ? AND COD_LSTPRC = ?"_s,
                                {empresa, lista});
        return q.next() ? u"%1:%2:%3"_s.arg(q.value(0).toString(), q.value(1).toString())
                              .arg(q.value(2).toDouble())
                        : QString();
    }
    QStringList listasClientes()
    {
        QStringList out;
        QSqlQuery q = db().exec(u"SELECT COD_EMP, COD_CLI, COD_LSTPRC FROM TCLIENTES"
                                " ORDER BY COD_EMP, COD_CLI"_s);
        while (q.next())
            out << u"%1/%2:%3"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toString());
        return out;
    }
};

} // namespace

TEST(CopiaLista, SameListIsRefusedByItsText)
{
    const QString refused =
        u"Lista de Origem deve ser diferente da Lista de Destino.\nOperação cancelada!"_s;
    const struct {
        const char *origem, *destino;
        bool recusa;
    } casos[] = {{"ORIG", "ORIG", true},
                 {"", "", true},
                 {"ORIG ", "ORIG", true},
                 {"ORIG", "DEST", false},
                 {"", "DEST", false}};
    for (const auto &c : casos)
        EXPECT_EQ(
            VerificaListasCopia(QString::fromLatin1(c.origem), QString::fromLatin1(c.destino)),
            c.recusa ? refused : QString())
            << c.origem << " / " << c.destino;
}

// The destination takes the origin's items and ranges in place of its own; its header, the
// origin and the other company stay as they were.
TEST(CopiaLista, CopyReplacesItemsAndRangesKeepingTheHeader)
{
    CopiaDb f;
    const QStringList origemItens = f.itens(1, u"ORIG"_s);
    const QStringList origemFaixas = f.faixas(1, u"ORIG"_s);
    const QStringList outraEmpresa = f.itens(2, u"DEST"_s) + f.faixas(2, u"DEST"_s);

    SP_ERP_COPIALISTAPRECO(f.db(), 1, u"DEST"_s, u"ORIG"_s);

    EXPECT_EQ(f.itens(1, u"DEST"_s),
              (QStringList{u"1:10.5:S:PRIMEIRO:9.5:10"_s, u"2:7.25:N::7:7.25"_s}));
    EXPECT_EQ(f.faixas(1, u"DEST"_s), origemFaixas);
    EXPECT_EQ(f.faixas(1, u"DEST"_s).size(), 2);
    EXPECT_EQ(f.cabecalho(1, u"DEST"_s), u"DESTINO:N:5"_s);
    EXPECT_EQ(f.itens(1, u"ORIG"_s), origemItens);
    EXPECT_EQ(f.faixas(1, u"ORIG"_s), origemFaixas);
    EXPECT_EQ(f.itens(2, u"DEST"_s) + f.faixas(2, u"DEST"_s), outraEmpresa);
    // The copied ranges are numbered apart from every other range.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(DISTINCT SEQ) FROM VD_LISTAPRECO_ITEMQTD"_s).toInt(),
              f.db().scalar(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD"_s).toInt());

    // Copying an empty list empties the destination.
    SP_ERP_COPIALISTAPRECO(f.db(), 1, u"DEST"_s, u"OUTRA"_s);
    EXPECT_TRUE(f.itens(1, u"DEST"_s).isEmpty());
    EXPECT_TRUE(f.faixas(1, u"DEST"_s).isEmpty());
}

TEST(CopiaLista, RefusedCopiesChangeNothing)
{
    CopiaDb f;
    const QStringList antes = f.itens(1, u"DEST"_s) + f.faixas(1, u"DEST"_s) +
                              f.itens(1, u"ORIG"_s) + f.faixas(1, u"ORIG"_s);
    const struct {
        const char *destino, *origem, *mensagem;
    } casos[] = {
        {"ORIG", "ORIG",
         "Lista de Origem deve ser diferente da Lista de Destino.\nOperação cancelada!"},
        {"DEST", "NADA", "Lista de preços de origem não encontrada!"},
        {"NADA", "ORIG", "Lista de preços de destino não encontrada!"},
    };
    for (const auto &c : casos) {
        try {
            SP_ERP_COPIALISTAPRECO(f.db(), 1, QString::fromUtf8(c.destino),
                                   QString::fromUtf8(c.origem));
            ADD_FAILURE() << "copied " << c.origem << " into " << c.destino;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
    EXPECT_EQ(f.itens(1, u"DEST"_s) + f.faixas(1, u"DEST"_s) + f.itens(1, u"ORIG"_s) +
                  f.faixas(1, u"ORIG"_s),
              antes);
}

// A failure after the items were replaced undoes the whole copy.
TEST(CopiaLista, FailureLeavesTheDestinationAsItWas)
{
    CopiaDb f;
    const QStringList itens = f.itens(1, u"DEST"_s);
    const QStringList faixas = f.faixas(1, u"DEST"_s);
    bool chegou = false;
    EXPECT_THROW(CopiaItensListaPreco(f.db(), 1, u"DEST"_s, u"ORIG"_s,
                                      [&] {
                                          // The items were already replaced at this point.
                                          chegou = true;
                                          EXPECT_EQ(f.itens(1, u"DEST"_s).size(), 2);
                                          throw Error(u"falha forçada"_s);
                                      }),
                 Error);
    EXPECT_TRUE(chegou);
    EXPECT_FALSE(f.db().inTransaction());
    EXPECT_EQ(f.itens(1, u"DEST"_s), itens);
    EXPECT_EQ(f.faixas(1, u"DEST"_s), faixas);
    // The connection is usable again and the copy then goes through.
    SP_ERP_COPIALISTAPRECO(f.db(), 1, u"DEST"_s, u"ORIG"_s);
    EXPECT_EQ(f.itens(1, u"DEST"_s).size(), 2);
}

TEST(AlteraListaClientes, MovesTheCompanysCustomersOfTheOrigin)
{
    CopiaDb f;
    EXPECT_EQ(SP_ERP_ALTERA_LISTAPRECO_CLIENTE(f.db(), 1, u"ORIG"_s, u"DEST"_s).returnValue, 2);
    EXPECT_EQ(f.listasClientes(),
              (QStringList{u"1/1:DEST"_s, u"1/2:DEST"_s, u"1/3:OUTRA"_s, u"2/1:ORIG"_s}));

    // The same list twice runs and moves nothing.
    EXPECT_EQ(SP_ERP_ALTERA_LISTAPRECO_CLIENTE(f.db(), 1, u"OUTRA"_s, u"OUTRA"_s).returnValue, 0);
    // A destination the company does not have is refused; nobody moves.
    try {
        SP_ERP_ALTERA_LISTAPRECO_CLIENTE(f.db(), 1, u"DEST"_s, u"NADA"_s);
        ADD_FAILURE() << "moved to a missing list";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Lista de preços de destino não encontrada!"_s);
    }
    EXPECT_EQ(f.listasClientes(),
              (QStringList{u"1/1:DEST"_s, u"1/2:DEST"_s, u"1/3:OUTRA"_s, u"2/1:ORIG"_s}));
}

// Two workstations copying different lists into the same destination at once: the
// destination ends as a whole copy of one of them, never a mix; a copy that loses reports an
// Error and leaves nothing of its own.
TEST(CopiaLista, TwoConnectionsCopyingIntoOneListNeverMix)
{
    CopiaDb f;
    f.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA)"
                " VALUES (1, 'OUTRA', 4, 40), (1, 'OUTRA', 5, 50), (1, 'OUTRA', 6, 60)"_s);
    f.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES"
                " (9, 1, 'OUTRA', 4, 5, 10, 1, 39.6, 1)"_s);
    const QString origens[2] = {u"ORIG"_s, u"OUTRA"_s};
    const QStringList esperado[2] = {f.itens(1, u"ORIG"_s) + f.faixas(1, u"ORIG"_s),
                                     f.itens(1, u"OUTRA"_s) + f.faixas(1, u"OUTRA"_s)};
    bool copiou[2] = {false, false};
    onTwoWorkstations(f.t, u"user"_s, [&](int index, db::Database &db) {
        try {
            SP_ERP_COPIALISTAPRECO(db, 1, u"DEST"_s, origens[index]);
            copiou[index] = true;
        } catch (const Error &) {
            // Losing the race is reported to the user; the other copy stands.
        }
    });
    ASSERT_TRUE(copiou[0] || copiou[1]);
    const QStringList destino = f.itens(1, u"DEST"_s) + f.faixas(1, u"DEST"_s);
    EXPECT_TRUE(destino == esperado[0] || destino == esperado[1])
        << destino.join(u" "_s).toStdString();
}
