#include "purchasing/ui/frm_grid_analises_produtos.h"
#include "purchasing/ui/frm_detalhes_analises_produtos.h"

#include "framework/report/ui/pivot_grid.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/xlsx_reader.h"
#include "framework/ui/form_registry.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/purchasing_windows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QTableWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// User 1 ANA is the analyses administrator; 2 BRUNO is not. Products 10 ARROZ (active) and
// 11 SABAO (inactive), both of maker CAMIL.
struct Centro {
    tarvo::purchasing::testing::PurchasingFixture f;
    tarvo::testing::ScriptedMessages boxes;
    QMdiArea area;
    QPointer<TfrmGridAnalisesProdutos> w;

    Centro()
    {
        db::TRyApplicationContext::SetConnections(&f.db);
        f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES "
                  "(1, 2, 'BRUNO', 'S')"_s);
        f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, PRODUTO) VALUES "
                  "('Estoques', 12, 2, 'Administrador Análises', 1)"_s);
        f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) "
                  "VALUES (1, 1, 'Estoques', 12, 2)"_s);
        f.db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES "
                  "(1, 1, 'CAMIL')"_s);
        f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, "
                  "FABRICANTE, VR_VENDA) VALUES (1, 10, 'ARROZ', 'FD', 'S', 1, 20.5), "
                  "(1, 11, 'SABAO', 'UN', 'N', 1, 2)"_s);
        area.resize(1280, 720);
        area.show();
    }
    ~Centro()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    void abre(int usuario = 1)
    {
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = usuario;
        user.name = usuario == 1 ? u"ANA SOUZA"_s : u"BRUNO"_s;
        db::TRyApplicationContext::SetUserData(user);
        w = new TfrmGridAnalisesProdutos(f.db);
        area.addSubWindow(w)->show();
    }
    void arranja()
    {
        report::PivotModel &m = w->grid()->model();
        m.place(u"cxdbpvgrdFabricante"_s, report::PivotArea::Row, 0);
        m.place(u"cxdbpvgrdDescricao"_s, report::PivotArea::Row, 1);
        m.place(u"cxdbpvgrdComVrVenda"_s, report::PivotArea::Data, 1);
        w->grid()->refresh();
    }
    // Adds the arrangement on screen as "GIRO", shared with BRUNO.
    void adiciona()
    {
        w->executaAdicionar = [](TfrmAdicionarAnaliseProdutos &d) {
            d.edtDescricao->setText(u"giro"_s);
            d.lstDisponiveis->setCurrentRow(0);
            d.move(d.lstDisponiveis, d.lstSelecionados, false);
            d.actAdicionarExecute();
            return true;
        };
        boxes.answerYes();
        w->cxbtnAdicionarAnaliseClick();
    }
};

} // namespace

TEST(ProductAnalysesCentre, AdministratorStartsANewAnalysisAndTheWindowFits)
{
    Centro c;
    registerPurchasingWindows();
    EXPECT_NE(dynamic_cast<TfrmGridAnalisesProdutos *>(CriaFormPorNome(u"TfrmGridAnalisesProdutos"_s)),
              nullptr);
    c.abre();
    EXPECT_EQ(c.w->windowTitle(), u":: Central do Produto ::"_s);
    EXPECT_EQ(c.w->AdministradorAnalises, u"S"_s);
    EXPECT_EQ(c.w->AnaliseNova, u"S"_s);
    EXPECT_TRUE(c.w->cxbtnNovaAnalise->isVisible());
    ASSERT_TRUE(c.w->chooser);
    EXPECT_TRUE(c.w->chooser->isVisible());
    EXPECT_EQ(c.w->cxbtnControleCampos->text(), u"Ocultar Campos"_s);
    c.w->cxbtnControleCamposClick();
    EXPECT_EQ(c.w->cxbtnControleCampos->text(), u"Mostrar Campos"_s);
    tarvo::testing::expectFitsClerkScreens(c.w, u"TfrmGridAnalisesProdutos"_s);
}

