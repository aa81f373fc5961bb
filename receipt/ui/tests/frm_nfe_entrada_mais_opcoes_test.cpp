// The incoming NF-e window's side panel: the unprocessed entries of the branch and period, a
// tick refused for a pending conference, processing and reversing the ticked entries, and the
// drafts saved from the window, recovered and deleted.

#include "receipt/ui/frm_nfe_entrada.h"

#include "receipt/tests/processamento_nproc_fixture.h"

#include "framework/db/server_clock.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDockWidget>
#include <QLineEdit>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct PainelMaisOpcoes {
    MundoProcessamento m;
    TfrmNFeEntrada *janela = nullptr;

    PainelMaisOpcoes()
    {
        EntradaNProc primeira;
        m.grava(primeira);
        EntradaNProc segunda;
        segunda.lanc = 346;
        segunda.doc = 9002;
        m.grava(segunda);
        EntradaNProc outraFilial;
        outraFilial.lanc = 347;
        outraFilial.doc = 9003;
        outraFilial.branch = 2;
        m.grava(outraFilial);
        EntradaNProc edi;
        edi.lanc = 348;
        edi.doc = 9004;
        edi.origem = 0;
        m.grava(edi);
        janela = new TfrmNFeEntrada(m.db());
        janela->show();
        janela->wwdtpIni->setDate(QDate(2026, 12, 1));
        janela->wwdtpFim->setDate(QDate(2026, 12, 31));
        janela->actPesquisarMaisDados->trigger();
    }
    ~PainelMaisOpcoes() { delete janela; }
    PainelMaisOpcoes(const PainelMaisOpcoes &) = delete;
    PainelMaisOpcoes &operator=(const PainelMaisOpcoes &) = delete;

    QList<int> documentos()
    {
        QList<int> docs;
        for (const LancamentoNaoProcessado &l : janela->naoProcessadas())
            docs << l.DOC;
        return docs;
    }
};

} // namespace

TEST(PainelMaisOpcoes, ListsTheBranchsNFeEntriesAndProcessesTheTickedOnes)
{
    PainelMaisOpcoes p;
    TfrmNFeEntrada &w = *p.janela;
    // Other branches, other origins and processed entries never show.
    EXPECT_EQ(p.documentos(), (QList<int>{9001, 9002}));
    EXPECT_EQ(w.wwdbgrdNaoProcessadas->model()->headerData(3, Qt::Horizontal).toString(),
              u"Fornecedor/Cliente"_s);
    // The first entry's items under the list, with their products' descriptions.
    QAbstractItemModel *itens = w.wwdbgrdItensNaoProcessadas->model();
    ASSERT_EQ(itens->rowCount(), 2);
    EXPECT_EQ(itens->index(1, 2).data().toString(), u"FEIJAO CARIOCA 1KG"_s);
    EXPECT_EQ(itens->headerData(1, Qt::Horizontal).toString(), u"Cód Prod"_s);

    // Nothing ticked.
    w.actProcessar->trigger();
    EXPECT_EQ(p.m.caixas.texts().last(), u"Selecione o(s) documento(s) que deseja processar!"_s);

    // An entry awaiting its conference cannot be ticked.
    p.m.exec("UPDATE CE_MOVIM_NPROC SET DOC_EXIGE_CONFERENCIA = 'S', STATUS_CONFERENCIA = 1"
             " WHERE LANC = 346");
    w.MarcaNaoProcessada(1, true);
    EXPECT_FALSE(w.naoProcessadas().at(1).selecionado);
    w.MarcaNaoProcessada(0, true);
    ASSERT_TRUE(w.naoProcessadas().at(0).selecionado);

    p.m.caixas.answerNo(); // no change of supplier and date
    w.actProcessar->trigger();
    EXPECT_EQ(p.m.caixas.texts().last(), u"Processo finalizado!"_s)
        << p.m.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(p.documentos(), (QList<int>{9002}));
    EXPECT_EQ(p.m.valor("SELECT COUNT(*) FROM CE_MOVIM").toInt(), 1);

    // "Selecionar todas" ticks the pending one too; "Processar" then refuses the whole run.
    w.chkSelecTodas->click();
    EXPECT_TRUE(w.naoProcessadas().at(0).selecionado);
    w.actProcessar->trigger();
    EXPECT_TRUE(p.m.caixas.texts().last().endsWith(u"\r\n - Documento 9002"_s));
    EXPECT_EQ(p.m.valor("SELECT COUNT(*) FROM CE_MOVIM").toInt(), 1);

    // Reversing it.
    p.m.caixas.answerYes();
    w.actEstornar->trigger();
    EXPECT_EQ(p.m.caixas.texts().last(), u"Documento(s) removido(s) com sucesso!"_s);
    EXPECT_TRUE(p.documentos().isEmpty());
    EXPECT_FALSE(w.wwdbgrdNaoProcessadas->isEnabled());
    EXPECT_EQ(w.wwdbgrdItensNaoProcessadas->model()->rowCount(), 0);
}

