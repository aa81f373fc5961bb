/*
 * Tests the warehouse addresses against a real database: first registering and renaming them, then
 * moving storage units between them. The first fixture goes through GravaEnderecoWms, which
 * answers some refusals with a message and others by throwing. The second places units with
 * PRC_ERP_GRAVA_ENDERECO_WMS and watches OCUPADO, which must be S exactly while some unit is at
 * the address. The last test repeats a move from two connections at once.
 */
#include "catalogue/enderecos_wms.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;

namespace {

// User 5 holds the addresses' rights in companies 1 and 2.
struct EnderecosFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    // Refers into t, so t must stay declared above it.
    db::Database &db = t.db();
    EnderecosFixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'ZodeZev', 6, 1, 'S', 'S', 'S'),"
                " (2, 5, 'ZodeZev', 6, 1, 'S', 'S', 'S')"_s);
    }
    // Without codInt a new address is registered; with it, that existing address is rewritten.
    ResultadoEnderecoWms grava(int empresa, const QString &endereco,
                               std::optional<int> codInt = std::nullopt)
    {
        return GravaEnderecoWms(db, {.empresa = empresa, .codInt = codInt, .endereco = endereco,
                                     .obs = QString(), .usuario = 5, .apelidoUsuario = u"ANA"_s});
    }
};

TEST(EnderecosWms, OneAddressOncePerCompany)
{
    EnderecosFixture f;
    const ResultadoEnderecoWms a = f.grava(1, u"A-01"_s);
    ASSERT_TRUE(a.mensagem.isEmpty());
    EXPECT_EQ(f.db.scalar(u"SELECT OCUPADO FROM WMS_WAREHOUSE WHERE COD_INT = ?"_s, {a.codInt})
                  .toString(),
              u"N"_s);
    // The text is trimmed before the comparison, so the spaces do not make it a new address.
    EXPECT_EQ(f.grava(1, u" A-01 "_s).mensagem, u"Endereço já cadastrado!"_s);
    const ResultadoEnderecoWms outra = f.grava(2, u"A-01"_s);
    EXPECT_TRUE(outra.mensagem.isEmpty());
    EXPECT_NE(outra.codInt, a.codInt);
    const ResultadoEnderecoWms b = f.grava(1, u"A-02"_s);
    // Renaming A-02 to A-01 collides with the row of a, while the next line shows that a row does
    // not collide with itself.
    EXPECT_EQ(f.grava(1, u"A-01"_s, b.codInt).mensagem, u"Endereço já cadastrado!"_s);
    EXPECT_TRUE(f.grava(1, u"A-01"_s, a.codInt).mensagem.isEmpty()); // its own text again
    EXPECT_TRUE(EnderecoWmsExiste(f.db, 1, u"A-02"_s));
    // Addresses are compared with their case: a-02 is not A-02.
    EXPECT_FALSE(EnderecoWmsExiste(f.db, 1, u"a-02"_s));
    EXPECT_FALSE(EnderecoWmsExiste(f.db, 3, u"A-01"_s));
    // The database's key keeps a second row out even past the check.
    EXPECT_ANY_THROW(f.db.exec(u"INSERT INTO WMS_WAREHOUSE (COD_EMP, COD_INT, ENDERECO) VALUES"
                               " (1, 99, 'A-02')"_s));
}

// A blank text comes back as a message for the user, while a text of 101 characters or a missing
// right throws.
TEST(EnderecosWms, BlankTooLongOrWithoutTheRightIsRefused)
{
    EnderecosFixture f;
    EXPECT_EQ(f.grava(1, u"   "_s).mensagem, u"Informe o Endereço."_s);
    EXPECT_THROW(f.grava(1, QString(101, u'X')), Error);
    // User 5 has rights in companies 1 and 2 only, so company 3 is refused although the address
    // itself is valid.
    EXPECT_THROW(f.grava(3, u"A-01"_s), Error);
    // Counts over all companies, so a refusal that had already written its row would show here.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM WMS_WAREHOUSE"_s).toInt(), 0);
}

