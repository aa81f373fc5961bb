#pragma once

// The minimum and maximum stock update: its checks, the server routine
// PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX that recomputes one product, and the pass over the chosen
// products, one routine call (and one commit) per product, so a pass stopped by an error can
// simply be run again.

#include "framework/app/job_runner.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: every branch of the company
    int PCOD_PROD = 0;
    QString PPROC_EST_MIN; // 'S': the minimum is recomputed
    QString PPROC_EST_MAX; // 'S': the maximum is recomputed
    int PDIAS_EST_MIN = 0;
    int PDIAS_EST_MAX = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PZERA_EST;  // 'S': without exits the figures become 0, else they are left
    QString PTRUNC_VAL; // 'S': the fractions are dropped
};

// The product's exits (negative physical changes of CE_MOVIMENTO_ESTOQUE) dated in the period,
// per branch, divided by the period's days (at least one) are its daily movement; the minimum is
// that times the minimum's days, the maximum that times the maximum's days, written to the
// branch's CE_PRODUTOS_FILIAL row (created when missing).
void PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX(db::Database &db,
                                       const PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX_Args &args);

enum class SelecaoProdutos { Produto = 1, Classe = 2, Fabricante = 3, Setor = 4 };

struct ParametrosEstoqueMinMax {
    int filial = 0; // 0: every branch
    SelecaoProdutos selecao = SelecaoProdutos::Produto;
    QString produto; // display code typed (product mode)
    int codigoGrupo = 0; // class, maker or sector; 0: all
    bool processaMinimo = false, processaMaximo = false;
    QString diasMinimo, diasMaximo; // as typed
    QDate inicio, fim;
    bool zeraSemMovimento = true, valorInteiro = true;
};

enum class CampoEstoqueMinMax { Nenhum, DataFinal, DiasMinimo, DiasMaximo };
struct RecusaEstoqueMinMax {
    QString mensagem;
    CampoEstoqueMinMax campo = CampoEstoqueMinMax::Nenhum;
};

// The checks of "Processar", in order; nothing when the parameters may be processed.
std::optional<RecusaEstoqueMinMax> ValidaEstoqueMinMax(const ParametrosEstoqueMinMax &p);

// "o estoque mínimo", "o estoque máximo" or "os estoques mínimo e máximo".
QString assuntoEstoqueMinMax(const ParametrosEstoqueMinMax &p);

// The confirmation asked when no product code is typed.
QString confirmacaoEstoqueMinMax(const ParametrosEstoqueMinMax &p);

// The products of the company the selection names.
QList<int> ProdutosEstoqueMinMax(db::Database &db, int empresa, const ParametrosEstoqueMinMax &p);

// Runs the routine for each product (one commit each); `avanca` after each. Throws with
// "Erro ao processar <assunto> do produto <código>!\r Msg.Original: ..." at the first failure.
void ProcessaEstoquesMinMax(db::Database &db, int empresa, const ParametrosEstoqueMinMax &p,
                            const QList<int> &produtos, const std::function<void()> &avanca = {});

// The pass as a job (jobs::runJob): one step a product, a cancel taking effect between products
// (those done stay done, as after a failure); `avanca` after each product.
jobs::JobOutcome ExecutaEstoquesMinMax(db::Database &db, int empresa,
                                       const ParametrosEstoqueMinMax &p, const QList<int> &produtos,
                                       const std::function<void()> &avanca = {});

} // namespace tarvo::purchasing
