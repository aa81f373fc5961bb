/*
 * Drives the branch register end to end against a test database: branches are built in memory,
 * saved with GravaFilial, read back with LeCadastroFilial, and then compared with raw counts on
 * the tables and the audit log. Refused saves go through refusal(), which yields the text of the
 * error, or an empty text when the save was accepted. Other tests cover the helpers around the
 * register: document checks and masks, lookups of cities, parties and CFOPs, the integration lists
 * and the trial of a branch's own connection. Two tests depend on the database in use, since the
 * connection trial prepares its settings differently for PostgreSQL and SQLite and the
 * two-workstation race is skipped without PostgreSQL.
 */
#include "admin/cadastro_filiais.h"
#include "admin/tests/master_registers_fixture.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <mutex>

namespace tarvo::admin {
namespace {

using namespace Qt::StringLiterals;

// Grants the branch right before each test, so saves by ana get as far as the field checks. The
// user bia is left without it and serves for the refusal by right.
struct BranchRegister : testing::MasterRegisters {
    BranchRegister() { concede(DireitoCadastroFiliais()); }

    // Builds the least that passes the save checks: a seven-digit IBGE code and both head office
    // marks filled. The branch code is left unset, which makes GravaFilial number a new branch; a
    // test that wants to change a stored one has to carry its code, by reading it back or by
    // setting codDiv.
    static CadastroFilial filial(const QString &nome, const QString &padrao = u"N"_s)
    {
        CadastroFilial f;
        f.razaoSocial = nome;
        f.matriz = u"N"_s;
        f.matrizPadrao = padrao;
        f.uf = u"SP"_s;
        f.codCidIbge = u"3550308"_s;
        return f;
    }
};

TEST_F(BranchRegister, CodesAreEachCompanysFromOneWithThePerStateRowsSavedTogether)
{
    CadastroFilial a = filial(u"LOJA CENTRO"_s);
    // Given in lower case and out of order on purpose: rj then MG must come back as MG then RJ, so
    // the save puts the state in capitals and the reading sorts by it.
    a.dadosPorUF = {{u"rj"_s, u"123"_s}, {u"MG"_s, u"456"_s}};
    // Codes are counted within each company: company 1 hands out 1 and 2, and company 2 starts
    // again at 1.
    EXPECT_EQ(GravaFilial(db, a, 1, ana), 1);
    EXPECT_EQ(GravaFilial(db, filial(u"LOJA NORTE"_s), 1, ana), 2);
    EXPECT_EQ(GravaFilial(db, filial(u"OUTRA"_s), 2, ana), 1);

    const auto lida = LeCadastroFilial(db, 1, 1);
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->razaoSocial, u"LOJA CENTRO"_s);
    EXPECT_EQ(lida->codCidIbge, u"3550308"_s);
    ASSERT_EQ(lida->dadosPorUF.size(), 2);
    EXPECT_EQ(lida->dadosPorUF[0].uf, u"MG"_s);
    EXPECT_EQ(lida->dadosPorUF[1].uf, u"RJ"_s);
    // Inserting a branch writes no audit row; only the change and the deletion further down do.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);

    CadastroFilial b = *lida;
    b.razaoSocial = u"LOJA CENTRO II"_s;
    // The list replaces what was stored instead of adding to it. MG and RJ go and PR stays, so the
    // count below is 1 and not 3.
    b.dadosPorUF = {{u"PR"_s, u"789"_s}};
    EXPECT_EQ(GravaFilial(db, b, 1, ana), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TDIVISAO_FISCAL WHERE COD_EMP = 1 AND COD_DIV = 1"_s),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmFiliais' AND"
                    " TABELA = 'TDIVISAO' AND ACAO = 'SALVAR'"_s),
              1);

    // Deleting has to take the per-state rows along with the branch, and it leaves one audit row
    // of its own.
    ExcluiFilial(db, 1, 1, ana);
    EXPECT_FALSE(LeCadastroFilial(db, 1, 1));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TDIVISAO_FISCAL WHERE COD_EMP = 1 AND COD_DIV = 1"_s),
              0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 1);
    EXPECT_FALSE(refusal([&] { GravaFilial(db, filial(u"SEM DIREITO"_s), 1, bia); }).isEmpty());
}

