/*
 * Checks the window that prints a quotation request for a batch and a supplier. The fixture seeds
 * a quoted batch, its buyer and two suppliers, then opens the form. A test has to search the batch
 * and enter a supplier before btnGerarClick() yields a report, whose pages are dumped to text and
 * searched for the expected values. Generating out of that order produces a message instead.
 */
#include "framework/report/page_dump.h"
#include "framework/testing/layout_check.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_envia_lote_cota.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Buyer 1 (user 1) with quoted batch 7 of branch 2 holding product 100, and two suppliers.
struct RequestWindow : tarvo::purchasing::testing::RequisitionFixture {
    tarvo::testing::ScriptedMessages boxes;
    QPointer<TfrmEnviaLoteCota> form;

    // Passing false removes the buyers before the form opens, and the update that follows then
    // changes no row.
    explicit RequestWindow(bool comprador = true)
    {
        if (!comprador)
            db.exec(u"DELETE FROM CC_COMPRADOR"_s);
        db.exec(u"UPDATE CC_COMPRADOR SET TELEFONE = '1133334444', RAMAL = '21', EMAIL = "
                "'ana@empresa.com.br'"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'LOJA')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES "
                "(1, 5, 'CAMPINAS', 'SP')"_s);
        db.exec(u"UPDATE TFORNECEDOR SET CNPJ = '11222333000181', CIDADE = 5, UF = 'SP', "
                "TELEFONES = '1930304040' WHERE COD_FORN = 10"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, ATIVO) "
                "VALUES (1, 11, 'DISTRIBUIDORA SUL LTDA', 'SUL', 'S')"_s);
        // STATUS 1 is shown as COTADO and PRIORIDADE 3 is printed as Urgentíssima.
        db.exec(u"INSERT INTO CC_LOTE_COTA (COD_EMP, COD_LOTE_COTA, COD_DIV, STATUS, PRIORIDADE, "
                "COD_COMPRADOR, DATA, DATA_CADASTRO, USUARIO_CADASTRO) VALUES "
                "(1, 7, 2, 1, 3, 1, ?, ?, 'ANA SOUZA')"_s,
                {QDateTime(QDate(2026, 12, 17), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 17), QTime(9, 15))});
        // The quantity has thousands and a fraction to test the formatting: 1234.5 is printed as
        // 1.234,500.
        db.exec(u"INSERT INTO CC_LOTE_COTA_ITEM (COD_EMP, COD_LOTE_COTA, ITEM, COD_PROD, UNID, "
                "QTD) VALUES (1, 7, 1, 100, 'UN', 1234.5)"_s);
        form = new TfrmEnviaLoteCota(db);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
    }
    ~RequestWindow() { delete form.data(); }

    void fornecedor(const QString &codigo)
    {
        form->edtCodForn->setText(codigo);
        // setText does not emit editingFinished, so the signal is sent by hand to start the
        // supplier lookup.
        Q_EMIT form->edtCodForn->editingFinished();
    }
};

TEST(QuotationRequestWindow, QuotedBatchPrintedForOneSupplierThenAnother)
{
    RequestWindow f;
    EXPECT_EQ(f.form->windowTitle(), u":: Solicitação de Cotação ::"_s);
    // Nothing has been searched yet, so there is no batch to print and the message comes first.
    f.form->btnGerarClick(false);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Nenhum lote de cotação foi encontrado!"_s});
    f.form->dblckFilial->setCurrentIndex(f.form->dblckFilial->findData(2));
    f.form->btnLocalizar->click();
    ASSERT_EQ(f.form->lotes().RecordCount(), 1);
    EXPECT_EQ(f.form->lotes().FieldByName(u"STATUS_DESC"_s).AsString(), u"COTADO"_s);
    tarvo::testing::expectFitsClerkScreens(f.form, u"TfrmEnviaLoteCota"_s);
    // The batch is now found, but the supplier is still missing.
    f.form->btnGerarClick(false);
    EXPECT_EQ(f.boxes.texts().last(), u"Pesquise um fornecedor!"_s);

    f.fornecedor(u"10"_s);
    // The CNPJ is stored as bare digits and gets its punctuation for display and print.
    EXPECT_EQ(f.form->edtCNPJ->text(), u"11.222.333/0001-81"_s);
    QString pagina = report::dumpPages(f.form->btnGerarClick(false));
    // The texts come from the batch, the buyer, the supplier with its city, and the item. A
    // missing one is named in the failure output.
    for (const QString &texto :
         {u":: Lote de Itens para Cotação ::"_s, u"Requisitante"_s, u"Nº Lote:"_s, u"7"_s,
          u"17/12/2026"_s, u"Urgentíssima"_s, u"ANA SOUZA"_s, u"ana@empresa.com.br"_s,
          u"FORNECEDOR LTDA"_s, u"11.222.333/0001-81"_s, u"CAMPINAS - SP"_s, u"1930304040"_s,
          u"ARROZ 1KG"_s, u"1.234,500"_s, u"Total de Itens: 1"_s})
        EXPECT_TRUE(pagina.contains(texto)) << texto.toStdString();
    // An unknown code is refused, and it must not prevent the next supplier from being printed.
    f.fornecedor(u"99"_s);
    EXPECT_EQ(f.boxes.texts().last(), u"Fornecedor não cadastrado !"_s);
    f.fornecedor(u"11"_s);
    pagina = report::dumpPages(f.form->btnGerarClick(false));
    EXPECT_TRUE(pagina.contains(u"DISTRIBUIDORA SUL LTDA"_s));
    // Printing for two suppliers leaves the batch at STATUS 1.
    EXPECT_EQ(f.count(u"SELECT STATUS FROM CC_LOTE_COTA WHERE COD_LOTE_COTA = 7"_s), 1);
}

TEST(QuotationRequestWindow, UserWithoutBuyerCannotSearchOrGenerate)
{
    RequestWindow f(false);
    // The message appears while the window opens, before any action of the test.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Seu usuário não possui privilégios de comprador!\n"
                                           "Operações do formulário serão desabilitadas."_s});
    EXPECT_FALSE(f.form->btnGerar->isEnabled());
    EXPECT_FALSE(f.form->btnLocalizar->isEnabled());
}

} // namespace