// Help and close are the template's own, once each on the bottom bar; its "Fechar" closes the
// centre.
TEST(ProductAnalysesCentre, HelpAndCloseShowOnceAndCloseCloses)
{
    Centro c;
    c.abre();
    for (const QString &texto : {u"Ajuda"_s, u"Fechar"_s}) {
        QList<QAbstractButton *> vistos;
        for (QAbstractButton *b : c.w->findChildren<QAbstractButton *>())
            // The field chooser is a window of its own, with its own "Fechar".
            if (b->window() == c.w->window() && b->isVisible() &&
                b->text().remove(u'&') == texto)
                vistos << b;
        EXPECT_EQ(vistos.size(), 1) << texto.toStdString();
    }
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(c.w->parentWidget());
    ASSERT_TRUE(sub);
    c.w->actFechar->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!c.w || !c.w->isVisible());
}

TEST(ProductAnalysesCentre, AddedAnalysisIsSharedAndAppliedWithItsFilters)
{
    Centro c;
    c.abre();
    c.arranja();
    c.w->cxrdgrpSituacao->button(2)->setChecked(true);
    c.adiciona();
    EXPECT_EQ(c.boxes.texts().last(), u"Análise adicionada com sucesso!"_s);
    EXPECT_EQ(c.w->AnaliseNova, u"N"_s);
    ASSERT_EQ(c.w->analises().size(), 1);
    EXPECT_EQ(c.w->analises()[0].descricao, u"GIRO"_s);

    // A second add of the same arrangement is refused.
    c.boxes.clear();
    c.w->cxbtnAdicionarAnaliseClick();
    EXPECT_TRUE(c.boxes.last().text.startsWith(u"Análise já está adicionada!"_s));
    delete c.w.data();

    // BRUNO sees it, without the administrator's buttons; its stored situation 2 runs with "T".
    c.abre(2);
    EXPECT_EQ(c.w->AdministradorAnalises, u"N"_s);
    EXPECT_FALSE(c.w->cxbtnNovaAnalise->isVisible());
    ASSERT_EQ(c.w->dxdbtreevwAnalisesSalvas->count(), 1);
    EXPECT_TRUE(c.w->cxrdgrpSituacao->button(2)->isChecked());
    const report::PivotField *fab = c.w->grid()->model().field(u"cxdbpvgrdFabricante"_s);
    EXPECT_EQ(fab->area, report::PivotArea::Row);
    EXPECT_TRUE(fab->visible);
    EXPECT_EQ(c.w->cxcbbOrdenarCampo->currentText(), u"PRIN-Fabricante"_s);
    c.w->cxbtnAtualizarClick();
    EXPECT_EQ(c.w->grid()->rows().size(), 2);
    EXPECT_EQ(c.w->grid()->rowCount(), 2);

    // "Decrescente" sorts the first row field.
    c.w->cxcbbOrdenarCampo->clear();
    c.w->cxcbbOrdenarCampo->addItem(u"Descrição"_s);
    c.w->cxcbbOrdem->setCurrentText(u"Decrescente"_s);
    c.w->OrdenaCampo();
    EXPECT_EQ(c.w->grid()->item(0, 1)->text(), u"SABAO"_s);
}

