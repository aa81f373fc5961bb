/*
 * Exercises the branch rows of a product and their e-commerce settings against a test database
 * seeded by Fixture. A FiliaisProduto works on a cached dataset and asks for the edit state,
 * product, status, users and time through callbacks, so a test changes a plain Fixture member and
 * the next call sees the new value. The usual path is to locate a branch's row, put it in edit,
 * type values and post; posted changes stay in the cache until ApplyUpdates writes them. Message
 * boxes are scripted: an answer is queued before the call that asks, and the texts shown are
 * checked afterwards.
 */
#include "catalogue/product_branches.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/product_ecommerce.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/tdm_compras2.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Turns a UTF-8 literal into a QString. The case tables and helpers hold plain const char
// pointers, and the accented messages compare equal only when decoded as UTF-8.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Company 1 with branches 1, 2 and 3. Product 100 has rows for branches 1 (department 10,
// section 20, location 30, sub-category 40) and 2. Branch 1's hierarchy: department 10
// "BEBIDAS" > section 20 "CERVEJAS" > location 30 "GONDOLA" > sub-category 40 "LATAS", and
// department 11 "LIMPEZA" with nothing under it. Product 200 is a copy model.
struct Fixture {
    // Members are built in declaration order and destroyed in reverse: the database comes first,
    // then the dataset on it, then the object that uses both. Moving a declaration would hand a
    // constructor something not built yet.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    purchasing::registerPurchasingSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    bool editando = true;
    int produto = 100;
    QString situacao = u"S"_s;
    // The callback's time, 4 March 10:20:30, differs on purpose from the database's fixed clock, 5
    // March 08:00. A stamp therefore shows which of the two it was taken from.
    QDateTime agora{QDate(2026, 3, 4), QTime(10, 20, 30)};
    db::Dataset rows{db};
    // The lambdas capture this and read the members when called, not when the fixture is built.
    // That is why setting editando, produto or situacao in the middle of a test takes effect, and
    // why the fixture must stay at the address where it was built.
    FiliaisProduto filiais{
        db, rows,
        ContextoFiliaisProduto{[this] { return editando; }, [] { return 1; },
                               [this] { return produto; }, [this] { return situacao; },
                               [] { return u"JOAO DA SILVA"_s; }, [] { return u"JOAO"_s; },
                               [this] { return agora; }}};

    Fixture()
    {
        // The company data is set through a static call and so outlives this object. It is set
        // before the rows are loaded, and the destructor puts back an empty value so that one
        // test's company does not reach the next.
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.setFixedClock(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
        for (int filial : {1, 2, 3})
            db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, ?, ?)"_s,
                    {filial, u"LOJA %1"_s.arg(filial)});
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, DESCRICAO, COD_DEPTO)"
                " VALUES (1, 10, 1, 'BEBIDAS', 1), (1, 11, 1, 'LIMPEZA', 2)"_s);
        db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, ID_DEPTO, COD_DIV, DESCRICAO, COD_SECAO)"
                " VALUES (1, 20, 10, 1, 'CERVEJAS', 1)"_s);
        db.exec(u"INSERT INTO CC_LOCAL (COD_EMP, ID_LOCAL, ID_DEPTO, ID_SECAO, COD_DIV, DESCRICAO,"
                " COD_LOCAL) VALUES (1, 30, 10, 20, 1, 'GONDOLA', 1)"_s);
        db.exec(u"INSERT INTO CC_SUBCATEGORIA (COD_EMP, ID_SUBCATEGORIA, ID_DEPTO, ID_SECAO,"
                " ID_LOCAL, COD_DIV, DESCRICAO, COD_SUBCATEGORIA)"
                " VALUES (1, 40, 10, 20, 30, 1, 'LATAS', 1)"_s);
        // Branch 1 has all four levels filled and branch 2 has none, so one load offers both a
        // classified and an unclassified row. Branch 3 gets no row here, which leaves it free for
        // the tests that add or move one.
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN, ID_DEPTO,"
                " ID_SECAO, ID_LOCAL, ID_SUBCATEGORIA, SITUACAO)"
                " VALUES (1, 1, 100, 5, 10, 20, 30, 40, 'S'), (1, 2, 100, 0, NULL, NULL, NULL,"
                " NULL, 'S')"_s);
        // Loading comes last, since the dataset shows only what was in the tables when it was
        // read.
        filiais.CarregaDadosFiliais();
    }
    ~Fixture() { db::TRyApplicationContext::SetCompanyData({}); }

    QVariant campo(const char *nome) { return rows.FieldByName(S(nome)).Value(); }
    // Writes to the current row without posting. The row must already be in edit or insert, either
    // through Edit, through AdicionaFilial or through a hierarchy call that opened the edit
    // itself.
    void define(const char *nome, const QVariant &valor)
    {
        rows.FieldByName(S(nome)).SetValue(valor);
    }
    // Moves the cursor as well as answering, so later campo and define calls work on the row
    // found. The tests assert the result, because after a failed search they would be reading some
    // other row.
    bool vaiPara(int filial) { return rows.Locate(u"COD_FIL"_s, filial); }
    // Posts; false when the post was abandoned.
    bool grava()
    {
        // Only AbortError counts as a refusal. A database error or other exception passes through
        // and fails the test instead of looking like a validation that worked.
        try {
            rows.Post();
            return true;
        } catch (const db::AbortError &) {
            return false;
        }
    }
};

