// Correcting a not-authorised NF-e invoice and handing one back to the NF-e server program.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/ajustes_nfe.h"
#include "nfe/manipulacao_nf.h"
#include "nfe/nfe_schema.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
namespace support = tarvo::nfe::testing;

namespace manipulacaoteste {

// Checks the correction of a not-authorised invoice, the search that lists such invoices and the
// hand-back of one to the NF-e server program, against a real schema in a temporary folder. The
// constructor leaves one two-item invoice, a user holding the alter right and the application
// context pointing at them. Tests then put the invoice into a state with estado, call the code
// under test and read the columns back from the database. falhaAoSalvar and falhaDoAjuste turn a
// thrown Error into its message, so an empty text means the call went through.
class NotaNaoAutorizada : public ::testing::Test {
protected:
    // Must stay declared before f: members are built in declaration order and f's initialiser
    // takes this folder's path. Destruction runs the other way, so the folder outlives the
    // database fixture.
    QTemporaryDir pasta;
    support::NfeFiscalFixture f{pasta.path(),
                                {app::registerAppSchema, commercial::registerCommercialSchema,
                                 invoicing::registerInvoicingSchema, registerNfeSchema,
                                 stock::registerStockSchema, sales::registerSalesSchema,
                                 catalogue::registerCatalogueSchema,
                                 integrations::registerIntegrationsSchema,
                                 receivables::registerReceivablesSchema,
                                 purchasing::registerPurchasingSchema}};
    // Stays 0 until the constructor adds the invoice; the helpers below use it as the key of the
    // row they write or read.
    int codLanc = 0;

