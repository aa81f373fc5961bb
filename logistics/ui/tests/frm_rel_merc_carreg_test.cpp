// The goods-for-loading window offscreen: the batch header, the print's checks, the sector
// list it sends, the screen preview and the options each type shows.

#include "logistics/ui/frm_rel_merc_carreg.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/mercadorias_carregamento.h"
#include "logistics/regras/mercadorias_carregamento_rotinas.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Batch 5 of company 1 (NORTE, CARGO 816) with finalised order 50 of product 101; batch 6 has
// no order; sectors 1 "SECOS" and 2 "FRIOS".
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QStringList previews;

    Fixture()
    {
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, IMP_NOVO_REPORT) VALUES (1, 'N')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 1, 'CARGO 816')"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO)"
                " VALUES (1, 5, 3, 1, '1'), (1, 6, 3, 1, '0')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET) VALUES"
                " (1, 101, 'ARROZ TIPO 1 5KG', 'UN', 1)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, COD_LOTE) VALUES"
                " (1, 50, 7, 'F', 5)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                " (1, 50, 1, '101', 4)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews << report::dumpPages(doc);
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

TEST(FrmRelMercCarreg, LeavingTheBatchFieldLoadsItsHeaderOrSaysItIsMissing)
{
    Fixture f;
    auto w = std::make_unique<TfrmRelMercCarreg>(f.db, nullptr);
    w->resize(1016, 660);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), u":: Mercadorias para Carregamento ::"_s);
    w->edtCodLote->setText(u"5"_s);
    w->edtCodLoteExit();
    EXPECT_EQ(w->dbeItn->text(), u"NORTE"_s);
    EXPECT_EQ(w->dbeVei->text(), u"CARGO 816"_s);
    w->edtCodLote->setText(u"9"_s);
    w->edtCodLoteExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Lote 9 não encontrado."_s});
    EXPECT_TRUE(w->dbeItn->text().isEmpty());
    // Only closed batches when the company asks.
    f.boxes.clear();
    f.db.exec(u"UPDATE TPARAMETROS SET EXIBE_LOTE_FEC_MERC_CARREG = 'S'"_s);
    w->edtCodLote->setText(u"6"_s);
    w->edtCodLoteExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Lote 6 não encontrado."_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelMercCarreg"_s);
}

TEST(FrmRelMercCarreg, ThePrintsChecksComeInOrder)
{
    Fixture f;
    TfrmRelMercCarreg w(f.db, nullptr);
    // "Seleciona Item" with no sectors listed.
    w.rdbItem->setChecked(true);
    w.imprimeTela();
    w.rdbItem->click();
    w.rdbGeral->click();
    w.imprimeTela();
    w.edtCodLote->setText(u"6"_s);
    w.imprimeTela();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Selecione um ítem das Classes a serem impressos"_s,
                           u"Favor selecionar o lote de digitação !"_s,
                           u"Não há pedidos cadastrados para este lote !"_s}));
    EXPECT_TRUE(f.previews.isEmpty());
}

TEST(FrmRelMercCarreg, SelecionaItemSendsTheTickedCodesOrNone)
{
    Fixture f;
    TfrmRelMercCarreg w(f.db, nullptr);
    bool vazia = true;
    EXPECT_EQ(w.SetoresSelecionados(vazia), u"0"_s);
    w.rdbItem->click();
    ASSERT_EQ(w.clbItens->count(), 2);
    EXPECT_EQ(w.clbItens->item(0)->text(), u"FRIOS"_s);
    EXPECT_EQ(w.SetoresSelecionados(vazia), QString());
    EXPECT_FALSE(vazia);
    w.chkSelTodos->click();
    EXPECT_EQ(w.SetoresSelecionados(vazia), u"2, 1"_s);
    // None ticked: nothing is listed.
    w.chkSelTodos->click();
    w.edtCodLote->setText(u"5"_s);
    w.imprimeTela();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há pedidos cadastrados para este lote !"_s});
}

TEST(FrmRelMercCarreg, TheScreenPrintPreviewsTheTextAndTheTypeChoosesTheOptions)
{
    Fixture f;
    TfrmRelMercCarreg w(f.db, nullptr);
    w.show();
    w.edtCodLote->setText(u"5"_s);
    w.edtCodLoteExit();
    w.imprimeTela();
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_TRUE(f.previews.first().contains(u"101     ARROZ TIPO 1 5KG"_s));
    EXPECT_TRUE(f.previews.first().contains(u"ITINERARIO : NORTE"_s));
    // Sintético V shows the situation and "Imprime Cód.Aux.", set to "Sim"; Sintético hides it
    // and keeps the choice.
    w.wwrdgTipo->button(7)->click();
    EXPECT_TRUE(w.cbbSitPed->isVisible());
    EXPECT_TRUE(w.grpImpCodAux->isVisible());
    EXPECT_FALSE(w.grpOrigemVolumes->isVisible());
    EXPECT_EQ(w.wwrdgImpCodAux->checkedId(), 0);
    w.wwrdgTipo->button(0)->click();
    EXPECT_FALSE(w.grpImpCodAux->isVisible());
    EXPECT_EQ(w.wwrdgImpCodAux->checkedId(), 0);
    w.wwrdgTipo->button(5)->click();
    EXPECT_TRUE(w.grpOrigemVolumes->isVisible());
    EXPECT_FALSE(w.grpImpVolumes->isVisible());
    w.wwrdgTipo->button(9)->click();
    EXPECT_FALSE(w.grpSelecao->isVisible());
    EXPECT_FALSE(w.grpOrdem->isVisible());
}

