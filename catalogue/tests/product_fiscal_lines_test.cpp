/*
 * Exercises a product's fiscal lines from typing to saving, together with copying them from a
 * model product and the access to the fiscal text register. A dataset is first set up by
 * preparaLinhasFiscais, with the fiscal text list for its lookups and callbacks for company and
 * product, and then opened for one product by abreLinhasFiscais. Posting checks and stamps a line
 * but keeps it in the cache. GravaTributacaoProduto later writes the cache under the product's
 * final code, inside the caller's transaction if there is one, while CancelaLinhasFiscais throws
 * it away.
 */
#include "catalogue/product_fiscal_lines.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <stdexcept>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1; product 10 has lines 5102/SP and 6102/RJ; product 20 is the copy's model (company
// 1) and also has a line in company 2 that must not be copied. Fiscal text 7 exists. User 5
// holds the fiscal text routine in company 1, user 6 holds nothing.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    // Company and product are read through the callbacks when a line is posted, so a test can
    // switch to a new product by setting produto to 0 before reopening the lines.
    int empresa = 1;
    int produto = 10;
    // The fiscal text list is declared before the lines that look things up in it, so it is
    // destroyed after them. The third dataset holds the model's lines between the two steps of a
    // copy.
    db::Dataset fiscal{db};
    db::Dataset linhas{db};
    db::Dataset temporario{db};

    Fixture()
    {
        seedCatalogueMenu(db);
        // The three rights are all N, yet this user is later allowed into the register: having the
        // menu item is what counts, not the permission to insert, change or delete.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 14, 'N', 'N', 'N')"_s);
        // The lines show TRIB_ICMS and CFOP_AUX of this text as their own CST_ICMS and CFOP_AUX
        // once they refer to code 7.
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS, CFOP_AUX)"
                " VALUES (1, 7, 'TRIBUTADA INTEGRALMENTE', '00', '5405')"_s);
        insertLine(1, 10, u"5102"_s, u"SP"_s, 18);
        insertLine(1, 10, u"6102"_s, u"RJ"_s, 12);
        // The text list is opened first, then the lines are set up with a pointer to it, and only
        // then opened for product 10. The seeded rows come before all this, since an open dataset
        // does not show rows inserted behind it.
        abreListaTextosFiscais(fiscal);
        preparaLinhasFiscais(linhas, &fiscal,
                             {[this] { return empresa; }, [this] { return produto; }});
        abreLinhasFiscais(linhas, 1, 10);
    }

    // Writes straight to the table, past the dataset and its checks. That makes it fit both for
    // seeding and for showing that the database itself refuses a duplicate.
    void insertLine(int company, int product, const QString &cfop, const QString &uf, double icms)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
                " VALUES (?, ?, ?, ?, ?)"_s,
                {company, product, cfop, uf, icms});
    }

    // Begins a new line and leaves it unposted. A null QString leaves the column untouched, while
    // a blank text such as two spaces is really set. Passing an empty QVariant sets the rate to
    // null.
    void type(const QString &cfop, const QString &uf, const QVariant &icms = 18.0)
    {
        linhas.Append();
        if (!cfop.isNull())
            linhas.FieldByName(u"CFOP"_s).SetValue(cfop);
        if (!uf.isNull())
            linhas.FieldByName(u"UF"_s).SetValue(uf);
        linhas.FieldByName(u"ALIQ_ICMS"_s).SetValue(icms);
    }

    // Asks the database and not the dataset, so cached changes do not show up in the result until
    // they are saved.
    int count(const QString &sql, const QVariantList &values = {})
    {
        return db.scalar(sql, values).toInt();
    }

    QString field(const char *name)
    {
        return linhas.FieldByName(QString::fromUtf8(name)).AsString();
    }
    QVariant value(const char *name) { return linhas.FieldByName(QString::fromUtf8(name)).Value(); }

    // Gives the message of a refused post, or a null string when the post went through. The
    // dataset is left as the post left it, so a caller can correct the line and try again.
    QString errorOfPost()
    {
        try {
            linhas.Post();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    }
};

