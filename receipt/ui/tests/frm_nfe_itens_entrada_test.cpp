// The item adjustment window opened from the incoming NF-e window: refused for an item CFOP
// without register, the edits' exits, the save writing the item back, and its layout.

#include "framework/testing/layout_check.h"
#include "receipt/tests/nfe_entrada_fixture.h"
#include "receipt/ui/frm_nfe_entrada.h"
#include "receipt/ui/frm_lote_validade.h"
#include "receipt/ui/frm_nfe_itens_entrada.h"
#include "receipt/ui/itens_nfe_entrada_model.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct JanelaAjuste : ::testing::Test {
    MundoNFeEntrada m;
    std::unique_ptr<TfrmNFeEntrada> w;

    void SetUp() override
    {
        m.poeNaPasta(u"nota.xml"_s, m.documento(u"compra.xml"_s));
        m.exec("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'CX', 'CAIXA'),"
               " (1, 'UN', 'UNIDADE'), (2, 'PC', 'PECA DA OUTRA EMPRESA')");
        w = std::make_unique<TfrmNFeEntrada>(m.db());
        w->resize(1000, 640);
        w->show();
        w->recebimento().Abre();
        w->recebimento().SelecionaArquivoDaLista(u"nota.xml"_s);
        w->recebimento().EscolheCFOP(u"1102"_s);
        w->MostraRecebimento();
        w->wwdbgridItensEntrada->setCurrentIndex(w->wwdbgridItensEntrada->model()->index(0, 0));
        m.caixas.clear();
    }
};

void digita(QWidget *janela, const char *nome, const QString &texto)
{
    auto *e = janela->findChild<QLineEdit *>(QString::fromLatin1(nome));
    ASSERT_NE(e, nullptr) << nome;
    e->setText(texto);
    Q_EMIT e->editingFinished();
}

QString texto(QWidget *janela, const char *nome)
{
    auto *e = janela->findChild<QLineEdit *>(QString::fromLatin1(nome));
    return e ? e->text() : u"<sem controle>"_s;
}

TEST_F(JanelaAjuste, AnItemCfopWithoutRegisterShowsTheMessageAndNoWindow)
{
    w->recebimento().cdsdtsXMLEntradaItens[0].CFOP = u"5999"_s;
    bool abriu = false;
    QTimer::singleShot(0, [&abriu] {
        if (QWidget *j = QApplication::activeModalWidget()) {
            abriu = true;
            j->close();
        }
    });
    w->actAjustaItem->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"CFOP do item não possui cadastro!\nNecessário cadastro antes de "
                          u"realizar a integração."_s});
}

TEST_F(JanelaAjuste, TheEditsExitsAndTheSaveWriteTheItemBack)
{
    NFeEntrada &r = w->recebimento();
    r.cdsdtsXMLEntradaItens[0].vDesc = 1.0;
    r.RecalculoICMSFeito = true;
    QString falhas;
    QTimer::singleShot(0, [&] {
        auto *j = qobject_cast<TfrmNFeItensEntrada *>(QApplication::activeModalWidget());
        if (!j) {
            falhas = u"sem janela"_s;
            return;
        }
        if (j->windowTitle() != u":: Ajusta Itens NFe Entrada ::"_s)
            falhas += u"título; "_s;
        tarvo::testing::expectFitsClerkScreens(j, u"frm_nfe_itens_entrada"_s);
        digita(j, "edtCodProd", u"200"_s);
        j->dblckUnd->setCurrentIndex(j->dblckUnd->findData(u"UN"_s));
        Q_EMIT j->dblckUnd->activated(j->dblckUnd->currentIndex());
        digita(j, "edtQtdProdCad", u"10"_s);
        digita(j, "edtVlrProdCad", u"2,5"_s);
        if (texto(j, "edtVlrTotalProdCad") != u"24,00"_s)
            falhas += u"total "_s + texto(j, "edtVlrTotalProdCad") + u"; "_s;
        digita(j, "edtVlrTotalProdCad", u"30"_s);
        if (texto(j, "edtVlrProdCad") != u"3,1000000000"_s)
            falhas += u"unitário "_s + texto(j, "edtVlrProdCad") + u"; "_s;
        digita(j, "edtAliqICMS", u"0"_s);
        const auto escolhe = [](QComboBox *c, const QString &entrada) {
            c->setCurrentIndex(c->findText(entrada));
            Q_EMIT c->activated(c->currentIndex());
        };
        escolhe(j->cbbCSTIPI, u"49-Outras Entradas"_s);
        escolhe(j->cbbCSTPIS, u"50-Operação com Direito a Crédito"_s);
        escolhe(j->cbbCSTCOFINS, u"50-Operação com Direito a Crédito"_s);
        j->actSalvar->trigger();
        if (j->isVisible()) {
            falhas += u"não fechou; "_s;
            j->close();
        }
    });
    w->actAjustaItem->trigger();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.toStdString() << " "
                                  << m.caixas.texts().join(u'|').toStdString();
    const ItemXMLEntrada &i = r.cdsdtsXMLEntradaItens[0];
    EXPECT_EQ(i.ProdutoVinc, 200);
    EXPECT_DOUBLE_EQ(i.VrlTotalProdCad.value_or(0), 30);
    EXPECT_DOUBLE_EQ(i.VrUnitVinc.value_or(0), 3.1);
    EXPECT_EQ(i.PESQ_CFOP_ContraPartida, u"S"_s);
    EXPECT_FALSE(r.RecalculoICMSFeito); // opening cleared the marks
    EXPECT_FALSE(r.JanelaAjusteAberta);
    // The grid went on to the next item.
    EXPECT_EQ(w->wwdbgridItensEntrada->currentIndex().row(), 1);
}

