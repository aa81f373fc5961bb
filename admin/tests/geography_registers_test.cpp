/*
 * Tests the registers of countries, states and cities on top of the shared MasterRegisters
 * fixture. Cities are built by cidade(), saved through GravaCidadeCadastro and read back by the
 * code it returns; a refusal arrives as a message through refusal(). State and country together
 * decide which IBGE code and which country reach TCIDADES. Links from suppliers, clients and
 * freight tables then decide whether a city may be deleted.
 */
#include "admin/cadastro_geografia.h"
#include "admin/tests/master_registers_fixture.h"

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// The base constructor runs first, so the database and the users exist before the rights are
// granted here. concede() serves user 7, which leaves BIA without rights in these tests.
struct GeographyRegisters : admin::testing::MasterRegisters {
    GeographyRegisters()
    {
        concede(DireitoCadastroEstados());
        concede(DireitoCadastroCidades());
        SemeiaPaises(db);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, COD_IBGE, COD_EST) VALUES"
                " ('SP', 'São Paulo', 35, 26), ('EX', 'Exterior', 99, 28)"_s);
    }
    // The description is lower case on purpose, since the save test expects "CAMPINAS" in the
    // table. codCid stays unset, which makes the record a new city.
    CadastroCidade cidade(const QString &uf, const QString &ibge, int pais)
    {
        CadastroCidade c;
        c.descricao = u"campinas"_s;
        c.uf = uf;
        c.codIbge = ibge;
        c.codPais = pais;
        return c;
    }
};

constexpr int brasil = 1058;
constexpr int argentina = 639;

} // namespace

TEST_F(GeographyRegisters, TheCountriesHoldBrasil)
{
    EXPECT_EQ(CodigoPaisBrasil(db), brasil);
    db.exec(u"DELETE FROM TPAISES"_s);
    // With TPAISES empty the lookup still answers, falling back to 30.
    EXPECT_EQ(CodigoPaisBrasil(db), 30);
}

TEST_F(GeographyRegisters, StateAndCountryDecideTheIbgeCode)
{
    // The last two columns matter only where recusa is empty. In SP a six-digit code is refused
    // and a seven-digit one is kept. In EX, Brasil is refused, while Argentina with no IBGE code
    // is stored with 9999999.
    const struct {
        const char16_t *uf, *ibge;
        int pais;
        const char16_t *recusa;
        int paisGravado, ibgeGravado;
    } casos[] = {
        {u"SP", u"350950", brasil, u"Código do IBGE deve ser preenchido corretamente", 0, 0},
        {u"SP", u"3509502", brasil, u"", brasil, 3509502},
        // Saved as BRASIL after the window's message.
        {u"SP", u"3509502", argentina, u"", brasil, 3509502},
        {u"EX", u"", brasil, u"Informe uma UF válida para o Brasil!", 0, 0},
        {u"EX", u"", argentina, u"", argentina, 9999999},
        {u"EX", u"", 0, u"Informe o país!", 0, 0},
    };
    for (const auto &c : casos) {
        CadastroCidade cid = cidade(QString::fromUtf16(c.uf), QString::fromUtf16(c.ibge), c.pais);
        // Zero in the table stands for no country chosen; the field is cleared because cidade()
        // has already put the 0 in it.
        if (c.pais == 0)
            cid.codPais.reset();
        // Captured by reference and filled only when the save returns, so it is a usable key just
        // for the accepted cases.
        int codigo = 0;
        const QString recusa =
            refusal([&] { codigo = GravaCidadeCadastro(db, cid, 1, ana); });
        EXPECT_EQ(recusa, QString::fromUtf16(c.recusa)) << QString::fromUtf16(c.uf).toStdString() << " " << QString::fromUtf16(c.ibge).toStdString();
        if (!recusa.isEmpty())
            continue;
        EXPECT_EQ(db.scalar(u"SELECT COD_PAIS FROM TCIDADES WHERE COD_CID = ?"_s, {codigo}).toInt(),
                  c.paisGravado);
        EXPECT_EQ(db.scalar(u"SELECT COD_IBGE FROM TCIDADES WHERE COD_CID = ?"_s, {codigo}).toInt(),
                  c.ibgeGravado);
        EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM TCIDADES WHERE COD_CID = ?"_s, {codigo})
                      .toString(),
                  u"CAMPINAS"_s);
    }
}

