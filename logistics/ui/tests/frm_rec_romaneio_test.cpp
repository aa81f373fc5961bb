#include "logistics/ui/frm_rec_romaneio.h"

#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "logistics/ui/frm_ocorr_coletiva_lg.h"
#include "logistics/ui/rastreios_recebimento_vendas.h"
#include "logistics/ui/tests/rec_romaneio_fixture.h"
#include "sales/ui/frm_rec_roma_itens.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : tarvo::logistics::testing::RecRomaneioFixture {
    std::unique_ptr<TfrmRecRomaneio> janela()
    {
        auto w = std::make_unique<TfrmRecRomaneio>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    QString situacao()
    {
        return scalar(u"SELECT SITUACAO FROM LG_ROMANEIO WHERE ROMID = 9"_s).toString().trimmed();
    }

    template <class F> static report::Document imprime(F &&f)
    {
        report::Document impresso;
        report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
        f();
        report::setPreviewHook({});
        return impresso;
    }
};

// Records the orders it tracks; `falha` makes the web-shop tracking of that order fail.
struct RastreiosGravados : RastreiosRecebimento {
    QList<int> ecommerces, integradores;
    int falha = 0;
    bool ecommerceAtivo(int) override { return true; }
    int ocorrenciaTracking(int) override { return 1; }
    void ecommerce(int, int order) override
    {
        if (order == falha)
            throw Error(u"sem conexão"_s);
        ecommerces << order;
    }
    void integrador(int, int order) override { integradores << order; }
};

void chegada(TfrmRecRomaneio &w)
{
    w.dbeDatHorChg->setText(u"30/12/2026 18:00"_s);
    w.dbeKMFim->setText(u"1800"_s);
}

TEST(TfrmRecRomaneio, ShowsTheCompanysLatestLoadAndNeverAnotherCompanys)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 2, 'JOSE')"_s);
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
              " (1, 1, 'BAU', 'ABC1D23')"_s);
    f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'ROTA NORTE')"_s);
    f.db.exec(u"UPDATE LG_ROMANEIO SET COD_VEI = 1, COD_MOT = 2, ITNCOD = 3"_s);
    auto w = f.janela();
    EXPECT_EQ(w->dbeNum->text(), u"9"_s);
    EXPECT_EQ(w->dbeVeiculo->currentText(), u"BAU"_s);
    EXPECT_EQ(w->dbePlaca->text(), u"ABC1D23"_s);
    EXPECT_EQ(w->dbeMotorista->currentText(), u"JOSE"_s);
    EXPECT_EQ(w->edtItnDes->text(), u"ROTA NORTE"_s);
    EXPECT_EQ(w->dbgItens->rowCount(), 4);
    EXPECT_EQ(w->fronteira(), 4);
    EXPECT_TRUE(w->Alterar->isEnabled());
    EXPECT_FALSE(w->Salvar->isEnabled());
    EXPECT_FALSE(w->btnRecLote->isEnabled());
    for (int pagina = 0; pagina < w->pgcRec->count(); ++pagina) {
        w->pgcRec->setCurrentIndex(pagina);
        tarvo::testing::expectFitsClerkScreens(w.get(), u"frmRecRomaneio-%1"_s.arg(pagina));
    }
    w->pgcRec->setCurrentIndex(0);
    w->InstSelectRecRoma(u"30"_s);
    EXPECT_TRUE(w->dbeNum->text().isEmpty());
    EXPECT_EQ(w->dbgItens->rowCount(), 0);
}

TEST(TfrmRecRomaneio, AlterationWaitsForTheManifestToBeClosedAndRefusesASettledLoad)
{
    const struct {
        const char *situacao;
        int mdfeSituacao;
        const char16_t *mensagem;
    } casos[] = {
        {"1", 6,
         u"MDFe vinculado ao romaneio deve ser encerrado no SEFAZ para efetuar o"
         " recebimento!"},
        {"1", 8, nullptr},
        {"3", 0, u"Romaneio baixado pelo processo automático"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mdfeSituacao);
        Fixture f;
        f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = ?, MDFE_NUM = 15, MDFE_SITUACAO = ?"
                  " WHERE ROMID = 9"_s,
                  {QString::fromLatin1(c.situacao), c.mdfeSituacao});
        auto w = f.janela();
        w->AlterarExecute();
        if (c.mensagem) {
            EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
            EXPECT_FALSE(w->alterando());
            EXPECT_FALSE(w->btnIncluir->isEnabled());
            EXPECT_FALSE(w->btnRecLote->isEnabled());
        } else {
            EXPECT_TRUE(f.boxes.empty());
            EXPECT_TRUE(w->alterando());
            EXPECT_TRUE(w->btnRecLote->isEnabled());
            EXPECT_FALSE(w->dbeDatHorChg->text().isEmpty()); // the arrival starts now
        }
    }
}