TEST_F(JanelaAjuste, LookupsListTheCompanysRowsAndTheSearchButtonLoadsTheChoice)
{
    m.exec("INSERT INTO CE_CST (COD_CST, DESCRICAO, SEQ) VALUES ('60', 'COBRADO POR ST', 2),"
           " ('00', 'TRIBUTADA INTEGRALMENTE', 1)");
    QString falhas;
    QTimer::singleShot(0, [&] {
        auto *j = qobject_cast<TfrmNFeItensEntrada *>(QApplication::activeModalWidget());
        if (!j) {
            falhas = u"sem janela"_s;
            return;
        }
        const auto itens = [](QComboBox *c) {
            QStringList l;
            for (int k = 0; k < c->count(); ++k)
                l << c->itemText(k);
            return l;
        };
        if (itens(j->dblckUnd) != QStringList{u"CX"_s, u"UN"_s})
            falhas += u"unidades "_s + itens(j->dblckUnd).join(u',') + u"; "_s;
        if (itens(j->dblckCFOCodFiscalItens).contains(u"5405"_s) ||
            !itens(j->dblckCFOCodFiscalItens).contains(u"1102"_s))
            falhas += u"CFOPs "_s + itens(j->dblckCFOCodFiscalItens).join(u',') + u"; "_s;
        if (itens(j->dblckCST) !=
            QStringList{u"00-TRIBUTADA INTEGRALMENTE"_s, u"60-COBRADO POR ST"_s})
            falhas += u"CSTs "_s + itens(j->dblckCST).join(u',') + u"; "_s;
        if (j->dblckUndOrig->isVisible())
            falhas += u"unidade original visível; "_s;
        auto *iva = j->findChild<QLineEdit *>(u"edtIVA"_s);
        if (!iva || !iva->isReadOnly())
            falhas += u"IVA editável; "_s;
        j->dblckCST->setCurrentIndex(1);
        Q_EMIT j->dblckCST->activated(1);
        if (j->dblckCSTEnfDecla->currentData().toString() != u"60"_s)
            falhas += u"CST do declarante; "_s;
        // Both fiscal groups shown still fit the clerk's screens.
        j->ajuste().obsFiscaisVisivel = j->ajuste().ajusteFiscalVisivel = true;
        j->ajuste().undOrigVisivel = true;
        j->mostra();
        tarvo::testing::expectFitsClerkScreens(j, u"frm_nfe_itens_entrada_grupos"_s);
        j->ajuste().obsFiscaisVisivel = j->ajuste().ajusteFiscalVisivel = false;
        j->ajuste().pesquisaProduto = [](bool) { return 300; };
        j->sbtPesqForn->click();
        if (texto(j, "edtCodProd") != u"300"_s ||
            texto(j, "edtDescricao") != u"OLEO DE SOJA PREMIUM 900ML"_s)
            falhas += u"produto "_s + texto(j, "edtCodProd") + u"; "_s;
        if (QApplication::focusWidget() &&
            QApplication::focusWidget()->objectName() != u"edtQtdProdCad"_s)
            falhas += u"foco "_s + QApplication::focusWidget()->objectName() + u"; "_s;
        j->reject();
    });
    w->actAjustaItem->trigger();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.toStdString() << " "
                                  << m.caixas.texts().join(u'|').toStdString();
    // Closed without saving: the item keeps its product.
    EXPECT_EQ(w->recebimento().cdsdtsXMLEntradaItens[0].ProdutoVinc, 100);
}

