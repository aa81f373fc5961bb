// The financial windows of a receipt being saved: closing against the document total, the
// payable's due dates and required cost centre, editing instalments, and their layout.

#include "receipt/ui/frm_nfe_financeiro_entrada.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

struct Mundo {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    purchasing::registerPurchasingSchema,
                                    commercial::registerCommercialSchema,
                                    invoicing::registerInvoicingSchema,
                                    taxbooks::registerTaxbooksSchema,
                                    receipt::registerReceiptSchema,
                                    catalogue::registerCatalogueSchema,
                                    payables::registerPayablesSchema,
                                    treasury::registerTreasurySchema}};
    tarvo::testing::ScriptedMessages caixas;
    std::unique_ptr<NFeEntrada> r;
    FinanceiroNProc f;
    QDate hoje{2026, 5, 10};

    Mundo()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        t.db().exec(u"INSERT INTO CP_PARAMETROS (COD_EMP, HAB_VALIDA_TOTAL_FINANCXNF,"
                    " OBG_CENTRO_CUSTO, OBRIGA_CONTA_RESULTADO) VALUES (1, 'S', 'N', 'N')"_s);
        t.db().exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO) VALUES"
                    " (1, 4, 'COMPRAS'), (2, 9, 'OUTRA EMPRESA')"_s);
        t.db().exec(u"INSERT INTO TS_HISTORICOPADRAO (COD_EMP, COD_HIST, DESCRICAO) VALUES"
                    " (1, 3, 'COMPRA DE MERCADORIAS')"_s);
        r = std::make_unique<NFeEntrada>(t.db());
        r->ParcProxima = 3;
        f.FINANC_TIPO = u"P"_s;
        f.VR_TOTAL = 150.004;
        f.parcelas = {{1, hoje.addDays(30), 100.00, {}}, {2, hoje.addDays(60), 50.00, {}}};
        f.parcelasXML = f.parcelas;
    }
    ~Mundo() { db::TRyApplicationContext::ResetForTesting(); }
};

} // namespace

TEST(FinanceiroEntradaJanela, ClosesOnlyWhenTheInstalmentsMakeTheDocumentTotal)
{
    struct Caso {
        const char *tipo;
        double total;
        bool fecha;
    };
    for (const Caso &c : {Caso{"P", 150.004, true}, Caso{"P", 150.10, false},
                          Caso{"R", -150.004, true}, Caso{"R", -150.10, false}}) {
        Mundo m;
        m.f.FINANC_TIPO = QString::fromLatin1(c.tipo);
        m.f.VR_TOTAL = c.total;
        if (c.total < 0)
            for (ParcelaNProc &p : m.f.parcelas)
                p.VR_PARCELA = -p.VR_PARCELA;
        std::unique_ptr<TfrmNfeFinanceiroEntrada> w;
        if (c.total > 0)
            w = std::make_unique<TfrmNfeFinanceiroEntradaCP>(*m.r, m.f);
        else
            w = std::make_unique<TfrmNfeFinanceiroEntrada>(*m.r, m.f);
        w->hoje = m.hoje;
        EXPECT_EQ(w->fecha(), c.fecha) << c.tipo << " " << c.total;
        if (!c.fecha) {
            EXPECT_EQ(m.caixas.texts().last(),
                      u"Somatória das Parcelas difere do Total do Movimento de Entrada.\r"
                      "Realize os ajustes para igualar os totais:\r"
                      "Total das Parcelas: R$ 150,00\rTotal da Entrada  : R$ 150,10"_s);
        }
    }
}

TEST(FinanceiroEntradaJanela, APayableDueYesterdayOrWithoutItsCostCentreStaysOpen)
{
    Mundo m;
    m.f.parcelas[1].DT_VENCTO = m.hoje.addDays(-1);
    {
        TfrmNfeFinanceiroEntrada receber(*m.r, m.f);
        receber.hoje = m.hoje;
        EXPECT_TRUE(receber.fecha()); // the receivable window does not check due dates
    }
    TfrmNfeFinanceiroEntradaCP pagar(*m.r, m.f);
    pagar.hoje = m.hoje;
    EXPECT_FALSE(pagar.fecha());
    EXPECT_EQ(m.caixas.texts().last(),
              u"Data de vencimento da parcela não pode ser menor que a data atual!"_s);
    m.f.parcelas[1].DT_VENCTO = m.hoje;
    m.t.db().exec(u"UPDATE CP_PARAMETROS SET OBG_CENTRO_CUSTO = 'S'"_s);
    EXPECT_FALSE(pagar.fecha());
    EXPECT_EQ(m.caixas.texts().last(), u"Informe o Centro de Custo!"_s);
    // Only the company's cost centres are offered.
    EXPECT_EQ(pagar.dblckCentroCusto->count(), 2);
    pagar.dblckCentroCusto->setCurrentIndex(pagar.dblckCentroCusto->findData(4));
    EXPECT_TRUE(pagar.fecha());
    EXPECT_EQ(m.f.COD_CUSTOS, 4);
}

