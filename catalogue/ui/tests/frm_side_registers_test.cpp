/*
 * Exercises the small catalogue registers in two families: windows built straight on the database,
 * opened with open(), and older ones built on the stock module's shared cursors, opened with
 * openOlder(). Most tests seed a few rows, open one window, go through new, type and save or
 * delete, then compare the scripted messages, the cursor state and the stored rows. The families
 * number and check differently, so similar tests expect different results. The Fixture grants the
 * rights, fills the static application context and keeps the stock module alive for as long as a
 * window uses it.
 */
#include "catalogue/ui/frm_embalagem.h"
#include "catalogue/ui/frm_side_registers.h"
#include "catalogue/ui/older_registers.h"
#include "catalogue/ui/tf_grupos.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/tdm_est2.h"
#include "catalogue/ui/catalogue_windows.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The outgoing movement types the maker register lists (the sales area's table).
const QString movementTypes =
    u"CREATE TABLE VD_TIPOMOVTO (COD_EMP INTEGER NOT NULL, COD_TIPO_OP INTEGER NOT NULL,"
    " APELIDO VARCHAR(40), TIPO CHAR(1), ATIVO CHAR(1), HAB_VENDA CHAR(1), HAB_ESTOQUE CHAR(1),"
    " HAB_FINANCEIRO CHAR(1), DEVOLUCAO CHAR(1), DESCONTO CHAR(1), EXIGE_LIB_FAT CHAR(1),"
    " PRIMARY KEY (COD_EMP, COD_TIPO_OP))"_s;

// Company 1, user 5 ("ANA MARIA", nickname "ANA") holding every right of the registers and of
// the older routines.
struct Fixture {
    // The four schemas create the shared tables, and the second argument adds one more statement
    // for a table that the maker register reads.
    TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                    stock::registerStockSchema, catalogue::registerCatalogueSchema},
                   movementTypes};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // The older windows hold a reference to this module and work on its cursors, so it must
    // outlive them. Tests also read its cursors directly to see what a window left open or closed.
    std::unique_ptr<stock::Tdm_est> est;
    // Tracks the window opened last. It becomes null when a window deletes itself on closing,
    // which the Esc and close tests check.
    QPointer<QWidget> w;

    Fixture()
    {
        app::registerAuditRoutines();
        // Adds one routine and user 5's right to it. Both rows carry the same menu and item
        // numbers, which is what ties the right to the routine.
        const auto grant = [this](int menu, int item, const QString &caption) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Estoques', ?, ?, ?, 'S', 'S', 1)"_s,
                    {menu, item, caption});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', ?, ?, 'S', 'S', 'S')"_s,
                    {menu, item});
        };
        for (int item : {1, 2, 3, 8, 9, 10, 11, 12})
            grant(1, item, u"Cadastro %1"_s.arg(item));
        // The counter is raised before use, so Classes is item 1, Marcas 2, Unidades 3 and
        // Fabricantes 4 of menu 5. The goods groups are not among them; their tests insert item 9
        // themselves.
        int item = 0;
        for (const char *routine : {"Classes", "Marcas", "Unidades", "Fabricantes"})
            grant(5, ++item, QString::fromUtf8(routine));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA MARIA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Built last, so the connection, the company and the user are already in the context when
        // its constructor runs.
        est = std::make_unique<stock::Tdm_est>(db);
    }
    ~Fixture()
    {
        // The order matters: the window may refer to est, and est refers to the database, so they
        // go in that order. Deferred deletes are flushed before est is released, and the context
        // is cleared last.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        est.reset();
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // The fixture deletes the form through w, so callers must not delete it. A second call would
    // make w forget the first form and leave it undeleted.
    template <typename Form> Form *open()
    {
        auto *form = new Form(db);
        w = form;
        form->show();
        return form;
    }

    // Same as open(), but the form gets the stock module in place of the database.
    template <typename Form> Form *openOlder()
    {
        auto *form = new Form(*est);
        w = form;
        form->show();
        return form;
    }

    // A query that gives no number counts as 0, since toInt() returns 0 for an empty QVariant.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

// Checks the editor first, so that a wrong field name or a disabled editor is reported here and
// not later as a wrong stored value. A failed ASSERT leaves only this helper.
void type(QWidget *editor, const QString &text)
{
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isEnabled());
    QTest::keyClicks(editor, text);
}

} // namespace

