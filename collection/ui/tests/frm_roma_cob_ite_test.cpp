/*
 * Drives the route item window against the fixture's database and checks which rows reach
 * CR_ROMANEIO_ITENS and which messages the clerk sees. ItensFixture adds its own orders and titles
 * to the shared rows, opens the window on route 60 and collects the route numbers the window
 * reports back. The cases fill the type, number and series fields and call the handlers directly,
 * so edtSerieExit, which looks the title up, has to run before btnAdicionarClick. Answers to
 * questions are set on boxes before the step that asks.
 */
#include "collection/ui/frm_roma_cob_ite.h"

#include "collection/ui/tests/roma_cob_fixture.h"
#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Order 70 ("PD", branch 1) was invoiced as invoice 13; title 14 ("NF") was sold to a consumer
// without customer record; title 15 is settled.
struct ItensFixture : tarvo::collection::testing::RomaCobFixture {
    QList<int> atualizacoes;

    ItensFixture()
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, NF, SERIE, COD_FIL_NF) VALUES"
                " (1, 70, 1, 13, '1', 1)"_s);
        // The titles must exist before the updates below, which match on TITULO and would
        // otherwise change no row without failing.
        for (int numero : {14, 15})
            titulo(numero);
        db.exec(u"UPDATE CR_TITULO SET COD_CLI = 0 WHERE TITULO = 14"_s);
        // This order shares number 14 and series 1 with the title; its NOME_CONS is the name the
        // consumer case expects to see.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SERIE, NOME_CONS) VALUES"
                " (1, 14, 1, '1', 'JOSE DA SILVA')"_s);
        db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE TITULO = 15"_s,
                {QDateTime(QDate(2026, 12, 2), QTime())});
    }

    // The callback captures the fixture, so the fixture must outlive the window; the cases declare
    // f first for that. open() returns at once, which lets a case go on working the window.
    std::unique_ptr<TfrmRomaCobIte>
    janela(std::optional<receivables::TituloRomaneio> item = std::nullopt)
    {
        auto w = std::make_unique<TfrmRomaCobIte>(db, 60, item,
                                                  [this](int romId) { atualizacoes << romId; });
        w->setWindowModality(Qt::ApplicationModal);
        w->open();
        return w;
    }

    // Repeats the clerk's steps: type, number, instalment, series, leaving the series field,
    // adding. The series follows the type, so ("PD", 70) is entered as 70, instalment 1, series 0,
    // and ("NF", 15) with series 1.
    void adiciona(TfrmRomaCobIte &w, const QString &tipo, int numero)
    {
        w.cbbTipo->setCurrentIndex(w.IndiceTipoDocto(tipo));
        w.edtNumPed->setText(QString::number(numero));
        w.edtPar->setText(u"1"_s);
        w.edtSerie->setText(tipo == u"NF"_s ? u"1"_s : u"0"_s);
        w.edtSerieExit();
        w.btnAdicionarClick();
    }

    // Counts by number alone, whatever the type or series, so zero rules out a row stored under
    // another type too.
    int itens(int numero)
    {
        return count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = ?"_s, {numero});
    }
};

TEST(FrmRomaCobIte, OpensModallyInItsModesAndFits)
{
    ItensFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Itens ::"_s);
    EXPECT_TRUE(w->isModal());
    EXPECT_TRUE(w->btnTitulosAbertos->isVisible());
    EXPECT_EQ(w->cbbTipoItem->currentText(), u"Receber"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRomaCobIte"_s);

    // Given an existing item the window changes it in place: the number is locked, and the add
    // button writes OBS to title 11's row and closes with Accepted.
    auto alterar = f.janela(f.nf(11));
    EXPECT_FALSE(alterar->btnTitulosAbertos->isVisible());
    EXPECT_FALSE(alterar->edtNumPed->isEnabled());
    EXPECT_EQ(alterar->edtCli->text(), u"CLIENTE 11"_s);
    alterar->edtObs->setText(u"LEVAR RECIBO"_s);
    alterar->btnAdicionarClick();
    EXPECT_EQ(f.scalar(u"SELECT OBS FROM CR_ROMANEIO_ITENS WHERE COD_PED = 11"_s).toString(),
              u"LEVAR RECIBO"_s);
    EXPECT_EQ(alterar->result(), QDialog::Accepted);
}

TEST(FrmRomaCobIte, ASettledInstalmentIsAddedOnlyAfterDesejaContinuar)
{
    ItensFixture f;
    auto w = f.janela();
    // Set beforehand because edtSerieExit itself asks the question; No empties the number and
    // leaves the route as it was.
    f.boxes.answerNo();
    w->cbbTipo->setCurrentIndex(w->IndiceTipoDocto(u"NF"_s));
    w->edtNumPed->setText(u"15"_s);
    w->edtSerie->setText(u"1"_s);
    w->edtSerieExit();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Titulo já  baixado no contas a receber\nDeseja continuar?"_s});
    EXPECT_TRUE(w->edtNumPed->text().isEmpty());
    EXPECT_EQ(f.itens(15), 0);
    f.boxes.answerYes();
    f.adiciona(*w, u"NF"_s, 15);
    EXPECT_EQ(f.itens(15), 1);
    // A single 60 after two attempts: the refused one did not call back.
    EXPECT_EQ(f.atualizacoes, QList<int>{60});
}

TEST(FrmRomaCobIte, AnInvoicedOrderIsAddedAsItsInvoiceOnlyOnce)
{
    ItensFixture f;
    auto w = f.janela();
    f.adiciona(*w, u"PD"_s, 70);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Pedido vinculado à Nf: 13"_s});
    // Typed as PD 70 with series 0, stored as NF 13 with series 1: number, type and series all
    // come from the invoice.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 13 AND"
                      " TIPO_DOCTO = 'NF' AND SERIE = '1'"_s),
              1);
    EXPECT_EQ(f.itens(70), 0);
    // Cleared so that the next list holds the second attempt's messages alone. The order is turned
    // into invoice 13 first, and the duplicate is then found on 13, hence two boxes in that order.
    f.boxes.clear();
    f.adiciona(*w, u"PD"_s, 70);
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Pedido vinculado à Nf: 13"_s,
                                            u"Não é permitido duplicar o pedido"_s}));
    EXPECT_EQ(f.itens(13), 1);
}

TEST(FrmRomaCobIte, AConsumersTitleShowsTheOrdersConsumerName)
{
    ItensFixture f;
    auto w = f.janela();
    w->cbbTipo->setCurrentIndex(w->IndiceTipoDocto(u"NF"_s));
    w->edtNumPed->setText(u"14"_s);
    w->edtSerie->setText(u"1"_s);
    w->edtSerieExit();
    // With customer 0 the name is taken from order 14, while city and itinerary stay empty.
    EXPECT_EQ(w->edtCli->text(), u"JOSE DA SILVA"_s);
    EXPECT_TRUE(w->edtCidade->text().isEmpty());
    EXPECT_TRUE(w->edtItinerario->text().isEmpty());
}

} // namespace
