#pragma once

// The second purchasing data module: the merchandise hierarchy of the current company per
// branch (departments CC_DEPTOS, sections CC_SECAO, categories/locations CC_LOCAL,
// sub-categories CC_SUBCATEGORIA) with their lookup lists, and the buyers and authorisers with
// the current user's active rows.
//
// Each window that works on the hierarchy creates a module of its own, so that closing one
// window never closes the lists another one shows. The program keeps one more (CriaDmCompras2)
// whose current user's buyer and authoriser rows the login opens and the purchasing windows
// read. Every dataset reads the application context's company only. No dataset of the module
// selects a password column: the credentials are read only by the routines that check them.

#include "framework/db/dataset.h"

class QObject;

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

    // The company's buyers (CC_COMPRADOR) and authorisers (CC_AUTORIZADOR), every column but
    // SENHA; they write their table by key. Their SQL text is the company's whole list until a
    // window replaces it with its search (SelecionaPessoas).
    db::Dataset adodtsComprador;
    db::Dataset adodtsAutorizador;
    // Reopens one of the two on the company's rows narrowed by `filtro` (a fixed fragment with
    // bound `valores`).
    void SelecionaPessoas(db::Dataset &pessoas, const QString &filtro, const QVariantList &valores);
    // The users of the company for the lookups: COD_USER, NOME and APELIDO only.
    db::Dataset adodtsLckUsuario;
    void AbreUsuarios();
    // The current user's active buyer and authoriser rows (no SENHA).
    db::Dataset adodtsVerifComprador;
    db::Dataset adodtsVerifAutorizador;
    // The buyer choice list (COD_COMPRADOR, NOME, COD_USER).
    db::Dataset adodtslckCompradores;
    db::Dataset adoqrySelect;

    // Reopen the user's active buyer (authoriser) row of the company, on its first row when it
    // has one; empty when the user is no active buyer (authoriser).
    void VerificaComprador(int company, int user);
    void VerificaAutorizador(int company, int user);
    // Opens the buyer choice list of the company; `somenteAtivos` 1 keeps only ATIVO 'S'.
    void AbreCompradores(int somenteAtivos);

    // The company's purchase cost centres (CC_CENTRO_CUSTO) with the department's, section's and
    // location's codes and abbreviations (COD_DEPTO, DEPTO_ABREV, COD_SECAO, SECAO_ABREV,
    // COD_LOCAL, LOCAL_ABREV), ordered by CENTRO_CUSTO. Read only: the register's rules write.
    db::Dataset adodtsCentroCusto;
    // Reopens it narrowed by `filtro` (a fixed fragment over the columns of C, values bound).
    void SelecionaCentrosCusto(const QString &filtro, const QVariantList &valores);

    // Opens in `filiais` the company's branches (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA,
    // FILIAL "002-RAZAO") by COD_DIV, on the first; `todas` 0 keeps a user with HABVISFIL 'S' to
    // the branches of TUSUARIOS_VISFILIAL, 1 lists every branch.
    void AbreFiliaisUsuario(int todas, db::Dataset &filiais);

    // Requisition headers (CC_REQUISICAO) with STATUS_DESC and TIPO_REQ, and the lines of one
    // requisition (CC_REQ_ITEM) with the product's DESCRICAO and COD_PROD_EXIB, the cost
    // centre's CENTRO_CUSTO and the texts QUALIDADE_DESC, PRIORIDADE_DESC, FINALIDADE_DESC,
    // COTACAO_DESC, CANCELADO_DESC and STATUS_COTACAO_DESC. Both keep their changes in memory
    // (cached): the requisition's rules write them, in one transaction.
    db::Dataset adodtsRequisicao;
    db::Dataset adodtsReq_Item;
    // Reopens the headers of the company narrowed by `filtro` (a fixed fragment, values bound),
    // ordered by DATA_CADASTRO.
    void SelecionaRequisicoes(const QString &filtro, const QVariantList &valores);
    // Reopens the lines of the company's requisition (0: none), by ITEM.
    void AbreItensRequisicao(int codReq);

    // Quotation batches (CC_LOTE_COTA, every column after a leading EXPAND 0) with STATUS_DESC,
    // PRIORIDADE_DESC and the buyer's NOME_COMPRADOR, and the products of one batch
    // (CC_LOTE_COTA_ITEM) with COD_PROD_EXIB and DESCRICAO, by ITEM. Read only.
    db::Dataset adodtsConsLoteCota;
    db::Dataset adodtsConsLoteCotaItem;
    // Reopens the batches with `sql` (a SELECT over CC_LOTE_COTA L of the callers' rules, values
    // bound), adding the buyer's name.
    void SelecionaLotesCotacao(const QString &sql, const QVariantList &valores);
    // Reopens the products of the company's batch (0: none).
    void AbreItensLoteCotacao(int lote);

private:
    void abreLista(db::Dataset &lista, const QString &select, const QStringList &filtros,
                   const QList<int> &valores, const QString &ordem);
    void abreLinhaUsuario(db::Dataset &linha, const char *colunas, const char *tabela,
                          int company, int user);
};

// Makes the program's module on the connection and keeps it with `owner` (the main window).
Tdm_compras2 &CriaDmCompras2(db::Database &connection, QObject &owner);
// The program's module; nullptr before it is made and after it is destroyed.
Tdm_compras2 *dm_compras2();

} // namespace tarvo::receipt
