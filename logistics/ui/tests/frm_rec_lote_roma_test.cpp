#include "logistics/ui/frm_rec_lote_roma.h"

#include "framework/testing/layout_check.h"
#include "logistics/ui/frm_rec_roma_lote_assist.h"
#include "logistics/ui/tests/rec_romaneio_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : tarvo::logistics::testing::RecRomaneioFixture {
    std::unique_ptr<TfrmRecLoteRoma> janela()
    {
        auto w = std::make_unique<TfrmRecLoteRoma>(db, 9, u"1"_s);
        w->show();
        return w;
    }
};

// Types the invoice's instalment 1 as the clerk does, then readies the next title.
void digita(TfrmRecLoteRoma &w, int nf)
{
    w.cbbTipo->setCurrentIndex(w.cbbTipo->findText(u"NF"_s));
    w.edtNumPed->setText(QString::number(nf));
    w.edtPar->setText(u"1"_s);
    w.edtSerie->setText(u"1"_s);
    w.edtSerieExit();
    w.btnAdicionarTitClick();
}

void paga(TfrmRecLoteRoma &w, const QString &valor, int forma = 1,
          const QString &data = u"05/12/26"_s)
{
    w.dbeVlrRec->setText(valor);
    w.dblcboxFormaPagto->setCurrentIndex(w.dblcboxFormaPagto->findData(forma));
    w.dbeDatPagto->setText(data);
    w.btnAdicionarFpgClick();
}

bool centavos(double a, double b)
{
    return std::lround(a * 100) == std::lround(b * 100);
}

TEST(TfrmRecLoteRoma, SpreadsTheDifferenceInCentsOverTheTypedTitles)
{
    const struct {
        QList<int> titulos;
        const char16_t *pago;
        QList<double> juros, desconto, valorPago;
    } casos[] = {
        {{10, 11}, u"160,00", {5, 5}, {0, 0}, {105, 55}},
        {{10, 11}, u"140,00", {0, 0}, {5, 5}, {95, 45}},
        // Three of 10,00 (titles 12, 13, 14) paid 31,00: the remainder on the last row.
        {{12, 13, 14}, u"31,00", {0.33, 0.33, 0.34}, {0, 0, 0}, {10.33, 10.33, 10.34}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.pago).toStdString());
        Fixture f;
        f.titulo(13, 10, 5);
        f.titulo(14, 10, 6);
        auto w = f.janela();
        for (int t : c.titulos)
            digita(*w, t);
        ASSERT_EQ(w->linhas().size(), c.titulos.size()) << f.boxes.texts().join(u'|').toStdString();
        paga(*w, QString::fromUtf16(c.pago));
        double soma = 0;
        for (qsizetype i = 0; i < c.titulos.size(); ++i) {
            const receivables::RecebimentoParcela &r = w->linhas().at(i).recebimento;
            EXPECT_TRUE(centavos(r.juros, c.juros[i])) << r.juros;
            EXPECT_TRUE(centavos(r.desconto, c.desconto[i])) << r.desconto;
            EXPECT_TRUE(centavos(r.valorPago, c.valorPago[i])) << r.valorPago;
            EXPECT_EQ(r.dataPagto, QDate(2026, 12, 5));
            soma += r.valorPago;
        }
        EXPECT_TRUE(centavos(soma, w->pagamentos().first().valorPago));
        // Without money nothing is spread: each row back to its document value.
        w->dbgPagtos->setCurrentCell(0, 0);
        w->btnExcluirClick();
        for (const LinhaRecebimentoLote &l : w->linhas()) {
            EXPECT_EQ(l.recebimento.juros, 0);
            EXPECT_EQ(l.recebimento.desconto, 0);
        }
    }
}

