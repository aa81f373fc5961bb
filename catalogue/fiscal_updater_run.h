#pragma once

// The fiscal updater's run: writes the work rows' tax data onto every row of the product list
// through the server routines below, all in one transaction together with the run's log (a
// header per run in CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG and an item per product row or line
// written in CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG). The first failure rolls everything back,
// the header included.
//
// The log id is the reserved next code of the header table, so two runs at once never share it.
// A failing item write stops the run like any other step: a log that misses items after
// "Operação efetuada com sucesso!" would defeat the audit. For the update operation the log's
// new values are the ones actually written: the step-2 value where it was filled, else the row's
// own previous value.
//
// The routines run their statements prepared once per run (they are called once per product
// row, tens of thousands of times on a large catalogue), and the run's log items are written in
// multi-row inserts, the last of them just before the commit.

#include "catalogue/fiscal_updater_types.h"

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

// A product's fiscal-line write as the three write routines take it: the key, the model (copy
// and update: 1 the detailed one, written on the line with that UF and CFOP; 0 the product's own
// tax columns) and the tax values in colunasTributosLinhaFiscal()'s order, null where the
// operation passes none. The values go to their columns as they are, so they stay variants; the
// CEST, the product's own, is written by the update only.
struct PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Args {
    int PCOD_EMP = 0;
    int PCOD_PROD = 0;
    QString PUF;
    QString PCFOP;
    int PTIPO_INF_FISC = 0;
    QVariantList tributos;
    bool PSUBSTITUI = false; // the insert writes over a line with that UF and CFOP
};
using PRC_ERP_COPIA_LINHA_FISCAL_PRODUTOS_Args = PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Args;
using PRC_ERP_ATUALIZA_LINHA_FISCAL_PRODUTOS_Args = PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Args;

// The line, unless one with that UF and CFOP exists (or over it when asked): PINSERIU "S" when
// written, else "N".
struct PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Result {
    QString PINSERIU;
};
PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Result
PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS(db::Database &db,
                                     const PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Args &args);
// The values onto the line (detailed model) or the product's columns: PINSERT 1 when a row was
// written.
struct PRC_ERP_COPIA_LINHA_FISCAL_PRODUTOS_Result {
    int PINSERT = 0;
};
PRC_ERP_COPIA_LINHA_FISCAL_PRODUTOS_Result
PRC_ERP_COPIA_LINHA_FISCAL_PRODUTOS(db::Database &db,
                                    const PRC_ERP_COPIA_LINHA_FISCAL_PRODUTOS_Args &args);
// As the copy, and the product's CEST when it changed; two statements, so inside the caller's
// transaction.
void PRC_ERP_ATUALIZA_LINHA_FISCAL_PRODUTOS(db::Database &db,
                                            const PRC_ERP_ATUALIZA_LINHA_FISCAL_PRODUTOS_Args &args);

// The run's log header, stamped with the server's date and time.
struct PRC_ERP_INSERE_CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG_Args {
    int PCOD_EMP = 0;
    int PID = 0;
    QString PUSUARIO;
    QString POPCAO;
    QString PPASSO3_FILTRO1;
    QString PPASSO3_FILTRO2;
};
void PRC_ERP_INSERE_CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG(
    db::Database &db, const PRC_ERP_INSERE_CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG_Args &args);
// One log item, its values in colunasItemLogAtualizador()'s order (a list of another length is
// refused).
void PRC_ERP_INSERE_CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG(db::Database &db,
                                                              const QVariantList &valores);

// The tax columns of a fiscal-line write, and the log item's columns, in the order of their values.
QStringList colunasTributosLinhaFiscal();
QStringList colunasItemLogAtualizador();

// Nothing left to register; its calls go with the last registered routine.
inline void registerFiscalUpdaterRoutines() {}

// The texts of PASSO3_FILTRO1 and PASSO3_FILTRO2, trimmed.
QString MontaResumoFiltro(const AtualizacaoFiscal &dados);
QString MontaResumoDados(const AtualizacaoFiscal &dados);

// A number as the summaries write it: decimal comma, no grouping, no trailing zeros.
QString textoValorResumo(const QVariant &valor);

// Progress of the run: the maximum once, then the row number before each row.
struct ProgressoAtualizacao {
    std::function<void(int)> maximo;
    std::function<void(int)> posicao;
};

// The run proper (steps 5 to 9 without the closing message): throws tarvo::Error carrying the
// step's message ("Erro ao … Msg.Original: …") after rolling back. Returns the log id.
int ExecutaAtualizacaoFiscal(db::Database &db, const AtualizacaoFiscal &dados, int empresa,
                             const QString &usuario, const ProgressoAtualizacao &progresso = {});

enum class ResultadoAtualizacao {
    PassosPendentes, // guard shown; the window shows step 2
    Cancelada,       // the question was answered No
    SemDados,        // no product list or no work rows (message shown)
    Falhou,          // rolled back (failed or cancelled), message shown; the window keeps
                     // its data
    Concluida,       // committed, "Operação efetuada com sucesso!" shown; the window resets
};

// The action "Salvar": the step guard (`passosConcluidos`: all three step flags passed), the
// question, the empty-data checks, the run (through jobs::runJob, a cancel between products
// rolling it back) and its messages. The caller posts a work row still being edited before
// calling, and on Concluida runs its reset (LimpaOperacao) and shows step 1.
ResultadoAtualizacao EfetivaAtualizacaoFiscal(db::Database &db, const AtualizacaoFiscal &dados,
                                              bool passosConcluidos, int empresa,
                                              const QString &usuario,
                                              const ProgressoAtualizacao &progresso = {});

// --- Reading the log (the audit window).

enum class OpcaoPesquisaLog { Id, Data, Usuario, Operacao };

struct PesquisaLogAtualizacao {
    OpcaoPesquisaLog opcao = OpcaoPesquisaLog::Id;
    QString texto;              // "ID" and "Usuário"; empty: no filter
    bool porSemelhanca = true;  // containment instead of equality
    bool todos = false;         // "Todos os registros": no filter, the option's order
    QDate de, ate;              // "Data": both days included; one alone: that day
    QString operacao;           // "Operação": the caption; empty ("Todas"): no filter
};

// The entries of the company (ID, DATA, USUARIO, OPCAO, PASSO3_FILTRO1, PASSO3_FILTRO2), in the
// order of the option. Other companies' runs are never listed.
db::RowSet PesquisaLogAtualizacaoFiscal(db::Database &db, int empresa,
                                        const PesquisaLogAtualizacao &pesquisa);

// Every column of the entry's items (COD_PROD, DESCRICAO_PROD, the previous values, the new
// values), by product.
db::RowSet ItensLogAtualizacaoFiscal(db::Database &db, int empresa, int id);

// The item columns in the audit list's order, with their titles; the previous-value columns
// first. `anterior` marks them.
struct ColunaItemLog {
    QString coluna;
    QString titulo;
    bool anterior;
    bool decimal;
};
const QList<ColunaItemLog> &colunasAuditoriaItens();

} // namespace tarvo::catalogue
