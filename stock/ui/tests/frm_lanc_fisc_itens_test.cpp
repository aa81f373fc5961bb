/*
 * Exercises the fiscal detail window of a stock movement item against a seeded test database.
 * Tests either open the window directly over the shared Tdm_est with a hand-built
 * ContextoDetalheFiscal, or go through TF_movim_est, which opens it by itself. Input goes in
 * through the widgets or straight into the item dataset; results are read back from the widgets,
 * from tbmvitem, from the observation dataset tbOBSFiscal and, in the last test, from the saved
 * table. No real focus moves, so tests call the Exit handlers themselves after typing or picking.
 * Messages are recorded by ScriptedMessages and compared as whole lists, so an extra box fails a
 * test as surely as a missing one.
 */
#include "stock/ui/frm_lanc_fisc_itens.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_movim_est.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1 in MG; purchase CFOP 1102 and 2102; product 10; movement 301 with item 1
// (5 units of 24,69: 123,45). ICMS codes 00, 10 and the simplified regime's 101; IPI 50 maps
// to the taxed entry code 00; PIS/COFINS 01 maps to the taxed 50 and 06 to the untaxed 73.
struct DetalheFixture {
    // Member order matters: db refers into t and est is built on db, so est must be declared last
    // of the three to be destroyed before the database it uses.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    payables::registerPayablesSchema, registerStockSchema,
                    catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();
    Tdm_est est{db};
    ScriptedMessages boxes;