TEST(ProductAnalysesCentre, ExportNeedsRowsAndWritesAWorkbook)
{
    Centro c;
    c.abre();
    c.w->cxbtnExportarClick();
    EXPECT_EQ(c.boxes.texts(), QStringList{u"Não há dados a serem exportados!"_s});

    QTemporaryDir pasta;
    c.arranja();
    c.w->cxbtnAtualizarClick();
    c.w->escolheArquivoExportacao = [&] { return pasta.filePath(u"giro.xls"_s); };
    c.boxes.clear();
    c.boxes.answerYes();
    c.w->cxbtnExportarClick();
    const QString arquivo = pasta.filePath(u"giro.xlsx"_s);
    ASSERT_TRUE(QFile::exists(arquivo));
    const tarvo::testing::PlanilhaLida p = tarvo::testing::LePlanilha(arquivo);
    EXPECT_TRUE(p.celulas.contains(u"A2\tCAMIL"_s));

    // Mail without settings: the workbook is written, nothing is sent.
    c.w->executaEmail = [&](TfrmEnvGridProdutosEmail &d) {
        d.arquivo = pasta.filePath(u"Relatorios_Produtos/Analise_Produtos.xlsx"_s);
        d.edtDestinatario->setText(u"compras@bompreco.com.br"_s);
        c.boxes.clear();
        d.btnEnviarClick();
        EXPECT_EQ(c.boxes.texts(),
                  QStringList{u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s});
        EXPECT_EQ(d.lblStatus->text(), u"E-mail não enviado!!"_s);
        EXPECT_TRUE(QFile::exists(d.arquivo));
    };
    c.w->cxbtnEnviarEmailClick();
}

TEST(ProductAnalysesCentre, RegisterInactivatesAndTheCentreReloads)
{
    Centro c;
    c.abre();
    c.arranja();
    c.adiciona();
    ASSERT_EQ(c.w->analises().size(), 1);
    c.f.db.exec(u"INSERT INTO CE_ANALISES_PRODUTOS (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) "
                "VALUES (2, 50, 'DA OUTRA', 'S')"_s);
    c.w->executaDetalhes = [&](TfrmDetalhesAnalisesProdutos &r) {
        r.show();
        EXPECT_EQ(r.windowTitle(), u":: Análises de Produtos ::"_s);
        EXPECT_FALSE(r.actNovo->isEnabled());
        EXPECT_FALSE(r.actExcluir->isVisible());
        // The company's analyses only.
        ASSERT_EQ(r.dbgAnalises->rowCount(), 1);
        EXPECT_EQ(r.dbgAnalises->item(0, 1)->text(), u"GIRO"_s);
        EXPECT_EQ(r.lstSelecionados->count(), 2);
        tarvo::testing::expectFitsClerkScreens(&r, u"TfrmDetalhesAnalisesProdutos"_s);
        r.actAlterarExecute();
        r.ckbAtivo->setChecked(false);
        r.move(r.lstSelecionados, r.lstDisponiveis, true);
        r.actSalvarExecute();
        EXPECT_FALSE(r.editando());
        EXPECT_EQ(r.dbgAnalises->item(0, 2)->text(), u"N"_s);
        EXPECT_EQ(r.dbgAnalises->item(0, 8)->text(), u"ANA SOUZA"_s);
    };
    c.w->cxbtnDetalhesAnalisesClick();
    EXPECT_TRUE(c.w->analises().isEmpty());
    EXPECT_EQ(c.w->AnaliseNova, u"S"_s);
}

// The bar names the company on its first panel and the user once, on the template's own panel,
// when the centre opens and after an analysis runs.
TEST(ProductAnalysesCentre, TheStatusBarNamesTheUserOnce)
{
    Centro c;
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    company.tradeName = u"DISTRIBUIDORA MODELO"_s;
    db::TRyApplicationContext::SetCompanyData(company);
    c.abre();
    const auto barra = [&] {
        QStringList textos;
        for (const QLabel *l : c.w->stbPrincipal->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                textos << l->text();
        return textos.join(u" | "_s);
    };
    for (const char *momento : {"aberta", "pesquisada"}) {
        SCOPED_TRACE(momento);
        if (QByteArrayView(momento) == "pesquisada")
            c.w->cxbtnAtualizarClick();
        EXPECT_EQ(c.w->stbPainel0->text(), u"DISTRIBUIDORA MODELO"_s);
        EXPECT_EQ(barra().count(u"ANA SOUZA"_s), 1) << barra().toStdString();
        EXPECT_TRUE(barra().contains(u"Usuário: ANA SOUZA"_s)) << barra().toStdString();
    }
}
