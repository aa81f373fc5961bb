#include "framework/ui/window_opener.h"
#include "stock/ui/frm_ajuste_manual_validade.h"
#include "stock/ui/frm_processamentos.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 (branch 1, MATRIZ) with products 10, 11 and 12 and the units UN and KG; user 5
// (ANA) holds both routines. Company 2 has a processing and a batch of its own.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    ScriptedMessages boxes;

    Fixture()
    {
        db::Database &db = t.db();
        db.setFixedClock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Estoques', 1, 3, 'Processamentos', 'S', 'S', 1),"
                " ('Estoques', 8, 1, 'Ajuste Manual', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 1, 3, 'S', 'S', 'S'),"
                " (1, 5, 'Estoques', 8, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " ESTOQUE, EST_FISCAL) VALUES (1, 10, 'TRASEIRO BOI', 'KG', 20, 200, 0),"
                " (1, 11, 'PICANHA', 'KG', 50, 0, 0), (1, 12, 'CARNE MOIDA', 'UN', 15, 0, 0)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, 10, 200, 0)"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES"
                " (1, 'UN', 'UNIDADE'), (1, 'KG', 'QUILO')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PROCESSAMENTO (COD_EMP, COD_FIL, COD_LANC, COD_PROD_SAI,"
                " QTD_SAI, SITUACAO) VALUES (2, 1, 40, 10, 5, '0')"_s);
    }
    ~Fixture() { db::TRyApplicationContext::SetConnections(nullptr); }
    db::Database &db() { return t.db(); }
};

void addItem(TfrmProcessamentos &w, int product, const QString &quantity)
{
    w.actNovoItemExecute();
    w.edtCodProdEnt->setText(QString::number(product));
    ASSERT_TRUE(w.edtCodProdEntExit());
    w.edtQtdEnt->setText(quantity);
    w.actSalvarItemExecute();
}

} // namespace

TEST(FrmProcessamentos, KeysSavesAndProcessesOnceWithTheLoss)
{
    Fixture f;
    QPointer<TfrmProcessamentos> w = new TfrmProcessamentos(f.db());
    EXPECT_EQ(w->windowTitle(), u":: Processamento de Produtos ::"_s);
    EXPECT_EQ(ui::instanciaUnica(u"TfrmProcessamentos"_s), w.data());
    EXPECT_EQ(w->lista().RecordCount(), 0); // company 2's is not listed

    w->actNovoExecute();
    ASSERT_TRUE(w->editando());
    w->edtCodProdSai->setText(u"10"_s);
    w->edtCodProdSaiExit();
    EXPECT_EQ(w->edtDescProdSai->text(), u"TRASEIRO BOI"_s);
    w->edtQtdSai->setText(u"100"_s);
    w->edtQtdSaiExit();
    EXPECT_EQ(w->edtCustoUnit->text(), u"20,00"_s);
    addItem(*w, 11, u"60"_s);
    EXPECT_EQ(w->edtVrUnitEnt->text(), QString()); // cleared after the post
    addItem(*w, 12, u"35"_s);
    EXPECT_EQ(w->grdItens->rowCount(), 2);
    EXPECT_EQ(w->edtQuebra->text(), u"5,000"_s);
    EXPECT_EQ(w->edtPorcQuebra->text(), u"5,00"_s);

    w->actSalvarExecute();
    EXPECT_FALSE(w->editando());
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->lista().RecordCount(), 1);
    EXPECT_EQ(w->lista().FieldByName(u"COD_LANC"_s).AsInteger(), 41);
    EXPECT_DOUBLE_EQ(
        f.db().scalar(u"SELECT QTD_QUEBRA FROM CE_PROCESSAMENTO WHERE COD_LANC = 41"_s).toDouble(),
        5);
    EXPECT_DOUBLE_EQ(f.db()
                         .scalar(u"SELECT VR_CUSTO_ENT FROM CE_PROCESSAMENTO_ITENS WHERE"
                                 " COD_LANC = 41 AND COD_PROD_ENT = 11"_s)
                         .toDouble(),
                     50);

    f.boxes.answerYes();
    w->actProcessarMovtoExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList({u"Deseja processar movimento de processamento !"_s,
                                            u"Processamento concluído com sucesso !"_s}));
    EXPECT_EQ(
        f.db().scalar(u"SELECT SITUACAO FROM CE_PROCESSAMENTO WHERE COD_LANC = 41"_s).toString(),
        u"1"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), 3);

    w->actProcessarMovtoExecute();
    EXPECT_EQ(f.boxes.last().text,
              u"Movimento já processado no estoque, impossível re-processamento !"_s);
    w->actAlterarExecute();
    EXPECT_EQ(f.boxes.last().text,
              u"Movimento já processado no estoque, impossível a alteração !"_s);
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), 3);
    w->close();
}