TEST_F(BranchRegister, TheSaveChecksRefuseInTheWindowsOrder)
{
    // Each case takes a valid branch, spoils it through muda and expects exactly the text in
    // recusa; nome only labels a failure.
    struct Caso {
        const char *nome;
        std::function<void(CadastroFilial &)> muda;
        QString recusa;
    };
    // The pis and cofins cases show the order. With the option on and both rates missing, the PIS
    // text is the one given; once PIS is 1.65, the check gets as far as COFINS. The last case uses
    // 61 characters, one over the limit of 60.
    const QList<Caso> casos{
        {"ibge curto", [](CadastroFilial &f) { f.codCidIbge = u"355030"_s; },
         u"Código do IBGE deve ser preenchido corretamente"_s},
        {"pis", [](CadastroFilial &f) { f.habPisCofinsPorFilial = u"S"_s; },
         u"Aliquota do PIS deve ser preenchida."_s},
        {"cofins",
         [](CadastroFilial &f) {
             f.habPisCofinsPorFilial = u"S"_s;
             f.aliqPis = 1.65;
         },
         u"Aliquota do COFINS deve ser preenchida."_s},
        {"matriz", [](CadastroFilial &f) { f.matriz.clear(); }, u"Selecionar Matriz!"_s},
        {"padrao", [](CadastroFilial &f) { f.matrizPadrao.clear(); }, u"Marcar Matriz padrão!"_s},
        {"ie st", [](CadastroFilial &f) { f.ieSt = u"123"_s; },
         u"Quando informado a I.E S.T deve também ser informado a U.F referente!"_s},
        {"uf st", [](CadastroFilial &f) { f.ufSt = u"RJ"_s; },
         u"Quando informado a UF S.T deve também ser informado a I.E referente!"_s},
        {"sped", [](CadastroFilial &f) { f.tipoEstoqueSped = 1; },
         u"Quando informado tipo de estoque diferente de \"0- Item de propriedade do informante"
         " e em seu poder\", deve ser informada a filial padrão de geração do estoque!"_s},
        {"razao longa", [](CadastroFilial &f) { f.razaoSocial = QString(61, u'X'); },
         u"O campo Razão Social aceita no máximo 60 caracteres."_s},
    };
    for (const Caso &c : casos) {
        // A fresh branch for each case, so that one case's damage cannot cause the next one's
        // refusal.
        CadastroFilial f = filial(u"LOJA"_s);
        c.muda(f);
        EXPECT_EQ(refusal([&] { GravaFilial(db, f, 1, ana); }), c.recusa) << c.nome;
    }
    // None of the refused saves may leave a row behind. The accepted one below then gets code 1,
    // as the first of its company.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TDIVISAO"_s), 0);
    // Both empty passes, as do both filled.
    CadastroFilial f = filial(u"LOJA"_s);
    f.ieSt = u"123"_s;
    f.ufSt = u"RJ"_s;
    EXPECT_EQ(GravaFilial(db, f, 1, ana), 1);
}

TEST_F(BranchRegister, TheAddressContactsAndRegimesAreSavedAndAnOverLongOneIsNamed)
{
    CadastroFilial f = filial(u"LOJA"_s);
    f.cep = u"13015100"_s;
    f.endereco = u"RUA DAS FLORES"_s;
    f.numero = u"200"_s;
    f.bairro = u"CENTRO"_s;
    f.cidade = u"CAMPINAS"_s;
    f.telefones = u"(19) 3232-0000"_s;
    f.email = u"loja@exemplo.com.br"_s;
    f.contador = u"contador@exemplo.com.br"_s;
    f.inscricaoMunicipal = u"12345"_s;
    f.crt = 3;
    f.regimeTribIssqn = u"5"_s;
    EXPECT_EQ(GravaFilial(db, f, 1, ana), 1);
    const auto lida = LeCadastroFilial(db, 1, 1);
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->cep, u"13015100"_s);
    EXPECT_EQ(lida->cidade, u"CAMPINAS"_s);
    EXPECT_EQ(lida->email, u"loja@exemplo.com.br"_s);
    EXPECT_EQ(lida->contador, u"contador@exemplo.com.br"_s);
    EXPECT_EQ(lida->crt, 3);
    EXPECT_EQ(lida->regimeTribIssqn, u"5"_s);
    // The test sets neither of these two fields, so the values read back are the defaults a branch
    // gets: 1 and S.
    EXPECT_EQ(lida->indRatIssqn, u"1"_s);
    EXPECT_EQ(lida->contribuinteIcms, u"S"_s);
    // One character over the limit of 80. The refusal names the field by its label, E-mail, and
    // not by its column.
    f.email = QString(81, u'x');
    EXPECT_EQ(refusal([&] { GravaFilial(db, f, 1, ana); }),
              u"O campo E-mail aceita no máximo 80 caracteres."_s);
}

