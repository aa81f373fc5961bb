// The NF-e readers over the keyed invoice's groups: import declarations and their additions,
// export rows, the keys an export refers to and the coupons an invoice refers to.

#include "framework/db/database.h"
#include "nfe/nfe_item_routines.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kChave = u"35261211222333000181550010000001231000001234"_s;

struct LeitoresGrupos : ::testing::Test {
    QTemporaryDir dir;
    NfeFiscalFixture f{dir.path()};
    db::Database &db() { return f.db(); }
};

TEST_F(LeitoresGrupos, DeclarationsAndAdditionsOfTheLine)
{
    db().exec(u"INSERT INTO NF_LANC_ITEM_DI (COD_EMP, COD_DIV, COD_LANC, ITEM, NUM_DI, DATA_DI,"
              " DATA_DESEMB, LOCAL_DESEMB, UF_DESEMB, COD_EXPORTADOR, VIA_TRANSP, VR_AFRMM,"
              " TIPO_INTERMEDIO) VALUES (1, 1, 40, 1, 'DI2', ?, ?, 'SANTOS', 'SP', 'EXP', 1,"
              " 12.5, 1), (1, 1, 40, 1, 'DI1', ?, ?, 'SANTOS', 'SP', 'EXP', 4, NULL, 1),"
              " (1, 1, 40, 2, 'DI9', ?, ?, 'SANTOS', 'SP', 'EXP', 4, NULL, 1),"
              " (1, 1, 41, 1, 'DI8', ?, ?, 'SANTOS', 'SP', 'EXP', 4, NULL, 1)"_s,
              {QDateTime(QDate(2026, 11, 2), QTime()), QDateTime(QDate(2026, 11, 3), QTime()),
               QDateTime(QDate(2026, 11, 2), QTime()), QDateTime(QDate(2026, 11, 3), QTime()),
               QDateTime(QDate(2026, 11, 2), QTime()), QDateTime(QDate(2026, 11, 3), QTime()),
               QDateTime(QDate(2026, 11, 2), QTime()), QDateTime(QDate(2026, 11, 3), QTime())});
    db().exec(u"INSERT INTO NF_LANC_ITEM_DI_ADI (COD_EMP, COD_DIV, COD_LANC, ITEM, NUM_DI,"
              " NUM_ADICAO, NUM_ADICAO_SEQ, COD_FABRIC, VLR_DESC_DI) VALUES"
              " (1, 1, 40, 1, 'DI2', 2, 1, 'FAB2', 0), (1, 1, 40, 1, 'DI2', 1, 1, 'FAB1', 1.5),"
              " (1, 1, 40, 1, 'DI1', 1, 1, 'FABX', 0)"_s);
    const db::RowSet dis = PRC_NFE_CONS_ITEM_DI(db(), 1, 1, 40, 1);
    ASSERT_EQ(dis.size(), 2);
    EXPECT_EQ(dis.value(0, u"NUM_DI"_s).toString(), u"DI1"_s);
    EXPECT_DOUBLE_EQ(dis.value(1, u"VR_AFRMM"_s).toDouble(), 12.5);
    EXPECT_EQ(dis.value(1, u"COD_EXPORTADOR"_s).toString(), u"EXP"_s);
    const db::RowSet adicoes = PRC_NFE_CONS_ITEM_DI_ADICAO(
        db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC = 40, .PITEM = 1, .PNUM_DI = u"DI2 "_s});
    ASSERT_EQ(adicoes.size(), 2);
    EXPECT_EQ(adicoes.value(0, u"COD_FABRIC"_s).toString(), u"FAB1"_s);
    EXPECT_DOUBLE_EQ(adicoes.value(0, u"VLR_DESC_DI"_s).toDouble(), 1.5);
    EXPECT_EQ(adicoes.columns, (QStringList{u"NUM_ADICAO"_s, u"NUM_ADICAO_SEQ"_s, u"COD_FABRIC"_s,
                                            u"VLR_DESC_DI"_s, u"NUM_ATO_DRAWBACK"_s}));
}

TEST_F(LeitoresGrupos, ExportRowsTheirKeysAndTheReferencedCoupons)
{
    db().exec(u"INSERT INTO NF_LANC_ITEM_EXPORTACAO (COD_EMP, COD_DIV, COD_LANC, ITEM, SEQ,"
              " NUM_DRAWBACK, REG_EXPORTACAO, CHAVE_ACESSO_NFE, QTD_EXPORTADA) VALUES"
              " (1, 1, 40, 1, 2, '', 'RE2', ?, 2.5), (1, 1, 40, 1, 1, '123456789', '', '', 0),"
              " (1, 1, 40, 2, 1, '', 'RE3', ?, 1), (1, 1, 41, 1, 1, '', 'RE4', '9', 1)"_s,
              {kChave, kChave});
    const db::RowSet grupo = PRC_NFE_CONS_GRUPO_EXPORTACAO(db(), 1, 1, 40, 1);
    ASSERT_EQ(grupo.size(), 2);
    EXPECT_EQ(grupo.value(0, u"NUM_DRAWBACK"_s).toString(), u"123456789"_s);
    EXPECT_DOUBLE_EQ(grupo.value(1, u"QTD_EXPORTADA"_s).toDouble(), 2.5);
    // Each received key once, blanks left out, of this invoice only.
    const db::RowSet chaves = PRC_NFE_CONS_CHAVE_REF_EXPORTACAO(db(), 1, 1, 40);
    ASSERT_EQ(chaves.size(), 1);
    EXPECT_EQ(chaves.value(0, u"CHAVE_ACESSO_NFE"_s).toString(), kChave);

    db().exec(u"INSERT INTO NF_LANC_CUPOM_REF (COD_EMP, COD_DIV, COD_LANC, COD_ECF, NUM_CUPOM,"
              " DATA, MODELO) VALUES (1, 1, 40, 2, '000123', NULL, '2D'),"
              " (1, 1, 40, 1, '000456', NULL, '2C'), (1, 2, 40, 1, '000789', NULL, '2D')"_s);
    const db::RowSet cupons = PRC_NFE_CONS_CUPOM_FISCAL_REF(db(), 1, 1, 40);
    ASSERT_EQ(cupons.size(), 2);
    EXPECT_EQ(cupons.columns, (QStringList{u"MODELO"_s, u"COD_ECF"_s, u"NUM_CUPOM"_s}));
    EXPECT_EQ(cupons.value(0, u"MODELO"_s).toString(), u"2C"_s);
    EXPECT_EQ(cupons.value(1, u"NUM_CUPOM"_s).toString(), u"000123"_s);
}

} // namespace
