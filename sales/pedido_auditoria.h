#pragma once

// The order audit trail (PV_PEDIDO_AUDITORIA). SP_ERP_INSERE_PV_PEDIDO_AUDITORIA inserts one
// row: one parameter per column, named "P" + column, all nullable. The helpers below build the
// entry of one order from its records and write it with the next ID_ALT, so every order window
// that records a change goes through the same code.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// SP_ERP_INSERE_PV_PEDIDO_AUDITORIA: one row with the values as given (a field left out is
// stored null); refuses a row without PID_ALT ("Código da alteração (ID_ALT) não informado.").
struct SP_ERP_INSERE_PV_PEDIDO_AUDITORIA_Args {
    QVariant PCOD_EMP;
    QVariant PID_ALT;
    QVariant PCOD_PED;
    QVariant PCOD_PAGTO;
    QVariant PCOD_VEND;
    QVariant PDT_ENTREGA;
    QVariant PQTD_ITENS;
    QVariant PVR_PEDIDO;
    QVariant PTIPO_MOVTO_ANT;
    QVariant PTIPO_MOVTO_NOVO;
    QVariant PACAO;
    QVariant PUSUARIO;
    QVariant PDATA;
    QVariant PMOVTO_TIPO;
    QVariant PMOVTO_HAB_VENDA;
    QVariant PMOVTO_HAB_ESTOQUE;
    QVariant PMOVTO_HAB_FINANCEIRO;
    QVariant PMOVTO_DEVOLUCAO;
    QVariant PMOVTO_DESCONTO;
    QVariant PMOVTO_EXIGE_LIB_FAT;
    QVariant PMOVTO_COD_TRAT_FISC_EST;
    QVariant PMOVTO_COD_TRAT_FISC_FORA;
    QVariant PCOD_LOTE_ATUAL;
    QVariant PCOD_LOTE_ANT;
    QVariant PDT_ENT_LOTE;
    QVariant PUSUARIO_ENT_LOTE;
    QVariant PDT_SAIDA_LOTE;
    QVariant PUSUARIO_SAIDA_LOTE;
    QVariant PJANELA_ENTRADA;
    QVariant PJANELA_SAIDA;
    QVariant PSEQ_ENTREGA;
};
void SP_ERP_INSERE_PV_PEDIDO_AUDITORIA(db::Database &db,
                                       const SP_ERP_INSERE_PV_PEDIDO_AUDITORIA_Args &args);

// How the entry counts the order's items.
enum class ContagemItensAuditoria {
    NaoCortados,   // rows of PV_PED_ITEM whose CORTE is not "S" (empty counts as not cut)
    TodosMaisUm,   // every row of PV_PED_ITEM (cut and cancelled too) plus one
    NaoCancelados, // rows of PV_PED_ITEM whose CANCELADO is not "S"
    Todos,         // every row of PV_PED_ITEM
};

// One order's entry: the order's header values and its movement type's flags at this moment.
struct EntradaAuditoriaPedido {
    int COD_EMP = 0;
    int COD_PED = 0;
    QVariant COD_PAGTO;
    QVariant COD_VEND;
    QVariant DT_ENTREGA;
    QVariant TIPO_MOVTO;
    int QTD_ITENS = 0;
    double VR_PEDIDO = 0;
    QVariant MOVTO_TIPO;
    QVariant MOVTO_HAB_VENDA;
    QVariant MOVTO_HAB_ESTOQUE;
    QVariant MOVTO_HAB_FINANCEIRO;
    QVariant MOVTO_DEVOLUCAO;
    QVariant MOVTO_DESCONTO;
    QVariant MOVTO_EXIGE_LIB_FAT;
    QVariant MOVTO_COD_TRAT_FISC_EST; // null when the movement type has none
    QVariant MOVTO_COD_TRAT_FISC_FORA;
};

// Reads the entry of the company's order (PV_PEDIDO with its VD_TIPOMOVTO and item count).
// Throws Error when the order does not exist.
EntradaAuditoriaPedido MontaEntradaAuditoriaPedido(db::Database &db, int company, int order,
                                                   ContagemItensAuditoria contagem);

// Puts the movement-type flags of the order's newest audit row (highest ID_ALT) into `entrada`;
// false, leaving it as it was, when the order has no audit row.
bool AplicaFlagsUltimaAuditoria(db::Database &db, int company, int order,
                                EntradaAuditoriaPedido &entrada);

// Writes the entry with the action text, the user's name and the server's date and time; the
// movement type is both the previous and the new one. ID_ALT is the next code of the table,
// taken inside the caller's transaction (or one of its own). Returns the ID_ALT written.
qint64 GravaAuditoriaPedido(db::Database &db, const EntradaAuditoriaPedido &entrada,
                            const QString &acao, const QString &usuario);

} // namespace tarvo::sales