    NotaNaoAutorizada()
    {
        app::registerAuditRoutines();
        f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                    " VALUES (1, 7, 'ANA', 'ANA')"_s);
        // Both routines are granted with ALTERAR alone, INCLUIR and EXCLUIR being 'N', so the
        // saves and hand-backs that succeed below prove that the alter right is enough.
        for (const auto &[menu, item] : {std::pair{1, 14}, std::pair{2, 8}}) {
            f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                        " USO_ERP, PRODUTO) VALUES ('Nota Fiscal', ?, ?, 'Rotina', 'S', 'S', 1)"_s,
                        {menu, item});
            f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                        " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', ?, ?, 'N', 'S',"
                        " 'N')"_s,
                        {menu, item});
        }
        // The context is static and keeps a pointer, so each test's fixture has to point it at its
        // own database again. User 7 and company 1 must match the TUSUARIOS and TUSUARIOS_MENU
        // rows inserted above, or the rights would belong to somebody else.
        db::TRyApplicationContext::SetConnections(&f.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // Two items, so that a test can spoil the second while the first stays valid. Number 321
        // is what the search and hand-back tests ask for.
        support::FixtureInvoice inv;
        inv.nf = 321;
        inv.items = {support::FixtureItem{}, support::FixtureItem{}};
        codLanc = f.addInvoice(inv);
        f.db().exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = '35241212345678000195550010000003211"
                    "403020106' WHERE COD_LANC = ?"_s,
                    {codLanc});
    }
    // Writes the columns directly, past the rules under test, so any combination can be set up.
    // All four are overwritten together: a case that leaves out retorno doesn't inherit the one of
    // the case before.
    void estado(const QString &situacao, const QString &status, const QString &protocolo,
                const QString &retorno = QString())
    {
        f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = ?, NFE_STATUS = ?, NFE_PROTOCOLO_NFE = ?,"
                    " NFE_STATUS_RET = ? WHERE COD_LANC = ?"_s,
                    {situacao, status, protocolo, retorno, codLanc});
    }
    // A column name can't be a bound parameter, so it is joined into the statement; pass literals
    // from the tests only. Trimming keeps padding out of the comparisons, and a NULL reads as
    // empty text.
    QString coluna(const char *nome)
    {
        return f.db()
            .scalar(u"SELECT "_s + QLatin1String(nome) + u" FROM NF_LANC WHERE COD_LANC = ?"_s,
                    {codLanc})
            .toString()
            .trimmed();
    }
    // Here item is the ITEM value stored in the row, not a position in the list that
    // LeItensManipulacao returns.
    QString sitTrib(int item)
    {
        return f.db()
            .scalar(u"SELECT SIT_TRIB FROM NF_LANC_ITEM WHERE COD_LANC = ? AND ITEM = ?"_s,
                    {codLanc, item})
            .toString()
            .trimmed();
    }
    // Catches Error alone; another kind of exception escapes and fails the test instead of passing
    // for a refusal.
    QString falhaAoSalvar(const CabecalhoManipulacaoNF &c, const QList<ItemManipulacaoNF> &itens)
    {
        try {
            SalvaManipulacaoNF(f.db(), 1, 1, codLanc, c, itens);
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
};

// Follows the same convention as falhaAoSalvar, but takes the branch, number and series as
// arguments so that tests can pass blank, padded or unknown ones.
QString falhaDoAjuste(db::Database &db, int filial, const QString &nf, const QString &serie,
                      AjusteNFe op)
{
    try {
        AjustaNFe(db, filial, nf, serie, op);
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace manipulacaoteste

using namespace manipulacaoteste;

TEST_F(NotaNaoAutorizada, AnAuthorisedInvoiceCannotBeAltered)
{
    struct Caso {
        const char *situacao, *status, *protocolo;
        bool autorizada;
    };
    // The first and third rows differ in the protocol alone: situation 5 with status 0 is
    // authorised with a protocol and still open to correction without one.
    const Caso casos[] = {
        {"5", "0", "135240000000010", true}, {"7", "0", "135240000000010", true},
        {"5", "0", "", false},               {"4", "0", "", false},
        {"6", "3", "", false},
    };
    for (const Caso &c : casos) {
        estado(QLatin1String(c.situacao), QLatin1String(c.status), QLatin1String(c.protocolo));
        EXPECT_EQ(NotaAutorizadaManipulacao(f.db(), 1, 1, codLanc), c.autorizada) << c.situacao;
        CabecalhoManipulacaoNF cab = LeCabecalhoManipulacao(f.db(), 1, 1, codLanc);
        cab.obs = u"Corrigida"_s;
        // Makes the outcome visible in the column: an accepted save turns 4 into 0, while a
        // refused one leaves 7 as 7.
        cab.situacao = u"0"_s;
        // An empty item list is accepted, so the header can be corrected by itself.
        const QString falha = falhaAoSalvar(cab, {});
        EXPECT_EQ(falha, c.autorizada ? u"Nota Fiscal Autorizada, alteração não permitida!"_s
                                      : QString())
            << c.situacao << c.protocolo;
        EXPECT_EQ(coluna("NFE_SITUACAO"), c.autorizada ? QLatin1String(c.situacao) : u"0"_s);
    }
}

TEST_F(NotaNaoAutorizada, SavesTheHeaderAndTheItemsTogetherAndAuditsIt)
{
    estado(u"6"_s, u"3"_s, QString());
    CabecalhoManipulacaoNF cab = LeCabecalhoManipulacao(f.db(), 1, 1, codLanc);
    cab.obs = u"Volumes corrigidos"_s;
    cab.freteConta = 1;
    cab.qtd = u"3"_s;
    cab.marca = u"TESTE"_s;
    QList<ItemManipulacaoNF> itens = LeItensManipulacao(f.db(), 1, 1, codLanc);
    ASSERT_EQ(itens.size(), 2);
    // Origin and CST are stored joined in SIT_TRIB: "2" followed by "60" is read back below as
    // "260".
    itens[0].origem = u"2"_s;
    itens[0].cstIcms = u"60"_s;
    itens[0].cstPis = u"01"_s;
    itens[0].cstCofins = u"01"_s;
    // Counted beforehand because other rows may already be in the log. The header and both items
    // together must add a single entry.
    const int logs = f.db().scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s).toInt();
    ASSERT_EQ(falhaAoSalvar(cab, itens), QString());
    EXPECT_EQ(sitTrib(itens[0].item), u"260"_s);
    EXPECT_EQ(coluna("OBS"), u"Volumes corrigidos"_s);
    EXPECT_EQ(coluna("FRETE_CONTA"), u"1"_s);
    EXPECT_EQ(coluna("MARCA"), u"TESTE"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s).toInt(), logs + 1);

    // An item without origin, a freight outside the modalities: nothing of the save is kept.
    struct Caso {
        QString origem;
        int frete;
        QString mensagem;
    };
    // Each row has one fault: a missing origin with the valid freight 1, then a valid origin with
    // freight 7.
    const Caso casos[] = {
        {QString(), 1,
         u"Por favor, defina a origem da mercadoria para geração da Situação Tributária "
         "completa do ICMS."_s},
        {u"0"_s, 7, u"Modalidade de frete inválida."_s},
    };
    for (const Caso &c : casos) {
        // Starts from the header that was just saved, with a new OBS as a marker. Finding the old
        // text afterwards shows that the header wasn't kept, even when the fault lies in the
        // second item.
        CabecalhoManipulacaoNF outra = cab;
        outra.obs = u"Não gravar"_s;
        outra.freteConta = c.frete;
        QList<ItemManipulacaoNF> outros = itens;
        outros[1].origem = c.origem;
        outros[1].cstIcms = u"00"_s;
        outros[1].cstPis = u"01"_s;
        outros[1].cstCofins = u"01"_s;
        EXPECT_EQ(falhaAoSalvar(outra, outros), c.mensagem);
        EXPECT_EQ(coluna("OBS"), u"Volumes corrigidos"_s);
    }
}

TEST_F(NotaNaoAutorizada, ListsOnlyTheCurrentCompanysInvoices)
{
    // Same number 321 in company 2, so the number alone can't tell the two invoices apart and only
    // the company filter keeps this one out.
    support::FixtureInvoice outra;
    outra.codEmp = 2;
    outra.nf = 321;
    outra.items = {support::FixtureItem{}};
    f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, CNPJ)"
                " VALUES (2, 1, 'Outra Empresa', 'SP', '99999999000191')"_s);
    const int deOutra = f.addInvoice(outra);
    f.db().exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = 'X' WHERE COD_LANC = ?"_s, {deOutra});

    FiltroManipulacaoNF filtro;
    filtro.campo = FiltroManipulacaoNF::Campo::NF;
    filtro.texto = u"321"_s;
    filtro.semelhanca = false;
    const db::RowSet rows = ListaManipulacaoNF(f.db(), 1, filtro);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"COD_EMP"_s).toInt(), 1);
    EXPECT_EQ(rows.value(0, u"COD_LANC"_s).toInt(), codLanc);
    EXPECT_FALSE(rows.value(0, u"RAZAO_SOCIAL"_s).toString().isEmpty());

    filtro.texto = u"999"_s;
    EXPECT_TRUE(ListaManipulacaoNF(f.db(), 1, filtro).rows.isEmpty());

    // An invoice to a supplier shows the supplier's name.
    support::FixtureInvoice devolucao;
    devolucao.nf = 322;
    devolucao.items = {support::FixtureItem{}};
    const int codDevolucao = f.addInvoice(devolucao);
    f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL)"
                " VALUES (1, 55, 'Fornecedor da Devolução')"_s);
    // With CPG 99, COD_CLI holds a supplier's code, so 55 has to be looked up in TFORNECEDOR
    // rather than among the customers.
    f.db().exec(u"UPDATE NF_LANC SET CPG = 99, COD_CLI = 55, NFE_CHAVEACESSO = 'Y'"
                " WHERE COD_LANC = ?"_s,
                {codDevolucao});
    filtro.campo = FiltroManipulacaoNF::Campo::RazaoSocial;
    // Sits in the middle of "Fornecedor da Devolução", so the search by similarity has to match
    // inside the name, not just at its start.
    filtro.texto = u"Devolu"_s;
    filtro.semelhanca = true;
    const db::RowSet fornecedor = ListaManipulacaoNF(f.db(), 1, filtro);
    ASSERT_EQ(fornecedor.rows.size(), 1);
    EXPECT_EQ(fornecedor.value(0, u"COD_LANC"_s).toInt(), codDevolucao);
    EXPECT_EQ(fornecedor.value(0, u"RAZAO_SOCIAL"_s).toString(), u"Fornecedor da Devolução"_s);
    // With no field chosen the leftover text "Devolu" is ignored: invoices 321 and 322 both come
    // back, and company 2's still doesn't.
    filtro.campo = FiltroManipulacaoNF::Campo::Nenhum;
    EXPECT_EQ(ListaManipulacaoNF(f.db(), 1, filtro).rows.size(), 2);
}

