#include "invoicing/ui/frm_aliq_por_estado.h"
#include "invoicing/ui/frm_ibptax.h"
#include "invoicing/ui/frm_implante_lactos_fiscais.h"
#include "invoicing/ui/frm_incentivo_fiscal.h"
#include "invoicing/ui/frm_leis_fiscais.h"
#include "invoicing/ui/frm_transportadora.h"
#include "invoicing/ui/frm_trat_fiscal.h"
#include "invoicing/ui/tf_cfg_nfp.h"

#include "framework/app/audit_log.h"
#include "framework/app/tests/fake_cep_web_service.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/numeracao_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

// User 1 of company 1 holds the carriers' (1/1) and the treatments' (1/7) rights items.
struct Windows : ::testing::Test {
    FiscalDatabase f;
    ScriptedMessages boxes;

    Windows()
    {
        app::registerAuditRoutines();
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 1, 'S', 'S',"
                    " 'S'), (1, 1, 'Nota Fiscal', 1, 7, 'S', 'S', 'S')"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(&f.db());
    }
    ~Windows() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(f.db());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

TEST_F(Windows, TheCarriersWindowJudgesTheDocumentAndSavesADestinatario)
{
    auto w = abre<invoicing::TfrmTransportadora>();
    EXPECT_EQ(w->windowTitle(), u":: Transportadoras ::"_s);
    EXPECT_EQ(w->item(), 1);
    ASSERT_TRUE(w->actNovo->isEnabled());
    w->actNovo->trigger();
    w->edtCNPJ->setText(u"123456789012"_s);
    Q_EMIT w->edtCNPJ->editingFinished();
    EXPECT_EQ(boxes.texts(), QStringList{u"CNPJ ou CPF inválido"_s});
    boxes.clear();
    w->edtCNPJ->setText(u"123.456.789-09"_s);
    Q_EMIT w->edtCNPJ->editingFinished();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->adodtsTransp.FieldByName(u"PESSOA_FJ"_s).AsString(), u"F"_s);
    EXPECT_EQ(w->edtCNPJ->text(), u"12345678909"_s);

    w->edtRazaoSocial->setText(u"DESTINATÁRIO"_s);
    Q_EMIT w->edtRazaoSocial->textEdited(w->edtRazaoSocial->text());
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT PESSOA_FJ FROM NF_TRANSP WHERE COD_EMP = 1"
                          " AND RAZAO_SOCIAL = 'DESTINATÁRIO'"_s)
                  .toString(),
              u"F"_s);
    // A second one asks; No cancels it.
    w->actNovo->trigger();
    w->edtRazaoSocial->setText(u"DESTINATARIO"_s);
    Q_EMIT w->edtRazaoSocial->textEdited(w->edtRazaoSocial->text());
    boxes.answerNo();
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Transportadora DESTINATARIO já está cadastrada! Deseja"
                                         " cadastrá-la novamente?"_s});
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_TRANSP"_s).toInt(), 1);
    EXPECT_EQ(w->statusText(), u"Cancelado"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmTransportadora"_s);
}

TEST_F(Windows, TheTreatmentsWindowAsksForThePisSituationOnceUntaxed)
{
    auto w = abre<invoicing::TfrmTratFiscal>();
    EXPECT_EQ(w->windowTitle(), u":: Tratamento Fiscal ::"_s);
    EXPECT_EQ(w->item(), 7);
    EXPECT_EQ(w->model()->rowCount(),
              f.db().scalar(u"SELECT COUNT(*) FROM NF_TRAT_FISC WHERE COD_EMP = 1"_s).toInt());
    w->actNovo->trigger();
    EXPECT_TRUE(w->dbcboxTribPIS_COFINS->isChecked());
    EXPECT_TRUE(w->dblckCSTPis->isHidden());
    w->edtDescricao->setText(u"REMESSA"_s);
    Q_EMIT w->edtDescricao->textEdited(w->edtDescricao->text());
    w->dblckCFOP->setCurrentIndex(w->dblckCFOP->findData(u"5949"_s));
    Q_EMIT w->dblckCFOP->activated(w->dblckCFOP->currentIndex());
    w->dbcboxTribPIS_COFINS->click();
    EXPECT_FALSE(w->dblckCSTPis->isHidden());
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Situação Tributária do PIS deve ser selecionada!"_s});
    EXPECT_EQ(w->pgcTributos->currentWidget(), w->tbsPISCOFINS);
    boxes.clear();
    for (QComboBox *c : {w->dblckCSTPis, w->dblckCSTCofins}) {
        c->setCurrentIndex(c->findData(u"07"_s));
        Q_EMIT c->activated(c->currentIndex());
    }
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT CST_PIS FROM NF_TRAT_FISC WHERE COD_EMP = 1"
                          " AND DESCRICAO = 'REMESSA'"_s)
                  .toString()
                  .trimmed(),
              u"07"_s);
    boxes.clear();
    w->findChild<QPushButton *>(u"cxbtnAjudaDifal"_s)->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Regras para cálculo DIFAL: \n\n1 - Cálculo Padrão: "_s));
    boxes.clear();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmTratFiscal"_s);
}

