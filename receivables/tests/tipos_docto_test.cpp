#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/tipos_docto.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 has "NF"; company 2 has "DP".
struct TiposDocto : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
                    collection::registerCollectionSchema, treasury::registerTreasurySchema,
                    payables::registerPayablesSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();

    TiposDocto()
    {
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES"
                " (1, 'NF', 'NOTA FISCAL'), (2, 'DP', 'DUPLICATA')"_s);
    }
    static TipoDocto tipo(const QString &codigo, const QString &descricao)
    {
        return {codigo, descricao, false};
    }
    int tipos(int company)
    {
        return db.scalar(u"SELECT COUNT(*) FROM CR_TIPODOCTO WHERE COD_EMP = ?"_s, {company})
            .toInt();
    }
};

} // namespace

TEST_F(TiposDocto, ANewTypeIsCheckedInTheRegistersOrderAndNothingIsWrittenOnARefusal)
{
    const struct {
        TipoDocto tipo;
        const char16_t *mensagem;
        CampoTipoDocto campo;
    } casos[] = {
        {tipo(u"nf"_s, QString()), u"Tipo já Cadastrado!", CampoTipoDocto::Tipo},
        {tipo(u"  "_s, u"BOLETO"_s), u"Informe o Tipo!", CampoTipoDocto::Tipo},
        {tipo(u"BL"_s, u" "_s), u"Informe a Descrição!", CampoTipoDocto::Descricao},
    };
    for (const auto &c : casos) {
        const RecusaTipoDocto r = GravaTipoDocto(db, 1, c.tipo, true);
        EXPECT_EQ(r.mensagem, QString::fromUtf16(c.mensagem));
        EXPECT_EQ(r.campo, c.campo);
    }
    EXPECT_EQ(tipos(1), 1);
}

TEST_F(TiposDocto, SavedInCapitalsAndACodeOnlyAnotherCompanyHasIsAccepted)
{
    TipoDocto dp = tipo(u"dp"_s, u"duplicata mercantil"_s);
    dp.destacaIntegracaoContabil = true;
    ASSERT_FALSE(GravaTipoDocto(db, 1, dp, true));
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, DESTACA_INTEGRACAO_CONT FROM CR_TIPODOCTO"
                          " WHERE COD_EMP = 1 AND COD_TIP = 'DP'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"DUPLICATA MERCANTIL"_s);
    EXPECT_EQ(q.value(1).toString(), u"S"_s);
    q.finish();
    // Edited: the description changes; an edit is not refused for its own code.
    ASSERT_FALSE(GravaTipoDocto(db, 1, tipo(u"DP"_s, u"DUPLICATA"_s), false, u"DP"_s));
    EXPECT_EQ(
        db.scalar(u"SELECT DESCRICAO FROM CR_TIPODOCTO WHERE COD_EMP = 1 AND COD_TIP = 'DP'"_s)
            .toString(),
        u"DUPLICATA"_s);
    // A code typed over on an edit does not rename the type the titles name.
    ASSERT_FALSE(GravaTipoDocto(db, 1, tipo(u"DX"_s, u"DUPLICATA"_s), false, u"DP"_s));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CR_TIPODOCTO WHERE COD_EMP = 1 AND"
                        " COD_TIP IN ('DP', 'DX')"_s)
                  .toInt(),
              1);
    EXPECT_TRUE(TipoJaCadastrado(db, 1, u"DP"_s));
    EXPECT_EQ(tipos(1), 2);
    EXPECT_EQ(tipos(2), 1);
}

TEST_F(TiposDocto, TheBoletoTestTypeAndATypeInUseAreNotDeleted)
{
    ASSERT_FALSE(GravaTipoDocto(db, 1, tipo(u"BT"_s, u"BOLETO TESTE"_s), true));
    ASSERT_FALSE(GravaTipoDocto(db, 1, tipo(u"CH"_s, u"CHEQUE"_s), true));
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA) VALUES"
            " (1, 1, 10, 'NF', '1', 1)"_s);
    EXPECT_EQ(VerificaExclusaoTipoDocto(db, 1, u"BT"_s),
              u"Tipo de documento reservado para emissão de boletos teste, impossível excluir!"_s);
    EXPECT_EQ(VerificaExclusaoTipoDocto(db, 1, u"NF"_s),
              u"Exclusão não permitida! Registro já utilizado!"_s);
    // Used only in another company's rows: free to go.
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA) VALUES"
            " (2, 1, 11, 'CH', '1', 1)"_s);
    EXPECT_EQ(VerificaExclusaoTipoDocto(db, 1, u"CH"_s), QString());
    EXPECT_THROW(ExcluiTipoDocto(db, 1, u"NF"_s), Error);
    ExcluiTipoDocto(db, 1, u"CH"_s);
    EXPECT_EQ(tipos(1), 2); // NF and BT
}
