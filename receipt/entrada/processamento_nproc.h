#pragma once

// Processing unprocessed entries into stock ("Processar" of the incoming NF-e window's side
// panel and "Salvar" of the unprocessed entries window): per entry, whole or not at all (in its
// own transaction, or under its savepoint in a run's shared one: LoteProcessamento), the
// supplier and date change the clerk chose, the products' purchase values, the stock entry
// (SP_ERP_INTCE_MOVIM_NPROC), the average taxes, the linked purchase orders closed, the batches
// registered and the payable or receivable written. A failing step rolls the whole entry back
// and the run goes on with the next one.
//
// Nothing here asks or shows while a transaction is open: the change question and its window
// come before the entry's transaction (the answer is applied inside it), and every message of
// an entry is shown after its commit or rollback. The purchase-value step runs under a savepoint,
// so a failure there is told and never aborts the entry's transaction on PostgreSQL.

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace tarvo {
class MensagensAdiadas;
}

namespace tarvo::db {
class Database;
class Transaction;
}

namespace tarvo::stock {
class TotaisAdiados;
}

namespace tarvo::app {
class CodigosEmpresaRetidos;
}

namespace tarvo::receipt {
class MarcasItensAdiadas;
class ProdutosLidosNoLote;
class LeiturasDoLote;

// One entry as the lists hold it (cdsNaoProcessadas; the window's lower grid).
struct LancamentoNaoProcessado {
    int COD_EMP = 0;
    int COD_DIV = 0;
    int LANC = 0;
    int DOC = 0;
    QDate DATA;
    QDate DT_SAIDA;
    int COD_DEST = 0; // the entry's COD_FORN: supplier or customer
    int CPG = 0;
    int ORIGEM = 3;
    QString CFOP;
    QString FINANCEIRO_CR;
    QString NOME_DEST;
    double VALOR = 0;
    bool selecionado = false; // SELECIONA "S"
};

// "1" (or "2" when CPG is 99), then company, branch and LANC run together: 1, 2, 345 with CPG
// 30 give "112345". The partner warehouse builds the same id, so different entries may share
// one (1/12/3 and 11/1/23).
QString IdIntegracaoWMS(const LancamentoNaoProcessado &l);

// True unless TPARAMETROS.PROC_NF_ENTRADA_WMS is "S" and the partner has not released the entry
// (LG_PARCEIROS_WMS_ENTRADA); then false with the refusal in `mensagem` (not shown).
bool LiberadoWMS(db::Database &db, const LancamentoNaoProcessado &l, QString &mensagem);

// The supplier and receipt date the change window took (TfrmAlteraFornecLancNProc).
struct AlteracaoLancamento {
    int codForn = 0; // 0: the supplier stays
    QDate data;
};

// Writes the change into CE_MOVIM_NPROC (company, DOC and LANC) in the caller's transaction; a
// new supplier takes the entry's title and instalments with it.
void AplicaAlteracaoLancamento(db::Database &db, int company, int lanc, int doc,
                               const AlteracaoLancamento &alteracao);

// Where the entry is processed: the two windows differ in a few messages and steps.
enum class OrigemProcessamento { NFeEntrada, LancNProc };

// The window's routine in the rights catalogue (system "Estoques", menu 2): 3 "NFe Entrada",
// 4 "Não Processados".
int ItemMenuProcessamento(OrigemProcessamento origem);

struct ResultadoProcessamento {
    bool processado = false;
    int lancEstoque = 0;     // the posted CE_MOVIM LANC
    QStringList avisos;      // the purchase-value step's messages (error kind), shown after
    QString erro;            // the step's failure (error kind), shown after the rollback
    bool encerraExecucao = false; // the return order failed: the run stops after this entry
};

// Steps 2.3 to 2.12 for one entry (2.11: the sales return order, pedido_devolucao_venda.h), in one
// transaction begun here (or joining the caller's). Nothing is shown. The user's right to process
// is checked again first.
ResultadoProcessamento ProcessaLancamentoNProc(db::Database &db, const LancamentoNaoProcessado &l,
                                               const std::optional<AlteracaoLancamento> &alteracao,
                                               OrigemProcessamento origem);

// A run of entries posted one after another, as the windows' loops post them. Where a write
// transaction holds the whole database anyway (SQLite: one writer at a time, no row locks), the
// entries share one transaction, each under its own savepoint: a failed entry goes back to it and
// leaves no trace, and the others go on. The shared transaction is committed every
// kEntradasPorTransacao entries or kMsPorTransacao milliseconds (`msPorTransacao`), at a failed
// entry and at conclui(), so a long run keeps its progress and a crash takes back only entries not
// yet committed, which stay unprocessed with nothing of them posted. Elsewhere (PostgreSQL) each entry
// keeps its own transaction, its row locks held for it alone.
//
// While the shared transaction is open the run's boxes (the caller's too) are kept and shown in
// their order once it is committed; questions are not kept, so the caller calls conclui() before
// asking anything. A commit that fails tells, per entry it held, "Erro ao salvar dados do
// documento nº …", as an entry's own commit does. The shared transaction holds the products'
// stock totals (stock::TotaisAdiados) and writes them just before it commits: a product moved by
// many entries has its wide row rewritten once; a failed entry's changes go with its savepoint.
// It also keeps what it read of the products its entries' items name (ProdutosLidosNoLote), and
// the reads of what no entry's step writes (LeiturasDoLote). The posted entries' numbers follow
// the transaction's first (app::CodigosEmpresaRetidos): their counter is written at that draw and
// once more before the commit, a failed entry's number given back.
class LoteProcessamento {
public:
    static constexpr int kEntradasPorTransacao = 100;
    static constexpr qint64 kMsPorTransacao = 200;

