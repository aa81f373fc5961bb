#pragma once

// The second purchasing data module: the merchandise hierarchy of the current company per
// branch (departments CC_DEPTOS, sections CC_SECAO, categories/locations CC_LOCAL,
// sub-categories CC_SUBCATEGORIA) with their lookup lists.
//
// Each window that works on the hierarchy creates a module of its own, so that closing one
// window never closes the lists another one shows. Every dataset reads the application
// context's company only.

#include "framework/db/dataset.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

class Tdm_compras2 {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit Tdm_compras2(db::Database &connection);
    ~Tdm_compras2();
    Tdm_compras2(const Tdm_compras2 &) = delete;
    Tdm_compras2 &operator=(const Tdm_compras2 &) = delete;

    db::Database &Connection() const { return *db_; }

    // The levels, each joined to its parents (COD_DEPTO, COD_SECAO, COD_LOCAL added) and
    // writing only its own table. A new row starts with INTEGRAR_B2B 'N'. Their SQL text is the
    // company's whole list until a window replaces it with its search.
    db::Dataset adodtsDeptos;
    db::Dataset adodtsSecao;
    db::Dataset adodtsLocal;
    db::Dataset adodtsSubCategoria;

    // Lookup lists: identifiers and codes as text, COD_DIV and the parents' identifiers as
    // integers, DESCRICAO and ABREV.
    db::Dataset adodtslckDeptos;
    db::Dataset adodtslckSecoes;
    db::Dataset adodtslckLocais;
    db::Dataset adodtslckSubCategorias;

    // Reopen the lookup lists on the company's rows; 0 means any. A filter applies only when it
    // and the ones before it are given.
    void AbreDepartamentos(int filial);
    void AbreSecoes(int filial, int depto);
    void AbreLocais(int filial, int depto, int secao);
    void AbreSubCategorias(int filial, int depto, int secao, int local);

    // Closes the eight hierarchy datasets of this module.
    void FechaHierarquia();

private:
    void abreLista(db::Dataset &lista, const QString &select, const QStringList &filtros,
                   const QList<int> &valores, const QString &ordem);
};

} // namespace tarvo::receipt