// The search text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST_F(NotaNaoAutorizada, TheSearchBySimilarityTakesTheTextLiterally)
{
    // FORN_A and FORNXA differ just where the underscore stands, so treating it as a wildcard
    // would bring back both.
    const struct {
        int nf, fornecedor;
        const char *nome;
    } notas[] = {{401, 61, "FORN_A"}, {402, 62, "FORNXA"}, {403, 63, "D'ARC; -- FIM"}};
    QMap<int, int> lancamentos; // supplier -> entry
    for (const auto &n : notas) {
        support::FixtureInvoice nota;
        nota.nf = n.nf;
        nota.items = {support::FixtureItem{}};
        const int lanc = f.addInvoice(nota);
        f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES (1, ?, ?)"_s,
                    {n.fornecedor, QString::fromUtf8(n.nome)});
        f.db().exec(u"UPDATE NF_LANC SET CPG = 99, COD_CLI = ?, NFE_CHAVEACESSO = ?"
                    " WHERE COD_LANC = ?"_s,
                    {n.fornecedor, QString::number(n.nf), lanc});
        lancamentos.insert(n.fornecedor, lanc);
    }
    // "FORN_" must find supplier 61 and not 62. Under NF, "40_" as a pattern would match 401, 402
    // and 403; taken literally it matches none.
    const struct {
        FiltroManipulacaoNF::Campo campo;
        QString texto;
        QList<int> fornecedores;
    } casos[] = {
        {FiltroManipulacaoNF::Campo::RazaoSocial, u"FORN_"_s, {61}},
        {FiltroManipulacaoNF::Campo::RazaoSocial, u"_"_s, {61}},
        {FiltroManipulacaoNF::Campo::RazaoSocial, u"D'ARC"_s, {63}},
        {FiltroManipulacaoNF::Campo::RazaoSocial, u"; --"_s, {63}},
        {FiltroManipulacaoNF::Campo::RazaoSocial, u"' OR '1' = '1"_s, {}},
        {FiltroManipulacaoNF::Campo::NF, u"40_"_s, {}},
        {FiltroManipulacaoNF::Campo::NF, u"%"_s, {}},
    };
    for (const auto &c : casos) {
        FiltroManipulacaoNF filtro;
        filtro.campo = c.campo;
        filtro.texto = c.texto;
        filtro.semelhanca = true;
        const db::RowSet rows = ListaManipulacaoNF(f.db(), 1, filtro);
        QList<int> achadas;
        for (qsizetype i = 0; i < rows.size(); ++i)
            achadas << rows.value(i, u"COD_LANC"_s).toInt();
        // The order of the listing isn't under test. The expected list isn't sorted, which works
        // because no case names more than one supplier; a case with several would need it sorted
        // too.
        std::sort(achadas.begin(), achadas.end());
        QList<int> esperadas;
        for (int fornecedor : c.fornecedores)
            esperadas << lancamentos.value(fornecedor);
        EXPECT_EQ(achadas, esperadas) << c.texto.toStdString();
    }
}

