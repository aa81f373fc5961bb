/*
 * Tests the batch receipt, where several titles of a route are paid together. Titles typed with
 * digita() gather in dm.cdsTempCrRec and payment lines added with paga() in dm.cdsTempCrPagto;
 * nothing of the receipt reaches CR_ROMANEIO_PARCELAS until btnSalvarClick() accepts the batch.
 * Two actions write at once instead: adding a title from outside the route and removing a title
 * from a stored batch. The functions that read and empty the payment fields are tested on a bare
 * widget, without a database.
 */
#include "collection/ui/frm_roma_cob_rec_lote.h"

#include "collection/ui/campos_roma_cob.h"
#include "collection/ui/tests/roma_cob_fixture.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// The window's callback appends to atualizacoes in this object, so a case declares the fixture
// before the window and destroys it after.
struct LoteFixture : tarvo::collection::testing::RomaCobFixture {
    QList<int> atualizacoes;

    // The situation is passed as an argument, so a case can open the window as for a settled route
    // ("3") without touching the route's row.
    std::unique_ptr<TfrmRomaCobRecLote> janela(const QString &situacao = u"2"_s)
    {
        auto w = std::make_unique<TfrmRomaCobRecLote>(
            dm, 60, situacao, [this](int romId) { atualizacoes << romId; });
        w->setWindowModality(Qt::ApplicationModal);
        w->open();
        return w;
    }

    // Enters one payment line dated 05/12/26. findData(1) looks up the form whose code is 1; the
    // code is not the combo index.
    static void paga(TfrmRomaCobRecLote &w, const QString &valor)
    {
        w.dbeVlrRec->setText(valor);
        w.dblcboxFormaPagto->setCurrentIndex(w.dblcboxFormaPagto->findData(1));
        w.dbeDatPagto->setText(u"05/12/26"_s);
        w.btnAdicionarFpgClick();
    }
};

TEST(FrmRomaCobRecLote, OpensModallyWithItsCaptionAndGridsAndFits)
{
    LoteFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Recebimento em Lote ::"_s);
    EXPECT_TRUE(w->isModal());
    // The order of the columns matters beyond the captions: the partial payment case addresses
    // Juros as column 5 and Valor Pago as column 8.
    const QStringList titulos{u"Titulo"_s,      u"Parcela"_s,    u"Série"_s,
                              u"Data Vencto"_s, u"Desconto"_s,   u"Juros"_s,
                              u"Data Pagto"_s,  u"Valor Docto"_s, u"Valor Pago"_s,
                              u"Tipo"_s,        u"Lote"_s,       u"Tipo Liq."_s,
                              u"Vlr.Saldo"_s,   u"Vecto Saldo"_s};
    for (int i = 0; i < titulos.size(); ++i)
        EXPECT_EQ(w->dbgTitulos->model()->headerData(i, Qt::Horizontal).toString(), titulos[i]);
    EXPECT_EQ(w->dbgPagtos->model()->headerData(1, Qt::Horizontal).toString(), u"Valor Pago"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRomaCobRecLote"_s);
}

TEST(FrmRomaCobRecLote, ThreeTitlesPaidTogetherShareTheInterestInCentsAndSaveTheOccurrence)
{
    LoteFixture f;
    auto w = f.janela();
    for (int t : {10, 11, 12})
        f.digita(*w, t);
    EXPECT_EQ(w->edtVlrTotDoc->text(), u"300,00"_s);
    // 301,00 received for 300,00 of titles leaves 1,00 of interest to be divided by three.
    f.paga(*w, u"301,00"_s);
    EXPECT_EQ(w->edtVlrTotRec->text(), u"301,00"_s);
    // Occurrence and complement are given once for the batch and must reach the items of all three
    // titles.
    w->dblcboxOcorr->setCurrentIndex(w->dblcboxOcorr->findData(4));
    w->dbeComp->setText(u"PAGOU JUNTO"_s);
    w->btnSalvarClick();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u"|"_s).toStdString();
    // Sorted by title because the shares are not equal: the position of the extra cent is part of
    // the check.
    QSqlQuery q = f.db.exec(u"SELECT JUROS, VALOR_PAGO FROM CR_ROMANEIO_PARCELAS ORDER BY"
                            " TITULO"_s);
    QList<double> juros;
    double recebido = 0;
    while (q.next()) {
        juros << q.value(0).toDouble();
        recebido += q.value(1).toDouble();
    }
    // 1.00 / 3 is rounded to 0.33 for titles 10 and 11, and title 12 takes the rest, 1.00 - 0.66 =
    // 0.34. The comparison is exact, so an unrounded 0.3333 would fail.
    EXPECT_EQ(juros, (QList<double>{0.33, 0.33, 0.34}));
    EXPECT_DOUBLE_EQ(recebido, 301.0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_ORM = 4 AND"
                      " COMPLEMENTO = 'PAGOU JUNTO'"_s),
              3);
    EXPECT_EQ(f.atualizacoes, QList<int>{60});
    // A successful save also empties the working set, leaving the window ready for another batch.
    EXPECT_TRUE(f.dm.cdsTempCrRec.IsEmpty());
}