// Company 1 has addresses and storage units UA1 and UA2, both at A-01.
struct EnderecoUaFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    barcode::registerBarcodeSchema, registerCatalogueSchema}};

    // The order matters: the right comes first because GravaEnderecoWms throws without it, and the
    // addresses and labels must exist before a unit can be placed.
    EnderecoUaFixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'ZodeZev', 6, 1, 'S', 'S', 'S')"_s);
        for (const QString &e : {u"A-01"_s, u"A-02"_s, u"A-03"_s})
            GravaEnderecoWms(db, {.empresa = 1, .codInt = std::nullopt, .endereco = e,
                                  .obs = QString(), .usuario = 5, .apelidoUsuario = u"ANA"_s});
        for (int seq : {1, 2})
            db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                    " COD_ETIQUETA, TIPO_ETIQUETA, SITUACAO) VALUES (1, 1, '000000123', 1, ?, ?,"
                    " 'UA', 'A')"_s,
                    {seq, u"UA%1"_s.arg(seq)});
        for (const QString &ua : {u"UA1"_s, u"UA2"_s})
            grava(db, ua, u"A-01"_s);
    }
    // Takes the connection as a parameter, so the second desk can make its move through its own.
    static void grava(db::Database &db, const QString &ua, const QString &endereco)
    {
        PRC_ERP_GRAVA_ENDERECO_WMS(db, {.PCOD_EMP = 1,
                                        .PCOD_ETIQUETA = ua,
                                        .PENDERECO = endereco,
                                        .PDATA = QDateTime::currentDateTime(),
                                        .PATIVO = u"S"_s,
                                        .PUSUARIO = u"ANA"_s});
    }
    // One text for the whole company, such as "A-01=S A-02=N A-03=N", so a check also notices a
    // change at an address the move should not touch.
    QString ocupados()
    {
        QStringList l;
        QSqlQuery q = t.db().exec(u"SELECT ENDERECO, OCUPADO FROM WMS_WAREHOUSE WHERE COD_EMP = 1"
                                  " ORDER BY ENDERECO"_s);
        while (q.next())
            l << q.value(0).toString() + u'=' + q.value(1).toString();
        return l.join(u' ');
    }
    QString endereco(const QString &ua)
    {
        return t.db()
            .scalar(u"SELECT ENDERECO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s, {ua})
            .toString();
    }
};

TEST(EnderecoUa, AUnitsAddressIsRecordedAndTheAddressesItLeavesAndTakesFollow)
{
    EnderecoUaFixture f;
    EXPECT_EQ(f.ocupados(), u"A-01=S A-02=N A-03=N"_s);
    EnderecoUaFixture::grava(f.t.db(), u"UA1"_s, u"A-02"_s);
    EXPECT_EQ(f.endereco(u"UA1"_s), u"A-02"_s);
    EXPECT_EQ(f.ocupados(), u"A-01=S A-02=S A-03=N"_s); // UA2 is still at A-01
    // UA2 was the last unit at A-01, so this move frees it; A-02 now holds both units and stays
    // occupied.
    EnderecoUaFixture::grava(f.t.db(), u"UA2"_s, u"A-02"_s);
    EXPECT_EQ(f.ocupados(), u"A-01=N A-02=S A-03=N"_s);

    // In turn: an address that is not registered, a blank one, and an unknown unit sent to an
    // address that does exist.
    const struct {
        QString ua;
        QString endereco;
    } recusas[] = {{u"UA1"_s, u"B-09"_s}, {u"UA1"_s, u"  "_s}, {u"UA9"_s, u"A-03"_s}};
    for (const auto &c : recusas) {
        EXPECT_THROW(EnderecoUaFixture::grava(f.t.db(), c.ua, c.endereco), Error)
            << c.endereco.toStdString();
    }
    // The refused moves must leave no trace: UA1 keeps its address, and A-03 stays free although
    // the last case named it.
    EXPECT_EQ(f.endereco(u"UA1"_s), u"A-02"_s);
    EXPECT_EQ(f.ocupados(), u"A-01=N A-02=S A-03=N"_s);
}

// Each desk moves one of the two units out of A-01. Without the lock, each would still see the
// other's unit there, since neither move is committed, and both would leave the address marked
// occupied.
TEST(EnderecoUa, TwoDesksEmptyingOneAddressLeaveItFree)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the address rows' lock is PostgreSQL's";
    EnderecoUaFixture f;
    // Opened before the move so that the row locks it takes are held until the commit below.
    db::Transaction tx(f.t.db());
    EnderecoUaFixture::grava(f.t.db(), u"UA1"_s, u"A-02"_s);
    std::thread outra([&] {
        // Opened inside the thread because a Qt SQL connection may only be used by the thread that
        // created it.
        auto db = db::Database::open(f.t.settings(), u"outra mesa"_s);
        db::Transaction tx2(*db);
        EnderecoUaFixture::grava(*db, u"UA2"_s, u"A-03"_s);
        tx2.commit();
    });
    // The second desk waits on A-01 until the first commits, then sees UA1 gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Must come before the join: the second desk waits for this commit, so joining first would
    // block both for good.
    tx.commit();
    outra.join();
    EXPECT_EQ(f.ocupados(), u"A-01=N A-02=S A-03=S"_s);
}

} // namespace