TEST(TfrmRecLoteRoma, ABatchSavedAndReopenedIsWrittenAgainAsOneSetOfRows)
{
    Fixture f;
    {
        auto w = f.janela();
        tarvo::testing::expectFitsClerkScreens(w.get(), u"frmRecLoteRoma"_s);
        digita(*w, 10);
        digita(*w, 11);
        EXPECT_FALSE(w->btnSalvarClick());
        EXPECT_EQ(f.boxes.last().text, u"Não há data de pagamento para o título 10"_s);
        paga(*w, u"150,00"_s);
        EXPECT_FALSE(w->btnSalvarClick());
        EXPECT_EQ(f.boxes.last().text, u"Informe a Ocorrência"_s);
        w->cbbOcorrencia->setCurrentIndex(w->cbbOcorrencia->findData(2));
        EXPECT_FALSE(w->btnSalvarClick());
        EXPECT_EQ(f.boxes.last().text, u"Não é permitido a ocorrência ser Devolução"_s);
        w->cbbOcorrencia->setCurrentIndex(w->cbbOcorrencia->findData(1));
        w->edtComplemento->setText(u"PAGO EM MAOS"_s);
        ASSERT_TRUE(w->btnSalvarClick()) << f.boxes.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS WHERE ROMID = 9"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PAGTO"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_ORM = 1"
                      " AND COMPLEMENTO = 'PAGO EM MAOS'"_s),
              2);
    const int lote = f.scalar(u"SELECT MAX(LOTE) FROM LG_RECEBIMENTO_PARCELAS"_s).toInt();

    // Typing one of its titles into an empty window brings the whole batch back.
    auto w = f.janela();
    digita(*w, 11);
    ASSERT_EQ(w->linhas().size(), 2);
    ASSERT_EQ(w->pagamentos().size(), 1);
    EXPECT_EQ(w->linhas().first().recebimento.lote, lote);
    EXPECT_EQ(w->edtVlrTotDoc->text(), u"150,00"_s);
    // No title joins a stored batch.
    w->btnAdicionarTitClick();
    EXPECT_EQ(f.boxes.last().text,
              u"Não é permitido adicionar títulos a um lote de recebimento já existente!"_s);
    w->cbbOcorrencia->setCurrentIndex(w->cbbOcorrencia->findData(1));
    ASSERT_TRUE(w->btnSalvarClick()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS WHERE ROMID = 9"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PAGTO"_s), 1);
}

TEST(TfrmRecLoteRoma, DiscountAndInterestAreTypedInTheGridAndNothingElse)
{
    Fixture f;
    auto w = f.janela();
    digita(*w, 10);
    ASSERT_EQ(w->dbgRecLote->rowCount(), 1);
    EXPECT_TRUE(w->dbgRecLote->item(0, 4)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(w->dbgRecLote->item(0, 5)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w->dbgRecLote->item(0, 8)->flags() & Qt::ItemIsEditable);
    w->dbgRecLote->item(0, 4)->setText(u"2,00"_s);
    w->dbgRecLote->item(0, 5)->setText(u"0,50"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(centavos(w->linhas().at(0).recebimento.valorPago, 98.5));
    EXPECT_EQ(w->dbgRecLote->item(0, 8)->text(), u"98,50"_s);
}

TEST(TfrmRecLoteRoma, AnInvoicedOrderBecomesItsInvoiceAndAnEarlyPaymentDateBecomesToday)
{
    Fixture f;
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE, NF, COD_FIL_NF)"
              " VALUES (1, 60, 1, 10, '0', 10, 1)"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET SERIE = '1' WHERE COD_PED = 60"_s);
    auto w = f.janela();
    w->cbbTipo->setCurrentIndex(w->cbbTipo->findText(u"PD"_s));
    w->edtNumPed->setText(u"60"_s);
    w->edtSerie->setText(u"0"_s);
    w->edtSerieExit();
    EXPECT_EQ(f.boxes.texts().value(0), u"Pedido vinculado à Nf: 10"_s);
    ASSERT_EQ(w->linhas().size(), 1) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->linhas().first().recebimento.titulo, 10);
    EXPECT_EQ(w->linhas().first().recebimento.tipo, u"NF"_s);
    EXPECT_EQ(w->cbbTipo->currentText(), u"NF"_s);
    // Invoice 10 was issued on 01/11/2026.
    w->dbeDatPagto->setText(u"31/10/26"_s);
    w->dbeDatPagtoExit();
    EXPECT_EQ(f.boxes.last().text,
              u"A data de pagamento não pode ser inferior a data de emissão do documento"_s);
    EXPECT_EQ(w->dbeDatPagto->text(), QDate::currentDate().toString(u"dd/MM/yy"_s));
}

TEST(TfrmRecLoteRoma, TitlesThatCannotBeTakenAreRefused)
{
    Fixture f;
    f.titulo(20, 30, 0); // not on the load
    auto w = f.janela();
    digita(*w, 20);
    EXPECT_EQ(f.boxes.last().text, u"Este pedido não está relacionado com este Romaneio"_s);
    digita(*w, 10);
    digita(*w, 10);
    EXPECT_EQ(f.boxes.last().text,
              u"Não é permitido inserir um título já inserido no recebimento!"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(w->linhas().size(), 1);
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE TITULO = 11"_s,
              {QDateTime(QDate(2026, 12, 2), QTime())});
    digita(*w, 11);
    EXPECT_TRUE(
        f.boxes.last().text.startsWith(u"Titulo/Parcela liquidado(a) no contas a receber."_s));
    EXPECT_EQ(w->linhas().size(), 1);
}

