#pragma once

// Steps 3 and 4 of the fiscal updater without widgets: the product list the run walks
// (adodtsFiltros), built from fixed SQL fragments with every typed value bound; the checks of
// step 3; and what step 4 shows (counts, layout, hidden columns, the texts of code columns).
//
// Every selection is limited to the current company: the detailed selection had no company
// condition, so operations 1 and 2 would rewrite other companies' fiscal lines.

#include "catalogue/fiscal_updater_types.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
class Dialect;
} // namespace tarvo::db

namespace tarvo::catalogue {

// What the list depends on besides the filters.
struct ContextoSelecao {
    int empresa = 0;
    OperacaoFiscal operacao = OperacaoFiscal::CriarNova;
    // Operation 0: CFOP and UF of the work row; products that already have such a line are left
    // out.
    QString cfopNovo;
    QString ufNovo;
    // Set only while step 2 is the active step with "Utilizar modelo" and a code: both
    // selections are limited to the model product.
    QString produtoModelo;
};

// The context of a wizard's data: operation, the work row's CFOP and UF. `passo2Ativo`: step 2
// is the active step.
ContextoSelecao contextoSelecao(const AtualizacaoFiscal &dados, int empresa, bool passo2Ativo);

// The list's SQL text (fixed fragments only) and its values, in order.
struct ConsultaSelecao {
    QString sql;
    QVariantList valores;
};
ConsultaSelecao MontaConsultaProdutos(const db::Dialect &dialect, const FiltroAtualizador &filtro,
                                      const ContextoSelecao &contexto);

// Closes `adodtsFiltros`, sets it to the list and opens it (read-only, captions and hidden
// columns set). `filtro.filtrar` false is "TODOS".
void MontaFiltroProdutos(db::Dataset &adodtsFiltros, const FiltroAtualizador &filtro,
                         const ContextoSelecao &contexto);

// The open list's rows, in list order, keyed by the columns of colunasListaProdutos().
QList<LinhaAtualizador> linhasListaProdutos(db::Dataset &adodtsFiltros);

// Captions of the list's columns ("Código", "Produto", …).
QString legendaColunaListaProdutos(const QString &coluna);

// --- Counts.
QString textoQuantidadeProdutos(int quantidade);    // "Quantidade de Produtos: N"
QString textoConfirmacaoQuantidade(int quantidade); // "Serão atualizados N produtos …"

// --- Step 3 checks.

struct FalhaRegraAplicacao {
    enum class Campo { Escolha, UfRegra, Lista };
    QString texto;
    QString tipo; // "I" / "E" for MensagemSistema
    Campo campo = Campo::Escolha;
};

// ValidaRegraAplicacao: a product choice must be made (`haEscolha`); a CFOP in the CFOP rule
// needs a UF.
std::optional<FalhaRegraAplicacao> ValidaRegraAplicacao(bool haEscolha,
                                                        const FiltroAtualizador &filtro);

// With "Filtrar" an empty list keeps the user on step 3: "0 registros para <operação>".
std::optional<FalhaRegraAplicacao> ValidaListaProdutos(const FiltroAtualizador &filtro,
                                                       int quantidade, OperacaoFiscal operacao);

// --- Step 4.

// AjustaConfirmacao: positions and heights of the step-4 grids and of the label in between.
struct GeometriaConfirmacao {
    int alturaProdutos = 0;
    int topoRotulo = 0; // "Abaixo seguem dados…" and the "Substitui…" box
    int topoLinhas = 0;
    int alturaLinhas = 0;
    bool exibeSubstitui = false;
};
GeometriaConfirmacao AjustaConfirmacao(OperacaoFiscal operacao);

// Columns of both product grids hidden for the operation (TIPO_INF_FISC and CEST always are).
QStringList colunasOcultasListaProdutos(OperacaoFiscal operacao);

// The work-row grid of step 4: its columns in order and their captions.
const QStringList &colunasGradeConfirmacao();
QString legendaColunaConfirmacao(const QString &coluna);
// Columns of the work-row grid hidden for the data of the wizard.
QStringList colunasOcultasGradeConfirmacao(const AtualizacaoFiscal &dados);

// The text a code column of the work-row grid shows: the lists of step 2, the CST lists with
// "00-Não definido" (PIS, COFINS) and "XX-Não Definido" (IPI) added. Empty for an unknown code;
// other columns give the value unchanged.
QString textoCodigoConfirmacao(const QString &coluna, const QString &codigo);

// Descriptions the work-row grid shows for the fiscal text and the unit, of the company.
QString descricaoTextoFiscal(db::Database &db, int empresa, const QVariant &codigo);
QString descricaoUnidade(db::Database &db, int empresa, const QString &unidade);

// "Seleciona todos" of operation 3's line list: every work row's SELECIONA "S" or "N".
void marcaTodasLinhas(QList<LinhaAtualizador> &linhas, bool selecionada);

} // namespace tarvo::catalogue