TEST(ProductFiscalLines, RecordHasTheGridTitlesLookupsAndAutoPicture)
{
    Fixture f;
    EXPECT_EQ(f.linhas.RecordCount(), 2);
    EXPECT_EQ(f.field("CFOP"), u"5102"_s); // by CFOP
    // The key columns are filled by the program, so the grid hides the company.
    EXPECT_FALSE(f.linhas.FieldByName(u"COD_EMP"_s).Visible());
    EXPECT_EQ(f.linhas.FieldByName(u"ALIQ_ICMS"_s).DisplayLabel(), u"Aliq ICMS"_s);
    EXPECT_EQ(f.linhas.FieldByName(u"ALIQ_ICMS"_s).DisplayFormat(), u"0.00"_s);
    EXPECT_EQ(f.linhas.FieldByName(u"PERC_FCP"_s).DisplayLabel(),
              u"% Fundo de Combate à Pobreza"_s);
    EXPECT_EQ(f.value("PRE_AUTO").toInt(), 12);

    f.linhas.Edit();
    // Setting the code is enough to refresh the three looked-up columns, before any post: text 7
    // supplies its description, 00 and 5405.
    f.linhas.FieldByName(u"COD_FISCAL"_s).SetValue(7);
    EXPECT_EQ(f.field("TEXTO_FISCAL"), u"TRIBUTADA INTEGRALMENTE"_s);
    EXPECT_EQ(f.field("CST_ICMS"), u"00"_s);
    EXPECT_EQ(f.field("CFOP_AUX"), u"5405"_s);
    // This column mirrors the fiscal text, so it is changed by choosing another code and not by
    // typing.
    EXPECT_TRUE(f.linhas.FieldByName(u"CST_ICMS"_s).ReadOnly());

    // Before any product: the dataset selects nothing.
    db::Dataset vazio{f.db};
    // Neither a text list nor callbacks are given, and abreLinhasFiscais is not called. Opening
    // must still work and return no lines, as on a form where no product has been chosen.
    preparaLinhasFiscais(vazio, nullptr, {});
    vazio.Open();
    EXPECT_TRUE(vazio.IsEmpty());
}

TEST(ProductFiscalLines, PostStampsCompanyProductAndBenefitFlagInTheCacheOnly)
{
    Fixture f;
    f.empresa = 1;
    f.produto = 10;
    f.type(u"5405"_s, u"MG"_s);
    f.linhas.Post();
    EXPECT_EQ(f.value("COD_EMP").toInt(), 1);
    EXPECT_EQ(f.value("COD_PROD").toInt(), 10);
    // The flag was not typed, so the post fills in S. The next line shows that an N typed by the
    // user is kept.
    EXPECT_EQ(f.field("ENVIA_COD_BENEFICIO_FISCAL"), u"S"_s);

    f.type(u"5405"_s, u"PR"_s);
    f.linhas.FieldByName(u"ENVIA_COD_BENEFICIO_FISCAL"_s).SetValue(u"N"_s);
    f.linhas.Post();
    EXPECT_EQ(f.field("ENVIA_COD_BENEFICIO_FISCAL"), u"N"_s);

    // Still the two seeded lines. The two posted ones are counted by ChangeCount instead.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB"_s), 2); // nothing written yet
    EXPECT_EQ(f.linhas.ChangeCount(), 2);
}

TEST(ProductFiscalLines, RequiredColumnsAreRefused)
{
    struct Case {
        QString cfop, uf;
        QVariant icms;
        QString label;
    };
    // Each case leaves out one of the three required columns. The expected name is the grid title,
    // so ALIQ_ICMS is reported as "Aliq ICMS".
    const QList<Case> cases{
        {QString(), u"MG"_s, 18.0, u"CFOP"_s},
        {u"5405"_s, QString(), 18.0, u"UF"_s},
        {u"5405"_s, u"MG"_s, QVariant(), u"Aliq ICMS"_s},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.type(c.cfop, c.uf, c.icms);
        const QString error = f.errorOfPost();
        EXPECT_TRUE(error.contains(u"Campo '%1' deve ter um valor."_s.arg(c.label)))
            << error.toStdString();
        // The refused line stays in insert, so what was typed is not lost and only the missing
        // value has to be added.
        EXPECT_EQ(f.linhas.State(), db::DatasetState::Insert);
    }
}