    DetalheFixture()
    {
        // This context is static and shared by the tests of the process, so the fixture points it
        // at its own database, company and user each time it is built.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The clock is pinned so results do not depend on the day of the run; the last test dates
        // its movement on this same 2 April 2026.
        db.setFixedClock(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'MG')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                " VALUES (1, 7, 'ANA', 'ANA', 'N')"_s);
        // User 7 holds include, alter and delete on this menu entry; the tests through
        // TF_movim_est alter movement 301 and create a new one under that user.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 2, 1, 'S', 'S', 'S')"_s);
        // Branch and supplier are both in MG, so 1102 is the in-state code and 2102, with
        // FORA_ESTADO 'S', the out-of-state one. Their first digits differ, which the CFOP
        // refusals below depend on.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " FORA_ESTADO, TRANSFERENCIA, DEVOLUCAO_PEDVDA, LANCAMENTO_FISCAL) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E', 'N', 'N', 'N', 'N', 'S'),"
                " (1, 2, '2102', 'COMPRA FORA', 'E', 'N', 'S', 'N', 'N', 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF) VALUES"
                " (1, 5, 'CEREAIS', 'MG')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CODBARRAS,"
                " VR_COMPRA, ESTOQUE) VALUES (1, 10, 'ARROZ', 'UN', '10', 5, 40)"_s);
        db.exec(u"INSERT INTO CE_CST (COD_CST, DESCRICAO, SEQ) VALUES ('00', 'TRIBUTADA', 1),"
                " ('10', 'COM ST', 2), ('101', 'SIMPLES COM CREDITO', 3)"_s);
        // IPI has a row for 50 only, so 49 has nothing to map to and stays as it is. TRIBUTADA is
        // what sets 01 (taxed) apart from 06 (untaxed) for the PIS cases.
        db.exec(u"INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA, TRIBUTADA) VALUES"
                " ('IPI', '50', '00', 'S'), ('PIS/COFINS', '01', '50', 'S'),"
                " ('PIS/COFINS', '06', '73', 'N')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA, TIPO,"
                " MODELO, FISCAL, NF_COMPLEMENTAR) VALUES"
                " (1, 301, 1, 5, 'F', '1102', ?, '1', '55', 'S', 'N')"_s,
                {QDateTime(QDate(2026, 3, 15), QTime(0, 0))});
        // The PIS, COFINS and IPI rates are not given here, so they start null; tests that need a
        // rate, or a zero, must set it themselves.
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
                " COD_FIL_EST_FISICO, CST, CST_IPI, CST_PIS, CST_COFINS) VALUES"
                " (1, 301, 1, '10', 5, 24.69, 123.45, 1, '00', '49', '06', '06')"_s);
    }
    ~DetalheFixture()
    {
        // Windows of their own only: a combo's drop-down is a top-level child the combo still
        // points at, and goes with it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parent())
                w->deleteLater();
        // deleteLater only queues the deletion. Delivering the queue here destroys the windows
        // while est and the database still exist, since members are destroyed after this body
        // ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The stored movement opened for alteration, its item being edited.
    void editaItem()
    {
        // The movement is opened and put in Edit before its items, and the observations of 301 are
        // loaded before the item is edited. Rows a test wants to see in these datasets must
        // therefore be inserted before this call.
        est.tbMovim.setSql(u"SELECT * FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = 301"_s);
        est.tbMovim.Open();
        est.tbMovim.Edit();
        est.tbmvitem.Open();
        est.AbreObsFiscais(1, 301);
        est.tbmvitem.Edit();
    }
    static ContextoDetalheFiscal nota()
    {
        // notaFiscal is left at its default, under which the closing checks run; compras is left
        // unset, so the purchase grid stays empty. Tests copy this context and change just the
        // fields they are about.
        ContextoDetalheFiscal c;
        c.movimentoEditando = true;
        c.cfopCabecalho = u"1102"_s;
        c.ufFilial = u"MG"_s;
        c.habDigIcmsStEntrada = u"N"_s;
        return c;
    }
    std::unique_ptr<TfrmLancFiscItens> janela(const ContextoDetalheFiscal &c = nota())
    {
        auto w = std::make_unique<TfrmLancFiscItens>(est, c);
        // The unique_ptr owns the window. If closing also deleted it, the pointer would delete it
        // a second time, and the isVisible() checks made after a close would read a destroyed
        // object.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    void item(const char *field, const QVariant &value)
    {
        // Writes past the window, directly to the record in Edit. Called before janela(), it sets
        // the state the window opens on; called later, it changes the item under an open window.
        est.tbmvitem.FieldByName(QString::fromLatin1(field)).SetValue(value);
    }
    double number(const char *field) const
    {
        return est.tbmvitem.FieldByName(QString::fromLatin1(field)).AsFloat();
    }
    QString text(const char *field) const
    {
        // Trimmed so that padding in a stored code does not affect the comparisons.
        return est.tbmvitem.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
    }
};

// What the clerk types into an edit (the binder takes it as typed).
void digita(QLineEdit *e, const QString &texto)
{
    // setText does not emit textEdited, which Qt keeps for user edits, so the signal is raised by
    // hand. The field's Exit handler is still not run by this.
    e->setText(texto);
    Q_EMIT e->textEdited(texto);
}

// What the clerk picks from a list.
void escolhe(QComboBox *c, const QString &codigo)
{
    const int i = c->findData(codigo);
    // A fatal assertion returns from this helper only: when the code is not in the list, the
    // failure is recorded and the calling test carries on with the earlier selection.
    ASSERT_GE(i, 0) << codigo.toStdString();
    // As with the edits, a change of index made in code does not emit activated, so the next line
    // raises it.
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

} // namespace

TEST(TfrmLancFiscItens, TheIPIOfARateAndOfAUnitAmount)
{
    DetalheFixture f;
    f.editaItem();
    f.item("CST_IPI", u"00"_s);
    {
        // The inner scope destroys this window before the item is reset, so the second half starts
        // with a new window that reads the changed item.
        auto w = f.janela();
        EXPECT_EQ(w->windowTitle(), u":: Detalhamento Fiscal do Item ::"_s);
        EXPECT_EQ(w->lblAliqIPI->text(), u"Alíquota"_s);
        // A rate with no base takes the item's value; the base keyed then decides.
        digita(w->dbeAliqIPI, u"10"_s);
        // No base has been keyed yet, so leaving the rate fills BC_IPI from VR_TOTAL, 123,45.
        w->dbeAliqIPIExit();
        EXPECT_DOUBLE_EQ(f.number("BC_IPI"), 123.45);
        digita(w->dbeBCIPI, u"123,45"_s);
        w->dbeBCIPIExit();
        EXPECT_DOUBLE_EQ(f.number("VLR_IPI"), 12.35); // 12,345 half away from zero
        EXPECT_EQ(w->dbeVlrIPI->text(), u"12,35"_s);
    }
    // The rate, base and value of the first half are cleared so that the figures checked below can
    // only come from the unit amount calculation.
    f.item("PERC_IPI", QVariant());
    f.item("BC_IPI", QVariant());
    f.item("VLR_IPI", QVariant());
    // A quantity factor on the item switches the window from rate to unit amount. Taxable quantity
    // is 5 units × 12 = 60, and the IPI is 60 × 0,35 = 21,00 with a base of 0.
    f.item("FATOR_QTD_TRIB", 12);
    auto w = f.janela();
    EXPECT_EQ(w->lblAliqIPI->text(), u"Pauta"_s);
    EXPECT_EQ(w->lblBCIPI->text(), u"Qtd.Trib.IPI"_s);
    EXPECT_TRUE(w->dbeVlrPautaIPI->isVisibleTo(w.get()));
    EXPECT_FALSE(w->dbeAliqIPI->isVisibleTo(w.get()));
    digita(w->dbeVlrPautaIPI, u"0,35"_s);
    // The rate's Exit handler also serves the unit amount edit, although the rate edit itself is
    // hidden in this mode.
    w->dbeAliqIPIExit();
    EXPECT_DOUBLE_EQ(f.number("QTD_TRIB"), 60);
    EXPECT_DOUBLE_EQ(f.number("VLR_IPI"), 21.00);
    EXPECT_DOUBLE_EQ(f.number("BC_IPI"), 0);
    EXPECT_EQ(w->dbeQtdTrib->text(), u"60,000"_s);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmLancFiscItens, AnOutputIPICodeTakesItsEntryCodeInBothLists)
{
    const struct {
        const char *nome;
        const char *escolhido;
        bool mapeado;
        const char *esperado;
    } casos[] = {{"mapped 50", "50", true, "00"},
                 {"50 without a mapping row", "50", false, "50"},
                 {"an entry code stays", "49", true, "49"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new fixture, and so a new database, for each case: the mapping row deleted in one case
        // is back for the next.
        DetalheFixture f;
        if (!c.mapeado)
            f.db.exec(u"DELETE FROM CE_DE_PARA_CST WHERE IMPOSTO = 'IPI'"_s);
        f.editaItem();
        f.item("PERC_IPI", 10);
        auto w = f.janela();
        escolhe(w->wwdbcbbSitTribIPI, QString::fromLatin1(c.escolhido));
        // The Exit handler does the translation: it looks the picked code up in the mapping table,
        // stores the result in the item's code and in the declarant's, and moves the list to it.
        // Without a row the picked code is kept, so 50 stays 50.
        EXPECT_TRUE(w->wwdbcbbSitTribIPIExit()) << f.boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(f.text("CST_IPI"), QString::fromLatin1(c.esperado));
        EXPECT_EQ(f.text("CST_IPI_ENFDECLARANTE"), QString::fromLatin1(c.esperado));
        EXPECT_EQ(w->wwdbcbbSitTribIPI->currentData().toString(), QString::fromLatin1(c.esperado));
        EXPECT_TRUE(f.boxes.empty());
    }
}

TEST(TfrmLancFiscItens, APISCodeThatDisagreesWithItsRateKeepsTheWindowOpen)
{
    const QString recusa = u"Situação Tributária do PIS não condiz com a alíquota, reveja o "
                           "lançamento do item antes de continuar!"_s;
    const struct {
        const char *nome;
        const char *cst;
        const char *aliquota;
        bool fecha;
    } casos[] = {{"taxed code with rate 0", "01", "0", false},
                 {"untaxed code with a rate", "06", "1,65", false},
                 {"taxed code with its rate", "01", "1,65", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        DetalheFixture f;
        f.editaItem();
        // COFINS gets the same code and rate as PIS, so it agrees in the accepted case and
        // disagrees equally in the refused ones. The single PIS message expected there shows that
        // checking stops at the first refusal.
        f.item("CST_COFINS", QString::fromLatin1(c.cst));
        f.item("ALIQ_COFINS", QString::fromLatin1(c.aliquota).replace(u',', u'.').toDouble());
        auto w = f.janela();
        escolhe(w->wwdbcbbSitTribPIS, QString::fromLatin1(c.cst));
        digita(w->dbeAliqPIS, QString::fromLatin1(c.aliquota));
        w->dbeAliqPISExit();
        // tlbFecharClick returns whether the window closed; on a refusal it gives the message and
        // stays visible.
        EXPECT_EQ(w->tlbFecharClick(), c.fecha);
        EXPECT_EQ(w->isVisible(), !c.fecha);
        EXPECT_EQ(f.boxes.texts(), c.fecha ? QStringList() : QStringList{recusa});
        // Closing does not post the item in either outcome. The item is still in Edit, and posting
        // it is left to whoever opened the window.
        EXPECT_TRUE(f.est.tbmvitem.State() == db::DatasetState::Edit);
    }
}

TEST(TfrmLancFiscItens, SalvarChecksTheItemCFOPAndTheICMSCode)
{
    DetalheFixture f;
    f.editaItem();
    // The header has 1102, so the leading 2 of the item's code clashes with the header's 1. The
    // ICMS code is still valid here, which leaves this as the only refusal.
    f.item("CFOP_NFE", u"2102"_s);
    auto w = f.janela();
    EXPECT_FALSE(w->tlbFecharClick());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Primeiro dígito do CFOP do item deve ser igual ao do mestre da NF!"_s});
    EXPECT_TRUE(w->isVisible());
    // Recorded texts accumulate, so they are cleared before the next attempt is compared with a
    // one-message list.
    f.boxes.clear();
    escolhe(w->dblckCFOPItem, u"1102"_s);
    // With the CFOP put right, the ICMS code is emptied in the dataset so that the second attempt
    // gets past the first check and stops at this one.
    f.item("CST", QVariant());
    EXPECT_FALSE(w->tlbFecharClick());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe uma CST para o ICMS!"_s});
    f.boxes.clear();
    escolhe(w->dblckCSTST, u"00"_s);
    EXPECT_TRUE(w->tlbFecharClick());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmLancFiscItens, TheC197AdjustmentAllowsHalfACent)
{
    // The expected value is 100 × 12 % = 12,00 and the accepted difference is 0,50: 12,50 sits on
    // the limit and passes, 12,51 is refused.
    const struct {
        const char *valor;
        bool aceito;
    } casos[] = {{"12,50", true}, {"12,51", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        DetalheFixture f;
        f.editaItem();
        // The adjustment group needs three things together: a simplified regime code such as 101
        // on the item, habCreditoIcmsSN 'S' and a branch in MG, which nota() supplies.
        f.item("CST", u"101"_s);
        ContextoDetalheFiscal contexto = DetalheFixture::nota();
        contexto.habCreditoIcmsSN = u"S"_s;
        auto w = f.janela(contexto);
        ASSERT_TRUE(w->grpAjustesFiscais->isVisible());
        // No Exit handler is called for these three edits; base, rate and value are compared with
        // each other when the window is asked to close.
        digita(w->dbeVL_BC_ICMS, u"100"_s);
        digita(w->dbeALIQ_ICMS, u"12"_s);
        digita(w->dbeVL_ICMS, QString::fromLatin1(c.valor));
        EXPECT_EQ(w->tlbFecharClick(), c.aceito);
        if (c.aceito) {
            EXPECT_TRUE(f.boxes.empty());
            // What was keyed stays beside the item for the movement's save.
            EXPECT_DOUBLE_EQ(f.est.tbOBSFiscal.FieldByName(u"VL_ICMS"_s).AsFloat(), 12.50);
        } else {
            EXPECT_EQ(f.boxes.texts(),
                      QStringList{u"Valor de ICMS do ajuste fiscal não condiz com valores "
                                  "informados em base de cálculo e alíquota!"_s});
            EXPECT_TRUE(w->isVisible());
        }
    }
}

TEST(TfrmLancFiscItens, TheAdjustmentGroupIsForSimplifiedRegimeCreditsInMG)
{
    DetalheFixture f;
    f.editaItem();
    f.item("CST", u"101"_s);
    ContextoDetalheFiscal contexto = DetalheFixture::nota();
    contexto.habCreditoIcmsSN = u"S"_s;
    auto w = f.janela(contexto);
    EXPECT_TRUE(w->grpAjustesFiscais->isVisible());
    digita(w->dbeAliqIcms, u"12"_s);
    // An ICMS rate on the item hides the group at once, even though code, setting and state still
    // qualify.
    w->dbeAliqIcmsExit();
    EXPECT_FALSE(w->grpAjustesFiscais->isVisible());

    contexto.ufFilial = u"SP"_s;
    // The rate goes back to 0 so that the branch's state, SP, is the only reason left for the
    // group to be hidden.
    f.item("ICMS", 0);
    auto outra = f.janela(contexto);
    EXPECT_FALSE(outra->grpAjustesFiscais->isVisible());
}

TEST(TfrmLancFiscItens, TheDeclarantsViewOfICMSAndIPIFillsTheObservation)
{
    DetalheFixture f;
    f.editaItem();
    // Inputs of the ST calculation traced below: margin 40 %, internal rate 18 %, the item's own
    // ICMS 12 % and a round total of 100 in place of 123,45.
    f.item("ST_PERC_MVA", 40);
    f.item("ST_ALIQ_ICMS_INTERNA", 18);
    f.item("ICMS", 12);
    f.item("VR_TOTAL", 100);
    auto w = f.janela();
    // The declarant's codes start as the item's own.
    EXPECT_EQ(f.text("CST_ICMS_ENFDECLARANTE"), u"00"_s);
    EXPECT_EQ(f.text("CST_IPI_ENFDECLARANTE"), u"49"_s);
    EXPECT_FALSE(w->grpObsFiscais->isVisible());
    escolhe(w->dblckCSTEnfDecla, u"10"_s);
    w->dblckCSTEnfDeclaExit();
    // 100 × 1,40 = 140 of base; 140 × 18 % − 100 × 12 % = 13,20.
    EXPECT_DOUBLE_EQ(f.est.tbOBSFiscal.FieldByName(u"BC_ST"_s).AsFloat(), 140);
    EXPECT_DOUBLE_EQ(f.est.tbOBSFiscal.FieldByName(u"VL_ST"_s).AsFloat(), 13.20);
    EXPECT_TRUE(w->grpObsFiscais->isVisible());
    EXPECT_EQ(w->dbeVL_ST->text(), u"13,20"_s);
    escolhe(w->dblckCSTEnfDecla, u"00"_s);
    // Going back to a code without ST must undo the earlier result: the 13,20 is zeroed and the
    // group hides again, so no stale amount stays in the observation.
    w->dblckCSTEnfDeclaExit();
    EXPECT_DOUBLE_EQ(f.est.tbOBSFiscal.FieldByName(u"VL_ST"_s).AsFloat(), 0);
    EXPECT_FALSE(w->grpObsFiscais->isVisible());

    f.item("CST_IPI", u"00"_s);
    f.item("VLR_IPI", 7.5);
    // XX can be picked, since escolhe requires the code to be in the list, yet the Exit handler
    // refuses it and returns false.
    escolhe(w->wwdbcbbSitTribIPIEnfDecla, u"XX"_s);
    EXPECT_FALSE(w->wwdbcbbSitTribIPIEnfDeclaExit());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Informe uma CST de IPI sob o enfoque do declarante válida!"_s});
    escolhe(w->wwdbcbbSitTribIPIEnfDecla, u"49"_s);
    // The item is taxed with 00 while the declarant uses 49, so the item's IPI of 7,50 is carried
    // to the observation's VL_IPI and the group appears again.
    EXPECT_TRUE(w->wwdbcbbSitTribIPIEnfDeclaExit());
    EXPECT_DOUBLE_EQ(f.est.tbOBSFiscal.FieldByName(u"VL_IPI"_s).AsFloat(), 7.5);
    EXPECT_TRUE(w->grpObsFiscais->isVisible());
}

TEST(TfrmLancFiscItens, AnInternalMovementOrABrowsedItemClosesWithoutChecks)
{
    DetalheFixture f;
    f.editaItem();
    f.item("CST_IPI", u"XX"_s);
    // On a fiscal note this CFOP under a 1102 header blocks the close. With notaFiscal false,
    // neither it nor the XX code above holds the window.
    f.item("CFOP_NFE", u"2102"_s);
    ContextoDetalheFiscal interno = DetalheFixture::nota();
    interno.notaFiscal = false;
    auto w = f.janela(interno);
    EXPECT_TRUE(w->wwdbcbbSitTribIPIExit());
    EXPECT_TRUE(w->tlbFecharClick());
    EXPECT_FALSE(w->isVisible());

    // Cancelling the item and then the movement drops the values set above and takes both datasets
    // out of Edit, so the next window opens on the stored item.
    f.est.tbmvitem.Cancel();
    f.est.tbMovim.Cancel();
    ContextoDetalheFiscal consulta = DetalheFixture::nota();
    consulta.movimentoEditando = false;
    auto vista = f.janela(consulta);
    // While browsed nothing is edited, and the declarant's list shows the item's code.
    EXPECT_FALSE(vista->wwdbcbbSitTribIPI->isEnabled());
    EXPECT_TRUE(vista->dbeAliqIPI->isReadOnly());
    EXPECT_EQ(vista->dblckCSTEnfDecla->currentData().toString(), u"00"_s);
    // In Edit, opening the window writes the declarant's starting code to the item; while
    // browsing, the 00 is only displayed and the field stays empty.
    EXPECT_TRUE(f.text("CST_ICMS_ENFDECLARANTE").isEmpty());
    EXPECT_TRUE(vista->tlbFecharClick());
    EXPECT_TRUE(f.boxes.empty());
}

// Without the movement's links (opened on its own) the grid has nothing to show or change.
TEST(TfrmLancFiscItens, ThePurchaseGridIsEmptyAndReadOnlyWithoutTheMovementsLinks)
{
    DetalheFixture f;
    f.editaItem();
    auto w = f.janela();
    QAbstractItemModel *m = w->wwdbgrdPedCompra->model();
    EXPECT_EQ(m->rowCount(), 0);
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({u"Pedido"_s, u"Item"_s, u"Unid."_s, u"Qtd."_s, u"Obs."_s}));
    // With no links the grid refuses editing and the new-line action is disabled, although the
    // movement itself is being edited.
    EXPECT_EQ(w->wwdbgrdPedCompra->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(w->actNovaLinhaPedido->isEnabled());
    EXPECT_EQ(w->actFechar->text(), u"Salvar"_s);
}

TEST(TfrmLancFiscItens, FitsTheClerkScreens)
{
    DetalheFixture f;
    f.editaItem();
    // The item and context are set so that optional groups and fields appear together, because the
    // layout has to fit with them shown.
    f.item("CST", u"101"_s);
    f.item("BC_ICMS_ST", 10);
    ContextoDetalheFiscal contexto = DetalheFixture::nota();
    contexto.habCreditoIcmsSN = u"S"_s;
    contexto.habDigIcmsStEntrada = u"S"_s;
    f.db.exec(u"UPDATE CE_MOVIM_OBS SET VL_ST = 1"_s);
    // With a link whose conference text is one of the longest.
    receipt::ConferenciaComprasMovimento compras;
    receipt::VinculoCompraMovimento v;
    v.COD_EMP = 1;
    v.COD_PED_CC = 600;
    v.IT_COD_PED_CC = 1;
    v.UNID = u"UN"_s;
    v.COD_PROD = 10;
    // The link is tied to the open item by movement 301 and item 1, which is what makes it the one
    // row counted in the grid below.
    v.COD_LANC_CE = 301;
    v.IT_COD_LANC_CE = 1;
    v.QTD_REC = 5;
    v.OBS = u"Vinculado dentro da porcentagem de aceite (Qtd/Valor)"_s;
    compras.cdsPedCompra << v;
    // The context holds only a pointer, so compras must outlive the window; being declared before
    // w, it is destroyed after it.
    contexto.compras = &compras;
    auto w = f.janela(contexto);
    // Nothing in this test picks a differing declarant code, so the observation group is shown by
    // hand to be measured with the rest.
    w->grpObsFiscais->show();
    ASSERT_EQ(w->wwdbgrdPedCompra->model()->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_lanc_fisc_itens"_s);
}

// The movement window opens the detail from its button and from the item checks that ask for
// a fiscal value; what the detail keeps reaches the saved observation.
TEST(TfrmLancFiscItens, TheMovementWindowOpensItForTheItemsFiscalRefusals)
{
    DetalheFixture f;
    // The rates start null, and an empty PIS rate is itself a refusal, as tested further down.
    // Zeros agree with the item's untaxed code 06 and let the first steps run without messages.
    f.db.exec(u"UPDATE CE_MOVIM_ITEM SET ALIQ_PIS = 0, ALIQ_COFINS = 0"_s);
    TF_movim_est w(&f.est);
    w.show();
    int abertas = 0;
    // The hook receives the detail in place of the normal display: it counts the opening and
    // closes the window, so the test never waits for a clerk.
    w.exibeDetalheFiscal = [&abertas](TfrmLancFiscItens &d) {
        ++abertas;
        d.close();
    };
    w.MostraLancamento(301);
    // The answer has to be queued before AlterarExecute, which asks for confirmation while it
    // runs.
    f.boxes.answerYes();
    w.AlterarExecute();
    ASSERT_EQ(w.modo(), TF_movim_est::Modo::Alterando)
        << f.boxes.texts().join(u" | "_s).toStdString();
    f.boxes.clear();
    w.PreparaItem();
    ASSERT_TRUE(w.editandoItem());
    w.btnDetalheFiscal->click();
    EXPECT_EQ(abertas, 1);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();

    // An empty PIS rate is told and opens the detail.
    f.item("ALIQ_PIS", QVariant());
    // The refusal opens the detail from inside SalvarItem, hence the second opening without a
    // click, and leaves the item in edit for the value to be supplied.
    w.SalvarItem();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a alíquota do PIS"_s});
    EXPECT_EQ(abertas, 2);
    EXPECT_TRUE(w.editandoItem());
    f.boxes.clear();

    // An item CFOP of another state under an in-state header does the same.
    for (const char *c : {"ALIQ_PIS", "ALIQ_COFINS"})
        f.item(c, 0);
    // With both rates back at 0, the CFOP that disagrees with the 1102 header is the only thing
    // left to refuse.
    f.item("CFOP_NFE", u"2102"_s);
    w.SalvarItem();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Primeiro dígito do CFOP do item deve ser igual ao do mestre da NF!"_s});
    EXPECT_EQ(abertas, 3);
    EXPECT_TRUE(w.editandoItem());
}

TEST(TfrmLancFiscItens, EachItemKeepsItsObservationUntilTheMovementIsSaved)
{
    DetalheFixture f;
    f.db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
              " COD_FIL_EST_FISICO, CST) VALUES (1, 301, 2, '10', 1, 10, 10, 1, '101')"_s);
    // Only item 1 has a stored observation, and it is inserted before editaItem() loads them. Item
    // 2 must start with none.
    f.db.exec(u"INSERT INTO CE_MOVIM_OBS (COD_EMP, LANC, ITEM, COD_PROD, BC_ST, VL_ST) VALUES"
              " (1, 301, 1, 10, 50, 5)"_s);
    f.editaItem();
    // editaItem() leaves item 1 in Edit; it is posted so the test can move between the records.
    f.est.tbmvitem.Post();
    db::Dataset &obs = f.est.tbOBSFiscal;
    EXPECT_DOUBLE_EQ(obs.FieldByName(u"VL_ST"_s).AsFloat(), 5);
    f.est.tbmvitem.Last();
    // The observation dataset follows the current item, so moving to item 2 shows it empty instead
    // of still showing item 1's ST of 5.
    EXPECT_TRUE(obs.IsEmpty());
    f.est.tbmvitem.Edit();
    ContextoDetalheFiscal contexto = DetalheFixture::nota();
    // The adjustment group does not depend on notaFiscal: it is visible for this internal movement
    // too.
    contexto.notaFiscal = false;
    contexto.habCreditoIcmsSN = u"S"_s;
    {
        auto w = f.janela(contexto);
        ASSERT_TRUE(w->grpAjustesFiscais->isVisible());
        digita(w->dbeVL_BC_ICMS, u"100"_s);
        digita(w->dbeALIQ_ICMS, u"12"_s);
        digita(w->dbeVL_ICMS, u"12"_s);
        // Esc closes at once, keeping what was keyed.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key is sent to the edit, as if the cursor were still in the field, and has to close
        // the window from there.
        QApplication::sendEvent(w->dbeVL_ICMS, &esc);
        EXPECT_FALSE(w->isVisible());
    }
    f.est.tbmvitem.Post();
    // Moving to item 1 and back shows that the new observation neither replaced item 1's nor was
    // lost with the move.
    f.est.tbmvitem.First();
    EXPECT_DOUBLE_EQ(obs.FieldByName(u"VL_ST"_s).AsFloat(), 5);
    f.est.tbmvitem.Last();
    ASSERT_FALSE(obs.IsEmpty());
    EXPECT_DOUBLE_EQ(obs.FieldByName(u"VL_ICMS"_s).AsFloat(), 12);
    // Only amounts were typed, so the item number and product code in the new observation were
    // filled in from the item it belongs to.
    EXPECT_EQ(obs.FieldByName(u"ITEM"_s).AsInteger(), 2);
    EXPECT_EQ(obs.FieldByName(u"COD_PROD"_s).AsInteger(), 10);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmLancFiscItens, TheAdjustmentKeyedInTheDetailIsSavedWithTheMovement)
{
    DetalheFixture f;
    // Here TF_movim_est builds the context, so the credit setting has to come from this table and
    // not from a field set by the test.
    f.db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, HAB_CREDITO_ICMS_SN) VALUES (1, 'S')"_s);
    TF_movim_est w(&f.est);
    w.exibeDetalheFiscal = [&f](TfrmLancFiscItens &d) {
        // The detail is shown inside the hook because isVisible() is false for children of a
        // window not yet shown.
        d.show();
        ASSERT_TRUE(d.grpAjustesFiscais->isVisible());
        digita(d.dbeVL_BC_ICMS, u"100"_s);
        digita(d.dbeALIQ_ICMS, u"12"_s);
        digita(d.dbeVL_ICMS, u"12,50"_s);
        // The 12,50 is 0,50 above 100 × 12 % and so on the accepted limit; the close is expected
        // to succeed without changing it.
        EXPECT_TRUE(d.tlbFecharClick()) << f.boxes.texts().join(u" | "_s).toStdString();
    };
    w.show();
    // From here the calls follow the clerk's order: branch, CFOP, supplier and dates first, then
    // product, quantity and price. The Saida methods stand in for leaving each field.
    w.NovoExecute();
    w.SaidaFilial();
    w.rdbMovInterno->click();
    w.dblckCFOCodFiscal->setCurrentIndex(w.dblckCFOCodFiscal->findData(u"1102"_s));
    w.SelecionaCFOP(u"1102"_s);
    w.dbeCodForn->setText(u"5"_s);
    w.SaidaCodigoParceiro();
    f.est.tbMovim.FieldByName(u"DOC"_s).SetValue(555);
    // Setting the text in code does not raise the edit signal, so the number is given to both the
    // dataset and the edit.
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
    // Set after the product, quantity and price steps and before the click, so the detail opens on
    // an item with code 101 and no ICMS rate, which the adjustment group requires.
    f.item("CST", u"101"_s);
    f.item("ICMS", 0);
    w.btnDetalheFiscal->click();
    w.SalvarItem();
    ASSERT_FALSE(w.editandoItem()) << f.boxes.texts().join(u" | "_s).toStdString();
    // Cleared so that the list compared after saving holds only the message of the save.
    f.boxes.clear();
    w.actSalvar->trigger();
    // The highest stored movement is 301, so the new one gets 302, the number the query below
    // looks for.
    ASSERT_EQ(f.boxes.texts(), QStringList{u"Gerado o lançamento número: 302"_s});
    QSqlQuery q = f.db.exec(u"SELECT ITEM, COD_PROD, VL_BC_ICMS, ALIQ_ICMS, VL_ICMS FROM"
                            " CE_MOVIM_OBS WHERE COD_EMP = 1 AND LANC = 302"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 10);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 100);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 12);
    // The value reaches the table as keyed, 12,50, and is not recalculated to 12,00.
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 12.50);
    // One item was entered, so there must be exactly one observation row.
    EXPECT_FALSE(q.next());
}
