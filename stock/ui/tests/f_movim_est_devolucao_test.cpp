// The movement window's sales returns (the two return windows and the rows they hand back),
// its complementary invoices and its printout.

#include "stock/ui/f_movim_est.h"
#include "stock/ui/frm_lanc_fisc_itens.h"
#include "stock/ui/frm_movto_devol_por_codigo.h"
#include "stock/ui/frm_movto_devol_vda.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/impressao_movimento.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1 in SP; CFOP 1202 returns sales orders (a customer's entry), 1102 is a
// purchase; customer 8 bought order 500 (invoice 900: 10 of product 10 at 9,00 and 4 of
// product 20 at 2,50) on 30/03/2026, three days before today (02/04/2026). Movement 301 of
// supplier 5 on 15/03/2026 holds three items; movement 310 returns goods of customer 8.
struct DevolFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    payables::registerPayablesSchema, registerStockSchema,
                    catalogue::registerCatalogueSchema, receipt::registerReceiptSchema,
                    receivables::registerReceivablesSchema, treasury::registerTreasurySchema}};
    db::Database &db = t.db();
    Tdm_est est{db};
    ScriptedMessages boxes;

    DevolFixture()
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
                " (1, 1, 'MATRIZ', 'SP')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                " VALUES (1, 7, 'ANA', 'ANA', 'N')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 2, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " FORA_ESTADO, TRANSFERENCIA, DEVOLUCAO_PEDVDA, LANCAMENTO_FISCAL) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E', 'N', 'N', 'N', 'N', 'S'),"
                " (1, 2, '1202', 'DEVOLUCAO DE VENDA', 'E', 'S', 'N', 'N', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 2, 'A VISTA')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, RAZAO_SOCIAL, UF, CPG)"
                " VALUES (1, 5, 'CEREAIS', 'CEREAIS DO SUL SA', 'SP', 2)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, UF, CPG)"
                " VALUES (1, 8, 'MERCADO', 'MERCADO BOA VISTA LTDA', 'SP', 2)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CODBARRAS,"
                " VR_COMPRA, ESTOQUE, CST_IPI, ALIQ_PIS, CST_PIS, ALIQ_COFINS, CST_COFINS)"
                " VALUES (1, 10, 'ARROZ', 'UN', '10', 5, 40, '49', 0, '06', 0, '06'),"
                " (1, 20, 'FEIJAO', 'UN', '20', 2, 40, '49', 0, '06', 0, '06')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO, NF)"
                " VALUES (1, 500, 1, 8, ?, 'F', 900)"_s,
                {QDateTime(QDate(2026, 3, 30), QTime(10, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " VR_TOTAL, VR_VENDA_ORIG) VALUES (1, 500, 1, '10', 10, 9, 90, 9.5),"
                " (1, 500, 2, '20', 4, 2.5, 10, 2.8)"_s);
        const QDateTime dia15(QDate(2026, 3, 15), QTime(0, 0));
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA,"
                " DT_EMISSAO, DT_SAIDA, TIPO, MODELO, FISCAL, NF_COMPLEMENTAR, DOC, SERIE, OBS,"
                " VR_PRODUTOS, VLR_TOT_PRODUTOS, BC_ICMS, VR_ICMS) VALUES"
                " (1, 301, 1, 5, 'F', '1102', ?, ?, ?, '1', '55', 'S', 'N', 4411, '1', NULL,"
                " 30, 30, 30, 5.4),"
                " (1, 310, 1, 8, 'C', '1202', ?, ?, ?, '1', '55', 'S', 'N', 7788, '1',"
                " 'DEVOLUCAO PARCIAL', -25.5, -25.5, 0, 0)"_s,
                {dia15, dia15, dia15, QDateTime(QDate(2026, 3, 16), QTime(0, 0)),
                 QDateTime(QDate(2026, 3, 14), QTime(0, 0)), dia15});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
                " COD_FIL_EST_FISICO) VALUES (1, 301, 1, '10', 2, 5, 10, 1),"
                " (1, 301, 2, '20', 4, 2.5, 10, 1), (1, 301, 3, '10', 2, 5, 10, 1),"
                " (1, 310, 1, '10', 3, 5, 15, 1), (1, 310, 2, '20', -1.5, 7, -10.5, 1)"_s);
    }
    ~DevolFixture()
    {
        report::setPreviewHook({});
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
        w->exibeDetalheFiscal = [](TfrmLancFiscItens &d) { d.close(); };
        w->show();
        return w;
    }
    // A new return of customer 8 under CFOP 1202, dated today.
    void novaDevolucao(TF_movim_est &w)
    {
        w.NovoExecute();
        w.dblckCFOCodFiscal->setCurrentIndex(w.dblckCFOCodFiscal->findData(u"1202"_s));
        w.SelecionaCFOP(u"1202"_s);
        w.dbeCodForn->setText(u"8"_s);
        w.SaidaCodigoParceiro();
        est.tbMovim.FieldByName(u"DATA"_s).SetValue(QDateTime(QDate(2026, 4, 2), QTime()));
    }
    QString item(const char *field) const
    {
        return est.tbmvitem.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
    }
};

} // namespace

