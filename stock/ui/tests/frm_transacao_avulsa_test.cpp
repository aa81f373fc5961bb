#include "stock/ui/frm_transacao_avulsa.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <memory>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

const QDateTime today(QDate(2026, 12, 17), QTime(10, 0));

// Company 1, branch 1; product 10 holds 10 units; 20 and 30 are containers (unit CX) priced
// 2.50 and 5.00. User 5 (ANA) holds both routines.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema,
                    receivables::registerReceivablesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    ScriptedMessages boxes;
    std::unique_ptr<Tdm_est> est;

    Fixture()
    {
        db::Database &db = t.db();
        db.setFixedClock(today);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.nickname = u"ANA"_s;
        user.name = u"ANA PAULA"_s;
        db::TRyApplicationContext::SetUserData(user);

        app::seedMenuCatalogue(db);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Estoques', 11, 0, 'Transações', 'S', 'S', 1),"
                " ('Estoques', 11, 1, 'Transações Estoque - Entrada', 'S', 'S', 1),"
                " ('Estoques', 11, 2, 'Transações Estoque - Saída', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 11, 1, 'S', 'S', 'S'),"
                " (1, 5, 'Estoques', 11, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, VR_COMPRA, FATORUN, FATOR, PE_UNID, PE_QTD, PROCODBAR) VALUES"
                " (1, 10, 'ARROZ', 'UN', 10, 10, 7, 'FD', 6, 'CX', 12, '789'),"
                " (1, 20, 'GARRAFA 600', 'CX', 0, 0, 1, NULL, NULL, NULL, NULL, NULL),"
                " (1, 30, 'ENGRADADO', 'CX', 0, 0, 3, NULL, NULL, NULL, NULL, NULL)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                " QTD_EMPENHO) VALUES (1, 1, 10, 10, 10, 0)"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, VASILHAME) VALUES"
                " (1, 'UN', 'UNIDADE', 'N'), (1, 'CX', 'CAIXA', 'S')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, '1', 20, 2.5), (1, '1', 30, 5)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO,"
                " VASILHAME_CR_TIPO_DOC, VASILHAME_CR_TIPO_CALCULO, VASILHAME_CR_COD_PAGTO,"
                " VASILHAME_CR_COD_VENDEDOR) VALUES (0, 'N', 'VAS', 'V', 3, 9)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 55, 'BAR DO ZE  ')"_s);
        est = std::make_unique<Tdm_est>(db);
    }
    ~Fixture()
    {
        est.reset();
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    db::Database &db() { return t.db(); }
    double scalar(const QString &sql) { return db().scalar(sql).toDouble(); }
};

// Keys one item through the item boxes and "Salvar".
void addItem(TfrmTransacaoAvulsa &w, int product, const QString &quantity)
{
    w.cxbtnAdicionarClick();
    w.edtCodProd->setText(QString::number(product));
    w.edtCodProdExit();
    w.edtQtd->setText(quantity);
    w.cxbtnSalvarClick();
}

void newTransaction(TfrmTransacaoAvulsa &w)
{
    w.actNovoExecute();
    w.cbbFilial->setCurrentIndex(w.cbbFilial->findData(1));
}

} // namespace

