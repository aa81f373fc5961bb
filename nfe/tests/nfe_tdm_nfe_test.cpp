#include "nfe/tdm_nfe.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerNfeSchema}};
    std::unique_ptr<TdmNFe> dm;
    Fixture()
    {
        t.db().exec(
            u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'UM'), (2, 'DOIS')"_s);
        t.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, SENHA, "
                    "EMAIL_SENHA) VALUES (2, 7, 'JOSE', 'ZE', 'hash', 'segredo')"_s);
        dm = std::make_unique<TdmNFe>(t.db());
    }
};

} // namespace

TEST(NFeTdmNFe, CreationOpensCompanyAndUserWithoutSecrets)
{
    Fixture f;
    f.dm->DataModuleCreate();
    f.dm->PosicionaEmpresaUsuario(2, 7);
    EXPECT_EQ(f.dm->adodtsEmpresa.FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"DOIS"_s);
    EXPECT_EQ(f.dm->adodtsUsuario.FieldByName(u"APELIDO"_s).AsString(), u"ZE"_s);
    for (const char *secret : {"SENHA", "SENHA_CONTROLE_RY", "EMAIL_SENHA"})
        EXPECT_EQ(f.dm->adodtsUsuario.FindField(QString::fromLatin1(secret)), nullptr) << secret;
    f.dm->adodts_NFEParametros.Open();
    EXPECT_EQ(f.dm->adodts_NFEParametros.FindField(u"SENHA_CERTIFICADO_DIGITAL"_s), nullptr);
    EXPECT_EQ(f.dm->adodts_NFEParametros.FindField(u"ID_AUTENTICACAO_CLI"_s), nullptr);
    EXPECT_NE(f.dm->adodts_NFEParametros.FindField(u"PATH_CERTIFICADO_DIGITAL"_s), nullptr);
}

TEST(NFeTdmNFe, OwnConnectionFromTheConfiguredSettings)
{
    Fixture f;
    auto own = TdmNFe::Create(f.t.settings());
    EXPECT_NE(&own->adoconn(), &f.t.db());
    own->DataModuleCreate();
    EXPECT_EQ(own->adodtsEmpresa.RecordCount(), 2);
}

TEST(NFeTdmNFe, PrintLayoutTexts)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, TIPO_IMP_DANFE, TIPO_IMP_DAMDFE) "
                  "VALUES (1, 1, 0), (2, 2, 1), (3, 3, 2), (4, NULL, NULL)"_s);
    db::Dataset &p = f.dm->adodts_NFEParametros;
    p.SetIndexFieldNames(u"NFE_COD_DIV"_s);
    p.Open();
    const struct {
        const char *danfe;
        const char *damdfe;
    } expected[] = {{"Retrato", "0 - Retrato"},
                    {"Paisagem", "1 - Paisagem"},
                    {"INDEFINIDO", ""},
                    {"INDEFINIDO", ""}};
    int row = 0;
    for (p.First(); !p.Eof(); p.Next(), ++row) {
        EXPECT_EQ(p.FieldByName(u"Desc_Tipo_Imp_DANFE"_s).AsString(),
                  QString::fromLatin1(expected[row].danfe));
        EXPECT_EQ(p.FieldByName(u"DESC_TIPO_IMP_DAMDFE"_s).AsString(),
                  QString::fromLatin1(expected[row].damdfe));
    }
    EXPECT_EQ(row, 4);
}

