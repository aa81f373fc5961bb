#include "stock/ui/f_movim_est.h"
#include "stock/ui/frm_lanc_fisc_itens.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "inventory/ui/inventory_windows.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_movim_est_cp.h"
#include "stock/ui/frm_movim_est_cr.h"
#include "stock/ui/painel_lote_validade.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: branches 1 and 3 in SP (the ones user 7 sees) and 2 in MG; CFOPs of purchase,
// sales return, sale, return to the supplier and transfer, all for partners inside the state;
// supplier 5 in MG with term 3, supplier 6 without a state or term, customer 8 in SP with
// term 2; product 10 bought at 5,00; movement 301 of supplier 5 in branch 1 on 15/03/2026.
// Company 2 holds the same codes under other names, its own CFOP and term, and movement 302.
struct MovimFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    payables::registerPayablesSchema, registerStockSchema,
                    catalogue::registerCatalogueSchema, receipt::registerReceiptSchema,
                    receivables::registerReceivablesSchema, treasury::registerTreasurySchema}};
    db::Database &db = t.db();
    Tdm_est est{db};
    ScriptedMessages boxes;

    MovimFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));

        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP'), (1, 2, 'FILIAL MG', 'MG'), (1, 3, 'LOJA', 'SP'),"
                " (2, 1, 'OUTRA', 'RJ')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                " VALUES (1, 7, 'ANA', 'ANA', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 1),"
                " (1, 7, 3)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 2, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " FORA_ESTADO, TRANSFERENCIA, COD_FISCAL_CP_TRANSF, DEVOLUCAO_PEDVDA,"
                " LANCAMENTO_FISCAL) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E', 'N', 'N', 'N', NULL, 'N', 'S'),"
                " (1, 2, '1202', 'DEVOLUCAO DE VENDA', 'E', 'S', 'N', 'N', NULL, 'N', 'S'),"
                " (1, 3, '5102', 'VENDA', 'S', 'N', 'N', 'N', NULL, 'N', 'S'),"
                " (1, 4, '5202', 'DEVOLUCAO DE COMPRA', 'S', 'S', 'N', 'N', NULL, 'N', 'S'),"
                " (1, 5, '5152', 'TRANSFERENCIA', 'S', 'N', 'N', 'S', '1152', 'N', 'N'),"
                " (2, 1, '1999', 'DA OUTRA EMPRESA', 'E', 'N', 'N', 'N', NULL, 'N', 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 2, 'A VISTA'),"
                " (1, 3, '30 DIAS'), (2, 9, 'ALHEIA')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CPG) VALUES"
                " (1, 5, 'CEREAIS', 'MG', 3), (1, 6, 'SEM UF', NULL, NULL),"
                " (2, 5, 'ALHEIO', 'RJ', 9)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, UF, CPG) VALUES"
                " (1, 8, 'MERCADO', 'SP', 2), (1, 5, 'CLIENTE CINCO', 'SP', 2)"_s);
        // Product 10's PIS and COFINS are untaxed at rate 0, its IPI keyed by hand (CST 49).
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CODBARRAS,"
                " VR_COMPRA, ESTOQUE, CST_IPI, ALIQ_PIS, CST_PIS, ALIQ_COFINS, CST_COFINS)"
                " VALUES (1, 10, 'ARROZ', 'UN', '10', 5, 40, '49', 0, '06', 0, '06')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA, TIPO,"
                " MODELO, FISCAL, NF_COMPLEMENTAR) VALUES"
                " (1, 301, 1, 5, 'F', '1102', ?, '1', '55', 'S', 'N'),"
                " (2, 302, 1, 5, 'F', '1999', ?, '1', '55', 'S', 'N')"_s,
                {QDateTime(QDate(2026, 3, 15), QTime(0, 0)),
                 QDateTime(QDate(2026, 3, 15), QTime(0, 0))});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
                " COD_FIL_EST_FISICO) VALUES (1, 301, 1, '10', 2, 5, 10, 1)"_s);
    }
    ~MovimFixture()
    {
        forgetFormClasses();
        // Windows of their own only: a combo's drop-down is a top-level child the combo still
        // points at, and goes with it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parent())
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TF_movim_est> window()
    {
        auto w = std::make_unique<TF_movim_est>(&est);
        // The item fiscal detail is only counted here; its own tests drive it.
        w->exibeDetalheFiscal = [this](TfrmLancFiscItens &d) {
            ++detalhesAbertos;
            d.close();
        };
        w->show();
        return w;
    }
    int detalhesAbertos = 0;
    QVariant header(const char *field) const
    {
        return est.tbMovim.FieldByName(QString::fromLatin1(field)).Value();
    }
    QString headerText(const char *field) const
    {
        return est.tbMovim.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
    }
    QString itemText(const char *field) const
    {
        return est.tbmvitem.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
    }
    static void chooseCFOP(TF_movim_est &w, const QString &cfop)
    {
        w.dblckCFOCodFiscal->setCurrentIndex(w.dblckCFOCodFiscal->findData(cfop));
        w.SelecionaCFOP(cfop);
    }
    static void keyPartner(TF_movim_est &w, const QString &code)
    {
        w.dbeCodForn->setText(code);
        w.SaidaCodigoParceiro();
    }
};

QStringList comboTexts(const QComboBox *c)
{
    QStringList texts;
    for (int i = 0; i < c->count(); ++i)
        texts << c->itemText(i);
    return texts;
}

} // namespace