TEST(TfrmRecLoteRoma, ABatchOfOneTitleIsNotReopenedHere)
{
    Fixture f;
    {
        auto w = f.janela();
        digita(*w, 12);
        paga(*w, u"10,00"_s);
        w->cbbOcorrencia->setCurrentIndex(w->cbbOcorrencia->findData(1));
        ASSERT_TRUE(w->btnSalvarClick()) << f.boxes.texts().join(u'|').toStdString();
    }
    auto w = f.janela();
    digita(*w, 12);
    EXPECT_EQ(f.boxes.last().text, u"Este Titulo está relacionado em lote único."_s);
    EXPECT_TRUE(w->linhas().isEmpty());
}

// A saved batch of titles 10 and 11 paid 150,00 in cash, occurrence 1; the window's load.
int salvaLote(Fixture &f)
{
    auto w = f.janela();
    digita(*w, 10);
    digita(*w, 11);
    paga(*w, u"150,00"_s);
    w->cbbOcorrencia->setCurrentIndex(w->cbbOcorrencia->findData(1));
    EXPECT_TRUE(w->btnSalvarClick()) << f.boxes.texts().join(u'|').toStdString();
    return f.scalar(u"SELECT MAX(LOTE) FROM LG_RECEBIMENTO_PARCELAS"_s).toInt();
}

TEST(TfrmRecLoteRoma, ATitleRemovedOrTheBatchClearedLeavesItsDocumentsWithoutOccurrence)
{
    Fixture f;
    salvaLote(f);
    auto w = f.janela();
    digita(*w, 10);
    ASSERT_EQ(w->linhas().size(), 2);
    w->dbgRecLote->setCurrentCell(1, 0);
    f.boxes.answerNo();
    w->ExcluiTituloLote();
    EXPECT_EQ(w->linhas().size(), 2);
    f.boxes.answerYes();
    w->ExcluiTituloLote();
    ASSERT_EQ(w->linhas().size(), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS WHERE TITULO = 11"_s), 0);
    EXPECT_TRUE(f.scalar(u"SELECT COD_ORM FROM LG_ROMANEIO_ITENS WHERE COD_PED = 11"_s).isNull());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PAGTO"_s), 1); // payments stay

    f.boxes.answerYes();
    w->btnLimparClick();
    EXPECT_TRUE(w->linhas().isEmpty());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PAGTO"_s), 0);
    EXPECT_TRUE(f.scalar(u"SELECT COD_ORM FROM LG_ROMANEIO_ITENS WHERE COD_PED = 10"_s).isNull());
    w->btnLimparClick();
    EXPECT_EQ(f.boxes.last().text, u"Não há registro de recebimento para este Título."_s);
    // A batch not yet saved has nothing to clear.
    digita(*w, 12);
    w->btnLimparClick();
    EXPECT_EQ(f.boxes.last().text,
              u"Necessário salvar o recebimento em lote antes de fazer a limpeza."_s);
}

TEST(TfrmRecLoteRoma, AFailedSaveIsToldAndKeepsTheBatchOnScreen)
{
    Fixture f;
    auto w = f.janela();
    digita(*w, 10);
    paga(*w, u"100,00"_s);
    w->cbbOcorrencia->setCurrentIndex(w->cbbOcorrencia->findData(1));
    // The automatic settlement closed the load meanwhile.
    f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '3' WHERE ROMID = 9"_s);
    EXPECT_FALSE(w->btnSalvarClick());
    EXPECT_EQ(f.boxes.last().text, u"Erro ao Gravar o recebimento em Lote. Mensagem Original :"
                                   " Romaneio baixado pelo processo automático"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(w->linhas().size(), 1);
    EXPECT_EQ(w->pagamentos().size(), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS"_s), 0);
}

// The branch list is the user's, read again at each activation with the payment forms; once the
// batch has a title, "&Adicionar Titulo" offers every branch of the company.
TEST(TfrmRecLoteRoma, TheBranchListFollowsTheUserAndOpensToTheCompanyForTheNextTitle)
{
    Fixture f;
    f.db.exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'S' WHERE COD_USER = 7"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 1)"_s);
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'FILIAL 2'),"
              " (2, 3, 'OUTRA EMPRESA')"_s);
    auto w = f.janela();
    EXPECT_EQ(w->cbbFilial->count(), 1);
    f.db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 2)"_s);
    f.db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 3, 'PIX',"
              " 'N')"_s);
    w->FormActivate();
    ASSERT_EQ(w->cbbFilial->count(), 2);
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    EXPECT_GE(w->dblcboxFormaPagto->findData(3), 0);
    f.db.exec(u"DELETE FROM TUSUARIOS_VISFILIAL WHERE COD_DIV = 2"_s);
    w->FormActivate();
    EXPECT_EQ(w->cbbFilial->count(), 1);

    digita(*w, 10);
    ASSERT_EQ(w->linhas().size(), 1) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->cbbFilial->count(), 2);
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    EXPECT_TRUE(w->cbbFilial->itemText(1).startsWith(u"002"_s))
        << w->cbbFilial->itemText(1).toStdString();
}

