#pragma once

// The total discount of an order: the percentage, the amount and the net value the discount
// dialog shows, and what the window writes back to the header (PERC_DESC_TOTAL, who gave it and
// how it is applied).

#include <QString>

#include <optional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::sales {

class DescontoTotalPedido {
public:
    // A percentage of 100 or more: "Desconto não pode ser igual ou maior que 100%!". Otherwise
    // the percentage is taken and the amount and the net value follow from the gross value.
    // Returns the refusal (empty when taken).
    QString AplicaPercentual(double bruto, double percentual);
    // Blank (nullopt) and zero net values are refused; otherwise the percentage follows from
    // the net value (4 places). Returns the refusal (empty when taken).
    QString AplicaLiquido(double bruto, std::optional<double> liquido);
    // "Cancelar": no discount.
    void Cancela() { percentual_ = 0; }

    double Percentual() const { return percentual_; }
    double Desconto() const { return desconto_; }
    double Liquido() const { return liquido_; }

private:
    double percentual_ = 0;
    double desconto_ = 0;
    double liquido_ = 0;
};

// The header's fields after the dialog: PERC_DESC_TOTAL := percentage; with a percentage above
// 0, USUARIO_PERC_DESC_TOTAL := the user's name and TIPO_PERC_DESC_TOTAL := the kind (0 on the
// order's total, 1 on the boleto), otherwise both null. A browsing header is put in edit.
void GravaDescontoTotalPedido(db::Dataset &pedido, double percentual, int tipo,
                              const QString &nomeUsuario);

// The 2-decimal text the dialog's edits show ("1234,50").
QString TextoValorDesconto(double value);

} // namespace tarvo::sales