TEST(TF_movim_est, ANewMovementTakesItsDefaultsAndTheCompanysLists)
{
    MovimFixture f;
    auto w = f.window();
    EXPECT_EQ(w->windowTitle(), u":: Movimentação do Estoque ::"_s);
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Vazio);
    EXPECT_TRUE(w->actNovo->isEnabled());
    EXPECT_FALSE(w->actAlterar->isEnabled());
    // No movement shown: its dates are blank, not the calendar's first day.
    EXPECT_EQ(w->dbeDtEmissao->text().trimmed(), QString());
    // Only the user's branches of company 1; CFOPs and terms of company 1 alone.
    EXPECT_EQ(comboTexts(w->dblckFilial), QStringList({u"001-MATRIZ"_s, u"003-LOJA"_s}));
    EXPECT_EQ(w->dblckCFOCodFiscal->findData(u"1999"_s), -1);
    EXPECT_EQ(w->dblckCFOCodFiscal->count(), 6); // the empty choice and five CFOPs
    EXPECT_EQ(w->dblckCPG->findText(u"ALHEIA"_s, Qt::MatchContains), -1);
    EXPECT_EQ(w->dblckCPG->count(), 3);

    w->NovoExecute();
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Novo);
    EXPECT_EQ(f.header("COD_DIV").toInt(), 1);
    EXPECT_EQ(f.header("LANC").toInt(), 0);
    EXPECT_EQ(f.header("DATA").toDateTime().date(), QDate(2026, 4, 2));
    // A date cleared back to blank is stored as none.
    w->dbeDtSaida->setDate(QDate(2026, 4, 2));
    w->dbeDtSaida->setDate(w->dbeDtSaida->minimumDate());
    EXPECT_TRUE(f.header("DT_SAIDA").isNull());
    const QStringList starts{
        f.headerText("COBRANCA"), f.headerText("FISCAL"),   f.headerText("TIPO"),
        f.headerText("FLAG"),     f.headerText("MODELO"),   f.headerText("SERIE"),
        f.headerText("ESPECIE"),  f.headerText("EMITENTE"), f.headerText("INTEGRA_STORE")};
    EXPECT_EQ(starts, QStringList({u"N"_s, u"S"_s, u"1"_s, u"F"_s, u"55"_s, u"1"_s, u"NFE"_s,
                                   u"P"_s, u"S"_s}));
    EXPECT_TRUE(w->actSalvar->isEnabled());
    EXPECT_TRUE(w->actCancelar->isEnabled());
    EXPECT_FALSE(w->actNovo->isEnabled());
    EXPECT_FALSE(w->actPesquisa->isEnabled());
    EXPECT_TRUE(w->actNovo->isChecked());
    // Nothing reached the database.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM"_s).toInt(), 2);
    w->CancelarExecute();
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Vazio);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TF_movim_est, AnInternalMovementLeavesTheFiscalBooksAndTheStockOnlyBox)
{
    MovimFixture f;
    auto w = f.window();
    w->NovoExecute();
    w->chbxApenasEstoqueNF->setChecked(true);
    w->ApenasEstoqueNFClicado();
    EXPECT_EQ(f.headerText("ESTOQUE_NF"), u"S"_s);
    EXPECT_FALSE(w->chbxUsoConsumo->isEnabled());

    w->rdbMovInterno->click();
    EXPECT_EQ(f.headerText("TIPO"), u"2"_s);
    EXPECT_EQ(f.headerText("FISCAL"), u"N"_s);
    EXPECT_EQ(f.headerText("ESTOQUE_NF"), u"N"_s);
    EXPECT_FALSE(w->chbxApenasEstoqueNF->isEnabled());
    EXPECT_FALSE(w->chbxUsoConsumo->isEnabled());
    EXPECT_EQ(w->btnCalculoImposto->text(), u"Cálculo dos Totais"_s);

    w->rdbNotaFiscal->click();
    EXPECT_EQ(f.headerText("FISCAL"), u"S"_s);
    EXPECT_TRUE(w->chbxApenasEstoqueNF->isEnabled());
    EXPECT_EQ(w->btnCalculoImposto->text(), u"Cálculo do Imposto"_s);
}

TEST(TF_movim_est, TheCFOPDecidesWhoThePartnerKeyedIs)
{
    struct Caso {
        const char *cfop, *code, *flag, *label, *name;
    };
    const Caso casos[] = {
        {"1102", "5", "F", "Fornecedor", "CEREAIS"},    // entry: a purchase
        {"1202", "5", "C", "Cliente", "CLIENTE CINCO"}, // entry with reversal: a sales return
        {"5102", "5", "C", "Cliente", "CLIENTE CINCO"}, // exit: a sale
        {"5202", "5", "F", "Fornecedor", "CEREAIS"},    // exit with reversal: a return
    };
    MovimFixture f;
    auto w = f.window();
    for (const Caso &c : casos) {
        w->NovoExecute();
        MovimFixture::chooseCFOP(*w, QString::fromLatin1(c.cfop));
        MovimFixture::keyPartner(*w, QString::fromLatin1(c.code));
        EXPECT_EQ(f.headerText("FLAG"), QString::fromLatin1(c.flag)) << c.cfop;
        EXPECT_EQ(w->lblFornecedor->text(), QString::fromLatin1(c.label)) << c.cfop;
        EXPECT_EQ(f.headerText("FORNEC"), QString::fromLatin1(c.name)) << c.cfop;
        w->CancelarExecute();
    }
}

