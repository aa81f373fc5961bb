/*
 * Exercises the label data module and its branch parameter and password functions against a test
 * database. Each test builds its own Fixture, which creates the tables, seeds two branches of
 * company 1 and collects message boxes. Most tests then add rows with plain SQL, open one of the
 * module's datasets and compare its calculated or looked-up fields; the password tests go through
 * free functions and read the stored column back. Expected texts are the exact messages and
 * captions, so a changed wording in the module fails here.
 */
#include "catalogue/tdm_codebar.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/parametros_codebar.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Members are built in declaration order and destroyed in reverse: the test database must stand
// before db refers to it and before dm is built on it. Moving dm above them would hand it a
// database that does not exist yet.
struct Fixture {
    // The supplier table comes from an extra statement, with the company in its key, so one
    // supplier code can stand in several companies.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema},
                   u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
                   " FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FORN))"_s};
    db::Database &db = t.db();
    Tdm_CodeBar dm{db};
    ScriptedMessages boxes;

    Fixture()
    {
        // The hashing limits are shared state outside the fixture; they are lowered before a test
        // stores a password, so that Argon2 costs little here.
        setPasswordHashLimits(minimumPasswordHashLimits());
        // Code 7 is given to two companies: a lookup by COD_FORN alone could bring OUTRA EMPRESA
        // instead of FRIGORIFICO SUL, the name expected for company 1.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES"
                " (1, 7, 'FRIGORIFICO SUL'), (2, 7, 'OUTRA EMPRESA')"_s);
        // Branch 1 has supplier 7; branch 2 has supplier 0, which matches no supplier row, and
        // opposite flags, so a test can tell which branch was loaded. Neither row is given a
        // password here.
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, COD_FORN, GERA_UA,"
                " MODELO_ETIQUETA, EXIGE_SENHA_LIMPAR_PROD_PED) VALUES"
                " (1, 1, 7, 'S', '01', 'S'), (1, 2, 0, 'N', '02', 'N')"_s);
    }
    // The limits outlive the fixture, so without this they would carry over to whatever runs next
    // in the same process.
    ~Fixture() { setPasswordHashLimits(defaultPasswordHashLimits()); }
};

// One attempt to post a tare row. A default QVariant() as weight stands for a field left null.
struct PostCase {
    const char *dataset; // "pallet" or "empilhadeira"
    const char *name;    // TIPO / DESCRICAO
    QVariant weight;
    const char *message; // empty: posted
};

class TareBeforePost : public ::testing::TestWithParam<PostCase> {};

TEST_P(TareBeforePost, RefusesMissingNameOrWeight)
{
    const PostCase c = GetParam();
    Fixture f;
    // QByteArray compares the characters; == between two const char pointers would compare
    // addresses.
    const bool pallet = QByteArray(c.dataset) == "pallet";
    db::Dataset &d = pallet ? f.dm.adodtsPallet : f.dm.adodtsEmpilhadeira;
    // Company and branch are parameters of the statement, so they are set before Open; the new row
    // then needs the same pair written to its own fields.
    d.ParamByName(u"pCOD_EMP"_s).SetValue(1);
    d.ParamByName(u"pCOD_DIV"_s).SetValue(1);
    d.Open();
    d.Append();
    d.FieldByName(u"COD_EMP"_s).SetValue(1);
    d.FieldByName(u"COD_DIV"_s).SetValue(1);
    d.FieldByName(pallet ? u"TIPO"_s : u"DESCRICAO"_s).SetValue(QString::fromUtf8(c.name));
    d.FieldByName(u"PESO"_s).SetValue(c.weight);
    const QString expected = QString::fromUtf8(c.message);
    if (expected.isEmpty()) {
        d.Post();
        d.ApplyUpdates();
        EXPECT_TRUE(f.boxes.empty());
        // The count asks the table itself, after ApplyUpdates, so it proves that the row reached
        // the database and not just the dataset.
        EXPECT_EQ(f.db.scalar(pallet ? u"SELECT COUNT(*) FROM LG_CODEBAR_PARAM_PALLET"_s
                                     : u"SELECT COUNT(*) FROM LG_CODEBAR_PARAM_EMPILHADEIRA"_s)
                      .toInt(),
                  1);
    } else {
        // A refusal shows its message once, as information, and aborts the post. The dataset has
        // to remain in Insert, so that the same row can be completed instead of typed again.
        EXPECT_THROW(d.Post(), db::AbortError);
        EXPECT_EQ(f.boxes.texts(), QStringList{expected});
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
        EXPECT_EQ(d.State(), db::DatasetState::Insert);
    }
}