// The document check answers with a message and a type instead of throwing. Both are empty when
// the document is accepted, and an empty document is accepted too.
TEST_F(BranchRegister, TheDocumentIsACnpjOverElevenCharactersElseACpf)
{
    struct Caso {
        const char *documento;
        QString mensagem;
        QString tipo;
    };
    const Caso casos[] = {
        {"", {}, {}},
        {"11222333000181", {}, {}},
        {"11222333000182", u"CNPJ inválido"_s, u"E"_s},
        {"1122233300018", u"CNPJ inválido"_s, u"E"_s},
        {"52998224725", {}, {}},
        {"52998224726", u"CPF inválido"_s, u"E"_s},
        {"5299822472", u"CPF inválido"_s, u"E"_s},
        {"11222333/00181", u"CPF ou CNPJ fora de um tamanho válido!"_s, u"I"_s},
    };
    for (const Caso &c : casos) {
        const ConferenciaDocumentoFilial r = ConfereDocumentoFilial(QString::fromLatin1(c.documento));
        EXPECT_EQ(r.mensagem, c.mensagem) << c.documento;
        EXPECT_EQ(r.tipo, c.tipo) << c.documento;
    }
}

TEST_F(BranchRegister, ASecondBranchWithTheSameCnpjIsWarnedOfAndTheCityGivesItsIbgeCode)
{
    CadastroFilial f = filial(u"LOJA CENTRO"_s);
    f.cnpj = u"11222333000181"_s;
    ASSERT_EQ(GravaFilial(db, f, 1, ana), 1);
    // The code in f is still unset, so this second save creates branch 2 instead of changing
    // branch 1.
    f.cnpj = u"00000000000000"_s;
    ASSERT_EQ(GravaFilial(db, f, 1, ana), 2);
    // With no branch code passed, every branch of the company is compared, and the message lists
    // the code and name of the one found.
    EXPECT_EQ(AvisoCnpjDuplicadoFilial(db, 1, std::nullopt, u"11222333000181"_s),
              u"Encontrada filial com o mesmo CNPJ - Verifique: \rFilial :1 LOJA CENTRO"_s);
    // Passing code 1 leaves branch 1 out of the search, so a branch being edited is not warned
    // about itself. The next two calls show that another company's branches do not count and that
    // a CNPJ of zeros raises no warning although branch 2 holds it.
    EXPECT_TRUE(AvisoCnpjDuplicadoFilial(db, 1, 1, u"11222333000181"_s).isEmpty());
    EXPECT_TRUE(AvisoCnpjDuplicadoFilial(db, 2, std::nullopt, u"11222333000181"_s).isEmpty());
    EXPECT_TRUE(AvisoCnpjDuplicadoFilial(db, 1, std::nullopt, u"00000000000000"_s).isEmpty());

    // Both companies use city code 10, but SANTOS belongs only to company 2.
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE) VALUES"
            " (1, 10, 'CAMPINAS', 'SP', 3509502), (2, 10, 'SANTOS', 'SP', 3548500)"_s);
    // Spaces around the name are dropped, but the name must match whole: CAMPINA finds nothing,
    // and neither does a city of another company.
    EXPECT_EQ(CodigoIbgeDaCidade(db, 1, u" CAMPINAS "_s), u"3509502"_s);
    EXPECT_TRUE(CodigoIbgeDaCidade(db, 1, u"CAMPINA"_s).isEmpty());
    EXPECT_TRUE(CodigoIbgeDaCidade(db, 1, u"SANTOS"_s).isEmpty());
}

