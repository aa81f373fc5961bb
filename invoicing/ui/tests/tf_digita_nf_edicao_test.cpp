#include "invoicing/ui/tf_digita_nf.h"

#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/livro_saida.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "invoicing/ui/frm_cons_transp.h"
#include "invoicing/ui/tf_fatura.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

constexpr int kUsuario = 3;

// A window on a branch of 20 lines with the rights of the routine; a transfer treatment 30
// (5152), an output return treatment 31 (5202), supplier and customer 15, customer 16 with a
// fiscal pendency, carrier 7 and product 100 with 7 units in the branch.
struct EdicaoJanela : ::testing::Test {
    FiscalDatabase f;
    ScriptedMessages caixas;
    db::Database &db() { return f.db(); }

    void SetUp() override
    {
        db().exec(u"DELETE FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
        db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, TOTAL_IT) VALUES (1, 1, 20)"_s);
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                  " ('Nota Fiscal', 1, 2, 'Digitação de NF')"_s);
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, ?, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')"_s,
                  {kUsuario});
        db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                  " FORA_ESTADO, TRANSFERENCIA, MOV_ESTOQUE) VALUES"
                  " (1, 20, '5152', 'TRANSFERENCIA', 'S', 'N', 'N', 'S', 'S'),"
                  " (1, 21, '5202', 'DEVOLUCAO', 'S', 'S', 'N', 'N', 'S')"_s);
        db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO)"
                  " VALUES (1, 30, '5152', 'TRANSFERENCIA'), (1, 31, '5202', 'DEVOLUCAO')"_s);
        db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, CPG, RAZAO_SOCIAL, UF)"
                  " VALUES (1, 15, '11222333000181', 3, 'FORNECEDOR QUINZE', 'SP')"_s);
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, CPG, TIPO_VENDA, UF,"
                  " RAZAO_SOCIAL, IE) VALUES (1, 15, '11222333000181', 4, '1', 'SP',"
                  " 'CLIENTE QUINZE', 'ISENTO'),"
                  " (1, 16, '11222333000181', 4, '2', 'SP', 'CLIENTE PENDENTE', 'ISENTO')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, '30 DIAS')"_s);
        db().exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL, PLACA, UF_PLACA,"
                  " CNPJ) VALUES (1, 7, 'TRANSPORTES SUL', 'ABC1234', 'PR', '11222333000181')"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET VR_VENDA = 12.5, CODBARRAS = '7890000000100'"
                  " WHERE COD_EMP = 1 AND COD_PROD = 100"_s);
        db().exec(u"DELETE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"_s);
        db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, EST_FISCAL)"
                  " VALUES (1, 1, 100, 7)"_s);
    }

    void escolheTratamento(invoicing::TF_digita_nf &w, int codigo)
    {
        w.dbLckTratFisc->setCurrentIndex(w.dbLckTratFisc->findData(codigo));
        w.dbLckTratFiscExit();
    }

    void entraParticipante(invoicing::TF_digita_nf &w, const QString &codigo)
    {
        w.DBEdit6->setText(codigo);
        w.DBEdit6Exit();
    }
};

