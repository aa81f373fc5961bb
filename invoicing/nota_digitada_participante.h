#pragma once

// The keyed invoice's party and operation: who COD_CLI names (customer or supplier) by the
// header CFOP, the party's checks while keying, the transfer test and the final-consumer
// DIFAL case.

#include "invoicing/nota_digitada.h"

namespace tarvo::invoicing {

// The four cases of EST and ESTORNO: an output names a customer unless it returns to a
// supplier; an entry names a supplier unless it is a customer's return. "C" or "F".
QString TipoParticipantePorCfop(const QString &est, const QString &estorno);

// EST and ESTORNO of the company's CFOP; both "" when the CFOP is not registered.
struct OperacaoCfop {
    QString est;
    QString estorno;
    QString foraEstado;
    bool transferencia = false;
    bool existe = false;
};
OperacaoCfop LeOperacaoCfop(db::Database &db, int empresa, const QString &cfop);

// The party typed while keying: read by the header CFOP's kind, refused when missing, with an
// invalid document (except in an import) or, for a customer, with a fiscal pendency
// (TIPO_VENDA '2'). Accepted, it sets COD_CLI, the header's CPG (the customer's own, or 99 for
// a supplier) and TipoParticipante; refused, it clears TipoParticipante.
std::optional<RecusaNf> EntraParticipante(db::Database &db, NotaDigitada &nota, int codigo,
                                          bool importacao);

// The payment condition completed from the party when the header's CPG is 0: a customer's own
// (COD_CLI set again), 99 for a supplier; an invalid document outside an import is refused and
// clears TipoParticipante. Nothing when CPG is filled or no party is named.
std::optional<RecusaNf> CompletaCondicaoPagamento(db::Database &db, NotaDigitada &nota,
                                                  bool importacao);

// The party of an opened invoice, by its CFOP's kind, checked as when it was keyed (no
// pendency check) without changing the header: the refusal, and the payment condition to show
// (the header's when 1 or more, else the party's own).
struct ParticipanteLancamento {
    std::optional<RecusaNf> recusa;
    QVariant condicao;
};
ParticipanteLancamento CarregaParticipanteLancamento(db::Database &db, NotaDigitada &nota,
                                                     bool importacao);

// Whether the header CFOP is a transfer between branches (an output marked TRANSFERENCIA).
bool ValidaCFOPTrans(db::Database &db, int empresa, const QVariant &cfop);

// The inter-state sale to a final consumer: the customer a non-contributor outside 'EX', the
// treatment's CFOP interstate, and IND_FINAL 1 (or 2 for a non-contributor).
bool CalculaDifalConsumidorFinal(db::Database &db, int empresa, int codCli, int codTratFisc);

} // namespace tarvo::invoicing