// Each window of the family on its table, caption and rights item; the product window's
// shortcuts open the registers by class name.
TEST(SideRegisterWindows, RegisteredByClassName)
{
    // The fixture must exist before the windows are made: CriaFormPorNome receives just a class
    // name, so no database or stock module is passed to them.
    Fixture f;
    registerCatalogueWindows();
    struct Case {
        const char *className;
        const char *objectName;
        const char *caption;
    };
    const Case cases[] = {
        {"TfrmMercadoria", "frmMercadoria", ":: Mercadorias ::"},
        {"TfrmMarcas", "frmMarcas", ":: Marcas ::"},
        {"TfrmClasses", "frmClasses", ":: Classes ::"},
        {"TfrmUnidades", "frmUnidades", ":: Unidades ::"},
        {"TfrmFabricantes", "frmFabricantes", ":: Fabricantes ::"},
        {"TfrmTipos", "frmTipos", ":: Tipos ::"},
        {"TfrmSetorBalanca", "frmSetorBalanca", ":: Setor Balança ::"},
        {"TfrmSetEstoque", "frmSetEstoque", ":: Setor Estoque ::"},
        {"TfrmClassificacaoSIF", "frmClassificacaoSIF", ":: Classificação SIF/SISP ::"},
        {"TfrmEmbalagem", "frmEmbalagem", ":: Embalagem ::"},
        {"TF_classes", "F_classes", ":: Classes ::"},
        {"TF_marcas", "F_marcas", ":: Marcas ::"},
        {"TF_unidades", "F_unidades", ":: Unidades ::"},
        {"TF_fabricante", "F_fabricante", ":: Fabricante ::"},
        {"TF_grupos", "F_grupos", ":: Mercadorias ::"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        // The caller owns the window returned by the registry; it is destroyed at the end of each
        // pass, before the next one is created.
        std::unique_ptr<QWidget> window(CriaFormPorNome(QString::fromUtf8(c.className)));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), QString::fromUtf8(c.objectName));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
    }
}

// Novo, type, Salvar: the code is the largest of every company plus one; the list comes back.
TEST(SideRegisterWindows, NewBrandGetsTheNextCodeOfTheWholeTable)
{
    Fixture f;
    // The highest code, 7, belongs to company 2, so the new brand of company 1 becomes 8. Counting
    // only within company 1 would give 3.
    f.db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES (1, 1, 'A'),"
              " (2, 7, 'B'), (1, 2, 'C')"_s);
    TfrmMarcas *w = f.open<TfrmMarcas>();
    EXPECT_EQ(w->lblUnidade->text(), u"UF_frmMarcas"_s);
    EXPECT_TRUE(w->actNovo->isVisible());
    EXPECT_EQ(w->registros().RecordCount(), 2); // the current company's rows
    w->actNovoExecute();
    // Typed in lower case and stored as "NOVA MARCA"; the comparisons in these tests rely on that
    // conversion.
    type(w->editor(u"DESCRICAO"_s), u"nova marca"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CE_MARCAS WHERE COD_EMP = 1 AND"
                          " COD_MARCAS = 8"_s)
                  .toString(),
              u"NOVA MARCA"_s);
    EXPECT_EQ(w->registros().State(), db::DatasetState::Browse);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
}

TEST(SideRegisterWindows, MissingDescriptionKeepsTheRowBeingInserted)
{
    Fixture f;
    TfrmMarcas *w = f.open<TfrmMarcas>();
    w->actNovoExecute();
    w->actSalvarExecute();
    // The whole list is compared, so this message must be the only one. The row stays in Insert
    // until Cancel drops it, and nothing has been written meanwhile.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Descrição deve ser preenchido(a) !"_s});
    EXPECT_EQ(w->registros().State(), db::DatasetState::Insert);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MARCAS"_s), 0);
    w->actCancelarExecute();
    EXPECT_EQ(w->registros().State(), db::DatasetState::Browse);
}

