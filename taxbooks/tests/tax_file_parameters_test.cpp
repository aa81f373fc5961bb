/*
 * Exercises the tax-file parameters of a company and its branches on a test database built from
 * the app and taxbooks schemas. A company row is started with Novo or reopened with Altera,
 * branches gather in a batch beside it, and Salva checks the rules and writes both, while Cancela
 * drops the changes. A broken rule comes back as a Validacao with reason, message and field,
 * whereas a database failure is thrown. Either way the edit stays open, so the caller can correct
 * it and save again.
 */
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "taxbooks/tax_file_parameters.h"
#include "taxbooks/taxbooks_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Each test gets a new fixture. Members are built in order of declaration, so t must stay ahead of
// db, and db ahead of params. Company 1 has two branches, Loja 1 and Loja 2, and is already open
// when the test starts.
struct TaxFileParametersDb : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerTaxbooksSchema}};
    db::Database &db = t.db();
    TaxFileParameters params{db};

    TaxFileParametersDb()
    {
        for (int div : {1, 2})
            db.exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, ?, ?)"),
                    {div, s("Loja %1").arg(div)});
        params.Abre(1);
    }

    // Writes to the current company row, so a row must be in edit first; the tests get one from
    // newValidRow.
    void set(const char *field, const QVariant &value)
    {
        params.adotblParam_EFDPISCOFINS.FieldByName(s(field)).SetValue(value);
    }
    // A new company row that passes every rule.
    void newValidRow()
    {
        params.Novo();
        set("COD_INC_TRIB", s("1"));
        set("COD_IND_MET_CRED_COMUM", s("1"));
        set("VERSAO_LAYOUT", s("006"));
    }
    // Post puts the row into the batch only; the table receives it at Salva. A failed ASSERT
    // leaves just this helper, not the test.
    void addBranch(int div)
    {
        ASSERT_TRUE(params.AdicionaFilial());
        params.adodtsParamSPEDFiliais.FieldByName(s("COD_DIV")).SetValue(div);
        params.adodtsParamSPEDFiliais.Post();
    }
    // A column name can't be a bound parameter, so it is placed in the text, while the company is
    // bound. A null answer can mean that there is no row, which the check on company 5 relies on.
    QVariant stored(const char *column, int company = 1)
    {
        return db.scalar(s("SELECT %1 FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?").arg(s(column)),
                         {company});
    }
    int branchRows() { return db.scalar(s("SELECT COUNT(*) FROM NF_PARAM_SPED_FILIAL")).toInt(); }
};

} // namespace

TEST(TaxFileParametersRules, ItemCodeIsTheTextBeforeTheDash)
{
    EXPECT_EQ(codigoDoItem(s("00 - Sociedade empresarial em geral")), s("00"));
    EXPECT_EQ(codigoDoItem(s("2 - Método de rateio proporcional (Receita Bruta)")), s("2"));
    // Without a dash there is no code, so the result is empty even though the text isn't.
    EXPECT_EQ(codigoDoItem(s("Não se aplica")), QString());
}

TEST_F(TaxFileParametersDb, NewCompanyRowDefaults)
{
    params.Novo();
    const db::Dataset &row = params.adotblParam_EFDPISCOFINS;
    EXPECT_EQ(row.FieldByName(s("TMP_TIME_OUT")).AsInteger(), 90);
    EXPECT_EQ(row.FieldByName(s("IGNORA_ENF_DECLA_ICMS_ST")).AsString(), s("N"));
    EXPECT_EQ(row.FieldByName(s("CONSIDERA_CLASS_MANIP_BLOCO_K")).AsString(), s("S"));
    EXPECT_EQ(row.FieldByName(s("DATA_REG_K230")).AsInteger(), 0);
}

TEST_F(TaxFileParametersDb, NewBranchRowDefaultsOnlyWhileTheCompanyRowIsInEdit)
{
    // No company row is in edit yet, so both calls answer false and the branch dataset stays in
    // Browse.
    EXPECT_FALSE(params.AdicionaFilial());
    EXPECT_FALSE(params.RemoveFilial());
    EXPECT_EQ(params.adodtsParamSPEDFiliais.State(), db::DatasetState::Browse);

    newValidRow();
    ASSERT_TRUE(params.AdicionaFilial());
    const db::Dataset &branch = params.adodtsParamSPEDFiliais;
    struct Case {
        const char *field;
        QVariant value;
    };
    const Case cases[] = {
        {"COD_EMP", 1},
        {"PERFIL", s("A")},
        {"DIAS_VENCTO", 0},
        {"COD_OR_E116", s("0462")},
        {"TIPO_VALOR_IR_H010", 0},
        {"DIAS_VENCTO_E250", 0},
        {"COD_RECEITA_E250", s("100099")},
        {"DESTACA_CREDITO_ICMS_SN", s("N")},
        {"ENV_C197_RJ", s("N")},
    };
    // Values are compared as text, so one table can hold both numbers and strings.
    for (const Case &c : cases)
        EXPECT_EQ(branch.FieldByName(s(c.field)).AsString(), c.value.toString()) << c.field;
    EXPECT_TRUE(branch.FieldByName(s("LEIAUTE_K010")).IsNull());
}