TEST_F(BranchRegister, TheSpedPartyCfopAndVirtualAreSavedAndCodesOfNoRowAreRefused)
{
    // The numbers overlap on purpose. In company 1, 40 is a customer, while supplier 40 exists
    // only in company 2, so a lookup that mixed up the kind or the company would find a row where
    // none is due.
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 40, ' MERCADO"
            " NORTE '), (1, 41, 'PADARIA'), (2, 42, 'MERCADO DE OUTRA')"_s);
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 50, 'ARMAZEM'),"
            " (2, 40, 'ARMAZEM DE OUTRA')"_s);
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
            " (1, 7, '5102', 'VENDA'), (2, 8, '5405', 'VENDA ST')"_s);
    CadastroFilial f = filial(u"LOJA"_s);
    f.tipoEstoqueSped = 1;
    // Branch 1 is the code this very branch is about to receive, and the save accepts it.
    f.filialMestreEstoqueSped = 1;
    f.cliFornEstoqueSped = 40;
    f.codCfo = 7;
    f.virtualFilial = u"S"_s;
    ASSERT_EQ(GravaFilial(db, f, 1, ana), 1);
    const auto lida = LeCadastroFilial(db, 1, 1);
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->cliFornEstoqueSped, 40);
    EXPECT_EQ(lida->codCfo, 7);
    EXPECT_EQ(lida->virtualFilial, u"S"_s);

    // Customer 40 is no supplier of the company; the other company's rows are not its own.
    struct Caso {
        int tipo;
        int parte;
        std::optional<int> cfo;
        QString recusa;
    };
    // Type 1 looks the party up among customers and type 2 among suppliers. The last case is
    // accepted and shows that the CFOP may be left empty.
    const Caso casos[] = {
        {2, 40, 7, u"Fornecedor 40 não encontrado."_s},
        {1, 42, 7, u"Cliente 42 não encontrado."_s},
        {1, 40, 8, u"CFOP 8 não encontrado."_s},
        {2, 50, std::nullopt, {}},
    };
    for (const Caso &c : casos) {
        // Copied from the stored branch, so g carries code 1 and the accepted case changes that
        // branch.
        CadastroFilial g = *lida;
        g.tipoEstoqueSped = c.tipo;
        g.cliFornEstoqueSped = c.parte;
        g.codCfo = c.cfo;
        EXPECT_EQ(refusal([&] { GravaFilial(db, g, 1, ana); }), c.recusa) << c.tipo << c.parte;
    }
    f.virtualFilial = u"SN"_s;
    EXPECT_EQ(refusal([&] { GravaFilial(db, f, 1, ana); }),
              u"O campo Virtual aceita no máximo 1 caracteres."_s);

    // The search ignores case and trims the name it returns. PADARIA falls out by its text and
    // MERCADO DE OUTRA by its company, which leaves one row.
    const auto clientes = PesquisaClienteOuFornecedor(db, 1, 1, u"mercado"_s);
    ASSERT_EQ(clientes.size(), 1);
    EXPECT_EQ(clientes[0].codigo, 40);
    EXPECT_EQ(clientes[0].nome, u"MERCADO NORTE"_s);
    // An empty search text lists all parties of the kind, here the single supplier of company 1.
    // Type 0 stands for no kind of party and gives an empty list.
    EXPECT_EQ(PesquisaClienteOuFornecedor(db, 1, 2, QString()).size(), 1);
    EXPECT_TRUE(PesquisaClienteOuFornecedor(db, 1, 0, QString()).isEmpty());
    EXPECT_EQ(NomeClienteOuFornecedor(db, 1, 2, 50), u"ARMAZEM"_s);
    EXPECT_FALSE(NomeClienteOuFornecedor(db, 1, 2, 40));
    const auto cfops = CfopsDaFilial(db, 1);
    ASSERT_EQ(cfops.size(), 1);
    EXPECT_EQ(cfops[0].texto, u"5102 - VENDA"_s);
}