TEST(TF_movim_est, ChoosingACFOPClearsThePartnerAndTheTerm)
{
    MovimFixture f;
    auto w = f.window();
    w->NovoExecute();
    MovimFixture::chooseCFOP(*w, u"5102"_s);
    MovimFixture::keyPartner(*w, u"8"_s);
    EXPECT_EQ(f.header("COD_FORN").toInt(), 8);
    EXPECT_EQ(f.header("CPG").toInt(), 2);
    EXPECT_EQ(f.headerText("FISCAL"), u"S"_s);

    MovimFixture::chooseCFOP(*w, u"5152"_s);
    EXPECT_EQ(f.header("COD_FORN").toInt(), 0);
    EXPECT_TRUE(f.header("CPG").isNull());
    EXPECT_TRUE(w->dblckCPG->currentData().isNull());
    // The transfer shows its destination branch; the CFOP's booking flag becomes the header's.
    EXPECT_TRUE(w->dblckFilialDest->isVisible());
    EXPECT_EQ(f.headerText("FISCAL"), u"N"_s);
    EXPECT_EQ(w->ValidaCFOPTrans(), u"1152"_s);
    EXPECT_EQ(w->tratamentoFiscal.DESC_BASE_IPI, u"S"_s);
    EXPECT_EQ(w->tratamentoFiscal.FRETE_BASE_IPI, u"N"_s);
}

TEST(TF_movim_est, APartnerOfAnotherStateIsToldOnLookupButNotBlocked)
{
    MovimFixture f;
    auto w = f.window();
    w->NovoExecute();
    w->SaidaFilial();
    EXPECT_EQ(w->UFFilial, u"SP"_s);
    MovimFixture::chooseCFOP(*w, u"1102"_s);
    MovimFixture::keyPartner(*w, u"5"_s);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"CFOP do lançamento não é válido para a UF do Cliente/Fornecedor!"_s});
    EXPECT_EQ(w->UFParceiro, u"MG"_s);
    EXPECT_EQ(f.header("CPG").toInt(), 3);
    f.boxes.clear();

    // Without a state no state rule applies; without a term the clerk is told.
    MovimFixture::keyPartner(*w, u"6"_s);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Fornecedor sem condição de pagamento cadastrada. Informe a condição de"
                          " pagamento antes de salvar o lançamento."_s});
    EXPECT_TRUE(w->UFParceiro.isEmpty());
    f.boxes.clear();

    MovimFixture::keyPartner(*w, u"77"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Fornecedor não cadastrado!"_s});
}

