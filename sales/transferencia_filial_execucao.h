#pragma once

// The run of a transfer between branches, without a window: the sales order at the origin with
// the transfer's first records, then the invoice (and, when the parameters ask, its fiscal
// stock) with the records updated, up to the NF-e steps; after them the entry at the
// destination with the final status. A transfer that stopped half way is continued from the
// documents its record already holds.
//
// Transactions: the order and the first records share one; the invoice, the fiscal stock and
// the record update a second; the entry and the final record a third. A failed step rolls its
// own back and leaves the earlier steps recorded, so the transfer stays pending.

#include "sales/nf_transferencia_filiais.h"
#include "sales/transferencia_filial_registros.h"
#include "sales/transferencia_filiais.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The row of CE_PARAM_TRANSF_FILIAL of company, origin (COD_DIV) and destination.
struct ParametroTransferencia {
    int codDivNFe = 0;
    int tipoMovto = 0;
    int codCli = 0;
    int codForn = 0;
    QString cfop;
    int codTratFisc = 0;
    int codTransp = 0;
    QString tipoEstq;
    QString habEdcVrUnit;
};

// False when the row is missing; a failing query throws.
bool LeParametroTransferencia(db::Database &db, int empresa, int origem, int destino,
                              ParametroTransferencia &parametro);

// The steps that write documents, replaceable so a failure can be forced.
struct PassosTransferencia {
    std::function<bool(db::Database &, int empresa, int filial, int cliente, int tipoMovto,
                       const QDate &data, QString &mensagem, int &pedido,
                       const QList<ItemTransferencia> &itens)>
        geraPedido = GeraPedidoTransferenciaFiliais;
    std::function<bool(db::Database &, int empresa, int filialNF, int filialOrigem, int pedido,
                       int cliente, int transportadora, int tratamento, const QString &cfop,
                       const QDateTime &dataHora, QString &mensagem, int &codLanc,
                       int &numeroNF)>
        geraNFe = GeraNFePedidoTransferencia;
    std::function<bool(db::Database &, int empresa, int filialDestino, int fornecedor,
                       int filialOrigem, int codLancNF, const QString &cfop, QString &mensagem,
                       int &entrada)>
        geraEntrada;
    PassosTransferencia();
};

// The four step lines of the run page, in order.
enum class LinhaTransferencia { Inicio = 0, Pedido = 1, NotaFiscal = 2, Entrada = 3 };
enum class EstadoLinha { Atual, Concluida, Falhou };

// Where the run goes next.
enum class DestinoTransferencia {
    Falhou,       // a step failed; FalhaTransferencia has reported it
    GerarNFe,     // the NF-e steps from generation
    ImprimirDANFE,// the NF-e was sent and answered: the DANFE page, then the entry
    Entrada,      // the NF-e steps are done: straight to the entry
};

struct ExecucaoTransferencia {
    RegistroTransferencia registro; // header (codTrans 0 for a new transfer) and items
    QList<ItemTransferencia> itens; // the order's items
    bool continuando = false;       // a pending transfer being continued
    int transportadora = 0;
    QDate data;                     // the transfer's date
    QString log;                    // "Log da Transferência"
    std::function<void(LinhaTransferencia, EstadoLinha)> marcaLinha; // may be empty
};

// From the page "Iniciar Transferência" up to the NF-e page. Messages are shown as the run goes,
// a step's once its transaction has closed.
DestinoTransferencia ExecutaTransferencia(db::Database &db, ExecucaoTransferencia &execucao,
                                          const PassosTransferencia &passos = {});

// The page "Entrada da NFe": the destination's entry unless recorded, the status ('F' when
// order, entry, invoice launch and number exist, 'A' otherwise) and the record, in one
// transaction. True when it all committed.
bool ExecutaEntradaTransferencia(db::Database &db, ExecucaoTransferencia &execucao,
                                 const PassosTransferencia &passos = {});

// The user may include in "Transferência entre Filiais" of the stock or the invoice menu;
// otherwise the refusal is shown. The run checks it before writing anything.
bool PodeTransferir(db::Database &db, int empresa);

// After each NF-e step: the transfer's STATUS (empty while the steps go on, 'A' on rejection).
void AtualizaStatusTransferencia(db::Database &db, int empresa, int codTrans,
                                 const QString &status);

// Fiscal stock of the invoice's items opened by number (type "1"): 'S' items leave, 'E' enter.
void MovimentaEstoqueNF(db::Database &db, int empresa, int filialNF, int nf,
                        const QString &tipoBaixa);

} // namespace tarvo::sales
