/*
 * Saves, refuses, deletes and searches registers in PV_CAIXAS, each test on its own CaixasDb
 * fixture. The helper caixa() builds a record that passes the checks; a test changes one part of
 * it and hands it to salva(), which expects acceptance and returns the code, or to refusal(),
 * which returns the refusal as text. A record whose codigo is set is saved as an edit, otherwise
 * as a new register. Expected codes depend on the order of saves within a test, because a new code
 * follows the highest one in the table.
 */
#include "retail/caixas.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with the active sales movement type 5; company 2 with register 1 "LOJA OUTRA".
struct CaixasDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    pricing::registerPricingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, stock::registerStockSchema,
                    registerRetailSchema}};
    // A real folder that lives as long as the fixture. PATH_CAIXA points to it, so the folder
    // check passes unless a case replaces the path.
    QTemporaryDir pasta;

    CaixasDb()
    {
        // The minimum limits keep password hashing cheap in these tests. They are set before a
        // save can hash anything.
        setPasswordHashLimits(minimumPasswordHashLimits());
        t.db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) "
                    "VALUES (1, 5, 'VENDA LOJA', 'S', 'S')"_s);
        // This row takes code 1 under another company, so the first register saved for company 1
        // gets 2. It also gives the search something that it must not list.
        t.db().exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV) VALUES "
                    "(2, 1, 'LOJA OUTRA', 1)"_s);
    }
    db::Database &db() { return t.db(); }

    // Valid as it stands: TIPO_MOVTO 5 is the active type seeded above and the folder exists.
    // Callers that save two registers must vary the serial or the print model, or the second is
    // refused.
    CaixaEdicao caixa(const QString &descricao, const QString &serie, const QString &modelo,
                      int emissao = 0) const
    {
        CaixaEdicao c;
        c.empresa = 1;
        c.campos = {{u"DESCRICAO"_s, descricao},   {u"COD_DIV"_s, 1},
                    {u"CFOP"_s, u"5102"_s},        {u"MODELO"_s, u"MP-4200"_s},
                    {u"NR_SERIE_EQP"_s, serie},    {u"MODIMPECF"_s, modelo},
                    {u"PATH_CAIXA"_s, pasta.path()}, {u"NOME_ARQ_PRODUTOS"_s, u"produtos"_s},
                    {u"TIPO_LAYOUT"_s, u"U"_s},    {u"TIPO_MOVTO"_s, 5},
                    {u"TIPO_EMISSAO"_s, emissao},  {u"ATIVO"_s, u"S"_s}};
        return c;
    }
    // A refusal fails the test but does not stop it, and r.codigo is returned all the same.
    // Callers that go on to use the code assert that it is above 0.
    int salva(CaixaEdicao c)
    {
        const ResultadoSalvaCaixa r = SalvaCaixa(db(), c, u"ANA"_s);
        EXPECT_FALSE(r.recusa) << (r.recusa ? r.recusa->mensagem.toStdString() : "");
        return r.codigo;
    }
    // Joins message and page as "message @page", so one comparison checks both. An accepted save
    // returns an empty string and leaves its row in the table.
    QString refusal(CaixaEdicao c)
    {
        const ResultadoSalvaCaixa r = SalvaCaixa(db(), c, u"ANA"_s);
        return r.recusa ? r.recusa->mensagem + u" @"_s + r.recusa->pagina : QString();
    }
};

TEST(CaixasTest, SerialAndPrintModelNameOneRegisterAndAnNfceRegisterTakesItsCode)
{
    CaixasDb f;
    const int primeiro = f.salva(f.caixa(u"CAIXA 01"_s, u"BE0912"_s, u"1"_s));
    EXPECT_EQ(primeiro, 2) << "the highest code of the whole table + 1";
    // The serial differs from the stored one in case alone, so this also fixes that the comparison
    // ignores case. The refused save uses up no code.
    EXPECT_EQ(f.refusal(f.caixa(u"CAIXA 02"_s, u"be0912"_s, u"1"_s)),
              u"Já existe um cadastro de caixa (código 2) para este número de série e modelo de "
              "impressão. Impossível continuar! @Geral"_s);
    EXPECT_GT(f.salva(f.caixa(u"CAIXA 03"_s, u"BE0912"_s, u"2"_s)), 0) << "another print model";

    // Emission type 2 is accepted without a serial, and the register's own code is stored in its
    // place. The codes so far are 2 and 3, so this one is saved as 4 with serial "4".
    const int nfce = f.salva(f.caixa(u"CAIXA NFCE"_s, QString(), u"4"_s, 2));
    EXPECT_EQ(f.db().scalar(u"SELECT NR_SERIE_EQP FROM PV_CAIXAS WHERE COD_EMP = 1 AND "
                            "COD_CAIXA = ?"_s,
                            {nfce})
                  .toString(),
              QString::number(nfce));
    // The name was given as "produtos": the save puts it in capitals and adds the extension. The
    // code alone finds the row because codes are numbered across companies.
    EXPECT_EQ(f.db().scalar(u"SELECT NOME_ARQ_PRODUTOS FROM PV_CAIXAS WHERE COD_CAIXA = ?"_s,
                            {nfce})
                  .toString(),
              u"PRODUTOS.TXT"_s);
}

