#include "framework/report/page_model.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_cadastro_compras.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The purchasing routines granted to user 1 of company 1, and a product bought in boxes of 12.
struct Windows : tarvo::purchasing::testing::PurchasingFixture {
    ScriptedMessages boxes;
    QPointer<QWidget> w;

    Windows()
    {
        for (const auto &[menu, item] : QList<QPair<int, int>>{{1, 1}, {1, 2}, {4, 1}}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Compras', ?, ?, ?, 'S', 'S', 1)"_s,
                    {menu, item, u"Compras %1 %2"_s.arg(menu).arg(item)});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Compras', ?, ?, 'S', 'S', 'S')"_s,
                    {menu, item});
        }
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATORUN, FATOR, "
                "VR_COMPRA, INC_ICM) VALUES (1, 7, 'ARROZ 5KG', 'UN', 'CX', 12, 10, 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CPG, ATIVO) VALUES "
                "(1, 11, 'INATIVO', 3, 'N')"_s);
        db::TRyApplicationContext::SetConnections(&db);
    }
    ~Windows()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    template <typename Form> Form *open()
    {
        auto *form = new Form(db, nullptr);
        w = form;
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
        Q_EMIT edit->editingFinished();
    }
};

TEST(PurchasingWindows, RegisteredByClassNameWithTheirCaptions)
{
    Windows f;
    registerPurchasingWindows();
    for (const auto &[classe, titulo] :
         QList<QPair<QString, QString>>{{u"TfrmComprador"_s, u":: Compradores ::"_s},
                                        {u"TfrmAutorizador"_s, u":: Autorizadores ::"_s},
                                        {u"TfrmPed_Compra"_s, u":: Pedido de Compra ::"_s}}) {
        std::unique_ptr<QWidget> form(CriaFormPorNome(classe));
        ASSERT_NE(form, nullptr) << classe.toStdString();
        EXPECT_EQ(form->windowTitle(), titulo);
    }
}

TEST(BuyerWindow, SavesWithTheCredentialAndNeverShowsIt)
{
    Windows f;
    auto *form = f.open<TfrmComprador>();
    tarvo::testing::expectFitsClerkScreens(form, u"TfrmComprador"_s);
    form->actNovo->trigger();
    db::Dataset &c = form->registros();
    ASSERT_EQ(c.State(), db::DatasetState::Insert);
    EXPECT_EQ(form->ckbAtivo->isChecked(), true);
    QTest::keyClicks(form->edtNome, u"maria"_s);
    EXPECT_EQ(c.FieldByName(u"NOME"_s).AsString(), u"MARIA"_s);
    form->dblckUsuario->setCurrentIndex(form->dblckUsuario->findData(1));
    Q_EMIT form->dblckUsuario->activated(form->dblckUsuario->currentIndex());
    QTest::keyClicks(form->edtSenha, u"abc"_s);
    EXPECT_EQ(form->edtSenha->text(), u"ABC"_s);
    QTest::keyClicks(form->findChild<QLineEdit *>(u"edtAlcadaPedido"_s), u"1.000,00"_s);
    form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a alçada mensal de compra!"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_COMPRADOR WHERE NOME = 'MARIA'"_s), 0);

    // User 1 already has a buyer in company 1: refused, then given another user.
    QTest::keyClicks(form->findChild<QLineEdit *>(u"edtAlcadaMes"_s), u"5000"_s);
    form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Já existe um comprador vinculado ao usuário informado!"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES "
              "(1, 2, 'MARIA', 'MA')"_s);
    c.FieldByName(u"COD_USER"_s).SetValue(2);
    form->actSalvar->trigger();
    EXPECT_EQ(c.State(), db::DatasetState::Browse);
    const QString credencial =
        f.db.scalar(u"SELECT SENHA FROM CC_COMPRADOR WHERE COD_USER = 2"_s).toString();
    EXPECT_TRUE(ConfereSenha(u"abc"_s, credencial));
    EXPECT_EQ(f.db.scalar(u"SELECT COD_COMPRADOR FROM CC_COMPRADOR WHERE COD_USER = 2"_s).toInt(),
              2);
    form->actAlterar->trigger();
    EXPECT_TRUE(form->edtSenha->text().isEmpty());
    for (QLineEdit *e : form->findChildren<QLineEdit *>())
        EXPECT_NE(e->text(), credencial) << e->objectName().toStdString();
}