TEST_F(Windows, TheRatesWindowSavesTheStateWithItsInterstateRows)
{
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 5, 'S', 'S', 'S')"_s);
    auto w = abre<invoicing::TfrmAliqPorEstado>();
    EXPECT_EQ(w->windowTitle(), u":: Alíquotas por Estado ::"_s);
    EXPECT_EQ(w->item(), 5);
    w->actNovo->trigger();
    w->dblckEstado->setCurrentIndex(w->dblckEstado->findData(u"PR"_s));
    Q_EMIT w->dblckEstado->activated(w->dblckEstado->currentIndex());
    w->edtAliqIcms->setText(u"19,5"_s);
    Q_EMIT w->edtAliqIcms->textEdited(w->edtAliqIcms->text());
    w->btnAdicionar->click();
    ASSERT_EQ(w->grdInterestadual->rowCount(), 1);
    w->grdInterestadual->item(0, 1)->setText(u"19,5"_s);
    w->grdInterestadual->item(0, 2)->setText(u"12"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM NF_ALIQ_INTERESTADUAL WHERE COD_EMP = 1"
                          " AND ESTADO = 'PR' AND ALIQ_FCP = 0"_s)
                  .toInt(),
              1);
    // Rows added and cancelled leave the table as it was.
    w->actAlterar->trigger();
    w->btnAdicionar->click();
    w->actCancelar->trigger();
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_ALIQ_INTERESTADUAL"_s).toInt(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmAliqPorEstado"_s);
}

TEST_F(Windows, TheLawsWindowRefusesADecreeTwiceInOneBranch)
{
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 17, 'S', 'S', 'S')"_s);
    auto w = abre<invoicing::TfrmLeisFiscais>();
    EXPECT_EQ(w->windowTitle(), u":: Leis Fiscais ::"_s);
    EXPECT_EQ(w->model()->rowCount(), 2);
    for (int filial : {2, 1}) {
        boxes.clear();
        w->actNovo->trigger();
        w->dblckFilial->setCurrentIndex(w->dblckFilial->findData(filial));
        Q_EMIT w->dblckFilial->activated(w->dblckFilial->currentIndex());
        w->wwdbcbbDecreto->setCurrentText(u"46.728"_s);
        w->actSalvar->trigger();
        if (filial == 2) {
            EXPECT_EQ(boxes.texts(),
                      QStringList{u"Decreto já existe para a filial selecionada!"_s});
            w->actCancelar->trigger();
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        }
    }
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM NF_LEIS_FISCAIS WHERE DECRETO = '46.728'"_s)
                  .toInt(),
              2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmLeisFiscais"_s);
}

