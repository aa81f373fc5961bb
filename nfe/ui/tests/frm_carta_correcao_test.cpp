// The correction-letter window and its invoice search: a new letter sent and listed, the
// dialog's refusals, and the registered letter's protections.

#include "nfe/ui/frm_carta_correcao.h"
#include "nfe/ui/frm_pesq_nf_cc.h"

#include "framework/app/menu_catalogue.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"
#include "nfe/tests/distribuicao_nfe_fixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// Opens the window over a world holding invoice 321, series 1, which can receive a letter. w is
// declared first and the destructor deletes the form in its body, so the data module outlives the
// window using it.
struct JanelaCCe {
    DistribuicaoWorld w;
    QPointer<TfrmCartaCorrecao> form;
    int lanc = 0;
    QString chave;

    JanelaCCe()
    {
        app::gravaLinhasCatalogo(w.db(), {{u"Nota Fiscal"_s, 1, 20, u"Carta de Correção"_s}},
                                 app::ColunasClasse::Deixa);
        // User 7 gets the rights to include, alter and delete on the same menu 1 and item 20 that
        // the catalogue line names, so the refusals met in the tests come from the state of the
        // letter or of the invoice.
        w.exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
               " ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 20, 'S', 'S', 'S')");
        w.exec("UPDATE NFE_PARAMETROS SET PATHXML_CCE = ?", {w.raiz() + u"/cce"_s});
        NotaTeste n;
        n.nf = 321;
        n.status = u"0"_s;
        n.protocolo = u"135240000000001"_s;
        lanc = w.nota(n);
        chave = DistribuicaoWorld::chave(321);
        // Situation '5' together with status '0' is the state in which the search accepts the
        // note. The refusal test moves the note away from it and later puts it back.
        w.exec("UPDATE NF_LANC SET NFE_SITUACAO = '5' WHERE COD_LANC = ?", {lanc});
        form = new TfrmCartaCorrecao(w.dm);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        // Only messages from the test's own actions are to be counted.
        w.caixas.clear();
    }
    // The modal hook is static, shared by all search dialogs, so it is cleared here or it would
    // carry over into the next test.
    ~JanelaCCe()
    {
        TfrmPesqNf_CC::setMostraModal({});
        delete form.data();
    }
    TfrmCartaCorrecao *operator->() const { return form.data(); }

    // The dialog fills in the number and series and searches, as the user would.
    void pesquisaNota(int nf)
    {
        // The hook takes the place of the user in front of the dialog, so it has to be set before
        // the click that opens it. It captures nf by value, since it stays set after this method
        // returns.
        TfrmPesqNf_CC::setMostraModal([nf](TfrmPesqNf_CC &d) {
            d.edtNF->setText(QString::number(nf));
            d.edtSerie->setText(u"1"_s);
            d.actLocalizar->trigger();
        });
        form->btnPesqNFe->click();
    }
    // Goes from "Novo" to "Salvar" without checking anything, so it serves for accepted, rejected
    // and refused texts alike. A caller expecting a question during the search must script the
    // answer beforehand.
    void novaCarta(const QString &texto)
    {
        form->actNovo->trigger();
        pesquisaNota(321);
        form->dbeCCeTextoCorrecao->setPlainText(texto);
        form->actSalvar->trigger();
    }
};

} // namespace