TEST(TF_movim_estDevolucao, ThePeriodWindowHandsBackTheTypedRowsAsItemsOfTheReturn)
{
    DevolFixture f;
    auto w = f.window();
    f.novaDevolucao(*w);
    f.boxes.clear();
    w->btnDevolucaoVenda->click();
    QPointer<TfrmMovtoDevolVda> janela = w->frmMovtoDevolVda;
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), u":: Devolução de Venda ::"_s);
    EXPECT_EQ(janela->mskDtIni->text(), u"26/03/26"_s);
    EXPECT_EQ(f.est.cdsPedido.RecordCount(), 1);
    EXPECT_TRUE(f.boxes.empty());
    janela->spbBaixo->click();
    ASSERT_EQ(f.est.cdsItensDevol.RecordCount(), 2);
    // Saving before typing a quantity hands nothing back.
    janela->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há registros modificados"_s});
    ASSERT_TRUE(janela && janela->isVisible());
    f.boxes.clear();
    // Item 2 returned whole; item 1 moved down but left untyped stays behind.
    f.est.cdsItensDevol.Last();
    f.est.cdsItensDevol.Edit();
    f.est.cdsItensDevol.FieldByName(u"QtdDevol"_s).SetAsFloat(4);
    f.est.cdsItensDevol.Post();
    janela->actSalvar->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(janela);
    ASSERT_EQ(f.est.tbmvitem.RecordCount(), 1);
    f.est.tbmvitem.First();
    EXPECT_FALSE(w->editandoItem());
    EXPECT_EQ(f.item("PRODUTO"), u"20"_s);
    EXPECT_DOUBLE_EQ(f.est.tbmvitem.FieldByName(u"QTD"_s).AsFloat(), 4);
    EXPECT_DOUBLE_EQ(f.est.tbmvitem.FieldByName(u"VRUNIT"_s).AsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(f.est.tbmvitem.FieldByName(u"VR_TOTAL"_s).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(f.est.tbmvitem.FieldByName(u"VR_VENDA_ORIG"_s).AsFloat(), 2.8);
    EXPECT_EQ(f.item("COD_PEDVDA"), u"500"_s);
    EXPECT_EQ(f.item("ITEM_PEDVDA"), u"2"_s);
    EXPECT_EQ(f.item("COD_FIL_PEDVDA"), u"1"_s);
    EXPECT_EQ(f.item("ITEM"), u"1"_s);
}

TEST(TF_movim_estDevolucao, ThePeriodWindowSaysSoWhenTheCustomerHasNoOrdersThatWeek)
{
    DevolFixture f;
    f.db.exec(u"UPDATE PV_PEDIDO SET DATA = ?"_s, {QDateTime(QDate(2026, 3, 20), QTime())});
    auto w = f.window();
    f.novaDevolucao(*w);
    f.boxes.clear();
    w->btnDevolucaoVenda->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não existem movimentação nesta Filial dentro do período informado"_s});
}

TEST(TF_movim_estDevolucao, LeavingTheProductOfAReturnOpensTheWindowByDocument)
{
    DevolFixture f;
    auto w = f.window();
    f.novaDevolucao(*w);
    w->PreparaItem();
    f.boxes.clear();
    // Closed without saving: no row, and the product lookup goes on.
    w->exibeDevolucaoPorCodigo = [](TfrmMovtoDevolPorCodigo &d) {
        d.edtNumDocto->setText(u"500"_s);
        d.actLocalizarExecute();
        d.close();
    };
    w->dbeProduto->setText(u"10"_s);
    w->SaidaProduto();
    EXPECT_TRUE(f.est.cdsItensDevol.IsEmpty());
    EXPECT_TRUE(f.item("COD_PEDVDA").isEmpty());

    // By the invoice, the second row taken whole.
    w->exibeDevolucaoPorCodigo = [&f](TfrmMovtoDevolPorCodigo &d) {
        d.edtNumDocto->setText(u"901"_s);
        d.rbNF->setChecked(true);
        d.actLocalizarExecute();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Número do Documento inválido"_s});
        d.edtNumDocto->setText(u"900"_s);
        d.actLocalizarExecute();
        f.est.cdsItensDevol.Last();
        d.actSalvarExecute();
    };
    w->dbeProduto->clear();
    w->SaidaProduto();
    EXPECT_TRUE(w->editandoItem());
    EXPECT_EQ(f.item("PRODUTO"), u"20"_s);
    EXPECT_DOUBLE_EQ(f.est.tbmvitem.FieldByName(u"QTD"_s).AsFloat(), 4);
    EXPECT_EQ(f.item("COD_PEDVDA"), u"500"_s);
    EXPECT_EQ(f.item("ITEM_PEDVDA"), u"2"_s);
}

TEST(TF_movim_estDevolucao, CheckingNFComplementarRemovesTheItemsAndZeroesTheTotals)
{
    DevolFixture f;
    auto w = f.window();
    w->MostraLancamento(301);
    EXPECT_FALSE(w->sbtPesqNFComplemento->isVisible());
    f.boxes.answerYes();
    w->AlterarExecute();
    ASSERT_EQ(f.est.tbmvitem.RecordCount(), 3);
    f.boxes.clear();
    w->chbxNFComplementar->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não é possível inserir produtos em uma NF de Complemento, produtos "
                          "serão excluídos do lançamento!"_s});
    EXPECT_TRUE(f.est.tbmvitem.IsEmpty());
    for (const char *c : {"VLR_TOT_PRODUTOS", "VR_PRODUTOS", "BC_ICMS", "VR_ICMS"})
        EXPECT_DOUBLE_EQ(f.est.tbMovim.FieldByName(QString::fromLatin1(c)).AsFloat(), 0) << c;
    EXPECT_TRUE(w->sbtPesqNFComplemento->isVisible());
    EXPECT_TRUE(w->dbeProduto->isReadOnly());
    // The save removes the three stored items.
    EXPECT_EQ(f.est.cdsTempExcluirMovItem.RecordCount(), 3);

    // Unchecked: the complemented movement is forgotten and items can be keyed again.
    f.est.tbMovim.FieldByName(u"LANC_COMPLEMENTO"_s).SetValue(300);
    w->chbxNFComplementar->click();
    EXPECT_TRUE(f.est.tbMovim.FieldByName(u"LANC_COMPLEMENTO"_s).IsNull());
    EXPECT_FALSE(w->dbeProduto->isReadOnly());
    EXPECT_FALSE(w->sbtPesqNFComplemento->isVisible());
}

