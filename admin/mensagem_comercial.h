#pragma once

// The commercial message printed on sales orders (VD_PARAMETRO.MEN_COM) and the company's
// payment instructions with their readjustment percentages (VD_INSTRUCAO_PGTO, used by one
// order layout), saved together in one transaction.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

struct InstrucaoPagamento {
    std::optional<int> codigo; // COD_INST_PAGTO; none for a new one
    QString descricao;
    QVariant porcentagem; // null when not typed
};

struct MensagemComercial {
    QString mensagem;
    bool habilitaInstrucao = false; // HAB_INST_PGTO 1
    QList<InstrucaoPagamento> instrucoes;
};

MensagemComercial LeMensagemComercial(db::Database &db, int empresa);

// Stores the message and switch in the sales parameters and makes the company's instructions
// those given (new ones numbered by app::ProximoCodigo, missing ones deleted), in one
// transaction. The user needs the alter right on the routine "Mensagem Comercial" of "Vendas";
// a text longer than its column is refused naming the field.
void GravaMensagemComercial(db::Database &db, int empresa, int usuario, const MensagemComercial &m);

} // namespace tarvo::admin
