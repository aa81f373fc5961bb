#pragma once

// The MDF-e data of a load: route states and CT-e keys as they are added, and the checks a load
// with an MDF-e branch passes before it is saved.

#include "logistics/composicao_romaneio.h"
#include "logistics/documentos_composicao.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The page to show with a refusal of the MDF-e data.
enum class PaginaMDFe { Cadastro, Percurso, ValePedagio, Documentos, Seguro, Totais, Produto };

struct RecusaMDFe {
    QString mensagem;
    PaginaMDFe pagina = PaginaMDFe::Cadastro;
    QString campo;
    bool erro = false; // an error box, not an information one
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// Appends the state with the next UF_ID, or refuses an empty, unknown or repeated one.
RecusaMDFe AdicionaUfPercurso(db::Database &db, QList<UfPercurso> &ufs, const QString &uf);

// Appends the CT-e key with the next CTE_ID, or refuses it (documents on the load, an empty key,
// no unloading city, a contingency key without its second barcode).
RecusaMDFe AdicionaCte(QList<CteRomaneio> &ctes, int documentosNaCarga, const QString &chave,
                       const QString &segCodBarras, int cidade, const QString &cidadeDescricao);

// A contingency key: its 35th character is "5".
bool ChaveContingencia(const QString &chave);

// The save checks of a load whose MDFE_DIV is above 0, in order: branch of the delivered
// invoices, one state for their customers, the toll voucher when used, CT-e and insurance,
// predominant product (the vehicle read from LG_VEICULO).
RecusaMDFe ConsistirMDFe(db::Database &db, const ComposicaoRomaneio &c,
                         const QList<DocumentoComposicao> &documentos);

} // namespace tarvo::logistics