TEST(CaixasTest, SaveChecksInTheWindowsOrder)
{
    CaixasDb f;
    // One way to spoil a valid record, with the refusal it must bring in refusal()'s "message
    // @page" form.
    struct Caso {
        const char *nome;
        std::function<void(CaixaEdicao &)> muda;
        QString esperado;
    };
    // The values sit just past each rule: 31 characters against a limit of 30, 16 against 15, and
    // a second TEF row with 0 instalments. A description of one blank counts as missing. Movement
    // type 9 has no row at all and gets the same message as an inactive one.
    const QList<Caso> casos = {
        {"no description", [](CaixaEdicao &c) { c.campos[u"DESCRICAO"_s] = u" "_s; },
         u"Informe a Descrição @Geral"_s},
        {"SAT without serial",
         [](CaixaEdicao &c) {
             // Emission type 1 is what makes the serial compulsory here; with type 2 a blank
             // serial is accepted.
             c.campos[u"TIPO_EMISSAO"_s] = 1;
             c.campos[u"NR_SERIE_EQP"_s] = QString();
         },
         u"Informe o número de série do equipamento SAT! @SAT"_s},
        {"missing folder", [](CaixaEdicao &c) { c.campos[u"PATH_CAIXA"_s] = u"/nao/existe"_s; },
         u"Path do caixa inválido. @Geral"_s},
        {"inactive movement type", [](CaixaEdicao &c) { c.campos[u"TIPO_MOVTO"_s] = 9; },
         u"Tipo de movimento de venda cadastrado está inativo! @Geral"_s},
        {"TEF row without instalments",
         [](CaixaEdicao &c) { c.parcelas = {{50, 2}, {100, 0}}; },
         u"Informe a quantidade de parcelas TEF! @TEF"_s},
        {"description too long",
         [](CaixaEdicao &c) { c.campos[u"DESCRICAO"_s] = QString(31, u'X'); },
         u"O campo DESCRICAO excede 30 caracteres. @Geral"_s},
        {"password too long",
         [](CaixaEdicao &c) { c.senhas[u"SENHA_CANC_ITEM"_s] = QString(16, u'1'); },
         u"O campo SENHA_CANC_ITEM excede 15 caracteres. @Segurança"_s},
    };
    for (const Caso &caso : casos) {
        // A new record for each case, so one case's change cannot cause the refusal expected of
        // the next.
        CaixaEdicao c = f.caixa(u"CAIXA 09"_s, u"SERIE9"_s, u"1"_s);
        caso.muda(c);
        EXPECT_EQ(f.refusal(c), caso.esperado) << caso.nome;
    }
    // Refusals must write nothing. The count is limited to company 1 because the fixture's own row
    // belongs to company 2.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PV_CAIXAS WHERE COD_EMP = 1"_s).toInt(), 0);
}

