// The incoming NF-e window over the receipt: opening on the folder's first file, the CFOP and
// party controls, the side panel, the marks, the steps not built yet, and the key query.

#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_web_browser_nfe.h"
#include "receipt/tests/nfe_entrada_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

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

TEST(JanelaNFeEntrada, LaterStepsSayTheyAreNotAvailableYet)
{
    JanelaNFeEntrada j(false);
    TfrmNFeEntrada &w = *j.janela;
    for (QPushButton *b : {w.btnValidaCompras, w.btnLoteValidade, w.btnRecalcICMS,
                           w.btnResumoCompras, w.btnPedidosCompras}) {
        j.m.caixas.clear();
        b->click();
        EXPECT_EQ(j.m.caixas.texts(), QStringList{u"Rotina ainda não disponível"_s})
            << b->objectName().toStdString();
    }
    j.m.caixas.clear();
    w.actIntegrar->trigger();
    EXPECT_EQ(j.m.caixas.texts(), QStringList{u"Rotina ainda não disponível"_s});
    EXPECT_TRUE(w.wwdbgrdPedCompra->text().contains(u"Rotina ainda não disponível"_s));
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
              u"35261212345678000195550010000001231403020106"_s);

    // A referenced key of the wrong size is refused before anything opens.
    w.btnConsNFeRef->click();
    EXPECT_EQ(j.m.caixas.texts(), QStringList{u"Impossível consultar. Chave inválida!"_s});
    setUrlOpener({});
}