TEST(FrmTransacaoAvulsa, KeysAndProcessesAnEntryWithTheContainerReceivable)
{
    Fixture f;
    TfrmTransacaoAvulsaEntrada w(f.est.get());
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Transações Estoque - Entrada ::"_s);
    EXPECT_FALSE(w.grpVasilhames->isVisible());

    newTransaction(w);
    EXPECT_EQ(w.dbedtData->date(), today.date());
    EXPECT_EQ(w.cbbTipoEstoque->currentData().toString(), u"2"_s);
    addItem(w, 10, u"3"_s);
    EXPECT_EQ(w.edtCodProd->text(), QString()); // cleared after the item is posted

    // A container shows its groups; the customer is required while "Sim" is chosen.
    w.cxbtnAdicionarClick();
    w.edtCodProd->setText(u"20"_s);
    w.edtCodProdExit();
    EXPECT_TRUE(w.grpVasilhames->isVisible());
    EXPECT_EQ(w.edtDescricao->text(), u"GARRAFA 600"_s);
    w.edtQtd->setText(u"10"_s);
    w.cxbtnSalvarClick();
    EXPECT_EQ(f.boxes.last().text,
              u"Gerar contas a receber marcado, o cliente deve ser informado"_s);
    w.edtCodCli->setText(u"55"_s);
    w.edtCodCliExit();
    EXPECT_EQ(w.edtNomeCli->text(), u"BAR DO ZE"_s);
    w.cxbtnSalvarClick();
    addItem(w, 30, u"4"_s);
    EXPECT_EQ(w.vasilhames().entradas().size(), 2);
    EXPECT_DOUBLE_EQ(w.vasilhames().Valor(), -45.00);

    f.boxes.clear();
    f.boxes.answerYes();
    w.cxbtnProcessarClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList({u"ANA, tem certeza que deseja processar a Transação? "_s,
                           u"Transação de Entrada foi processada com sucesso"_s}));
    EXPECT_EQ(w.pgcPrincipal->currentWidget(), w.tbsPesquisa);
    EXPECT_TRUE(w.actNovo->isEnabled());

    EXPECT_EQ(
        f.db().scalar(u"SELECT CE_STATUS FROM CE_TRANSACAO_AVULSA WHERE COD_LANC = 1"_s).toString(),
        u"1"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT RESPONSAVEL FROM CE_TRANSACAO_AVULSA"_s).toString(),
              u"ANA PAULA"_s);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 10"_s), 13);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM"_s), 3);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VALOR FROM CR_TITULO WHERE TITULO = 1 AND TIPO = 'VAS'"_s),
                     -45.00);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COD_CLI FROM CR_TITULO"_s), 55);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VR_PAR FROM CR_PARCELAS WHERE PARCELA = 1"_s), -45.00);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT GERA_CR_VASILHAME FROM CE_TRANSACAO_AVULSA_ITEM"
                          " WHERE COD_PROD = 30"_s)
                  .toString(),
              u"S"_s);

    // Processed: neither altered nor deleted.
    f.boxes.clear();
    w.actAlterarExecute();
    EXPECT_EQ(f.boxes.last().text, u"ANA, alteração não permitida. Transação já foi processada."_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    w.actExcluirExecute();
    EXPECT_EQ(f.boxes.last().text, u"ANA, exclusão não permitida. Transação já foi processada. "_s);
}

TEST(FrmTransacaoAvulsa, ItemAndHeaderChecksStopWithTheirMessages)
{
    Fixture f;
    TfrmTransacaoAvulsaEntrada w(f.est.get());
    w.show();
    newTransaction(w);

    w.actSalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Adicione ao menos um produto para a transação de Entrada."_s);

    w.cxbtnAdicionarClick();
    EXPECT_FALSE(w.cxbtnAdicionar->isEnabled());
    EXPECT_TRUE(w.cxbtnSalvar->isEnabled());
    w.cxbtnSalvarClick();
    EXPECT_EQ(f.boxes.last().text, u"ANA, informe o produto que deseja."_s);
    w.edtCodProd->setText(u"999"_s);
    w.edtCodProdExit();
    EXPECT_EQ(f.boxes.last().text, u"Produto não cadastrado!"_s);
    w.edtCodProd->setText(u"10"_s);
    w.edtCodProdExit();
    EXPECT_EQ(w.edtFator->text(), u"6,000"_s);
    EXPECT_EQ(w.edtEAN->text(), u"789"_s);
    w.cxbtnSalvarClick();
    EXPECT_EQ(f.boxes.last().text, u"ANA, informe a quantidade do produto selecionado."_s);
    w.edtQtd->setText(u"2,5"_s);
    w.cxbtnSalvarClick();

    w.cxbtnAdicionarClick();
    w.edtCodProd->setText(u"10"_s);
    w.edtCodProdExit();
    EXPECT_EQ(f.boxes.last().text, u"Produto já adicionado!"_s);
    EXPECT_EQ(w.edtCodProd->text(), QString());
    w.cxbtnCancelarClick();

    // The closed average-cost month refuses the save before anything is written.
    f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
                " VALUES (1, 1, 12, 2026, 'Fechado')"_s);
    w.actSalvarExecute();
    EXPECT_EQ(f.boxes.last().text,
              u"ANA, período do lançamento com status FECHADO!\rInserção não permitida."_s);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s), 0);

    f.db().exec(u"DELETE FROM NF_FECHTO_CUSTOMEDIO"_s);
    w.actSalvarExecute();
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT QTD FROM CE_TRANSACAO_AVULSA_ITEM"_s), 2.5);
    EXPECT_EQ(f.db().scalar(u"SELECT CE_STATUS FROM CE_TRANSACAO_AVULSA"_s).toString(), u"0"_s);
}