TEST(ProductBranches, LoadsTheProductsRowsWithTheirBranchLabel)
{
    Fixture f;
    ASSERT_EQ(f.rows.RecordCount(), 2);
    f.rows.First();
    EXPECT_EQ(f.rows.FieldByName(u"FILIAL"_s).AsString(), u"1-LOJA 1"_s);
    EXPECT_EQ(f.campo("EST_MIN").toDouble(), 5.0);
    f.rows.Next();
    EXPECT_EQ(f.rows.FieldByName(u"FILIAL"_s).AsString(), u"2-LOJA 2"_s);

    // Loading again (cancel, another product) drops what was cached, a row being typed too.
    ASSERT_TRUE(f.filiais.AdicionaFilial());
    f.filiais.CarregaDadosFiliais();
    EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);
    EXPECT_EQ(f.rows.RecordCount(), 2);
    // No change is pending after the reload: the row begun by AdicionaFilial was never posted, and
    // it must not survive as a cached insert.
    EXPECT_EQ(f.rows.ChangeCount(), 0);
}

TEST(ProductBranches, NewRowStartsWithItsDefaultsAndIsStampedAtPost)
{
    Fixture f;
    // The product's status is made N here because a new row takes its SITUACAO from the product.
    // With the fixture's usual S, the check could not tell the callback from a fixed default.
    f.situacao = u"N"_s;
    ASSERT_TRUE(f.filiais.AdicionaFilial());
    EXPECT_EQ(f.rows.State(), db::DatasetState::Insert);
    EXPECT_EQ(f.campo("EST_MIN").toDouble(), 0.0);
    EXPECT_EQ(f.campo("EST_MAX").toDouble(), 0.0);
    EXPECT_EQ(f.campo("HAB_ECOMM").toString(), u"N"_s);
    EXPECT_EQ(f.campo("SITUACAO").toString(), u"N"_s);
    EXPECT_EQ(f.campo("UNID_ECOMM").toInt(), 0);
    EXPECT_TRUE(f.campo("B2B_LOJAS_HABILITADAS").toString().isEmpty());
    EXPECT_TRUE(f.campo("B2B_LOJAS_HABILITADAS_COMBO").toString().isEmpty());

    // Branch 3 is registered but has no row for product 100, so the post passes the duplicate
    // check.
    f.define("COD_FIL", 3);
    ASSERT_TRUE(f.grava());
    // Company and product were never typed: the post fills them in from the callbacks, along with
    // the user and the time of the change.
    EXPECT_EQ(f.campo("COD_EMP").toInt(), 1);
    EXPECT_EQ(f.campo("COD_PROD").toInt(), 100);
    EXPECT_EQ(f.campo("USUARIO_ALT").toString(), u"JOAO DA SILVA"_s);
    // The change stamp follows the agora callback, 4 March 10:20:30, whereas the inactivation
    // stamp further down follows the database clock.
    EXPECT_EQ(f.rows.FieldByName(u"DATA_HORA_ALT"_s).AsDateTime(), f.agora);
    EXPECT_EQ(f.rows.FieldByName(u"FILIAL"_s).AsString(), u"3-LOJA 3"_s);
    EXPECT_EQ(f.rows.ChangeCount(), 1);
}