// The pallet case with a name of two blanks and no weight expects the message about the name: the
// name is checked before the weight, and blanks count as no name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TareBeforePost,
    ::testing::Values(PostCase{"pallet", "", 25.5, "Informe o tipo do pallet."},
                      PostCase{"pallet", "PBR", QVariant(), "Informe o peso do pallet."},
                      PostCase{"pallet", "  ", QVariant(), "Informe o tipo do pallet."},
                      PostCase{"pallet", "PBR", 25.5, ""},
                      PostCase{"empilhadeira", "", 3200.0, "Informe a descrição da empilhadeira."},
                      PostCase{"empilhadeira", "HYSTER", QVariant(),
                               "Informe o peso da empilhadeira."},
                      PostCase{"empilhadeira", "HYSTER", 3200.0, ""}));

TEST(TdmCodeBar, BatchTypeFollowsTheOrigin)
{
    Fixture f;
    // The third lot has a blank code and origin 1. Its expected type is empty, not PCP, so the
    // code counts before the origin; it also has to come back first although it is inserted last.
    f.db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, ORIG_LOTE) VALUES"
              " (1, 1, '000000001', 1), (1, 1, '000000002', 0), (1, 1, ' ', 1)"_s);
    db::Dataset &d = f.dm.adodtsPesqLote;
    d.Open();
    QStringList types;
    for (d.First(); !d.Eof(); d.Next())
        types << d.FieldByName(u"COD_LOTE"_s).AsString() + u"="_s +
                     d.FieldByName(u"TIPO_LOTE"_s).AsString();
    EXPECT_EQ(types, (QStringList{u" ="_s, u"000000001=PCP"_s, u"000000002=Recebimento"_s}));
    EXPECT_EQ(d.FieldByName(u"TIPO_LOTE"_s).DisplayLabel(), u"Tipo Lote"_s);
}

TEST(TdmCodeBar, LayoutDescriptions)
{
    Fixture f;
    // Layout 3 carries a model (2) and a default flag (X) outside the known values; both
    // descriptions must then come out empty, which leaves the bare separator in the expected list.
    f.db.exec(u"INSERT INTO LG_CODEBAR_LAYOUT_ETIQUETAS (COD_EMP, COD_LAYOUT, NOME_LAYOUT,"
              " MODELO_ETIQUETA, PADRAO) VALUES (1, 1, 'Caixa', 0, 'S'), (1, 2, 'Pallet', 1, 'N'),"
              " (1, 3, 'Outro', 2, 'X')"_s);
    db::Dataset &d = f.dm.adodtsLayoutEtiquetas;
    d.Open();
    EXPECT_TRUE(d.IsEmpty()); // opened empty until the layout window sets its statement
    d.Close();
    d.setSql(u"SELECT * FROM LG_CODEBAR_LAYOUT_ETIQUETAS ORDER BY COD_LAYOUT"_s);
    d.Open();
    QStringList shown;
    for (d.First(); !d.Eof(); d.Next())
        shown << d.FieldByName(u"MODELO_DESC"_s).AsString() + u"|"_s +
                     d.FieldByName(u"PADRAO_DESC"_s).AsString();
    EXPECT_EQ(shown, (QStringList{u"Etiqueta UF|Sim"_s, u"Etiqueta UA|Não"_s, u"|"_s}));

    // Each lookup lists the layouts of one model: of the three rows, model 0 leaves just 1 - Caixa
    // and model 1 just 2 - Pallet.
    f.dm.adolckEtiquetaPersonUF.Open();
    ASSERT_EQ(f.dm.adolckEtiquetaPersonUF.RecordCount(), 1);
    EXPECT_EQ(f.dm.adolckEtiquetaPersonUF.FieldByName(u"ETIQUETA"_s).AsString(), u"1 - Caixa"_s);
    f.dm.adolckEtiquetaPersonUA.Open();
    ASSERT_EQ(f.dm.adolckEtiquetaPersonUA.RecordCount(), 1);
    EXPECT_EQ(f.dm.adolckEtiquetaPersonUA.FieldByName(u"ETIQUETA"_s).AsString(), u"2 - Pallet"_s);
}

