// The unprocessed entries window: listing by origin and branch, moving an entry down with its
// supplier and date change, posting the lower list, the reversal of the current entry, the
// "Processados" view and the clerk's screens.

#include "receipt/ui/frm_lanc_nproc.h"

#include "framework/db/dataset.h"
#include "framework/testing/layout_check.h"
#include "receipt/tests/processamento_nproc_fixture.h"
#include "receipt/ui/frm_altera_fornec_lanc_nproc.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct JanelaLancNProc {
    MundoProcessamento m;
    TfrmLancNProc *janela = nullptr;

    JanelaLancNProc()
    {
        EntradaNProc nfe;
        m.grava(nfe);
        EntradaNProc edi;
        edi.lanc = 346;
        edi.doc = 9002;
        edi.origem = 0;
        m.grava(edi);
        janela = new TfrmLancNProc(m.db());
        janela->show();
        janela->mskDtIni->setText(u"01/12/26"_s);
        janela->mskDtFim->setText(u"31/12/26"_s);
    }
    ~JanelaLancNProc() { delete janela; }
    JanelaLancNProc(const JanelaLancNProc &) = delete;
    JanelaLancNProc &operator=(const JanelaLancNProc &) = delete;

    void origem(int indice)
    {
        janela->cbbOrigem->setCurrentIndex(indice);
        janela->actLocalizar->trigger();
    }
};

// Answers the change window, when it opens, with supplier `codigo` and date `data`.
void respondeAlteracao(int codigo, const QDate &data)
{
    QTimer::singleShot(0, [codigo, data] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<TfrmAlteraFornecLancNProc *>(w); d && d->isVisible()) {
                d->edtCodForn->setText(QString::number(codigo));
                d->LocalizaFornecedor(false);
                d->dtpData->setDate(data);
                d->actSalvar->trigger();
                return;
            }
        }
    });
}

} // namespace

TEST(JanelaLancNProc, ListsByOriginAndFitsTheClerksScreens)
{
    JanelaLancNProc j;
    TfrmLancNProc &w = *j.janela;
    EXPECT_EQ(w.windowTitle(), u" :: Lançamentos Não Processados ::"_s);
    EXPECT_EQ(w.cbbOrigem->currentText(), u"0-EDI Fornecedor"_s);
    j.origem(0);
    ASSERT_EQ(w.naoProcessados().RecordCount(), 1);
    EXPECT_EQ(w.naoProcessados().FieldByName(u"DOC"_s).AsInteger(), 9002);
    j.origem(3);
    ASSERT_EQ(w.naoProcessados().RecordCount(), 1);
    EXPECT_EQ(w.naoProcessados().FieldByName(u"FANTASIA"_s).AsString(), u"ALIMENTOS"_s);
    QStringList titulos;
    for (int c = 0; c < w.dbGridMainSup->model()->columnCount(); ++c)
        titulos << w.dbGridMainSup->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Filial"_s, u"Documento"_s, u"Fornecedor"_s, u"CFOP"_s,
                                    u"Data"_s, u"Vlr. Produtos"_s, u"MODELO"_s}));
    EXPECT_TRUE(j.m.caixas.texts().isEmpty()) << j.m.caixas.texts().join(u'|').toStdString();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_lanc_nproc"_s);
}

// The save writes the entry's date alone: a period starting or ending on that day lists it,
// drawn in the grid.
TEST(JanelaLancNProc, ListsAnEntryOfThePeriodsFirstAndLastDay)
{
    JanelaLancNProc j;
    TfrmLancNProc &w = *j.janela;
    j.m.exec("UPDATE CE_MOVIM_NPROC SET DATA = ? WHERE LANC = 345", {QDate(2026, 12, 10)});
    w.mskDtIni->setText(u"10/12/26"_s);
    w.mskDtFim->setText(u"10/12/26"_s);
    j.origem(3);
    ASSERT_EQ(w.naoProcessados().RecordCount(), 1);
    EXPECT_EQ(w.dbGridMainSup->model()->rowCount(), 1);
    EXPECT_EQ(w.dbGridMainSup->model()->index(0, 1).data().toString(), u"9001"_s);
    EXPECT_TRUE(j.m.caixas.texts().isEmpty()) << j.m.caixas.texts().join(u'|').toStdString();
}