// A brand used by another company's product stays; a free one goes, with its audit record.
TEST(SideRegisterWindows, DeleteRefusedWhileInUseAndAuditedWhenDone)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES (1, 3, 'USADA'),"
              " (1, 4, 'LIVRE')"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, MARCA) VALUES (2, 1, 3)"_s);
    TfrmMarcas *w = f.open<TfrmMarcas>();
    ASSERT_TRUE(w->registros().Locate(u"COD_MARCAS"_s, 3));
    w->actExcluirExecute();
    // Exactly one message: the refusal comes without the question whether to delete, since no
    // answer was scripted and no other text is listed.
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{u"Marca está vinculada à um ou mais produtos. Exclusão não permitida!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MARCAS"_s), 2);

    ASSERT_TRUE(w->registros().Locate(u"COD_MARCAS"_s, 4));
    // The answer has to be queued before the call, because the deletion asks its question while it
    // runs.
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MARCAS"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR' AND"
                      " ROTINA = 'UF_frmMarcas' AND TABELA = 'CE_MARCAS'"_s),
              1);
}

TEST(SideRegisterWindows, AlteringWritesTheAuditRecord)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_TIPOS (COD_EMP, COD_TIPO, DESCRICAO) VALUES (1, 3, 'ANTIGO')"_s);
    TfrmTipos *w = f.open<TfrmTipos>();
    // There is a single row, so the cursor already stands on it and no Locate is needed.
    w->actAlterarExecute();
    auto *description = static_cast<QLineEdit *>(w->editor(u"DESCRICAO"_s));
    // The editor shows ANTIGO when altering starts; without clearing it the typed letters would be
    // added to the old text.
    description->clear();
    type(description, u"novo"_s);
    w->actSalvarExecute();
    QSqlQuery q = f.db.exec(u"SELECT USUARIO, ACAO, FLASH_ANTERIOR, FLASH_ATUAL FROM"
                            " TLOG_CADASTRO"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"ANA MARIA"_s);
    EXPECT_EQ(q.value(1).toString(), u"SALVAR"_s);
    // The earlier snapshot is compared whole and holds only the description. The later one is
    // searched for the new value, so it may hold further fields.
    EXPECT_EQ(q.value(2).toString(), u"DESCRICAO: ANTIGO|"_s);
    EXPECT_TRUE(q.value(3).toString().contains(u"DESCRICAO: NOVO|"_s));
}

// Units: the typed code of any company is a duplicate; the code is read-only while altering;
// both container flags cannot be "Sim".
TEST(SideRegisterWindows, UnitRules)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (2, 'CX',"
              " 'CAIXA')"_s);
    TfrmUnidades *w = f.open<TfrmUnidades>();
    w->actNovoExecute();
    EXPECT_FALSE(w->dbeCodigo->isReadOnly());
    // Typed as "cx" but reported as CX below, so the duplicate check meets the code in upper case,
    // even though the existing CX belongs to company 2.
    type(w->dbeCodigo, u"cx"_s);
    type(w->editor(u"DESCRICAO"_s), u"caixa"_s);

    w->findChild<QRadioButton *>(u"dbrdgVincVasilhameSim"_s)->click();
    // The first click set EXIGE_VASILHAME to "S", so this one must be refused: one message
    // appears, VASILHAME stays "N" and the radio button returns to Nao. Leaving the button on Sim
    // would show a value that the record does not have.
    w->findChild<QRadioButton *>(u"DBRadioGroup2Sim"_s)->click();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_EQ(f.boxes.last().text, u"Não é permitido selecionar os parametros EXIGE VASILHAME e"
                                   " VASILHAME de forma simultânea"_s);
    EXPECT_EQ(w->registros().FieldByName(u"EXIGE_VASILHAME"_s).AsString(), u"S"_s);
    EXPECT_EQ(w->registros().FieldByName(u"VASILHAME"_s).AsString(), u"N"_s);
    EXPECT_TRUE(w->findChild<QRadioButton *>(u"DBRadioGroup2Nao"_s)->isChecked());

    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Já existe uma unidade cadastrada com o código CX!"_s);
    EXPECT_EQ(w->registros().State(), db::DatasetState::Insert);
    // The refused save left the record in Insert, so only the code is corrected and the same
    // record is saved again.
    w->dbeCodigo->clear();
    type(w->dbeCodigo, u"fd"_s);
    w->actSalvarExecute();
    // Filtering on EXIGE_VASILHAME = 'S' shows that the flag chosen before the two refusals
    // reached the table as well.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_UNIDADES WHERE COD_EMP = 1 AND COD_UNID = 'FD'"
                      " AND EXIGE_VASILHAME = 'S'"_s),
              1);

    ASSERT_TRUE(w->registros().Locate(u"COD_UNID"_s, u"FD"_s));
    w->actAlterarExecute();
    EXPECT_TRUE(w->dbeCodigo->isReadOnly());
}

