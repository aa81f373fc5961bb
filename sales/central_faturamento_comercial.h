#pragma once

// The billing centre's commercial check of one order: the order rules, then the rules over its
// items (multiples of the box pattern and conversion factor, quantities cut under a bonus
// order, box volumes, counted quantities, manual validity batches) and the commercial allowance
// the order's discounts use. Each item gets its own result in cdsItens
// (VALIDACAO_REGRAS_COMERCIAIS); the order gets one message.
//
// The volumes and counted-quantity rules write while they check. They run inside the order's
// transaction, which the commercial run opens (sales/central_faturamento_financeiro.h); a
// failed write sets EstadoItensCentral::falhaGravacao so that the run undoes the order.

#include "sales/central_faturamento_financeiro.h"

#include <QString>

namespace tarvo::sales {

// What the item rules note about one order while they run.
struct EstadoItensCentral {
    bool qtdConferidaZero = false; // an item was refused for a counted quantity of zero
    bool falhaGravacao = false;    // a write failed: the order's writes must be undone
};

// The whole commercial check of the current order of cdsPedidos over its items in cdsItens.
bool ValidaRegrasComerciaisPedido(ContextoValidacaoCentral &ctx, QString &flag, QString &mensagem,
                                  EstadoItensCentral &estado);

// The item stage (rule 14 of the order check). The order's manual batch links in
// cdsLoteValidade are removed first, so that a second run does not gather them twice.
bool ValidaRegrasComerciaisItens(ContextoValidacaoCentral &ctx, QString &flag, QString &mensagem,
                                 EstadoItensCentral &estado);

// --- One item each: the current row of cdsItens.
bool ValidaMultiplosItem(ContextoValidacaoCentral &ctx, QString &mensagem);
bool ValidaVolumesItem(ContextoValidacaoCentral &ctx, QString &mensagem,
                       EstadoItensCentral &estado);
bool ValidaQtdConferidaItem(ContextoValidacaoCentral &ctx, QString &mensagem,
                            EstadoItensCentral &estado);
bool ValidaLoteValidadeManual(ContextoValidacaoCentral &ctx, QString &mensagem);

// QTD := QTDCONF_FAT and VR_TOTAL := VR_UNIT × QTDCONF_FAT (2 decimals), in the list and in
// PV_PED_ITEM: the current item only, or every item whose counted quantity differs from QTD and
// is above 0. Raises nothing; false with the message at the first failure. Joins the caller's
// transaction (opens none).
// The current item's share of that: the list row and its PV_PED_ITEM row. Raises the error.
void GravaQtdConferidaItem(db::Database &db, db::Dataset &itens);
enum class AlcanceQtdConferida { ItemAtual, TodosItens };
bool AtualizaQtdConferida(db::Database &db, db::Dataset &itens, AlcanceQtdConferida alcance,
                          QString &mensagem);

// The allowance rule: negative limit (counts only below 0) and the amount the order adds.
bool ValidaVerbaComercial(db::Database &db, const ParametrosValidacaoCentral &param, int company,
                          int branch, QString &mensagem, double limiteNegativo, double valor,
                          int seller);
// PERC_DEDUCAO of the active allowance deduction for the movement type; 0 without one.
bool PercentualDeducaoVerba(db::Database &db, int company, int branch, QString &mensagem,
                            double &percentual, int movementType, int seller);

} // namespace tarvo::sales