TEST(AuthoriserWindow, FitsAndDeletionIsRefusedWhenNamedOnARequisition)
{
    Windows f;
    f.db.exec(u"INSERT INTO CC_AUTORIZADOR (COD_EMP, COD_AUTORIZ, NOME, COD_USER, ATIVO) VALUES "
              "(1, 4, 'CHEFE', 1, 'S')"_s);
    f.db.exec(u"INSERT INTO CC_REQUISICAO (COD_EMP, COD_REQ, COD_AUTORIZ) VALUES (1, 1, 4)"_s);
    auto *form = f.open<TfrmAutorizador>();
    tarvo::testing::expectFitsClerkScreens(form, u"TfrmAutorizador"_s);
    ASSERT_EQ(form->registros().RecordCount(), 1);
    form->actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Autorizador já utilizado dentro do módulo de "
                                           "Compras!\nExclusão não permitida!"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_AUTORIZADOR"_s), 1);
}

TEST(PurchaseOrderWindow, NewOrderWithABoxItemSavedWithItsInstalments)
{
    Windows f;
    f.db.exec(u"INSERT INTO CC_PARAMETROS (COD_EMP, QTD_MAX_ITENS_PEDIDO, "
              "RECEBTO_PARCIAL_PADRAO) VALUES (1, 3, 'S')"_s);
    auto *form = f.open<TfrmPed_Compra>();
    tarvo::testing::expectFitsClerkScreens(form, u"TfrmPed_Compra"_s);
    form->actNovo->trigger();
    // The record page, where the order is keyed in, fits too.
    tarvo::testing::expectFitsClerkScreens(form, u"TfrmPed_Compra_registro"_s);
    db::Dataset &h = form->modulo().adodtsPed_Compra;
    ASSERT_EQ(h.State(), db::DatasetState::Insert);
    EXPECT_EQ(h.FieldByName(u"DATA"_s).AsDateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_EQ(h.FieldByName(u"SITUACAO"_s).AsString().trimmed(), u"A"_s);
    EXPECT_EQ(h.FieldByName(u"RECEBTO_PARCIAL"_s).AsString(), u"S"_s);
    EXPECT_EQ(h.FieldByName(u"COD_COMPRADOR"_s).AsInteger(), 1);

    Windows::type(form->dbeCodForn, u"11"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Fornecedor não cadastrado!"_s});
    Windows::type(form->dbeCodForn, u"10"_s);
    EXPECT_EQ(h.FieldByName(u"COD_CPG"_s).AsInteger(), 3);
    EXPECT_EQ(form->edtVendedor->text(), u"JOSE"_s);
    QTest::keyClicks(form->dbePrevEntrega, u"10012027"_s);
    EXPECT_EQ(form->dbePrevEntrega->text(), u"10/01/2027"_s);

    form->btnNovo_Item->click();
    db::Dataset &i = form->modulo().adodtsPed_Compra_Item;
    ASSERT_EQ(i.State(), db::DatasetState::Insert);
    Windows::type(form->edtCodProd, u"7"_s);
    form->dblckUnidade->setCurrentIndex(form->dblckUnidade->findData(u"CX"_s));
    Q_EMIT form->dblckUnidade->activated(form->dblckUnidade->currentIndex());
    QTest::keyClicks(form->dbeQtd, u"2"_s);
    form->dbeVlr_Unit->clear();
    QTest::keyClicks(form->dbeVlr_Unit, u"1.234,50"_s);
    form->btnSalvar_Item->click();
    ASSERT_EQ(i.State(), db::DatasetState::Browse);
    EXPECT_EQ(i.FieldByName(u"UNID"_s).AsString(), u"UN"_s);
    EXPECT_DOUBLE_EQ(i.FieldByName(u"QTD"_s).AsFloat(), 24);
    EXPECT_DOUBLE_EQ(i.FieldByName(u"VR_UNIT"_s).AsFloat(), 1234.5);
    EXPECT_DOUBLE_EQ(h.FieldByName(u"VALOR"_s).AsFloat(), 29628);

    // Parameter 515 = 3: a fourth item is refused.
    for (int n = 0; n < 2; ++n) {
        form->btnNovo_Item->click();
        Windows::type(form->edtCodProd, u"7"_s);
        QTest::keyClicks(form->dbeQtd, u"1"_s);
        form->btnSalvar_Item->click();
        ASSERT_EQ(i.State(), db::DatasetState::Browse);
    }
    EXPECT_EQ(i.RecordCount(), 3);
    form->btnNovo_Item->click();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Pedido de compra atingiu o limite máximo de itens permitido!"_s);
    EXPECT_EQ(i.RecordCount(), 3);
    EXPECT_EQ(i.State(), db::DatasetState::Browse);

    form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Pedido 1 gerado com sucesso!"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = 1 AND QTD = 24"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = 1"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = 1"_s), 3);
    EXPECT_EQ(f.db.scalar(u"SELECT PREV_ENTREGA FROM CC_PEDIDO WHERE COD_PED = 1"_s).toDate(),
              QDate(2027, 1, 10));
    EXPECT_EQ(form->pgcPrincipal->currentWidget(), form->tbsPesquisa);
}

} // namespace