// A maker with the exclusive order on and no movement type is not saved.
TEST(SideRegisterWindows, ExclusiveMakerNeedsAMovementType)
{
    Fixture f;
    // Type 50 is marked 'S' and type 51 'E'. Only one may be offered, and the code saved at the
    // end shows that it is 50.
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES"
              " (1, 50, 'VENDA', 'S', 'S'), (1, 51, 'COMPRA', 'E', 'S')"_s);
    TfrmFabricantes *w = f.open<TfrmFabricantes>();
    EXPECT_EQ(w->dblckTipoMovExclusivo->count(), 1);
    w->actNovoExecute();
    type(w->editor(u"DESCRICAO"_s), u"acme"_s);
    static_cast<QCheckBox *>(w->editor(u"GERA_PEDIDO_EXCLUSIVO"_s))->click();
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Preencher o tipo de movimento do fabricante exclusivo!"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_FABRICANTE"_s), 0);
    w->dblckTipoMovExclusivo->setCurrentIndex(0);
    // Qt emits activated() only when a user picks an entry, not for setCurrentIndex(). The test
    // sends it by hand so that the window treats the index as a choice.
    Q_EMIT w->dblckTipoMovExclusivo->activated(0);
    w->actSalvarExecute();
    EXPECT_EQ(f.db.scalar(u"SELECT COD_TIPOMOV_EXCLUSIVO FROM CE_FABRICANTE"_s).toInt(), 50);
}

// While "Código" is checked only digits reach the search; the search lists the company's rows.
TEST(SideRegisterWindows, SearchByCodeTakesDigitsOnly)
{
    Fixture f;
    // Code 12 exists in both companies, so a search that forgot the company would find two rows.
    f.db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 12, 'FRIOS'),"
              " (1, 2, 'SECOS'), (2, 12, 'OUTRA')"_s);
    TfrmClasses *w = f.open<TfrmClasses>();
    w->rdbOpc1->setChecked(true);
    // The handler returns whether the key is accepted. It is asked directly first, and then real
    // key presses show that "a1b2" leaves "12" in the field.
    EXPECT_FALSE(w->edtTxtPesquisaKeyPress(u'a'));
    EXPECT_TRUE(w->edtTxtPesquisaKeyPress(u'1'));
    QTest::keyClicks(w->edtTxtPesquisa, u"a1b2"_s);
    EXPECT_EQ(w->edtTxtPesquisa->text(), u"12"_s);
    // The two keys below change the text to 122 and back to 12, so the search runs again now that
    // the box is unticked. Only FRIOS, code 12 of company 1, may remain.
    w->ckbPorSemelhanca->setChecked(false);
    QTest::keyClick(w->edtTxtPesquisa, Qt::Key_2);
    QTest::keyClick(w->edtTxtPesquisa, Qt::Key_Backspace);
    ASSERT_EQ(w->registros().RecordCount(), 1);
    EXPECT_EQ(w->registros().FieldByName(u"DESCRICAO"_s).AsString(), u"FRIOS"_s);
    // Called without a window because the handler is static. The percentage takes the decimal
    // comma and refuses the point.
    EXPECT_FALSE(TfrmClasses::dbedtPercAcresKeyPress(u'.'));
    EXPECT_TRUE(TfrmClasses::dbedtPercAcresKeyPress(u','));
}