TEST_F(TaxFileParametersDb, CumulativeRegimeSavesFieldSixAsZero)
{
    newValidRow();
    set("COD_INC_TRIB", s("2"));
    set("COD_IND_MET_CRED_COMUM", s("2"));
    // Method 2 was chosen, yet 0 is stored: under regime 2 Salva replaces the choice instead of
    // refusing it.
    EXPECT_TRUE(params.Salva().aceita());
    EXPECT_EQ(stored("COD_IND_MET_CRED_COMUM").toString(), s("0"));
    EXPECT_EQ(stored("TMP_TIME_OUT").toInt(), 90);
}

TEST_F(TaxFileParametersDb, FieldSixMustBeChosenOutsideTheCumulativeRegime)
{
    // Regimes 1 and 3 each meet a 0 and a null, four refusals in all. Cancela ends each turn
    // because a refusal leaves the row in edit.
    for (const char *incidencia : {"1", "3"}) {
        for (const QVariant &metodo : {QVariant(s("0")), QVariant()}) {
            newValidRow();
            set("COD_INC_TRIB", s(incidencia));
            set("COD_IND_MET_CRED_COMUM", metodo);
            const Validacao v = params.Salva();
            EXPECT_EQ(v.recusa, Recusa::MetodoApropriacao) << incidencia;
            EXPECT_EQ(v.mensagem,
                      s("Informe o campo: 5 - Código indicador de método de apropriação de "
                        "créditos comuns, no caso de incidência no regime não-cumulativo."));
            EXPECT_EQ(v.campo, s("COD_IND_MET_CRED_COMUM"));
            EXPECT_TRUE(params.EmEdicao());
            params.Cancela();
        }
    }
    EXPECT_FALSE(params.EmpresaTemParametros());
}

TEST_F(TaxFileParametersDb, LayoutVersionHasExactlyThreeCharacters)
{
    struct Case {
        QVariant version;
        bool accepted;
    };
    // The accepted version stands last because its save gives the company a row; a case after it
    // would be trying to add a second one.
    const Case cases[] = {{s("6"), false},
                          {s("0061"), false},
                          {QVariant(), false},
                          {s("06"), false},
                          {s("006"), true}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        newValidRow();
        set("VERSAO_LAYOUT", cases[i].version);
        const Validacao v = params.Salva();
        EXPECT_EQ(v.aceita(), cases[i].accepted) << "case " << i;
        if (!cases[i].accepted) {
            EXPECT_EQ(v.mensagem, s("Campo de versão do layout preenchido incorretamente. "
                                    "Deve conter 3 caracteres."));
            EXPECT_EQ(v.campo, s("VERSAO_LAYOUT"));
            params.Cancela();
        }
    }
    EXPECT_EQ(stored("VERSAO_LAYOUT").toString(), s("006"));
}

TEST_F(TaxFileParametersDb, CompanyIsAlwaysTheCurrentOneAndHasOneRow)
{
    newValidRow();
    set("COD_EMP", 5);
    // Company 5 was set by hand, but Salva stores the row under the company given to Abre.
    ASSERT_TRUE(params.Salva().aceita());
    EXPECT_TRUE(params.EmpresaTemParametros());
    EXPECT_TRUE(stored("COD_EMP", 5).isNull());

    // A second row for the same company, from another window opened before the first save.
    TaxFileParameters other(db);
    other.Abre(1);
    other.adotblParam_EFDPISCOFINS.Append();
    // Regime 2 asks for no method and 006 has three characters, so those rules pass and the row
    // already stored is the cause left for a refusal.
    other.adotblParam_EFDPISCOFINS.FieldByName(s("COD_INC_TRIB")).SetValue(s("2"));
    other.adotblParam_EFDPISCOFINS.FieldByName(s("VERSAO_LAYOUT")).SetValue(s("006"));
    const Validacao v = other.Salva();
    EXPECT_EQ(v.recusa, Recusa::EmpresaJaCadastrada);
    EXPECT_FALSE(v.mensagem.isEmpty());
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM NF_PARAM_EFDPISCOFINS")).toInt(), 1);

    // A direct post is refused too.
    EXPECT_THROW(other.adotblParam_EFDPISCOFINS.Post(), Error);
}