TEST(ProductFiscalLines, SecondLineWithTheSameCfopAndStateIsRefused)
{
    Fixture f;
    // The trailing space and lower-case letters must not get past the duplicate check: "5102 "
    // with "sp" is the same line as the seeded 5102/SP, and the message shows the tidied values.
    f.type(u"5102 "_s, u"sp"_s);
    EXPECT_EQ(f.errorOfPost(), msgLinhaFiscalDuplicada(u"5102"_s, u"SP"_s));
    // The line is still in insert after the first refusal, so posting it again gives the same
    // message, this time compared with the full text.
    EXPECT_EQ(f.errorOfPost(),
              u"Já existe uma linha fiscal com o CFOP 5102 e a UF SP para este produto. Altere a"
              " linha existente ou informe outro CFOP ou UF."_s);
    EXPECT_EQ(f.linhas.State(), db::DatasetState::Insert);

    // Another state, or the line itself posted again, is accepted.
    f.linhas.FieldByName(u"UF"_s).SetValue(u"MG"_s);
    EXPECT_EQ(f.errorOfPost(), QString());
    // This line matches the stored key because it is that very line. The search for duplicates has
    // to skip the current row, or no existing line could be edited.
    ASSERT_TRUE(f.linhas.Locate(u"CFOP;UF"_s, {u"5102"_s, u"SP"_s}));
    f.linhas.Edit();
    f.linhas.FieldByName(u"ALIQ_ICMS"_s).SetValue(17.0);
    EXPECT_EQ(f.errorOfPost(), QString());

    // Changing a line into another's CFOP and state is refused too.
    ASSERT_TRUE(f.linhas.Locate(u"CFOP;UF"_s, {u"6102"_s, u"RJ"_s}));
    f.linhas.Edit();
    f.linhas.FieldByName(u"CFOP"_s).SetValue(u"5102"_s);
    f.linhas.FieldByName(u"UF"_s).SetValue(u"SP"_s);
    EXPECT_EQ(f.errorOfPost(), msgLinhaFiscalDuplicada(u"5102"_s, u"SP"_s));
    // Drops the refused edit, so the line goes back to 6102/RJ before the cursor moves on.
    f.linhas.Cancel();

    // A deleted line frees its CFOP and state, and the save writes delete before insert.
    ASSERT_TRUE(f.linhas.Locate(u"CFOP;UF"_s, {u"5102"_s, u"SP"_s}));
    f.linhas.Delete();
    f.type(u"5102"_s, u"SP"_s, 4.0);
    EXPECT_EQ(f.errorOfPost(), QString());
    // The old 5102/SP row is still in the table, as the deletion was only cached. Writing the new
    // line first would hit the database's own refusal of duplicates. The rate 4 read back proves
    // that the replacement was stored.
    GravaTributacaoProduto(f.linhas, 1, 10);
    EXPECT_EQ(f.db.scalar(u"SELECT ALIQ_ICMS FROM CE_PRODUTOS_TRIB WHERE COD_PROD = 10"
                          " AND CFOP = '5102' AND UF = 'SP'"_s)
                  .toDouble(),
              4.0);

    // The database refuses it as well.
    EXPECT_THROW(f.insertLine(1, 10, u"5102"_s, u"SP"_s, 1), db::DbError);
}

TEST(ProductFiscalLines, AddOnlyWhileEditingADetailedProduct)
{
    struct Case {
        bool editando, detalhado, adds;
    };
    // All four combinations: a line is added only when the product is being edited and its
    // taxation is detailed. Otherwise the dataset must stay in browse, with no half-started row.
    for (const Case &c : {Case{true, true, true}, Case{true, false, false},
                          Case{false, true, false}, Case{false, false, false}}) {
        Fixture f;
        EXPECT_EQ(adicionaLinhaFiscal(f.linhas, c.editando, c.detalhado), c.adds);
        EXPECT_EQ(f.linhas.State(), c.adds ? db::DatasetState::Insert : db::DatasetState::Browse);
    }
}