TEST_F(EdicaoJanela, TheHeaderFollowsTheTreatmentTheCfopAndTheParty)
{
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    EXPECT_EQ(w.dbcfo->text(), u"5102"_s);
    EXPECT_EQ(w.lblDescCfo->text(), u"VENDA NO ESTADO"_s);
    EXPECT_TRUE(w.dblckFilDestino->isHidden());

    // A transfer shows the destination branch; Ctrl+Delete empties it.
    escolheTratamento(w, 30);
    EXPECT_FALSE(w.dblckFilDestino->isHidden());
    EXPECT_EQ(w.nota().cabecalho.value(u"COD_FIL_DEST"_s).toInt(), 1);
    QTest::keyClick(w.dblckFilDestino, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(w.nota().cabecalho.value(u"COD_FIL_DEST"_s).isNull());

    // An output return names supplier 15: CPG 99 hides the payment condition.
    escolheTratamento(w, 31);
    EXPECT_TRUE(w.dblckFilDestino->isHidden());
    entraParticipante(w, u"15"_s);
    EXPECT_EQ(w.nota().TipoParticipante, u"F"_s);
    EXPECT_EQ(w.dbrazao->text(), u"FORNECEDOR QUINZE"_s);
    EXPECT_EQ(w.nota().cabecalho.value(u"CPG"_s).toInt(), invoicing::CpgFornecedor);
    EXPECT_TRUE(w.lblCondPagto->isHidden());

    db().exec(u"UPDATE TCLIENTES SET OBS_FISCAL = ' ISENTO ' WHERE COD_CLI = 15"_s);
    escolheTratamento(w, 1);
    entraParticipante(w, u"15"_s);
    EXPECT_EQ(w.dbrazao->text(), u"CLIENTE QUINZE"_s);
    EXPECT_EQ(w.nota().cabecalho.value(u"OBS"_s).toString(), u"ISENTO"_s);
    EXPECT_EQ(w.dbmObs->text(), u"ISENTO"_s);
    EXPECT_FALSE(w.lblCondPagto->isHidden());
    EXPECT_EQ(w.dbeDescCpg->text(), u"30 DIAS"_s);
    EXPECT_TRUE(caixas.empty());

    entraParticipante(w, u"16"_s);
    EXPECT_EQ(caixas.texts(),
              (QStringList{u"Não é possível continuar! Cliente com pendência fiscal!"_s}));
    EXPECT_TRUE(w.nota().TipoParticipante.isEmpty());

    // The CFOP must be the treatment's.
    caixas.clear();
    w.dbcfo->setText(u"6102"_s);
    Q_EMIT w.dbcfo->editingFinished();
    EXPECT_EQ(caixas.texts(), (QStringList{u"CFO diferente do Tratamento fiscal"_s}));
}

TEST_F(EdicaoJanela, SemFreteAndTheCarrierSearchSetTheTransport)
{
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG) VALUES"
              " (1, 1, 9, 120, '1', 'C')"_s);
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    EXPECT_FALSE(w.chkSemFrete->isChecked());
    EXPECT_TRUE(w.chkSemFrete->isEnabled());
    EXPECT_EQ(w.wwcbbModalidadeFrete->currentText(), u"Contratação Remetente (CIF)"_s);

    w.cxbtnPesqTransportadoraClick();
    auto *consulta = w.findChild<invoicing::TfrmConsTransp *>();
    ASSERT_NE(consulta, nullptr);
    Q_EMIT consulta->transportadoraAtual(7);
    EXPECT_EQ(w.nota().cabecalho.value(u"COD_TRANSP"_s).toInt(), 7);
    EXPECT_EQ(w.edtPlaca->text(), u"ABC1234"_s);
    EXPECT_EQ(w.edtUFPlaca->text(), u"PR"_s);
    consulta->close();

    w.chkSemFrete->click();
    EXPECT_FALSE(w.lcbtransp->isEnabled());
    EXPECT_FALSE(w.wwcbbModalidadeFrete->isEnabled());
    EXPECT_TRUE(w.nota().cabecalho.value(u"COD_TRANSP"_s).isNull());
    EXPECT_TRUE(w.edtPlaca->text().isEmpty());
    w.chkSemFrete->click();
    EXPECT_TRUE(w.lcbtransp->isEnabled());
    EXPECT_EQ(w.nota().cabecalho.value(u"FRETE_CONTA"_s).toInt(), 0);

    w.vinculaComplementar({u"NF"_s, 1, u"120"_s, u"1"_s, {}});
    EXPECT_EQ(caixas.texts(),
              (QStringList{u"NF 120 não pode ser vinculada para complemento de ICMS pois está "
                           "cancelada!"_s}));
    EXPECT_TRUE(w.edtNFComplementar->text().isEmpty());

    // Browse state: the box follows it.
    w.tbcancelar->trigger();
    EXPECT_FALSE(w.chkSemFrete->isEnabled());
}

