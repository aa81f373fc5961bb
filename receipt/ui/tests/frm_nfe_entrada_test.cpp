// The incoming NF-e window over the receipt: opening on the folder's first file, the CFOP and
// party controls, the side panel, the marks, the steps not built yet, and the key query.

#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/core/format_float.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_web_browser_nfe.h"
#include "receipt/tests/nfe_entrada_fixture.h"
#include "receipt/ui/frm_nfe_financeiro_entrada.h"
#include "receivables/titulo_pedido.h"
#include "stock/ui/tf_ctrlcompra.h"

#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct JanelaNFeEntrada {
    MundoNFeEntrada m;
    TfrmNFeEntrada *janela = nullptr;

    explicit JanelaNFeEntrada(bool comDocumento = true)
    {
        if (comDocumento)
            m.poeNaPasta(u"35261212.xml"_s, m.documento(u"compra.xml"_s));
        janela = new TfrmNFeEntrada(m.db());
        janela->resize(1000, 640);
        janela->show();
    }
    ~JanelaNFeEntrada() { delete janela; }
    JanelaNFeEntrada(const JanelaNFeEntrada &) = delete;
    JanelaNFeEntrada &operator=(const JanelaNFeEntrada &) = delete;

    void escolhe(QComboBox *combo, const QString &codigo)
    {
        const int i = combo->findData(codigo);
        ASSERT_GE(i, 0) << codigo.toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
};

} // namespace

