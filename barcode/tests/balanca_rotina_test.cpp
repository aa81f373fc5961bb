/*
 * Checks three steps between a weighing window and its scale: finding the scale registered for a
 * routine and workstation, opening its port, and wording a reading that gave no weight. The lookup
 * runs on a test database filled by the fixture; the other two need no rows. Message boxes are
 * collected in `boxes`, so a test can also assert that none was shown.
 */
#include "barcode/balanca_rotina.h"

#include "barcode/barcode_schema.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

class BalancaRotina : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{registerBarcodeSchema};
    // Bound from `t`, which therefore has to be declared first.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    void balanca(int company, int code, const char *active, const char *routine,
                 const char *station)
    {
        db.exec(u"INSERT INTO TBALANCAS (COD_EMP, COD_BALANCA, DESCRICAO, PORTA, BAUD_RATE, "
                "TIME_OUT, MULTIPLICADOR, ATIVO) VALUES (?, ?, ?, '/dev/ttyUSB0', 4800, 1500, "
                "'1000', ?)"_s,
                {company, code, u"BALANCA %1"_s.arg(code), QString::fromLatin1(active)});
        db.exec(u"INSERT INTO TBALANCAS_ROTINAS (COD_EMP, COD_BALANCA, ROTINA, ESTACAO) "
                "VALUES (?, ?, ?, ?)"_s,
                {company, code, QString::fromLatin1(routine), QString::fromLatin1(station)});
    }
};

} // namespace

TEST_F(BalancaRotina, TheActiveScaleOfTheRoutineAndWorkstationIsFound)
{
    balanca(1, 1, "N", "UF_frmSepPedAut", "CAIXA-01"); // inactive
    balanca(1, 2, "S", "UF_frmSepPedAut", "CAIXA-01");
    balanca(1, 3, "S", "UF_frmSepPedAut", "CAIXA-02");
    balanca(2, 4, "S", "UF_frmSepPedAut", "CAIXA-03"); // another company's
    struct Case {
        const char *estacao;
        int balanca;
    };
    // 0 means no scale is found. CAIXA-01 has two scales for the routine and must give 2, since 1
    // is inactive; CAIXA-03 has one, but for company 2; CAIXA-09 has no row.
    const Case cases[] = {{"CAIXA-01", 2}, {"CAIXA-02", 3}, {"CAIXA-03", 0}, {"CAIXA-09", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.estacao);
        const auto b =
            PesquisaBalancaRotina(db, 1, u"UF_frmSepPedAut"_s, QString::fromLatin1(c.estacao));
        EXPECT_EQ(b ? b->COD_BALANCA : 0, c.balanca);
        if (b) {
            EXPECT_EQ(b->TIME_OUT, 1500);
            EXPECT_EQ(b->MULTIPLICADOR, u"1000"_s);
        }
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BalancaRotina, AScaleWhosePortDoesNotOpenIsNotConfigured)
{
    BalancaCadastrada b;
    b.DESCRICAO = u"BALANÇA DO BALCÃO"_s;
    b.MODELO = u"2"_s;
    // Model 2 is supported, so the failure comes from the missing device and the message names the
    // scale by its description.
    b.PORTA = u"/dev/tarvo-balanca-inexistente"_s;
    EXPECT_EQ(ConfiguraBalanca(b), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{u"ERRO ao configurar balança BALANÇA DO BALCÃO !"_s});
}

TEST_F(BalancaRotina, AReadingWithoutWeightSaysWhy)
{
    struct Case {
        int estado;
        QString texto;
    };
    // The caller's text comes first, then the state's on a new line; -3 has no wording of its own
    // and gets the general one.
    const Case cases[] = {
        {0, u"R\nTimeOut!\nColoque o produto sobre a balança!"_s},
        {-1, u"R\nPeso instável!\nTente nova leitura"_s},
        {-2, u"R\nPeso negativo!"_s},
        {-10, u"R\nSobrepeso!"_s},
        {-3, u"R\nNão foi possível obter o peso da balança!"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LePesoBalanca(c.estado, u"R"_s), c.texto) << c.estado;
}
