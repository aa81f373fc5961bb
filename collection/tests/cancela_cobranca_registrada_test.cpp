/*
 * Exercises the list of instalments sent to the bank for registration and the cancelling of one
 * boleto's registration. The fixture marks three instalments as sent in one file;
 * ConsultaCobRegistrada finds them by branch, wallet and period, and CancelaCobRegistrada takes
 * one out again. The list therefore serves as the check of the cancelling, next to direct reads of
 * the instalment and boleto tables.
 */
#include "collection/cancela_cobranca_registrada.h"
#include "receivables/receivables_menu.h"

#include "framework/core/errors.h"
#include "receivables/tests/settlement_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// Titles 10 and 11 (branch 1) and 12 (branch 2) sent in the file of 20/11/2026 of bank 341,
// portfolio 109, with boletos 5010–5012 (identities 1–3) registered at the bank.
struct RegistradaFixture : tarvo::receivables::testing::SettlementFixture {
    RegistradaFixture()
    {
        // Branch 2 needs a title 12: title 13 is created there, the instalments of the old 12 are
        // deleted, and 13 takes over its number.
        titulo(13, u"NF"_s, 2);
        db.exec(u"DELETE FROM CR_PARCELAS WHERE TITULO = 12"_s);
        db.exec(u"UPDATE CR_PARCELAS SET TITULO = 12 WHERE TITULO = 13"_s);
        db.exec(u"UPDATE CR_TITULO SET TITULO = 12 WHERE TITULO = 13 AND COD_DIV = 2"_s);
        // The values follow from the title: 11 gets boleto 5011, identity 2 and the number "11/1".
        for (int t : {10, 11, 12}) {
            db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, SEUNUMERO,"
                    " OCO_REG) VALUES (1, ?, ?, ?, '02')"_s,
                    {5000 + t, t - 9, u"%1/1"_s.arg(t)});
            db.exec(u"UPDATE CR_PARCELAS SET BANCOB = '341', CARCOB = '109', BOLID = ?,"
                    " DT_CMP_CAR = '2026-11-19 00:00:00', DT_GER_ARQ_REM = ?,"
                    " OCO_REG = '02' WHERE TITULO = ?"_s,
                    {5000 + t, QDateTime(QDate(2026, 11, 20), QTime(0, 0)), t});
        }
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, ALTERAR)"
                " VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
                {kMenuCobrancaEscritural, kItemCancelamentoRemessa});
    }
    // Branch 0 stands for all branches; start and end are the same day, so the period includes its
    // limits.
    FiltroCobRegistrada filtro(int filial = 0) const
    {
        return {1, filial, u"341"_s, u"109"_s, QDate(2026, 11, 20), QDate(2026, 11, 20)};
    }
    QStringList titulos(const FiltroCobRegistrada &f)
    {
        QStringList out;
        for (const ParcelaRegistrada &p : ConsultaCobRegistrada(db, f))
            out << p.titulo;
        return out;
    }
};

TEST(CancelaCobRegistrada, ListsTheInstalmentsSentWithinThePeriod)
{
    RegistradaFixture f;
    EXPECT_EQ(f.titulos(f.filtro()), (QStringList{u"10"_s, u"11"_s, u"12"_s}));
    EXPECT_EQ(f.titulos(f.filtro(2)), QStringList{u"12"_s});
    FiltroCobRegistrada outra = f.filtro();
    outra.inicio = outra.fim = QDate(2026, 11, 21);
    EXPECT_TRUE(f.titulos(outra).isEmpty());
    outra = f.filtro();
    outra.carteira = u"110"_s;
    EXPECT_TRUE(f.titulos(outra).isEmpty());
    const ParcelaRegistrada p = ConsultaCobRegistrada(f.db, f.filtro(1)).first();
    EXPECT_EQ(p.bolId, 1);
    EXPECT_EQ(p.numBoleto, u"5010"_s);
    EXPECT_EQ(p.seuNumero, u"10/1"_s);
    EXPECT_EQ(p.dtGerArqRem, QDate(2026, 11, 20));
}

TEST(CancelaCobRegistrada, TheCancelledInstalmentWaitsForTheNextFileAgain)
{
    RegistradaFixture f;
    // The first number is the boleto's identity, and 2 belongs to title 11. Only the sending date
    // and the occurrence are cleared; bank, wallet and purchase date stay, so the instalment is
    // still assigned.
    CancelaCobRegistrada(f.db, 2, 1, 1);
    EXPECT_EQ(f.titulos(f.filtro()), (QStringList{u"10"_s, u"12"_s}));
    QSqlQuery q = f.db.exec(u"SELECT DT_GER_ARQ_REM, OCO_REG, BANCOB, CARCOB, DT_CMP_CAR"
                            " FROM CR_PARCELAS WHERE TITULO = 11"_s);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toString().trimmed(), u"341"_s);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"109"_s);
    EXPECT_FALSE(q.value(4).isNull());
    EXPECT_TRUE(f.scalar(u"SELECT OCO_REG FROM CB_BOLETOCOBRANCA WHERE BOLID = 2"_s).isNull());
}

TEST(CancelaCobRegistrada, RefusedWithoutTheRightOrAnUnknownBoleto)
{
    RegistradaFixture f;
    EXPECT_THROW(CancelaCobRegistrada(f.db, 99, 1, 1), Error);
    // Boleto 2 exists, so this second refusal comes from the missing right alone.
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'"_s);
    EXPECT_THROW(CancelaCobRegistrada(f.db, 2, 1, 1), Error);
    EXPECT_EQ(f.titulos(f.filtro()).size(), 3);
}

} // namespace