TEST(JanelaNFeEntrada, OpensOnTheFoldersFirstFileAndFitsTheClerksScreens)
{
    JanelaNFeEntrada j;
    TfrmNFeEntrada &w = *j.janela;
    EXPECT_EQ(w.windowTitle(), u":: NFe Entrada ::"_s);
    EXPECT_TRUE(j.m.caixas.texts().isEmpty()) << j.m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(w.cbbNomArq->currentText(), u"35261212.xml"_s);
    EXPECT_EQ(w.dbeNF->text(), u"123"_s);
    EXPECT_EQ(w.dbeEspecie->text(), u"NFe"_s);
    EXPECT_EQ(w.dblckFilial->currentData().toInt(), 1);
    EXPECT_EQ(w.edtCnpjForn->text(), kCnpjFornecedor);
    EXPECT_EQ(w.dbeCodForn->text(), u"10"_s);
    EXPECT_EQ(w.wwdbgridItensEntrada->model()->rowCount(), 3);
    EXPECT_EQ(w.wwdbgridItensEntrada->model()->headerData(0, Qt::Horizontal).toString(),
              u"CFOP(NFe)"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_nfe_entrada"_s);
}

TEST(JanelaNFeEntrada, TheCfopBoxesStayEqualAndLinkTheParty)
{
    JanelaNFeEntrada j;
    TfrmNFeEntrada &w = *j.janela;
    j.escolhe(w.dblckCFO, u"1102"_s);
    EXPECT_EQ(w.dblckCFOCodFiscal->currentData().toString(), u"1102"_s);
    EXPECT_EQ(w.dbeFornecedor->text(), u"ALIMENTOS"_s);
    EXPECT_EQ(w.recebimento().cdsdtsXMLEntrada->FLAG_CLI_FORN, u"F"_s);
    j.escolhe(w.dblckCFOCodFiscal, u"1202"_s);
    EXPECT_EQ(w.dblckCFO->currentData().toString(), u"1202"_s);
    EXPECT_EQ(w.dbeCodForn->text(), QString()); // no customer of that CNPJ
}

TEST(JanelaNFeEntrada, TheSidePanelLocksTheDocumentAndTheMarksExcludeEachOther)
{
    JanelaNFeEntrada j(false);
    TfrmNFeEntrada &w = *j.janela;
    EXPECT_TRUE(w.dxdckNFeEntrada->isEnabled());
    w.actMaisOpcoes->trigger();
    EXPECT_TRUE(w.dxdckMaisOpcoes->isVisible());
    EXPECT_FALSE(w.dxdckNFeEntrada->isEnabled());
    w.dxdckMaisOpcoes->hide();
    EXPECT_TRUE(w.dxdckNFeEntrada->isEnabled());

    w.chbxApenasEstoqueNF->setChecked(true);
    EXPECT_FALSE(w.chbxUsoConsumo->isEnabled());
    w.chbxApenasEstoqueNF->setChecked(false);
    EXPECT_TRUE(w.chbxUsoConsumo->isEnabled());
    w.chbxUsoConsumo->setChecked(true);
    EXPECT_FALSE(w.chbxApenasEstoqueNF->isEnabled());
}

TEST(JanelaNFeEntrada, TheBoletoPanelKeepsOnlyACompleteDigitableLine)
{
    JanelaNFeEntrada j(false);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    usuario.name = u"ANA SOUZA"_s;
    db::TRyApplicationContext::SetUserData(usuario);
    TfrmNFeEntrada &w = *j.janela;
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(w.pnlBoleto->isVisible());
    w.chbxBoleto->click();
    ASSERT_TRUE(w.pnlBoleto->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.edtCodBarras);
    // A letter is not taken; 43 digits are not a line.
    QTest::keyClicks(w.edtCodBarras, u"1234567890a1"_s + QString(32, u'7'));
    w.cxbtnConfPedVenda->click();
    EXPECT_EQ(j.m.caixas.texts(),
              QStringList{u"ANA SOUZA, a quantidade de caracteres é inválida para a Linha "
                          "Digitável do boleto!\rPor favor, digite um código válido."_s});
    EXPECT_TRUE(w.pnlBoleto->isVisible());
    EXPECT_TRUE(w.recebimento().LinhaDigitavelBoleto.isEmpty());
    QTest::keyClick(w.edtCodBarras, Qt::Key_8);
    w.cxbtnConfPedVenda->click();
    EXPECT_EQ(w.recebimento().LinhaDigitavelBoleto,
              u"12345678901 77777777777 77777777777  77777777778"_s);
    EXPECT_FALSE(w.pnlBoleto->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.chbxApenasEstoqueNF);
    // Closed, the panel keeps the line; unchecked, it hides.
    w.chbxBoleto->click();
    w.chbxBoleto->click();
    ASSERT_TRUE(w.pnlBoleto->isVisible());
    w.cxbtnFecharPainel->click();
    EXPECT_FALSE(w.pnlBoleto->isVisible());
    EXPECT_FALSE(w.recebimento().LinhaDigitavelBoleto.isEmpty());
}

TEST(JanelaNFeEntrada, TheUnprocessedListNeedsTheUsersRowWhateverItsAlterar)
{
    for (const char *alterar : {"", "N"}) {
        SCOPED_TRACE(alterar);
        MundoNFeEntrada m;
        if (*alterar)
            m.exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                   "ALTERAR) VALUES (1, 7, 'Estoques', 2, 3, ?)",
                   {QString::fromLatin1(alterar)});
        TfrmNFeEntrada w(m.db());
        w.show();
        EXPECT_EQ(w.recebimento().mostraNaoProcessadas, *alterar != '\0');
    }
}

TEST(JanelaNFeEntrada, ADraftNeedsADocumentAndTheSalesReturnLinkNeedsACustomersDocument)
{
    JanelaNFeEntrada j(false);
    TfrmNFeEntrada &w = *j.janela;
    j.m.caixas.clear();
    w.actSalvarRascunho->trigger();
    EXPECT_EQ(j.m.caixas.texts(),
              QStringList{u"Selecione a NFe de entrada antes de fazer sua integração."_s});
    j.m.caixas.clear();
    w.cxbVinculaNFDevol->click();
    EXPECT_TRUE(j.m.caixas.texts().isEmpty());
}

