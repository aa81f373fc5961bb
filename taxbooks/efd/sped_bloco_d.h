#pragma once

// Block D of the SPED Fiscal (EFD ICMS/IPI) file, layouts 13 and 14: the transport documents of
// the processed work table NF_D100 (D100) with their analytical record (D190) and, for a São
// Paulo branch, their observations and adjustments (D195, D197). The work table keeps one tax
// situation, CFOP and rate per document, so each document's D190 comes from its own row: two
// carriers' documents of one number and date never share one. The adjustments are read once
// for the period and kept under their document's key.

#include "framework/db/row_set.h"
#include "taxbooks/efd/sped_bloco_apoio.h"

#include <QHash>
#include <QVariantList>

#include <set>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd {

// D100's 24 fields of the document at `linha` of PRC_ERP_CONS_EFD_REGD100's rows.
QVariantList camposD100(const db::RowSet &documentos, qsizetype linha);
// Its D190's 8 fields.
QVariantList camposD190(const db::RowSet &documentos, qsizetype linha);

// Whether the run writes the documents: a complete run of kind "Todos" or "Entradas".
bool escreveDocumentosD(const TParamGeracao &p);

class BlocoDSped {
public:
    struct Contexto {
        db::Database &db;
        TParamGeracao &param;
        int versao = 14;
    };
    explicit BlocoDSped(Contexto ctx) : ctx_(ctx) {}

    // The period's documents (PRC_ERP_CONS_EFD_REGD100) and, for a São Paulo branch, their
    // adjustments. Throws FalhaGeracaoSped for a failed search.
    void carrega(const db::RowSet &documentos);
    // The items the adjustments name, for block 0.
    const std::set<QString> &itens() const { return itens_; }

    // D001 (with "0" exactly when a D100 follows) and the documents; the closer is the caller's.
    void escreve(const EscreveSped &registro) const;

private:
    Contexto ctx_;
    db::RowSet documentos_, ajustes_;
    QHash<QString, QList<qsizetype>> ajustesDoDocumento_;
    std::set<QString> itens_;
};

} // namespace tarvo::taxbooks::efd
