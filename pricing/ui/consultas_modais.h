#pragma once

// The customer and product lookups of the price windows, shown modally and centred.

#include <QString>

class QWidget;

namespace tarvo::pricing {

// The customer query (TF_conCliente): the confirmed customer, 0 for none.
int ConsultaClienteModal(QWidget *parent);
// The product lookup (TF_tabProd) for a document of that branch (0: none): the product chosen
// with Enter, 0 for none. With a text it opens "Por similaridade" with that text searched.
int ConsultaProdutoModal(int filial = 0, const QString &similar = QString());

} // namespace tarvo::pricing
