#pragma once

// Rules of the classification control (products taken out of the stock turned into others put
// in): the checks of the items, the balance, saving, deleting and processing. Processing books
// one exit per negative item and one entry per positive item through MovimentaEstoque and
// stores the control as processed, all in one transaction, so it is booked once or not at all.
//
// Everything works on ControleClassificacao (stock/classification_types.h). Nothing here shows a
// message: refusals are thrown as ClassificacaoRecusada (the text, its kind and where the window
// puts the focus), database failures as tarvo::Error with the step's text.

#include "framework/core/errors.h"
#include "framework/db/row_set.h"
#include "stock/classification_types.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

// Where the window puts the focus after a refusal.
enum class FocoClassificacao {
    Nenhum,
    Filial,            // the control's branch lookup
    GradeNegativa,     // the negative items grid
    GradePositiva,     // the positive items grid
    AdicionarNegativa, // "Adicionar Produto" of the negative side
};

// A refusal with its message kind ("I" information, "E" error) and the focus.
class ClassificacaoRecusada : public Error {
public:
    ClassificacaoRecusada(QString message, FocoClassificacao foco,
                          QString tipo = QStringLiteral("I"))
        : Error(std::move(message)), foco_(foco), tipo_(std::move(tipo))
    {
    }
    FocoClassificacao foco() const { return foco_; }
    const QString &tipo() const { return tipo_; }

private:
    FocoClassificacao foco_;
    QString tipo_;
};

// The side of an item, as ValidaDuplicidade names it ("NEG" / "POS").
enum class LadoClassificacao { Negativo, Positivo };

// The messages the window shows itself (the rules throw the others).
namespace msg_classificacao {
inline QString statusDescricao(const QString &status)
{
    return status.trimmed() == QLatin1String("P") ? QStringLiteral("Processado")
                                                  : QStringLiteral("Não Processado");
}
inline QString alterarProcessado()
{
    return QStringLiteral("Não é possível alterar um movimento já processado!");
}
inline QString excluirProcessado()
{
    return QStringLiteral("Não é possível excluir um movimento já processado!");
}
inline QString saldoPositivoPergunta()
{
    return QStringLiteral("Saldo a movimentar está positivo, deseja continuar?");
}
// The nickname followed by the processing question.
inline QString confirmaProcessamento(const QString &nickname)
{
    return nickname + QStringLiteral(", deseja mesmo realizar o processamento? Depois de "
                                     "efetuado, o cadastro será salvo e NÃO será possível "
                                     "retornar ao estado atual.");
}
inline QString sucessoProcessamento()
{
    return QStringLiteral("Produtos atualizados com sucesso!");
}
inline QString salvarAntesImprimir()
{
    return QStringLiteral("É necessário salvar o registro antes de imprimir!");
}
inline QString ajudaUnidades()
{
    return QStringLiteral("Os produtos a negativar e a positivar devem possuir a mesma unidade "
                          "de venda.\rCaso contrário, deve-se cadastrar os fatores de conversão "
                          "e suas unidades na aba \"Mais Dados\" no cadastro de produtos.");
}
inline QString validandoDados()
{
    return QStringLiteral("Validando dados informados...");
}
inline QString atualizandoEstoques()
{
    return QStringLiteral("Atualizando estoques, aguarde...");
}
inline QString quantidadeMaiorQueSaldo()
{
    return QStringLiteral("Quantidade a ser movimentada não pode ser maior que o saldo em "
                          "estoque!");
}
inline QString semSaldoNaFilial()
{
    return QStringLiteral("Produto não possui saldo de estoque na filial indicada, impossível "
                          "continuar!");
}
} // namespace msg_classificacao

// --- Settings.

// CONSIDERA_CLASS_MANIP_BLOCO_K of the company's EFD parameters: "S" or "N" ("N" without a row
// or with an empty value).
QString ConsideraClassManipBlocoK(db::Database &db, int company);

// TIPOMOV_CLASSMANIP of the stock parameters: 0 physical, 1 fiscal, 2 both (0 when unset).
int TipoMovClassManip(db::Database &db);

// --- Products and stock.

// A product of the company as an item takes it when added.
struct ProdutoClassificacao {
    int codigo = 0;
    QString descricao;
    QString unid;
    double vrCompra = 0;
    int prodMestre = 0;
};

// The company's product, if it exists.
std::optional<ProdutoClassificacao> ConsultaProdutoClassificacao(db::Database &db, int company,
                                                                 int product);

// Refuses (information) a product linked to a master product (PROD_MESTRE 1 or more).
void ValidaProdutoMestre(db::Database &db, int company, int product);

// The branch stock of the product that the control's stock kind shows: the fiscal branch stock
// for 1, the physical one otherwise; 0 without a row.
double EstoqueFilial(db::Database &db, int company, int branch, int product, int tipoMov);