// The partner code shows 0 until one is keyed: the clerk's digit replaces it, whether the
// field is clicked before the zero or the cursor is taken after it.
TEST(TF_movim_est, TheDigitTypedReplacesThePartnerCodesZero)
{
    MovimFixture f;
    auto w = f.window();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->NovoExecute();
    MovimFixture::chooseCFOP(*w, u"1102"_s);
    for (const Qt::Key cursor : {Qt::Key_Home, Qt::Key_End}) {
        ASSERT_EQ(w->dbeCodForn->text(), u"0"_s);
        QTest::mouseClick(w->dbeCodForn, Qt::LeftButton, {},
                          QPoint(3, w->dbeCodForn->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->dbeCodForn->hasFocus());
        EXPECT_EQ(w->dbeCodForn->selectedText(), u"0"_s) << "selected on focus";
        QTest::keyClick(w->dbeCodForn, cursor);
        QTest::keyClicks(w->dbeCodForn, u"5"_s);
        EXPECT_EQ(w->dbeCodForn->text(), u"5"_s) << int(cursor);
        w->dblckCPG->setFocus();
        EXPECT_EQ(f.header("COD_FORN").toInt(), 5) << int(cursor);
        EXPECT_FALSE(f.boxes.texts().contains(u"Fornecedor não cadastrado!"_s))
            << f.boxes.texts().join(u'|').toStdString();
        MovimFixture::chooseCFOP(*w, u"1102"_s);
        f.boxes.clear();
    }
}

TEST(TF_movim_est, TheSupplierChosenInTheLookupIsReadInTheCurrentCompany)
{
    MovimFixture f;
    auto w = f.window();
    w->consultaFornecedor = [] { return std::optional<int>(5); };
    w->NovoExecute();
    // No CFOP yet: the lookup waits for it.
    w->sbtPesqForn->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Selecione o CFOP do lançamento."_s});
    f.boxes.clear();
    f.db.exec(u"UPDATE TFORNECEDOR SET UF = 'SP' WHERE COD_EMP = 1 AND COD_FORN = 5"_s);
    MovimFixture::chooseCFOP(*w, u"1102"_s);
    w->dblckCFO->setCurrentIndex(w->dblckCFO->findData(u"1102"_s));
    w->sbtPesqForn->click();
    EXPECT_EQ(f.header("COD_FORN").toInt(), 5);
    EXPECT_EQ(f.headerText("FORNEC"), u"CEREAIS"_s);
    EXPECT_EQ(w->UFParceiro, u"SP"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();

    // Nothing chosen: no partner.
    w->consultaFornecedor = [] { return std::optional<int>(); };
    w->sbtPesqForn->click();
    EXPECT_EQ(f.header("COD_FORN").toInt(), 0);
    EXPECT_EQ(f.headerText("FLAG"), u"F"_s);
}

TEST(TF_movim_est, ItemsAreKeyedCheckedAndMarkedForPriceRevision)
{
    MovimFixture f;
    auto w = f.window();
    w->NovoExecute();
    MovimFixture::chooseCFOP(*w, u"1102"_s);
    w->PreparaItem();
    ASSERT_TRUE(w->editandoItem());
    EXPECT_EQ(f.est.tbmvitem.FieldByName(u"ITEM"_s).AsInteger(), 1);
    EXPECT_EQ(f.est.tbmvitem.FieldByName(u"COD_FIL_EST_FISICO"_s).AsInteger(), 1);

    w->dbeProduto->setText(u"99"_s);
    w->SaidaProduto();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto não cadastrado!"_s});
    f.boxes.clear();
    w->dbeProduto->setText(u"10"_s);
    w->SaidaProduto();
    EXPECT_EQ(w->dbeUnid->text(), u"UN"_s);
    EXPECT_EQ(f.itemText("COD_ENQUAD_IPI"), u"999"_s);

    w->dbeQtd->setText(u"0"_s);
    EXPECT_FALSE(w->SaidaQuantidade());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Quantidade deve ter um valor!"_s});
    f.boxes.clear();
    w->dbeQtd->setText(u"3"_s);
    EXPECT_TRUE(w->SaidaQuantidade());
    // A discount already keyed stays until its own field is left.
    f.est.tbmvitem.FieldByName(u"VR_DESCONTO"_s).SetValue(1.0);
    w->dbeVrUnit->setText(u"4,50"_s);
    EXPECT_TRUE(w->SaidaValorUnitario());
    EXPECT_DOUBLE_EQ(f.est.tbmvitem.FieldByName(u"VR_TOTAL"_s).AsFloat(), 13.5);
    EXPECT_DOUBLE_EQ(f.est.tbmvitem.FieldByName(u"VR_DESCONTO"_s).AsFloat(), 1.0);

    // An item CFOP of another direction is refused, and the fiscal detail opens.
    f.est.tbmvitem.FieldByName(u"CFOP_NFE"_s).SetValue(u"5102"_s);
    w->SalvarItem();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Primeiro dígito do CFOP do item deve ser igual ao do mestre da NF!"_s});
    EXPECT_EQ(f.detalhesAbertos, 1);
    EXPECT_TRUE(w->editandoItem());
    f.boxes.clear();
    f.est.tbmvitem.FieldByName(u"CFOP_NFE"_s).SetValue(u"1102"_s);
    w->SalvarItem();
    EXPECT_FALSE(w->editandoItem());
    EXPECT_EQ(f.itemText("FLAG"), u"A"_s); // 4,50 against a purchase price of 5,00
    EXPECT_EQ(f.est.tbmvitem.RecordCount(), 1);

    // Ctrl+Alt+E starts the next item rather than removing one.
    w->actExcluirItem->trigger();
    EXPECT_TRUE(w->editandoItem());
    EXPECT_EQ(f.est.tbmvitem.FieldByName(u"ITEM"_s).AsInteger(), 2);
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM"_s).toInt(), 1);
}

TEST(TF_movim_est, TheItemFieldsKeys)
{
    MovimFixture f;
    auto w = f.window();
    w->NovoExecute();
    MovimFixture::chooseCFOP(*w, u"5152"_s);
    // Entering the product field starts an item; Esc there abandons it.
    QFocusEvent entra(QEvent::FocusIn);
    QApplication::sendEvent(w->dbeProduto, &entra);
    EXPECT_TRUE(w->editandoItem());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->dbeProduto, &esc);
    EXPECT_FALSE(w->editandoItem());
    EXPECT_TRUE(f.est.tbmvitem.IsEmpty());
    EXPECT_TRUE(w->btnIncluirItem->isEnabled());

    // Ctrl+Delete clears the destination branch.
    f.est.tbMovim.FieldByName(u"COD_FIL_DEST"_s).SetValue(3);
    QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(w->dblckFilialDest, &apaga);
    EXPECT_TRUE(f.header("COD_FIL_DEST").isNull());
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TF_movim_est, AnItemOfAReversalIsNeverMarkedForPriceRevision)
{
    MovimFixture f;
    auto w = f.window();
    w->NovoExecute();
    MovimFixture::chooseCFOP(*w, u"1202"_s);
    w->PreparaItem();
    w->dbeProduto->setText(u"10"_s);
    w->SaidaProduto();
    w->dbeQtd->setText(u"1"_s);
    w->SaidaQuantidade();
    w->dbeVrUnit->setText(u"9"_s);
    w->SaidaValorUnitario();
    w->SalvarItem();
    EXPECT_FALSE(w->editandoItem());
    EXPECT_TRUE(f.itemText("FLAG").isEmpty());
}

TEST(TF_movim_est, AlterIsRefusedInAClosedMonthAndNoLeavesTheMovementAsItWas)
{
    MovimFixture f;
    auto w = f.window();
    w->MostraLancamento(301);
    ASSERT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
    f.db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
              " VALUES (1, 1, 3, 2026, 'Fechado')"_s);
    w->AlterarExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA, período do lançamento com status FECHADO!\rAlteração não "
                          "permitida."_s});
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
    f.boxes.clear();

    f.db.exec(u"DELETE FROM NF_FECHTO_CUSTOMEDIO"_s);
    f.boxes.answerNo();
    w->AlterarExecute();
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
    EXPECT_FALSE(w->actAlterar->isChecked());
    EXPECT_TRUE(w->actAlterar->isEnabled());

    f.boxes.answerYes();
    w->AlterarExecute();
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Alterando);
    EXPECT_FALSE(w->dblckFilial->isEnabled());
    EXPECT_FALSE(w->dbeCodForn->isEnabled());
    EXPECT_EQ(f.headerText("FORNEC"), u"CEREAIS"_s);
    // An item removed while altering is kept for the save to delete; the database keeps it.
    f.boxes.clear();
    f.boxes.answerYes();
    w->ExcluirItem();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Excluir item da movimentação ?"_s});
    EXPECT_EQ(f.est.tbmvitem.RecordCount(), 0);
    ASSERT_EQ(f.est.cdsTempExcluirMovItem.RecordCount(), 1);
    EXPECT_EQ(f.est.cdsTempExcluirMovItem.FieldByName(u"LANC"_s).AsInteger(), 301);
    EXPECT_EQ(f.est.cdsTempExcluirMovItem.FieldByName(u"PRODUTO"_s).AsString(), u"10"_s);
    w->CancelarExecute();
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
    EXPECT_EQ(f.est.tbmvitem.RecordCount(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM"_s).toInt(), 1);
}

TEST(TF_movim_est, SalvarRefusesANewMovementWithoutItsCFOP)
{
    MovimFixture f;
    auto w = f.window();
    w->MostraLancamento(301);
    w->NovoExecute();
    w->actSalvar->trigger();
    // "Salvar" is alive: a new movement without its CFOP is refused by the header check.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o CFOP"_s});
}

TEST(TF_movim_est, ValidaComprasConfersTheLinksReadBackWithTheMovement)
{
    MovimFixture f;
    // Item 1 (2 of product 10) was linked to line 1 of order 500, ordered 3: the missing 1
    // went to remainder order 501, still open.
    f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO) VALUES"
              " (1, 500, 5, 'D'), (1, 501, 5, 'A')"_s);
    f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, UNID,"
              " SITUACAO, COD_PED_CC_NOVO, IT_COD_PED_CC_NOVO) VALUES"
              " (1, 500, 1, '10', 3, 5, 'UN', 'DIP', 501, 1),"
              " (1, 501, 1, '10', 1, 5, 'UN', 'ABE', NULL, NULL)"_s);
    f.db.exec(u"INSERT INTO CC_PEDCOMP_RECEBTO (COD_EMP, COD_PED_CC, IT_COD_PED_CC, UNID, COD_PROD,"
              " QTD_REC, VR_UNIT, COD_LANC_CE, IT_COD_LANC_CE, OBS, FLAG, SITUACAO, COD_PED_CC_NOVO,"
              " IT_COD_PED_CC_NOVO, QTD_IT_COD_PED_CC_NOVO) VALUES (1, 500, 1, 'UN', 10, 2, 5, 301,"
              " 1, 'Vinculado, gerado novo pedido', 1, 'DIP', 501, 1, 1)"_s);
    auto w = f.window();
    w->MostraLancamento(301);
    ASSERT_EQ(w->compras.cdsPedCompra.size(), 1);
    EXPECT_DOUBLE_EQ(w->compras.cdsPedCompra.first().QTD_REC, 3);
    EXPECT_FALSE(w->compras.validado());
    // The item's detail shows its link in the purchase grid, coloured by its text.
    QStringList linha;
    QColor cor;
    w->exibeDetalheFiscal = [&](TfrmLancFiscItens &d) {
        const QAbstractItemModel *m = d.wwdbgrdPedCompra->model();
        for (int c = 0; m->rowCount() == 1 && c < m->columnCount(); ++c)
            linha << m->index(0, c).data().toString();
        cor = m->index(0, 4).data(Qt::ForegroundRole).value<QBrush>().color();
        d.close();
    };
    w->DetalheFiscalItem(false);
    EXPECT_EQ(linha, (QStringList{u"500"_s, u"1"_s, u"UN"_s, u"3,000"_s,
                                  u"Vinculado, gerado novo pedido"_s}));
    EXPECT_EQ(cor, QColor(128, 128, 0));
    f.boxes.clear();
    // Only while the movement is keyed.
    w->btnValidaCompras->click();
    EXPECT_TRUE(f.boxes.texts().isEmpty());

    f.boxes.answerYes();
    w->AlterarExecute();
    ASSERT_EQ(w->modo(), TF_movim_est::Modo::Alterando);
    f.boxes.clear();
    w->btnValidaCompras->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Validação de compras feita com sucesso!"_s});
    EXPECT_TRUE(w->compras.validado());
    const receipt::VinculoCompraMovimento &v = w->compras.cdsPedCompra.first();
    EXPECT_EQ(v.CONF_QTD, u"P"_s);
    EXPECT_DOUBLE_EQ(v.QTD_IT_COD_PED_CC_NOVO, 1);
    w->CancelarExecute();

    // Once the remainder order is approved the movement can no longer be altered.
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'P' WHERE COD_PED = 501"_s);
    f.boxes.clear();
    w->AlterarExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Vinculo do lançamento com compras gerou um pedido parcial que está "
                          "com a situação diferente de aberto/cancelado. Impossível continuar!"_s});
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
}