namespace {

TEST(PurchaseOrderWindow, ReplenishmentModeAsksAtSaveAndMakesOrdersAvailable)
{
    Windows f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_LSTPRC_REPOSICAO) VALUES "
              "(1, 1, 'LOJA', 'REP')"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES "
              "(1, 'REP', 7, 12.5)"_s);
    auto *form = f.open<TfrmPed_Compra>();
    ASSERT_TRUE(form->modoReposicao());
    EXPECT_TRUE(form->actFecharSAP->isVisible());
    form->actNovo->trigger();
    db::Dataset &h = form->modulo().adodtsPed_Compra;
    h.FieldByName(u"COD_DIV"_s).SetValue(1);
    Windows::type(form->dbeCodForn, u"10"_s);
    QTest::keyClicks(form->dbePrevEntrega, u"10012027"_s);
    form->btnNovo_Item->click();
    Windows::type(form->edtCodProd, u"7"_s);
    db::Dataset &i = form->modulo().adodtsPed_Compra_Item;
    EXPECT_DOUBLE_EQ(i.FieldByName(u"VR_UNIT"_s).AsFloat(), 12.5);
    EXPECT_EQ(i.FieldByName(u"COD_LSTPRC"_s).AsString(), u"REP"_s);
    EXPECT_TRUE(form->dbeVlr_Unit->isReadOnly());
    QTest::keyClicks(form->dbeQtd, u"3"_s);
    form->btnSalvar_Item->click();
    ASSERT_EQ(i.State(), db::DatasetState::Browse);

    f.boxes.answer(MessageButton::No);
    form->actSalvar->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT GERADO_XML FROM CC_PEDIDO WHERE COD_PED = 1"_s).toString(),
              u"P"_s);
    // The list opened on the orders pending transmission; "Fechar" makes this one available.
    ASSERT_TRUE(h.Locate(u"COD_PED"_s, 1));
    f.boxes.answer(MessageButton::Yes);
    form->actFecharSAP->trigger();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Pedido 1 disponibilizado para transmissão com sucesso!"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT GERADO_XML FROM CC_PEDIDO WHERE COD_PED = 1"_s).toString(),
              u"N"_s);
    form->cbbSituacao->setCurrentIndex(1);
    form->PesquisaPedidos();
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.FieldByName(u"DESCR_SITUACAO"_s).AsString(), u"DISPONÍVEL PARA TRANSMISSÃO"_s);
    EXPECT_EQ(h.FieldByName(u"GERADO_XML"_s).AsString(), u"N"_s);
    form->actAlterar->trigger();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Pedido está diponível para transmissão! Não é possível sua alteração!"_s);
    EXPECT_EQ(h.State(), db::DatasetState::Browse);
    form->actFecharSAP->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Pedido 1 já está disponível para transmissão!"_s);
}

} // namespace

namespace {

// Every text laid out on the document's pages.
QStringList textos(const report::Document &d)
{
    QStringList out;
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text)
                out << e.text;
    return out;
}