TEST(ProductFiscalLines, DeleteAsksWithTheLinesCfopAndState)
{
    Fixture f;
    ScriptedMessages boxes;
    ASSERT_TRUE(f.linhas.Locate(u"CFOP"_s, u"6102"_s));

    // Outside editing the call returns false before asking, so no answer needs to be queued.
    EXPECT_FALSE(excluiLinhaFiscal(f.linhas, false)); // browsing: no question
    EXPECT_TRUE(boxes.empty());

    boxes.answerNo();
    EXPECT_FALSE(excluiLinhaFiscal(f.linhas, true));
    EXPECT_EQ(boxes.last().text,
              u"CFOP: 6102UF: RJ\n Tem certeza que deseja excluir este registro?"_s);
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(f.linhas.RecordCount(), 2);

    boxes.answerYes();
    EXPECT_TRUE(excluiLinhaFiscal(f.linhas, true));
    EXPECT_EQ(f.linhas.RecordCount(), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB"_s), 2); // until the save

    // A line without CFOP gets the plain question.
    f.type(u"  "_s, u"MG"_s);
    f.linhas.Post();
    boxes.answerNo();
    excluiLinhaFiscal(f.linhas, true);
    EXPECT_EQ(boxes.last().text, u"Tem certeza que deseja excluir este registro?"_s);

    // With no lines, the answer deletes nothing.
    db::Dataset nenhuma{f.db};
    preparaLinhasFiscais(nenhuma, nullptr, {});
    abreLinhasFiscais(nenhuma, 1, 999);
    boxes.answerYes();
    EXPECT_FALSE(excluiLinhaFiscal(nenhuma, true));
    EXPECT_EQ(boxes.last().text, u"Tem certeza que deseja excluir este registro?"_s);

    // The confirmed deletion of 6102 reaches the table only with this save.
    GravaTributacaoProduto(f.linhas, 1, 10);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE CFOP = '6102'"_s), 0);
}

TEST(ProductFiscalLines, SaveStampsTheFinalCodeInsideTheCallersTransaction)
{
    Fixture f;
    f.produto = 0; // a new product has no code until the save
    // Opening for product 0 finds no stored lines. The pairs 5102/SP and 6102/RJ can be typed
    // again because the ones already stored belong to product 10.
    abreLinhasFiscais(f.linhas, 1, 0);
    f.type(u"5102"_s, u"SP"_s);
    f.linhas.Post();
    f.type(u"6102"_s, u"RJ"_s);
    f.linhas.Post();
    {
        db::Transaction tx(f.db);
        // The lines were posted with product 0, and the save replaces that with 77. The count
        // inside the transaction sees both rows.
        GravaTributacaoProduto(f.linhas, 1, 77);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE COD_PROD = 77"_s), 2);
    } // not committed: the product save failed later
    // Leaving the block without a commit rolls the rows back. The save must not commit by itself,
    // or the lines would outlive a product that failed to be stored.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE COD_PROD = 77"_s), 0);

    abreLinhasFiscais(f.linhas, 1, 0);
    f.type(u"5102"_s, u"SP"_s);
    f.linhas.Post();
    {
        db::Transaction tx(f.db);
        GravaTributacaoProduto(f.linhas, 1, 78);
        tx.commit();
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE COD_PROD = 78"
                      " AND COD_EMP = 1 AND ENVIA_COD_BENEFICIO_FISCAL = 'S'"_s),
              1);
    // After a successful save the cache must be empty, or a second save would try to write the
    // same line again.
    EXPECT_FALSE(f.linhas.UpdatesPending());
}