TEST(FrmRelMercCarreg, ThePrinterTextGoesToTheSettingsPathOrSaysItCannotBeFound)
{
    Fixture f;
    QTemporaryDir casa;
    const QString antes = homeFolder();
    setHomeFolder(casa.path());
    const auto imprimePara = [&f](const QString &caminho) {
        db::TRyIniParameters settings;
        settings.PrinterPath = caminho;
        db::TRyConnectionConfig::WriteIniFile(settings);
        db::TRyConnectionConfig::ResetCache();
        TfrmRelMercCarreg w(f.db, nullptr);
        w.edtCodLote->setText(u"5"_s);
        w.actImprimirExecute();
        return w.lblStatus->text();
    };
    const QString arquivo = casa.filePath(u"LPT1.txt"_s);
    EXPECT_EQ(imprimePara(arquivo), u"Fim da impressão"_s);
    QFile impresso(arquivo);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    const QByteArray bytes = impresso.readAll();
    EXPECT_TRUE(bytes.startsWith("\x0f:: ERP TARVO :: RELACAO SINTETICA"));
    EXPECT_TRUE(bytes.contains("\r\n101     ARROZ TIPO 1 5KG"));
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    EXPECT_NE(imprimePara(casa.filePath(u"sem/pasta/LPT1.txt"_s)), u"Fim da impressão"_s);
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(
        u"Não foi possível localizar a impressora. Verifique a configuração de impressão - Msg."
        " Org: "_s))
        << f.boxes.texts().first().toStdString();
    EXPECT_TRUE(f.previews.isEmpty());
    setHomeFolder(antes);
    db::TRyConnectionConfig::ResetCache();
}

TEST(FrmRelMercCarreg, TheBandTypesPreviewTheirLayoutsOrSayWhyNot)
{
    Fixture f;
    TfrmRelMercCarreg w(f.db, nullptr);
    w.edtCodLote->setText(u"5"_s);
    const struct {
        int tipo;
        int situacao;
        QString titulo; // a text of the previewed layout, or empty for none
        QString mensagem;
    } casos[] = {
        {2, 0, u"Relação Analítica de Pedidos para Carregamento"_s, {}},
        {8, 0, u"Totais do Cliente: "_s, {}},
        {4, 0, u"Relação de Produtos Avulsos (Unidade de Venda Padrão)"_s, {}},
        {5, 5, u"PEDIDOS : 5-ITENS AVULSOS"_s, {}},
        // Four units of a product without packs: nothing converts completely.
        {5, 6, {}, u"Não há pedidos cadastrados para este lote !"_s},
        {9, 0, {}, u"Não há dados para impressão!"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo * 10 + c.situacao);
        f.previews.clear();
        f.boxes.clear();
        w.wwrdgTipo->button(c.tipo)->click();
        w.cbbSitPed->setCurrentIndex(c.situacao);
        // The printer mode previews the band layouts too.
        w.actImprimirExecute();
        if (c.titulo.isEmpty()) {
            EXPECT_TRUE(f.previews.isEmpty()) << f.boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem});
        } else {
            ASSERT_EQ(f.previews.size(), 1) << f.boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(f.previews.first().contains(c.titulo));
            EXPECT_TRUE(f.boxes.texts().isEmpty());
        }
        // The end shows on the status bar after a preview and after the conversion filter.
        EXPECT_EQ(w.lblStatus->text() == u"Fim da impressão"_s,
                  !c.titulo.isEmpty() || c.situacao == 6);
    }
}

TEST(FrmRelMercCarreg, TheScreenFormsOfSinteticoAndSinteticoIIAreBandLayouts)
{
    Fixture f;
    TfrmRelMercCarreg w(f.db, nullptr);
    w.edtCodLote->setText(u"5"_s);
    w.wwrdgTipo->button(3)->click();
    w.imprimeTela();
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_TRUE(f.previews.first().contains(u":: Relação dos Clientes e Pedidos ::"_s));
    // IMP_NOVO_REPORT "S": the finalised orders in the band layout.
    f.db.exec(u"UPDATE TPARAMETROS SET IMP_NOVO_REPORT = 'S'"_s);
    w.wwrdgTipo->button(0)->click();
    w.imprimeTela();
    ASSERT_EQ(f.previews.size(), 2);
    EXPECT_TRUE(f.previews.last().contains(u"----- RELAÇÃO DOS PEDIDOS  -----"_s));
    EXPECT_TRUE(f.previews.last().contains(u"ARROZ TIPO 1 5KG"_s));
}