// Passwords are hashes, set-only; the SAT code is sealed; the audit image of an edit holds
// neither; the TEF rows are replaced with the register.
TEST(CaixasTest, SecretsAreHashedSetOnlyAndNeverAudited)
{
    CaixasDb f;
    CaixaEdicao c = f.caixa(u"CAIXA SAT"_s, u"SAT123"_s, u"2"_s, 1);
    c.campos.insert({{u"SAT_AMBIENTE_OPERACAO"_s, u"1"_s},
                     {u"SAT_VERSAO"_s, 0.07},
                     {u"SAT_MODELO"_s, u"2"_s}});
    c.senhas[u"SENHA_CANC_CUPOM"_s] = u"Cupom#1"_s;
    c.codigoAtivacaoSat = u"ATIV-998877"_s;
    c.parcelas = {{100, 3}};
    // Keeping the returned code in the record turns the next save of it into an edit of the same
    // register.
    c.codigo = f.salva(c);
    ASSERT_GT(c.codigo, 0);

    // Reads the row afresh at each call, so the values before and after the edit can be compared.
    // The positions are 0 for the coupon password, 1 for the item password, 2 for the SAT code and
    // 3 for HAB_SAT.
    const auto linha = [&] {
        QSqlQuery q = f.db().exec(u"SELECT SENHA_CANC_CUPOM, SENHA_CANC_ITEM, SAT_COD_ATIVACAO, "
                                  "HAB_SAT FROM PV_CAIXAS WHERE COD_EMP = 1 AND COD_CAIXA = ?"_s,
                                  {c.codigo});
        EXPECT_TRUE(q.next());
        return QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    };
    QVariantList v = linha();
    // A hash is checked by verifying the password against it. The item password was never given,
    // so its column must be null rather than the hash of an empty text.
    EXPECT_TRUE(verifyPassword(v[0].toString(), u"Cupom#1"_s));
    EXPECT_TRUE(v[1].isNull());
    EXPECT_TRUE(SecretStore::isSealed(v[2].toString()));
    EXPECT_EQ(db::installationSecrets(f.db()).open(v[2].toString()), u"ATIV-998877"_s);
    // HAB_SAT was not among the fields given: the save itself sets it for this SAT register.
    EXPECT_EQ(v[3].toString(), u"S"_s);

    // An edit with the passwords left blank keeps them.
    c.senhas.clear();
    // An absent code means "keep the stored one", just as a password missing from senhas does.
    c.codigoAtivacaoSat.reset();
    c.campos[u"DESCRICAO"_s] = u"CAIXA SAT 2"_s;
    c.parcelas = {{200, 4}, {500, 6}};
    ASSERT_EQ(f.salva(c), c.codigo);
    const QVariantList depois = linha();
    // The stored texts must be identical, which shows that the edit neither hashed the password
    // again nor resealed the code.
    EXPECT_EQ(depois[0], v[0]);
    EXPECT_EQ(depois[2], v[2]);
    const QList<ParcelaTef> parcelas = ParcelasTefCaixa(f.db(), 1, c.codigo);
    ASSERT_EQ(parcelas.size(), 2);
    EXPECT_EQ(parcelas[1].valor, 500);
    EXPECT_EQ(parcelas[1].parcelas, 6);

    QSqlQuery log = f.db().exec(u"SELECT ACAO, FLASH_ANTERIOR, FLASH_ATUAL FROM TLOG_CADASTRO "
                                "WHERE TABELA = 'PV_CAIXAS'"_s);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), u"SALVAR"_s);
    // The previous image holds the description alone, the one field of the record that the edit
    // changed.
    EXPECT_EQ(log.value(1).toString(), u"DESCRICAO: CAIXA SAT|"_s);
    const QString apos = log.value(2).toString();
    EXPECT_TRUE(apos.contains(u"DESCRICAO: CAIXA SAT 2|"_s)) << apos.toStdString();
    EXPECT_FALSE(apos.contains(u"SENHA"_s)) << apos.toStdString();
    EXPECT_FALSE(apos.contains(u"SAT_COD_ATIVACAO"_s)) << apos.toStdString();
    // Looks for the hash itself as well, in case it were logged under some other field name.
    EXPECT_FALSE(apos.contains(v[0].toString()));
}

TEST(CaixasTest, BlankKitTextsClearEveryRegisterOfTheBranch)
{
    CaixasDb f;
    CaixaEdicao a = f.caixa(u"CAIXA 01"_s, u"S1"_s, u"1"_s);
    // The trailing blank must be gone from the stored text, while the #VALOR mark is stored as
    // written.
    a.campos[u"TEXTO_KIT_CABECALHO"_s] = u"Parabéns! R$#VALOR "_s;
    a.codigo = f.salva(a);
    EXPECT_EQ(f.db().scalar(u"SELECT TEXTO_KIT_CABECALHO FROM PV_CAIXAS WHERE COD_CAIXA = ?"_s,
                            {a.codigo}).toString(),
              u"Parabéns! R$#VALOR"_s);
    // This second register carries no kit texts and shares branch 1 with the first. Saving it must
    // therefore clear the first one's heading too.
    f.salva(f.caixa(u"CAIXA 02"_s, u"S2"_s, u"1"_s));
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PV_CAIXAS WHERE COD_EMP = 1 AND "
                            "(TEXTO_KIT_CABECALHO IS NOT NULL OR TEXTO_KIT_RODAPE IS NOT NULL)"_s)
                  .toInt(),
              0);
}