TEST(ProductBranches, NothingIsAddedWhileTheProductIsOnlyBrowsed)
{
    Fixture f;
    f.editando = false;
    EXPECT_FALSE(f.filiais.AdicionaFilial());
    EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);
    EXPECT_EQ(f.rows.RecordCount(), 2);
}

TEST(ProductBranches, BranchIsRequiredAndNeverDuplicated)
{
    // One attempt to post a branch on a row. An empty mensagem means that the post must succeed
    // without a box; otherwise it is the exact text of the refusal.
    struct Caso {
        const char *nome;
        int linha;  // branch of the row edited; 0: a new row
        int filial; // branch typed
        const char *mensagem;
    };
    // Branch 0 stands for nothing selected. Rows exist for 1 and 2, so a new row with 1 collides
    // and one with 3 does not. Row 1 posted again as 1 must pass, which means the duplicate search
    // has to leave out the row being posted; row 1 changed to 2 meets the other row and is
    // refused.
    const Caso casos[] = {
        {"new row without a branch", 0, 0, "A Filial não foi selecionada."},
        {"new row with another row's branch", 0, 1,
         "A Filial selecionada já existe nas configurações, não é permitido duplicar a Filial."},
        {"new row with a free branch", 0, 3, ""},
        {"row keeping its own branch", 1, 1, ""},
        {"row moved to another row's branch", 1, 2,
         "A Filial selecionada já existe nas configurações, não é permitido duplicar a Filial."},
        {"row moved to a free branch", 2, 3, ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh fixture per case, since a refused row stays in edit and an accepted one changes
        // which branches are taken.
        Fixture f;
        ScriptedMessages boxes;
        if (caso.linha == 0) {
            ASSERT_TRUE(f.filiais.AdicionaFilial());
        } else {
            ASSERT_TRUE(f.vaiPara(caso.linha));
            f.rows.Edit();
        }
        f.define("COD_FIL", caso.filial);
        const QString mensagem = S(caso.mensagem);
        EXPECT_EQ(f.grava(), mensagem.isEmpty());
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{mensagem});
            EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
            // Refused: the row stays in edit with what was typed.
            EXPECT_NE(f.rows.State(), db::DatasetState::Browse);
            EXPECT_EQ(f.campo("COD_FIL").toInt(), caso.filial);
        }
    }
}

TEST(ProductBranches, ChangingALevelClearsTheLevelsBelowIt)
{
    Fixture f;
    ASSERT_TRUE(f.vaiPara(1));
    // No Edit call comes first: DefineHierarquia opens the edit itself. Location 31 is not among
    // the seeded locations, so the id is written as given. Section 20 stands above the changed
    // level and stays, while sub-category 40 stands below it and is cleared.
    f.filiais.DefineHierarquia(NivelHierarquia::Local, 31);
    EXPECT_EQ(f.rows.State(), db::DatasetState::Edit);
    EXPECT_EQ(f.campo("ID_SECAO").toInt(), 20);
    EXPECT_EQ(f.campo("ID_LOCAL").toInt(), 31);
    EXPECT_TRUE(f.campo("ID_SUBCATEGORIA").isNull());

    // A change at the top level reaches down through all three levels beneath it, not just the
    // next one.
    f.filiais.DefineHierarquia(NivelHierarquia::Departamento, 11);
    EXPECT_EQ(f.campo("ID_DEPTO").toInt(), 11);
    for (const char *nome : {"ID_SECAO", "ID_LOCAL", "ID_SUBCATEGORIA"})
        EXPECT_TRUE(f.campo(nome).isNull()) << nome;

    // An emptied level leaves the others as they are.
    f.define("ID_SECAO", 20);
    f.filiais.DefineHierarquia(NivelHierarquia::Departamento, QVariant());
    EXPECT_TRUE(f.campo("ID_DEPTO").isNull());
    EXPECT_EQ(f.campo("ID_SECAO").toInt(), 20);
}

