/*
 * Takes four register windows, for suppliers, stock commitment by branch, similar products and
 * sector types, from a new record through their refusals to the saved rows. The fixture publishes
 * the database to the application context, owns the windows opened through it, and collects
 * message texts and previewed documents for the tests to read. A typical test fills the widgets,
 * triggers the save, checks the refusal, corrects the input and saves again. Several seeded rows
 * belong to company 2, so that the tests can tell which lookups are limited to the current
 * company.
 */
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_cad_prods_similares.h"
#include "purchasing/ui/frm_empenho_filial.h"
#include "purchasing/ui/frm_tipo_setor_estoque.h"
#include "purchasing/ui/purchasing_windows.h"
#include "purchasing/ui/tf_cadforn.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The purchasing fixture (company 1, user 1, supplier 10, payment terms 3 to 5) with the
// register rights of user 1, two cities, three branches and a supplier of company 2.
struct RegisterWindows : ::testing::Test {
    purchasing::testing::PurchasingFixture f;
    db::Database &db = f.db;
    ScriptedMessages boxes;
    // Windows handed to open are deleted from here by the destructor. An entry turns null when its
    // window is already gone, and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    std::vector<report::Document> previews;

    RegisterWindows()
    {
        // Adds a routine to the menu and gives user 1 all three rights on it. Both inserts take
        // the same system, menu and item, which is what ties the right to the routine.
        const auto direito = [this](const char *sistema, int menu, int item, const char *rotina) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES (?, ?, ?, ?, 'S', 'S', 1)"_s,
                    {QString::fromUtf8(sistema), menu, item, QString::fromUtf8(rotina)});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, ?, ?, ?, 'S', 'S', 'S')"_s,
                    {QString::fromUtf8(sistema), menu, item});
        };
        direito("Principal", 1, 4, "Fornecedores");
        direito("Estoques", 1, 21, "Tipo Setor Estoque");
        direito("Estoques", 1, 22, "Produtos Similares");
        direito("Estoques", 7, 3, "Empenho por Filial");
        // City 6 has no state and serves the refusal for a missing UF; city 5 is its valid
        // counterpart.
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'SAO PAULO', 'SP'), (1, 6, 'SEM ESTADO', NULL), (2, 7, 'OUTRA', 'RJ')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE'), (1, 3, 'FILIAL SUL')"_s);
        // This supplier must stay out of company 1's list and print, yet its code 40 pushes the
        // next new code to 41. It also carries the CNPJ typed later, so the first valid save shows
        // that a match in another company raises no warning.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ) VALUES"
                " (2, 40, 'OUTRA EMPRESA', '11222333000181')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        // Collects a copy of each previewed document for the tests to inspect. The lambda holds
        // this, so the destructor has to remove the hook before the fixture is gone.
        report::setPreviewHook(
            [this](const report::Document &doc, const QString &) { previews.push_back(doc); });
    }
    ~RegisterWindows() override
    {
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        // Widgets released with deleteLater wait for an event loop that does not run here.
        // Delivering those events now destroys them while the hook and the connection are still in
        // place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPreviewHook({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Takes over ownership of the window and returns the same pointer, so a test can create, show
    // and keep it in one statement.
    template <typename W> W *open(W *w)
    {
        windows << w;
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    // Picks by the code stored as item data, not by the displayed text. The activated signal is
    // emitted by hand because setCurrentIndex does not send it.
    static void escolhe(QComboBox *lista, int valor)
    {
        const int i = lista->findData(valor);
        ASSERT_GE(i, 0) << valor;
        lista->setCurrentIndex(i);
        Q_EMIT lista->activated(i);
    }
};

TEST_F(RegisterWindows, RegisteredByClassNameAndFitTheClerksScreens)
{
    registerPurchasingWindows();
    for (const auto &[classe, titulo] :
         {std::pair{u"TfrmTipoSetorEstoque"_s, u":: Tipo Setor Estoque ::"_s},
          std::pair{u"TfrmCadProdsSimilares"_s, u":: Produtos Similares ::"_s},
          std::pair{u"TfrmEmpenhoFilial"_s, u":: Empenho por Filial ::"_s},
          std::pair{u"TF_cadforn"_s, u":: Fornecedores ::"_s}}) {
        QPointer<QWidget> w(CriaFormPorNome(classe));
        ASSERT_NE(w, nullptr) << classe.toStdString();
        EXPECT_EQ(w->windowTitle(), titulo);
        w->show();
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(w, classe);
        delete w.data();
    }
    // Opening the four windows must not raise a message, whether from a missing right or from a
    // failed load.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Suppliers: the dates of a new and an altered supplier, the city's state, a wrong CNPJ
// refused by Ctrl+S, the same CNPJ saved after the warning, and the list print.
TEST_F(RegisterWindows, SupplierRegisterSavesThroughItsChecks)
{
    TF_cadforn *w = open(new TF_cadforn(db, nullptr));
    EXPECT_EQ(w->fornecedores().RecordCount(), 1); // the company's suppliers only
    ASSERT_TRUE(w->Novo->isEnabled());
    w->Novo->trigger();
    // A new record shows the year with two digits, while the alteration further down shows
    // 18/12/2026 with four. Both come from the same fixed day.
    EXPECT_EQ(w->dbdtcadastro->text(), u"18/12/26"_s);
    EXPECT_EQ(w->dbdtalteracao->text(), u"18/12/26"_s);
    // The texts are typed in lower case and read back from the table in capitals, so the
    // conversion is part of what is checked.
    QTest::keyClicks(w->dbrazao, u"norte distribuidora"_s);
    QTest::keyClicks(w->dbfantasia, u"norte"_s);
    // The final digit is wrong on purpose. For the base 112223330001 the first weighted sum is
    // 102, remainder 3 by 11, giving 8; the second is 120, remainder 10, giving 1. The valid
    // ending is therefore 81, not 80.
    QTest::keyClicks(w->dbcnpj, u"11222333000180"_s);
    QTest::keyClicks(w->dbie, u"isento"_s);
    QTest::keyClicks(w->dbendereco, u"rua a"_s);
    escolhe(w->dblkuCid, 5);
    EXPECT_EQ(w->dbuf->text(), u"SP"_s);
    escolhe(w->dblkuCpg, 3);
    QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(boxes.texts(), QStringList{u"CNPJ invalido"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TFORNECEDOR WHERE COD_EMP = 1"_s), 1);
    // A refused save keeps the insertion open with its fields, so correcting the CNPJ alone is
    // enough below.
    EXPECT_TRUE(w->inserindo());

    w->dbcnpj->clear();
    QTest::keyClicks(w->dbcnpj, u"11222333000181"_s);
    // Runs the exit handler without a focus change. It marks the supplier as a legal entity, and
    // the J found in PESSOA after the save comes from that choice.
    w->dbcnpjExit();
    EXPECT_TRUE(w->rdbJuridica->isChecked());
    w->Salvar->trigger();
    // Still the one message from the wrong CNPJ: the valid number brought no warning, although
    // company 2 has a supplier with it.
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    QSqlQuery q = db.exec(u"SELECT COD_FORN, PESSOA, RAZAO_SOCIAL, UF, CPG FROM TFORNECEDOR"
                          " WHERE COD_EMP = 1 AND CNPJ = '11222333000181'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 41); // above company 2's supplier 40
    EXPECT_EQ(q.value(1).toString(), u"J"_s);
    EXPECT_EQ(q.value(2).toString(), u"NORTE DISTRIBUIDORA"_s);
    EXPECT_EQ(q.value(3).toString(), u"SP"_s);
    EXPECT_EQ(q.value(4).toInt(), 3);
    // Closes the result set before the window goes on working through the same connection.
    q.finish();
    EXPECT_FALSE(w->inserindo());
    EXPECT_EQ(w->fornecedores().FieldByName(u"COD_FORN"_s).AsInteger(), 41);

    w->Alterar->trigger();
    EXPECT_EQ(w->dbdtalteracao->text(), u"18/12/2026"_s);
    w->Cancelar->trigger();

    // A second supplier of the same CNPJ, in a city without state, then in one with it.
    w->Novo->trigger();
    QTest::keyClicks(w->dbrazao, u"norte filial"_s);
    QTest::keyClicks(w->dbfantasia, u"norte 2"_s);
    QTest::keyClicks(w->dbcnpj, u"11222333000181"_s);
    QTest::keyClicks(w->dbie, u"isento"_s);
    QTest::keyClicks(w->dbendereco, u"rua b"_s);
    escolhe(w->dblkuCid, 6);
    escolhe(w->dblkuCpg, 3);
    w->Salvar->trigger();
    // The missing state stops the save. Choosing city 5 supplies it, and the same record then goes
    // through with nothing retyped.
    EXPECT_EQ(boxes.texts().last(), u"É necessário cadastrar o UF desta cidade"_s);
    escolhe(w->dblkuCid, 5);
    w->Salvar->trigger();
    // This message informs but does not block: the count below finds two suppliers with the
    // number.
    EXPECT_EQ(boxes.texts().last(), u"Encontrado fornecedor com o mesmo CNPJ - Verifique: \n"
                                    "Fornecedor :41 NORTE DISTRIBUIDORA"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TFORNECEDOR WHERE COD_EMP = 1"
                      " AND CNPJ = '11222333000181'"_s),
              2);

    w->Imprimir->trigger();
    ASSERT_EQ(previews.size(), 1u);
    const QString dump = report::dumpPages(previews.front());
    // Supplier 10 of the fixture and the two saved above make 3; company 2's supplier is left out.
    EXPECT_TRUE(dump.contains(u"text Total de Registros 3"_s)) << dump.toStdString();
    EXPECT_FALSE(dump.contains(u"OUTRA EMPRESA"_s));
}

// Commitment: a repeated stock branch refused and the former branch back on Cancelar, a second
// header for a branch refused, and the header and its branches written together.
TEST_F(RegisterWindows, CommitmentKeepsItsBranchListUntilTheHeaderIsSaved)
{
    // Branch 1 already has a header, so a new one for it must be refused later.
    db.exec(u"INSERT INTO CE_EMPENHO (COD_EMP, COD_DIV, USUARIO_CAD) VALUES (1, 1, 'JOSE')"_s);
    db.exec(u"INSERT INTO CE_EMPENHO_FILIAL (COD_EMP, COD_DIV, COD_DIV_ORIGEM) VALUES"
            " (1, 1, 2)"_s);
    TfrmEmpenhoFilial *w = open(new TfrmEmpenhoFilial(db));
    EXPECT_EQ(w->empenhos().RecordCount(), 1);
    EXPECT_FALSE(w->cxbtnAdicionar->isEnabled());

    w->actNovo->trigger();
    ASSERT_EQ(w->empenhos().State(), db::DatasetState::Insert);
    EXPECT_EQ(w->dblckFilial->currentData().toInt(), 1); // the first branch
    w->cxbtnAdicionar->click();
    // Adicionar puts a provisional row into the list at once, holding the first branch, before
    // anything is confirmed. Choosing 2 and saving the row turns the list from 1 into 2.
    EXPECT_EQ(w->origens(), QList<int>{1});
    escolhe(w->dblckFilialOrigem, 2);
    w->cxbtnSalvar->click();
    EXPECT_EQ(w->modoLista(), TfrmEmpenhoFilial::ModoLista::Navegando);
    w->cxbtnAdicionar->click();
    escolhe(w->dblckFilialOrigem, 2);
    w->cxbtnSalvar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Filial já cadastrada!"_s});
    // The refused row stays open in adding mode, which in turn blocks the main save just below.
    EXPECT_EQ(w->modoLista(), TfrmEmpenhoFilial::ModoLista::Adicionando);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts().last(), u"Salve ou cancele o registro de cadastro de filiais antes"
                                    " de salvar o cadastro principal!"_s);
    // Cancelling drops the provisional second row, so the list falls back to the single confirmed
    // branch 2.
    w->cxbtnCancelar->click();
    EXPECT_EQ(w->origens(), QList<int>{2});

    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts().last(),
              u"Cadastro de Empenho por Filial já existente para a filial selecionada!"_s);
    // Changing the header's branch from 1 to 3 removes the clash. The save then writes the second
    // header and its origin row together.
    escolhe(w->dblckFilial, 3);
    w->actSalvar->trigger();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO WHERE COD_EMP = 1"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_EMPENHO_FILIAL WHERE COD_DIV = 3"
                      " AND COD_DIV_ORIGEM = 2"_s),
              1);

    // Editing a row into a repeated branch keeps its former branch.
    ASSERT_TRUE(w->empenhos().Locate(u"COD_DIV"_s, 3));
    w->actAlterar->trigger();
    ASSERT_EQ(w->origens(), QList<int>{2});
    w->cxbtnAdicionar->click();
    escolhe(w->dblckFilialOrigem, 1);
    w->cxbtnSalvar->click();
    // Editar opens the row just added, branch 1. Changing it to 2 repeats the first row, so it is
    // refused and the list still reads 2, 1.
    w->cxbtnEditar->click();
    escolhe(w->dblckFilialOrigem, 2);
    w->cxbtnSalvar->click();
    EXPECT_EQ(boxes.texts().last(), u"Filial já cadastrada!"_s);
    EXPECT_EQ(w->origens(), (QList<int>{2, 1}));
    // The row edit has to be closed before the header can be saved, since an open row makes
    // actSalvar refuse.
    w->cxbtnCancelar->click();
    // Removing the first branch and saving deletes it with the header's change.
    w->grdFiliais->setCurrentCell(0, 0);
    w->cxbtnRemover->click();
    w->actSalvar->trigger();
    QSqlQuery q = db.exec(u"SELECT COD_DIV_ORIGEM FROM CE_EMPENHO_FILIAL WHERE COD_EMP = 1"
                          " AND COD_DIV = 3"_s);
    // Row 0 was branch 2, so after the save branch 1 must be the one origin left for header 3.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_FALSE(q.next());
}