TEST(JanelaNFeEntrada, RecalculationButtonsShowTheirTotalsAndMarks)
{
    JanelaNFeEntrada j(false);
    j.m.poeNaPasta(u"35261212.xml"_s, j.m.documento(u"compra.xml"_s));
    TfrmNFeEntrada &w = *j.janela;
    w.recebimento().Abre();
    w.recebimento().SelecionaArquivoDaLista(u"35261212.xml"_s);
    j.escolhe(w.dblckCFO, u"1102"_s);
    NFeEntrada &r = w.recebimento();
    ASSERT_TRUE(r.cdsdtsXMLEntrada.has_value());
    ASSERT_FALSE(r.cdsdtsXMLEntradaItens.isEmpty());
    r.cdsdtsXMLEntradaItens[0].vUnid = 0.50;
    r.cdsdtsXMLEntradaItens[0].qUnid = 10.0;
    j.m.caixas.clear();
    w.btnRecalcPIS->click();
    EXPECT_TRUE(j.m.caixas.texts().isEmpty());
    EXPECT_EQ(w.btnRecalcPIS->property("Tag").toInt(), 1);
    EXPECT_EQ(w.btnRecalcIPI->property("Tag").toInt(), 1);
    EXPECT_EQ(w.btnRecalcICMS->property("Tag").toInt(), 0);
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntradaItens[0].vIPI, 5.00);
    EXPECT_EQ(w.findChild<QLineEdit *>(u"dbeVrIPI"_s)->text(),
              formatFloat(*r.cdsdtsXMLEntrada->VrIPI, 2));
    w.btnRecalcICMS->click();
    EXPECT_EQ(w.btnRecalcICMS->property("Tag").toInt(), 1);
    w.edtAliqSN->setText(QString());
    Q_EMIT w.edtAliqSN->editingFinished();
    EXPECT_EQ(w.edtAliqSN->text(), u"0,00"_s);
    EXPECT_EQ(w.btnRecalcICMS->property("Tag").toInt(), 0);
}

