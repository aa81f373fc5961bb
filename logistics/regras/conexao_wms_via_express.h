#pragma once

// The connection to the WMS Via Express warehouse database of one branch: a second, named
// connection opened field by field from the branch's LG_PARAM_WMS_VIA_EXPRESS row, never the
// program's own, with its own transaction. The warehouse tables live in schema `integraitec`
// and every statement names them so (`integraitec.produtos`), which an attached SQLite file
// answers as well as the partner's PostgreSQL.
//
// The transaction calls keep the exchange's rules: begin succeeds at once when a transaction is
// already open, commit and roll back succeed at once when none is; a failure returns false with
// the message to show (kind "E") in `erro`. The ERP calls do the same on the system's own
// connection given to conecta().

#include "logistics/regras/param_wms_via_express.h"

#include <QString>

#include <functional>
#include <memory>

namespace tarvo::db {
class Database;
class Transaction;
} // namespace tarvo::db

namespace tarvo::logistics {

// Opens the partner's database from a branch's settings; throws Error when it cannot. The
// program opens PostgreSQL (ConectaWMSViaExpress); tests may open what stands in for it.
using AbreBancoWMS =
    std::function<std::unique_ptr<db::Database>(const DadosConexaoWMSViaExpress &dados)>;

class ConexaoWMSViaExpress {
public:
    explicit ConexaoWMSViaExpress(AbreBancoWMS abre = {});
    ~ConexaoWMSViaExpress();
    ConexaoWMSViaExpress(const ConexaoWMSViaExpress &) = delete;
    ConexaoWMSViaExpress &operator=(const ConexaoWMSViaExpress &) = delete;

    // ConectaWMS: closes any open connection, reads the branch's parameters and opens the
    // warehouse database. False with the message in `erro` (kind in tipoErro(): "I" for a
    // branch without parameters or with one blank, "E" for a failure) when it cannot.
    bool conecta(db::Database &erp, int empresa, int filial, QString *erro);
    bool conectado() const { return static_cast<bool>(wms_); }
    // Closes the warehouse connection, rolling back an open warehouse transaction.
    void desconecta();
    QString tipoErro() const { return tipoErro_; }

    // The warehouse database; throws Error when not connected.
    db::Database &wms();
    // The system's connection given to conecta(); throws Error before it.
    db::Database &erp();

    bool IniciaTransacaoWMS(QString *erro);
    bool ConcluiTransacaoWMS(QString *erro);
    bool DesfazTransacaoWMS(QString *erro);
    bool transacaoWMSAberta() const { return static_cast<bool>(txWms_); }

    bool IniciaTransacaoERP(QString *erro);
    bool ConcluiTransacaoERP(QString *erro);
    bool DesfazTransacaoERP(QString *erro);
    bool transacaoERPAberta() const { return static_cast<bool>(txErp_); }

private:
    AbreBancoWMS abre_;
    db::Database *erp_ = nullptr;
    std::unique_ptr<db::Database> wms_;
    std::unique_ptr<db::Transaction> txWms_;
    std::unique_ptr<db::Transaction> txErp_;
    QString tipoErro_;
};

} // namespace tarvo::logistics
