#pragma once

// The integrators data module (Udm_Integradores): the integrators' parameters, order origins and
// price lists, and the integrators' tracking procedures, on the program's one connection. The
// program makes it once at start with the other shared data modules; the integration exchanges
// open its datasets, order handling asks it about tracking.

#include "framework/db/dataset.h"

#include <QString>

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class Tdm_integradores {
public:
    explicit Tdm_integradores(db::Database &connection);

    db::Database &Connection() const { return *db_; }

    // PARAM_INTEGRADORES, WEB_PEDIDO_ORIGEM and LISTPRC_INTEGRADORES of the company in
    // :COD_EMP, written back by key.
    db::Dataset adodtsParamIntegradores;
    db::Dataset adodtsIntegradores;
    db::Dataset adodtsListPrcIntegradores;

    // Procedures of the exchanges, by name (PRC_ENVIA_NFS_API and the others) as they call them.
    static QStringList ProcedimentosIntegracao();

    // PRC_INTEGRADORES_SOLICITA_TRCK for the company's order: true when its integrator asks for
    // tracking; `integrador` becomes that integrator. Errors are raised.
    bool VerificaSolicitacaoTracking(int company, int order, int &integrador);
    // PRC_INTEGRADORES_GRAVA_TRCK: the event waits to be sent (@PINTEGRADO 'N', @PTIPO 'I').
    // Errors are raised.
    void GravaTrackingIntegrador(int company, int order, int integrador, int trackingCode);

private:
    db::Database *db_;
};

// Makes the program's module, owned by `owner`; dmIntegradores finds it there (nullptr: none).
Tdm_integradores &CriaDmIntegradores(db::Database &connection, QObject &owner);
Tdm_integradores *dmIntegradores(const QObject &owner);

} // namespace tarvo::sales