// The save writes the entry's date alone: the panel's period of that one day lists it.
TEST(PainelMaisOpcoes, ListsAnEntryOfThePeriodsOnlyDay)
{
    PainelMaisOpcoes p;
    TfrmNFeEntrada &w = *p.janela;
    p.m.exec("UPDATE CE_MOVIM_NPROC SET DATA = ?", {QDate(2026, 12, 10)});
    w.wwdtpIni->setDate(QDate(2026, 12, 10));
    w.wwdtpFim->setDate(QDate(2026, 12, 10));
    w.actPesquisarMaisDados->trigger();
    EXPECT_EQ(p.documentos(), (QList<int>{9001, 9002}));
    EXPECT_EQ(w.wwdbgrdNaoProcessadas->model()->rowCount(), 2);
}

TEST(PainelMaisOpcoes, ADraftSavedFromTheWindowIsRecoveredAndDeleted)
{
    PainelMaisOpcoes p;
    TfrmNFeEntrada &w = *p.janela;
    p.m.poeNaPasta(u"nota.xml"_s, p.m.documento(u"compra.xml"_s));
    NFeEntrada &r = w.recebimento();
    r.RecarregaArquivos();
    r.SelecionaArquivoDaLista(u"nota.xml"_s);
    r.EscolheCFOP(u"1102"_s);
    w.MostraRecebimento();
    const int nf = r.cdsdtsXMLEntrada->NF;
    p.m.caixas.answerYes();
    w.actSalvarRascunho->trigger();
    EXPECT_TRUE(p.m.caixas.texts().last().startsWith(u"Rascunho salvo com sucesso!"_s))
        << p.m.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(r.cdsdtsXMLEntrada);

    // The draft is dated by the branch's day on its state's clock, not the machine's.
    const QDate dia = db::DataHoraFiscal(p.m.db(), 1, 1).date();
    w.wwdtpIni->setDate(dia);
    w.wwdtpFim->setDate(dia);
    w.actPesquisarMaisDados->trigger();
    ASSERT_EQ(w.rascunhos().size(), 1);
    EXPECT_EQ(w.wwdbgrdRascunhos->model()->index(0, 0).data().toString(), QString::number(nf));
    EXPECT_EQ(w.wwdbgrdItensRascunho->model()->rowCount(),
              p.m.valor("SELECT COUNT(*) FROM CE_MOVIM_ITEM_RASCUNHO").toInt());
    EXPECT_GT(w.wwdbgrdItensRascunho->model()->rowCount(), 0);

    p.m.caixas.answerYes();
    w.actRecuperar->trigger();
    ASSERT_TRUE(r.cdsdtsXMLEntrada);
    EXPECT_EQ(r.cdsdtsXMLEntrada->NF, nf);
    EXPECT_EQ(w.dbeNF->text(), QString::number(nf));
    EXPECT_EQ(r.RecuperandoRascunho, 1);

    p.m.caixas.answerYes();
    w.actExcluirRascunho->trigger();
    EXPECT_TRUE(w.rascunhos().isEmpty());
    EXPECT_EQ(p.m.valor("SELECT COUNT(*) FROM CE_MOVIM_ITEM_RASCUNHO").toInt(), 0);
}