TEST(TF_movim_est, SalvarStoresAKeyedInternalPurchaseAndItsStock)
{
    MovimFixture f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CPG) VALUES"
              " (1, 7, 'ATACADO SP', 'SP', 2)"_s);
    f.db.exec(u"UPDATE TCFO SET MOV_ESTOQUE = 'S' WHERE COD_EMP = 1 AND COD_FISCAL = '1102'"_s);
    auto w = f.window();
    w->NovoExecute();
    w->SaidaFilial();
    w->rdbMovInterno->click();
    MovimFixture::chooseCFOP(*w, u"1102"_s);
    MovimFixture::keyPartner(*w, u"7"_s);
    f.est.tbMovim.FieldByName(u"DOC"_s).SetValue(555);
    w->dbeDoc->setText(u"555"_s);
    const QDateTime hoje(QDate(2026, 4, 2), QTime());
    for (const char *c : {"DATA", "DT_EMISSAO", "DT_SAIDA"})
        f.est.tbMovim.FieldByName(QString::fromLatin1(c)).SetValue(hoje);
    w->PreparaItem();
    w->dbeProduto->setText(u"10"_s);
    w->SaidaProduto();
    w->dbeQtd->setText(u"3"_s);
    ASSERT_TRUE(w->SaidaQuantidade());
    w->dbeVrUnit->setText(u"5,00"_s);
    ASSERT_TRUE(w->SaidaValorUnitario());
    w->SalvarItem();
    ASSERT_FALSE(w->editandoItem()) << f.boxes.texts().join(u" | "_s).toStdString();
    f.boxes.clear();
    w->actSalvar->trigger();
    // Company 1 holds movement 301: the next number is 302.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Gerado o lançamento número: 302"_s});
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND"
                          " LANC = 302"_s)
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                                 " COD_FIL = 1 AND COD_PROD = 10"_s)
                         .toDouble(),
                     3);
}

