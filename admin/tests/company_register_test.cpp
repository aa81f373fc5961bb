/*
 * Exercises saving, validating, reading and deleting companies, and the address lookup that
 * follows a changed CEP, against a test database. GoogleTest constructs the CompaniesRegister
 * fixture anew for each TEST_F, so a test starts from the seeded rows whatever another test wrote.
 * A refused save or deletion arrives as an Error, which refusal() turns into its message for
 * comparison, while RecusaCadastroEmpresa returns its message directly. After a refusal the tests
 * also read TEMPRESA or TLOG_CADASTRO, to show that neither data nor audit trail changed.
 */
#include "admin/admin_schema.h"
#include "admin/cadastro_empresa.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/tests/fake_cep_web_service.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// Companies 1 (current, with administrator 7 "ANA" and clerk 8 "BIA", who holds the company
// routine) and 2 (no users, no branches).
struct CompaniesRegister : ::testing::Test {
    // Must stay declared before db: members are initialised in declaration order, and db is a
    // reference obtained from t.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema}};
    db::Database &db = t.db();
    const AutorCadastro ana{7, u"ANA"_s};
    const AutorCadastro bia{8, u"BIA"_s};

    CompaniesRegister()
    {
        app::seedMenuCatalogue(db);
        // Inserted only when missing, so the seed works whether or not the menu catalogue already
        // brought item 13/2.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) SELECT 'Principal', 13, 2, 'Empresa', 'S', 'S', 1 WHERE NOT EXISTS"
                " (SELECT 1 FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 13 AND ITEM = 2)"_s);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA, ENDERECO, NUMERO, CEP,"
                " BAIRRO, CIDADE, UF, TELEFONES) VALUES"
                " (1, 'DISTRIBUIDORA SUL LTDA', 'SUL', 'RUA A', '10', '13010000', 'CENTRO',"
                " 'CAMPINAS', 'SP', '1932320000'),"
                " (2, 'OUTRA LTDA', 'OUTRA', 'RUA B', '20', '01001000', 'SE', 'SAO PAULO',"
                " 'SP', '1130000000')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'ANA', 'Ana'), (1, 8, 'BIA', 'Bia')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        // The placeholders are user, menu and item, in that order; the rights belong to company 1.
        const QString direito = u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                                " (1, ?, 'Principal', ?, ?, 'S', 'S', 'S')"_s;
        // Item 99/1 is the one right ANA has and BIA lacks. The administrator tests rest on that
        // difference, so giving 99/1 to user 8 would make their refusals disappear.
        db.exec(direito, {7, 99, 1});
        db.exec(direito, {7, 13, 2});
        db.exec(direito, {8, 13, 2});
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 30, 'CAMPINAS', 'SP'), (2, 31, 'OUTRA CAMPINAS', 'SP')"_s);
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    // An empty result means f ran to its end. Only Error is caught; another exception type leaves
    // the helper and fails the test.
    QString refusal(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
};

const QString somenteAdministrador =
    u"Esta operação é permitida somente ao administrador do sistema."_s;

} // namespace

TEST_F(CompaniesRegister, ANewCompanyTakesTheNextCodeAndIsNotAudited)
{
    // Dereferencing is valid because the fixture seeds company 2; a code without a row gives an
    // empty result, as the deletion test shows.
    CadastroEmpresa e = *LeCadastroEmpresa(db, 2);
    // Without a code the record is saved as a new company instead of altering company 2, from
    // which the other required fields are borrowed.
    e.codEmp.reset();
    e.razaoSocial = u"TERCEIRA LTDA"_s;
    e.cep = u"13010-000"_s;
    // Codes 1 and 2 are taken, so the save returns 3. BIA may do this without the administrator
    // right, unlike an alteration.
    EXPECT_EQ(GravaEmpresa(db, e, 1, bia), 3);
    // The hyphen is dropped on the way to the table: "13010-000" is read back as "13010000".
    EXPECT_EQ(LeCadastroEmpresa(db, 3)->cep, u"13010000"_s);
    EXPECT_FALSE(db.scalar(u"SELECT DT_CADASTRO FROM TEMPRESA WHERE COD_EMP = 3"_s).isNull());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
}

TEST_F(CompaniesRegister, RequiredFieldsAndWidthsAreRefusedByTheirCaptions)
{
    const CadastroEmpresa base = *LeCadastroEmpresa(db, 1);
    // Each row overwrites one field of an otherwise valid company, through a pointer to member, so
    // the expected message can come from that field alone. A single blank and a CEP of just "-"
    // count as not filled in. The last row expects an empty message, because complemento is
    // optional.
    const struct {
        QString CadastroEmpresa::*campo;
        QString valor;
        QString recusa;
    } casos[] = {
        {&CadastroEmpresa::razaoSocial, u" "_s, u"Razão Social deve ser preenchido(a) !"_s},
        {&CadastroEmpresa::numero, QString(), u"Número deve ser preenchido(a) !"_s},
        {&CadastroEmpresa::cep, u"-"_s, u"CEP deve ser preenchido(a) !"_s},
        {&CadastroEmpresa::telefones, QString(), u"Telefones deve ser preenchido(a) !"_s},
        {&CadastroEmpresa::uf, u"SPX"_s, u"O campo UF aceita no máximo 2 caracteres."_s},
        {&CadastroEmpresa::complemento, QString(), QString()},
    };
    for (const auto &k : casos) {
        // A new copy per row keeps one row's bad value out of the next.
        CadastroEmpresa e = base;
        e.*k.campo = k.valor;
        EXPECT_EQ(RecusaCadastroEmpresa(e), k.recusa) << k.recusa.toStdString();
    }
}