TEST(TF_movim_estDevolucao, TheComplementedMovementIsOfTheSamePartnerAndNotLater)
{
    DevolFixture f;
    auto w = f.window();
    w->MostraLancamento(301); // supplier 5 on 15/03/2026
    f.boxes.answerYes();
    w->AlterarExecute();
    w->chbxNFComplementar->click();
    f.boxes.clear();
    // The first pick is taken; the refused ones keep it.
    struct Caso {
        int oferecido;
        int codForn;
        QDate data;
        QString mensagem;
    };
    const QDate dia(2026, 3, 15);
    for (const Caso &c :
         {Caso{290, 5, dia, QString()},
          Caso{291, 5, dia.addDays(1),
               u"Data do lançamento a ser complementado deve ser menor que a do lançamento "
               "atual!"_s},
          Caso{292, 6, dia.addDays(-1),
               u"Lançamento deve ser do mesmo fornecedor da nota a ser complementada!"_s}}) {
        SCOPED_TRACE(c.oferecido);
        w->pesquisaComplemento = [&c] {
            return std::optional<receipt::LancamentoComplementado>(
                receipt::LancamentoComplementado{c.oferecido, c.codForn, c.data});
        };
        w->sbtPesqNFComplemento->click();
        EXPECT_EQ(f.boxes.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(f.est.tbMovim.FieldByName(u"LANC_COMPLEMENTO"_s).AsInteger(), 290);
        f.boxes.clear();
    }
}

TEST(TF_movim_estDevolucao, ImprimirPreviewsTheMovementWithTheCustomerUnderFornecedor)
{
    DevolFixture f;
    report::Document impresso;
    QString titulo;
    report::setPreviewHook([&](const report::Document &d, const QString &t) {
        impresso = d;
        titulo = t;
    });
    auto w = f.window();
    w->MostraLancamento(310);
    w->actImprimir->trigger();
    EXPECT_EQ(titulo, u"Impressão do movimento de entrada"_s);
    ASSERT_EQ(impresso.pages.size(), 1u);
    EXPECT_EQ(impresso.setup.widthMm, 210.0);
    const QString dump = report::dumpPages(impresso);
    tarvo::testing::expectMatchesGolden(dump,
                                        QStringLiteral(TARVO_TEST_DATA "/movimento_entrada_pages.txt"));
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    const auto depois = [&textos](const QString &rotulo) {
        const qsizetype i = textos.indexOf(rotulo);
        return i < 0 ? QString() : textos.value(i + 1);
    };
    EXPECT_EQ(depois(u"Fornecedor:"_s), u"8-MERCADO BOA VISTA LTDA"_s);
    EXPECT_EQ(depois(u"CFOP      :"_s), u"1202-DEVOLUCAO DE VENDA"_s);
    EXPECT_EQ(depois(u"Total Geral:"_s), u"(25,50)"_s);
    EXPECT_TRUE(textos.contains(u"(10,50)"_s));
    EXPECT_TRUE(textos.contains(u"-1,500"_s));
    EXPECT_TRUE(textos.contains(u"Dt.Emissão:"_s));
    EXPECT_TRUE(textos.contains(u"14/03/2026"_s));

    // No text over its neighbour on the line, and the page kept for a person to look at.
    // Texts within a millimetre of each other's height share a line.
    const tarvo::testing::PaintedTextOptions linha{.minGapMm = 0.5, .sameLineMm = 1.0};
    const std::vector<tarvo::testing::PaintedText> pintados =
        tarvo::testing::paintedTexts(impresso.pages[0], linha);
    EXPECT_TRUE(tarvo::testing::textsStandClear(pintados, linha));
    for (const tarvo::testing::PaintedText &t : pintados)
        EXPECT_LE(t.endMm, impresso.setup.widthMm - impresso.setup.rightMm + 0.2)
            << t.text.toStdString();
    const double pxPorMm = 6;
    QImage imagem(QSize(qRound(impresso.setup.widthMm * pxPorMm),
                        qRound(impresso.setup.heightMm * pxPorMm)),
                  QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        report::paintPage(pintor, impresso.pages[0], pxPorMm);
    }
    tarvo::testing::salvaFoto(imagem, u"movimento_entrada_1"_s);
}

TEST(TF_movim_estDevolucao, ThePrintoutWritesAPdf)
{
    DevolFixture f;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"movimento.pdf"_s);
    report::writePdf(
        receipt::ImprimeMovimentoEntrada(receipt::PRC_ERP_CONSLANC_ENTRADA(f.db, 1, 310, u"C"_s),
                                         QDateTime(QDate(2026, 4, 2), QTime(9, 0))),
        pdf, receipt::TituloImpressaoMovimento());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &e : {u":: ERP - Tarvo ::"_s, u"MERCADO BOA VISTA LTDA"_s,
                             u"Total Geral:"_s, u"(25,50)"_s})
        EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
}

TEST(TF_movim_estDevolucao, TheReturnWindowsFitTheClerkScreens)
{
    DevolFixture f;
    auto w = f.window();
    f.novaDevolucao(*w);
    w->btnDevolucaoVenda->click();
    ASSERT_TRUE(w->frmMovtoDevolVda);
    w->frmMovtoDevolVda->spbBaixo->click();
    w->frmMovtoDevolVda->btnExpandeItens->click();
    tarvo::testing::expectFitsClerkScreens(w->frmMovtoDevolVda, u"frm_movto_devol_vda"_s);
    TfrmMovtoDevolPorCodigo porCodigo(f.est, QString());
    porCodigo.show();
    porCodigo.edtNumDocto->setText(u"500"_s);
    porCodigo.actLocalizarExecute();
    tarvo::testing::expectFitsClerkScreens(&porCodigo, u"frm_movto_devol_por_codigo"_s);
}