// A new processing and its items are dated by the server's clock, whatever zone the
// workstation runs in.
TEST(FrmProcessamentos, ANewProcessingIsDatedByTheServersClockWhateverTheMachinesZone)
{
    const QDateTime relogios[] = {QDateTime(QDate(2026, 3, 31), QTime(23, 40)),
                                  QDateTime(QDate(2026, 4, 1), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        Fixture f;
        f.db().setFixedClock(agora);
        QPointer<TfrmProcessamentos> w = new TfrmProcessamentos(f.db());
        w->actNovoExecute();
        EXPECT_EQ(w->atual().data, agora.date());
        EXPECT_EQ(w->atual().dataHoraManip, agora);
        w->edtCodProdSai->setText(u"10"_s);
        w->edtCodProdSaiExit();
        w->edtQtdSai->setText(u"100"_s);
        w->edtQtdSaiExit();
        addItem(*w, 11, u"60"_s);
        w->actSalvarExecute();
        EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(db::toDate(f.db().scalar(u"SELECT DATA FROM CE_PROCESSAMENTO"
                                           " WHERE COD_LANC = 41"_s)),
                  agora.date());
        EXPECT_EQ(db::toDate(f.db().scalar(u"SELECT DATAHORAMANIP FROM CE_PROCESSAMENTO_ITENS"
                                           " WHERE COD_LANC = 41"_s)),
                  agora.date());
        w->close();
        delete w.data();
    });
}

TEST(FrmProcessamentos, RefusesSameProductUnknownProductAndASaveWithoutItems)
{
    Fixture f;
    QPointer<TfrmProcessamentos> w = new TfrmProcessamentos(f.db());
    w->actNovoExecute();
    w->edtCodProdSai->setText(u"99"_s);
    w->edtCodProdSaiExit();
    EXPECT_EQ(f.boxes.last().text, u"Produto de Saída não cadastrado !"_s);
    w->edtCodProdSai->setText(u"10"_s);
    w->edtCodProdSaiExit();

    w->actNovoItemExecute();
    w->edtCodProdEnt->setText(u"10"_s);
    EXPECT_FALSE(w->edtCodProdEntExit());
    EXPECT_EQ(f.boxes.last().text, u"Produtos de Processamentos não devem ser iguais !"_s);
    w->edtCodProdEnt->setText(u"77"_s);
    EXPECT_FALSE(w->edtCodProdEntExit());
    EXPECT_EQ(f.boxes.last().text, u"Produto de Entrada não cadastrado !"_s);
    w->edtCodProdEnt->setText(u"11"_s);
    EXPECT_TRUE(w->edtCodProdEntExit());
    w->actSalvarItemExecute(); // no quantity
    EXPECT_EQ(f.boxes.last().text, u"Informe a quantidade do produto"_s);
    EXPECT_TRUE(w->itemEditando());

    w->actSalvarExecute(); // the item being keyed is dropped: no items
    EXPECT_EQ(f.boxes.last().text, u"Não é possível gravar um processamento sem nenhum item!"_s);
    EXPECT_TRUE(w->editando());
    EXPECT_TRUE(w->itemEditando()); // back to item entry
    w->actCancelarExecute();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_PROCESSAMENTO"_s).toInt(), 1);
    w->close();
}