TEST_F(Windows, TheIbptWindowSearchesTheRateTypedAndKeepsLoadedValidityReadOnly)
{
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 16, 'S', 'S', 'S')"_s);
    f.db().exec(u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA, ALIQ_NAC,"
                " ALIQ_IMP, DT_VIGENCIA_INICIO, DT_VIGENCIA_FIM, USUARIO_CAD) VALUES"
                " (1, 'SP', '1', '85011010', 0, '0', 4.5, 6, ?, ?, 'INCLUSAO AUT.'),"
                " (1, 'MG', '1', '85', 0, '0', 13.45, 4.5, ?, ?, 'ANA'),"
                " (1, 'PR', '1', '850110', 0, '0', 4.5, 1, ?, ?, 'ANA')"_s,
                {QDate(2025, 1, 1), QDate(2025, 6, 30), QDate(2025, 1, 1), QDate(2025, 6, 30),
                 QDate(2025, 1, 1), QDate(2025, 6, 30)});
    auto w = abre<invoicing::TfrmIBPTAX>();
    EXPECT_EQ(w->item(), 16);
    EXPECT_EQ(w->model()->rowCount(), 2); // PR has no branch
    w->rdbOpc2->click();
    w->edtTxtPesquisa->setText(u"4,5"_s);
    w->PesquisaIBPTAX(false);
    ASSERT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->adodtsIBPTAX.FieldByName(u"NCM"_s).AsString(), u"85011010"_s);
    w->actAlterar->trigger();
    EXPECT_TRUE(w->edtDataInicial->isReadOnly());
    EXPECT_EQ(w->edtDataInicial->text(), u"01/01/2025"_s);
    w->actCancelar->trigger();

    w->edtTxtPesquisa->clear();
    w->PesquisaIBPTAX(false);
    EXPECT_EQ(w->model()->rowCount(), 2);
    w->actNovo->trigger();
    EXPECT_FALSE(w->edtDataInicial->isReadOnly());
    w->edtNCM->setText(u"01012100"_s);
    Q_EMIT w->edtNCM->textEdited(w->edtNCM->text());
    w->edtVersao->setText(u"25.1"_s);
    Q_EMIT w->edtVersao->textEdited(w->edtVersao->text());
    w->dblckUF->setCurrentIndex(w->dblckUF->findData(u"SP"_s));
    Q_EMIT w->dblckUF->activated(w->dblckUF->currentIndex());
    w->edtDataInicial->setText(u"01/07/2025"_s);
    w->edtDataFinal->setText(u"30/06/2025"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial deve ser menor que a data final!"_s});
    boxes.clear();
    w->edtDataFinal->setText(u"31/12/2025"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_IBPTAX WHERE NCM = '01012100'"_s).toInt(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmIBPTAX"_s);
}

TEST_F(Windows, TheIncentivesWindowKeepsOneRowPerBranchProductAndTreatment)
{
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 15, 'S', 'S', 'S')"_s);
    f.db().exec(u"UPDATE NF_TRAT_FISC SET INCENTIVO_FISCAL = 'S' WHERE COD_EMP = 1"
                " AND COD_TRAT_FISC IN (1, 2)"_s);
    auto w = abre<invoicing::TfrmIncentivoFiscal>();
    EXPECT_EQ(w->item(), 15);
    EXPECT_EQ(w->model()->rowCount(), 2);
    for (int tratamento : {1, 2}) {
        boxes.clear();
        w->actNovo->trigger();
        w->dblckFilial->setCurrentIndex(w->dblckFilial->findData(1));
        Q_EMIT w->dblckFilial->activated(w->dblckFilial->currentIndex());
        w->edtProduto->setText(u"100"_s);
        Q_EMIT w->edtProduto->textEdited(w->edtProduto->text());
        Q_EMIT w->edtProduto->editingFinished();
        EXPECT_FALSE(w->edtDescricaoProduto->text().isEmpty());
        EXPECT_FALSE(w->grpTributacao->isEnabled()); // no decree chosen
        w->dblckTratFisc->setCurrentIndex(w->dblckTratFisc->findData(tratamento));
        Q_EMIT w->dblckTratFisc->activated(w->dblckTratFisc->currentIndex());
        w->actSalvar->trigger();
        if (tratamento == 1) {
            EXPECT_EQ(boxes.texts(), QStringList{u"Já existe cadastro para esse produto, filial e"
                                                 " tratamento fiscal!"_s});
            w->actCancelar->trigger();
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        }
    }
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM NF_INCENTIVO_FISCAL_PROD WHERE COD_DIV = 1"
                          " AND COD_PROD = 100"_s)
                  .toInt(),
              2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmIncentivoFiscal"_s);
}

TEST_F(Windows, TheConfigurationWindowRefusesItemsOnTheInstalmentsLine)
{
    f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 3, 'DISTRIBUIDORA PR', 'PR')"_s);
    invoicing::TF_cfg_nfp w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Nota de produtos ::"_s);
    w.cbemp->setCurrentIndex(w.cbemp->findData(3));
    EXPECT_EQ(w.lblemp->text(), u"DISTRIBUIDORA PR"_s);
    EXPECT_FALSE(qobject_cast<QCheckBox *>(w.editor(u"MICRO_EMP"_s))->isChecked());
    const auto typed = [&w](const char16_t *column, const QString &text) {
        qobject_cast<QLineEdit *>(w.editor(QString::fromUtf16(column)))->setText(text);
    };
    typed(u"NF", u"10"_s);
    typed(u"TAMANHO", u"66"_s);
    typed(u"TOTAL_IT", u"20"_s);
    typed(u"SERIE", u"1"_s);
    typed(u"ESPECIE", u"NF"_s);
    typed(u"ULT_NSU_DFE", u"0"_s);
    typed(u"L_ITENS", u"30"_s);
    typed(u"L_FATURA", u"30"_s);
    w.BitBtn1->click();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"A linha dos itens não pode ser a mesma linha da fatura!"_s});
    boxes.clear();
    typed(u"L_FATURA", u"24"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TF_cfg_nfp"_s);
    w.BitBtn1->click();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT L_FATURA FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 3"_s)
                  .toInt(),
              24);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'GRAVAR'"_s).toInt(),
              1);
}