TEST_F(EdicaoJanela, ALineIsKeyedFromItsProductConfirmedAndDeleted)
{
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    entraParticipante(w, u"15"_s);

    w.bb_incluiClick();
    EXPECT_EQ(w.linhaEmDigitacao(), 1);
    w.DBEdit37->setText(u"7890000000100"_s);
    w.DBEdit38Enter();
    EXPECT_EQ(w.DBEdit38->text(), u"ARROZ TIPO 1 5KG"_s);
    EXPECT_EQ(w.DBEdit40->text(), u"12,5000"_s);
    EXPECT_EQ(w.dbicms->text(), u"18,00"_s);
    EXPECT_EQ(w.dbeEstoq->text(), u"7,000"_s);
    w.DBEdit39->setText(u"dois"_s);
    EXPECT_FALSE(w.DBEdit39Exit());
    EXPECT_EQ(caixas.count(), 1);
    caixas.clear();
    w.DBEdit39->setText(u"0"_s);
    EXPECT_FALSE(w.DBEdit39Exit());
    w.DBEdit39->setText(u"2"_s);
    EXPECT_TRUE(w.DBEdit39Exit());
    w.DBEdit12->setText(u"0,01"_s);
    w.BitBtn5Click();
    EXPECT_EQ(caixas.texts(), (QStringList{u"Quantidade não pode ser menor ou igual a zero!"_s}));
    EXPECT_EQ(w.linhaEmDigitacao(), 0);
    ASSERT_EQ(w.dbgItens->rowCount(), 1);
    EXPECT_EQ(w.dbgItens->item(0, 1)->text(), u"ARROZ TIPO 1 5KG"_s);
    EXPECT_EQ(w.dbgItens->item(0, 6)->text(), u"24,99"_s);
    EXPECT_EQ(w.nota().LinhasLivres, 19);
    // Keyed by its bar code, the line holds the product's code.
    EXPECT_EQ(w.nota().itens.front().campos.value(u"PRODUTO"_s).toString(), u"100"_s);
    w.dbeEstoq->clear();
    w.dbgItens->setCurrentCell(-1, -1);
    w.dbgItens->setCurrentCell(0, 0);
    EXPECT_EQ(w.dbeEstoq->text(), u"7,000"_s);

    // With a line the price list stays; Escape abandons a line being keyed.
    caixas.clear();
    w.bb_incluiClick();
    EXPECT_EQ(w.nota().itens.size(), 2u);
    QTest::keyClick(w.dbeCodLstPrc, Qt::Key_A);
    EXPECT_EQ(w.linhaEmDigitacao(), 0);
    EXPECT_EQ(w.nota().itens.size(), 1u);
    EXPECT_EQ(caixas.texts(),
              (QStringList{u"Não é possível alterar o código da lista de preço\rpois já existem "
                           "itens relacionados a esta lista de preço."_s}));
    w.bb_incluiClick();
    QTest::keyClick(w.DBEdit37, Qt::Key_Escape);
    EXPECT_EQ(w.nota().itens.size(), 1u);

    caixas.clear();
    w.dbgItens->setCurrentCell(0, 0);
    caixas.answerYes();
    w.bb_excluiClick();
    EXPECT_EQ(caixas.texts(), (QStringList{u"Exclui item ?"_s}));
    EXPECT_EQ(w.dbgItens->rowCount(), 0);
    EXPECT_EQ(w.nota().LinhasLivres, 20);

    caixas.clear();
    w.bb_incluiClick();
    w.DBEdit37->setText(u"999"_s);
    w.DBEdit38Enter();
    EXPECT_EQ(caixas.texts(), (QStringList{u"Produto não cadastrado"_s}));
}

// Lines included make the totals weigh the products; a weight typed afterwards stands again.
TEST_F(EdicaoJanela, AWeightTypedAfterTheLinesChangedIsKept)
{
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    escolheTratamento(w, 1);
    entraParticipante(w, u"15"_s);
    for (QLineEdit *peso : {w.dbePesoLiq, w.dbePesoBruto}) {
        w.bb_incluiClick();
        ASSERT_TRUE(w.nota().ItensAlterados);
        peso->setText(u"12,500"_s);
        Q_EMIT peso->editingFinished();
        EXPECT_FALSE(w.nota().ItensAlterados) << peso->objectName().toStdString();
        QTest::keyClick(w.DBEdit37, Qt::Key_Escape);
    }
    // The totals the Escape ran kept the typed weight.
    EXPECT_EQ(w.nota().cabecalho.value(u"PESO_BRUTO"_s).toString(), u"12,500"_s);
}

