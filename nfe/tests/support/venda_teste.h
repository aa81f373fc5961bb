#pragma once

// What the tests that take an order all the way to its NF-e share: the order finalised as the
// billing centre finalises it, and the test PKI's A1 certificate ready to sign with.

#include "nfe/nfe_util_2g_component.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe::testing {

// FinalizaPedidoVenda's whole finalisation (items, stock, forecast) in a transaction of its own,
// then the order moved to 'F', as the centre does and the release expects; false (with the
// routine's text) when the order is refused, and then nothing is written.
bool FinalizaPedidoComoCentral(db::Database &db, int empresa, int pedido, QString &texto);

// The test PKI's A1 certificate written to a temporary file, and the component's settings
// that sign with it and check against the shipped schemas.
struct AssinadorTeste {
    AssinadorTeste();
    ConfiguracaoNFeUtil configuracao() const;

    QTemporaryDir dir;
    QString pfx;
    // The certificate's password; the demo company's certificate has its own.
    std::function<QString()> senha;
};

} // namespace tarvo::nfe::testing
