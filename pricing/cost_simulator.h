#pragma once

// The cost simulator's rules: for one product of the current company, the cost of the goods
// sold (CMV) from a purchase value and the recoverable taxes, one gross margin (MB) per tax
// situation of the product, and the consumer price (PVC) each margin gives, with its written
// calculation memory.
//
// The simulation lives in memory, one per window: the shared work tables of older versions had
// no company or user key, so two workstations simulating at once overwrote each other. Only the
// default profit and expense percentages are read from CT_PARAM (its first row).
//
// Money and rates use the framework's rounding (ArredondaValor, half away from zero) to the
// scale the work tables had: 2 decimals, 3 for the ST value.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

// The product as the simulator reads it from CE_PRODUTOS.
struct ProdutoSimulacao {
    int codProd = 0;
    QString descricao;
    QString unid;
    double vrCompra = 0;
    double aliqPis = 0;
    double aliqCofins = 0;
    double icms = 0;
    QString tipoInfFisc;
};

// "Tipo Cálculo ST": 0 "Por Dentro", 1 "Por Fora" (the ST value is added to the cost and again,
// without margin, to the consumer price).
enum class TipoCalculoSt { PorDentro = 0, PorFora = 1 };

// The CMV row. Rates in percent; FRETE, IPI and CUSTOS_FINANCEIROS are amounts.
struct SimulacaoCmv {
    int codProd = 0;
    QString ufCompra; // the company's state
    double aliqIcms = 0;
    QDate dataSimul;
    double vrCompraNf = 0;
    double icms = 0;
    double pis = 0;
    double cofins = 0;
    double frete = 0;
    double ipi = 0;
    double custosFinanceiros = 0;
    double cmv = 0;
    double vrSt = 0;
};

// One gross-margin row, all in percent.
struct MargemBruta {
    QString estado;
    QString cfop;
    double icms = 0;
    double pis = 0;
    double cofins = 0;
    double ir = 0;
    double cssl = 0;
    double outros = 0;
    double impostos = 0;
    double outrosCustos = 0;
    double despesas = 0;
    double lucro = 0;
    double mb = 0;
    double comissao = 0; // kept, never set
    double aliqIcms = 0;
    int codProd = 0;
    QDate dataSimul;
};

// One consumer-price row, one per gross-margin row.
struct PrecoConsumidor {
    QString estado;
    QString cfop;
    double cmv = 0;
    double mb = 0;
    double pvc = 0;
    QString memCalculo;
    int codProd = 0;
    double aliqIcms = 0;
    QDate dataSimul;
};

// The messages of a refused refresh; nothing is computed then.
QString mensagemSemProduto();
QString mensagemIcmsCompraInvalido();

// "ICMS Compra" as typed ("18,00", "7,5", blanks of the mask ignored); absent when blank, not a
// number or negative.
std::optional<double> LeIcmsCompra(const QString &text);

// (100 - (ICMS + PIS + COFINS)) / 100.
double CalculaFatorCreditos(const SimulacaoCmv &row);
// VR_COMPRA_NF x credit factor + FRETE + IPI + CUSTOS_FINANCEIROS (+ VR_ST "Por Fora"), to the
// cent.
double CalculaCMV(const SimulacaoCmv &row, TipoCalculoSt tipoSt);
// ICMS + PIS + COFINS + IR + CSSL + OUTROS.
double SomaImpostos(const MargemBruta &row);
// IMPOSTOS + OUTROS_CUSTOS + DESPESAS + LUCRO.
double SomaMargemBruta(const MargemBruta &row);
// CMV x (1 + MB / 100), or CMV when MB is 0; "Por Fora" adds VR_ST. To the cent.
double CalculaPVC(double cmv, double mb, TipoCalculoSt tipoSt, double vrSt);
// "(CMV 1.234,50 + CF 0,00 + LUCRO 10,00 ) = 1.500,00 / MB 21,50", with " + Valor ST.: 12,35"
// appended "Por Fora".
QString MemoriaCalculo(const SimulacaoCmv &cmv, const MargemBruta &margem, double pvc,
                       TipoCalculoSt tipoSt);

// CE_PRODUTOS of the company with that internal code; absent when there is none.
std::optional<ProdutoSimulacao> CarregaProduto(db::Database &db, int empresa, int codProd);

// One simulation for one company.
class SimuladorCustos {
public:
    SimuladorCustos(db::Database &db, int empresa);

    // Loads the product (an unknown code leaves none loaded). The simulation on screen stays
    // until the next refresh.
    void CarregaProduto(int codProd);
    const std::optional<ProdutoSimulacao> &produto() const { return produto_; }

    TipoCalculoSt tipoSt() const { return tipoSt_; }
    // Recomputes CMV, which depends on the type.
    void DefineTipoSt(TipoCalculoSt tipo);

    // The refresh: a new CMV row from the loaded product and "ICMS Compra"; the margin and
    // price rows are dropped, the margin waits to be generated. Throws Error with
    // mensagemSemProduto / mensagemIcmsCompraInvalido and changes nothing when the product is
    // missing or the rate unreadable.
    void GeraCMV(const QString &icmsCompra);
    bool temCmv() const { return cmv_.has_value(); }
    const SimulacaoCmv &cmv() const { return *cmv_; }
    // Posts an edited CMV row: amounts rounded to their scale, CMV recomputed. Needs a refresh.
    void GravaCmv(const SimulacaoCmv &row);

    // One row per tax situation of the refreshed product (see the .cpp). Needs a refresh.
    void GeraMargemBruta();
    bool margemPendente() const { return margemPendente_; }
    const std::vector<MargemBruta> &margens() const { return margens_; }
    // Posts an edited margin row: rates rounded, IMPOSTOS and MB recomputed.
    void GravaMargem(std::size_t index, const MargemBruta &row);

    // The consumer prices, again from the current margin rows (generated first when pending).
    void GeraPVC();
    const std::vector<PrecoConsumidor> &precos() const { return precos_; }

private:
    db::Database &db_;
    int empresa_;
    std::optional<ProdutoSimulacao> produto_;
    std::optional<ProdutoSimulacao> simulado_; // the product of the last refresh
    TipoCalculoSt tipoSt_ = TipoCalculoSt::PorDentro;
    std::optional<SimulacaoCmv> cmv_;
    bool margemPendente_ = false;
    std::vector<MargemBruta> margens_;
    std::vector<PrecoConsumidor> precos_;
};

} // namespace tarvo::pricing