TEST(TdmCodeBar, ParametersShowTheSupplierAndLeaveThePasswordsOut)
{
    Fixture f;
    db::Dataset &d = f.dm.adodtsParamCodeBar;
    d.Open();
    // The checks after First and Next rely on branch 1 coming before branch 2.
    ASSERT_EQ(d.RecordCount(), 2);
    d.First();
    EXPECT_EQ(d.FieldByName(u"FANTASIA"_s).AsString(), u"FRIGORIFICO SUL"_s);
    EXPECT_EQ(d.FieldByName(u"COD_DIV"_s).DisplayLabel(), u"Filial"_s);
    d.Next();
    EXPECT_TRUE(d.FieldByName(u"FANTASIA"_s).AsString().isEmpty()); // supplier 0
    // FindField yields nullptr for an absent field, so these lines prove that a grid over this
    // dataset has no password column to show.
    EXPECT_EQ(d.FindField(u"SENHA_LIB_ITEM_CONF_LOTE"_s), nullptr);
    EXPECT_EQ(d.FindField(u"SENHA_LIMPAR_PROD_PED"_s), nullptr);
}

TEST(TdmCodeBar, BranchParametersLoadOneBranch)
{
    Fixture f;
    ASSERT_TRUE(CarregaParametrosCodeBar(f.dm, u"1"_s, u"2"_s));
    db::Dataset &d = f.dm.adodtsParamFilialCodeBar;
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(u"GERA_UA"_s).AsString(), u"N"_s);
    EXPECT_EQ(d.FieldByName(u"MODELO_ETIQUETA"_s).AsString(), u"02"_s);
    EXPECT_EQ(d.FindField(u"SENHA_LIMPAR_PROD_PED"_s), nullptr);
    EXPECT_TRUE(f.boxes.empty());

    // Loading again reuses the same dataset: the reference d now shows branch 1, with S in place
    // of the N of branch 2.
    ASSERT_TRUE(CarregaParametrosCodeBar(f.dm, u"1"_s, u"1"_s));
    EXPECT_EQ(d.FieldByName(u"GERA_UA"_s).AsString(), u"S"_s);

    // A branch that is not a number fails the load. The error box carries a fixed text followed by
    // the original message, and the dataset ends up closed, so the values of branch 1 do not
    // linger as if they were the answer.
    EXPECT_FALSE(CarregaParametrosCodeBar(f.dm, u"1"_s, u"X"_s));
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"Erro ao pesquisar parâmetros ZodeZev da Filial. Msg. Orig.: "_s));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_FALSE(d.Active());
}

TEST(TdmCodeBar, ReleasePasswordsAreStoredHashedAndVerified)
{
    Fixture f;
    GravaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LiberaItemConfLote, u"lote#2024"_s);
    GravaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LimparProdPed, u"limpa"_s);

    const QString stored =
        f.db.scalar(u"SELECT SENHA_LIB_ITEM_CONF_LOTE FROM LG_CODEBAR_PARAM WHERE COD_EMP = 1"
                    " AND COD_DIV = 1"_s)
            .toString();
    EXPECT_FALSE(stored.contains(u"lote#2024"_s));
    EXPECT_TRUE(stored.startsWith(u"$argon2id$"_s));

    EXPECT_TRUE(VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LiberaItemConfLote, u"lote#2024"_s));
    // The prompt upper-cases what is typed: any case, and surrounding blanks, release.
    EXPECT_TRUE(
        VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LiberaItemConfLote, u"LOTE#2024"_s));
    EXPECT_TRUE(
        VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LiberaItemConfLote, u" Lote#2024 "_s));
    EXPECT_FALSE(
        VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LiberaItemConfLote, u"LOTE#2025"_s));
    // This text is valid for the other password of the same branch; one kind must not open the
    // other.
    EXPECT_FALSE(VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LiberaItemConfLote, u"limpa"_s));
    EXPECT_TRUE(VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LimparProdPed, u"limpa"_s));
    // Another branch, a branch with no row and an empty password never pass.
    EXPECT_FALSE(VerificaSenhaCodeBar(f.db, 1, 2, SenhaCodeBar::LimparProdPed, u"limpa"_s));
    EXPECT_FALSE(VerificaSenhaCodeBar(f.db, 1, 9, SenhaCodeBar::LimparProdPed, u"limpa"_s));
    // Branch 2 has no password stored. A blank try must fail as well, or such a branch would open
    // to an empty prompt.
    EXPECT_FALSE(VerificaSenhaCodeBar(f.db, 1, 2, SenhaCodeBar::LimparProdPed, QString()));

    // Saving an empty password clears the column to NULL instead of hashing an empty text; from
    // then on the former password is refused.
    GravaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LimparProdPed, QString());
    EXPECT_TRUE(f.db.scalar(u"SELECT SENHA_LIMPAR_PROD_PED FROM LG_CODEBAR_PARAM WHERE COD_EMP = 1"
                            " AND COD_DIV = 1"_s)
                    .isNull());
    EXPECT_FALSE(VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LimparProdPed, u"limpa"_s));

    // Branch 9 has no parameter row to receive the password, and the save has to throw instead of
    // quietly changing nothing.
    EXPECT_THROW(GravaSenhaCodeBar(f.db, 1, 9, SenhaCodeBar::LimparProdPed, u"x"_s), Error);
}