TEST(BuyerWindow, ListPrintWithLimitsAndNoCredential)
{
    Windows f;
    f.db.exec(u"UPDATE CC_COMPRADOR SET DIVISAO_COMPRA = 'MERCEARIA', ALCADA_PEDIDO = 1500, "
              "ALCADA_POR_MES = 20000, EMAIL = 'ana@x.com', SENHA = ? WHERE COD_COMPRADOR = 1"_s,
              {GeraCredencialSenha(u"abc"_s)});
    auto *form = f.open<TfrmComprador>();
    const report::Document d = form->actImprimirExecute(false);
    ASSERT_FALSE(d.pages.empty());
    EXPECT_GT(d.setup.widthMm, d.setup.heightMm); // landscape
    const QStringList t = textos(d);
    for (const char *esperado : {":: Compradores ::", "ANA SOUZA", "MERCEARIA", "1.500,00",
                                 "20.000,00", "ana@x.com", "Alçada por Mês"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    const QString credencial =
        f.db.scalar(u"SELECT SENHA FROM CC_COMPRADOR WHERE COD_COMPRADOR = 1"_s).toString();
    EXPECT_FALSE(t.contains(credencial));
    form->actNovo->trigger();
    EXPECT_FALSE(form->actImprimir->isEnabled());
}

} // namespace

namespace {

TEST(PurchaseOrderWindow, ReceiptsOfAFinishedOrder)
{
    Windows f;
    f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, COD_COMPRADOR, SITUACAO) "
              "VALUES (1, 5, 10, 1, 'F'), (1, 6, 10, 1, 'D')"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DOC, COD_PEDIDO) VALUES (1, 77, 1234, 6)"_s);
    auto *form = f.open<TfrmPed_Compra>();
    db::Dataset &h = form->modulo().adodtsPed_Compra;
    ASSERT_TRUE(h.Locate(u"COD_PED"_s, 5));
    form->pgcPrincipal->setCurrentWidget(form->tbsDetalhe);
    EXPECT_FALSE(form->btnRecebimento->isHidden());
    form->btnRecebimento->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Pedido não vinculado!"_s});

    ASSERT_TRUE(h.Locate(u"COD_PED"_s, 6));
    QString titulo;
    QString lanc;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        titulo = modal->windowTitle();
        // The movement window shows the order's movement it was opened on.
        if (auto *numero = modal->findChild<QLineEdit *>(u"dbeLanc"_s))
            lanc = numero->text();
        modal->close();
    });
    form->btnRecebimento->click();
    EXPECT_EQ(titulo, u":: Movimentação do Estoque ::"_s);
    EXPECT_EQ(lanc, u"77"_s);
}

TEST(PurchaseOrderWindow, ClosingWithUnsavedItemsAsksFirst)
{
    Windows f;
    auto *form = f.open<TfrmPed_Compra>();
    form->actNovo->trigger();
    Windows::type(form->dbeCodForn, u"10"_s);
    for (int n = 0; n < 2; ++n) {
        form->btnNovo_Item->click();
        Windows::type(form->edtCodProd, u"7"_s);
        QTest::keyClicks(form->dbeQtd, u"1"_s);
        form->btnSalvar_Item->click();
    }
    ASSERT_EQ(form->modulo().adodtsPed_Compra_Item.RecordCount(), 2);
    const QString pergunta = u"Os itens digitados neste pedido ainda não foram gravados. "
                             "Deseja fechar a janela e descartá-los?"_s;
    f.boxes.clear();
    f.boxes.answerNo();
    form->actFechar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{pergunta});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->modulo().adodtsPed_Compra_Item.RecordCount(), 2);

    f.boxes.answerYes();
    form->actFechar->trigger();
    EXPECT_EQ(f.boxes.texts(), (QStringList{pergunta, pergunta}));
    EXPECT_FALSE(form->isVisible());
}

TEST(PurchaseOrderWindow, ABuyerRegisteredMeanwhileIsOfferedToTheNextOrder)
{
    Windows f;
    auto *form = f.open<TfrmPed_Compra>();
    const int antes = form->dblckComprador->count();
    f.db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO) VALUES "
              "(1, 9, 'NOVO COMPRADOR', 'S')"_s);
    form->actNovo->trigger();
    EXPECT_EQ(form->dblckComprador->count(), antes + 1);
    EXPECT_GE(form->dblckComprador->findData(9), 0);
    EXPECT_EQ(form->modulo().adodtsPed_Compra.FieldByName(u"COD_COMPRADOR"_s).AsInteger(), 1);
    EXPECT_EQ(form->dblckComprador->currentData().toInt(), 1);
}

} // namespace
