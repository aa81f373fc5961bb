#pragma once

// The employee's registration sheet ("Ficha de Registro de Emprego"), A4, the row's columns
// under the register's captions in their groups; and the one-band picture print of a leave's
// or a document's picture.

#include "hr/rh_comum.h"

#include "framework/report/page_model.h"

#include <QByteArray>

namespace tarvo::hr {

report::Document ImprimeFichaRegistro(const LinhaRH &colaborador, const QDateTime &emissao);

// The picture goes through a temporary file under the home folder (never beside the program),
// removed once the page is made. An empty picture gives no document.
std::optional<report::Document> ImprimeImagem(const QByteArray &jpeg);

} // namespace tarvo::hr