TEST(FrmRelMercCarreg, AKitsFailureShowsItsMessage)
{
    Fixture f;
    TfrmRelMercCarreg w(f.db, nullptr);
    w.edtCodLote->setText(u"5"_s);
    w.wwrdgTipo->button(9)->click();
    f.db.exec(u"DROP TABLE PV_PED_KIT_ITEM"_s);
    w.imprimeTela();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(
        u"ERRO ao pesquisar dados para impressão de relatório para Composição de Kits! \r"
        "Msg.Original : "_s))
        << f.boxes.texts().first().toStdString();
    EXPECT_TRUE(f.previews.isEmpty());
}

TEST(FrmRelMercCarreg, OpenedWithABatchTheWindowKeepsTheNumberAndClearsTheHeader)
{
    Fixture f;
    const auto abre = [&f](int lote, bool cabecalho, const QString &itn) {
        QStringList visto;
        QTimer::singleShot(0, [&visto] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *j = qobject_cast<TfrmRelMercCarreg *>(w); j && j->isVisible()) {
                    visto << j->edtCodLote->text() << j->dbeItn->text() << j->dbeVei->text()
                          << (j->isModal() ? u"modal"_s : u"não modal"_s);
                    j->close();
                }
        });
        TfrmRelMercCarreg::AbreComLote(f.db, lote, cabecalho, itn, itn.isNull() ? QString() : u"CARGO 816"_s);
        return visto;
    };
    // From the composition: the batch's header is loaded, then cleared as the window shows.
    EXPECT_EQ(abre(5, true, QString()), (QStringList{u"5"_s, QString(), QString(), u"modal"_s}));
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(abre(9, true, QString()).value(0), u"9"_s);
    EXPECT_EQ(f.boxes.texts().value(0), u"Lote 9 não encontrado."_s);
    // From the van loading, with its texts and no look-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.boxes.clear();
    EXPECT_EQ(abre(5, false, u"NORTE"_s).value(0), u"5"_s);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FrmRelMercCarreg, ByCustomerTheItemsFollowParameter269WhateverTheOrderChoice)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET) VALUES"
              " (1, 102, 'ABACAXI PEROLA', 'UN', 2)"_s);
    f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
              " (1, 50, 2, '102', 1)"_s);
    TfrmRelMercCarreg w(f.db, nullptr);
    w.edtCodLote->setText(u"5"_s);
    w.wwrdgTipo->button(8)->click();
    w.wwrdgOrdem->button(1)->click(); // "Setor em Estoque" would put ARROZ (sector 1) first
    const auto primeiro = [&f, &w](int parametro) {
        f.db.exec(u"UPDATE TPARAMETROS SET TIPO_ORD_ITENS_SEPARACAO = ?"_s, {parametro});
        f.previews.clear();
        w.imprimeTela();
        const QStringList textos = tarvo::testing::dumpTexts(f.previews.value(0));
        return textos.indexOf(u"ABACAXI PEROLA"_s) < textos.indexOf(u"ARROZ TIPO 1 5KG"_s)
                   ? u"ABACAXI"_s
                   : u"ARROZ"_s;
    };
    EXPECT_EQ(primeiro(3), u"ABACAXI"_s); // by description
    EXPECT_EQ(primeiro(2), u"ARROZ"_s);   // by item
}

TEST(FrmRelMercCarreg, LooseItemsOfABatchOfWholePacksSayThereIsNone)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET PE_UNID = 'CX', PE_QTD = 4 WHERE COD_PROD = 101"_s);
    TfrmRelMercCarreg w(f.db, nullptr);
    w.edtCodLote->setText(u"5"_s);
    w.wwrdgTipo->button(5)->click();
    w.cbbSitPed->setCurrentIndex(5); // "5-Itens Avulsos"
    w.imprimeTela();
    EXPECT_TRUE(f.previews.isEmpty());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há pedidos cadastrados para este lote !"_s});
    EXPECT_EQ(w.lblStatus->text(), u"Fim da impressão"_s);
    // The same batch's complete conversion is the four units in one box.
    f.boxes.clear();
    w.cbbSitPed->setCurrentIndex(6);
    w.imprimeTela();
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_TRUE(f.previews.first().contains(u"PEDIDOS : 6-CONVERSÃO COMPLETA"_s));
    EXPECT_TRUE(f.previews.first().contains(u" 4,000"_s));
}