TEST(ProductBranches, HierarchyLookupsNeedTheirParents)
{
    Fixture f;
    receipt::Tdm_compras2 dm(f.db);
    ScriptedMessages boxes;

    // Branch 2 has no department yet: no section can be chosen.
    ASSERT_TRUE(f.vaiPara(2));
    // The section list is asked for beforehand, so the Active check after the refusal tells that
    // the preparation leaves no earlier list open for the user to pick from.
    dm.AbreSecoes(0, 0);
    EXPECT_EQ(f.filiais.PreparaListaHierarquia(dm, NivelHierarquia::Secao),
              ListaHierarquia::SemRequisito);
    EXPECT_EQ(boxes.texts(),
              QStringList{S("Não há Seções para serem selecionadas! Escolha primeiro um "
                            "Departamento!")});
    EXPECT_FALSE(dm.adodtslckSecoes.Active());

    // Branch 1: its two departments, then the choice clears what hung under the old one.
    boxes.clear();
    // The list is prepared for the branch of the current row, so the cursor has to be on the right
    // row before the call. Branch 1 offers departments 10 and 11.
    ASSERT_TRUE(f.vaiPara(1));
    ASSERT_EQ(f.filiais.PreparaListaHierarquia(dm, NivelHierarquia::Departamento),
              ListaHierarquia::Aberta);
    EXPECT_EQ(dm.adodtslckDeptos.RecordCount(), 2);
    // EscolheHierarquia is given no id: it takes the record on which the lookup dataset stands.
    // Locating department 11 here plays the part of the user's choice in the list.
    ASSERT_TRUE(dm.adodtslckDeptos.Locate(u"ID_DEPTO"_s, u"11"_s));
    f.filiais.EscolheHierarquia(dm, NivelHierarquia::Departamento);
    EXPECT_EQ(f.campo("ID_DEPTO").toInt(), 11);
    EXPECT_TRUE(f.campo("ID_SECAO").isNull());

    // "LIMPEZA" has no sections.
    f.define("ID_SECAO", 20);
    EXPECT_EQ(f.filiais.PreparaListaHierarquia(dm, NivelHierarquia::Secao), ListaHierarquia::Vazia);
    EXPECT_EQ(boxes.texts(),
              QStringList{S("Não há Seções cadastradas para esta filial e departamento!")});
    EXPECT_EQ(f.campo("ID_DEPTO").toInt(), 11);
    EXPECT_TRUE(f.campo("ID_SECAO").isNull());

    // Back unfiltered, every stored id finds its description.
    FiliaisProduto::RestauraListaHierarquia(dm, NivelHierarquia::Departamento);
    FiliaisProduto::RestauraListaHierarquia(dm, NivelHierarquia::SubCategoria);
    EXPECT_EQ(FiliaisProduto::DescricaoHierarquia(dm, NivelHierarquia::Departamento, 10),
              u"BEBIDAS"_s);
    EXPECT_EQ(FiliaisProduto::DescricaoHierarquia(dm, NivelHierarquia::SubCategoria, 40),
              u"LATAS"_s);
    // A null id gives an empty description rather than an error, as happens on rows like branch
    // 2's that have no levels yet.
    EXPECT_TRUE(FiliaisProduto::DescricaoHierarquia(dm, NivelHierarquia::SubCategoria, QVariant())
                    .isEmpty());
}

TEST(ProductBranches, ClearingABranchWithoutRowsTellsAndChangesNothing)
{
    Fixture f;
    ScriptedMessages boxes;
    // The result is the number of rows cleared. Branch 9 has no row, and a blank text is treated
    // the same way: zero, one message and nothing in the cache.
    EXPECT_EQ(f.filiais.LimpaClassificacaoFilial(u"9"_s), 0);
    EXPECT_EQ(f.filiais.LimpaClassificacaoFilial(u"  "_s), 0);
    EXPECT_EQ(boxes.texts(), (QStringList{u"Não há registros para esta filial!"_s,
                                          u"Não há registros para esta filial!"_s}));
    EXPECT_EQ(f.rows.ChangeCount(), 0);

    boxes.clear();
    // The branch arrives as text and its surrounding spaces are ignored, so " 1 " finds branch 1's
    // single row. Success is silent and shows only in the count and the emptied levels.
    EXPECT_EQ(f.filiais.LimpaClassificacaoFilial(u" 1 "_s), 1);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(f.vaiPara(1));
    for (const char *nome : {"ID_DEPTO", "ID_SECAO", "ID_LOCAL", "ID_SUBCATEGORIA"})
        EXPECT_TRUE(f.campo(nome).isNull()) << nome;
}