TEST_F(NotaNaoAutorizada, WithoutTheRightNothingIsSaved)
{
    // Without a WHERE it takes the right from both routines, so the save and the hand-back are
    // refused in the same test.
    f.db().exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'"_s);
    CabecalhoManipulacaoNF cab = LeCabecalhoManipulacao(f.db(), 1, 1, codLanc);
    cab.obs = u"Sem direito"_s;
    EXPECT_FALSE(falhaAoSalvar(cab, {}).isEmpty());
    EXPECT_NE(coluna("OBS"), u"Sem direito"_s);
    EXPECT_FALSE(falhaDoAjuste(f.db(), 1, u"321"_s, u"1"_s, AjusteNFe::Gerar).isEmpty());
}

TEST_F(NotaNaoAutorizada, HandsTheNFeBackOnlyWhenItIsNotFinal)
{
    struct Caso {
        const char *situacao, *status, *protocolo, *retorno;
        AjusteNFe op;
        const char *depois; // empty: refused, situation unchanged
    };
    // Rows are read in pairs. With 6 and 3, Duplicidade goes through to 5 on return 204 and is
    // refused on 215, while Gerar accepts 215 and sets 0. Status 1 instead of 3 is enough to
    // refuse Gerar, and the last row shows that 204 doesn't help an invoice in situation 5 with a
    // protocol.
    const Caso casos[] = {
        {"6", "3", "", "215", AjusteNFe::Gerar, "0"},
        {"4", "", "", "", AjusteNFe::Gerar, "0"},
        {"6", "3", "", "204", AjusteNFe::Duplicidade, "5"},
        {"6", "3", "", "215", AjusteNFe::Duplicidade, ""},
        {"5", "0", "135240000000010", "", AjusteNFe::Gerar, ""},
        {"8", "2", "135240000000010", "", AjusteNFe::Gerar, ""},
        {"6", "1", "", "", AjusteNFe::Gerar, ""},
        {"5", "0", "135240000000010", "204", AjusteNFe::Duplicidade, ""},
    };
    for (const Caso &c : casos) {
        estado(QLatin1String(c.situacao), QLatin1String(c.status), QLatin1String(c.protocolo),
               QLatin1String(c.retorno));
        // The padded number and series must still find invoice 321, so the accepted rows also
        // prove that the blanks are trimmed.
        const QString falha = falhaDoAjuste(f.db(), 1, u" 321 "_s, u" 1 "_s, c.op);
        const bool aceita = *c.depois != '\0';
        EXPECT_EQ(falha.isEmpty(), aceita) << c.situacao << c.status << falha.toStdString();
        EXPECT_EQ(coluna("NFE_SITUACAO"),
                  aceita ? QLatin1String(c.depois) : QLatin1String(c.situacao));
    }
}