// Keyed freight shares out over the line and shows in the total; the save writes the invoice.
TEST_F(EdicaoJanela, KeyedFreightShowsInTheTotalAndTheSaveWritesTheInvoice)
{
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    escolheTratamento(w, 1);
    entraParticipante(w, u"15"_s);
    w.bb_incluiClick();
    w.DBEdit37->setText(u"7890000000100"_s);
    w.DBEdit38Enter();
    w.DBEdit39->setText(u"2"_s);
    ASSERT_TRUE(w.DBEdit39Exit());
    w.BitBtn5Click();
    EXPECT_EQ(w.dbeVrNf->text(), u"25,00"_s);
    w.dbvrfrete->setText(u"10,00"_s);
    Q_EMIT w.dbvrfrete->editingFinished();
    EXPECT_EQ(w.dbeVrNf->text(), u"35,00"_s);
    EXPECT_DOUBLE_EQ(w.nota().itens.front().campos.value(u"VR_FRETE"_s).toDouble(), 10.00);
    // The freight goes with carrier 7 by its first modality.
    w.lcbtransp->setCurrentIndex(w.lcbtransp->findData(7));
    Q_EMIT w.lcbtransp->activated(w.lcbtransp->currentIndex());
    w.wwcbbModalidadeFrete->setCurrentIndex(0);
    Q_EMIT w.wwcbbModalidadeFrete->activated(0);

    caixas.clear();
    w.tbsalvar->trigger();
    // Nothing to receive: no bill and no word about it.
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    const int codLanc = w.nota().codLanc;
    ASSERT_GT(codLanc, 0);
    EXPECT_DOUBLE_EQ(
        db().scalar(u"SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toDouble(),
        35.00);
    EXPECT_EQ(w.dbeVrNf->text(), u"35,00"_s);
    // What is shown was read back from the database.
    ASSERT_EQ(w.nota().itens.size(), 1u);
    EXPECT_EQ(w.nota().itens.front().campos.value(u"COD_LANC"_s).toInt(), codLanc);
}

// A state with freight by weight offers "Vr. Frete" in place of its label, unchecked: the
// freight is computed and not keyed; checked, it is keyed again. Another state has no box.
TEST_F(EdicaoJanela, ThePartysStateDecidesWhetherTheFreightIsComputed)
{
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    w.dbuf->setText(u"MG"_s);
    EXPECT_DOUBLE_EQ(w.FreteUF, 25.5);
    EXPECT_FALSE(w.dbchkVrFrete->isHidden());
    EXPECT_TRUE(w.lblVrFrete->isHidden());
    EXPECT_FALSE(w.dbchkVrFrete->isChecked());
    EXPECT_EQ(w.nota().cabecalho.value(u"TIPO_CALC_FRETE"_s).toInt(), 1);
    EXPECT_TRUE(w.dbvrfrete->isReadOnly());

    w.dbchkVrFrete->setChecked(true);
    EXPECT_EQ(w.nota().cabecalho.value(u"TIPO_CALC_FRETE"_s).toInt(), 0);
    EXPECT_FALSE(w.dbvrfrete->isReadOnly());

    w.dbuf->setText(u"SP"_s);
    EXPECT_TRUE(w.dbchkVrFrete->isHidden());
    EXPECT_FALSE(w.lblVrFrete->isHidden());
    EXPECT_EQ(w.nota().cabecalho.value(u"TIPO_CALC_FRETE"_s).toInt(), 0);
}

// A party with a CPF is asked about; No saves nothing.
TEST_F(EdicaoJanela, AnInvoiceForACpfAsksBeforeTheSave)
{
    db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, CPG, TIPO_VENDA, UF,"
              " RAZAO_SOCIAL) VALUES (1, 17, '11144477735', 4, '1', 'SP', 'PESSOA FISICA')"_s);
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    escolheTratamento(w, 1);
    entraParticipante(w, u"17"_s);
    caixas.clear();
    caixas.answerNo();
    w.tbsalvar->trigger();
    EXPECT_EQ(caixas.texts(), (QStringList{u"NF gerada para CPF. Deseja continuar ?"_s}));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 0);
    EXPECT_TRUE(w.nota().EmInclusao);
}