TEST(ProductBranches, ClassificationIsCompleteOnlyWhenEveryRowHasAllFourLevels)
{
    Fixture f;
    // Branch 1 is complete, but branch 2 has four empty levels, and one such row is enough to make
    // the whole product incomplete.
    EXPECT_FALSE(f.filiais.ClassificacaoMercadologicaCompleta());
    ASSERT_TRUE(f.vaiPara(2));
    f.rows.Edit();
    // Id 1 is not registered at any of the four levels. The check looks at whether the levels are
    // filled, not at whether the ids exist.
    for (const char *nome : {"ID_DEPTO", "ID_SECAO", "ID_LOCAL", "ID_SUBCATEGORIA"})
        f.define(nome, 1);
    ASSERT_TRUE(f.grava());
    EXPECT_TRUE(f.filiais.ClassificacaoMercadologicaCompleta());
    EXPECT_EQ(msgClassificacaoIncompleta(),
              S("Obrigatório preenchimento dos campos referentes a Classificação "
                "Mercadológica!"));
}

TEST(ProductBranches, InactivatingARowStampsTheServerClockAndNickname)
{
    Fixture f;
    ASSERT_TRUE(f.vaiPara(1));
    // The call takes the caption shown to the user and stores a code: Inativo becomes N and Ativo
    // becomes S. The date and user are on the row at once, before any post.
    f.filiais.DefineSituacaoFilial(u"Inativo"_s);
    EXPECT_EQ(f.campo("SITUACAO").toString(), u"N"_s);
    // The database's fixed clock, 5 March 08:00, and not the 4 March of the agora callback.
    EXPECT_EQ(f.rows.FieldByName(u"DT_INATIVACAO"_s).AsDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    EXPECT_EQ(f.campo("USUARIO_INATIVACAO").toString(), u"JOAO"_s);
    // Going back to active must remove the inactivation date and user, or an active row would
    // still carry the traces of having been switched off.
    f.filiais.DefineSituacaoFilial(u"Ativo"_s);
    EXPECT_EQ(f.campo("SITUACAO").toString(), u"S"_s);
    EXPECT_TRUE(f.campo("DT_INATIVACAO").isNull());
    EXPECT_TRUE(f.campo("USUARIO_INATIVACAO").isNull());
}

TEST(ProductBranches, CopyTakesTheModelsRowsLeavingEmptyLevelsEmpty)
{
    Fixture f;
    // The model's branch 1 row mixes real values with the ways a column can be empty: department
    // 0, section NULL, stock days 0 and a blank ABC group. The branch 3 row has usable values in
    // those columns, so the two rows show what is dropped and what is kept.
    f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN, EST_MAX,"
              " VR_COMPRA, LUCRO, VR_VENDA, SITUACAO, ID_DEPTO, ID_SECAO, DIAS_ENTREGA,"
              " DIAS_ESTOQUE, GRUPO_ABC, HAB_ECOMM, B2B_LOJAS_HABILITADAS)"
              " VALUES (1, 1, 200, 2, 9, 4.5, 30, 5.85, 'S', 0, NULL, 7, 0, ' ', 'S', '3'),"
              " (1, 3, 200, 1, 2, 1, 10, 1.1, 'N', 10, 20, 0, 15, 'A', NULL, NULL)"_s);
    // The product changes to 0 and the rows are loaded again before the copy, so the list starts
    // empty and the two rows counted later can only come from the model.
    f.produto = 0; // a new product
    f.filiais.CarregaDadosFiliais();
    // The copy takes two calls: the first, with true and the model's code, reads the model's rows,
    // and the second, with false, adds them to the current product.
    ASSERT_TRUE(f.filiais.CopiaDadosFiliaisModelo(true, 200));
    ASSERT_TRUE(f.filiais.CopiaDadosFiliaisModelo(false));
    ASSERT_EQ(f.rows.RecordCount(), 2);

    ASSERT_TRUE(f.vaiPara(1));
    // The copied row belongs to the product being entered, whose code is still 0, and not to model
    // 200.
    EXPECT_EQ(f.campo("COD_PROD").toInt(), 0);
    EXPECT_EQ(f.campo("EST_MAX").toDouble(), 9.0);
    EXPECT_EQ(f.campo("VR_COMPRA").toDouble(), 4.5);
    EXPECT_EQ(f.campo("VR_VENDA").toDouble(), 5.85);
    // The model has department 0 here. Zero means no choice, so the copy stores null, as it does
    // for the 0 stock days and the blank ABC group.
    EXPECT_TRUE(f.campo("ID_DEPTO").isNull());
    EXPECT_EQ(f.campo("DIAS_ENTREGA").toInt(), 7);
    EXPECT_TRUE(f.campo("DIAS_ESTOQUE").isNull());
    EXPECT_TRUE(f.campo("GRUPO_ABC").isNull());
    // The e-commerce settings are not copied.
    EXPECT_TRUE(f.campo("HAB_ECOMM").isNull());
    EXPECT_TRUE(f.campo("B2B_LOJAS_HABILITADAS").toString().isEmpty());

    ASSERT_TRUE(f.vaiPara(3));
    // The status comes from the model's row. The fixture's product status is S, so a default would
    // have shown here.
    EXPECT_EQ(f.campo("SITUACAO").toString(), u"N"_s);
    EXPECT_EQ(f.campo("ID_SECAO").toInt(), 20);
    EXPECT_EQ(f.campo("DIAS_ESTOQUE").toInt(), 15);
    EXPECT_EQ(f.campo("GRUPO_ABC").toString(), u"A"_s);
}

