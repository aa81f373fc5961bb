#pragma once

// The order list's share for order entry tests: the lock goes to the database, everything else
// is recorded.

#include "framework/db/database.h"
#include "sales/lista_pedidos.h"
#include "sales/pedido_entrada.h"

#include <QStringList>

namespace tarvo::sales::testing {

class FakeLista : public ListaPedidos {
public:
    explicit FakeLista(db::Database &db) : db_(db) {}
    bool novo = false;
    QString reabertura = QStringLiteral("N");
    std::optional<int> lote;
    QStringList statusCalls;
    int fechamentos = 0;
    int consultasLote = 0;

    bool NovoPedido() const override { return novo; }
    bool AlteraPedido() const override { return !novo; }
    QString MarcaReabertura() const override { return reabertura; }
    void LimpaMarcaReabertura() override { reabertura = QStringLiteral("N"); }
    std::optional<int> LoteDigitacaoAtual() const override { return lote; }
    void ConsultaLoteDigitacao() override { ++consultasLote; }
    bool AtualizaStatusPedido(int order, const QString &status) override
    {
        statusCalls << QStringLiteral("%1:%2").arg(order).arg(status);
        return AtualizaStatusPedidoBanco(db_, 1, order, status);
    }
    bool PedidoInfracommercePagtoAprovado(int, int) override { return false; }
    void PedidoFechado() override { ++fechamentos; }

private:
    db::Database &db_;
};

} // namespace tarvo::sales::testing
