#pragma once

// Server routines of the DANFE printing window: the notes to print or reprint, the DANFE data of
// one note, the printed mark and the boxes of a product in a note. Each takes @PCOD_EMP and
// @PCOD_DIV first.
//
// SP_NFE_CONSNOTAS @PTIPO "I": the branch's notes whose DANFE is still to print: authorised
// (NFE_SITUACAO '5') or sent in contingency (NFE_TIPOEMISSAO other than '1', generated or sent,
// without protocol yet). "R": the notes printed (NFE_DANFE_IMPRESSO 'S'). Null dates and 0
// numbers set no limit; @PCONS_CLI 1 matches @PNOME_CLI anywhere in the corporate name, 2 in
// the trade name. Besides the window's columns each row carries the note's SERIE, which names
// its PDF.
//
// SP_NFE_ATUALIZA_STATUS_PARA_DANFE_IMPRESSO sets NFE_DANFE_IMPRESSO 'S' and, on an authorised
// note, NFE_SITUACAO '7'. A contingency note not yet authorised keeps its situation, so that its
// sending goes on.

#include <QString>

namespace tarvo::nfe {

void registerDanfeRoutines();

// "000.012.345": the number in nine digits grouped by three, as the DANFE prints it.
QString NumeroNFDanfe(int nf);
// The access key in groups of four digits.
QString ChaveAcessoAgrupada(const QString &chave);

} // namespace tarvo::nfe
