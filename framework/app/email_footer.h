#pragma once

// The one-line footer the program puts under the messages it mails (orders to customers and to
// suppliers): [EMAIL] RODAPE of KELM.INI in the home folder; without that key, the house
// footer. An empty RODAPE sends the message without a footer.

#include <QString>

namespace tarvo::app {

// "Mensagem enviada pelo Tarvo ERP, sistema de gestão para distribuidores."
QString RodapePadraoEmail();
QString RodapeEmail();

// The message, two line breaks of the kind given and the footer; the message alone when the
// footer is empty.
QString CorpoEmailComRodape(const QString &mensagem, const QString &quebraDeLinha);

} // namespace tarvo::app