TEST_F(EdicaoJanela, TheSaveAsksAboutTheLinkedOrdersStockAndThenShowsTheBill)
{
    db().exec(u"UPDATE NF_PARAMETROS SET INFFATSLDNEG = 'S' WHERE COD_EMP = 1"_s);
    db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
              " (1, 800, 1, '100', 50)"_s);
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, CPG, FLAG, CFOP, RECEBER,"
              " VR_NF) VALUES (1, 1, 4, 0, 4, 'A', '5102', 'S', 10)"_s);
    db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, QTD, VR_TOTAL,"
              " PRODUTO) VALUES (1, 1, 4, 1, 2, 10, '100')"_s);
    db().exec(
        u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 4, 800)"_s);
    int gravacoes = 0;
    invoicing::DefineGravacaoNotaDigitada(
        [&gravacoes](db::Database &, invoicing::NotaDigitada &n, int) {
            ++gravacoes;
            return n.codLanc;
        });
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(w.AbreLancamento(1, 4));
    w.tbaltera->trigger();
    caixas.answerNo();
    w.tbsalvar->trigger();
    EXPECT_EQ(caixas.texts(),
              (QStringList{u"O lançamento possui itens com saldo negativo, Deseja continuar ?"_s}));
    EXPECT_EQ(gravacoes, 0);

    // Enough stock: the save runs and, with no instalment written, says so.
    db().exec(u"UPDATE PV_PED_ITEM SET QTD = 1 WHERE COD_PED = 800"_s);
    caixas.clear();
    w.tbsalvar->trigger();
    EXPECT_EQ(gravacoes, 1);
    EXPECT_EQ(caixas.texts(), (QStringList{u"Não gerou fatura. Verique as cond. pagto"_s}));

    db().exec(u"INSERT INTO NF_FATURA (COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR) VALUES"
              " (1, 1, 4, 1, 10)"_s);
    w.tbaltera->trigger();
    QString aberta;
    QTimer::singleShot(0, [&aberta] {
        if (QWidget *d = QApplication::activeModalWidget()) {
            aberta = QString::fromLatin1(d->metaObject()->className());
            d->close();
        }
    });
    w.tbsalvar->trigger();
    EXPECT_EQ(gravacoes, 2);
    EXPECT_EQ(aberta, u"tarvo::invoicing::TF_fatura"_s);
    invoicing::DefineGravacaoNotaDigitada({});
}

TEST_F(EdicaoJanela, TheBranchesAreTheUsersAndTheLinkedDocumentsPageShowsTheReferences)
{
    db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
              " (1, ?, 'CLERK', 'S')"_s,
              {kUsuario});
    db().exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, ?, 2)"_s,
              {kUsuario});
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, CPG, FLAG) VALUES"
              " (1, 1, 4, 0, 4, 'A')"_s);
    db().exec(
        u"INSERT INTO NF_LANC_DEVOL_REF (COD_EMP, COD_DIV, COD_LANC, TIPO_REF, COD_DIV_REF,"
        " COD_LANC_REF, NF_REF, NFE_CHAVEACESSO_REF) VALUES (1, 1, 4, 'N', 1, 2, 77, 'K77')"_s);
    db().exec(u"INSERT INTO NF_LANC_CUPOM_REF (COD_EMP, COD_DIV, COD_LANC, COD_ECF, NUM_CUPOM,"
              " MODELO) VALUES (1, 1, 4, 3, '000123', '2D'), (1, 1, 4, 3, '000124', '2D')"_s);
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(w.cbxFilial->count(), 1);
    EXPECT_EQ(w.cbxFilial->itemData(0).toInt(), 2);

    ASSERT_TRUE(w.AbreLancamento(1, 4));
    ASSERT_EQ(w.grdDevolucoes->rowCount(), 1);
    EXPECT_EQ(w.grdDevolucoes->item(0, 1)->text(), u"77"_s);
    EXPECT_EQ(w.grdDevolucoes->item(0, 2)->text(), u"K77"_s);
    ASSERT_EQ(w.grdCupons->rowCount(), 2);
    EXPECT_EQ(w.grdCupons->item(1, 1)->text(), u"000124"_s);
    w.tbcancelar->trigger();
    EXPECT_EQ(w.grdCupons->rowCount(), 2); // the opened invoice is read again
}

