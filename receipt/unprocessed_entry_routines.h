#pragma once

// The server routines that write unprocessed entries (CE_MOVIM_NPROC and CE_MOVIM_ITEM_NPROC).
// They only record what they are given: nothing reaches stock, the books or the payables until
// the entry is processed.
//
// - SP_ERP_INCCE_MOVIM_NPROC (@PCOD_EMP, @PDATA, @PCOD_DIV, @PCOD_FORN, @PDOC, @PDT_EMISSAO, …,
//   @PFINANCEIRO_CR, in/out @PLANC): a new header, waiting to be processed (FLAG '0'); each
//   parameter fills the column of the same name (@PEXIGE_CONFERENCIA: DOC_EXIGE_CONFERENCIA).
//   The entry number is taken from a counter that starts above the highest LANC of the table,
//   so two workstations never share one and it is unique across companies; it is returned in
//   @PLANC.
// - SP_ERP_INCCE_MOVIM_ITEM_NPROC (@PCOD_EMP, @PLANC, @PITEM, @PPRODUTO, @PQTD, @PVRUNIT, …,
//   @PVR_BASEICMS_ORIGINAL): one item of an existing header.
// - SP_ERP_INSERE_LOTEVALIDADE_NPROC (@PID_LOTEVALIDADE, @PCOD_EMP, @PCOD_FIL, @PCOD_PROD,
//   @PITEM, @PNUM_LOTE, @PLANC, @PDT_VALIDADE, @PDT_FABRIC, @PSLD_INICIAL, @PSAIDAS,
//   @PSLD_FINAL, @PLOTE_FORNECEDOR): one batch (CE_LOTEVALIDADE_NPROC) of an existing header,
//   under the key the caller took.
// - SP_ERP_ALTCE_MOVIM_NPROC (@PCOD_EMP, @PLANC, @PVR_PRODUTOS, @PVLR_TOT_PRODUTOS,
//   @PDT_VENCTO, @POBS_TITULO_FINANC, @PNUM_TITULO_FINANC): the totals and the bill fields of
//   an existing header.
//
// Values are taken as the columns declare them: numbers may come as text with "," or "." as the
// decimal point and are rounded to the column's scale; dates as "yyyy-mm-dd" text or dates;
// empty text is null for numbers and dates. A value that does not read, a missing company, or
// an entry that does not exist fails the call.

namespace tarvo::receipt {

// Registers the routines above (again: replaces them).
void registerUnprocessedEntryRoutines();

} // namespace tarvo::receipt