// A value older versions kept scrambled becomes the hash of its text once; the check then
// reads hashes only, and a second run leaves the hashes alone.
TEST(TdmCodeBar, ScrambledPasswordsBecomeHashesOnce)
{
    Fixture f;
    // The scrambled value is written straight to the column, since GravaSenhaCodeBar would store a
    // hash. The other password is left NULL to show that the conversion does not invent one.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET SENHA_LIMPAR_PROD_PED = ?,"
              " SENHA_LIB_ITEM_CONF_LOTE = NULL WHERE COD_EMP = 1 AND COD_DIV = 1"_s,
              {CriptografaTexto(u"Limpa9"_s, u"E"_s)});
    GravaSenhaCodeBar(f.db, 1, 2, SenhaCodeBar::LimparProdPed, u"outra"_s);
    const auto guardada = [&f](int filial) {
        return f.db
            .scalar(u"SELECT SENHA_LIMPAR_PROD_PED FROM LG_CODEBAR_PARAM WHERE COD_EMP = 1"
                    " AND COD_DIV = ?"_s,
                    {filial})
            .toString();
    };
    EXPECT_FALSE(VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LimparProdPed, u"limpa9"_s));
    const QString hashFilial2 = guardada(2);
    ConverteSenhasCodeBarLegadas(f.db);
    EXPECT_TRUE(guardada(1).startsWith(u"$argon2id$"_s));
    // Argon2 strings carry a random salt, so hashing again would give another string even for the
    // same password. Equality therefore proves that branch 2 was left alone.
    EXPECT_EQ(guardada(2), hashFilial2);
    // The scrambled text was Limpa9 and the try is limpa9: the conversion has to treat letter case
    // as the normal save does, or converted passwords would stop matching.
    EXPECT_TRUE(VerificaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LimparProdPed, u"limpa9"_s));
    EXPECT_TRUE(f.db.scalar(u"SELECT SENHA_LIB_ITEM_CONF_LOTE FROM LG_CODEBAR_PARAM WHERE"
                            " COD_EMP = 1 AND COD_DIV = 1"_s)
                    .isNull());
    const QString convertida = guardada(1);
    ConverteSenhasCodeBarLegadas(f.db);
    EXPECT_EQ(guardada(1), convertida);
}

TEST(TdmCodeBar, ThePromptsReleaseGoesThroughTheGuard)
{
    Fixture f;
    GravaSenhaCodeBar(f.db, 1, 1, SenhaCodeBar::LimparProdPed, u"Limpa"_s);
    // The guard reads the time from this variable by reference, so the test moves the clock by
    // changing it and never has to sleep.
    qint64 agora = 1000000;
    app::ReleasePasswordCheck guarda([&agora] { return agora; });
    EXPECT_EQ(LiberaSenhaCodeBar(f.db, guarda, 1, 1, SenhaCodeBar::LimparProdPed, u"errada"_s),
              app::ResultadoLiberacao::Recusada);
    // The refusal makes the next try of that password wait.
    EXPECT_EQ(LiberaSenhaCodeBar(f.db, guarda, 1, 1, SenhaCodeBar::LimparProdPed, u"LIMPA"_s),
              app::ResultadoLiberacao::Aguardando);
    // With the clock 60000 further on, the very try that was answered Aguardando is granted.
    agora += 60000;
    EXPECT_EQ(LiberaSenhaCodeBar(f.db, guarda, 1, 1, SenhaCodeBar::LimparProdPed, u"LIMPA"_s),
              app::ResultadoLiberacao::Concedida);
}