TEST_F(RegisterWindows, SimilarProductsRefuseAProductOfAnotherPricingGroup)
{
    for (int produto : {1, 2, 3})
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, ?, ?)"_s,
                {produto, u"PRODUTO %1"_s.arg(produto)});
    db.exec(u"INSERT INTO CE_SIMILARIDADE_MESTRE (COD_EMP, COD_SIMIL, DESCRICAO, TIPO) VALUES"
            " (1, 7, 'SABOES', '0')"_s);
    // Product 3 is already in group 7, whose TIPO 0 is the kind the refusal below calls pricing.
    // That makes it unusable for another group of this kind.
    db.exec(u"INSERT INTO CE_SIMILARIDADE_ITEM (COD_EMP, COD_SIMIL, COD_PROD) VALUES (1, 7, 3)"_s);
    TfrmCadProdsSimilares *w = open(new TfrmCadProdsSimilares(db));
    EXPECT_EQ(w->grupos().RecordCount(), 1);
    EXPECT_FALSE(w->grbProduto->isEnabled());
    w->actNovo->trigger();
    ASSERT_TRUE(w->grbProduto->isEnabled());
    QTest::keyClicks(w->edtDescricao, u"detergentes"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Adicione ao menos um produto ao grupo de Similaridade!"_s});
    QTest::keyClicks(w->edtCodProd, u"3"_s);
    w->btnIncluir->click();
    EXPECT_EQ(boxes.texts().last(),
              u"Produto já adicionado a outra similaridade do tipo precificação!"_s);
    // Replaces whatever the refused attempt left in the edit, where typed keys would be added to
    // it.
    w->edtCodProd->setText(u"1"_s);
    w->btnIncluir->click();
    w->edtCodProd->setText(u"1"_s);
    w->btnIncluir->click();
    EXPECT_EQ(boxes.texts().last(), u"Produto já adicionado!"_s);
    // Of three attempts one product was accepted: 3 belongs to another group, and the second 1
    // repeats the first.
    ASSERT_EQ(w->itens().size(), 1);
    EXPECT_EQ(w->grdItens->item(0, 0)->text(), u"PRODUTO 1"_s);
    w->actSalvar->trigger();
    // The highest group code was 7, so the new group gets 8, with its description stored in
    // capitals.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_MESTRE WHERE COD_EMP = 1"
                      " AND DESCRICAO = 'DETERGENTES' AND COD_SIMIL = 8"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_SIMILARIDADE_ITEM WHERE COD_SIMIL = 8"
                      " AND COD_PROD = 1 AND NOME_USER_INCLUSAO = 'ANA SOUZA'"_s),
              1);
    EXPECT_EQ(w->grupos().RecordCount(), 2);
}