// The lookup leaves its choice in the stock module's product cursor.
TEST(SideRegisterWindows, PackagingLinksTheProductChosenInTheLookup)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 10, 'ARROZ')"_s);
    f.db.exec(u"INSERT INTO CE_EMBALAGEM (COD_EMP, COD_EMB, DESCRICAO, PESO_MIN, PESO_MAX,"
              " COD_PROD) VALUES (1, 1, 'FARDO', 1, 5, 10)"_s);
    stock::Tdm_est *est = f.est.get();
    // The lookup chooses by itself: it puts the cursor tbProd on product 10 and its dialog accepts
    // itself as soon as an event loop runs. The choice travels through that cursor and not through
    // the dialog, so tbProd must be open and positioned when the dialog closes.
    registerFormClass(u"TF_tabProd"_s, [est]() -> QWidget * {
        est->tbProd.Close();
        est->tbProd.Open();
        est->tbProd.Locate(u"COD_PROD"_s, 10);
        auto *lookup = new QDialog;
        lookup->setWindowTitle(u":: Consulta de Produtos ::"_s);
        QTimer::singleShot(0, lookup, &QDialog::accept);
        return lookup;
    });
    TfrmEmbalagem *w = f.open<TfrmEmbalagem>();
    // Hands the window the module whose cursor the lookup moves. Both sides must use the same est,
    // or the window would read a product that nobody chose.
    w->setStockModule([est] { return est; });
    // The product button follows the editing state: off while browsing, on after Novo and off
    // again once the record is saved.
    EXPECT_FALSE(w->btnPesquisarProduto->isEnabled());
    w->actNovoExecute();
    EXPECT_TRUE(w->btnPesquisarProduto->isEnabled());
    type(w->editor(u"DESCRICAO"_s), u"caixa"_s);
    type(w->editor(u"PESO_MIN"_s), u"5"_s);
    type(w->editor(u"PESO_MAX"_s), u"9"_s);
    // After the click the record holds code 10 and the edit beside it shows the description ARROZ.
    w->btnPesquisarProdutoClick();
    EXPECT_EQ(w->registros().FieldByName(u"COD_PROD"_s).AsInteger(), 10);
    EXPECT_EQ(w->edtDescrProduto->text(), u"ARROZ"_s);

    // 5–9 meets 1–5 of the same product.
    w->actSalvarExecute();
    // The seeded packaging runs from 1 to 5 and the new one from 5 to 9, so sharing just the limit
    // 5 already counts as a repeat. Starting at 5,001, typed with the decimal comma, no longer
    // touches it and the save goes through as code 2.
    EXPECT_EQ(f.boxes.last().text, u"Não é possível gravar embalagem em duplicidade!"_s);
    EXPECT_EQ(w->registros().State(), db::DatasetState::Insert);
    auto *min = static_cast<QLineEdit *>(w->editor(u"PESO_MIN"_s));
    min->clear();
    type(min, u"5,001"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMBALAGEM WHERE COD_EMB = 2 AND COD_PROD = 10"_s),
              1);
    EXPECT_FALSE(w->btnPesquisarProduto->isEnabled());
}

// --- The older windows.

TEST(OlderRegisterWindows, BrandsWriteThroughWithCompanyCodesAndRefuseDuplicates)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES (1, 2, 'A'),"
              " (2, 9, 'B')"_s);
    TF_marcas *w = f.openOlder<TF_marcas>();
    // True because the window had to open the cursor itself. The goods group test shows the other
    // case, where the cursor was open before.
    EXPECT_TRUE(w->openedDataset());
    w->novoExecute();
    EXPECT_EQ(w->insertMode(), 1);
    QTest::keyClicks(w->edtDes, u"b"_s);
    w->salvarExecute();
    // Company 2 already has a brand B, and that does not stop this one. The code is company 1's
    // highest, 2, plus one; the newer window would count from company 2's 9.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_MARCAS FROM CE_MARCAS WHERE COD_EMP = 1 AND"
                          " DESCRICAO = 'B'"_s)
                  .toInt(),
              3); // the company's own numbering
    EXPECT_EQ(w->insertMode(), 0);

    w->novoExecute();
    QTest::keyClicks(w->edtDes, u"a"_s);
    w->salvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Marca já cadastrada!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::None);
    // The refusal keeps the window in insert mode with the text as typed, so the test has to
    // cancel. The three rows left are the two seeded ones and the B saved above.
    EXPECT_EQ(w->insertMode(), 1);
    w->CancelarExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MARCAS"_s), 3);
}