TEST(FrmRomaCobRecLote, ATitleReceivedAloneIsRefused)
{
    LoteFixture f;
    // Title 10 already has a stored receipt of its own, so typing it must neither reopen that
    // receipt nor add it to a new batch.
    f.loteGravado({10}, 100);
    auto w = f.janela();
    f.digita(*w, 10);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Este Titulo está relacionado em lote único."_s});
    EXPECT_TRUE(f.dm.cdsTempCrRec.IsEmpty());
    EXPECT_TRUE(w->edtNumPed->text().isEmpty());
}

TEST(FrmRomaCobRecLote, ATitleOutsideTheRouteIsAddedAtOnceOnlyOnYes)
{
    LoteFixture f;
    auto w = f.janela();
    // The question comes while the title is being entered; No leaves both the route and the batch
    // without title 13.
    f.boxes.answerNo();
    f.digita(*w, 13);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 13"_s), 0);
    EXPECT_TRUE(f.dm.cdsTempCrRec.IsEmpty());
    f.boxes.answerYes();
    f.digita(*w, 13);
    // The item is in the route before any save of the batch.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 13"_s), 1);
    EXPECT_EQ(f.dm.cdsTempCrRec.RecordCount(), 1);
    // Cancelling the batch keeps the new item.
    w->btnCancelarClick();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 13"_s), 1);
}

TEST(FrmRomaCobRecLote, APartialRowWithInterestIsRefusedAtSave)
{
    LoteFixture f;
    auto w = f.janela();
    f.digita(*w, 10);
    // 60,00 is paid on a title of 100,00; the liquidation type set next marks the row as partial,
    // seen as PARC_TRANSP 2.
    f.paga(*w, u"60,00"_s);
    w->dbcbbTipoLiqChange(u"LIQ.PAR-"_s);
    EXPECT_EQ(f.dm.cdsTempCrRec.FieldByName(u"PARC_TRANSP"_s).AsInteger(), 2);
    // Interest typed in the grid; the value columns take no typing.
    auto *grade = w->dbgTitulos->model();
    EXPECT_FALSE(grade->flags(grade->index(0, 8)).testFlag(Qt::ItemIsEditable));
    ASSERT_TRUE(grade->setData(grade->index(0, 5), 5.0));
    db::Dataset &d = f.dm.cdsTempCrRec;
    // Ends the edit begun through the grid before the row is read. The paid value then follows the
    // interest: 60.00 + 5.00 = 65.00.
    d.CheckBrowseMode();
    EXPECT_DOUBLE_EQ(d.FieldByName(u"ValorPago"_s).AsFloat(), 65.0);
    w->dblcboxOcorr->setCurrentIndex(w->dblcboxOcorr->findData(4));
    w->btnSalvarClick();
    // The payment line still says 60.00 while the row says 65.00, so the save stops and writes no
    // row.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Existe diferença entre o Valor Recebido."_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 0);
    // With no interest the partial row passes.
    d.Edit();
    d.FieldByName(u"Juros"_s).SetAsFloat(0);
    d.Post();
    f.boxes.clear();
    w->btnSalvarClick();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u"|"_s).toStdString();
    // With the interest back at zero the save goes through, and the balance is 100.00 - 60.00 =
    // 40.00.
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VR_SALDO FROM CR_ROMANEIO_PARCELAS"_s).toDouble(), 40.0);
}

TEST(FrmRomaCobRecLote, ASettledRouteOpensReadOnlyAndRemovingATitleWritesAtOnce)
{
    LoteFixture f;
    f.loteGravado({10, 11}, 200);
    {
        // This window lives in its own block so that it is gone before the second one opens over
        // the same dm.
        auto w = f.janela(u"3"_s);
        f.digita(*w, 11);
        // Typing title 11 brings in the whole stored batch, title 10 included, even though the
        // settled route allows no change.
        EXPECT_EQ(f.dm.cdsTempCrRec.RecordCount(), 2);
        EXPECT_FALSE(w->btnSalvar->isEnabled());
        EXPECT_FALSE(w->btnAdicionarFpg->isEnabled());
        w->btnCancelarClick();
        EXPECT_TRUE(w->btnSalvar->isEnabled());
    }
    auto w = f.janela();
    f.digita(*w, 11);
    // The removal acts on the current row, so the cursor is moved first; the answer to its
    // question is set before the call as well.
    f.dm.cdsTempCrRec.Last();
    f.boxes.answerYes();
    w->ExcluiTituloLote();
    // Down from two rows to one without a save, and the cancel that follows does not bring the row
    // back.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 1);
    w->btnCancelarClick();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 1);
}