TEST(FrmTransacaoAvulsa, TheExitWindowAsksAboutTheDateAndProcessesOnToday)
{
    Fixture f;
    TfrmTransacaoAvulsaSaida w(f.est.get());
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Transações Estoque - Saída ::"_s);
    EXPECT_NE(w.findChild<QPushButton *>(u"cxbtnProcessar"_s), nullptr);
    newTransaction(w);
    addItem(w, 10, u"4"_s);
    w.dbedtData->setDate(today.date().addDays(-1));

    f.boxes.answerNo();
    w.cxbtnProcessarClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList({u"Data da saída não pode ser diferente da data atual.\r\rDeseja alterar"
                           " para a data de hoje e prosseguir com o processo? Caso contrário, o"
                           " mesmo será abortado."_s}));
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s), 0);

    f.boxes.clear();
    f.boxes.answerYes().answerYes();
    w.cxbtnProcessarClick();
    EXPECT_EQ(f.boxes.last().text, u"Transação de Saída foi processada com sucesso"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT TIPO FROM CE_TRANSACAO_AVULSA"_s).toString(), u"S"_s);
    EXPECT_EQ(db::toDate(f.db().scalar(u"SELECT DATA FROM CE_TRANSACAO_AVULSA"_s)), today.date());
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 10"_s), 6);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s), 0);
}

TEST(FrmTransacaoAvulsa, AltersASavedEntryAndDeletesItWithItsItems)
{
    Fixture f;
    TfrmTransacaoAvulsaEntrada w(f.est.get());
    w.show();
    newTransaction(w);
    addItem(w, 10, u"1"_s);
    w.edtCodCli->setText(u"55"_s);
    addItem(w, 30, u"2"_s);
    addItem(w, 20, u"1"_s);
    w.actSalvarExecute();
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VALOR FROM CR_TITULO"_s), -12.50);

    // Opened again, every container item is in the list; a re-save keeps one title.
    w.actAlterarExecute();
    EXPECT_EQ(w.vasilhames().entradas().size(), 2);
    EXPECT_EQ(w.edtCodCli->text(), u"55"_s);

    // In the grid only the quantity is edited; 0 cancels the change, 3 is kept and revalued.
    QAbstractItemModel *grid = w.wwdbgridItens->model();
    int qtdColumn = -1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->headerData(c, Qt::Horizontal).toString() == u"Qtd."_s)
            qtdColumn = c;
    }
    ASSERT_GE(qtdColumn, 0);
    EXPECT_FALSE(grid->flags(grid->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->setData(grid->index(1, qtdColumn), 0));
    EXPECT_DOUBLE_EQ(grid->data(grid->index(1, qtdColumn), Qt::EditRole).toDouble(), 2);
    EXPECT_TRUE(grid->setData(grid->index(1, qtdColumn), 3));
    EXPECT_DOUBLE_EQ(w.vasilhames().Valor(), -17.50);
    w.actSalvarExecute();
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COUNT(*) FROM CR_TITULO"_s), 1);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s), 1);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VR_PAR FROM CR_PARCELAS"_s), -17.50);
    EXPECT_EQ(f.db().scalar(u"SELECT USU_ALTERACAO FROM CE_TRANSACAO_AVULSA"_s).toString(),
              u"ANA"_s);

    f.boxes.clear();
    f.boxes.answerYes();
    w.actExcluirExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList({u"Deseja realmente excluir este registro?"_s}));
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA"_s), 0);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM"_s), 0);
}

TEST(FrmTransacaoAvulsa, ShowsOneTransactionForTheMovementQuery)
{
    Fixture f;
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, DATA,"
                " TIPO_ESTOQUE, CE_STATUS, OBSERVACAO) VALUES"
                " (1, 1, 7, 'E', '2026-12-01', '0', '1', 'SETE'),"
                " (1, 1, 8, 'E', '2026-12-02', '2', '0', 'OITO')"_s);
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, QTD)"
                " VALUES (1, 7, 1, 10, 2), (1, 7, 2, 20, 5), (1, 8, 1, 10, 1)"_s);
    TfrmTransacaoAvulsaEntrada w(f.est.get());
    w.MostraTransacao(7);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.rdbOpc1->isChecked());
    EXPECT_EQ(w.edtTxtPesquisa->text(), u"7"_s);
    EXPECT_EQ(w.pgcPrincipal->currentWidget(), w.tbsDetalhe);
    EXPECT_EQ(w.dbedtCodLanc->text(), u"7"_s);
    EXPECT_EQ(w.dbedtObservacao->text(), u"SETE"_s);
    EXPECT_EQ(w.cbbStatus->currentText(), u"Processado"_s);
    EXPECT_EQ(w.cbbTipoEstoque->currentText(), u"Físico"_s);
    EXPECT_EQ(f.est->adodtsTransacaoAvulsaEstoqueItem.RecordCount(), 2);
    EXPECT_FALSE(w.tlbPrincipal->isEnabled());
}