// The factor that converts a quantity in `unit` into the negative product's unit, from the
// product's own bar codes (CE_PRODUTOS_COD_BARRAS, bar code = the product's code as text);
// none when there is no such row.
std::optional<double> RetornaFatorConversao(db::Database &db, int company, int negativeProduct,
                                            const QString &unit);

// --- Checks of the items.

// A product occurs at most once per branch over both sides. Refuses (information) the product
// of `item` on `side` when the same product and branch is already on the negative side (any
// other item when side is negative) or on the positive side (any other item when side is
// positive). "Another item" compares the item numbers.
void ValidaDuplicidade(const ControleClassificacao &controle, int product, int branch, int item,
                       LadoClassificacao side);

// Before the product lookup of "Adicionar Produto" (steps 1 and 2): in Block K mode the branch
// must be set and the negative side takes one product; the positive side needs a negative item.
void ValidaInicioAdicao(const ControleClassificacao &controle, LadoClassificacao side);

// The checks of the chosen product (steps 4 and 5) and the new row (step 6), appended to the
// side and returned: the next item number, the product's unit and purchase value, the
// control's branch in Block K mode, on the positive side the factor (1 or the one found).
// `modoEtiqueta` is the window's label-mode flag. Steps 1 and 2 are checked again.
ItemClassificacao AdicionaProduto(db::Database &db, int company, ControleClassificacao &controle,
                                  LadoClassificacao side, int product, bool modoEtiqueta);

// --- Balance.

// The negative quantities minus the positive ones (each times its factor when it has one),
// rounded half away from zero to 3 decimals.
double CalculaSaldo(const ControleClassificacao &controle);
// "0,000": fixed, 3 decimals, decimal comma, no thousands separator.
QString TextoSaldo(double saldo);
// Green above 0, red below, the window text colour at 0.
enum class CorSaldo { Padrao, Verde, Vermelho };
CorSaldo CorDoSaldo(double saldo);

// --- Checks of the control.

// The checks of the control before a save ("S") or a processing ("P"), first failure wins. An
// item's branch of 0 or less is refused in both modes.
void ValidaDados(const ControleClassificacao &controle, const QString &modo);

// Every negative item's branch stock must cover its quantity. The stock kind is the control's
// TIPO_MOV once stored, the stock parameter's while it is new. Refuses with an error, focus on
// the negative grid.
void ValidaEstoque(db::Database &db, int company, const ControleClassificacao &controle);

// --- Storage.

// The company's control with its items (descriptions read) and both label lists; none when
// the company has no such control.
std::optional<ControleClassificacao> CarregaControle(db::Database &db, int company,
                                                     int codControle);

// Saves the control with its items and both label lists in one transaction (joining the
// caller's when one is open). ValidaDados("S") first; a negative balance is refused (the
// window asks about a positive balance before calling). A new control (number 0) gets the
// company, the next number, the stock kind, the creating user and the server time; a stored
// one its changing user and time, and is refused once processed. Items and labels take the
// control's company and number. On failure the control is left as it was. Returns the number.
int SalvaControle(db::Database &db, int company, ControleClassificacao &controle,
                  const QString &nickname);

// Deletes a control not processed with its items and labels, in one transaction.
void ExcluiControle(db::Database &db, int company, int codControle);

// The label exchange of a control with labels, run inside the processing's transaction after
// the movements. It checks the label mode itself and throws its step's message.
using TrocaEtiquetasClassificacao = std::function<void(db::Database &, ControleClassificacao &)>;

// Processes the control: ValidaDados("P"), ValidaEstoque and a balance of 0; the processing
// month's average-cost closing must be open in the control's branch and in every item's branch
// (a failed query refuses too). Then, in one transaction (joining the caller's): the control
// saved, its status set to 'P' only where it is still 'N' (a second processing, from any
// workstation, is refused), one exit per negative item and one entry per positive item through
// MovimentaEstoque (the stock kind as text, retroactive "N"), the label exchange when the
// control has negative labels and is in Block K mode, and the items and labels saved. Success
// only after the commit; on failure nothing of the control changes. Returns the number.
int ProcessaControle(db::Database &db, int company, ControleClassificacao &controle,
                     const QString &nickname,
                     const TrocaEtiquetasClassificacao &trocaEtiquetas = {});

// The print of the company's control: its items, the negative side first, each side by item
// number. QTD_TOTAL is the row's quantity, so that the report's sum is the quantity moved. A
// control processed when it was created was never altered: its processing stands for the
// change.
db::RowSet PRC_ERP_CONS_CLASSIFPROD(db::Database &db, int PCOD_EMP, int PCOD_CONTROLE);

} // namespace tarvo::stock