TEST(FrmCartaCorrecao, ANewLetterIsNumberedSentAndListed)
{
    JanelaCCe j;
    EXPECT_EQ(j->windowTitle(), u":: Carta de Correção ::"_s);
    tarvo::testing::expectFitsClerkScreens(j.form.data(), u"TfrmCartaCorrecao"_s);

    // The steps of novaCarta are written out here so that the window can be checked between the
    // search and the saving.
    j->actNovo->trigger();
    j.pesquisaNota(321);
    EXPECT_EQ(j->cartaAtual().numero, 1) << j.w.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(j->dbeNF->text(), u"321"_s);
    EXPECT_EQ(j->dbeChave->text(), j.chave);
    // The angle brackets are dropped on the way to the table: <CORRETA> is typed and CORRETA is
    // stored, with the accents kept.
    j->dbeCCeTextoCorrecao->setPlainText(u"TRANSPORTADORA <CORRETA> É A RÁPIDA"_s);
    j->actSalvar->trigger();

    EXPECT_EQ(j.w.caixas.last().text,
              u"Carta de Correção eletrônica, referente a NF-e 321 registrada.\r\rEvento "
              "registrado e vinculado a NF-e"_s);
    EXPECT_EQ(j.w.db()
                  .scalar(u"SELECT CCE_TEXTO_CORRECAO FROM NFE_CARTA_CORRECAO WHERE COD_LANC = ?"_s,
                          {j.lanc})
                  .toString(),
              u"TRANSPORTADORA CORRETA É A RÁPIDA"_s);
    EXPECT_EQ(j->statusText(), u"Gravado"_s);
    // Saving returns to the search page and lists the letter without a search being asked for.
    EXPECT_EQ(j->pgcPrincipal->currentWidget(), j->tbsPesquisa);
    ASSERT_EQ(j->dbGridMain->model()->rowCount(), 1);
    EXPECT_EQ(j->dbGridMain->model()->headerData(1, Qt::Horizontal).toString(), u"CC-e"_s);
    EXPECT_EQ(j->dbGridMain->model()->headerData(2, Qt::Horizontal).toString(), u"Destinatário"_s);

    // Registered: neither altered nor deleted.
    j.w.caixas.clear();
    j->actAlterar->trigger();
    EXPECT_EQ(j.w.caixas.last().text,
              u"Carta de Correção Eletrônica registrada. Alteração não permitida."_s);
    j->actExcluir->trigger();
    EXPECT_EQ(j.w.caixas.last().text,
              u"Carta de Correção Eletrônica registrada. Exclusão não permitida."_s);

    // Printed and mailed from the list.
    report::Document impresso;
    // The captured document is a local variable, so the hook is cleared before the ASSERT that may
    // end the test.
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    j->actImprimir->trigger();
    report::setPreviewHook({});
    ASSERT_EQ(impresso.pages.size(), 1u);
    QStringList textos;
    for (const report::Element &e : impresso.pages.front().elements)
        textos << e.text;
    EXPECT_TRUE(textos.contains(u":: Carta de Correção Eletrônica ::"_s));
    // The address is removed from every client, so the recipient has none whichever row it is, and
    // the mailing stops at the message.
    j.w.exec("UPDATE TCLIENTES SET EMAIL = NULL");
    j->actEmail->trigger();
    EXPECT_EQ(j.w.caixas.last().text, u"Email não cadastrado para o destinatário."_s);

    // The second letter may start from the first one's text.
    j->actNovo->trigger();
    // The question whether to reuse the earlier text comes up during the search, so its answer is
    // scripted before it. The new letter gets number 2 and the stored text, already without the
    // brackets.
    j.w.caixas.answerYes();
    j.pesquisaNota(321);
    EXPECT_EQ(j->cartaAtual().numero, 2);
    EXPECT_EQ(j->dbeCCeTextoCorrecao->toPlainText(), u"TRANSPORTADORA CORRETA É A RÁPIDA"_s);
    // Leaves the second letter unsaved before the window is deleted.
    j->actCancelar->trigger();
}

// "Novo" starts a letter whatever the list holds: never searched, searched empty, or listing one.
// Opened at its own size, the window keeps it when the saved letter's row, wider than the
// list, comes in: the list scrolls.
TEST(FrmCartaCorrecao, SavingALetterKeepsTheWindowsSize)
{
    JanelaCCe j;
    // The fixture opens at 1280 by 720, where a wide row might fit anyway; the size hint gives the
    // window its own size instead.
    j->resize(j->sizeHint());
    ui::showsItsControls(j.form.data());
    QCoreApplication::processEvents();
    // Taken after the pending events have run, so that the opening layout is settled and later
    // growth can come only from the letter.
    const QSize aberta = j->size();
    j.novaCarta(u"TRANSPORTADORA CORRETA É A RÁPIDA"_s);
    ASSERT_EQ(j->dbGridMain->model()->rowCount(), 1)
        << j.w.caixas.texts().join(u" | "_s).toStdString();
    // Layout changes arrive as posted events; comparing sizes before they run could miss a window
    // about to grow.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(j->size(), aberta);
    tarvo::testing::salvaFoto(j->grab().toImage(), u"TfrmCartaCorrecao_gravada"_s);
}

TEST(FrmCartaCorrecao, NovoStartsANewLetterFromAnyList)
{
    enum class Lista { NuncaPesquisada, Vazia, ComUmaCarta };
    // Each state gets a fresh world and window, so no letter or search carries over from the state
    // before.
    for (Lista lista : {Lista::NuncaPesquisada, Lista::Vazia, Lista::ComUmaCarta}) {
        SCOPED_TRACE(static_cast<int>(lista));
        JanelaCCe j;
        // The two conditions build three states: neither step for the list never searched, the
        // click alone for the empty one, and a saved letter followed by the click for the list of
        // one.
        if (lista == Lista::ComUmaCarta)
            j.novaCarta(u"TRANSPORTADORA CORRETA"_s);
        if (lista != Lista::NuncaPesquisada)
            j->ckbTodosRegistros->click();
        // Drops the message of the saved letter, so that the check below sees only what "Novo"
        // says, which must be nothing.
        j.w.caixas.clear();

        j->actNovo->trigger();
        EXPECT_TRUE(j.w.caixas.texts().isEmpty()) << j.w.caixas.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(j->pgcPrincipal->currentWidget(), j->tbsDetalhe);
        EXPECT_EQ(j->statusText(), u"Novo"_s);
        EXPECT_FALSE(j->dbeCCeTextoCorrecao->isReadOnly());
        if (lista == Lista::ComUmaCarta)
            j.w.caixas.answerYes(); // starts from the first letter's text
        j.pesquisaNota(321);
        // A note with one letter gives the next one number 2; without letters the numbering starts
        // at 1.
        EXPECT_EQ(j->cartaAtual().numero, lista == Lista::ComUmaCarta ? 2 : 1);
        j->actCancelar->trigger();
    }
}

