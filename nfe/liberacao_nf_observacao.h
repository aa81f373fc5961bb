#pragma once

// The Simples Nacional ICMS credit of an invoice being released (per item and in total, in
// VR_ICMS_ME) and the observation it puts in front of NF_LANC.OBS. Every statement joins the
// run's transaction.

#include <QString>

namespace tarvo::nfe {

struct NotaEmLiberacao;

// Writes the credit of each item whose SIT_TRIB has CST 00 or 41, or CSOSN 101 or 201:
// (VR_TOTAL + VR_FRETE + VR_SEGURO + VR_DESPACESS) × ALIQ_ICMS_ME of the branch / 100, to the
// cent; other items are left alone. Returns the credits' total.
double CalculaICMSSimplesNacional(NotaEmLiberacao &nota);

// "Permite o aproveitamento do credito do ICMS no valor de R$ 12,5 correspondente a aliquota
// de 1,25 % nos termos do art.23 da LC 123/06. ": the total without trailing zeros nor
// thousands, the rate with two decimals.
QString TextoCreditoSimplesNacional(double total, double aliquota);

// Puts `texto` in front of the stored observation (the whole text, trimmed) and, for a
// micro-company branch with a credit rate, stores the rate and `totalCredito` on the invoice.
// The run's copy of the row gets the new OBS, so that later steps compose on it.
void AtualizaObservacaoNF(NotaEmLiberacao &nota, const QString &texto, double totalCredito);

} // namespace tarvo::nfe