TEST_F(GeographyRegisters, TheWindowIsToldOfTheBrasilCorrection)
{
    CadastroCidade c = cidade(u"SP"_s, u"3509502"_s, argentina);
    // Corrects the record in place: Argentina goes in with SP, and c.codPais holds Brasil
    // afterwards. para is false, so the message informs without stopping the save.
    const ConferenciaUFPais v = ValidaUFPais(db, c);
    EXPECT_FALSE(v.para);
    EXPECT_EQ(v.mensagem,
              u"País inválido para a UF selecionada!\rBrasil será automaticamente posicionado."_s);
    EXPECT_EQ(*c.codPais, brasil);
}

TEST_F(GeographyRegisters, ACityInUseByTheCompanyIsNotDeleted)
{
    // Four cities with different IBGE codes, each later tied to one kind of link, so a refusal can
    // be traced to a single cause.
    const int usadaFornecedor = GravaCidadeCadastro(db, cidade(u"SP"_s, u"3509502"_s, brasil), 1, ana);
    const int usadaCliente = GravaCidadeCadastro(db, cidade(u"SP"_s, u"3550308"_s, brasil), 1, ana);
    const int usadaFrete = GravaCidadeCadastro(db, cidade(u"SP"_s, u"3548500"_s, brasil), 1, ana);
    const int usadaEmOutra = GravaCidadeCadastro(db, cidade(u"SP"_s, u"3552205"_s, brasil), 1, ana);
    // One statement links the first city to a supplier of company 1 and the last to a supplier of
    // company 2.
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CIDADE) VALUES (1, 1, ?), (2, 2, ?)"_s,
            {usadaFornecedor, usadaEmOutra});
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CIDADE) VALUES (1, 1, ?)"_s, {usadaCliente});
    db.exec(u"INSERT INTO LG_TABELA_FRETE (COD_EMP, COD_FRETE, COD_CIDADE) VALUES (1, 1, ?)"_s,
            {usadaFrete});
    EXPECT_EQ(refusal([&] { ExcluiCidadeCadastro(db, 1, usadaFornecedor, ana); }),
              u"Existe(m) fornecedor(es) vinculado(s) à essa cidade! Exclusão não permitida!"_s);
    EXPECT_EQ(refusal([&] { ExcluiCidadeCadastro(db, 1, usadaCliente, ana); }),
              u"Existe(m) cliente(s) vinculado(s) à essa cidade! Exclusão não permitida!"_s);
    const QString frete =
        u"Existe vínculo desta Cidade com Tabela de Frete. Impossível excluir registro!"_s;
    EXPECT_EQ(refusal([&] { ExcluiCidadeCadastro(db, 1, usadaFrete, ana); }), frete);
    // Kept as written: a change to a city a freight table uses is refused like its deletion.
    CadastroCidade alterada = cidade(u"SP"_s, u"3548500"_s, brasil);
    // Setting the code turns the save into an alteration of the existing city.
    alterada.codCid = usadaFrete;
    EXPECT_EQ(refusal([&] { GravaCidadeCadastro(db, alterada, 1, ana); }), frete);
    // Another company's supplier does not hold this company's city.
    ExcluiCidadeCadastro(db, 1, usadaEmOutra, ana);
    // Four cities were saved and one deletion went through, leaving three; the three refused
    // deletions wrote no audit row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES"_s), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'TCIDADES' AND"
                    " ACAO = 'EXCLUIR'"_s),
              1);
}

TEST_F(GeographyRegisters, OnlyAStatesFreightChangesAndIsAudited)
{
    // The freight is rounded to two decimals on saving: 0.355 is stored as 0.36.
    GravaFreteEstado(db, u"SP"_s, 0.355, 1, ana);
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_FRETE FROM T_ESTADOS WHERE SIGLA = 'SP'"_s).toDouble(),
                     0.36);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'T_ESTADOS'"_s), 1);
    // BIA was granted nothing here; the check asks for a refusal of some kind, not for a
    // particular text.
    EXPECT_FALSE(refusal([&] { GravaFreteEstado(db, u"SP"_s, 1.0, 1, bia); }).isEmpty());
}
