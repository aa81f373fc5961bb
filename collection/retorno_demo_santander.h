#pragma once

// The demo bank's answer: the Santander CNAB 400 return a bank would send for a remittance the
// program wrote, so that capture can be tried without a bank. Each title of the remittance
// comes back settled (occurrence 06, paid in full, credited on the file's date), registered
// (02) or rejected (03, with one reason).

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tarvo::collection {

enum class RespostaBancoDemo { Liquidado, Registrado, Rejeitado };

// The portfolio's agency and account as the boleto engine has them; the return names them.
struct ContaRetornoDemo {
    QString agencia;
    QString conta;
};

// The return's records (header, one per title, trailer), dated `data`; `resposta` gets the
// title's place in the remittance (0 the first). Throws tarvo::Error when the remittance is
// not a Santander 400 one or a record is short.
QList<QByteArray> RetornoDemoSantander400(const QList<QByteArray> &remessa,
                                          const ContaRetornoDemo &conta, const QDate &data,
                                          const std::function<RespostaBancoDemo(int)> &resposta);

// The demo's usual answer: the first of every three titles settled, the second registered,
// the third rejected — so a remittance of one boleto is settled and a small one shows every
// kind.
RespostaBancoDemo RespostaDemoPadrao(int titulo);

} // namespace tarvo::collection