// An internal movement of one item of product 10 (3 × 5,00) keyed for `parceiro` under `cfop`.
void keyInternalMovement(MovimFixture &f, TF_movim_est &w, const QString &cfop,
                         const QString &parceiro)
{
    w.NovoExecute();
    w.SaidaFilial();
    w.rdbMovInterno->click();
    MovimFixture::chooseCFOP(w, cfop);
    MovimFixture::keyPartner(w, parceiro);
    f.est.tbMovim.FieldByName(u"DOC"_s).SetValue(555);
    w.dbeDoc->setText(u"555"_s);
    const QDateTime hoje(QDate(2026, 4, 2), QTime());
    for (const char *c : {"DATA", "DT_EMISSAO", "DT_SAIDA"})
        f.est.tbMovim.FieldByName(QString::fromLatin1(c)).SetValue(hoje);
    w.PreparaItem();
    w.dbeProduto->setText(u"10"_s);
    w.SaidaProduto();
    w.dbeQtd->setText(u"3"_s);
    ASSERT_TRUE(w.SaidaQuantidade());
    w.dbeVrUnit->setText(u"5,00"_s);
    ASSERT_TRUE(w.SaidaValorUnitario());
    w.SalvarItem();
    ASSERT_FALSE(w.editandoItem()) << f.boxes.texts().join(u" | "_s).toStdString();
    f.boxes.clear();
}

TEST(TF_movim_est, ASupplierEntryThatGeneratesAccountsOpensItsPayableAfterTheCommit)
{
    MovimFixture f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CPG) VALUES"
              " (1, 7, 'ATACADO SP', 'SP', 2)"_s);
    f.db.exec(u"UPDATE TCFO SET CONTAS = 'S' WHERE COD_EMP = 1 AND COD_FISCAL = '1102'"_s);
    f.db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
              " VALUES (1, 2, 1, 50, 30), (1, 2, 2, 50, 60)"_s);
    auto w = f.window();
    keyInternalMovement(f, *w, u"1102"_s, u"7"_s);
    struct Vista {
        QString lancamento;
        int parcelas = -1;
        bool naTransacao = true;
    } vista;
    QTimer::singleShot(0, [&] {
        auto *cp = qobject_cast<TfrmMovimEstCP *>(QApplication::activeModalWidget());
        if (!cp)
            return;
        vista = {cp->lblLancamento->text(), cp->grdParcelas->model()->rowCount(),
                 f.db.inTransaction()};
        cp->Fechar();
    });
    w->actSalvar->trigger();
    EXPECT_EQ(vista.lancamento, u"Lançamento : 302"_s);
    EXPECT_EQ(vista.parcelas, 2);
    EXPECT_FALSE(vista.naTransacao);
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_TOTAL FROM CP_TITULOS WHERE COD_EMP = 1 AND"
                                 " COD_FORN = 7 AND TITULO = 302 AND TIPO_TITULO = 'PD'"_s)
                         .toDouble(),
                     15);
}

TEST(TF_movim_est, ACompanyWithoutPaymentTermsCommitsTheEntryWithoutATitle)
{
    MovimFixture f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF) VALUES"
              " (1, 7, 'ATACADO SP', 'SP')"_s);
    f.db.exec(u"UPDATE TCFO SET CONTAS = 'S' WHERE COD_EMP = 1 AND COD_FISCAL = '1102'"_s);
    f.db.exec(u"DELETE FROM TCPG WHERE COD_EMP = 1"_s);
    auto w = f.window();
    keyInternalMovement(f, *w, u"1102"_s, u"7"_s);
    // The term list holds only its empty choice.
    ASSERT_EQ(w->dblckCPG->count(), 1);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Gerado lançamento (Contas a Pagar): 302"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS"_s).toInt(), 0);
}

TEST(TF_movim_est, ACustomerReturnThatGeneratesAccountsOpensItsReceivableAfterTheCommit)
{
    MovimFixture f;
    f.db.exec(u"UPDATE TCFO SET CONTAS = 'S' WHERE COD_EMP = 1 AND COD_FISCAL = '1202'"_s);
    auto w = f.window();
    keyInternalMovement(f, *w, u"1202"_s, u"8"_s);
    QString lancamento;
    QTimer::singleShot(0, [&] {
        if (auto *cr = qobject_cast<TfrmMovimEstCR *>(QApplication::activeModalWidget())) {
            lancamento = cr->lblLancamento->text();
            cr->btnFechar->click();
        }
    });
    w->actSalvar->trigger();
    EXPECT_EQ(lancamento, u"Lançamento : 302"_s);
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u" | "_s).toStdString();
    const int pedido = f.db.scalar(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND"
                                   " LANC_MOVIM_ENTRADA = 302"_s)
                           .toInt();
    EXPECT_GT(pedido, 0);
    // The reversal CFOP negates the title.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VALOR FROM CR_TITULO WHERE COD_EMP = 1 AND TITULO = ?"
                                 " AND OBS = 'MOVIM ENTRADA LANC 302'"_s,
                                 {pedido})
                         .toDouble(),
                     -15);
}