TEST(OlderRegisterWindows, BrandInUseIsNotDeleted)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES (1, 2, 'A')"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, MARCA) VALUES (2, 1, 2)"_s);
    TF_marcas *w = f.openOlder<TF_marcas>();
    // The table has one brand, so the cursor is on it. The product that uses it belongs to company
    // 2, and that is enough to refuse the deletion.
    w->excluirExecute();
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{u"Marca está vinculada à um ou mais produtos. Exclusão não permitida!"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MARCAS"_s), 1);
    // With the product gone the brand is free, and the same call now asks first and deletes after
    // the scripted yes.
    f.db.exec(u"DELETE FROM CE_PRODUTOS"_s);
    f.boxes.answerYes();
    w->excluirExecute();
    EXPECT_EQ(f.boxes.last().caption, u"ATENÇÃO"_s);
    EXPECT_EQ(f.boxes.last().text, u"Deseja excluir esta marca?"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MARCAS"_s), 0);
}

// A new unit keeps its typed code and is no container.
TEST(OlderRegisterWindows, NewUnitDefaultsItsContainerFlags)
{
    Fixture f;
    TF_unidades *w = f.openOlder<TF_unidades>();
    w->novoExecute();
    QTest::keyClicks(w->edtCodigo, u"kg"_s);
    QTest::keyClicks(w->edtDes, u"quilo"_s);
    w->salvarExecute();
    // The unit is looked up by the typed code in upper case: units have no generated number. The
    // two flags were not touched in the window, so their "N" comes from the defaults of a new row.
    QSqlQuery q = f.db.exec(u"SELECT COD_EMP, DESCRICAO, EXIGE_VASILHAME, VASILHAME FROM"
                            " CE_UNIDADES WHERE COD_UNID = 'KG'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), u"QUILO"_s);
    EXPECT_EQ(q.value(2).toString(), u"N"_s);
    EXPECT_EQ(q.value(3).toString(), u"N"_s);
}

TEST(OlderRegisterWindows, MakerNeedsItsPurchaseFlagAndEscCloses)
{
    Fixture f;
    TF_fabricante *w = f.openOlder<TF_fabricante>();
    w->novoExecute();
    QTest::keyClicks(w->edtDes, u"acme"_s);
    w->salvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe Hab. Compras"_s});
    // The window reacts to activated(), which setCurrentIndex() does not emit, so it is sent by
    // hand. The first entry is the one stored as "S".
    w->cmbHabCompras->setCurrentIndex(0);
    Q_EMIT w->cmbHabCompras->activated(0);
    w->salvarExecute();
    // The table was empty, so the first maker gets code 1.
    EXPECT_EQ(f.db.scalar(u"SELECT HAB_PARA_COMPRAS FROM CE_FABRICANTE WHERE COD_FABRIC = 1"_s)
                  .toString(),
              u"S"_s);
    // Esc closes the window, which schedules its own deletion. No event loop runs here, so the
    // deferred delete is delivered by hand before the pointer is checked; the cursor tbFabric must
    // be closed by then.
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.w.isNull());
    EXPECT_FALSE(f.est->tbFabric.Active());
}

// The older goods groups: the company's next code, its tax data, a new group's repeated
// description refused and a renamed one accepted; a group list the product window opened
// stays open.
TEST(OlderRegisterWindows, GoodsGroupsNumberPerCompanyAndRefuseANewDuplicate)
{
    Fixture f;
    // The fixture grants only items 1 to 4 of menu 5, so the goods group routine and its right are
    // added here, before the window opens.
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
              " PRODUTO) VALUES ('Estoques', 5, 9, 'Mercadoria', 'S', 'S', 1)"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 5, 9, 'S', 'S', 'S')"_s);
    f.db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 1, 'BEBIDAS'),"
              " (1, 3, 'LIMPEZA'), (2, 9, 'OUTRA')"_s);
    f.db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES (1, 7, 'ISENTO'),"
              " (2, 8, 'OUTRA EMPRESA')"_s);
    f.est->tbgrupos.Open(); // as the product window leaves it
    TF_grupos *w = f.openOlder<TF_grupos>();
    // False records that the cursor was already open, and this decides whether closing the window
    // may close it; the last lines of the test check that.
    EXPECT_FALSE(w->openedDataset());
    EXPECT_EQ(w->rows().RecordCount(), 2);
    EXPECT_EQ(w->dblckCodFiscal->count(), 1); // the company's fiscal texts only
    // The tax data can be edited only while a group is being inserted or altered, so the box is
    // disabled until novo is triggered.
    EXPECT_FALSE(w->grbAutoPreenchimento->isEnabled());

    w->novo->trigger();
    EXPECT_TRUE(w->grbAutoPreenchimento->isEnabled());
    QTest::keyClicks(w->edtDes, u"frios"_s);
    QTest::keyClicks(w->dbeICMS, u"18,00"_s);
    QTest::keyClicks(w->dbeCodFiscal, u"7"_s);
    // Leaving the code field makes the list beside it follow: the typed 7 selects ISENTO. The
    // handler is called directly because typing alone does not move the focus.
    w->dbeCodFiscalExit();
    EXPECT_EQ(w->dblckCodFiscal->currentText(), u"ISENTO"_s);
    w->salvar->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    QSqlQuery q = f.db.exec(u"SELECT COD_GRUPO, ICMS, COD_FISCAL FROM CE_GRUPOS"
                            " WHERE COD_EMP = 1 AND DESCRICAO = 'FRIOS'"_s);
    ASSERT_TRUE(q.next());
    // Company 1 has codes 1 and 3, so the new one is 4. The free 2 is not filled, and the 9 of
    // company 2 is not counted.
    EXPECT_EQ(q.value(0).toInt(), 4); // above the company's highest, not in its gap
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 18.0);
    EXPECT_EQ(q.value(2).toInt(), 7);
    // Releases the result set before the window goes on using the same database.
    q.finish();
    EXPECT_EQ(w->insertMode(), 0);
    // The lookup list of groups in the shared module is open after the save and already counts the
    // new one: two seeded groups plus FRIOS.
    ASSERT_TRUE(f.est->adodtsLckMercadoria.Active());
    EXPECT_EQ(f.est->adodtsLckMercadoria.RecordCount(), 3);
    tarvo::testing::expectFitsClerkScreens(w, u"TF_grupos"_s);

    w->novoExecute();
    QTest::keyClicks(w->edtDes, u"bebidas"_s);
    // Typed in lower case and still recognised as the existing BEBIDAS. The window stays in insert
    // mode, hence the cancel that follows.
    w->salvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Grupo já cadastrado!"_s});
    EXPECT_EQ(w->insertMode(), 1);
    w->CancelarExecute();

    // Renaming is not checked for repeats.
    ASSERT_TRUE(w->rows().Locate(u"COD_GRUPO"_s, 3));
    w->alterarExecute();
    // setText() replaces LIMPEZA as a whole, so no clearing is needed, and the name is given in
    // upper case already.
    w->edtDes->setText(u"BEBIDAS"_s);
    w->salvarExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_GRUPOS WHERE COD_EMP = 1 AND"
                      " DESCRICAO = 'BEBIDAS'"_s),
              2);

    // The window did not open tbgrupos, so closing it must leave the cursor active for whoever
    // did. Compare the maker window, where tbFabric is closed afterwards.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.w.isNull());
    EXPECT_TRUE(f.est->tbgrupos.Active());
}