TEST(NFeTdmNFe, VelnoraTexts)
{
    Fixture f;
    f.t.db().exec(
        u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
    f.t.db().exec(
        u"INSERT INTO NF_VELNORA (COD_INTEGRACAO, COD_EMP, COD_DIV, STATUS, TIPO_OPER) VALUES "
        "(1, 1, 1, 'A', '1'), (2, 1, 1, 'I', '2'), (3, 1, 1, 'C', '1'), (4, 1, 1, ' ', NULL), "
        "(5, 1, 1, 'X', '0')"_s);
    db::Dataset &v = f.dm->adodtsVelnora;
    v.SetIndexFieldNames(u"COD_INTEGRACAO"_s);
    v.Open();
    const struct {
        const char *status;
        const char *oper;
    } expected[] = {{"AUTORIZADA", "SAÍDA"},
                    {"INUTILIZADA", "ENTRADA"},
                    {"CANCELADA", "SAÍDA"},
                    {"DENEGADA", "ENTRADA"},
                    {"DENEGADA", "ENTRADA"}};
    int row = 0;
    for (v.First(); !v.Eof(); v.Next(), ++row) {
        EXPECT_EQ(v.FieldByName(u"Desc_Status"_s).AsString(),
                  QString::fromUtf8(expected[row].status))
            << row;
        EXPECT_EQ(v.FieldByName(u"Desc_Tipo_Oper"_s).AsString(),
                  QString::fromUtf8(expected[row].oper))
            << row;
        EXPECT_EQ(v.FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"MATRIZ"_s);
    }
    EXPECT_EQ(row, 5);
}

TEST(NFeTdmNFe, DistributionRecipient)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, EMAIL) VALUES "
                  "(1, 10, 'compras@cliente.com.br')"_s);
    f.t.db().exec(u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, "
                  "EMAIL, FISCAL, FINANCEIRO) VALUES (1, 10, 1, 'fiscal@cliente.com.br', 'S', 'N'),"
                  " (1, 10, 2, 'financeiro@cliente.com.br', 'N', 'S')"_s);
    f.t.db().exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (3, 'TRES')"_s);
    f.dm->DataModuleCreate();
    f.dm->PosicionaEmpresaUsuario(1, 0);

    // The list's rows, with the columns the calculation reads.
    db::Dataset rows;
    rows.addFieldDef(u"COD_CLI"_s, db::FieldType::Integer);
    rows.addFieldDef(u"CPG"_s, db::FieldType::Integer);
    rows.addFieldDef(u"EMAIL"_s, db::FieldType::String, 80);
    rows.addField(u"EMAIL_DESTINATARIO"_s, db::FieldType::String, db::FieldKind::Calculated, 60);
    rows.OnCalcFields = [&](db::Dataset &d) { f.dm->DistribuicaoNfeCalcFields(d); };
    rows.CreateDataSet();
    const struct {
        int customer;
        int cpg;
        const char *expected;
    } cases[] = {
        {0, 1, ""},
        {10, 99, "compras@cliente.com.br"},
        {10, 1, "compras@cliente.com.br, fiscal@cliente.com.br"},
        {11, 1, ""},
    };
    ScriptedMessages boxes;
    for (const auto &c : cases) {
        rows.Append();
        rows.FieldByName(u"COD_CLI"_s).SetValue(c.customer);
        rows.FieldByName(u"CPG"_s).SetValue(c.cpg);
        rows.FieldByName(u"EMAIL"_s).SetValue(u"compras@cliente.com.br"_s);
        rows.Post();
        EXPECT_EQ(rows.FieldByName(u"EMAIL_DESTINATARIO"_s).AsString(),
                  QString::fromLatin1(c.expected))
            << c.customer << "/" << c.cpg;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(SituacaoDistribuicao(u"2"_s), u"Uso da NF-e Denegado"_s);
    EXPECT_EQ(SituacaoDistribuicao(u"9"_s), QString());
}

TEST(NFeTdmNFe, OperationTypeWrites)
{
    Fixture f;
    f.t.db().exec(
        u"INSERT INTO NFE_STATUS (TIPO_OPERACAO, TIPO_OPERACAO_MDFE) VALUES ('1', '1')"_s);
    f.dm->GravaTipoOperacaoNFe(u"2"_s);
    f.dm->GravaTipoOperacaoMDFe(u"2"_s);
    EXPECT_EQ(
        f.t.db().scalar(u"SELECT TIPO_OPERACAO || TIPO_OPERACAO_MDFE FROM NFE_STATUS"_s).toString(),
        u"22"_s);
}

TEST(NFeTdmNFe, UpdatesAndProceduresCatalogue)
{
    EXPECT_EQ(TdmNFe::AtualizaSql(u"adoUpDateLOTENFe"_s),
              u"UPDATE NF_LANC SET NFE_ID_LOTE = ? WHERE NFE_CHAVEACESSO = ?"_s);
    EXPECT_EQ(TdmNFe::AtualizaParametros(u"adoUpDateLOTENFe"_s),
              (QStringList{u"pNFE_ID_LOTE"_s, u"pNFE_CHAVEACESSO"_s}));
    EXPECT_EQ(TdmNFe::AtualizaSql(u"adoqryUpdateDAMDFeImpresso"_s),
              u"UPDATE LG_ROMANEIO SET MDFE_DAMDFE_IMPRESSO = 'S' WHERE COD_EMP = ? AND "
              "MDFE_DIV = ? AND MDFE_NUM = ? AND MDFE_SERIE = ? AND ROMID = ?"_s);
    EXPECT_EQ(TdmNFe::Atualizacoes().size(), 16);
    EXPECT_THROW(TdmNFe::AtualizaSql(u"adoNaoExiste"_s), Error);

    Fixture f;
    QVariantMap missing{{u"pNFE_ID_LOTE"_s, 5}};
    EXPECT_THROW(f.dm->Atualiza(u"adoUpDateLOTENFe"_s, missing), Error);
}

TEST(NFeTdmNFe, MemoryTablesAreOpenAndEmpty)
{
    Fixture f;
    for (db::Dataset *d : {&f.dm->cdsTempLotePend, &f.dm->cdsLogValidacao, &f.dm->cdsResultados,
                           &f.dm->cdsResultadosEncerramento}) {
        EXPECT_TRUE(d->Active()) << d->name().toStdString();
        EXPECT_TRUE(d->IsEmpty());
    }
    f.dm->cdsLogValidacao.Append();
    f.dm->cdsLogValidacao.FieldByName(u"Mensagem"_s).SetValue(u"ok"_s);
    f.dm->cdsLogValidacao.Post();
    EXPECT_EQ(f.dm->cdsLogValidacao.RecordCount(), 1);
}