TEST(ProductBranches, CostFormatAndMarginCaptionFollowTheParameters)
{
    // The parameter is the number of decimals, one for 1 and four for 4, but 0 gives three
    // decimals rather than none.
    EXPECT_EQ(FiliaisProduto::formatoCustoFilial(1), u"#,#0.0"_s);
    EXPECT_EQ(FiliaisProduto::formatoCustoFilial(2), u"#,##0.00"_s);
    EXPECT_EQ(FiliaisProduto::formatoCustoFilial(4), u"#,###0.0000"_s);
    EXPECT_EQ(FiliaisProduto::formatoCustoFilial(0), u"#,###0.000"_s);
    EXPECT_EQ(FiliaisProduto::legendaMargem(0), u"* Lucro %"_s);
    EXPECT_EQ(FiliaisProduto::legendaMargem(1), u"* MarkUp D"_s);
    EXPECT_EQ(FiliaisProduto::legendaMargem(2), u"* R$ Fixo"_s);
}

// ---------------------------------------------------------------- e-commerce settings

TEST(ProductEcommerce, StoreListKeepsEveryIdWhole)
{
    struct Caso {
        const char *lista;
        QList<int> ids;
    };
    // Ids are compared as whole entries: 1 must not be found inside 11 or 21, and 111 is one
    // store. Spaces are ignored and the order is kept. From "0,x,-3,12" only 12 remains, as zero,
    // text and negatives are dropped, and a repeated 11 is listed once.
    const Caso casos[] = {
        {"1,11,21", {1, 11, 21}}, {" 21 , 1 ", {21, 1}}, {"", {}},
        {"0,x,-3,12", {12}},      {"11,11", {11}},       {"111", {111}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.lista);
        EXPECT_EQ(lojasDaLista(S(caso.lista)), caso.ids);
    }
    EXPECT_EQ(listaDeLojas({1, 11, 21}), u"1,11,21"_s);
}

TEST(ProductEcommerce, ChosenStoresRoundTripThroughTheDatabase)
{
    Fixture f;
    ASSERT_TRUE(f.vaiPara(1));
    f.rows.Edit();
    // The combo column is the one typed into. The post carries its list over to
    // B2B_LOJAS_HABILITADAS, the column that is stored.
    f.define("B2B_LOJAS_HABILITADAS_COMBO", u"1,11,21"_s);
    ASSERT_TRUE(f.grava());
    EXPECT_EQ(f.campo("B2B_LOJAS_HABILITADAS").toString(), u"1,11,21"_s);
    {
        // ApplyUpdates sends the cached row to the database within this transaction, and the
        // commit keeps it. The block ends the transaction before the table is read.
        db::Transaction tx(f.db);
        f.rows.ApplyUpdates();
        tx.commit();
    }
    EXPECT_EQ(f.db.scalar(u"SELECT B2B_LOJAS_HABILITADAS FROM CE_PRODUTOS_FILIAL"
                          " WHERE COD_EMP = 1 AND COD_FIL = 1 AND COD_PROD = 100"_s)
                  .toString(),
              u"1,11,21"_s);
    // Loading again discards the typed combo value, so what is found afterwards must have been
    // rebuilt from the stored column.
    f.filiais.CarregaDadosFiliais();
    ASSERT_TRUE(f.vaiPara(1));
    EXPECT_EQ(lojasDaLista(f.campo("B2B_LOJAS_HABILITADAS_COMBO").toString()),
              (QList<int>{1, 11, 21}));
}