TEST(CaixasTest, ARegisterWithEcfTotalsIsNeverDeletedOneUsedByOrdersIs)
{
    CaixasDb f;
    const int usado = f.salva(f.caixa(u"CAIXA 01"_s, u"S1"_s, u"1"_s));
    const int pedidos = f.salva(f.caixa(u"CAIXA 02"_s, u"S2"_s, u"1"_s));
    // One row of ECF totals is enough to block the deletion of this register.
    f.db().exec(u"INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA) VALUES (1, 1, ?, "
                "'2026-12-01')"_s,
                {usado});
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CAIXA) VALUES (1, 77, ?)"_s,
                {pedidos});
    EXPECT_EQ(ExcluiCaixa(f.db(), 1, usado, u"ANA"_s),
              u"Exclusão não permitida! Caixa já utilizado ."_s);
    EXPECT_TRUE(CaixaUtilizadoEmPedidos(f.db(), 1, pedidos));
    CaixaEdicao mudaFilial = f.caixa(u"CAIXA 02"_s, u"S2"_s, u"1"_s);
    // With the code set this is an edit, and moving the branch from 1 to 3 is what gets refused
    // once orders use the register.
    mudaFilial.codigo = pedidos;
    mudaFilial.campos[u"COD_DIV"_s] = 3;
    EXPECT_EQ(f.refusal(mudaFilial),
              u"Caixa já utilizado em pedidos: o campo COD_DIV não pode ser alterado. @Geral"_s);
    // An empty result means the register was deleted, even though order 77 still refers to it.
    EXPECT_EQ(ExcluiCaixa(f.db(), 1, pedidos, u"ANA"_s), QString());
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PV_CAIXAS WHERE COD_EMP = 1"_s).toInt(), 1);
    EXPECT_EQ(f.db().scalar(u"SELECT ACAO FROM TLOG_CADASTRO WHERE TABELA = 'PV_CAIXAS'"_s)
                  .toString(),
              u"EXCLUIR"_s);
}

TEST(CaixasTest, SearchIsBoundAndListsTheCurrentCompanyOnly)
{
    CaixasDb f;
    f.salva(f.caixa(u"LOJA 100%"_s, u"S1"_s, u"1"_s));
    f.salva(f.caixa(u"LOJA CENTRO"_s, u"S2"_s, u"1"_s));
    EXPECT_EQ(PesquisaCaixas(f.db(), 1, false, QString(), false).size(), 2);
    // With the last argument true the text may stand anywhere in the description, so "0%" finds
    // "LOJA 100%".
    const db::RowSet porcento = PesquisaCaixas(f.db(), 1, false, u"0%"_s, true);
    ASSERT_EQ(porcento.size(), 1);
    EXPECT_EQ(porcento.value(0, u"DESCRICAO"_s).toString(), u"LOJA 100%"_s);
    // Bound as a value, this text matches no description. Pasted into the SQL, its OR would be
    // true for every row.
    EXPECT_EQ(PesquisaCaixas(f.db(), 1, false, u"LOJA' OR '1'='1"_s, false).size(), 0);
    EXPECT_EQ(PesquisaCaixas(f.db(), 1, false, u"OUTRA"_s, true).size(), 0);
    // The third argument switches the search to the code. Codes 1 and 2 are taken by the other
    // company's register and "LOJA 100%", so 3 is "LOJA CENTRO".
    const db::RowSet codigo = PesquisaCaixas(f.db(), 1, true, u"3"_s, false);
    ASSERT_EQ(codigo.size(), 1);
    EXPECT_EQ(codigo.value(0, u"DESCRICAO"_s).toString(), u"LOJA CENTRO"_s);
    // A column index of -1 means the result has no such column: the search must not hand out
    // passwords.
    EXPECT_EQ(codigo.columnIndex(u"SENHA_CANC_ITEM"_s), -1);
}

} // namespace