TEST(FinanceiroEntradaJanela, EditingInstalments)
{
    Mundo m;
    TfrmNfeFinanceiroEntradaCP w(*m.r, m.f);
    w.hoje = m.hoje;
    w.novaParcela();
    ASSERT_TRUE(w.editando());
    w.novaParcela(); // ignored while editing
    ASSERT_EQ(m.f.parcelas.size(), 3);
    EXPECT_EQ(m.f.parcelas.last().PARCELA, 3);
    EXPECT_EQ(m.r->ParcProxima, 4);
    EXPECT_FALSE(w.salvaParcela());
    EXPECT_EQ(m.caixas.texts().last(), u"Informe o Valor da Parcela!"_s);
    w.edtVlr->setText(u"-10,50"_s); // a negative value is accepted
    w.edtVencto->setDate(m.hoje.addDays(90));
    EXPECT_TRUE(w.salvaParcela());
    EXPECT_DOUBLE_EQ(m.f.parcelas.last().VR_PARCELA, -10.50);
    w.grdParcelasERP->setCurrentCell(2, 0);
    w.excluiParcela();
    EXPECT_EQ(m.f.parcelas.size(), 2);
    EXPECT_EQ(m.r->ParcProxima, 3);
    // The standard history fills the observation.
    const int i = w.dblckHistPadrao->findData(3);
    w.dblckHistPadrao->setCurrentIndex(i);
    Q_EMIT w.dblckHistPadrao->activated(i);
    EXPECT_TRUE(w.fecha());
    EXPECT_EQ(m.f.OBS, u"COMPRA DE MERCADORIAS"_s);
    EXPECT_EQ(m.f.COD_HIST_PADRAO, 3);
}

TEST(FinanceiroEntradaJanela, CodesTypedIntoTheLookUpsFindTheirRows)
{
    Mundo m;
    m.t.db().exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO) VALUES"
                  " (1, 41, 'COMPRAS FILIAL'), (1, 7, 'ADMINISTRATIVO')"_s);
    m.t.db().exec(u"INSERT INTO TS_HISTORICOPADRAO (COD_EMP, COD_HIST, DESCRICAO) VALUES"
                  " (1, 31, 'FRETE SOBRE COMPRAS')"_s);
    m.t.db().exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO,"
                  " FLAG_SINTANALIT) VALUES (1, '3.1.01', 101, 'COMPRAS', 'A'),"
                  " (1, '3.1.02', 150, 'FRETES', 'A'), (1, '3.2', 2, 'DESPESAS', 'S')"_s);
    TfrmNfeFinanceiroEntradaCP w(*m.r, m.f);
    w.hoje = m.hoje;
    struct Caso {
        QComboBox *caixa;
        Qt::Key tecla;
        QVariant codigo;
    };
    const auto tecla = [](QComboBox *c, Qt::Key k) {
        const QString texto =
            k == Qt::Key_Backspace ? QString() : QString(QChar(u'0' + (k - Qt::Key_0)));
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(c, &press);
    };
    // The history: a miss drops the digits, so Backspace then goes to the first history.
    QComboBox *h = w.dblckHistPadrao;
    QStringList observacoes;
    for (const Caso &c : {Caso{h, Qt::Key_3, 3}, Caso{h, Qt::Key_1, 31}, Caso{h, Qt::Key_9, 31},
                          Caso{h, Qt::Key_Backspace, 3}}) {
        tecla(c.caixa, c.tecla);
        EXPECT_EQ(c.caixa->currentData(), c.codigo) << c.tecla;
        observacoes << w.DBMemo1->toPlainText();
    }
    EXPECT_EQ(observacoes, (QStringList{u"COMPRA DE MERCADORIAS"_s, u"FRETE SOBRE COMPRAS"_s,
                                        u"FRETE SOBRE COMPRAS"_s, u"COMPRA DE MERCADORIAS"_s}));
    // The cost centre keeps digits that find nothing; only analytic accounts are found.
    QComboBox *cc = w.dblckCentroCusto;
    QComboBox *conta = w.dblckContaResultado;
    for (const Caso &c :
         {Caso{cc, Qt::Key_4, 4}, Caso{cc, Qt::Key_1, 41}, Caso{cc, Qt::Key_9, 41},
          Caso{cc, Qt::Key_Backspace, 41}, Caso{cc, Qt::Key_Backspace, 4},
          Caso{conta, Qt::Key_1, 101}, Caso{conta, Qt::Key_5, 150}, Caso{conta, Qt::Key_2, 150},
          Caso{conta, Qt::Key_2, 150}}) {
        tecla(c.caixa, c.tecla);
        EXPECT_EQ(c.caixa->currentData(), c.codigo)
            << c.caixa->objectName().toStdString() << " " << c.tecla;
    }
    EXPECT_EQ(w.dblckContaResultado->findData(2), -1);
    // The account number's and the reduced code's boxes follow, and lead the same way.
    EXPECT_EQ(w.dblckContaResultadoConta->currentData(), 150);
    EXPECT_EQ(w.dblckContaResultadoRed->currentText(), u"150"_s);
    w.dblckContaResultadoRed->setCurrentIndex(w.dblckContaResultadoRed->findData(101));
    EXPECT_EQ(w.dblckContaResultado->currentData(), 101);
    w.dblckContaResultadoConta->setCurrentIndex(w.dblckContaResultadoConta->findData(150));
    EXPECT_EQ(w.dblckContaResultadoRed->currentData(), 150);
    EXPECT_TRUE(w.fecha());
    EXPECT_EQ(m.f.COD_CUSTOS, 4);
    EXPECT_EQ(m.f.CONTA_RESULTADO_RED, 150);
    EXPECT_EQ(m.f.COD_HIST_PADRAO, 3);
}

TEST(FinanceiroEntradaJanela, FitsTheClerksScreens)
{
    Mundo m;
    TfrmNfeFinanceiroEntradaCP w(*m.r, m.f);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmNfeFinanceiroEntradaCP"_s);
}
