#pragma once

// The batches with validity of a keyed stock movement's items (the panel "Controle de
// Validade" of TF_movim_est without its widgets): the product's open batches, the checks of a
// batch row, the negative-balance rule, the close of the panel, and the save's step that writes
// the kept batches under the movement's number. Dates are checked against the workstation's
// date, passed in.
//
// A batch added in the window has no number until the save reserves one (ProximoCodigo of
// ID_LOTEVALIDADE inside the save's transaction), so two workstations never take one number.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct LoteMovimento {
    int id = 0;         // ID_LOTEVALIDADE; 0 for a batch added in the window
    int provisorio = 0; // the window's key of an added batch (its ContadorNovosLotes)
    int empresa = 0;
    int filial = 0;
    int produto = 0;
    int numLote = 0;
    int lanc = 0; // 0: no movement yet
    std::optional<double> sldInicial;
    double saidas = 0;
    double sldFinal = 0;
    QDate dtFabricacao;
    QDate dtValidade;
    QString obs;
    bool mesmoLote(const LoteMovimento &o) const
    {
        return id > 0 ? o.id == id : o.id == 0 && o.provisorio == provisorio;
    }
};

// The note of a batch taken over from a negative balance.
QString ObsLoteAutomatico();

// NUM_LOTE: the validity date's day, month and four-digit year as one number (05/01/2026 is
// 5012026: the day's leading zero is lost).
int NumeroLote(const QDate &validade);

// CarregaLotesProduto: the company's batches of the product under the movement (lanc 0: under
// none) that still have a balance, the negative ones included, by id.
QList<LoteMovimento> CarregaLotesProduto(db::Database &db, int empresa, int produto, int lanc);

// "Adicionar": a new row for the item's product and quantity (null when the field is empty).
LoteMovimento NovoLote(int empresa, int filial, int produto, std::optional<double> quantidade,
                       int contadorNovosLotes);

// The checks of "Salvar" in their order; the message (kind "E") of the first that fails.
std::optional<QString> RecusaLote(const LoteMovimento &l, const QDate &hoje);

// AjustaLoteNegativo(x) of a row being edited.
void AjustaLoteNegativo(LoteMovimento &l, double saldoLoteNegativo);

// What "Salvar" writes into a row that passed its checks: the batch number and the final
// balance (the negative-balance rule when `saldoLoteNegativo` is below 0).
void ConfirmaLote(LoteMovimento &l, double saldoLoteNegativo);

// "Fechar": true when the grid is empty or its initial balances add up to the item's quantity
// (compared at three decimals).
bool SomaFechaItem(const QList<LoteMovimento> &grade, double quantidadeItem);

// TransfereLotesTemporarios: every grid row replaces its kept batch or is appended.
void TransfereLotesTemporarios(const QList<LoteMovimento> &grade, QList<LoteMovimento> &mantidos);

// The refusal of EstornaLotesValidade when a batch of the movement (of one product, or of the
// whole movement with produto 0) already has outputs: "Lote n código id já possui saídas.
// Verifique manualmente este lote." for the first one.
std::optional<QString> LotesComSaidas(db::Database &db, int empresa, int lanc, int produto);

// EstornaLotesValidade: deletes the movement's batches (of one product, or all with produto 0)
// unless one of them has outputs, which is returned and leaves every batch in place.
std::optional<QString> EstornaLotesValidade(db::Database &db, int empresa, int lanc, int produto);

// ContaLoteValidade: the rows of that id, and of that movement when lanc is above 0.
int ContaLoteValidade(db::Database &db, int id, int lanc);

// The save's step: every kept batch written under the movement (an existing one through
// SP_ERP_ATUALIZA_LOTEVALIDADE, code 09 under this movement, 10 under none or another; a new
// one through SP_ERP_LANCA_LOTEVALIDADE under a reserved number, code 11). Runs inside the
// caller's transaction (throws outside one); a failure raises its step's message.
void GravaLotesMovimento(db::Database &db, int empresa, int lanc, const QString &apelido,
                         const QList<LoteMovimento> &lotes);

} // namespace tarvo::receipt
