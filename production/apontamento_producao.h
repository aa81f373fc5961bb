#pragma once

// Production and loss records: what a work post made under a plan on a day, each product with
// its loss, formulas and lot, and the inputs it took. The record is edited in memory and saved
// or deleted with its items, inputs and audit rows in one transaction; once its stock moved it
// is frozen.

#include "production/pcp_comum.h"
#include "production/pesquisas_pcp.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

QString RotinaApontamentoProducao(); // "UF_frmPCPApontProducao"
// The records' rights: system "PCP", menu 3, item 1.
inline constexpr int kMenuApontamento = 3;
inline constexpr int kItemApontamento = 1;

struct InsumoApontamento {
    int codApontProd = 0; // the item's product
    int produto = 0;
    QString unid;
    double qtd = 0;
    double perda = 0;
};

struct ItemApontamento {
    int produto = 0;
    QString unid;
    double qtdProdLiq = 0;
    double qtdPerda = 0;
    double qtdFormulas = 0;
    QString lote;
    QDate dataFabricacao;
    QDate dataValidade;
    QString usuarioCad;
    QDateTime datahoraCad;
};

struct ApontamentoProducao {
    int codApont = 0; // 0: not saved yet
    int filial = 0;
    int codPlanoProd = 0;
    int codPosto = 0;
    QDate data;
    int documento = 0;
    int tipoLanc = 1;
    QString regBlocoK = QStringLiteral("K230");
    int codOp = 0;
    QString consideraEst;
    QList<ItemApontamento> itens;
    QList<InsumoApontamento> insumos;
    bool estoqueMovido() const { return consideraEst.trimmed() == QStringLiteral("S"); }
};

// The tree's yield per formula, counted only above 1.
double RendimentoFormula(double qtdArvore);
// The item's loss as the inputs' loss takes it: a whole number, halves to even.
double PerdaInteira(double perda);
// An input's loss for the item's loss: whole loss × the input's quantity ÷ the tree's yield
// (a yield of 0 counting as 1).
double PerdaInsumo(double perdaItem, double qtdInsumo, double qtdArvore);

// The branch's switches of labelled production: MOVEST_QTD_PCP (quantities fed from labels)
// and MOVEST_PERDAS_PCP; both off without a row.
struct ChavesCodeBarPcp {
    bool qtdPorEtiqueta = false;
    bool movimentaPerdas = false;
};
ChavesCodeBarPcp LeChavesCodeBarPcp(db::Database &db, int empresa, int filial);
// QTD_INSUMOS_IGUAL_OP of the plan's parameter set ('N' when none).
bool InsumosIguaisOp(db::Database &db, int empresa, int codPlanoProd);

// Adds the product with its inputs from the company's tree (0 for a new item); refused when
// the product is already listed or the lot fields are incomplete.
RecusaPcp AdicionaItemApontamento(db::Database &db, int empresa, ApontamentoProducao &ap,
                                  const ItemApontamento &item, const QString &descricao,
                                  const QDate &hoje);
void RemoveItemApontamento(ApontamentoProducao &ap, int produto);
// The produced quantity changed: formulas = quantity ÷ yield, and, unless the inputs follow
// the order, each input = formulas × its tree quantity with the loss from the whole item loss.
void MudaQtdProduzidaApontamento(db::Database &db, int empresa, ApontamentoProducao &ap,
                                 int produto, double qtd, bool insumosIguaisOp);
// A loss alone recomputes nothing.
void MudaPerdaApontamento(ApontamentoProducao &ap, int produto, double perda);

// The order's quantity of the input for the product made (0 without such a row).
double QuantidadeInsumoNaOp(db::Database &db, int empresa, int codOp, int codElab, int produto);
// An input row against its order quantity when the inputs must equal the order: over it is
// refused; the other column fills the rest; a sum other than the order's is refused.
RecusaPcp AjustaInsumoPelaOp(double qtdOp, InsumoApontamento &insumo, bool editouQuantidade);

// The lot checks of an item (or of the product fields, `camposProduto`); empty when no lot.
RecusaPcp ValidaLoteApontamento(const ItemApontamento &item, const QDate &hoje, bool camposProduto);
// The checks of a save or a movement, over every item and input.
RecusaPcp ValidaApontamento(const ApontamentoProducao &ap, bool qtdPorEtiqueta);
// The closed-month refusal of the record's day: the nickname, ", período do apontamento com
// status FECHADO!", a line break and `fim`; empty when the month is open.
RecusaPcp PeriodoFechadoApontamento(db::Database &db, const ApontamentoProducao &ap,
                                    const UsuarioPcp &quem, const QString &fim);

// Saves header, items and inputs with their audit rows; a moved record or a closed month is
// refused. A failed save leaves `ap` as it was.
RecusaPcp GravaApontamento(db::Database &db, ApontamentoProducao &ap, const UsuarioPcp &quem);
// Deletes the record with its items and inputs, the audit rows of each; a moved one refused.
RecusaPcp ExcluiApontamento(db::Database &db, int codApont, const UsuarioPcp &quem);
std::optional<ApontamentoProducao> LeApontamento(db::Database &db, int empresa, int codApont);

// The register's list, with the plan's and post's descriptions joined: by plan or post
// description (equal, or containing with `semelhanca`) or by record day (both ends included);
// `todos` lists every record of the company, newest first.
enum class BuscaApontamento { Plano, Posto, Periodo };
struct FiltroApontamentos {
    int empresa = 0;
    BuscaApontamento busca = BuscaApontamento::Plano;
    QString texto;
    bool semelhanca = true;
    bool todos = false;
    QDate de;
    QDate ate;
};
ConsultaPcp ConsultaApontamentos(const FiltroApontamentos &f);

// A product the post makes and the plan holds, with its description and unit; nullopt when not.
struct ProdutoApontamento {
    QString descricao;
    QString unid;
};
std::optional<ProdutoApontamento> ProdutoDoPostoNoPlano(db::Database &db, int empresa, int codPosto,
                                                        int codPlanoProd, int produto);

// Inside the caller's transaction: header, items and inputs written (also used by the stock
// movement, which saves pending changes first).
RecusaPcp GravaApontamentoNaTransacao(db::Database &db, ApontamentoProducao &ap,
                                      const UsuarioPcp &quem);

// "Vincular OP": a post is needed and a record takes one order.
RecusaPcp ConfereVinculoOp(const ApontamentoProducao &ap);
// Links order `codOp`: its products made at the record's post are appended (a product already
// in the record keeps its item) with their inputs from the order, each at the order's quantity
// when `qtdDaOrdem` (MOVEST_QTD_PCP or QTD_INSUMOS_IGUAL_OP 'S'), else 0.
void VinculaOrdemApontamento(db::Database &db, int empresa, ApontamentoProducao &ap, int codOp,
                             bool qtdDaOrdem);

} // namespace tarvo::production
