#pragma once

// The product copy ("Copiar"): a new, unsaved product that repeats the selected product's own
// columns, fiscal lines and rows per branch, with a new code and without what identifies the
// source (EAN, alphanumeric code, stocks, inactivation and purchase stamps). The picture, the
// auxiliary bar codes and the nutrition table are not copied. The save writes the copy like any
// new product; cancelling discards it.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

QString msgSemProdutosParaCopiar(); // "Não existem produtos para serem copiados"

// The columns of CE_PRODUTOS the copy repeats as they are, and those it repeats only when the
// source holds a non-empty text or a value above 0 (else they stay empty).
const QStringList &colunasCopiadas();
const QStringList &colunasCopiadasSePreenchidas();

// The product buffer: the source's values of the copied columns.
struct CopiaProduto {
    int origem = 0;
    QHash<QString, QVariant> valores;
};

// Phase 1 (reading): the source product's row of the company. Throws Error when it is gone.
CopiaProduto LeProdutoParaCopia(db::Database &db, int empresa, int origem);

// Phase 0 (pouring), on the new record (the product dataset in insert, New's values already
// placed): COD_EMP, the next code and its text in CODBARRAS, today's date, zero stocks and the
// buffered values. Returns the new code (only a proposal: the save decides the final one).
int DespejaCopiaProduto(db::Database &db, db::Dataset &novo, const CopiaProduto &copia,
                        int empresa);

} // namespace tarvo::catalogue