TEST(TfrmRecRomaneio, TheSaveChecksTheArrivalAndTheOccurrencesThenClosesTheLoad)
{
    Fixture f;
    auto w = f.janela();
    w->AlterarExecute();
    w->dbeKMFim->clear();
    EXPECT_FALSE(w->SalvarExecute());
    EXPECT_EQ(f.boxes.last().text, u"Informe a Kilometragem da Chegada"_s);
    chegada(*w);
    f.db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = 1 WHERE COD_PED <> 12"_s);
    EXPECT_FALSE(w->SalvarExecute());
    EXPECT_EQ(f.boxes.last().text, u"Existem pedidos não conferidos"_s);
    EXPECT_EQ(f.situacao(), u"1"_s);

    f.todasConferidas();
    auto *gravados = new RastreiosGravados;
    w->CriaRastreios = [gravados](int, int) {
        return std::unique_ptr<RastreiosRecebimento>(gravados);
    };
    w->dbeObsEnt->setText(u"tudo entregue"_s);
    ASSERT_TRUE(w->SalvarExecute());
    // Titles 10 to 12 have no boleto: settled by hand later.
    EXPECT_EQ(f.situacao(), u"2"_s);
    EXPECT_EQ(f.scalar(u"SELECT KMFIM FROM LG_ROMANEIO WHERE ROMID = 9"_s).toInt(), 1800);
    EXPECT_EQ(
        f.scalar(u"SELECT USUA_INCALT FROM LG_ROMANEIO WHERE ROMID = 9"_s).toString().trimmed(),
        u"ANA"_s);
    EXPECT_EQ(f.scalar(u"SELECT OBSENT FROM LG_ROMANEIO WHERE ROMID = 9"_s).toString().trimmed(),
              u"TUDO ENTREGUE"_s);
    EXPECT_FALSE(w->alterando());
    EXPECT_TRUE(w->Alterar->isEnabled());
    EXPECT_EQ(w->dbgItens->item(0, 6)->text(), u"ENTREGUE"_s);
}

// Vehicle and driver are lookups of the company's register, chosen while altering and saved
// with the arrival; the plate follows the vehicle.
TEST(TfrmRecRomaneio, VehicleAndDriverAreChosenWhileAlteringAndSaved)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 2, 'JOSE'),"
              " (1, 3, 'MARIA'), (2, 4, 'OUTRA EMPRESA')"_s);
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
              " (1, 1, 'BAU', 'ABC1D23'), (1, 5, 'TOCO', 'XYZ9K87')"_s);
    f.db.exec(u"UPDATE LG_ROMANEIO SET COD_VEI = 1, COD_MOT = 2"_s);
    auto w = f.janela();
    EXPECT_FALSE(w->dbeVeiculo->isEnabled());
    EXPECT_EQ(w->dbeMotorista->count(), 3); // the empty entry and the company's two
    w->AlterarExecute();
    ASSERT_TRUE(w->dbeVeiculo->isEnabled());
    w->dbeVeiculo->setCurrentIndex(w->dbeVeiculo->findData(5));
    EXPECT_EQ(w->dbePlaca->text(), u"XYZ9K87"_s);
    w->dbeMotorista->setCurrentIndex(w->dbeMotorista->findData(3));
    chegada(*w);
    f.todasConferidas();
    ASSERT_TRUE(w->SalvarExecute()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.scalar(u"SELECT COD_VEI FROM LG_ROMANEIO WHERE ROMID = 9"_s).toInt(), 5);
    EXPECT_EQ(f.scalar(u"SELECT COD_MOT FROM LG_ROMANEIO WHERE ROMID = 9"_s).toInt(), 3);
    EXPECT_EQ(w->dbeMotorista->currentText(), u"MARIA"_s);
    EXPECT_FALSE(w->dbeMotorista->isEnabled());
}

