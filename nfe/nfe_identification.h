#pragma once

// The NF-e identification of an invoice: the access key made by the NF-e component, the
// emission type, purpose, environment and contingency data, stored on the invoice so that
// the file name, the infNFe Id and ide always agree.

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::nfe {

class ContextoGeracaoNFe;
class TdmNFe;

// The identification of an invoice, made and not yet stored: the values by the source rows'
// column names ("NFE_CHAVEACESSO", "CNF"…) and the parameters of adoUpDateChaveAcesso.
struct IdentificacaoNFe {
    QVariantMap gravados;
    QVariantMap parametros;
};

// Makes the identification of the invoice of the context's current row (its first row);
// throws as GravaIdentificacaoNFe.
IdentificacaoNFe MontaIdentificacaoNFe(ContextoGeracaoNFe &c);

// Stores the identifications of invoices of the branch in a few statements.
void GravaIdentificacoesNFe(ContextoGeracaoNFe &c, int filial,
                            const QList<IdentificacaoNFe> &identificacoes);

// Makes and stores the identification of the invoice of the context's current row (its first
// row). Throws Error "Processo de Geração falhou …" when the component does not make the key,
// "Erro ao atualizar o banco de dados com informações da NFE (Cod Lanc) …" when the rest fails.
// Returns the stored values by the source rows' column names ("NFE_CHAVEACESSO", "CNF"…).
QVariantMap GravaIdentificacaoNFe(ContextoGeracaoNFe &c);

// True when NFE_STATUS.TIPO_OPERACAO, read anew, is other than '1'.
bool ContingenciaAtiva(TdmNFe &dm);
// The same of the NFE_STATUS rows already open in `status`.
bool ContingenciaNoStatus(db::Dataset &status);

// The contingency barcode of the current invoice (indicators 1 yes, 2 no).
QString GeraCodigoBarrasContingencia(ContextoGeracaoNFe &c, int icmsProprio, int icmsST);

} // namespace tarvo::nfe
