#pragma once

// Pre-sale documents for the Avance registers: each finished order that is neither invoiced nor
// captured from a register becomes a file "DAV" + its number in six digits + ".dat" in the
// chosen folder (written whole under a temporary name, replacing an earlier one), and every
// order gets one coloured line of the window's log.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct SP_ERP_CONSPED_PREVENDA_AVANCE_Args {
    int PCOD_EMP = 0;
    QString PPESQ_PED = QStringLiteral("N"); // "S": the number range applies
    std::optional<int> PPED_INI;
    std::optional<int> PPED_FIM;
    QString PPESQ_DT = QStringLiteral("N"); // "S": the period applies
    std::optional<QDate> PDT_INI;
    std::optional<QDate> PDT_FIM;
};
// COD_EMP, COD_PED, COD_VEND, COD_CLI, SITUACAO, NF (the linked invoice's number, 0 when none),
// SITUACAO_DESC, NF_DESC, NUMVENPDV, CNPJ_CPF, CLI_NOME, CLI_ENDERECO; by COD_PED.
db::RowSet SP_ERP_CONSPED_PREVENDA_AVANCE(db::Database &db,
                                          const SP_ERP_CONSPED_PREVENDA_AVANCE_Args &args);
// COD_VEND, COD_CLI, COD_PED, COD_PROD, QTD, VR_UNIT, VR_BRUTO, QTD_PROD_VENDIDOS of the order's
// items not cancelled, by item.
db::RowSet SP_ERP_CONSPEDITEM_PREVENDA_AVANCE(db::Database &db, int PCOD_EMP, int PCOD_PED);

struct FiltroPreVendaAvance {
    bool porIntervalo = true;
    int pedidoInicial = 0;
    int pedidoFinal = 0;
    bool porPeriodo = false;
    QDate dataInicial;
    QDate dataFinal;
    QString pasta;
    bool mensagemOperador = true; // the "030" line
    bool idVendedor = false;      // the "227" line
};

// The checks before the question, in the window's order; empty when it may run.
QString ValidaPreVendaAvance(const FiltroPreVendaAvance &filtro);

// The DAV file of one order from its item rows.
QByteArray ConteudoDavAvance(int pedido, const db::RowSet &itens, const FiltroPreVendaAvance &f);

struct LinhaLogPreVenda {
    enum class Cor { Azul, Vermelho, Preto };
    Cor cor = Cor::Preto;
    QString texto;
};
struct ResultadoPreVendaAvance {
    QList<LinhaLogPreVenda> log;
    QStringList arquivos;
    QString erro; // "Erro ao processar arquivos. Tente novamente!…": files written stay
};
ResultadoPreVendaAvance ExportaPreVendaAvance(db::Database &db, int empresa,
                                              const FiltroPreVendaAvance &filtro);

} // namespace tarvo::retail
