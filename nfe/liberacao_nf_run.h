#pragma once

// The release of a branch's pending invoices (NF_LANC rows with NF 0): each gets the branch's
// next number and series, its fiscal book values, titles, order numbers, fiscal texts, stock
// movement and its place on the form print, and leaves with FLAG 'I' and NFE_SITUACAO '0' for
// the NF-e generation.
//
// Each invoice is released in one transaction that first locks the branch's NF_CFG_P row, so
// two workstations releasing the same branch number one after the other; the unique index on
// (COD_EMP, COD_DIV, SERIE, NF) refuses a number given twice. The first failure rolls that
// invoice back, shows its message and stops the run; the invoices before it stay released.
// Before anything of an invoice is written, its orders must still be finalised (they are held
// until its transaction ends) and its addressee, CFOP, fiscal treatment, carrier and
// instalments must be there; otherwise it is refused, named, and the run goes on.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class FormularioNF;
struct NotaEmLiberacao;

// What the release window hands the run.
struct PedidoLiberacaoNF {
    int empresa = 0;
    int filial = 0;
    QString filialEntrada; // the branch as the window lists it ("001-…"): the message names it
    QString serie;         // as the series box shows it
    QDate emissao;         // typed emission date
    QString usuarioCadastro; // USER_CAD of the invoices to release; empty: every user
    int crtFilial = 0;
};

struct ResultadoLiberacaoNF {
    bool concluida = false; // false: the run stopped (its message was shown)
    int liberadas = 0;
    int ultimoNumero = 0; // the last number given; 0 when none
    // COD_LANC of the invoices refused and left waiting, each after its message: an order no
    // longer finalised, or a register row the release needs missing. The run goes on.
    QList<int> recusadas;
    // The form print refused (its message was shown): the invoices were released all the same,
    // no print file was written.
    bool formularioRecusado = false;
};

// The steps the run calls besides its own writes; tests replace one to watch or break it.
struct PassosLiberacaoNF {
    // Step 1; leaves nota.lancamento as the invoice's row then stands (it is not read again).
    std::function<void(NotaEmLiberacao &)> livroSaida;
    std::function<void(NotaEmLiberacao &)> entradaTransferencia;      // step 7
    // Before the form body; leaves nota.lancamento's OBS as it stored it (the header step
    // puts the transparency sentence after that copy, not reading the row again).
    std::function<void(NotaEmLiberacao &)> observacaoFiscal;
    std::function<void(NotaEmLiberacao &)> itensEntradaTransferencia; // step 9
    std::function<void(NotaEmLiberacao &)> titulos;                   // step 10
    std::function<QString(NotaEmLiberacao &)> textoTotalAuxiliar;     // before step 11
    std::function<void(NotaEmLiberacao &)> devolucao;                 // step 13
    std::function<void(NotaEmLiberacao &, const QString &)> estoque;  // step 17
    // The real steps.
    static PassosLiberacaoNF padrao();
};

// Releases the pending invoices of the company and branch (of one registering user, when
// given), in COD_LANC order, printing them on `formulario`. Checks the user's right to the
// release routine first (throws Error without it), then refuses an emission date in a month
// whose average-cost closing of the branch is closed (throws MensagemEmissaoMesFechado).
// "<nickname>, data de emissão com o custo médio FECHADO!\rOperação não permitida."
QString MensagemEmissaoMesFechado(const QString &apelido);
ResultadoLiberacaoNF EmiteNotasServidorNFe(db::Database &db, const PedidoLiberacaoNF &pedido,
                                           FormularioNF &formulario,
                                           const PassosLiberacaoNF &passos =
                                               PassosLiberacaoNF::padrao());

// Reloads the branch's NF_CFG_P row into nota.configuracao and sets nota.numero to NF + 1 (to
// NF_SCAN + 1 when the branch issues in contingency). True, after its message, when the branch
// already holds that number in the series `serie` (as the window shows it).
bool ValidaProximaNF(NotaEmLiberacao &nota, const QString &filialEntrada, const QString &serie);

// The message of a next number the branch already holds in the series.
QString MensagemProximaNFCadastrada(int numero, const QString &filialEntrada,
                                    const QString &serie);

// Step 8: the rows the form and the steps read besides the invoice (CFOP, addressee, city,
// carrier, instalments), and the branch's state (nota.ufFilial).
void LeDadosNotaNF(NotaEmLiberacao &nota);
// Step 12: the orders learn the number; their provisional titles take it too, or go with
// their instalments when the invoice writes titles of its own. Throws FalhaLiberacaoNF.
void AtualizaPedidosNotaNF(NotaEmLiberacao &nota);

// The users (USER_CAD, trimmed) who registered invoices of the company and branch that wait
// for their number, in name order.
QStringList UsuariosPendentesNF(db::Database &db, int empresa, int filial);

// The routine whose right the release needs ("Enviar NFe para SEFAZ" of "Nota Fiscal").
QString RotinaLiberacaoNF();

} // namespace tarvo::nfe