TEST(OlderRegisterWindows, TheFirstGoodsGroupOfACompanyIsOne)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
              " PRODUTO) VALUES ('Estoques', 5, 9, 'Mercadoria', 'S', 'S', 1)"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 5, 9, 'S', 'S', 'S')"_s);
    f.db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (2, 9, 'OUTRA')"_s);
    TF_grupos *w = f.openOlder<TF_grupos>();
    // Here nothing opened tbgrupos beforehand, so the window reports that it opened the cursor
    // itself.
    EXPECT_TRUE(w->openedDataset());
    w->novoExecute();
    QTest::keyClicks(w->edtDes, u"outra"_s); // another company's description
    w->salvarExecute();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    // Company 1 has no group yet, so numbering starts at 1; the 9 of company 2 does not make it
    // 10, and its equal description is no duplicate.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_GRUPO FROM CE_GRUPOS WHERE COD_EMP = 1"_s).toInt(), 1);
    f.boxes.answerYes();
    // The cursor still stands on the group just saved, the only one of the company, so it is
    // deleted without being located again.
    w->excluirExecute();
    EXPECT_EQ(f.boxes.last().text, u"Deseja realmente excluir este registro?"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_GRUPOS WHERE COD_EMP = 1"_s), 0);
}

// Stock sectors: the third search option, the company's branches and sector kinds, and the
// description and abbreviation checks before any code.
TEST(SideRegisterWindows, StockSectorListsAndChecks)
{
    Fixture f;
    // Branch 3 and, below, sector kind 2 belong to company 2. Each list must therefore offer
    // exactly one entry.
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
              " (2, 3, 'OUTRA')"_s);
    f.db.exec(u"INSERT INTO CE_TIPO_SETORESTOQUE (COD_EMP, COD_TIPO, DESCRICAO) VALUES"
              " (1, 1, 'PICKING'), (2, 2, 'OUTRA EMPRESA')"_s);
    TfrmSetEstoque *w = f.open<TfrmSetEstoque>();
    EXPECT_FALSE(w->rdbOpc3->isHidden());
    EXPECT_EQ(w->rdbOpc3->text(), u"Abreviação"_s);
    EXPECT_EQ(w->dblckFilial->count(), 1);
    ASSERT_EQ(w->dblckTipoSetor->count(), 1);
    EXPECT_EQ(w->dblckTipoSetor->itemText(0), u"PICKING"_s);

    w->actNovoExecute();
    type(w->editor(u"DESCRICAO"_s), u"frios"_s);
    w->actSalvarExecute();
    // The description is filled in, so the check moves on to the abbreviation. It is the only
    // message although no sector kind has been chosen yet either.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Abreviação do Setor deve ser preenchido(a) !"_s});
    type(w->editor(u"SETOR_ABREV"_s), u"fri"_s);
    w->dblckTipoSetor->setCurrentIndex(0);
    // Sent by hand, since setCurrentIndex() does not emit activated(); the kind stored below is
    // the 1 of PICKING.
    Q_EMIT w->dblckTipoSetor->activated(0);
    w->actSalvarExecute();
    EXPECT_EQ(f.db.scalar(u"SELECT COD_TIPO_SETORESTOQUE FROM CE_SETORESTOQUE WHERE"
                          " SETOR_ABREV = 'FRI'"_s)
                  .toInt(),
              1);

    // Made on the stack and not through open(), so the fixture keeps tracking the sector window.
    // Being declared after f, it is destroyed before the database. It shows that the third search
    // option is hidden in a register without an abbreviation.
    TfrmMarcas other(f.db);
    EXPECT_TRUE(other.rdbOpc3->isHidden());
}

// A container unit whose products are containers of the company's products stays a container.
TEST(SideRegisterWindows, ContainerUnitInUseStaysAContainer)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME,"
              " VASILHAME) VALUES (1, 'GF', 'GARRAFEIRA', 'N', 'S')"_s);
    // Product 1 is measured in GF, and product 2 names product 1 as its container. Through that
    // link the unit GF is in use as a container.
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, UNID, COD_PROD_VASILHAME) VALUES"
              " (1, 1, 'GF', NULL), (1, 2, 'UN', 1)"_s);
    TfrmUnidades *w = f.open<TfrmUnidades>();
    w->actAlterarExecute();
    // Answering Nao would take the flag from a unit in use, so the window shows one message and
    // restores both the record's "S" and the checked button. The two must go back together, or the
    // screen would disagree with the record.
    w->findChild<QRadioButton *>(u"DBRadioGroup2Nao"_s)->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não foi possível alterar o parâmetro, pois existem"
                                           " produtos vinculados com esse vasilhame"_s});
    EXPECT_EQ(w->registros().FieldByName(u"VASILHAME"_s).AsString(), u"S"_s);
    EXPECT_TRUE(w->findChild<QRadioButton *>(u"DBRadioGroup2Sim"_s)->isChecked());
}