TEST_F(BranchRegister, TheDocumentAndIeAreShownMaskedOnlyWhenTheirDigitsFit)
{
    // The mask needs both the right length and nothing but digits: 13 digits come back as they
    // were given, and so does a text of 14 characters that starts with letters.
    const std::pair<const char *, const char *> documentos[] = {
        {"11222333000181", "11.222.333/0001-81"},
        {"52998224725", "529.982.247-25"},
        {"1122233300018", "1122233300018"},
        {"ABC22333000181", "ABC22333000181"},
        {"", ""},
    };
    for (const auto &[d, mostrado] : documentos)
        EXPECT_EQ(DocumentoFilialComMascara(QString::fromLatin1(d)), QString::fromLatin1(mostrado))
            << d;
    // Twelve digits are split into groups of three. Thirteen digits, or a word such as ISENTO, are
    // shown unchanged.
    EXPECT_EQ(IEFilialComMascara(u"110042490114"_s), u"110.042.490.114"_s);
    EXPECT_EQ(IEFilialComMascara(u"0623079040081"_s), u"0623079040081"_s);
    EXPECT_EQ(IEFilialComMascara(u"ISENTO"_s), u"ISENTO"_s);
}

TEST_F(BranchRegister, TheIntegrationCodesAreSavedWithTheirWidthsNamedAndTheLookupsAreTheCompanys)
{
    CadastroFilial f = filial(u"LOJA"_s);
    f.codCliSap = u"C123"_s;
    f.codVendSap = u"V9"_s;
    f.ftpSincron = u"/deposito/reposicao"_s;
    f.codTipoOp = u"3"_s;
    f.codCanal = u"10"_s;
    f.codPagto = u"4"_s;
    f.codFormaPagto = u"2"_s;
    f.frete = u"CIF"_s;
    f.codEndSap = u"E1"_s;
    f.indiceFinCpgSap = 1.0375;
    f.regApuracaoSap = u"LR"_s;
    f.codCentroDistribForn = u"CD01"_s;
    f.codLstprcReposicao = u"L1"_s;
    ASSERT_EQ(GravaFilial(db, f, 1, ana), 1);
    const auto lida = LeCadastroFilial(db, 1, 1);
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->codCliSap, u"C123"_s);
    EXPECT_EQ(lida->ftpSincron, u"/deposito/reposicao"_s);
    EXPECT_EQ(lida->codCanal, u"10"_s);
    EXPECT_EQ(lida->frete, u"CIF"_s);
    ASSERT_TRUE(lida->indiceFinCpgSap);
    // Compared with a tolerance because the factor is a floating-point number that goes through a
    // database column.
    EXPECT_NEAR(*lida->indiceFinCpgSap, 1.0375, 1e-9);
    EXPECT_EQ(lida->codCentroDistribForn, u"CD01"_s);
    // Pointers to members let one loop overfill a different field each time.
    const std::pair<QString CadastroFilial::*, QString> longos[] = {
        {&CadastroFilial::frete, u"O campo Frete aceita no máximo 3 caracteres."_s},
        {&CadastroFilial::ftpSincron,
         u"O campo Diretório depósito - Pedido de Reposição aceita no máximo 40 caracteres."_s},
        {&CadastroFilial::codCanal,
         u"O campo Canal de Distribuição aceita no máximo 10 caracteres."_s},
    };
    for (const auto &[membro, recusa] : longos) {
        CadastroFilial g = *lida;
        // 41 characters exceed all three limits, 3, 40 and 10, and are just one over the widest.
        // Only one field is changed per copy, so the refusal can name no other.
        g.*membro = QString(41, u'1');
        EXPECT_EQ(refusal([&] { GravaFilial(db, g, 1, ana); }), recusa);
    }

    // Movement type 4 belongs to company 2; the single entry expected below shows that it is
    // filtered out.
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 3, 'VENDA'),"
            " (2, 4, 'OUTRA')"_s);
    db.exec(u"INSERT INTO VD_CANALDISTRIB (COD_EMP, COD_CANAL, DESCRICAO) VALUES (1, '10',"
            " 'VAREJO')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, '30 DIAS')"_s);
    db.exec(u"INSERT INTO TFORMAPAGTO (COD_EMP, COD_FORMA_PAGTO, DESCRICAO) VALUES (1, 2,"
            " 'BOLETO')"_s);
    // Inside this test t is the set of lookups and hides the fixture's member of the same name,
    // which is the test database.
    TabelasIntegracaoFilial t = AbreTabelasIntegracao(db, 1);
    EXPECT_TRUE(t.erro.isEmpty()) << t.erro.toStdString();
    ASSERT_EQ(t.tiposMovimento.size(), 1);
    EXPECT_EQ(t.tiposMovimento[0].codigo, u"3"_s);
    EXPECT_EQ(t.tiposMovimento[0].texto, u"3 - VENDA"_s);
    EXPECT_EQ(t.canais.size(), 1);
    EXPECT_EQ(t.condicoes.size(), 1);
    EXPECT_EQ(t.formas.size(), 1);

    // A failing channel lookup is told and the ones after it are not read.
    db.exec(u"DROP TABLE VD_CANALDISTRIB"_s);
    t = AbreTabelasIntegracao(db, 1);
    EXPECT_TRUE(t.erro.startsWith(u"ERRO ao pesquisar Canal de Distribuição!\rMsg. Original: "_s))
        << t.erro.toStdString();
    // What was read before the failure is kept: movement types come ahead of channels, so their
    // entry is still there.
    EXPECT_EQ(t.tiposMovimento.size(), 1);
    EXPECT_TRUE(t.condicoes.isEmpty());
    EXPECT_TRUE(t.formas.isEmpty());
}

