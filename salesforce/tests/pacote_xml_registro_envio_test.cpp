/*
 * Checks that RegistraEnvioPda records what was sent to a handheld and marks the pre-registered
 * customer it carried, or on failure does neither. Each test builds its own database with a fixed
 * clock, calls the function with an EnvioPda, then reads the rows and the mark back as text. In
 * the first test the second call depends on the rows left by the first.
 */
#include "salesforce/distribution/pacote_xml_registro_envio.h"

#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"
#include "salesforce/tests/pacote_xml_fixture.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// Handheld lists L1 (two active products, one inactive item, one deactivated product) and L2
// of branch 4, a list not for handhelds, and another company's list.
struct RegistroEnvioDb : PacoteXmlDb {
    RegistroEnvioDb()
    {
        db.setFixedClock(QDateTime(QDate(2024, 3, 5), QTime(18, 30)));
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, DT_DESATIVACAO) VALUES"
                " (1, 9, 'FORA', ?)"_s,
                {QDateTime(QDate(2023, 1, 1), QTime(0, 0))});
        // L2 has NULL in ATIVO and still gets a row in the first test, so NULL counts as active.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, HAB_LST_PDA, ATIVO,"
                " COD_FIL_PDR) VALUES (1, 'L1', 'S', 'S', NULL), (1, 'L2', 'S', NULL, 4),"
                " (1, 'L3', 'N', 'S', NULL), (2, 'L1', 'S', 'S', NULL)"_s);
        // A NULL ATIVO counts as active here too: L1 counts 7 and 8 but not the deactivated 9,
        // giving 2; L2 counts 7 but not 8, giving 1.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, ATIVO) VALUES"
                " (1, 'L1', 7, 'S'), (1, 'L1', 8, NULL), (1, 'L1', 9, 'S'), (1, 'L2', 7, 'S'),"
                " (1, 'L2', 8, 'N'), (1, 'L3', 7, 'S'), (2, 'L1', 7, 'S')"_s);
    }

    EnvioPda envio() const
    {
        return {.empresa = 1,
                .idPda = u"P01"_s,
                .data = QDate(2024, 3, 5),
                .filialProntaEntrega = 5,
                .habProntaEntrega = u"N"_s,
                .preClientesEnviados = {500}};
    }

    QStringList registros()
    {
        // The ORDER BY lets the tests compare whole lists, and a NULL QTD becomes "-" so that it
        // can't pass for a count of zero.
        QSqlQuery q = db.exec(u"SELECT TIPO, CHAVE, DT_ENVIO, QTD FROM PDA_REGISTRO_ENVIO"
                              " WHERE COD_EMP = 1 AND ID_PDA = 'P01' ORDER BY TIPO, CHAVE"_s);
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3 %4"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                         q.value(2).toDateTime().toString(u"dd/MM/yyyy HH:mm"_s),
                                         q.value(3).isNull() ? u"-"_s : q.value(3).toString());
        return out;
    }

    QString sincronizado()
    {
        return db
            .scalar(u"SELECT SINCRONIZADO FROM TCLIENTES_PRECADASTRO WHERE COD_EMP = 1 AND"
                    " COD_CLI = 500"_s)
            .toString();
    }
};

TEST(RegistroEnvioPda, RecordsTheProductsCustomersAndEachListWithItsProducts)
{
    RegistroEnvioDb f;
    RegistraEnvioPda(f.db, f.envio());
    // The CLIENTES row carries the fixed clock's 18:30, the others the date of the EnvioPda at
    // midnight. With habProntaEntrega at N, branch 5 plays no part: PRODUTOS has key 0 and L2 of
    // branch 4 is recorded as well.
    EXPECT_EQ(f.registros(), (QStringList{u"CLIENTES 0 05/03/2024 18:30 -"_s,
                                          u"LISTA L1 05/03/2024 00:00 2"_s,
                                          u"LISTA L2 05/03/2024 00:00 1"_s,
                                          u"PRODUTOS 0 05/03/2024 00:00 -"_s}));
    EXPECT_EQ(f.sincronizado(), u"S"_s);

    // A van-sales handheld of branch 4 a day later: its branch's list and the lists of none;
    // the earlier rows are brought up to date, not repeated.
    EnvioPda van = f.envio();
    van.data = QDate(2024, 3, 6);
    van.filialProntaEntrega = 4;
    van.habProntaEntrega = u"S"_s;
    // With L1 moved to branch 3, its row must keep 5 March while L2 goes to 6 March.
    f.db.exec(u"UPDATE VD_LISTAPRECO SET COD_FIL_PDR = 3 WHERE COD_EMP = 1 AND"
              " COD_LSTPRC = 'L1'"_s);
    RegistraEnvioPda(f.db, van);
    // PRODUTOS gains a row because its key is now 4 instead of 0.
    EXPECT_EQ(f.registros(), (QStringList{u"CLIENTES 0 05/03/2024 18:30 -"_s,
                                          u"LISTA L1 05/03/2024 00:00 2"_s,
                                          u"LISTA L2 06/03/2024 00:00 1"_s,
                                          u"PRODUTOS 0 05/03/2024 00:00 -"_s,
                                          u"PRODUTOS 4 06/03/2024 00:00 -"_s}));
}

TEST(RegistroEnvioPda, AFailedRecordLeavesNothingRecordedNorMarked)
{
    RegistroEnvioDb f;
    {
        // The condition limits the failure to the insert of L2, so other records can go in before
        // it and must be undone with it.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PDA_REGISTRO_ENVIO"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere,
                                            u"NEW.CHAVE = 'L2'"_s);
        EXPECT_THROW(RegistraEnvioPda(f.db, f.envio()), std::exception);
    }
    EXPECT_TRUE(f.registros().isEmpty());
    EXPECT_EQ(f.sincronizado(), u"N"_s);
    // An identifier of blanks counts as none.
    EnvioPda semPda = f.envio();
    semPda.idPda = u"  "_s;
    EXPECT_THROW(RegistraEnvioPda(f.db, semPda), Error);
}

} // namespace
} // namespace tarvo::salesforce::testing