TEST(JanelaNFeEntrada, PurchaseOrdersAreLookedUpLinkedUnderTheItemAndValidated)
{
    JanelaNFeEntrada j(false);
    j.m.semeiaPedidosCompra();
    j.m.poeNaPasta(u"35261212.xml"_s,
                   j.m.documento(u"compra.xml"_s, kCnpjFilial1,
                                 {{"<qCom>20.0000</qCom>", "<qCom>10.0000</qCom>"}}));
    TfrmNFeEntrada &w = *j.janela;
    w.recebimento().Abre();
    w.recebimento().SelecionaArquivoDaLista(u"35261212.xml"_s);
    j.escolhe(w.dblckCFO, u"1102"_s);
    QAbstractItemModel *vinculos = w.wwdbgrdPedCompra->model();
    QStringList titulos;
    for (int c = 0; c < vinculos->columnCount(); ++c)
        titulos << vinculos->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Código"_s, u"Qtd NFe"_s, u"Pedido"_s, u"Item"_s,
                                    u"Qtd Pedido"_s, u"Obs."_s, u"Unid"_s}));

    // Order 77, quoted by item 2, is linked already: asked first, then the lookup, where
    // the clerk ticks order 78 too and concludes.
    j.m.caixas.clear();
    j.m.caixas.answerYes();
    QTimer::singleShot(0, [] {
        auto *consulta = qobject_cast<stock::TF_ctrlcompra *>(QApplication::activeModalWidget());
        ASSERT_NE(consulta, nullptr);
        QAbstractItemModel *pedidos = consulta->dbgPedidos->model();
        ASSERT_EQ(pedidos->rowCount(), 2);
        for (int linha : {0, 1})
            pedidos->setData(pedidos->index(linha, stock::TF_ctrlcompra::Seleciona), Qt::Checked,
                             Qt::CheckStateRole);
        QTest::mouseClick(consulta->btnConcluir, Qt::LeftButton);
    });
    w.btnPedidosCompras->click();
    EXPECT_EQ(j.m.caixas.texts(),
              QStringList{u"Já existe um pedido de compra mestre vinculado no recebimento, deseja "
                          "continuar e escolher novo(s) pedido(s)?"_s});
    EXPECT_EQ(w.recebimento().vinculoPedidosCompra.cdsPedCompra.size(), 4);

    // Under item 2, its two lines in order, not yet checked (red).
    w.wwdbgridItensEntrada->setCurrentIndex(w.wwdbgridItensEntrada->model()->index(1, 0));
    ASSERT_EQ(vinculos->rowCount(), 2);
    auto celula = [vinculos](int linha, int coluna) {
        return vinculos->index(linha, coluna).data().toString();
    };
    EXPECT_EQ((QStringList{celula(0, 0), celula(0, 1), celula(0, 2), celula(0, 3), celula(0, 4),
                           celula(0, 5), celula(0, 6)}),
              (QStringList{u"200"_s, u"10,000"_s, u"77"_s, u"1"_s, u"8,000"_s,
                           u"Ainda não conferido"_s, u"UN"_s}));
    EXPECT_EQ(celula(1, 2), u"78"_s);
    EXPECT_EQ(vinculos->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    j.m.caixas.clear();
    w.btnValidaCompras->click();
    EXPECT_TRUE(j.m.caixas.texts().isEmpty()) << j.m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(w.btnValidaCompras->property("Tag").toInt(), 1);
    EXPECT_EQ(celula(0, 5), u"Vinculado OK"_s);
    EXPECT_EQ(vinculos->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(celula(1, 5), u"Vinculado, gerado novo pedido"_s);
    EXPECT_EQ(vinculos->index(1, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(0x80, 0x80, 0x00));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_nfe_entrada"_s);

    // Deleting 78's line of the item undoes the validation.
    w.wwdbgrdPedCompra->setCurrentIndex(vinculos->index(1, 0));
    w.actExcluiLinhaPedido->trigger();
    EXPECT_EQ(vinculos->rowCount(), 1);
    EXPECT_EQ(w.btnValidaCompras->property("Tag").toInt(), 0);
}

TEST(JanelaNFeEntrada, AnOrderTypedIntoANewLinkLineTakesTheOrdersLine)
{
    JanelaNFeEntrada j(false);
    j.m.semeiaPedidosCompra();
    j.m.poeNaPasta(u"35261212.xml"_s, j.m.documento(u"compra.xml"_s));
    TfrmNFeEntrada &w = *j.janela;
    w.recebimento().Abre();
    w.recebimento().SelecionaArquivoDaLista(u"35261212.xml"_s);
    j.escolhe(w.dblckCFO, u"1102"_s);
    w.wwdbgridItensEntrada->setCurrentIndex(w.wwdbgridItensEntrada->model()->index(2, 0));
    QAbstractItemModel *vinculos = w.wwdbgrdPedCompra->model();
    EXPECT_EQ(vinculos->rowCount(), 0);
    w.actNovaLinhaPedido->trigger();
    ASSERT_EQ(vinculos->rowCount(), 1);
    EXPECT_EQ(vinculos->index(0, 0).data().toString(), u"300"_s);
    EXPECT_FALSE(vinculos->flags(vinculos->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(vinculos->setData(vinculos->index(0, 2), 78, Qt::EditRole));
    EXPECT_TRUE(vinculos->setData(vinculos->index(0, 3), 3, Qt::EditRole));
    QCoreApplication::processEvents();
    ASSERT_EQ(vinculos->rowCount(), 1);
    EXPECT_EQ(vinculos->index(0, 4).data().toString(), u"12,000"_s);
    EXPECT_EQ(vinculos->index(0, 6).data().toString(), u"UN"_s);
    EXPECT_FALSE(vinculos->flags(vinculos->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(j.m.caixas.texts().isEmpty()) << j.m.caixas.texts().join(u'|').toStdString();

    // Leaving "Código" of a new line opens the item's lookup; closed without concluding.
    w.actNovaLinhaPedido->trigger();
    ASSERT_EQ(vinculos->rowCount(), 2);
    bool abriu = false;
    // The lookup opens once the grid has settled: answered after it shows.
    w.wwdbgrdPedCompra->setCurrentIndex(vinculos->index(1, 2));
    QTimer::singleShot(0, [&abriu] {
        auto *consulta = qobject_cast<stock::TF_ctrlcompra *>(QApplication::activeModalWidget());
        ASSERT_NE(consulta, nullptr);
        abriu = true;
        EXPECT_EQ(consulta->dbgPedidos->model()->rowCount(), 1); // 78 has product 300
        consulta->reject();
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(vinculos->rowCount(), 2);
}

TEST(JanelaNFeEntrada, TheKeyQueryOpensTheConfiguredAddressWithTheKeyOnTheClipboard)
{
    JanelaNFeEntrada j;
    TfrmNFeEntrada &w = *j.janela;
    QList<QUrl> abertos;
    setUrlOpener([&abertos](const QUrl &u) {
        abertos << u;
        return true;
    });
    // Without an address, the clerk is told where to set one.
    w.btnConsNFe->click();
    EXPECT_EQ(j.m.caixas.count(), 1);
    EXPECT_TRUE(j.m.caixas.texts().first().contains(u"URL_CONSULTA_NFE"_s));
    EXPECT_TRUE(abertos.isEmpty());

    const QString ini = homePath(u"KELM.INI"_s);
    db::KelmIni kelm = db::KelmIni::load(ini);
    kelm.setValue(u"NFE"_s, u"URL_CONSULTA_NFE"_s, u"http://consulta.exemplo/nfe"_s);
    kelm.save(ini);
    j.m.caixas.clear();
    w.btnConsNFe->click(); // not https: refused
    EXPECT_EQ(j.m.caixas.count(), 1);
    EXPECT_TRUE(abertos.isEmpty());

    kelm.setValue(u"NFE"_s, u"URL_CONSULTA_NFE"_s, u"https://consulta.exemplo/nfe"_s);
    kelm.save(ini);
    j.m.caixas.clear();
    w.btnConsNFe->click();
    EXPECT_TRUE(j.m.caixas.texts().isEmpty());
    EXPECT_EQ(abertos, QList<QUrl>{QUrl(u"https://consulta.exemplo/nfe"_s)});
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              u"35261212345678000195550010000001231403020100"_s);

    // A referenced key of the wrong size is refused before anything opens.
    w.btnConsNFeRef->click();
    EXPECT_EQ(j.m.caixas.texts(), QStringList{u"Impossível consultar. Chave inválida!"_s});
    setUrlOpener({});
}

TEST(JanelaNFeEntrada, SavingTheReceiptReviewsTheInstalmentsAndLoadsTheNextFile)
{
    JanelaNFeEntrada j(false);
    j.m.exec("UPDATE TCFO SET CONTAS = 'S' WHERE COD_EMP = 1");
    j.m.exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO)"
             " VALUES (1, 5, '5405', 'VENDA ST', 'S', 'N')");
    j.m.exec("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS')");
    j.m.exec("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
             " VALUES (1, 3, 1, 100, 30)");
    j.m.poeNaPasta(u"35261212.xml"_s, j.m.documento(u"compra.xml"_s));
    j.m.poeNaPasta(u"35261213.xml"_s, j.m.documento(u"compra.xml"_s));
    TfrmNFeEntrada &w = *j.janela;
    NFeEntrada &r = w.recebimento();
    r.Abre();
    r.SelecionaArquivoDaLista(u"35261212.xml"_s);
    j.escolhe(w.dblckCFO, u"1102"_s);
    r.dataEntrada = QDate::currentDate().toString(u"dd/MM/yy"_s);
    for (ItemXMLEntrada &item : r.cdsdtsXMLEntradaItens) {
        item.CST_IPI = u"49"_s;
        item.CST_PIS = item.CST_COFINS = u"50"_s;
    }
    for (QPushButton *b : {w.btnRecalcICMS, w.btnRecalcPIS, w.btnRecalcCOFINS, w.btnRecalcIPI})
        b->click();
    j.m.caixas.clear();
    // Every item agrees with the document: no question.
    QString janelaFinanceira;
    QTimer::singleShot(0, [&janelaFinanceira] {
        if (auto *d = qobject_cast<TfrmNfeFinanceiroEntrada *>(QApplication::activeModalWidget())) {
            janelaFinanceira = d->objectName();
            d->btnFechar->click();
        }
    });
    w.actIntegrar->trigger();
    EXPECT_EQ(janelaFinanceira, u"TfrmNfeFinanceiroEntradaCP"_s);
    QSqlQuery q = j.m.db().exec(u"SELECT DOC FROM CE_MOVIM_NPROC WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(q.next()) << j.m.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(j.m.caixas.texts().contains(u"NFe de entrada "_s + q.value(0).toString() +
                                            u" pronta para processamento!"_s));
    // The used file is listed no more and the next one is loaded.
    EXPECT_FALSE(r.arquivos.contains(u"35261212.xml"_s));
    EXPECT_EQ(r.arquivoSelecionado, u"35261213.xml"_s);
    EXPECT_TRUE(r.cdsdtsXMLEntrada.has_value());
}