TEST(ProductFiscalLines, CancelDiscardsEveryCachedChange)
{
    Fixture f;
    // One line is added and one deleted, so there are two lines even before the cancel. The
    // pending flag is what tells a real cancel from an untouched cache.
    f.type(u"5405"_s, u"MG"_s);
    f.linhas.Post();
    f.linhas.First();
    f.linhas.Delete();
    CancelaLinhasFiscais(f.linhas);
    EXPECT_EQ(f.linhas.RecordCount(), 2);
    EXPECT_FALSE(f.linhas.UpdatesPending());
}

TEST(ProductFiscalLines, CopyFromModelPoursTheModelsLinesIntoTheNewProduct)
{
    Fixture f;
    // The model's lines are made to differ where the copy decides. RJ has a blank PIS code beside
    // a rate of 1.65, a factor of 0 and a benefit code with spaces around it. SP has a PIS code
    // but no COFINS or IPI code, although their rates are filled. The last line belongs to company
    // 2.
    f.db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
              " RED_BC_ICMS, COD_FISCAL, ST_PERC_MVA, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS,"
              " CST_IPI, ALIQ_IPI, FATOR_QTD_TRIB, VLR_PAUTA_IPI, UNID_TRIB, COD_CONTA_CONTABIL,"
              " ENVIA_COD_BENEFICIO_FISCAL, COD_BENEFICIO_FISCAL, TIPO_CALCULO, PERC_FCP)"
              " VALUES (1, 20, '6102', 'RJ', 12, 10, 7, 35.5, '  ', 1.65, '01', 7.6, '50', 5,"
              " 0, 0, 'CX', '  ', 'N', ' SP000001 ', 'D', 2),"
              " (1, 20, '5102', 'SP', 18, NULL, NULL, NULL, '01', 1.65, NULL, 7.6, NULL, 5,"
              " 12, 0.5, 'UN', '3.01.01', NULL, NULL, NULL, NULL),"
              " (2, 20, '5949', 'SP', 18, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
              " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s);

    // The copy reads while the model is current, then the new product (no code yet) begins.
    CopiaLinhasFiscaisModelo(true, f.temporario, f.linhas, f.db, 1, 20);
    f.produto = 0;
    abreLinhasFiscais(f.linhas, 1, 0);
    CopiaLinhasFiscaisModelo(false, f.temporario, f.linhas, f.db, 1, 20);

    ASSERT_EQ(f.linhas.RecordCount(), 2);
    EXPECT_EQ(f.linhas.ChangeCount(), 2);
    f.linhas.First(); // model order: by CFOP
    EXPECT_EQ(f.field("CFOP"), u"5102"_s);
    EXPECT_EQ(f.value("COD_PROD").toInt(), 0);
    EXPECT_EQ(f.field("CST_PIS"), u"01"_s);
    EXPECT_DOUBLE_EQ(f.value("ALIQ_PIS").toDouble(), 1.65);
    EXPECT_TRUE(f.value("CST_COFINS").isNull());
    // The model has 7.6 here, but a rate means nothing without its tax code, so both stay null.
    // The same happens to the IPI rate of 5 on this line.
    EXPECT_TRUE(f.value("ALIQ_COFINS").isNull()); // not copied without its CST
    EXPECT_TRUE(f.value("ALIQ_IPI").isNull());
    EXPECT_DOUBLE_EQ(f.value("FATOR_QTD_TRIB").toDouble(), 12);
    EXPECT_DOUBLE_EQ(f.value("VLR_PAUTA_IPI").toDouble(), 0.5);
    EXPECT_EQ(f.field("COD_CONTA_CONTABIL"), u"3.01.01"_s);
    // The model's flag is null, so the copied line gets the S that a post fills in. The other
    // line's N is carried over as it is.
    EXPECT_EQ(f.field("ENVIA_COD_BENEFICIO_FISCAL"), u"S"_s); // empty on the model

    f.linhas.Next();
    EXPECT_EQ(f.field("CFOP"), u"6102"_s);
    EXPECT_EQ(f.value("COD_FISCAL").toInt(), 7);
    EXPECT_DOUBLE_EQ(f.value("ST_PERC_MVA").toDouble(), 35.5);
    EXPECT_DOUBLE_EQ(f.value("RED_BC_ICMS").toDouble(), 10);
    EXPECT_TRUE(f.value("CST_PIS").isNull()); // the model's CST PIS is blank
    EXPECT_TRUE(f.value("ALIQ_PIS").isNull());
    EXPECT_EQ(f.field("CST_COFINS"), u"01"_s);
    EXPECT_DOUBLE_EQ(f.value("ALIQ_COFINS").toDouble(), 7.6);
    EXPECT_EQ(f.field("CST_IPI"), u"50"_s);
    // The model has 0 for the factor and for the IPI value. Zero is taken as not filled in and
    // becomes null, as does the blank account on this line.
    EXPECT_TRUE(f.value("FATOR_QTD_TRIB").isNull());
    EXPECT_TRUE(f.value("VLR_PAUTA_IPI").isNull());
    EXPECT_TRUE(f.value("COD_CONTA_CONTABIL").isNull());
    EXPECT_EQ(f.field("ENVIA_COD_BENEFICIO_FISCAL"), u"N"_s);
    // Copied without the spaces that surround it on the model.
    EXPECT_EQ(f.field("COD_BENEFICIO_FISCAL"), u"SP000001"_s);
    EXPECT_EQ(f.field("UNID_TRIB"), u"CX"_s);
    EXPECT_DOUBLE_EQ(f.value("PERC_FCP").toDouble(), 2);
    EXPECT_TRUE(f.value("TIPO_CALCULO").isNull()); // not among the copied columns

    // The new product gets its code here. Two rows and not three: the company 2 line of the model
    // was left out.
    GravaTributacaoProduto(f.linhas, 1, 21);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_PRODUTOS_TRIB WHERE COD_PROD = 21"_s), 2);
}