TEST_F(CompaniesRegister, AlteringOrDeletingAnyCompanyIsTheAdministrators)
{
    CadastroEmpresa outra = *LeCadastroEmpresa(db, 2);
    outra.fantasia = u"MUDOU"_s;
    // BIA holds the company routine with all three rights, yet is refused: changing an existing
    // company asks for more than the routine's own rights.
    EXPECT_EQ(refusal([&] { GravaEmpresa(db, outra, 1, bia); }), somenteAdministrador);
    EXPECT_EQ(refusal([&] { ExcluiEmpresa(db, 2, 1, bia); }), somenteAdministrador);
    EXPECT_EQ(LeCadastroEmpresa(db, 2)->fantasia, u"OUTRA"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);

    EXPECT_EQ(GravaEmpresa(db, outra, 1, ana), 2);
    EXPECT_EQ(LeCadastroEmpresa(db, 2)->fantasia, u"MUDOU"_s);
    EXPECT_FALSE(db.scalar(u"SELECT DT_ALTERACAO FROM TEMPRESA WHERE COD_EMP = 2"_s).isNull());
    // The audit row keeps the values from before the change as "FIELD: value|" pieces, so it must
    // show OUTRA although the table now says MUDOU.
    const QString antes = db.scalar(u"SELECT FLASH_ANTERIOR FROM TLOG_CADASTRO WHERE"
                                    " ACAO = 'SALVAR' AND TABELA = 'TEMPRESA'"_s)
                              .toString();
    EXPECT_TRUE(antes.contains(u"FANTASIA: OUTRA|"_s)) << antes.toStdString();

    // Company 2 has neither users nor branches, so nothing but the administrator right stands
    // between the call and the deletion.
    ExcluiEmpresa(db, 2, 1, ana);
    EXPECT_FALSE(LeCadastroEmpresa(db, 2));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR' AND"
                    " ROTINA = 'UF_frmEmpresas'"_s),
              1);
}

TEST_F(CompaniesRegister, ACompanyWithUsersOrBranchesIsNotDeleted)
{
    // Company 1 has both users and the branch MATRIZ; the message about users is the one reported.
    EXPECT_EQ(refusal([&] { ExcluiEmpresa(db, 1, 1, ana); }),
              u"A empresa possui usuários cadastrados. Exclusão não permitida!"_s);
    // Company 2 has no users, so a branch of its own is enough to bring out the second refusal.
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (2, 1, 'FILIAL')"_s);
    EXPECT_EQ(refusal([&] { ExcluiEmpresa(db, 2, 1, ana); }),
              u"A empresa possui filiais cadastradas. Exclusão não permitida!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TEMPRESA"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
}

TEST_F(CompaniesRegister, AChangedCepRefillsTheAddressAndClearsTheNumber)
{
    tarvo::testing::ScriptedMessages caixas;
    tarvo::testing::FakeCepWebService cep;
    // The answer is form-encoded, with "+" for a blank: logradouro "das+Flores" joins the type
    // "Rua" to give "Rua das Flores".
    cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
    const CadastroEmpresa gravada = *LeCadastroEmpresa(db, 1);

    CadastroEmpresa e = gravada;
    // The CEP equals the stored one, so the call returns false without asking the service, and the
    // number "10" survives.
    EXPECT_FALSE(SaidaCEPEmpresa(db, 1, false, gravada.cep, e));
    EXPECT_EQ(e.numero, u"10"_s);
    EXPECT_TRUE(cep.asked.isEmpty());

    e.cep = u"13015-100"_s;
    ASSERT_TRUE(SaidaCEPEmpresa(db, 1, false, gravada.cep, e));
    EXPECT_EQ(e.endereco, u"Rua das Flores"_s);
    EXPECT_EQ(e.bairro, u"Centro"_s);
    EXPECT_EQ(e.uf, u"SP"_s);
    // The city comes back as company 1's TCIDADES row spells it, not as the service's "Campinas".
    EXPECT_EQ(e.cidade, u"CAMPINAS"_s);
    EXPECT_TRUE(e.numero.isEmpty());

    // A new company is always looked up and keeps what was typed as its number.
    CadastroEmpresa nova;
    nova.cep = u"13010000"_s;
    nova.numero = u"5"_s;
    // The flag true marks the company as new, so an empty previous CEP is passed.
    ASSERT_TRUE(SaidaCEPEmpresa(db, 1, true, QString(), nova));
    EXPECT_EQ(nova.numero, u"5"_s);
    // One request for the changed CEP and one for the new company; the unchanged CEP added none.
    EXPECT_EQ(cep.asked.size(), 2);

    // A failed lookup changes nothing.
    cep.failure = u"fora do ar"_s;
    CadastroEmpresa falha = gravada;
    // It has to differ from the stored 13010000, otherwise the call would return false for an
    // unchanged CEP and the failure would go untested.
    falha.cep = u"01001000"_s;
    EXPECT_FALSE(SaidaCEPEmpresa(db, 1, false, gravada.cep, falha));
    EXPECT_EQ(falha.numero, u"10"_s);
    EXPECT_EQ(falha.endereco, u"RUA A"_s);
}