// The payment line both batch receipt windows read: the first missing field is named, and a
// line without an amount is no line where none is required.
TEST(FrmRomaCobRecLote, ThePaymentLineNamesItsFirstMissingFieldOrCarriesItsCheque)
{
    // There is no fixture here to catch the messages, so the case keeps its own catcher, in place
    // before the first field is read.
    tarvo::testing::ScriptedMessages boxes;
    QWidget janela;
    const PagamentosRomaCob campos = criaPagamentosRomaCob(&janela);
    // Index 0 is the empty entry, read as no form chosen; CHEQUE is index 1 and carries code 4.
    campos.dblcboxFormaPagto->addItem(QString());
    campos.dblcboxFormaPagto->addItem(u"CHEQUE"_s, 4);
    receivables::PagamentoRecebimento cheque;
    cheque.cmc7 = u"<34112345<0012345678>123456789012:"_s;
    struct Caso {
        const char *nome;
        const char *valor;
        // A combo index, not the form's code: 1 in the table comes back as codFpg 4.
        int forma;
        const char *data;
        bool exigeValor;
        bool linha;
        const char16_t *aviso; // nullptr: none
    };
    // The checks run in the order amount, form, date. "nothing typed" lacks all three and still
    // names the amount alone.
    const Caso casos[] = {
        {"nothing typed, none required", "", 0, "", false, false, nullptr},
        {"nothing typed", "", 0, "", true, false, u"Informe o Valor Recebido"},
        {"no form", "50,00", 0, "10/03/26", true, false, u"Informe a Forma de Pagamento"},
        {"no date", "50,00", 1, "", true, false, u"Informe a data de Pagamento"},
        {"whole", "50,00", 1, "10/03/26", false, true, nullptr},
    };
    // The table ends on the whole line, which leaves filled fields for limpaPagamentoRomaCob to
    // empty after the loop.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.clear();
        campos.dbeVlrRec->setText(QString::fromUtf8(c.valor));
        campos.dblcboxFormaPagto->setCurrentIndex(c.forma);
        campos.dbeDatPagto->setText(QString::fromUtf8(c.data));
        const PagamentoDigitadoRomaCob r = lePagamentoDigitadoRomaCob(campos, cheque, c.exigeValor);
        EXPECT_EQ(r.linha.has_value(), c.linha);
        // A missing line is not always a refusal: with nothing typed and no amount required there
        // is neither line nor message, and recusado lets the caller tell the two apart.
        EXPECT_EQ(r.recusado, c.aviso != nullptr);
        EXPECT_EQ(boxes.texts(),
                  c.aviso ? QStringList{QString::fromUtf16(c.aviso)} : QStringList{});
        if (r.linha) {
            EXPECT_EQ(r.linha->codFpg, QVariant(4));
            EXPECT_EQ(r.linha->fpgDescricao, u"CHEQUE"_s);
            EXPECT_DOUBLE_EQ(r.linha->valorPago, 50.0);
            EXPECT_EQ(r.linha->dataPagto, QDate(2026, 3, 10));
            EXPECT_EQ(r.linha->cmc7, cheque.cmc7);
        }
    }
    // Emptied for the next line: the cheque forgotten, its fields closed.
    limpaPagamentoRomaCob(campos, cheque);
    EXPECT_EQ(campos.dbeVlrRec->text(), QString());
    EXPECT_EQ(campos.dblcboxFormaPagto->currentIndex(), 0);
    EXPECT_EQ(cheque.cmc7, QString());
    EXPECT_FALSE(campos.dbeCmc7->isEnabled());
    EXPECT_FALSE(campos.btnCadChq->isEnabled());
}

} // namespace

// A payment line's movement date is the server's day, whatever zone the workstation runs in:
// late in the evening its own date is already tomorrow in Tokyo and in UTC.
TEST(FrmRomaCobRecLote, APaymentLinesMovementDateIsTheServersDayWhateverTheMachinesZone)
{
    // Twenty minutes on either side of midnight, so a date taken from a clock in another zone
    // falls on the wrong day.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 5), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 6), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        LoteFixture f;
        // Fixed before the window opens, so whatever it reads from the server's clock is already
        // this moment.
        f.db.setFixedClock(agora);
        auto w = f.janela();
        f.digita(*w, 10);
        f.paga(*w, u"100,00"_s);
        // Inside the lambda a failed ASSERT leaves this run alone; the next zone and clock are
        // still tried.
        ASSERT_EQ(f.dm.cdsTempCrPagto.RecordCount(), 1);
        // At 23:40 on the 5th the line must say 05/12, also on a machine whose own zone is already
        // at the 6th.
        EXPECT_EQ(f.dm.cdsTempCrPagto.FieldByName(u"Data_Movto"_s).AsDate(), agora.date());
    });
}