TEST(ProductFiscalLines, CopyFromAModelWithoutLinesLeavesTheListAlone)
{
    Fixture f;
    f.type(u"5405"_s, u"MG"_s);
    f.linhas.Post();
    // Product 30 has no lines, so there is nothing to pour. The two stored lines and the typed one
    // remain, which makes three lines with a single pending change.
    CopiaLinhasFiscaisModelo(true, f.temporario, f.linhas, f.db, 1, 30);
    CopiaLinhasFiscaisModelo(false, f.temporario, f.linhas, f.db, 1, 30);
    EXPECT_EQ(f.linhas.RecordCount(), 3);
    EXPECT_EQ(f.linhas.ChangeCount(), 1);
}

TEST(ProductFiscalLines, DoubleClickActsOnlyWhileEditingAndNotSummary)
{
    struct Case {
        QString coluna;
        bool editando, resumido;
        AcaoDuploClique acao;
    };
    // PRE_AUTO fills the line in, and the columns that come from the fiscal text open its
    // register. CFOP is typed by hand and does nothing, unlike CFOP_AUX. Not editing, or showing
    // the summary, turns the double click off even on columns that would otherwise act.
    const QList<Case> cases{
        {u"PRE_AUTO"_s, true, false, AcaoDuploClique::PreenchimentoAutomatico},
        {u"TEXTO_FISCAL"_s, true, false, AcaoDuploClique::AbreTextosFiscais},
        {u"COD_FISCAL"_s, true, false, AcaoDuploClique::AbreTextosFiscais},
        {u"CFOP_AUX"_s, true, false, AcaoDuploClique::AbreTextosFiscais},
        {u"CFOP"_s, true, false, AcaoDuploClique::Nenhuma},
        {u"PRE_AUTO"_s, false, false, AcaoDuploClique::Nenhuma},
        {u"CST_ICMS"_s, false, false, AcaoDuploClique::Nenhuma},
        {u"CST_ICMS"_s, true, true, AcaoDuploClique::Nenhuma},
    };
    for (const Case &c : cases)
        EXPECT_EQ(acaoDuploCliqueGrade(c.coluna, c.editando, c.resumido), c.acao)
            << c.coluna.toStdString();
    // Column names are matched without regard to case.
    EXPECT_TRUE(colunaAbreTextosFiscais(u"cst_icms"_s));
    EXPECT_FALSE(colunaAbreTextosFiscais(u"UF"_s));
}