TEST(FrmProcessamentos, ExitQuantityMustBeAboveZero)
{
    Fixture f;
    QPointer<TfrmProcessamentos> w = new TfrmProcessamentos(f.db());
    w->actNovoExecute();
    w->edtCodProdSai->setText(u"10"_s);
    w->edtCodProdSaiExit();
    addItem(*w, 11, u"60"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Informe a quantidade de saída maior que zero!"_s);
    EXPECT_TRUE(w->editando());
    w->close();
}

TEST(FrmAjusteManualValidade, SavesABatchWithNegativeOutputsAndRefusesItsDelete)
{
    Fixture f;
    f.db().exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                " NUM_LOTE, SLD_INICIAL, SAIDAS, SLD_FINAL, TIPO_INCLUSAO) VALUES"
                " (3, 2, 1, 10, 5, 1, 0, 1, 0)"_s);
    QPointer<TfrmAjusteManualValidade> w = new TfrmAjusteManualValidade(f.db());
    w->setHoje(QDate(2026, 3, 15));
    EXPECT_EQ(w->windowTitle(), u":: Ajuste Manual de Validade ::"_s);
    EXPECT_EQ(w->lista().RecordCount(), 0); // company 2's batch is not listed

    w->actNovoExecute();
    ASSERT_TRUE(w->inserindo());
    w->cbbFilial->setCurrentIndex(0);
    w->edtNumLote->setText(u"12"_s);
    w->edtLanc->setText(u"500"_s);
    w->edtCodProd->setText(u"10"_s);
    EXPECT_TRUE(w->ConsultaProdutoLote());
    EXPECT_EQ(w->edtDescProd->text(), u"TRASEIRO BOI"_s);
    w->edtSldInicial->setText(u"100"_s);
    w->edtSaidas->setText(u"-30"_s);
    w->edtDtValidade->setText(u"01/06/26"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Informe a data de fabricação!"_s);
    EXPECT_TRUE(w->inserindo());
    w->edtDtFabricacao->setText(u"01/03/26"_s);
    w->RecalculaSaldosLote();
    EXPECT_EQ(w->edtSldFinal->text(), u"70,000"_s);
    w->actSalvarExecute();
    EXPECT_FALSE(w->inserindo());
    QSqlQuery q = f.db().exec(u"SELECT ID_LOTEVALIDADE, COD_EMP, SLD_FINAL, USR_CADASTRO,"
                              " TIPO_INCLUSAO FROM CE_LOTEVALIDADE WHERE NUM_LOTE = 12"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 70);
    EXPECT_EQ(q.value(3).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(4).toInt(), 0);
    ASSERT_EQ(w->lista().RecordCount(), 1);

    w->actExcluirExecute();
    EXPECT_EQ(f.boxes.last().text,
              u"Não é possível exluir o lote pois o mesmo já possui saídas!"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE"_s).toInt(), 2);
    w->close();
}

TEST(FrmAjusteManualValidade, ProductionBatchIsNotAlteredAndTheDateOptionShowsTheDateBox)
{
    Fixture f;
    f.db().exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                " NUM_LOTE, SLD_INICIAL, SAIDAS, SLD_FINAL, TIPO_INCLUSAO) VALUES"
                " (1, 1, 1, 10, 5, 1, 0, 1, 3)"_s);
    QPointer<TfrmAjusteManualValidade> w = new TfrmAjusteManualValidade(f.db());
    ASSERT_EQ(w->lista().RecordCount(), 1);
    w->actAlterarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Lote criado pela rotina de Apontamento de Produção - PCP."
                                   " Alteração não permitida."_s);
    EXPECT_FALSE(w->alterando());

    w->rdbOpc3->setChecked(true);
    w->rdbOpcaoClick();
    EXPECT_TRUE(w->edtTxtPesquisa->isHidden());
    EXPECT_FALSE(w->edtDataBase->isHidden());
    w->close();
}