    explicit LoteProcessamento(db::Database &db, qint64 msPorTransacao = kMsPorTransacao);
    ~LoteProcessamento(); // conclui()
    LoteProcessamento(const LoteProcessamento &) = delete;
    LoteProcessamento &operator=(const LoteProcessamento &) = delete;

    // ProcessaLancamentoNProc inside the run; `processado` means posted in the open transaction
    // when one is shared.
    ResultadoProcessamento processa(const LancamentoNaoProcessado &l,
                                    const std::optional<AlteracaoLancamento> &alteracao,
                                    OrigemProcessamento origem);
    // Commits the shared transaction, if one is open, and shows the boxes kept meanwhile.
    void conclui();

private:
    db::Database &db_;
    bool compartilha_ = false;
    std::unique_ptr<db::Transaction> tx_;
    std::unique_ptr<stock::TotaisAdiados> totais_;
    std::unique_ptr<MarcasItensAdiadas> marcas_;
    std::unique_ptr<app::CodigosEmpresaRetidos> lancamentos_;
    std::unique_ptr<ProdutosLidosNoLote> produtos_;
    std::unique_ptr<LeiturasDoLote> leituras_;
    std::unique_ptr<MensagensAdiadas> adiadas_;
    QList<int> documentos_; // DOC of each entry posted in the open transaction
    QElapsedTimer aberta_;
    qint64 msPorTransacao_;
};

// Before the entry's transaction: whether to change its supplier and date, and to what (the
// window asks the question and shows the change window). Empty: no change.
using PerguntaAlteracao =
    std::function<std::optional<AlteracaoLancamento>(const LancamentoNaoProcessado &)>;

// How a run ended, for the window to refresh.
enum class FimProcessamento {
    ListaVazia,     // "Não há lançamentos a serem processados!"
    Conferencia,    // an entry awaits its conference: nothing processed
    NenhumMarcado,  // "Selecione o(s) documento(s) que deseja processar!"
    PeriodoFechado, // stopped at an entry of a closed month; earlier ones stay processed
    Interrompido,   // an entry's return order failed: later entries stay unprocessed
    Concluido       // "Processo finalizado!"
};

// "Processar" of the incoming NF-e window over the list; messages shown between entries.
FimProcessamento ProcessaNaoProcessadas(db::Database &db, QList<LancamentoNaoProcessado> &lista,
                                        const PerguntaAlteracao &pergunta);

} // namespace tarvo::receipt