TEST_F(EdicaoJanela, ACreditTreatmentKeysADescriptionAndItsTotalOrItsIcms)
{
    db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, MOV_ESTOQUE)"
              " VALUES (1, 22, '1604', 'CREDITO ATIVO', 'E', 'N')"_s);
    db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO,"
              " HAB_CRED_ATIVO_IMOB, TIPO_CRED_ATIVO_IMOB) VALUES"
              " (1, 40, '1604', 'CREDITO POR VALOR', 'S', '0'),"
              " (1, 41, '1604', 'CREDITO POR ICMS', 'S', '1')"_s);
    db().exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS) VALUES"
              " (1, 100, '1604', 'SP', 0)"_s);
    invoicing::TF_digita_nf w(db(), 1, kUsuario);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.tbnovo->trigger();
    EXPECT_TRUE(w.dbeDescProdCredICMS->isHidden());
    EXPECT_EQ(w.lblValorUnit->text(), u"Valor Unitário"_s);

    escolheTratamento(w, 40);
    entraParticipante(w, u"15"_s);
    EXPECT_FALSE(w.dbeDescProdCredICMS->isHidden());
    EXPECT_FALSE(w.dbeVrTotalProd->isHidden());
    EXPECT_TRUE(w.DBEdit40->isHidden());
    EXPECT_EQ(w.lblValorUnit->text(), u"Valor Total Produto"_s);
    EXPECT_TRUE(w.dbgItens->isColumnHidden(1));
    EXPECT_FALSE(w.dbgItens->isColumnHidden(2));

    w.bb_incluiClick();
    w.DBEdit37->setText(u"100"_s);
    w.DBEdit38Enter();
    EXPECT_EQ(w.DBEdit39->text(), u"0,000"_s);
    EXPECT_EQ(w.dbeDescProdCredICMS->text(), u"ARROZ TIPO 1 5KG"_s);
    w.BitBtn5Click();
    EXPECT_EQ(caixas.texts(),
              (QStringList{u"Informe o Valor Total do Item de Crédito de ICMS!"_s}));
    w.dbeDescProdCredICMS->setText(u"máquina de embalar"_s);
    w.dbeVrTotalProd->setText(u"1.500,00"_s);
    w.BitBtn5Click();
    ASSERT_EQ(w.nota().itens.size(), 1u);
    const invoicing::RegistroNf &c = w.nota().itens.front().campos;
    EXPECT_DOUBLE_EQ(c.value(u"VR_TOTAL"_s).toDouble(), 1500);
    EXPECT_DOUBLE_EQ(c.value(u"VR_UNIT"_s).toDouble(), 0);
    EXPECT_EQ(c.value(u"DESC_PROD_CRED_ICMS"_s).toString(), u"MÁQUINA DE EMBALAR"_s);
    EXPECT_EQ(w.dbgItens->item(0, 2)->text(), u"MÁQUINA DE EMBALAR"_s);

    // By ICMS: the ICMS edit replaces the total.
    w.tbcancelar->trigger();
    w.tbnovo->trigger();
    escolheTratamento(w, 41);
    EXPECT_FALSE(w.dbeVrICMSItem->isHidden());
    EXPECT_TRUE(w.dbeVrTotalProd->isHidden());
    EXPECT_EQ(w.lblValorUnit->text(), u"Valor do ICMS"_s);
}

} // namespace
