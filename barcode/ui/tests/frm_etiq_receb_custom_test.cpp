// The manufacturer label definitions window: the company's manufacturers that print their own
// labels, positions on spin boxes, weight formats of digits and commas, saved through the rules.

#include "barcode/ui/frm_etiq_receb_custom.h"

#include "barcode/barcode_schema.h"
#include "barcode/etiqueta_custom_fabricante.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// User 7 of company 1 holds the right (menu 1, item 6). NESTLE (1) and PERDIGAO (4) print
// their own labels, SADIA (2) and AURORA (3) do not; NESTLE has a definition.
struct EtiqJanelaFixture {
    // Declared ahead of caixas, so it outlives it. The destructor body runs before either member
    // goes, and clears the context while the database it points to still exists.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, registerBarcodeSchema}};
    tarvo::testing::ScriptedMessages caixas;
    int nestle = 0;

    EtiqJanelaFixture()
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::Database &db = t.db();
        // The rights row has to match the user and company set in the context above. The three 'S'
        // values grant inserting, altering and deleting, which the tests below all use.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'ZodeZev', 1, 6, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO,"
                " TIPO_ETIQUETA_CODEBAR) VALUES (1, 1, 'NESTLE', 2), (1, 2, 'SADIA', 1),"
                " (1, 3, 'AURORA', 0), (1, 4, 'PERDIGAO', 3)"_s);
        // The definition goes in through the same save rule the window uses, not through SQL. With
        // no idPerson it is a new row, and the id comes back from the call.
        GravacaoEtiquetaCustomFabricante g{.empresa = 1,
                                           .idPerson = std::nullopt,
                                           .codFabric = 1,
                                           .valores = PadroesEtiquetaCustomFabricante(),
                                           .usuario = 7};
        // 40 differs from the 0 that a new record shows, so the altering test can tell a loaded
        // value from an empty spin box.
        g.valores.insert(u"TAM_ETIQ"_s, 40);
        nestle = GravaEtiquetaCustomFabricante(db, g).idPerson;
    }
    ~EtiqJanelaFixture() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmEtiqRecebCustom> janela()
    {
        auto w = std::make_unique<TfrmEtiqRecebCustom>();
        // The unique_ptr owns the window. With delete-on-close left on, closing it would destroy
        // it once and the pointer would destroy it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Both arguments are joined into the statement as SQL text, so nome may be an expression such
    // as COUNT(*) or a chain of || and not just a column. The filter should narrow to one row,
    // since a single value comes back.
    QVariant coluna(const QString &nome, const QString &filtro)
    {
        return t.db().scalar(u"SELECT "_s + nome +
                             u" FROM CE_FABRICANTE_ETIQ_PERSONALIZADA WHERE "_s + filtro);
    }
};

// Picks an entry as a clerk would. Qt emits activated only for a user's choice, not for
// setCurrentIndex, so the signal is sent by hand or its handlers would not run. The ASSERT leaves
// this helper only; the calling test carries on.
void escolhe(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
}