TEST(TF_movim_est, AWindowOpenedOnALoadedMovementKeepsItAndReadsOnlyItsCompany)
{
    MovimFixture f;
    f.est.tbMovim.setSql(u"SELECT * FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 301"_s);
    f.est.tbMovim.Open();
    auto w = f.window();
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
    EXPECT_EQ(f.header("LANC").toInt(), 301);
    EXPECT_EQ(w->dbeLanc->text(), u"301"_s);
    EXPECT_TRUE(w->actAlterar->isEnabled());

    w->MostraLancamento(302); // company 2's
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Lançamento não encontrado"_s});
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Vazio);
    EXPECT_FALSE(w->actAlterar->isEnabled());
}

TEST(TF_movim_est, FitsTheClerkScreensAndIsOnTheMenu)
{
    MovimFixture f;
    inventory::registerInventoryWindows();
    std::unique_ptr<QWidget> made(CriaFormPorNome(u"TF_movim_est"_s));
    ASSERT_NE(qobject_cast<TF_movim_est *>(made.get()), nullptr);
    made.reset();

    auto w = f.window();
    w->MostraLancamento(301);
    w->NovoExecute();
    MovimFixture::chooseCFOP(*w, u"5152"_s);
    w->PreparaItem();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"f_movim_est"_s);
}

namespace {

// Supplier 7 in the branch's state and a purchase CFOP that moves stock, before the window
// reads its lists.
void preparaCompra(MovimFixture &f)
{
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CPG) VALUES"
              " (1, 7, 'ATACADO SP', 'SP', 2)"_s);
    f.db.exec(u"UPDATE TCFO SET MOV_ESTOQUE = 'S' WHERE COD_EMP = 1 AND COD_FISCAL = '1102'"_s);
}

// A new internal purchase of supplier 7 with product 10 being keyed at quantity 10.
void novaCompraComItem(MovimFixture &f, TF_movim_est &w)
{
    w.NovoExecute();
    w.SaidaFilial();
    w.rdbMovInterno->click();
    MovimFixture::chooseCFOP(w, u"1102"_s);
    MovimFixture::keyPartner(w, u"7"_s);
    f.est.tbMovim.FieldByName(u"DOC"_s).SetValue(555);
    w.dbeDoc->setText(u"555"_s);
    const QDateTime hoje(QDate(2026, 4, 2), QTime());
    for (const char *c : {"DATA", "DT_EMISSAO", "DT_SAIDA"})
        f.est.tbMovim.FieldByName(QString::fromLatin1(c)).SetValue(hoje);
    w.PreparaItem();
    w.dbeProduto->setText(u"10"_s);
    w.SaidaProduto();
    w.dbeQtd->setText(u"10"_s);
    ASSERT_TRUE(w.SaidaQuantidade());
    w.dbeVrUnit->setText(u"5,00"_s);
    ASSERT_TRUE(w.SaidaValorUnitario());
}

// Types a batch row of the panel as the clerk does: initial balance and the two dates.
void digitaLote(TPainelLoteValidade &p, int linha, const QString &inicial)
{
    const QDate hoje = QDate::currentDate();
    p.dbgValidade->setCurrentCell(linha, 0);
    p.dbgValidade->item(linha, 0)->setText(inicial);
    p.dbgValidade->item(linha, 2)->setText(hoje.addDays(-10).toString(u"dd/MM/yy"_s));
    p.dbgValidade->item(linha, 3)->setText(hoje.addDays(90).toString(u"dd/MM/yy"_s));
    p.actSalvarLote->trigger();
}

} // namespace

TEST(TF_movim_est, TheBatchPanelClosesOnlyWhenItsBatchesAddUpToTheItem)
{
    MovimFixture f;
    preparaCompra(f);
    auto w = f.window();
    novaCompraComItem(f, *w);
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    w->btnLoteValidade->click();
    TPainelLoteValidade *p = w->pnlValidade;
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->pos(), QPoint(114, 278));
    EXPECT_EQ(p->lblTitulo->text(), u"Controle de Validade"_s);
    QStringList titulos;
    for (int c = 0; c < p->dbgValidade->columnCount(); ++c)
        titulos << p->dbgValidade->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, (QStringList{u"Sld.Inicial"_s, u"Saídas"_s, u"Dt.Fabric."_s,
                                    u"Dt.Validade"_s}));

    p->actNovoLote->trigger();
    ASSERT_EQ(p->dbgValidade->rowCount(), 1);
    EXPECT_EQ(p->dbgValidade->item(0, 0)->text(), u"10,000"_s); // the item's quantity
    digitaLote(*p, 0, u"6"_s);
    p->actNovoLote->trigger();
    digitaLote(*p, 1, u"3"_s);
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->rect().contains(p->geometry()));
    tarvo::testing::salvaFoto(w->grab().toImage(), u"f_movim_est_lotes"_s);

    p->actFecharLote->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"A soma das quantidades dos lotes inseridos divergem da quantidade de "
                          "produtos da nota em questão! "_s});
    EXPECT_TRUE(p->isVisible());
    f.boxes.clear();
    digitaLote(*p, 1, u"4"_s);
    p->actFecharLote->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(p->isVisible());
    ASSERT_EQ(w->lotesMantidos.size(), 2);

    w->SalvarItem();
    ASSERT_FALSE(w->editandoItem()) << f.boxes.texts().join(u" | "_s).toStdString();
    f.boxes.clear();
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Gerado o lançamento número: 302"_s});
    QSqlQuery q = f.db.exec(u"SELECT SLD_INICIAL, LANC, TIPO_INCLUSAO FROM CE_LOTEVALIDADE"
                            " ORDER BY ID_LOTEVALIDADE"_s);
    for (double inicial : {6.0, 4.0}) {
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), inicial);
        EXPECT_EQ(q.value(1).toInt(), 302);
        EXPECT_EQ(q.value(2).toInt(), 1);
    }
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(w->lotesMantidos.isEmpty());
}