TEST_F(NotaNaoAutorizada, TheHandBackChecksTheFieldsAndTheBranch)
{
    struct Caso {
        int filial;
        QString nf, serie, mensagem;
    };
    // One argument is wrong per row. Blanks count as not filled in, and branch 2 passes the field
    // checks but has no invoice 321.
    const Caso casos[] = {
        {0, u"321"_s, u"1"_s, u"Selecione a filial desejada."_s},
        {1, u"  "_s, u"1"_s, u"Digite o número da nota fiscal desejada."_s},
        {1, u"321"_s, u" "_s, u"Digite a série da nota fiscal desejada."_s},
        {2, u"321"_s, u"1"_s, u"Não foi possível encontrar a NF desejada."_s},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(falhaDoAjuste(f.db(), c.filial, c.nf, c.serie, AjusteNFe::Gerar), c.mensagem);
    EXPECT_EQ(PerguntaAjusteNFe(u" 321"_s, AjusteNFe::Gerar),
              u"Deseja realmente disponibilizar a NF 321 para geração/registro no SEFAZ?"_s);
}

// On a database never analysed the save's reads and writes of the invoice by its key go by the
// invoice's own index, not through one of the branch's (framework/testing/statement_plans.h).
TEST_F(NotaNaoAutorizada, TheSaveReadsTheInvoiceByItsKeyNeverAnalysed)
{
    estado(u"6"_s, u"3"_s, QString());
    // Read before the recorder is attached, as mere preparation; the same read is repeated after
    // the save so that its statements are recorded.
    CabecalhoManipulacaoNF cab = LeCabecalhoManipulacao(f.db(), 1, 1, codLanc);
    cab.obs = u"Corrigida"_s;
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    const QString falha = falhaAoSalvar(cab, {});
    LeCabecalhoManipulacao(f.db(), 1, 1, codLanc);
    // Detach before anything else: the recorder is a local that dies before the fixture's
    // database, and coluna's own SELECT must not join the statements checked. The ASSERT waits
    // until after this line because it leaves the test on failure.
    f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(falha, QString());
    EXPECT_EQ(coluna("OBS"), u"Corrigida"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db(), gravador.statements(), {u"NF_LANC"_s}));
}
