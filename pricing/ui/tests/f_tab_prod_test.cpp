#include "pricing/ui/f_tab_prod.h"

#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "pricing/tests/lookup_fixture.h"
#include "pricing/ui/tab_prod_paineis.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : lookup_testing::LookupFixture {
    std::unique_ptr<stock::Tdm_est> est = std::make_unique<stock::Tdm_est>(db);
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        est.reset();
    }
};

QList<int> listed(stock::Tdm_est &est)
{
    QList<int> codes;
    if (!est.tbProd.Active())
        return codes;
    for (est.tbProd.First(); !est.tbProd.Eof(); est.tbProd.Next())
        codes.append(est.tbProd.FieldByName(u"COD_PROD"_s).AsInteger());
    return codes;
}

} // namespace

TEST(TF_tabProd, SearchesAndHandsTheChosenOneOver)
{
    Fixture f;
    ProdutoEscolhidoTabProd = true;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    EXPECT_EQ(F_tabProd, w.data());
    w->setProperty("Filial", 1);
    w->show();
    EXPECT_FALSE(ProdutoEscolhidoTabProd); // cleared when shown
    EXPECT_EQ(w->windowTitle(), u":: Consulta de Produtos ::"_s);

    w->chkSemelhanca->setChecked(true);
    w->edtPesquisa->setText(u"arroz"_s);
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({10, 11}));
    w->rdbCodigo->setChecked(true);
    w->chkSemelhanca->setChecked(false);
    w->edtPesquisa->setText(u"11"_s);
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({11}));

    QSignalSpy chosen(w.data(), &TF_tabProd::ProdutoSelecionado);
    QTest::keyClick(w->edtPesquisa, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 11);
    EXPECT_TRUE(ProdutoEscolhidoTabProd);
    EXPECT_EQ(f.est->tbProd.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ INTEGRAL"_s);
    EXPECT_EQ(F_tabProd, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// Enter on an empty result closes with the flag set and an open, empty result; no product is
// handed over.
TEST(TF_tabProd, EnterOnAnEmptyListChoosesNothing)
{
    Fixture f;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->edtPesquisa->setText(u"NADA"_s);
    w->Pesquisa();
    QSignalSpy chosen(w.data(), &TF_tabProd::ProdutoSelecionado);
    QTest::keyClick(w->edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(ProdutoEscolhidoTabProd);
    EXPECT_TRUE(f.est->tbProd.Active());
    EXPECT_TRUE(f.est->tbProd.IsEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(TF_tabProd, EscLeavesNothingChosen)
{
    Fixture f;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->chkSemelhanca->setChecked(true);
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    ASSERT_FALSE(f.est->tbProd.IsEmpty());
    QSignalSpy chosen(w.data(), &TF_tabProd::ProdutoSelecionado);
    QTest::keyClick(w->grdProdutos, Qt::Key_Escape);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(ProdutoEscolhidoTabProd);
    EXPECT_FALSE(f.est->tbProd.Active());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(TF_tabProd, ThreeDigitsWaitForTheThirdLetter)
{
    Fixture f;
    f.db.exec(u"UPDATE TPARAMETROS SET PESQ_TRES_DIGITOS = 'S' WHERE COD_EMP = 1"_s);
    if (f.db.scalar(u"SELECT COUNT(*) FROM TPARAMETROS WHERE COD_EMP = 1"_s).toInt() == 0)
        f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, PESQ_TRES_DIGITOS) VALUES (1, 'S')"_s);
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->chkSemelhanca->setChecked(true);
    w->show();
    ASSERT_TRUE(w->parametros().tresDigitos);
    // Shown with nothing typed yet: every product (likeness on an empty text).
    const QList<int> all{10, 11, 12, 13, 14};
    ASSERT_EQ(listed(*f.est), all);
    QTest::keyClicks(w->edtPesquisa, u"AR"_s);
    EXPECT_EQ(listed(*f.est), all) << "two letters must not search";
    QTest::keyClicks(w->edtPesquisa, u"R"_s);
    EXPECT_EQ(listed(*f.est), QList<int>({10, 11}));
    // Backspace back to one letter searches again ("A": every product with an A).
    QTest::keyClick(w->edtPesquisa, Qt::Key_Backspace);
    QTest::keyClick(w->edtPesquisa, Qt::Key_Backspace);
    EXPECT_EQ(w->edtPesquisa->text(), u"A"_s);
    EXPECT_EQ(listed(*f.est), QList<int>({10, 11, 12, 13}));
    delete w.data();
}

TEST(TF_tabProd, SimilarAndDirectMatchListedOnce)
{
    Fixture f;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->chkSimilaridade->setChecked(true);
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({10, 14}));
    delete w.data();
}

TEST(TF_tabProd, EmptyEditRepeatsTheLastSearch)
{
    Fixture f;
    UltimaPesquisaTabProd = u"FEIJ"_s;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->chkSemelhanca->setChecked(true);
    w->show();
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({13}));
    EXPECT_EQ(UltimaPesquisaTabProd, u"FEIJ"_s);
    delete w.data();
}

TEST(TF_tabProd, PanelsFollowTheProduct)
{
    Fixture f;
    tarvo::testing::ScriptedMessages boxes;
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES "
              "(1, 7, 'ESTOQUES', 1, 15)"_s);
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES "
              "(1, 1, 'VENDA', 'S', 'S'), (1, 2, 'BONIF', 'S', 'S'), (1, 3, 'TROCA', 'S', 'S')"_s);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    f.db.exec(u"INSERT INTO CE_PRODUTOS_IMAGENS (COD_EMP, COD_PROD, COD_IMAGEM, IMAGEM) VALUES "
              "(1, 10, 1, ?)"_s,
              {jpeg});
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    EXPECT_FALSE(w->pgcPrincipal->isTabVisible(1)); // EXIBE_LSTPRECO_CONSPROD not "S"
    EXPECT_TRUE(w->pgcPrincipal->isTabVisible(2));
    EXPECT_EQ(w->paineis->cbxTipoMovto->checkedData(), QVariantList({1, 2}));
    EXPECT_FALSE(w->paineis->cbxMix->isVisible()); // no order open
    EXPECT_FALSE(w->paineis->grdEstoqueFiliais->isVisible());
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    EXPECT_FALSE(w->paineis->imgProduto->pixmap().isNull());
    w->paineis->btnExpande->click();
    EXPECT_TRUE(w->paineis->grdEstoqueFiliais->isVisible());
    EXPECT_EQ(w->paineis->btnExpande->text(), u"-"_s);

    w->paineis->cbxTipoMovto->unselectAll();
    w->pgcPrincipal->setCurrentIndex(2);
    EXPECT_EQ(boxes.texts(), QStringList{u"Informar Tipo de Movimento."_s});
    EXPECT_EQ(w->paineis->grdMeses->model()->rowCount(), 0);

    w->pgcPrincipal->setCurrentIndex(4);
    EXPECT_EQ(w->paineis->trvMix->topLevelItemCount(), 0);
    delete w.data();
}

TEST(TF_tabProd, Picture)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES "
              "(1, 7, 'VENDAS', 1, 7), (1, 7, 'ESTOQUES', 1, 15)"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 3.2, VR_VENDA = 4.99, OBS = 'Pacote 5 kg', "
              "FATORUN = 'FD', FATOR = 6, PE_UNID = 'CX', PE_QTD = 12 WHERE COD_EMP = 1"_s);
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
              " (1, 2, 'FILIAL NORTE')"_s);
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, QTD_EMPENHO)"
              " VALUES (1, 1, 10, 120, 5), (1, 2, 10, 30, 0)"_s);
    f.db.exec(u"INSERT INTO CE_EMPENHO (COD_EMP, COD_DIV) VALUES (1, 1)"_s);
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->resize(1280, 720);
    w->edtPesquisa->setText(u"A"_s);
    w->Pesquisa();
    w->paineis->btnExpande->click();
    w->resize(1280, 720);
    f.est->tbProd.Locate(u"COD_PROD"_s, 10);
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(1280, 720));
    EXPECT_TRUE(
        shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(u"f_tab_prod.png"_s)));
    delete w.data();
}
