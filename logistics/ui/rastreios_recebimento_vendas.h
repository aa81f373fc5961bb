#pragma once

// The receipt's trackings over the sales routines: the e-commerce tracking of the company's web
// shop (GravaPedidoTracking) and the integrators' (Tdm_integradores). Whatever reads the
// integrators, and may tell the clerk of a failure, runs in Prepara, before the receipt's
// transaction; inside it only the tracking rows are written.

#include "logistics/recebimento_romaneio.h"

#include <QHash>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class RastreiosRecebimentoVendas : public RastreiosRecebimento {
public:
    explicit RastreiosRecebimentoVendas(db::Database &db);

    // Reads, for every order of the load's delivered documents, whether its integrator asks
    // for tracking. A failed read is kept and reported by the save as that order's warning.
    void Prepara(int company, int romId);

    bool ecommerceAtivo(int company) override;
    int ocorrenciaTracking(int company) override;
    void ecommerce(int company, int order) override;
    void integrador(int company, int order) override;

private:
    struct Integrador {
        int codigo = 0; // 0: no integrator asks for the order's tracking
        QString falha;  // the read that failed
    };
    db::Database &db_;
    QHash<int, Integrador> integradores_;
};

} // namespace tarvo::logistics