TEST(TfrmRecRomaneio, AllTitlesWithBoletosCloseTheLoadSettledAndAFailedTrackingKeepsTheEdit)
{
    Fixture f;
    f.todasConferidas();
    f.db.exec(u"UPDATE CR_TITULO SET BOLETO = 'S'"_s);
    auto w = f.janela();
    w->AlterarExecute();
    chegada(*w);
    auto *falha = new RastreiosGravados;
    falha->falha = 50;
    w->CriaRastreios = [falha](int, int) { return std::unique_ptr<RastreiosRecebimento>(falha); };
    EXPECT_FALSE(w->SalvarExecute());
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Ocorreu um erro ao realizar o armazenamento de"
                                               " Tracking do Pedido!"_s));
    EXPECT_TRUE(w->alterando());
    EXPECT_EQ(f.situacao(), u"1"_s);
    w->CriaRastreios = {};
    ASSERT_TRUE(w->SalvarExecute());
    EXPECT_EQ(f.situacao(), u"3"_s);
}

TEST(TfrmRecRomaneio, ALoadSettledAutomaticallyWhileBeingReceivedIsNotWritten)
{
    Fixture f;
    f.todasConferidas();
    auto w = f.janela();
    w->AlterarExecute();
    chegada(*w);
    // The automatic settlement closes the load meanwhile, at another workstation.
    {
        std::unique_ptr<db::Database> outra = f.t.openAnother(u"baixa automatica"_s);
        outra->exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '3' WHERE COD_EMP = 1 AND ROMID = 9"_s);
    }
    EXPECT_FALSE(w->SalvarExecute());
    EXPECT_EQ(f.boxes.last().text, u"Romaneio baixado pelo processo automático"_s);
    EXPECT_FALSE(w->alterando());
    EXPECT_FALSE(w->btnIncluir->isEnabled());
    EXPECT_TRUE(f.scalar(u"SELECT KMFIM FROM LG_ROMANEIO WHERE ROMID = 9"_s).isNull());
}

TEST(TfrmRecRomaneio, OnlyADocumentAddedDuringTheReceiptIsRemoved)
{
    Fixture f;
    auto w = f.janela();
    w->AlterarExecute();
    w->dbgItens->setCurrentCell(0, 0);
    w->actExcluirExecute();
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Não possível excluir este registro porque foi"
                                               " cadastrado na composição do Romaneio"_s));
    // A title collected on the way, after the composition's four documents.
    f.titulo(13, 20, 5);
    w->ConsultaItensRecRomaneio(u"9"_s);
    ASSERT_EQ(w->dbgItens->rowCount(), 5);
    w->dbgItens->setCurrentCell(4, 0);
    w->actExcluirExecute();
    EXPECT_EQ(w->dbgItens->rowCount(), 4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_PED = 13"_s), 0);
    EXPECT_EQ(f.scalar(u"SELECT QTDENT FROM LG_ROMANEIO WHERE ROMID = 9"_s).toInt(), 4);
    EXPECT_EQ(w->dbeQtdEnt->text(), u"4"_s);
}

TEST(TfrmRecRomaneio, SequenceButtonsSwapNeighboursAndStopAtTheEnds)
{
    Fixture f;
    auto w = f.janela();
    w->AlterarExecute();
    w->dbgItens->setCurrentCell(0, 0);
    w->btnCimaUmClick();
    EXPECT_EQ(w->itens().first().documento.codPed, 10);
    w->btnBaixoUmClick();
    EXPECT_EQ(w->itens().at(0).documento.codPed, 11);
    EXPECT_EQ(w->itens().at(1).documento.codPed, 10);
    EXPECT_EQ(w->dbgItens->currentRow(), 1);
}

