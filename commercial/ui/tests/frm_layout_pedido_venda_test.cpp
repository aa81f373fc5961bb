#include "commercial/ui/frm_layout_pedido_venda.h"

#include "commercial/commercial_schema.h"
#include "commercial/layouts_pedido.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_designer.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The logistics area's tables the print data reads (its library is not linked here).
const QString logisticsTables =
    u"CREATE TABLE LG_ITINERARIO (COD_EMP INTEGER NOT NULL, ITNCOD INTEGER NOT NULL,"
    " ITNDES VARCHAR(50), PRIMARY KEY (COD_EMP, ITNCOD));"
    " CREATE TABLE LG_VEICULO (COD_EMP INTEGER NOT NULL, COD_VEI INTEGER NOT NULL,"
    " MODELO VARCHAR(40), PLACA VARCHAR(8), PRIMARY KEY (COD_EMP, COD_VEI))"_s;

// Company 1 with branches 1, 2 and 3; layout 1 "MATRIZ" for branch 1 (half page, prints the
// linked return, with a stored design). User 5 ("ANA") holds every right of the window. An
// order of two items (company 1) and a later one of company 2 are finalised.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema},
                   logisticsTables};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QPointer<TfrmLayoutPedidoVenda> w;
    const QString design = report::templateToText(ModeloPadraoPedido(true));

    Fixture()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 17, 5, 'Layout do Pedido de Venda', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 17, 5, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, TELEFONES) VALUES"
                " (1, 1, 'MATRIZ', '3133334444'), (1, 2, 'FILIAL CONTAGEM', NULL),"
                " (1, 3, 'FILIAL BETIM', NULL), (2, 1, 'OUTRA EMPRESA', NULL)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (IMP_MSK_QTD, IMPPEDVENFIN, QTDVIASIMPGRAFPED,"
                " TIPO_ORD_IMPITPEDVEN, CALC_ST_PEDIDO_VENDA) VALUES ('S', NULL, 2, 3, 'N')"_s);
        db.exec(u"INSERT INTO VD_LAYOUTS_PEDIDOS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TEMPLATE, IMP_DEVOL_VINC, IMP_MEIA_PAGINA, USUARIO_CAD) VALUES"
                " (1, 1, 1, 'MATRIZ', ?, 'S', 'S', 'JOSE')"_s,
                {design.toUtf8()});
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                " (1, 10, 'MERCADO BOM PRECO LTDA'), (2, 10, 'CLIENTE DA OUTRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 77, 'ARROZ TIPO 1 5KG'), (1, 78, 'FEIJAO CARIOCA 1KG'),"
                " (2, 77, 'PRODUTO DA OUTRA')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                " VR_PEDIDO, VR_DESC) VALUES (1, 500, 1, 10, ?, 'F', 62.8, 0),"
                " (2, 900, 1, 10, ?, 'F', 10, 0)"_s,
                {QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                 QDateTime(QDate(2026, 3, 9), QTime(10, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " VR_TOTAL) VALUES (1, 500, 1, '77', 'FD', 2, 25.4, 50.8),"
                " (1, 500, 2, '78', 'UN', 1.5, 8, 12), (2, 900, 1, '77', 'UN', 1, 10, 10)"_s);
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
        db.setFixedClock(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    TfrmLayoutPedidoVenda *open()
    {
        w = new TfrmLayoutPedidoVenda(db, nullptr);
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    void escolheFilial(int filial)
    {
        const int i = w->dblckFilial->findData(filial);
        ASSERT_GE(i, 0);
        w->dblckFilial->setCurrentIndex(i);
        Q_EMIT w->dblckFilial->activated(i);
    }
    void nome(const QString &text)
    {
        w->dbedtNome->setText(text);
        Q_EMIT w->dbedtNome->textEdited(text);
        Q_EMIT w->dbedtNome->editingFinished();
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

// Runs `action` on the modal window that the next call opens.
void onModal(const std::function<void(QWidget *)> &action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

} // namespace

TEST(TfrmLayoutPedidoVenda, OpensFromItsClassNameWithTheCompanysLayouts)
{
    Fixture f;
    registerCommercialWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmLayoutPedidoVenda"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Layout do Pedido de Venda ::"_s);
    auto *w = f.open();
    EXPECT_EQ(w->registros().RecordCount(), 1);
    EXPECT_EQ(w->actCopiar->toolTip(), u"Copiar para um novo registro"_s);
    EXPECT_EQ(w->edtParametros[0]->text(), u"Sim (definir no layout)"_s);
    EXPECT_EQ(w->edtParametros[1]->text(), u"Apenas s/ Lote de Digitação"_s);
    EXPECT_EQ(w->edtParametros[3]->text(), u"Descrição"_s);
    EXPECT_EQ(w->dblckFilial->count(), 3); // the company's branches only
}

TEST(TfrmLayoutPedidoVenda, SecondLayoutForABranchIsRefusedOnLeavingItAndOnSaving)
{
    Fixture f;
    auto *w = f.open();
    w->actNovo->trigger();
    ASSERT_EQ(w->registros().State(), db::DatasetState::Insert);
    EXPECT_TRUE(w->dbcbxMeiaPagina->isEnabled());
    EXPECT_FALSE(w->actCopiar->isEnabled());
    f.escolheFilial(1);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Já existe um layout criado para esta filial!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    f.nome(u"segundo"_s);
    f.boxes.clear();
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Já existe um layout criado para esta filial!"_s});
    EXPECT_TRUE(w->dblckFilial->hasFocus());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LAYOUTS_PEDIDOS"_s), 1);

    // Another branch saves, with the next code, the user and the server's time.
    f.boxes.clear();
    f.escolheFilial(2);
    EXPECT_TRUE(f.boxes.empty());
    w->actSalvar->trigger();
    EXPECT_EQ(w->registros().State(), db::DatasetState::Browse);
    const QSqlQuery q = [&] {
        QSqlQuery r = f.db.exec(u"SELECT COD_LAYOUT, NOME_LAYOUT, USUARIO_CAD, DATA_CAD,"
                                " IMP_MEIA_PAGINA, IMP_DEVOL_VINC, TEMPLATE FROM VD_LAYOUTS_PEDIDOS"
                                " WHERE COD_DIV = 2"_s);
        r.next();
        return r;
    }();
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), u"SEGUNDO"_s);
    EXPECT_EQ(q.value(2).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(3)), QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    EXPECT_EQ(q.value(4).toString(), u"N"_s);
    EXPECT_EQ(q.value(5).toString(), u"N"_s);
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_TRUE(w->actCopiar->isEnabled());
}

TEST(TfrmLayoutPedidoVenda, MissingBranchOrNameIsRefused)
{
    Fixture f;
    auto *w = f.open();
    w->actNovo->trigger();
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a filial!"_s});
    f.escolheFilial(3);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Informe a filial!"_s, u"Informe o nome do layout!"_s}));
    EXPECT_TRUE(w->dbedtNome->hasFocus());
    EXPECT_EQ(w->registros().State(), db::DatasetState::Insert);
}

TEST(TfrmLayoutPedidoVenda, HalfPageChoiceIsReadOnlyOnAnExistingLayout)
{
    Fixture f;
    auto *w = f.open();
    w->actAlterar->trigger();
    ASSERT_EQ(w->registros().State(), db::DatasetState::Edit);
    EXPECT_FALSE(w->dbcbxMeiaPagina->isEnabled());
    EXPECT_TRUE(w->dbcbxDevolucao->isEnabled());
    EXPECT_FALSE(w->actCopiar->isEnabled());
    EXPECT_EQ(w->dbcbxMeiaPagina->toolTip(),
              u"Para alterar este campo, necessário ser um novo registro."_s);
    f.nome(u"MATRIZ NOVA"_s);
    w->actSalvar->trigger();
    EXPECT_FALSE(w->dbcbxMeiaPagina->isEnabled());
    QSqlQuery q = f.db.exec(u"SELECT USUARIO_ALT, DATA_ALT, IMP_MEIA_PAGINA, TEMPLATE"
                            " FROM VD_LAYOUTS_PEDIDOS WHERE COD_LAYOUT = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(1)), QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    EXPECT_EQ(q.value(2).toString(), u"S"_s);
    EXPECT_EQ(QString::fromUtf8(q.value(3).toByteArray()), f.design); // the design stays
}

TEST(TfrmLayoutPedidoVenda, CopyKeepsDesignAndChoicesAndNeedsAFreeBranch)
{
    Fixture f;
    auto *w = f.open();
    f.boxes.answerYes();
    w->actCopiar->trigger();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, u"Fil/Layout: 1-MATRIZ.\nConfirma cópia do registro?"_s);
    EXPECT_EQ(f.boxes.last().defaultButton, MessageButton::No);
    ASSERT_EQ(w->registros().State(), db::DatasetState::Insert);
    EXPECT_EQ(w->dbedtNome->text(), u"CÓPIA DE FILIAL 1 LAYOUT 1"_s);
    EXPECT_EQ(w->dblckFilial->currentIndex(), -1);
    EXPECT_EQ(w->dbcbxMeiaPagina->currentData().toString(), u"S"_s);
    EXPECT_EQ(w->dbcbxDevolucao->currentData().toString(), u"S"_s);

    f.boxes.clear();
    f.escolheFilial(1);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Já existe um layout criado para esta filial!"_s,
                                            u"Já existe um layout criado para esta filial!"_s}));
    f.boxes.clear();
    f.escolheFilial(3);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty());
    QSqlQuery q = f.db.exec(u"SELECT COD_LAYOUT, NOME_LAYOUT, IMP_MEIA_PAGINA, IMP_DEVOL_VINC,"
                            " TEMPLATE, USUARIO_ALT FROM VD_LAYOUTS_PEDIDOS WHERE COD_DIV = 3"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), u"CÓPIA DE FILIAL 1 LAYOUT 1"_s);
    EXPECT_EQ(q.value(2).toString(), u"S"_s);
    EXPECT_EQ(q.value(3).toString(), u"S"_s);
    EXPECT_EQ(QString::fromUtf8(q.value(4).toByteArray()), f.design);
    EXPECT_TRUE(q.value(5).isNull());

    // Refusing the question copies nothing.
    f.boxes.clear();
    f.boxes.answerNo();
    w->actCopiar->trigger();
    EXPECT_EQ(w->registros().State(), db::DatasetState::Browse);
}