TEST(ProductFiscalLines, FiscalTextRegisterOpensOnlyWithTheRight)
{
    Fixture f;
    ScriptedMessages boxes;
    int opened = 0;
    // Stands in for the register window: it counts its openings and adds text 8, so finding 8 in
    // the list afterwards proves that the list was read again after the window closed.
    const auto window = [&] {
        ++opened;
        f.db.exec(
            u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES (1, 8, 'NOVO')"_s);
    };

    EXPECT_FALSE(AbreTextosFiscais(f.db, 1, 6, window, &f.fiscal));
    EXPECT_EQ(boxes.texts(), QStringList{u"Usuário sem acesso a rotina de Textos Fiscais!"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    // User 5's right is held in company 1 and does not carry over to company 2. In neither refusal
    // may the window open.
    EXPECT_FALSE(AbreTextosFiscais(f.db, 2, 5, window, &f.fiscal)); // another company
    EXPECT_EQ(opened, 0);

    boxes.clear();
    EXPECT_TRUE(AbreTextosFiscais(f.db, 1, 5, window, &f.fiscal));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(f.fiscal.Locate(u"COD_FISCAL"_s, 8)); // the list was read again

    // The older form name grants it too.
    f.db.exec(
        u"UPDATE TMENU SET FORMUL = 'UF_frmTextosFiscais' WHERE FORMUL = 'TfrmTextosFiscais'"_s);
    EXPECT_EQ(consultaAcessoTextosFiscais(f.db, 1, 5), AcessoTextosFiscais::Permitido);

    // A window that fails still leaves the list read again.
    const auto failing = [&] {
        f.db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES (1, 9, 'X')"_s);
        throw Error(u"falhou"_s);
    };
    // The error still reaches the caller; reading the list again must not swallow it.
    EXPECT_THROW(AbreTextosFiscais(f.db, 1, 5, failing, &f.fiscal), Error);
    EXPECT_TRUE(f.fiscal.Locate(u"COD_FISCAL"_s, 9));
}

TEST(ProductFiscalLines, FiscalTextRightsQueryFailureIsReported)
{
    Fixture f;
    ScriptedMessages boxes;
    // Without this table the rights query fails, which must be kept apart from a user who simply
    // has no right.
    f.db.exec(u"DROP TABLE TUSUARIOS_MENU"_s);
    bool opened = false;
    // The failure is treated as a refusal: the result is false, the window stays closed and no
    // exception comes out.
    EXPECT_FALSE(AbreTextosFiscais(
        f.db, 1, 5, [&] { opened = true; }, &f.fiscal));
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"Erro ao consultar acesso a rotina de Textos Fiscais! Msg.Original: "_s))
        << boxes.last().text.toStdString();
    // The box must be longer than its fixed opening, which means that the database's own message
    // was added to it.
    EXPECT_GT(boxes.last().text.size(),
              u"Erro ao consultar acesso a rotina de Textos Fiscais! Msg.Original: "_s.size());
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

TEST(ProductFiscalLines, SummaryFiscalCodeMustBeRegistered)
{
    Fixture f;
    ScriptedMessages boxes;
    // The code is typed as text, and spaces around it are ignored, so " 7 " finds text 7 and no
    // box is shown.
    EXPECT_TRUE(ValidaCodigoFiscal(f.db, u" 7 "_s));
    EXPECT_TRUE(boxes.empty());
    // An unknown number, a text that is not a number and an empty entry all end in the same
    // message, with no conversion error reaching the user.
    for (const QString &code : {u"99"_s, u"abc"_s, u""_s}) {
        boxes.clear();
        EXPECT_FALSE(ValidaCodigoFiscal(f.db, code));
        EXPECT_EQ(boxes.texts(),
                  QStringList{
                      u"Código fiscal informado não cadastrado no cadastro de textos fiscais!"_s});
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    }
}

} // namespace
