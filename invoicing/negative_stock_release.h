#pragma once

// The supervisor's release for invoicing an item with negative or zero stock. The rules ask
// through a replaceable prompt: the program installs the one that opens TfrmNF_DesbloqItem
// (":: Desbloquear Fat. de item negativo::"), tests install a scripted one.

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

class LiberacaoItemSaldoNegativoPrompt {
public:
    virtual ~LiberacaoItemSaldoNegativoPrompt() = default;
    // Shows the supervisor dialog modally; true when the supervisor's password was accepted,
    // false when it was cancelled or closed.
    virtual bool libera(db::Database &db, int company) = 0;
};

// Installs the prompt used from now on (not owned); nullptr removes it.
void installLiberacaoItemSaldoNegativoPrompt(LiberacaoItemSaldoNegativoPrompt *prompt);
LiberacaoItemSaldoNegativoPrompt *liberacaoItemSaldoNegativoPrompt();

// True when invoicing the item may go on: at once when the company's HABFATITESLDNEG is not
// 'S', else what the supervisor decides (false with no prompt installed: nobody can release).
bool LiberaFaturamentoItemSaldoNegativo(db::Database &db, int company);

} // namespace tarvo::invoicing
