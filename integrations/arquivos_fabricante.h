#pragma once

// What the Kelloggs and JDE sell-out files have in common, for kelloggs_arquivos.cpp and
// jde_arquivos.cpp: the "########.00" mask, the rows written with the job's progress and
// cancel, each product's days with their balances, the file saved in the stored folder, the
// parameters as the runs take them, and the generation job (the kind's rows read, then
// written). The selections they share are in vendas_fabricante.h.

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/records/delimited_record.h"
#include "stock/stock_balance_routines.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// "########.00" with `ponto` as the decimal mark: no integer digit before it below one (0.5
// ",50" with the comma); wider than `largura`: throws Error.
QString MascaraDecimalFabricante(double valor, int largura, QChar ponto);

// No rows: throws Error "Não há dados para geração!".
void SemLinhasFabricante(bool vazio);

// Each row through `escreve`: the job's maximum is the rows, the cancel is checked before each
// and a step taken after; a row that throws ends the file with Error(mensagem(row, error)).
template <typename Linha, typename Escreve, typename Mensagem>
void EscreveLinhasFabricante(const QList<Linha> &linhas, jobs::JobControl *controle,
                             Escreve escreve, Mensagem mensagem)
{
    if (controle)
        controle->setMaximum(int(linhas.size()));
    for (const Linha &l : linhas) {
        if (controle)
            controle->checkCancel();
        try {
            escreve(l);
        } catch (const std::exception &e) {
            throw Error(mensagem(l, e));
        }
        if (controle)
            controle->advance();
    }
}

// Per branch and product, the physical balance of each day from `inicio` to `fim`, the
// products of a branch read at once (stock::SaldosDiariosProdutos).
using SaldosFabricante = QHash<int, QHash<int, QList<stock::SaldoMovimentacoes>>>;
SaldosFabricante SaldosDiariosFabricante(db::Database &db, int empresa,
                                         const QHash<int, QList<int>> &produtosDaFilial,
                                         const QDate &inicio, const QDate &fim);

// The stock rows (by COD_FIL and CODIGO_INTERNO) as EscreveLinhasFabricante writes them, each
// through `escreveDia(row, day, physical balance)` for every day from `inicio` to `fim` in
// order (0 where the series has none).
template <typename Linha, typename EscreveDia, typename Mensagem>
void EscreveEstoqueFabricante(db::Database &db, int empresa, const QList<Linha> &linhas,
                              const QDate &inicio, const QDate &fim, jobs::JobControl *controle,
                              EscreveDia escreveDia, Mensagem mensagem)
{
    QHash<int, QList<int>> produtosDaFilial;
    for (const Linha &e : linhas)
        produtosDaFilial[e.COD_FIL].append(e.CODIGO_INTERNO);
    const SaldosFabricante saldos =
        SaldosDiariosFabricante(db, empresa, produtosDaFilial, inicio, fim);
    const auto escreve = [&](const Linha &e) {
        const QList<stock::SaldoMovimentacoes> serie =
            saldos.value(e.COD_FIL).value(e.CODIGO_INTERNO);
        int d = 0;
        for (QDate dia = inicio; dia <= fim; dia = dia.addDays(1), ++d)
            escreveDia(e, dia, d < serie.size() ? serie[d].fisico : 0.0);
    };
    EscreveLinhasFabricante(linhas, controle, escreve, mensagem);
}

// The file `monta` builds, saved at `caminho()` after a last check of the cancel. No folder
// stored (`pasta`, DIR_ARQ_SERV): throws "Necessário selecionar um diretório para a geração do
// arquivo, nos parâmetros da Integração <parceiro>." before anything is built.
void GravaArquivoFabricante(const QString &pasta, const QString &parceiro,
                            const std::function<QString()> &caminho,
                            const std::function<records::DelimitedFile()> &monta,
                            jobs::JobControl &controle);

// `trabalho` as the job "Gerando arquivo <parceiro>" (jobs::runJob).
using TrabalhoFabricante = std::function<void(db::Database &, jobs::JobControl &)>;
jobs::JobOutcome RodaArquivoFabricante(db::Database &db, const QString &parceiro,
                                       const TrabalhoFabricante &trabalho);

// The company's parameters as the runs take them, each read only when its kind needs it (empty
// or not a number throws Error naming it): the sales basis (PARAM_EST_NFPD, 1 invoices and 0
// orders), active products only (PARAM_ENV_PRODS 1), active customers only (PARAM_ENV_CLI 1).
struct ParametrosArquivosFabricante;
int BaseVendasFabricante(const ParametrosArquivosFabricante &par);
bool SoProdutosAtivosFabricante(const ParametrosArquivosFabricante &par);
bool SoClientesAtivosFabricante(const ParametrosArquivosFabricante &par);

// What a run reads: the file's name in the messages ("Vendas", "Estoques", "Clientes") and the
// reading of its rows (false: none).
struct LeituraFabricante {
    QString arquivo;
    std::function<bool(db::Database &)> le;
};

// A generation run as that job: "Aguarde...", the rows read; a failure to read gives "Erro ao
// carregar Arquivo de <arquivo>. Msg Org: …", no rows "Não há dados para geração!"; then
// "Exportando..." and `grava`.
jobs::JobOutcome ExecutaGeracaoFabricante(db::Database &db, const QString &parceiro,
                                          const LeituraFabricante &leitura,
                                          const TrabalhoFabricante &grava);

} // namespace tarvo::integrations
