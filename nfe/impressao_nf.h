#pragma once

// The print of a branch's keyed invoices on its pre-printed continuous forms. In print mode
// every invoice of the branch without a number takes the branch's next number and is posted
// (titles and instalments, transfer entry, order links, the printed mark, the branch's last
// number, stock) in its own transaction, in COD_LANC order; its lines reach the printer only
// when that transaction has committed. The first failure rolls that invoice back, shows its
// message and stops the run; the invoices before it stay posted and printed. In reprint mode
// the invoices of a number range print again with their own numbers and nothing is written.
//
// The form is the release run's (FormularioNFArquivo), with the print's options.

#include "framework/report/raw_print.h"
#include "nfe/liberacao_nf_run.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class FormularioNF;

struct PedidoImpressaoNF {
    int empresa = 0;
    int filial = 0;
    QString filialEntrada; // the branch as the window lists it: the messages name it
    QString serie;
    QDate emissao; // typed emission date
    bool reimpressao = false;
    int nfInicial = 0; // reprint range, both inclusive
    int nfFinal = 0;
};

struct ResultadoImpressaoNF {
    bool concluida = false; // false: the run stopped (its message was shown)
    int impressas = 0;
    int ultimoNumero = 0;
};

// "Impressão de NF" of "Nota Fiscal": the right the print needs.
QString RotinaImpressaoNF();

// Where the branch's forms print: the user's CFG_PATHPRINTER_NF when set, else the branch's
// NF_CFG_P.IMPRESSORA; a listed print queue, a device (under /dev/ or a port name), or else a
// file of that name in the home folder's "impressao" folder, never a path elsewhere.
report::RawDestination DestinoImpressaoNF(db::Database &db, int empresa, int filial, int usuario,
                                          const QStringList &filas);

// The form of the print, with its options, on `destino`.
std::unique_ptr<FormularioNF> CriaFormularioImpressaoNF(const report::RawDestination &destino,
                                                        bool reimpressao);

// Runs the print or the reprint on `formulario`. Checks the user's right first (throws Error
// without it); a branch whose form cannot print is refused with its message before anything.
ResultadoImpressaoNF ImprimeNotas(db::Database &db, const PedidoImpressaoNF &pedido,
                                  FormularioNF &formulario,
                                  const PassosLiberacaoNF &passos = PassosLiberacaoNF::padrao());

} // namespace tarvo::nfe