TEST_F(TaxFileParametersDb, BranchBatchIsWrittenWithTheCompanyRow)
{
    newValidRow();
    addBranch(1);
    addBranch(2);
    EXPECT_EQ(branchRows(), 0);
    ASSERT_TRUE(params.Salva().aceita());
    EXPECT_EQ(branchRows(), 2);
    EXPECT_EQ(db.scalar(s("SELECT COD_OR_E116 FROM NF_PARAM_SPED_FILIAL WHERE COD_EMP = 1"
                          " AND COD_DIV = 2"))
                  .toString(),
              s("0462"));
    EXPECT_EQ(params.nomeFilial(2), s("2-Loja 2"));

    // Altering: one branch removed, the other changed, in the same save.
    params.Altera();
    params.adodtsParamSPEDFiliais.First();
    // RemoveFilial takes out the current row, here the one First moved to. The cursor then stands
    // on the row that remains, and that is the one Edit changes.
    ASSERT_TRUE(params.RemoveFilial());
    params.adodtsParamSPEDFiliais.Edit();
    params.adodtsParamSPEDFiliais.FieldByName(s("PERFIL")).SetValue(s("B"));
    params.adodtsParamSPEDFiliais.Post();
    ASSERT_TRUE(params.Salva().aceita());
    EXPECT_EQ(branchRows(), 1);
    EXPECT_EQ(db.scalar(s("SELECT PERFIL FROM NF_PARAM_SPED_FILIAL")).toString(), s("B"));
}

TEST_F(TaxFileParametersDb, CancelDiscardsTheBranchBatch)
{
    newValidRow();
    ASSERT_TRUE(params.Salva().aceita());
    params.Altera();
    addBranch(1);
    addBranch(2);
    params.Cancela();
    EXPECT_FALSE(params.EmEdicao());
    // No branch was stored for this company, so dropping the batch brings the count back to 0.
    EXPECT_EQ(params.adodtsParamSPEDFiliais.RecordCount(), 0);
    EXPECT_FALSE(params.adodtsParamSPEDFiliais.UpdatesPending());
    EXPECT_EQ(branchRows(), 0);
}

TEST_F(TaxFileParametersDb, FailedBranchWriteLeavesNothingAndKeepsTheEdit)
{
    // Another company row with the same branch makes no conflict; the same key twice does.
    newValidRow();
    set("TMP_TIME_OUT", 30);
    addBranch(1);
    // This row goes straight into the table after the batch was filled, so the duplicate key is
    // met only during Salva.
    db.exec(s("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV) VALUES (1, 1)"));
    EXPECT_ANY_THROW(params.Salva());
    // A failed branch write may not leave the company row behind. The values entered and the
    // pending branch must survive as well, or the second Salva would store less than was typed.
    EXPECT_FALSE(params.EmpresaTemParametros());
    ASSERT_TRUE(params.EmEdicao());
    EXPECT_EQ(params.adotblParam_EFDPISCOFINS.State(), db::DatasetState::Insert);
    EXPECT_EQ(params.adotblParam_EFDPISCOFINS.FieldByName(s("TMP_TIME_OUT")).AsInteger(), 30);
    EXPECT_TRUE(params.adodtsParamSPEDFiliais.UpdatesPending());

    // The conflict gone, the same save goes through.
    db.exec(s("DELETE FROM NF_PARAM_SPED_FILIAL"));
    ASSERT_TRUE(params.Salva().aceita());
    EXPECT_EQ(stored("TMP_TIME_OUT").toInt(), 30);
    EXPECT_EQ(branchRows(), 1);
}

TEST_F(TaxFileParametersDb, OnlyTheCurrentCompanysRowsAreRead)
{
    db.exec(s("INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, VERSAO_LAYOUT) VALUES (2, '006')"));
    db.exec(s("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV) VALUES (2, 1)"));
    // The fixture opened company 1 before these inserts, so it is opened again; otherwise the
    // empty datasets would prove nothing about the filter.
    params.Abre(1);
    EXPECT_TRUE(params.adotblParam_EFDPISCOFINS.IsEmpty());
    EXPECT_TRUE(params.adodtsParamSPEDFiliais.IsEmpty());
    EXPECT_FALSE(params.EmpresaTemParametros());
    params.Abre(2);
    EXPECT_EQ(params.adotblParam_EFDPISCOFINS.RecordCount(), 1);
    EXPECT_EQ(params.adodtsParamSPEDFiliais.RecordCount(), 1);
}