TEST(JanelaLancNProc, MovesDownWithTheChangeThenPostsTheLowerList)
{
    JanelaLancNProc j;
    TfrmLancNProc &w = *j.janela;
    j.m.exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
             " (1, 11, 'OUTRO FORNECEDOR LTDA', 'OUTRO')");
    j.origem(3);
    // Saving with an empty lower list does nothing and says nothing.
    w.actSalvar->trigger();
    EXPECT_TRUE(j.m.caixas.texts().isEmpty());

    j.m.caixas.answerYes();
    respondeAlteracao(11, QDate(2026, 12, 11));
    w.spbBaixo->click();
    EXPECT_EQ(w.naoProcessados().RecordCount(), 0);
    ASSERT_EQ(w.aProcessar().RecordCount(), 1);
    EXPECT_EQ(w.DocMovido, u"9001"_s);
    // The change is saved with the move.
    EXPECT_EQ(j.m.valor("SELECT COD_FORN FROM CE_MOVIM_NPROC WHERE LANC = 345").toInt(), 11);
    EXPECT_EQ(j.m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE LANC = 345").toString(), u"2"_s);

    w.actSalvar->trigger();
    EXPECT_EQ(j.m.caixas.texts().last(), u"Lançamento(s) processado(s) com sucesso!"_s)
        << j.m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(w.aProcessar().RecordCount(), 0);
    EXPECT_EQ(j.m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE LANC = 345").toString(), u"1"_s);
    EXPECT_EQ(j.m.valor("SELECT COD_FORN FROM CE_MOVIM WHERE COD_EMP = 1").toInt(), 11);

    // "Processados": the posted entry, and nothing to move, post or reverse.
    w.cbbTipo->setCurrentIndex(1);
    w.actLocalizar->trigger();
    EXPECT_EQ(w.naoProcessados().RecordCount(), 1);
    for (QWidget *b : std::initializer_list<QWidget *>{w.sbtProcessar, w.spbEstornar, w.spbBaixo,
                                                       w.spbCima, w.spbTdsBaixo, w.spbTdsCima})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST(JanelaLancNProc, AnEntryAwaitingItsConferenceDoesNotMoveDown)
{
    JanelaLancNProc j;
    TfrmLancNProc &w = *j.janela;
    j.m.exec("UPDATE CE_MOVIM_NPROC SET DOC_EXIGE_CONFERENCIA = 'S', STATUS_CONFERENCIA = 1");
    j.origem(3);
    w.spbBaixo->click();
    ASSERT_EQ(j.m.caixas.texts().size(), 1);
    EXPECT_TRUE(j.m.caixas.texts().first().startsWith(u"O Documento 9001 exige"_s));
    EXPECT_EQ(w.naoProcessados().RecordCount(), 1);
}

TEST(JanelaLancNProc, ReversesTheCurrentEntry)
{
    JanelaLancNProc j;
    TfrmLancNProc &w = *j.janela;
    j.origem(1); // no transfer entry
    w.spbEstornar->click();
    EXPECT_EQ(j.m.caixas.texts().value(0),
              u"Não há lançamentos não processados a serem estornados!"_s);
    j.origem(0);
    j.m.caixas.answerYes();
    w.spbEstornar->click();
    EXPECT_EQ(j.m.caixas.texts().last(), u"Documento removido com sucesso!"_s);
    EXPECT_EQ(w.naoProcessados().RecordCount(), 0);
    EXPECT_EQ(j.m.valor("SELECT COUNT(*) FROM CE_MOVIM_NPROC").toInt(), 1);
}

// Opened, the three grids show their titles and no row, though entries are pending; a click on
// the empty list keeps the items grid titled, and the search then lists the pending entry.
TEST(JanelaLancNProc, TheGridsAreTitledBeforeTheFirstSearch)
{
    JanelaLancNProc j;
    TfrmLancNProc &w = *j.janela;
    const auto titulos = [](const QTableView *grade) {
        QStringList t;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (!grade->isColumnHidden(c))
                t << grade->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    const QStringList lista{u"Filial"_s, u"Documento"_s, u"Fornecedor"_s, u"CFOP"_s,
                            u"Data"_s,   u"Vlr. Produtos"_s, u"MODELO"_s};
    const QStringList itens{u"Item"_s, u"Cod. Prod."_s, u"Descrição"_s, u"Qtd."_s, u"Vr. Unit"_s};
    const struct {
        QTableView *grade;
        QStringList esperados;
    } casos[] = {{w.dbGridMainSup, lista}, {w.dbGridMainInf, lista}, {w.dbGridItens, itens}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.grade->objectName().toStdString());
        EXPECT_EQ(titulos(c.grade), c.esperados);
        EXPECT_EQ(c.grade->model()->rowCount(), 0);
    }
    Q_EMIT w.dbGridMainSup->clicked(QModelIndex());
    EXPECT_EQ(titulos(w.dbGridItens), itens);
    j.origem(0);
    EXPECT_EQ(w.naoProcessados().RecordCount(), 1);
    EXPECT_EQ(titulos(w.dbGridItens), itens);
    EXPECT_TRUE(j.m.caixas.texts().isEmpty()) << j.m.caixas.texts().join(u'|').toStdString();
}