// The panel lies over the items by design: it is checked on its own.
TEST(TF_movim_est, TheBatchPanelFitsWithItsRows)
{
    MovimFixture f;
    TPainelLoteValidade p;
    receipt::LoteMovimento l;
    l.sldInicial = 1234.5;
    l.saidas = 12;
    l.dtFabricacao = QDate(2026, 3, 1);
    l.dtValidade = QDate(2027, 3, 1);
    p.abre({l, l});
    EXPECT_EQ(p.dbgValidade->item(0, 0)->text(), u"1.234,500"_s);
    EXPECT_EQ(p.dbgValidade->item(0, 3)->text(), u"01/03/27"_s);
    tarvo::testing::expectFitsClerkScreens(&p, u"painel_lote_validade"_s);
}

TEST(TF_movim_est, ABatchRowIsCheckedAndABatchWithOutputsIsNotRemoved)
{
    MovimFixture f;
    preparaCompra(f);
    auto w = f.window();
    novaCompraComItem(f, *w);
    f.db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
              " LANC, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (40, 1, 1, 10, NULL, -3, 2, -5)"_s);
    w->btnLoteValidade->click();
    TPainelLoteValidade *p = w->pnlValidade;
    ASSERT_EQ(p->dbgValidade->rowCount(), 1); // the negative batch of no movement
    EXPECT_DOUBLE_EQ(p->SaldoLoteNegativo, -3);

    p->actNovoLote->trigger();
    digitaLote(*p, 1, u"0,4"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Saldo Inicial deve ser maior que zero! "_s});
    f.boxes.clear();

    p->dbgValidade->setCurrentCell(0, 0);
    f.boxes.answerYes();
    p->actExcluiLote->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Tem certeza que deseja excluir o registro selecionado ?"_s,
                           u"Registro não pode ser removido pois já possui saídas para o lote "
                           "selecionado!"_s}));
    EXPECT_EQ(p->dbgValidade->rowCount(), 2);
}

TEST(TF_movim_est, ExcluirAsksAndNoKeepsTheMovementYesDeletesIt)
{
    MovimFixture f;
    auto w = f.window();
    w->MostraLancamento(301);
    f.boxes.answerNo();
    w->actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Esta operação irá cancelar o estoque dos produtos relacionados\r e o "
                           "financeiro da entrada (CP ou CR)!"_s,
                           u"Confirma exclusão do lançamento ?"_s}));
    EXPECT_EQ(f.boxes.last().caption, u"ATENÇÃO"_s);
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Navegando);
    EXPECT_EQ(w->dbeLanc->text(), u"301"_s);

    f.boxes.clear();
    f.boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts().size(), 2) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->modo(), TF_movim_est::Modo::Vazio);
    EXPECT_FALSE(w->actExcluir->isEnabled());
    EXPECT_TRUE(w->actNovo->isEnabled());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM WHERE COD_EMP = 1"_s).toInt(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM"_s).toInt(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM WHERE COD_EMP = 2"_s).toInt(), 1);
}

TEST(TF_movim_est, ExcluirRefusesAPaidTitleBeforeAndATransferTakenInAfterTheQuestion)
{
    MovimFixture f;
    auto w = f.window();
    w->MostraLancamento(301);
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, DT_PAGTO)"
              " VALUES (1, 5, 301, 'NF', 1, ?)"_s,
              {QDateTime(QDate(2026, 4, 1), QTime())});
    w->actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Existem parcela(s) paga(s) para o título do contas a pagar vinculado "
                          "a este lançamento \r Exclusão cancelada !"_s});

    f.db.exec(u"DELETE FROM CP_PARCELAS"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DOC, ORIGEM, FLAG) VALUES"
              " (1, 900, 301, 2, '1')"_s);
    f.boxes.clear();
    f.boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts().value(2),
              u"Este movimento já foi integrado e não pode ser excluído!"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM WHERE COD_EMP = 1"_s).toInt(), 1);
}

// Removing an item whose stored batch has outputs says so and keeps the product's batches;
// cancelling the alteration then leaves every batch in place, as nothing was deleted yet.
TEST(TF_movim_est, RemovingAnItemWhoseBatchHasOutputsKeepsItsBatches)
{
    MovimFixture f;
    f.db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
              " NUM_LOTE, LANC, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES"
              " (31, 1, 1, 10, 5012027, 301, 1, 1, 0), (32, 1, 1, 10, 6012027, 301, 1, 0, 1)"_s);
    auto w = f.window();
    w->MostraLancamento(301);
    f.boxes.answerYes();
    w->AlterarExecute();
    ASSERT_EQ(w->modo(), TF_movim_est::Modo::Alterando);
    f.boxes.clear();
    f.boxes.answerYes();
    w->ExcluirItem();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Excluir item da movimentação ?"_s,
                           u"Lote 5012027 código 31 já possui saídas. Verifique manualmente este "
                           "lote."_s}));
    w->CancelarExecute();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE WHERE LANC = 301"_s).toInt(), 2);
}
