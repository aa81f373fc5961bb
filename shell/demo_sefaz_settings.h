#pragma once

// The demo company's NF-e pointed at a stand-in tax authority on this machine (homologation
// only): the authority's CA and the demo A1 certificate copied owner-only into the home
// folder's demo-sefaz/, and KELM.INI's [NFE_AUTORIZADORES] (SP and SVC-AN, environment 2, and
// RS for the loads' MDF-e) and [NFE] CA_AUTORIZADORES pointed at it; and, signed with that certificate, the demo supplier's
// NF-e in NFe/Entrada/ for the receiving window (shell/demo_receipt_data.h).

#include <QString>

#include <functional>

namespace tarvo::shell {

// `endereco(autorizador, servico)` gives the authority's address of a service. Throws
// tarvo::Error when a file cannot be written.
void ApontaAutoridadeDemonstracao(
    const QString &caPem, const QString &certificadoPfx,
    const std::function<QString(const QString &autorizador, const QString &servico)> &endereco);

} // namespace tarvo::shell
