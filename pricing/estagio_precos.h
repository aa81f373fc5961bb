#pragma once

// The staged list prices of a product being priced. While the buyer prices a product, its
// prices in the price lists are edited in a copy (VD_LISTAPRECO_ITEM_ALTPRECO with its
// quantity ranges VD_LISTAPRECO_ITEMQTD_ALTPRECO and the live ranges to delete,
// VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC); the finalisation writes the saved copies back into the
// live lists. The pricing window and the price change window both work through this class.
//
// Staged rows carry their company and the user who staged them. A product is priced by one
// session at a time: Reserva takes a named lock on the company's product for as long as the
// window edits it, and a second session is told instead of overwriting the first's rows.
//
// The grids' datasets write each posted row at once. Their rules act on the current record
// while it is edited or inserted, as the list register's do, with the price-formation rules of
// price_formation.h; the base of a list is the cost being edited when its TIPO_ALTERACAO is not
// 0, else the standard sale price being edited (DefineValoresEditados).

#include "framework/db/dataset.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::db {
class Database;
class NamedLock;
} // namespace tarvo::db

namespace tarvo::pricing {

// What the staging of one company's product depends on.
struct ContextoEstagio {
    int empresa = 0;
    int filial = 0;              // the entry's branch: with costs per branch, only its lists
    int tipoCalcVrVenda = 0;     // TIPO_CALC_VR_VENDA of CE_PARAMETRO
    bool custoPorFilial = false; // HAB_CUSTOPORFILIAL "S"
    QString usuario;             // the user's name, recorded on the staged rows
};

// The list price from a base and a readjustment: types 0 and 1 the base itself when either is
// 0, else round2(base × (1 + readjustment / 100)); any other type base + readjustment.
double CalculaPrecoLista(int tipo, double reajuste, double base);

// Deletes the company's staged rows of the product: list rows, ranges and exclusions (in the
// caller's transaction when one is open).
void ExcluiEstagioProduto(db::Database &db, int empresa, int produto);

class EstagioListasPreco {
public:
    explicit EstagioListasPreco(db::Database &db);
    ~EstagioListasPreco();
    EstagioListasPreco(const EstagioListasPreco &) = delete;
    EstagioListasPreco &operator=(const EstagioListasPreco &) = delete;

    // --- The grids. `listas`: the product's staged list rows with their list's
    // TIPO_ALTERACAO and TIPO_COMISSAO, by list code, and the calculated LUCRO_CALC ("% Lucro")
    // and BASE_REAJUSTE ("Base de Reajuste"). `faixas`: the staged ranges of the current list
    // row (AbreFaixas), with the calculated UNID, UNID2 and VLR_MIN_CALC ("Vlr. Min.").
    db::Dataset listas;
    db::Dataset faixas;

    // --- Starting a pricing.
    // Takes the product's pricing lock for this session. Throws Error "O produto … está sendo
    // precificado em outra estação…" when another session holds it.
    void Reserva(const ContextoEstagio &ctx, int produto);
    // Lets the product go (save, cancel, take-out, closing the window).
    void Libera();
    int Produto() const { return produto_; }
    const ContextoEstagio &Contexto() const { return ctx_; }

    // True when a saved pricing of the company's product waits for the finalisation (staged
    // rows with FLAG 'S').
    bool TemAlteracaoPendente(int empresa, int produto) const;
    // Deletes the company's staged rows of the product: list rows, ranges and exclusions.
    void ExcluiEstagioProduto(int empresa, int produto);
    // Copies the product's live list items and ranges into the staging, or, when it has none,
    // adds a row for every active list in force on `hoje` (with costs per branch, only the
    // branch's lists) priced at the new cost. True in the second case: the window tells "O
    // produto … será inserido em todas as listas de preços ativas…". Opens `listas`.
    bool Estagia(int produto, double novoCusto, const QDate &hoje);
    // The product's earlier staging goes and it is staged again (Estagia), in one transaction:
    // a failure leaves the earlier staging as it was.
    bool Reestagia(int empresa, int produto, double novoCusto, const QDate &hoje);
    // Reopens `listas` on the product's staged rows (after a take-out of a row, a refresh).
    void AbreListas();
    // Reopens `faixas` on the ranges of the current list row; closes it when there is none.
    void AbreFaixas();
    void Fecha();

    // --- The values being edited in the window.
    void DefineValoresEditados(double custo, double vendaPadrao, const QString &unidade);
    double CustoEditado() const { return custo_; }
    double VendaPadraoEditada() const { return vendaPadrao_; }
    // The base of the current list row.
    double BaseDaLista() const;

    // --- Rules.
    // Every staged list price and range price from the edited values; back to the first row.
    void RecalculaListas();
    // List row being edited or inserted.
    void CalculaValorMinimo();                 // leaving "Descto."
    void CalculaDescontoMaximo();              // leaving "Vr. Min."
    void CalculaPrecoPorReajuste();            // leaving "Reajuste"
    void CalculaReajustePorPreco();            // leaving "Vr. Venda"
    void LucroInformado(const QString &texto); // leaving "% Lucro"
    // The codes the "Lista" drop-down offers on the current row.
    QStringList ListasOferecidas() const;
    // Leaving "Lista" on an inserted row with a code: the new row's defaults.
    void ListaEscolhida();
    // A key typed into a commission column the list's commission type forbids: the message to
    // show (the key is dropped); empty when allowed. `campo` is COMISSAO_MIN, COMISSAO_MAX or
    // PER_COMISSAO.
    QString RecusaTeclaComissao(const QString &campo) const;
    // Range being edited or inserted.
    void FaixaReajusteInformado();            // leaving "Reajuste (%)"
    void FaixaVendaInformada();               // leaving "Vlr. Venda"
    void FaixaDescontoInformado();            // leaving "Desc. (%)"
    void FaixaMinimoInformado(double minimo); // leaving "Vlr. Min."

private:
    void abreListasSql();
    void listaBeforePost(db::Dataset &d);
    void listaBeforeDelete(db::Dataset &d);
    void faixaBeforePost(db::Dataset &d);
    void faixaBeforeDelete(db::Dataset &d);
    void calcLista(db::Dataset &d);
    void calcFaixa(db::Dataset &d);
    void precoFaixaPorReajuste(double base);
    void reajusteFaixaPorPreco(double base);
    bool baseSobreCusto(const db::Dataset &d) const;

    db::Database &db_;
    ContextoEstagio ctx_;
    int produto_ = 0;
    double custo_ = 0;
    double vendaPadrao_ = 0;
    QString unidade_;
    std::unique_ptr<db::NamedLock> trava_;
};

} // namespace tarvo::pricing