TEST_F(RegisterWindows, SectorTypesSearchByCodeOnlyTakesDigits)
{
    // Type 9 belongs to company 2: it is not listed, but it counts for numbering, so the new type
    // below gets 10 and not 4.
    db.exec(u"INSERT INTO CE_TIPO_SETORESTOQUE (COD_EMP, COD_TIPO, DESCRICAO) VALUES"
            " (1, 3, 'PICKING'), (2, 9, 'OUTRA')"_s);
    TfrmTipoSetorEstoque *w = open(new TfrmTipoSetorEstoque(db));
    EXPECT_EQ(w->tipos().RecordCount(), 1);
    EXPECT_TRUE(w->rdbOpc3->isHidden());
    w->rdbOpc2->click();
    // With the search by code chosen, the letters a and b are rejected as they are typed and the
    // digit 3 remains.
    QTest::keyClicks(w->edtTxtPesquisa, u"a3b"_s);
    EXPECT_EQ(w->edtTxtPesquisa->text(), u"3"_s);

    w->actNovo->trigger();
    ASSERT_EQ(w->tipos().State(), db::DatasetState::Insert);
    // Three blanks are refused like an empty description. The later lookup for exactly PULMAO
    // shows that they do not end up in front of the stored name.
    QTest::keyClicks(w->edtDescricao, u"   "_s);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Descrição do tipo de setor deve ser preenchido(a) !"_s});
    QTest::keyClicks(w->edtDescricao, u"pulmao"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(db.scalar(u"SELECT COD_TIPO FROM CE_TIPO_SETORESTOQUE WHERE DESCRICAO = 'PULMAO'"_s)
                  .toInt(),
              10);
    EXPECT_EQ(w->tipos().State(), db::DatasetState::Browse);
}

} // namespace
