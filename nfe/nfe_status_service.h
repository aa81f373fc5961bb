#pragma once

// The tax authority's service status: the query that decides normal or contingency emission,
// the answer file it keeps, and the authoriser tables every NF-e web-service call uses.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TdmNFe;
struct ValoresNFe;

// The authoriser of a state: "SVAN", "SVRS", a state's own two letters, or with flag "S" in SVC
// operation (NFE_STATUS.TIPO_OPERACAO '3') "SVC-AN"/"SVC-RS". The state is compared exactly.
QString RetornaAutorizadorUF(TdmNFe &dm, const QString &uf, const QString &flagSVC);
// "6" → "SVC-AN", "7" → "SVC-RS", else the state's normal authoriser.
QString RetornaAutorizadorTipoEmissao(TdmNFe &dm, const QString &tipoEmissao, const QString &uf);

// Asks the branch's authoriser whether it is in operation, keeps the answer in
// PATHXML_STATUS_SERVICO + "RETSTATUSSERVICO.xml" and sets the emission type (1 answered,
// 2 failed, 6/7 SVC) and the contingency justification. The three first outputs are cleared on
// entry; `retorno` is set empty when the authoriser answered, to the failure text when the query
// failed (the service stopped or refusing, the transport or the address failing), to the SVC
// state in SVC operation. A failing component call throws, and so does an answer that holds no
// status document (empty, not XML, a SOAP fault, another namespace): it changes nothing.
void ConsultaStatusServicoNFe(TdmNFe &dm, ValoresNFe &valores, QString &dataHora, QString &mensagem,
                              QString &tempo, int filial, QString &retorno);

// Web-service calls run through the installed executor: the program runs them off the window's
// thread and keeps the window painted while it waits; without one (tests) they run in place.
void instalaExecutorServicoNFe(std::function<void(const std::function<void()> &)> executor);
void ExecutaServicoNFe(const std::function<void()> &trabalho);

// The issuer's wall clock (the fiscal clock of `uf`) as the hand-written answer and the
// contingency's start read it; tests may fix it.
void fixaRelogioStatusNFe(std::optional<QDateTime> quando);
QDateTime RelogioStatusNFe(db::Database &db, const QString &uf);

} // namespace tarvo::nfe