TEST_F(BranchRegister, OneDefaultHeadOfficePerCompanyAndTheFirstSavesAgain)
{
    EXPECT_EQ(GravaFilial(db, filial(u"MATRIZ"_s, u"S"_s), 1, ana), 1);
    EXPECT_EQ(refusal([&] { GravaFilial(db, filial(u"SEGUNDA"_s, u"S"_s), 1, ana); }),
              u"Filial 1 foi selecionada como Matriz Padrão.\rApenas uma filial pode ser marcada"
              " como Padrão.\rImpossível salvar registro."_s);
    // Branch 1 is read back with its code, so the check for another default does not count the
    // branch against itself. Company 2 can then have a default of its own.
    EXPECT_EQ(GravaFilial(db, *LeCadastroFilial(db, 1, 1), 1, ana), 1);
    EXPECT_EQ(GravaFilial(db, filial(u"MATRIZ DOIS"_s, u"S"_s), 2, ana), 1);
}

TEST_F(BranchRegister, AFailingPerStateRowLeavesNoBranch)
{
    CadastroFilial f = filial(u"LOJA"_s);
    f.dadosPorUF = {{u"RJ"_s, u"1"_s}};
    {
        // Writes to the per-state table fail while this object is in scope. The inner braces end
        // it before the last save, which has to succeed.
        tarvo::testing::FalhaAoGravar falha(db, u"TDIVISAO_FISCAL"_s, u"disco cheio"_s);
        EXPECT_FALSE(refusal([&] { GravaFilial(db, f, 1, ana); }).isEmpty());
    }
    // The branch and its per-state rows stand or fall together: the failure on the second table
    // must also undo the row in TDIVISAO.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TDIVISAO"_s), 0);
    EXPECT_EQ(GravaFilial(db, f, 1, ana), 1);
}

TEST_F(BranchRegister, TheConnectionIsSavedSealedAndAnEmptyPasswordKeepsTheStoredOne)
{
    CadastroFilial f = filial(u"LOJA"_s);
    f.conexao = app::ValoresConexaoFilial{u"srv:6543"_s, u"base"_s, u"joao"_s, u"segredo"_s};
    const int cod = GravaFilial(db, f, 1, ana);
    const QString selada =
        db.scalar(u"SELECT BD_SENHA FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV = ?"_s, {cod})
            .toString();
    // The column must hold something, but not the password as it was typed.
    EXPECT_FALSE(selada.contains(u"segredo"_s));
    EXPECT_FALSE(selada.isEmpty());

    // Setting the code turns the next save into a change of the same branch. The emptied password
    // means keep the stored one, so the sealed text must stay identical while the database name
    // changes.
    f.codDiv = cod;
    f.conexao->senha.clear();
    f.conexao->base = u"outra"_s;
    GravaFilial(db, f, 1, ana);
    EXPECT_EQ(db.scalar(u"SELECT BD_SENHA FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV = ?"_s,
                        {cod})
                  .toString(),
              selada);
    EXPECT_EQ(db.scalar(u"SELECT BD_BASE FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV = ?"_s,
                        {cod})
                  .toString(),
              u"outra"_s);

    // The change's audit images keep the rest of the row but never the login, sealed or not.
    const QString usuarioSelado =
        db.scalar(u"SELECT BD_USUARIO FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV = ?"_s, {cod})
            .toString();
    // The first save was an insert and left no audit row, so the row found here is the one for the
    // change.
    QSqlQuery log = db.exec(u"SELECT FLASH_ANTERIOR, FLASH_ATUAL FROM TLOG_CADASTRO WHERE"
                            " TABELA = 'TDIVISAO' AND ACAO = 'SALVAR'"_s);
    ASSERT_TRUE(log.next());
    for (int i = 0; i < 2; ++i) {
        const QString imagem = log.value(i).toString();
        EXPECT_TRUE(imagem.contains(u"BD_BASE: "_s)) << imagem.toStdString();
        // Column names, sealed values and plain values are all searched for, in the image before
        // the change and in the one after it.
        for (const QString &proibido : {u"BD_SENHA"_s, u"BD_USUARIO"_s, selada, usuarioSelado,
                                        u"segredo"_s, u"joao"_s})
            EXPECT_FALSE(imagem.contains(proibido)) << imagem.toStdString();
    }
}