TEST(TfrmRecLoteRoma, ASettledLoadIsShownReadOnly)
{
    Fixture f;
    salvaLote(f);
    f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '3' WHERE ROMID = 9"_s);
    TfrmRecLoteRoma w(f.db, 9, u"3"_s);
    w.show();
    EXPECT_FALSE(w.btnSalvar->isEnabled());
    EXPECT_FALSE(w.btnAdicionarFpg->isEnabled());
    digita(w, 10);
    EXPECT_EQ(w.linhas().size(), 2);
    EXPECT_FALSE(w.btnSalvar->isEnabled());
    EXPECT_TRUE(w.btnCancelar->isEnabled());
}

TEST(TfrmRecRomaLote_Assist, OffersOnlyInstalmentsWithoutBoletoOrReceiptAndHandsOverTheTicked)
{
    Fixture f;
    f.titulo(13, 123.45, 5);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, COD_DIV, TITULO, TIPO,"
              " SERIE, PARCELA) VALUES (1, 880, 1, 12, 'NF', '1', 1)"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 880 WHERE TITULO = 12"_s);
    // Title 11 has another instalment received on some load: none of its instalments is offered.
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
              " VALUES (1, 1, 11, 'NF', '1', 2, 25)"_s);
    f.db.exec(u"INSERT INTO LG_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
              " PARCELA, ROMID, LOTE, VALOR_PAGO) VALUES (1, 1, 11, 'NF', '1', 2, 3, 5, 25)"_s);
    TfrmRecRomaLote_Assist a(f.db, 9);
    a.show();
    tarvo::testing::expectFitsClerkScreens(&a, u"frmRecRomaLote_Assist"_s);
    ASSERT_EQ(a.parcelas().size(), 2);
    EXPECT_EQ(a.parcelas().at(0).documento, 10);
    EXPECT_EQ(a.parcelas().at(1).documento, 13);
    EXPECT_EQ(a.dbgParcelas->item(1, 8)->text(), u"123,45"_s);
    EXPECT_EQ(a.btnMarcar->text(), u"&Marcar Todos"_s);
    a.AlternaMarca(0);
    EXPECT_EQ(a.btnMarcar->text(), u"&Marcar Todos"_s);
    a.AlternaMarca(1);
    EXPECT_EQ(a.btnMarcar->text(), u"&Desmarcar Todos"_s);
    a.btnMarcarClick();
    EXPECT_EQ(a.btnMarcar->text(), u"&Marcar Todos"_s);
    a.btnIncluirClick();
    EXPECT_TRUE(a.Escolhidas().isEmpty());
}

TEST(TfrmRecRomaLote_Assist, TheBatchTakesEachChosenInstalmentOnceAsIfTyped)
{
    Fixture f;
    auto w = f.janela();
    digita(*w, 10);
    QList<ParcelaAssistente> escolhidas;
    {
        TfrmRecRomaLote_Assist a(f.db, 9);
        a.btnMarcarClick();
        a.btnIncluirClick();
        escolhidas = a.Escolhidas();
    }
    ASSERT_EQ(escolhidas.size(), 3);
    w->AbreAssistente = [escolhidas] { return escolhidas; };
    w->btnAssistenteClick();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->linhas().size(), 3); // title 10 was there already
    EXPECT_EQ(w->linhas().at(1).recebimento.titulo, 11);
    EXPECT_EQ(w->linhas().at(2).recebimento.titulo, 12);
    EXPECT_EQ(w->edtVlrTotDoc->text(), u"160,00"_s);
}

} // namespace