TEST(ProductEcommerce, BranchStoresAndClassificationTree)
{
    Fixture f;
    // Branch 1 of company 1 has stores 11 and 1, inserted in that order and named A and B. The
    // expected result 1, 11 is thus ordered by id, not by name or insertion. Store 5 shares the
    // branch number but belongs to company 2.
    f.db.exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS (ID_PARAMETRO, COD_EMP, COD_DIV, ID_LOJA,"
              " NOME_LOJA) VALUES (1, 1, 1, 11, 'A'), (2, 1, 1, 1, 'B'), (3, 1, 2, 21, 'C'),"
              " (4, 2, 1, 5, 'OUTRA EMPRESA')"_s);
    ECommerceProduto ecomm;
    ecomm.CarregaLojasB2B(f.db, 1);
    ecomm.CarregaClassificacaoMercadologica(f.db, 1);
    QList<int> ids;
    for (const LojaB2B &loja : ecomm.lojasDaFilial(1, 1))
        ids << loja.id;
    EXPECT_EQ(ids, (QList<int>{1, 11}));
    // The arguments are company, then branch. Store 5 belongs to this pair, but the stores were
    // loaded for company 1 only.
    EXPECT_TRUE(ecomm.lojasDaFilial(2, 1).isEmpty());

    ASSERT_TRUE(f.vaiPara(1));
    // The ids come from the current row and the descriptions from the classification loaded above,
    // so both the load and the cursor position matter. The names run from department down to
    // sub-category.
    EXPECT_EQ(ecomm.arvoreClassificacao(f.rows),
              (QStringList{u"BEBIDAS"_s, u"CERVEJAS"_s, u"GONDOLA"_s, u"LATAS"_s}));
    EXPECT_FALSE(ECommerceProduto::semClassificacao(f.rows));
    ASSERT_TRUE(f.vaiPara(2));
    EXPECT_TRUE(ecomm.arvoreClassificacao(f.rows).isEmpty());
    EXPECT_TRUE(ECommerceProduto::semClassificacao(f.rows));
}

TEST(ProductEcommerce, RowIntegratedWithAStoreIsNotDeleted)
{
    Fixture f;
    // Both branches have an integration record, but only branch 1's carries a store product id,
    // 555. It is that id, not the record, that blocks the deletion.
    f.db.exec(u"INSERT INTO B2B_PRESTASHOP_INTEGRACAO_PRODUTOS (COD_EMP, COD_DIV, ID_LOJA,"
              " COD_PROD, ID_PRODUTO) VALUES (1, 1, 11, 100, 555), (1, 2, 11, 100, NULL)"_s);
    ScriptedMessages boxes;
    ASSERT_TRUE(f.vaiPara(1));
    EXPECT_FALSE(ExcluiFilial(f.filiais, true));
    EXPECT_EQ(boxes.texts(), QStringList{msgIntegradoB2B()});
    EXPECT_EQ(f.rows.RecordCount(), 2);

    // Not yet integrated (no store product id): asked, No keeps it, Yes deletes it.
    boxes.clear();
    ASSERT_TRUE(f.vaiPara(2));
    boxes.answerNo();
    // The second argument selects the wording: true adds the warning about the "Estoques"
    // settings, false asks only for confirmation.
    EXPECT_FALSE(ExcluiFilial(f.filiais, true));
    EXPECT_EQ(boxes.last().text,
              S("Ao excluir a Filial você também vai excluir as configurações da aba "
                "\"Estoques\".\n\nConfirma a exclusão da Filial?"));
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    boxes.answerYes();
    EXPECT_TRUE(ExcluiFilial(f.filiais, false));
    EXPECT_EQ(boxes.last().text, u"Confirma a exclusão da Filial?"_s);
    EXPECT_EQ(f.rows.RecordCount(), 1);
    // The deletion is a cached change that still has to be applied; the stored row has not been
    // touched.
    EXPECT_EQ(f.rows.ChangeCount(), 1);

    // Browsing the product: nothing to do.
    f.editando = false;
    // While browsing, the result is true although no row is deleted, so true cannot be read as
    // proof of a deletion.
    EXPECT_TRUE(ExcluiFilial(f.filiais, false));
    EXPECT_EQ(f.rows.RecordCount(), 1);
}