TEST_F(JanelaAjuste, TheGridColoursEachItemByItsConferenceOnceItIsColoured)
{
    NFeEntrada &r = w->recebimento();
    QAbstractItemModel *grade = w->wwdbgridItensEntrada->model();
    const auto cor = [&](int linha) {
        return grade->data(grade->index(linha, 0), Qt::ForegroundRole);
    };
    r.ColoreGradeItens = false;
    EXPECT_FALSE(cor(0).isValid()); // default drawing while colouring is off
    r.ColoreGradeItens = true;
    struct Caso {
        int produto;
        double totalNFe, totalCadastro, desconto;
        const char *cfop;
        QColor esperada;
    } casos[] = {
        {0, 100, 100, 0, "5102", Qt::black},      // not checked
        {200, 100, 0, 0, "5102", Qt::red},        // no value linked
        {200, 100, 90, 5, "5102", Qt::blue},      // the document's total is higher
        {200, 100, 98, 5, "5102", Qt::blue},      // lower
        {200, 100, 95, 5, "5102", Qt::darkGreen}, // equal with the discount
        {200, 100, 95, 5, "5999", Qt::black},     // a CFOP without register
    };
    for (const Caso &c : casos) {
        ItemXMLEntrada &i = r.cdsdtsXMLEntradaItens[0];
        i.ProdutoVinc = c.produto;
        i.VlrTotalNFe = c.totalNFe;
        i.VrlTotalProdCad = c.totalCadastro;
        i.vDesc = c.desconto;
        i.CFOP = QString::fromLatin1(c.cfop);
        EXPECT_EQ(cor(0).value<QColor>(), c.esperada) << c.produto << " " << c.totalCadastro;
    }
    // The legend shows each text in its colour.
    w->btnLegendas->click();
    QStringList legendas;
    for (const auto &[esperada, texto] : LegendaItensEntrada()) {
        QLabel *achado = nullptr;
        for (QLabel *l : w->pnlLegenda->findChildren<QLabel *>())
            if (l->text() == texto)
                achado = l;
        if (!achado || achado->palette().color(QPalette::WindowText) != esperada)
            legendas << texto;
    }
    EXPECT_TRUE(legendas.isEmpty()) << legendas.join(u'|').toStdString();
    EXPECT_TRUE(w->pnlLegenda->isVisible());
}

} // namespace

namespace {

TEST_F(JanelaAjuste, BatchesOfTheCurrentItemCloseOnlyWhenTheyAddUp)
{
    NFeEntrada &r = w->recebimento();
    r.cdsdtsXMLEntradaItens[0].ProdutoVinc = 0;
    w->btnLoteValidade->click();
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Ajuste o item posicionado antes de inserir sua Validade."_s});

    r.cdsdtsXMLEntradaItens[0].ProdutoVinc = 200;
    r.cdsdtsXMLEntradaItens[0].QtdVinc = 10.0;
    QString falhas;
    QTimer::singleShot(0, [&] {
        auto *j = qobject_cast<TfrmLoteValidade *>(QApplication::activeModalWidget());
        if (!j) {
            falhas = u"sem janela"_s;
            return;
        }
        tarvo::testing::expectFitsClerkScreens(j, u"frm_lote_validade"_s);
        const QDate hoje = j->hoje;
        const auto poe = [j](int linha, int coluna, const QString &t) {
            j->dbgridValidade->item(linha, coluna)->setText(t);
        };
        j->btnAdicionar->click();
        j->btnAdicionar->click();
        poe(0, 0, u"6"_s);
        poe(1, 0, u"3"_s);
        // The first manufacturing date through the date picker, the second typed.
        QTableWidget *g = j->dbgridValidade;
        g->setCurrentCell(0, 2);
        g->edit(g->model()->index(0, 2));
        auto *picker = g->findChild<QDateEdit *>(u"edtDataLote"_s);
        if (!picker) {
            falhas += u"sem seletor de data; "_s;
        } else {
            picker->setDate(hoje.addDays(-3));
            Q_EMIT g->itemDelegateForColumn(2)->commitData(picker);
            Q_EMIT g->itemDelegateForColumn(2)->closeEditor(picker);
        }
        poe(1, 2, hoje.addDays(-3).toString(u"dd/MM/yyyy"_s));
        if (j->dbgridValidade->item(0, 3)->text() != hoje.addDays(87).toString(u"dd/MM/yyyy"_s))
            falhas += u"validade proposta; "_s;
        j->btnFechar->click();
        if (!j->isVisible())
            falhas += u"fechou com 6 + 3; "_s;
        poe(1, 0, u"4"_s);
        j->btnFechar->click();
        if (j->isVisible()) {
            falhas += u"não fechou com 6 + 4; "_s;
            j->done(0);
        }
    });
    m.caixas.clear();
    w->btnLoteValidade->click();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.toStdString();
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"A soma das quantidades dos lotes inseridos divergem da quantidade de "
                          u"produtos da nota em questão! "_s});
    ASSERT_EQ(r.cdsLoteValidade.size(), 2);
    EXPECT_DOUBLE_EQ(*r.cdsLoteValidade[1].SLD_INICIAL, 4);
}

} // namespace