TEST(FrmTransacaoAvulsa, TheMenuGetsOneWindowOfEachKind)
{
    Fixture f;
    registerManualEntryExitWindows();
    QWidget *first = CriaFormPorNome(u"TfrmTransacaoAvulsaEntrada"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CriaFormPorNome(u"TfrmTransacaoAvulsaEntrada"_s), first);
    QWidget *exit = CriaFormPorNome(u"TfrmTransacaoAvulsaSaida"_s);
    EXPECT_NE(exit, first);
    EXPECT_NE(qobject_cast<TfrmTransacaoAvulsaSaida *>(exit), nullptr);
    delete first;
    delete exit;
    EXPECT_EQ(TfrmTransacaoAvulsaEntrada::instance(), nullptr);
}

TEST(FrmTransacaoAvulsa, TheLookupsFillTheProductAndCustomerBoxes)
{
    Fixture f;
    // The customer lookup as the sales area registers it: modal, leaving its choice readable.
    registerFormClass(u"TF_conCliente"_s, []() -> QWidget * {
        auto *dialog = new QDialog;
        dialog->setProperty("CodCli", 55);
        dialog->setProperty("NomeFantasia", u"BAR DO ZE "_s);
        QTimer::singleShot(0, dialog, &QDialog::accept);
        return dialog;
    });
    TfrmTransacaoAvulsaEntrada w(f.est.get());
    w.show();
    newTransaction(w);
    w.cxbtnAdicionarClick();

    // The product lookup reports product 20; the boxes fill when the window is active again.
    QMetaObject::invokeMethod(&w, "produtoEscolhidoNaConsulta", Q_ARG(int, 20));
    w.FormActivate();
    EXPECT_EQ(w.edtCodProd->text(), u"20"_s);
    EXPECT_EQ(w.edtDescricao->text(), u"GARRAFA 600"_s);
    EXPECT_EQ(w.edtUnid->text(), u"CX"_s);
    EXPECT_TRUE(w.grpVasilhames->isVisible());

    w.actPesqCliExecute();
    EXPECT_EQ(w.edtCodCli->text(), u"55"_s);
    EXPECT_EQ(w.edtNomeCli->text(), u"BAR DO ZE"_s);
}

TEST(FrmTransacaoAvulsa, PrintsTheSavedTransactionWithItsItems)
{
    Fixture f;
    QString dump;
    QString previewTitle;
    report::setPreviewHook([&](const report::Document &doc, const QString &title) {
        dump = report::dumpPages(doc);
        previewTitle = title;
    });
    TfrmTransacaoAvulsaSaida w(f.est.get());
    w.show();
    w.tlbImprimirClick();
    EXPECT_EQ(f.boxes.last().text, u"Nenhum registro salvo para impressão."_s);
    newTransaction(w);
    w.tlbImprimirClick();
    EXPECT_EQ(f.boxes.last().text, u"É necessário salvar ou cancelar o registro antes de realizar"
                                   " a impressão da Transação de Saída"_s);
    addItem(w, 10, u"1234,5"_s);
    w.dbedtObservacao->setText(u"QUEBRA"_s);
    w.actSalvarExecute();
    w.tlbImprimirClick();
    report::setPreviewHook({});

    EXPECT_EQ(previewTitle, u"Transações Estoque - Saída"_s);
    for (const QString &text :
         {u"Transações de Saída"_s, u":: Tarvo ::"_s, u"Transações Estoque - Saída"_s,
          u"Emissão : 17/12/2026 10:00:00"_s, u"QUEBRA"_s, u"Ambos"_s, u"Cadastrado"_s, u"ARROZ"_s,
          u"1.234,500"_s, u"6,000"_s, u"789"_s, u"Encaix. Unid"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString();
}