TEST(TfrmEtiqRecebCustom, ANewDefinitionStartsActiveWithItsFormatsAndSavesThroughTheRules)
{
    EtiqJanelaFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Etiqueta Customizada Fabricante ::"_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_etiq_receb_custom"_s);
    // Only the manufacturers that print their own labels are offered.
    EXPECT_EQ(w->cbbFabricante->count(), 2);
    EXPECT_LT(w->cbbFabricante->findText(u"SADIA"_s), 0);
    EXPECT_LT(w->cbbFabricante->findText(u"AURORA"_s), 0);

    w->actNovo->trigger();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    EXPECT_EQ(w->dbePesoLiqFormato->text(), u"0,0"_s);
    EXPECT_EQ(w->dbePesoBrtFormato->text(), u"0,0"_s);
    EXPECT_TRUE(w->findChild<QCheckBox *>(u"ckbAtivo"_s)->isChecked());
    // Zero means the position is not set: the row saved further down has NULL in DT_FABRIC_INI,
    // which this test never touches.
    for (QSpinBox *s : w->posicoes)
        EXPECT_EQ(s->value(), 0) << s->objectName().toStdString();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_etiq_receb_custom_registro"_s);

    // Saving without a manufacturer is refused with one message, and the record stays open for the
    // entries that follow. The message is then cleared so the check after the second save sees
    // only what that save raised.
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o fabricante!"_s});
    f.caixas.clear();

    // The field starts at "0,0"; of the four keys only the two zeros are accepted, giving "0,000".
    QTest::keyClicks(w->dbePesoLiqFormato, u"a.00"_s); // the letter and the dot do nothing
    EXPECT_EQ(w->dbePesoLiqFormato->text(), u"0,000"_s);
    QSpinBox *tam = w->posicoes.value(u"TAM_ETIQ"_s);
    tam->stepDown(); // never below 0
    EXPECT_EQ(tam->value(), 0);
    tam->setValue(44);
    // Positions 1 to 6 span six characters, the length of AAMMDD.
    w->posicoes.value(u"DT_VALID_INI"_s)->setValue(1);
    w->posicoes.value(u"DT_VALID_FIM"_s)->setValue(6);
    escolhe(w->findChild<QComboBox *>(u"cbbDT_VALID_FORMATO"_s), u"AAMMDD"_s);
    escolhe(w->cbbFabricante, u"PERDIGAO"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    // One comparison covers seven columns. A NULL in any of them would make the whole || chain
    // NULL and fail the test. The columns expected to be NULL therefore sit in the filter, where a
    // stored value would leave no row to read. The gross weight keeps its default "0,0" because
    // only the net format was typed.
    EXPECT_EQ(f.coluna(u"TAM_ETIQ || '|' || DT_VALID_FORMATO || '|' || DT_VALID_INI || '|' ||"
                       " DT_VALID_FIM || '|' || PESO_LIQ_FORMATO || '|' || PESO_BRT_FORMATO ||"
                       " '|' || ATIVO"_s,
                       u"COD_FABRIC = 4 AND DT_FABRIC_INI IS NULL AND DT_FABRIC_FORMATO IS NULL"_s)
                  .toString(),
              u"44|AAMMDD|1|6|0,000|0,0|S"_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
}

TEST(TfrmEtiqRecebCustom, AlteringKeepsTheManufacturerAndTheListIsSearchedByCodeOrName)
{
    EtiqJanelaFixture f;
    auto w = f.janela();
    w->actAlterar->trigger();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Edit);
    // The manufacturer identifies the definition, so neither of its two combos can change during
    // an edit.
    EXPECT_FALSE(w->cbbFabricante->isEnabled());
    EXPECT_FALSE(w->cbbCodFabric->isEnabled());
    EXPECT_EQ(w->posicoes.value(u"TAM_ETIQ"_s)->value(), 40);
    w->posicoes.value(u"TAM_ETIQ"_s)->setValue(48);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.coluna(u"TAM_ETIQ"_s, u"COD_FABRIC = 1"_s).toInt(), 48);

    // An exact search needs the whole name, so "NEST" finds nothing. By similarity "est" matches
    // inside NESTLE in either case, while "%" counts as a plain character and not as a wildcard.
    // Code 4 is a real manufacturer but has no definition yet, so it lists no row.
    const struct {
        bool porCodigo;
        bool semelhanca;
        QString texto;
        int linhas;
    } casos[] = {{false, false, u"NESTLE"_s, 1}, {false, false, u"NEST"_s, 0},
                 {false, true, u"est"_s, 1},     {false, true, u"%"_s, 0},
                 {true, false, u"1"_s, 1},       {true, false, u"4"_s, 0}};
    for (const auto &c : casos) {
        (c.porCodigo ? w->rdbOpc1 : w->rdbOpc2)->setChecked(true);
        w->ckbPorSemelhanca->setChecked(c.semelhanca);
        w->edtTxtPesquisa->setText(c.texto);
        // setText sends no key event, so the release is what the search answers to. A release
        // alone adds no letter to the field.
        QTest::keyRelease(w->edtTxtPesquisa, Qt::Key_A);
        EXPECT_EQ(w->dataset()->RecordCount(), c.linhas) << c.texto.toStdString();
    }
    // The last case left the list empty. Showing all records brings back the row that the delete
    // acts on.
    w->ckbTodosRegistros->setChecked(true);
    ASSERT_EQ(w->dataset()->RecordCount(), 1);
    // The answer is queued first because the question is asked inside trigger().
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.coluna(u"COUNT(*)"_s, u"1 = 1"_s).toInt(), 0);
    // Deleting a definition leaves the four manufacturers in place.
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_FABRICANTE"_s).toInt(), 4);
}

} // namespace