TEST(TdmCodeBar, TareChoicesShowNameAndWeight)
{
    Fixture f;
    // The text shown joins name and weight with three decimals: 25.5 gives 25.500 and 3200 gives
    // 3200.000.
    f.db.exec(u"INSERT INTO LG_CODEBAR_PARAM_PALLET (COD_EMP, COD_DIV, TIPO, PESO) VALUES"
              " (1, 1, 'PBR', 25.5)"_s);
    f.db.exec(u"INSERT INTO LG_CODEBAR_PARAM_EMPILHADEIRA (COD_EMP, COD_DIV, DESCRICAO, PESO)"
              " VALUES (1, 1, 'HYSTER', 3200)"_s);
    f.dm.adodtsLckPallet.Open();
    EXPECT_EQ(f.dm.adodtsLckPallet.FieldByName(u"TIPO_TELA"_s).AsString(), u"PBR - 25.500"_s);
    f.dm.adodtsLckEmpil.Open();
    EXPECT_EQ(f.dm.adodtsLckEmpil.FieldByName(u"DESCRICAO_TELA"_s).AsString(),
              u"HYSTER - 3200.000"_s);
}

TEST(TdmCodeBar, ReceiptsCarryTheSupplierName)
{
    Fixture f;
    // Supplier 7 exists for company 1 and supplier 8 does not. Both receipts must be listed, the
    // second with a null name; a join that demanded the supplier would lose it.
    f.db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE, PED_COMPRA,"
              " COD_FORN, NF, SERIE) VALUES (1, 1, '000000001', 10, 7, 123, '1'),"
              " (1, 1, '000000001', 11, 8, 124, '1')"_s);
    db::Dataset &d = f.dm.adodtsPesqReceb;
    d.Open();
    ASSERT_EQ(d.RecordCount(), 2);
    d.Locate(u"COD_FORN"_s, 7);
    EXPECT_EQ(d.FieldByName(u"FANTASIA"_s).AsString(), u"FRIGORIFICO SUL"_s);
    d.Locate(u"COD_FORN"_s, 8);
    EXPECT_TRUE(d.FieldByName(u"FANTASIA"_s).IsNull());
}

TEST(TdmCodeBar, ProgramModuleLivesWithItsOwner)
{
    Fixture f;
    auto owner = std::make_unique<QObject>();
    // The overload without a module works on the program's one. Before that is created, the call
    // answers false and shows one message.
    EXPECT_FALSE(CarregaParametrosCodeBar(u"1"_s, u"1"_s));
    EXPECT_EQ(f.boxes.count(), 1);
    Tdm_CodeBar &made = CriaDmCodeBar(f.db, *owner);
    EXPECT_EQ(dm_CodeBar(), &made);
    EXPECT_TRUE(CarregaParametrosCodeBar(u"1"_s, u"1"_s));
    EXPECT_EQ(made.adodtsParamFilialCodeBar.RecordCount(), 1);
    EXPECT_EQ(made.Datasets().size(), 15);
    // Destroying the owner deletes the module and clears the program's pointer. The reference made
    // is dangling from here on and must not be used.
    owner.reset();
    EXPECT_EQ(dm_CodeBar(), nullptr);
}

TEST(TdmCodeBar, LabelRowsHoldBothLabelKinds)
{
    Fixture f;
    db::Dataset &d = f.dm.cdsEtiqueta_Personalizada;
    // No statement feeds these rows: CreateDataSet sets up the empty dataset from its field
    // definitions and has to come before Append.
    d.CreateDataSet();
    d.Append();
    d.FieldByName(u"PROD_DESCRICAO"_s).SetValue(u"ALCATRA"_s);
    d.FieldByName(u"SSCC"_s).SetValue(u"178900000000000012"_s);
    d.FieldByName(u"3103"_s).SetValue(u"001250"_s);
    d.Post();
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(u"COD_128_ROZOZ"_s).Size(), 400);
}

} // namespace