TEST(TfrmLayoutPedidoVenda, PreviewNeedsADesignAndShowsTheCompanysLatestOrder)
{
    Fixture f;
    QString dump;
    report::setPreviewHook(
        [&dump](const report::Document &d, const QString &) { dump = report::dumpPages(d); });
    auto *w = f.open();
    w->actNovo->trigger();
    w->btnPreview->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"É necessário a criação do layout antes de seu preview!"_s});
    EXPECT_TRUE(w->btnDesign->hasFocus());
    EXPECT_TRUE(dump.isEmpty());
    w->actCancelar->trigger();

    f.boxes.clear();
    w->actAlterar->trigger();
    w->btnPreview->click();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_TRUE(dump.contains(u" text ARROZ TIPO 1 5KG\n"_s));
    EXPECT_TRUE(dump.contains(u" text MERCADO BOM PRECO LTDA\n"_s));
    EXPECT_FALSE(dump.contains(u"OUTRA"_s));
    EXPECT_TRUE(dump.contains(u" text 10/03/2026 09:30\n"_s)); // print time: the server's
    EXPECT_EQ(w->registros().State(), db::DatasetState::Edit);
}

TEST(TfrmLayoutPedidoVenda, DesignSavesTheRecordThenStoresTheDesignerChanges)
{
    Fixture f;
    auto *w = f.open();
    w->actNovo->trigger();
    f.escolheFilial(2);
    f.nome(u"CONTAGEM"_s);
    onModal([](QWidget *modal) {
        auto *d = qobject_cast<report::ReportDesigner *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), u":: Tarvo :: Layout de Pedidos - Designer"_s);
        d->lstBandas->setCurrentRow(1); // page header of the built-in full page
        d->btnRemover->click();         // its first item ("Pedido de Venda")
        d->btnFechar->click();
    });
    f.boxes.answerYes(); // "Deseja salvar as alterações?"
    w->btnDesign->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja salvar as alterações?"_s});
    const QString stored = ModeloLayoutPedido(f.db, 1, 2);
    ASSERT_FALSE(stored.isEmpty());
    const report::ReportTemplate t = report::templateFromText(stored);
    EXPECT_EQ(t.copiesPerSheet, 1);
    EXPECT_EQ(t.pageHeader.items.size(), ModeloPadraoPedido(false).pageHeader.items.size() - 1);
    EXPECT_EQ(w->registros().State(), db::DatasetState::Edit);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LAYOUTS_PEDIDOS WHERE COD_DIV = 2"_s), 1);
}

TEST(TfrmLayoutPedidoVenda, Pictures)
{
    Fixture f;
    auto *w = f.open();
    w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_layout_pedido_lista"_s);
    w->actAlterar->trigger();
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_layout_pedido_venda"_s);

    const db::RowSet dados = DadosImpressaoPedido(f.db, 1, 1, 500, 2, u"PD"_s, u"N"_s);
    const QDateTime agora(QDate(2026, 3, 10), QTime(9, 30));
    EXPECT_TRUE(tarvo::testing::salvaPaginaPng(
        ImprimePedidoComLayout(ModeloPadraoPedido(false), dados, agora),
        u"layout_pedido_pagina"_s));
    EXPECT_TRUE(tarvo::testing::salvaPaginaPng(
        ImprimePedidoComLayout(ModeloPadraoPedido(true), dados, agora),
        u"layout_pedido_meia_pagina"_s));
}
