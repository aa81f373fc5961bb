#pragma once

// The CFO register (TF_cfo): the company's fiscal operation codes of TCFO with the flags that
// steer its documents. Rows are listed, altered and deleted within the company; a new row takes
// the next COD_CFO of the whole table, reserved, so two workstations never take one number.

#include <QString>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct RegistroCFO {
    int empresa = 0;
    int codigo = 0; // COD_CFO; 0 until the first save
    QString descricao;
    QString codFiscal;
    QString est = QStringLiteral("E");
    QString contas = QStringLiteral("N");
    QString estorno = QStringLiteral("N");
    QString foraEstado;
    QString devolucaoPedVda;
    QString transferencia = QStringLiteral("N");
    QString codFiscalCpTransf;
};

// The refusal of "Salvar" and the field it names ("DESCRICAO", "COD_FISCAL").
struct RecusaCFO {
    QString campo;
    QString mensagem;
};
std::optional<RecusaCFO> ValidaCFO(const RegistroCFO &r);

// The company's rows in the order the database returns them.
std::vector<RegistroCFO> ListaCFO(db::Database &db, int empresa);

// Inserts (codigo 0: the code assigned is returned) or updates by COD_CFO and the company,
// texts in upper case; the columns the window does not show stay as they are. Throws
// tarvo::Error on a refusal or a database failure, in one transaction of its own.
int SalvaCFO(db::Database &db, const RegistroCFO &r);

// Deletes the company's row; throws on a failure.
void ExcluiCFO(db::Database &db, int empresa, int codigo);

} // namespace tarvo::invoicing