TEST(ProductEcommerce, SaveChecksOfTheShopRows)
{
    struct Caso {
        const char *nome;
        const char *habEcomm;
        const char *lojas;
        QVariant depto;
        QVariant unidade;
        const char *mensagem;
    };
    // HAB_ECOMM S puts the row in the B2C shop, and a non-empty store list puts it in B2B. B2C
    // with no department is refused, and so is B2B with department 10 but a null unit. Unit 0
    // counts as filled, which is why the complete case passes. A row in neither shop may leave
    // both empty.
    const Caso casos[] = {
        {"B2C without department", "S", "", QVariant(), 0,
         "Informar Departamento para E-Commerce !"},
        {"B2B without unit", "N", "3", 10, QVariant(), "Informar Unid. Venda E-Commerce !"},
        {"B2C complete", "S", "", 10, 0, ""},
        {"not in any shop", "N", "", QVariant(), QVariant(), ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Fixture f;
        ScriptedMessages boxes;
        // Branch 2 starts with no department, so the case's own value is the only one the check
        // can see.
        ASSERT_TRUE(f.vaiPara(2));
        f.rows.Edit();
        f.define("HAB_ECOMM", S(caso.habEcomm));
        f.define("B2B_LOJAS_HABILITADAS_COMBO", S(caso.lojas));
        f.define("ID_DEPTO", caso.depto);
        f.define("UNID_ECOMM", caso.unidade);
        // The post accepts incomplete shop data in all the cases; refusing it is left to
        // ValidaDadosECommerce, which is called on the posted row.
        ASSERT_TRUE(f.grava());
        const QString mensagem = S(caso.mensagem);
        EXPECT_EQ(ValidaDadosECommerce(f.rows), mensagem.isEmpty());
        EXPECT_EQ(boxes.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }
}

TEST(ProductEcommerce, B2BUnitNeedsTheProductsFactorOrBoxing)
{
    Fixture f;
    ScriptedMessages boxes;
    ASSERT_TRUE(f.vaiPara(2));
    f.rows.Edit();
    f.define("B2B_LOJAS_HABILITADAS_COMBO", u"11"_s);
    // Unit 1 depends on the first number passed, the conversion factor, and unit 2 on the second,
    // the boxing. Zero means not filled in.
    f.define("UNID_ECOMM", 1);
    ASSERT_TRUE(f.grava());
    // Factor 0 is reported although boxing is 12, because unit 1 does not use the boxing. With 6
    // and 0 the same row passes.
    EXPECT_EQ(ValidaUnidadeECommerce(f.rows, 0, 12), UnidadeECommerceFaltando::FatorConversao);
    EXPECT_EQ(boxes.texts(),
              QStringList{S("Unidade de Medida E-Commerce Fator de Conversão\rnão preenchida "
                            "para armazenamento do produto!\rOperação cancelada.")});
    EXPECT_EQ(ValidaUnidadeECommerce(f.rows, 6, 0), UnidadeECommerceFaltando::Nenhuma);
    f.rows.Edit();
    f.define("UNID_ECOMM", 2);
    ASSERT_TRUE(f.grava());
    // The same pair, 6 and 0, that satisfied unit 1 fails for unit 2, and 0 and 12 now passes.
    EXPECT_EQ(ValidaUnidadeECommerce(f.rows, 6, 0), UnidadeECommerceFaltando::PadraoEncaixotamento);
    EXPECT_EQ(ValidaUnidadeECommerce(f.rows, 0, 12), UnidadeECommerceFaltando::Nenhuma);
}

} // namespace