TEST(TfrmRecRomaneio, TheDocumentButtonsOpenTheirDialogsOnTheShownLoad)
{
    Fixture f;
    auto w = f.janela();
    w->AlterarExecute();
    QStringList abertos;
    defineExecucaoModalCompo([&abertos, &f](QDialog &d) {
        abertos << d.objectName();
        // A document collected on the way, as the items dialog writes it.
        if (qobject_cast<sales::TfrmRecRomaItens *>(&d))
            f.titulo(13, 20, 5);
        return int(QDialog::Rejected);
    });
    w->btnIncluir->click();
    w->btnAlterar->click();
    w->btnRecLote->click();
    EXPECT_EQ(abertos,
              (QStringList{u"frmRecRomaItens"_s, u"frmEventoRoma"_s, u"frmRecLoteRoma"_s}));
    EXPECT_EQ(w->dbgItens->rowCount(), 5);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();

    // The collective occurrence stands beside the window and reloads its list.
    w->btnOcorrencias->click();
    auto *coletiva = w->findChild<TfrmOcorrColetivaLg *>();
    ASSERT_NE(coletiva, nullptr);
    coletiva->dblOcorrencia->setCurrentIndex(coletiva->dblOcorrencia->findData(1));
    EXPECT_TRUE(coletiva->btnSalvarClick());
    EXPECT_EQ(w->dbgItens->item(4, 6)->text(), u"ENTREGUE"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_ORM IS NULL"_s), 0);
}

TEST(TfrmRecRomaneio, SheetsNeedACheckedLoadAndTheMapAlwaysPrints)
{
    Fixture f;
    auto w = f.janela();
    EXPECT_TRUE(Fixture::imprime([&] { w->btnFicha->click(); }).pages.empty());
    EXPECT_EQ(f.boxes.last().text,
              u"O Romaneio tem que estar conferido para impressão da ficha financeira"_s);
    f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = '2' WHERE ROMID = 9"_s);
    w->InstSelectRecRoma(u"9"_s);
    EXPECT_TRUE(Fixture::imprime([&] { w->btnFichaAnalitica->click(); }).pages.empty());
    EXPECT_EQ(f.boxes.last().text, u"Não há pedido recebido por este romaneio"_s);
    const report::Document mapa = Fixture::imprime([&] { w->btnMapa->click(); });
    ASSERT_FALSE(mapa.pages.empty());
    const QString texto = report::dumpPages(mapa);
    EXPECT_TRUE(texto.contains(u"Mapa para Recebimento"_s));
    EXPECT_TRUE(texto.contains(u"ANA PAULA"_s));
    EXPECT_TRUE(texto.contains(u"Resumo por Condição de Pagamento"_s));
    EXPECT_FALSE(texto.contains(u"Total Recebido por Forma de Recebimento"_s));
}

TEST(TfrmRecRomaneio, TheTitlesWindowShowsTheLoadWithoutItsToolbar)
{
    Fixture f;
    TfrmRecRomaneio w(f.db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "InstSelectRecRoma", Q_ARG(QString, u"9"_s)));
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "MostraRomaneio", Q_ARG(int, 9)));
    w.show();
    EXPECT_EQ(w.dbeNum->text(), u"9"_s);
    EXPECT_FALSE(w.tlbRec->isEnabled());
    w.AlterarExecute();
    EXPECT_FALSE(w.alterando());
}

// The sales routines behind the receipt: the web shop's tracking for the documents with its
// occurrence, the integrator's for a delivered order whose integrator asks for it.
TEST(RastreiosRecebimentoVendas, TracksTheDeliveredOrdersThroughTheSalesRoutines)
{
    Fixture f;
    f.todasConferidas();
    f.db.exec(u"INSERT INTO INFRACOMMERCE_PARAM_UNILEVER (COD_EMP, INTEGRACAO_ATIVA,"
              " TRACK_COD_OCO_ROMA) VALUES (1, 'S', 1)"_s);
    f.db.exec(u"INSERT INTO INFRACOMMERCE_PEDIDO (COD_EMP, COD_PED, TIPO_PGTO, STATUSPGTO)"
              " VALUES (1, 50, 'CARTAO', 'AP')"_s);
    f.db.exec(u"INSERT INTO INTEGRADORES_PEDIDO_TRCK (COD_EMP, COD_PED, COD_INTEGRADOR,"
              " SOLICITA_TRCK) VALUES (1, 50, 7, 'S')"_s);
    auto w = f.janela();
    w->AlterarExecute();
    chegada(*w);
    ASSERT_TRUE(w->SalvarExecute());
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO_TRACKING WHERE COD_EMP = 1"
                      " AND COD_PED = 50 AND COD_TRACKING = 4"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM INTEGRADORES_TRCK WHERE COD_EMP = 1 AND COD_PED = 50"
                      " AND COD_INTEGRADOR = 7 AND COD_TRACKING = 4"_s),
              1);
}

TEST(RastreiosRecebimentoVendas, AnOrderWithoutIntegratorRequestGetsNoIntegratorTracking)
{
    Fixture f;
    f.todasConferidas();
    RastreiosRecebimentoVendas r(f.db);
    r.Prepara(1, 9);
    EXPECT_FALSE(r.ecommerceAtivo(1));
    r.integrador(1, 50);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM INTEGRADORES_TRCK"_s), 0);
    EXPECT_TRUE(f.boxes.empty());
}

} // namespace