TEST_F(BranchRegister, ValidarOpensASecondDatabaseAndAMissingOneFails)
{
    const QString ok = u"Conexão com banco de dados efetuada com sucesso!"_s;
    const QString erro = u"Erro ao conectar com banco de dados!"_s;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    app::ValoresConexaoFilial existe, falta;
    if (tarvo::testing::TestDatabase::onPostgres()) {
        const db::ConnectionSettings &s = t.settings();
        // The port is joined to the host only when it is not zero, giving the host:port form that
        // the server field takes, as in srv:6543.
        existe = {s.host + (s.port ? u":"_s + QString::number(s.port) : QString()), s.database,
                  s.user, s.password};
        falta = existe;
        falta.base = u"tarvo_base_que_nao_existe"_s;
    } else {
        const QString arquivo = dir.filePath(u"filial.db"_s);
        db::ConnectionSettings s;
        s.sqliteFile = arquivo;
        // Running a query makes SQLite create the file, so that the first trial has a database to
        // open. In this mode the server field carries the path of the file.
        db::Database::open(s)->scalar(u"SELECT 1"_s);
        existe.servidor = arquivo;
        falta.servidor = dir.filePath(u"nao_existe.db"_s);
    }
    EXPECT_EQ(TestaConexaoFilial(db, 1, std::nullopt, existe).mensagem, ok);
    const ResultadoTesteConexao r = TestaConexaoFilial(db, 1, std::nullopt, falta);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, erro);
    // SQLite normally creates a missing file on opening, which would make a wrong path look like a
    // working connection. The trial must fail and leave no file.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"nao_existe.db"_s)));
}

// Two workstations each marking a branch of company 1 as the default head office: one is
// refused, naming the other's.
TEST_F(BranchRegister, TwoWorkstationsNeverMarkTwoDefaultHeadOffices)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections at once need PostgreSQL";
    // Both workstations may add to the list of refusals at the same moment, so the lock guards it.
    std::mutex guarda;
    QStringList recusas;
    tarvo::testing::onTwoWorkstations(t, u"grava filial"_s, [&](int w, db::Database &d) {
        // The refusal is caught here to keep its text; which workstation loses is not known
        // beforehand.
        try {
            GravaFilial(d, filial(w == 0 ? u"A"_s : u"B"_s, u"S"_s), 1, ana);
        } catch (const Error &e) {
            const std::lock_guard<std::mutex> l(guarda);
            recusas << e.message();
        }
    });
    // Exactly one refusal: none would mean two defaults were saved, and two would mean that no
    // branch was.
    ASSERT_EQ(recusas.size(), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = 1 AND MATRIZ_PADRAO = 'S'"_s),
              1);
    // The refused workstation names the branch the other one saved.
    const int salva = count(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = 1 AND"
                            " MATRIZ_PADRAO = 'S'"_s);
    EXPECT_TRUE(recusas.first().startsWith(
        u"Filial %1 foi selecionada como Matriz Padrão."_s.arg(salva)))
        << recusas.first().toStdString();
    // A later save, with no race left, is refused for the same reason and names the branch that
    // won.
    const QString recusa = refusal([&] { GravaFilial(db, filial(u"C"_s, u"S"_s), 1, ana); });
    const int primeira = count(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = 1"_s);
    EXPECT_TRUE(recusa.startsWith(u"Filial %1 "_s.arg(primeira))) << recusa.toStdString();
}

} // namespace
} // namespace tarvo::admin