TEST_F(Windows, AChangedCepRefillsTheCarriersAddress)
{
    f.db().exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_CEP) VALUES (1, 0)"_s);
    f.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 30, 'CAMPINAS', 'SP')"_s);
    f.db().exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL, CEP, NUMERO)"
                " VALUES (1, 1, 'RODOVIAS', '13000000', '120')"_s);
    tarvo::testing::FakeCepWebService cep;
    cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
    auto w = abre<invoicing::TfrmTransportadora>();
    EXPECT_FALSE(w->btnPesqCEP->isHidden());
    w->actAlterar->trigger();
    // The stored CEP left as it was asks nothing.
    Q_EMIT w->edtCEP->editingFinished();
    EXPECT_TRUE(cep.asked.isEmpty());
    w->edtCEP->setText(u"13010000"_s);
    Q_EMIT w->edtCEP->textEdited(w->edtCEP->text());
    Q_EMIT w->edtCEP->editingFinished();
    EXPECT_EQ(cep.asked.size(), 1);
    EXPECT_EQ(w->adodtsTransp.FieldByName(u"ENDERECO"_s).AsString(), u"Rua das Flores"_s);
    EXPECT_EQ(w->adodtsTransp.FieldByName(u"UF"_s).AsString(), u"SP"_s);
    EXPECT_EQ(w->dblckCidade->currentText(), u"CAMPINAS"_s);
    EXPECT_TRUE(w->edtNumero->text().isEmpty());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

// The rebuild runs in the background on its own connection and tells when it is done.
TEST_F(Windows, TheBookRebuildRunsAsAJobOfTheCurrentCompany)
{
    f.db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, TIPO) VALUES (1, 81, '1'), (2, 82, '1')"_s);
    f.db().exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO,"
                " VR_LV_CONTABIL) VALUES (1, 81, 1, 1, 60), (2, 82, 1, 1, 40)"_s);
    invoicing::TfrmImplanteLactosFiscais w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_TRUE(w.rdbAmbos->isChecked());
    w.rdbEntradas->click();
    w.btnImplantar->click();
    EXPECT_EQ(w.stbPrincipal->text(), u"Atualizando..."_s);
    // Up to ten seconds: the job opens its own connection, slow on a loaded machine.
    for (int i = 0; i < 500 && w.stbPrincipal->text() != u"Atualização concluída!"_s; ++i)
        QTest::qWait(20);
    EXPECT_EQ(w.stbPrincipal->text(), u"Atualização concluída!"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_DOUBLE_EQ(
        f.db().scalar(u"SELECT VR_LV_CONTABIL FROM CE_MOVIM WHERE LANC = 81"_s).toDouble(), 60);
    EXPECT_TRUE(f.db().scalar(u"SELECT VR_LV_CONTABIL FROM CE_MOVIM WHERE LANC = 82"_s).isNull());
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmImplanteLactosFiscais"_s);
}

// Invoices released elsewhere while the window is open: its save keeps their numbers.
TEST_F(Windows, TheConfigurationWindowKeepsTheNumbersGivenWhileItWasOpen)
{
    f.db().exec(u"UPDATE NF_CFG_P SET NF = 7, TAMANHO = 66, TOTAL_IT = 20, ULT_NSU_DFE = '0'"
                " WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    invoicing::TF_cfg_nfp w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.cbemp->setCurrentIndex(w.cbemp->findData(1));
    auto *nf = qobject_cast<QLineEdit *>(w.editor(u"NF"_s));
    ASSERT_EQ(nf->text(), u"7"_s);
    for (int i = 0; i < 2; ++i) {
        db::Transaction tx(f.db());
        invoicing::GravaNumeroNF(f.db(), invoicing::ReservaNumeroNF(f.db(), 1, 1));
        tx.commit();
    }
    qobject_cast<QLineEdit *>(w.editor(u"TAMANHO"_s))->setText(u"72"_s);
    w.BitBtn1->click();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    QSqlQuery q = f.db().exec(u"SELECT NF, TAMANHO FROM NF_CFG_P WHERE COD_EMP = 1"
                              " AND COD_DIV = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 9);
    EXPECT_EQ(q.value(1).toInt(), 72);
}
