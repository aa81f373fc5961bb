#pragma once

// The product and customer searches the sales-force registers open when a code is left empty:
// the product lookup ":: Consulta de Produtos ::" with the caller's mark set while it is open,
// and the customer lookup. Each answers the chosen code, 0 when none; tests replace them.

#include <QString>

#include <functional>

class QWidget;

namespace tarvo::salesforce {

// The caller marks the product lookup is opened with.
inline const QString kMarcaMixIdeal = QStringLiteral("mixIDEAL");
inline const QString kMarcaServicosAgregados = QStringLiteral("Servicos Agregados");

using PesquisaProdutoAfv = std::function<int(QWidget *pai, const QString &marca)>;
using PesquisaClienteAfv = std::function<int(QWidget *pai)>;
PesquisaProdutoAfv &pesquisaProdutoAfv();
PesquisaClienteAfv &pesquisaClienteAfv();

} // namespace tarvo::salesforce