// Opened, the list shows its column titles and no letter, though the company has one; the
// search of all then lists it.
TEST(FrmCartaCorrecao, TheListIsTitledBeforeTheFirstSearch)
{
    JanelaCCe j;
    j.novaCarta(u"TRANSPORTADORA CORRETA"_s);
    // A second window over the same data module: the letter is already stored when it opens, so an
    // empty list cannot be put down to missing data.
    TfrmCartaCorrecao outra(j.w.dm);
    outra.resize(1280, 720);
    outra.show();
    QCoreApplication::processEvents();
    // The model is fetched once and read again after the search, which holds as long as the search
    // refills this model and does not replace it.
    const QAbstractItemModel *m = outra.dbGridMain->model();
    QStringList titulos;
    // Hidden columns are skipped, so the titles compared are the ones the user sees. Only the
    // first five are fixed; later columns may change freely.
    for (int c = 0; c < m->columnCount(); ++c)
        if (!outra.dbGridMain->isColumnHidden(c))
            titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos.mid(0, 5), (QStringList{u"Filial"_s, u"CC-e"_s, u"Destinatário"_s,
                                              u"Lançamento NF-e"_s, u"Número NF-e"_s}))
        << titulos.join(u", "_s).toStdString();
    EXPECT_EQ(m->rowCount(), 0);
    outra.ckbTodosRegistros->click();
    EXPECT_EQ(m->rowCount(), 1);
}

TEST(FrmCartaCorrecao, TheSearchRefusesCancelledDeniedAndPendingInvoices)
{
    JanelaCCe j;
    struct Caso {
        const char *sql;
        QString mensagem;
    };
    // The cases run in one window on the same note, without a reset in between: the second update
    // overwrites the 'C' of the first with 'I'.
    const Caso casos[] = {
        {"UPDATE NF_LANC SET FLAG = 'C' WHERE COD_LANC = ?", u"Nota Fiscal informada Cancelada!"_s},
        {"UPDATE NF_LANC SET FLAG = 'I', NFE_SITUACAO = '8', NFE_STATUS = '2' WHERE COD_LANC = ?",
         u"Nota Fiscal informada Denegada!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        j.w.exec(c.sql, {j.lanc});
        j->actNovo->trigger();
        j.pesquisaNota(321);
        // Number 0 means the refused note started no letter.
        EXPECT_EQ(j->cartaAtual().numero, 0);
        EXPECT_EQ(j.w.caixas.last().text, c.mensagem);
        // Ends the attempt, so that the next "Novo" begins from the list again.
        j->actCancelar->trigger();
    }

    // A rejected letter stays pending and blocks the next.
    j.w.exec("UPDATE NF_LANC SET NFE_SITUACAO = '5', NFE_STATUS = '0' WHERE COD_LANC = ?",
             {j.lanc});
    // The note passes the search again with situation '5' and status '0', although its FLAG is
    // still 'I' from the denied case. The rejection below therefore comes from the answer scripted
    // here, whose message is shown after the window's own sentence.
    j.w.componente.roteiro().cceStatus = 490;
    j.w.componente.roteiro().cceMensagem = u"Rejeição"_s;
    j.novaCarta(u"TRANSPORTADORA CORRETA É A RÁPIDA"_s);
    EXPECT_EQ(j.w.caixas.last().text,
              u"Carta de Correção eletrônica rejeitada pelo WS...\r\rRejeição"_s);
    j->actNovo->trigger();
    j.pesquisaNota(321);
    EXPECT_EQ(j.w.caixas.last().text, u"Existe Carta de Correção pendente de validação, para a "
                                      "nota fiscal indicada!"_s);
    EXPECT_EQ(j->cartaAtual().numero, 0);
    j->actCancelar->trigger();

    // Too short a text is refused before anything is written.
    j.w.exec("DELETE FROM NFE_CARTA_CORRECAO");
    // Sixteen characters with the blanks but twelve without them, so the minimum of 15 is measured
    // on the trimmed text. The rejected letter was deleted first, or the search would stop at the
    // pending letter before the length mattered.
    j.novaCarta(u"  CURTO DEMAIS  "_s);
    EXPECT_EQ(j.w.caixas.last().text, u"Texto de Correção deve conter pelo menos 15 caracteres!"_s);
    EXPECT_EQ(j.w.db().scalar(u"SELECT COUNT(*) FROM NFE_CARTA_CORRECAO"_s).toInt(), 0);
    // The refused text leaves the letter open for editing, so it is abandoned here.
    j->actCancelar->trigger();
}
