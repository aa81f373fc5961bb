#pragma once

// The one tax engine: IPI, own ICMS, ICMS-ST, FCP, PIS and COFINS of one fiscal line, for every
// document that carries taxes (sales-order item, invoice item, the tax calculator; manual
// invoices, returns and receipts call it too), and the ICMS figures beside them: list-value
// bases, deferred, relieved and effective ICMS, the destination state's difference (DIFAL)
// with its poverty fund, and the simplified regime's credit. A typed line in, typed figures
// out, no dataset. A profile holds the few points where the documents differ on purpose: the
// order previews its own ICMS on the gross value, and the calculator deducts the own ICMS it
// worked out.
//
// Rules every profile shares: a list value (pauta) counts only when its base is above 0; the
// values are rounded per line, so a header total is the sum of its rounded lines; ST is never
// negative; IPI enters the ICMS base when the buyer is a final consumer (LC 87/96, art. 13, § 2:
// it stays out only between contributors, for resale or industrialisation).

#include <QString>

#include <optional>

namespace tarvo::invoicing {

struct PerfilTributos {
    // The own ICMS of the order item is worked out on its gross value, before the discount.
    bool icmsSobreValorBruto = false;
    // A reduced own-ICMS base gives its value before the base is rounded (the order's preview).
    bool icmsDaBaseReduzidaExata = false;
    // Under the simplified regime the calculator still shows the own ICMS of CSOSN 900.
    bool simplesComIcms900 = false;
    // The calculator's ST deducts the own ICMS it worked out (without ST reduction, and with
    // the parameter's reduction of the ST base), rather than the rate over the reference value.
    bool stDeduzIcmsCalculado = false;
    // Type "D" grosses up the line value (order) instead of the own ICMS base (invoice).
    bool tipoDSobreValor = false;
    // The calculator shows FCP only when the line has an own ICMS rate.
    bool fcpSoComIcms = false;
    // A receipt's IPI: a per-unit value the document states wins over a rate, a base the
    // document states is kept, and insurance is part of the base.
    bool ipiPorUnidadePrimeiro = false;
    bool ipiMantemBaseInformada = false;
    bool seguroNaBaseIpi = false;
    // The ST recalculation of received stock documents: the own-ICMS base is kept even without
    // a rate, and ST follows its four cases over the MVA (the own operation's reduction P, the
    // item's own rate or the internal one, CST 10 deducting over the base).
    bool stRecalculoEntrada = false;
    // The SINTEGRA item record's ST amount added to the item value: the internal rate over the
    // MVA base (with the internal reduction over base and value), less the own ICMS, unrounded.
    bool stValorSintegra = false;
    // The ST of an interstate sale without an ST agreement (GNRE): the internal rate over the
    // value with its MVA, rounded, less the own ICMS the invoice states (vrIcmsInformado).
    bool stGnre = false;
    // The fiscal printer's reduction Z: the own ICMS of a rate's base is truncated to the cent,
    // as the printer totals it, not rounded.
    bool icmsTruncadoEcf = false;
    // The ST owed on the stock of the fiscal inventory (São Paulo's IVA file): the internal rate
    // over the value, plus that amount's MVA share; unrounded, as the file's total is their sum.
    bool stEstoqueInventario = false;
    // An import's own ICMS is charged by dentro: the base is the goods, expenses and the taxes
    // the import declared (II, IPI, PIS, COFINS) grossed up by the rate, which must be below
    // 100 %.
    bool icmsImportacao = false;
    // A keyed stock movement's item: the own base carries insurance, and the other expenses
    // only under despesasNaBaseIcmsReduzida, reduced or not; a reduced base counts without a
    // rate. Its ST follows four cases over the own operation's reduction P (redBcOperacaoPropria):
    // A (own rate and P) and B (P, CST neither 10 nor 202) reduce the gross value by P, C (P,
    // CST 10 or 202) and D (no P) take it whole; B and C move the own base (bcIcms, vrIcms). Its
    // FCP applies to any own or ST base above 0 while the item has an FCP rate, the FCP-ST at
    // the item's own FCP-ST rate (aliqFcpSt), with no CST or state rule.
    bool icmsMovimentoEntrada = false;
    bool stMovimentoEntrada = false;
    bool fcpMovimentoEntrada = false;
};

extern const PerfilTributos PerfilPedidoVenda;
extern const PerfilTributos PerfilNotaFiscal;
extern const PerfilTributos PerfilCalculadora;
// The return of an ECF coupon item: the own ICMS on the item's gross value, from its reduced
// base before that base is rounded (the coupon kept no ICMS figures of its own).
extern const PerfilTributos PerfilDevolucaoCupom;
// A received document's item (goods receipt, stock movement entry): its figures are the
// supplier's, recomputed over what the document states.
extern const PerfilTributos PerfilEntrada;
// A keyed stock movement's item (TF_movim_est): PerfilEntrada's IPI base with the rate before a
// per-unit value, and the movement's own ICMS, ST cases and FCP (see icmsMovimentoEntrada).
extern const PerfilTributos PerfilMovimentoEntrada;
// The ST recalculation of an entry's items before the tax files: the IPI the document states
// (TributosLinha::vrIpi) is given, not worked out.
extern const PerfilTributos PerfilRecalculoSTEntrada;
// The SINTEGRA item record with ST records: vrSt is the amount the item value carries (valor,
// mva, aliqSt the internal rate, redBcSt its reduction, aliqIcms the own rate); bcSt is the
// MVA base, reduced by redBcSt.
extern const PerfilTributos PerfilSintegra54;
// The GNRE of an invoice without an ST agreement: see PerfilTributos::stGnre.
extern const PerfilTributos PerfilGnreSemConvenio;
// The ICMS a reduction Z states for each rate's base: see PerfilTributos::icmsTruncadoEcf.
extern const PerfilTributos PerfilReducaoZ;
// The ST of an inventory line (valor, aliqSt, mva): see PerfilTributos::stEstoqueInventario.
extern const PerfilTributos PerfilInventarioST;
// The own ICMS of an import line: see PerfilTributos::icmsImportacao.
extern const PerfilTributos PerfilImportacao;

struct LinhaFiscal {
    QString cst; // ICMS CST (2 digits) or CSOSN (3), without the origin digit

    // Values of the line.
    double valor = 0;        // the merchandise value after the discount
    double valorBruto = 0;   // before the discount
    double descontoSt = 0;   // discount added back to the ST base
    double despesas = 0;     // the line's share of other expenses
    double frete = 0;
    double seguro = 0;
    double valorSt = 0;      // what ST's average burden and own-operation deduction read
    double mercadoriaSt = 0; // goods value of the MVA base
    double basePautaIcms = 0;  // list-value bases; 0 when no list value applies
    double basePautaSt = 0;
    double qtdTribIpi = 0; // taxable quantity of an IPI list value
    double baseIpiInformada = 0; // the IPI base a document states; 0 when none

    // Rates, reductions and list values of the line's tax situation.
    double aliqIcms = 0;
    double redBcIcms = 0;
    double aliqSt = 0;
    double redBcSt = 0;
    double mva = 0;
    double cargaMediaSt = 0;
    double aliqFcp = 0;
    double aliqFcpSt = 0; // the FCP-ST's own rate, read only by fcpMovimentoEntrada
    double aliqIpi = 0;
    double pautaIpi = 0;
    double aliqPis = 0;
    double aliqCofins = 0;
    double fatorIncentivo = 0; // Z of an ICMS base incentive; 0 without one
    double redBcOperacaoPropria = 0; // the own operation's base reduction of an entry's ST
    double vrIcmsInformado = 0;      // the own ICMS an issued invoice states (GNRE)
    // What an import declared per line: its import tax and its IPI, PIS and COFINS.
    double vrIiImportacao = 0, vrIpiImportacao = 0, vrPisImportacao = 0, vrCofinsImportacao = 0;

    // The treatment's flags and the issuer's and buyer's situation.
    bool tribIpi = false;
    bool descontoNaBaseIpi = false;
    bool freteNaBaseIpi = false;
    bool ocultaIcms = false;
    bool despesasNaBaseIcmsReduzida = false; // N_TRIB_OUTRAS_BCICMS "N"
    bool stRedBcIcms = false;                // ST_RED_BCICMS "S"
    bool redIcmsSt = false;                  // NF_PARAMETROS.RED_ICMS_ST "S"
    bool tipoCalculoStD = false;
    bool stSobreCompra = false; // ICMS_ST_VR_COMPRA "S": a negative ST is kept as 0,01
    bool simples = false;       // the issuer is in the simplified regime
    bool consumidorFinal = false;
    bool despesasNaBasePisCofins = true;
    bool subtraiIcmsPisCofins = false;
    bool ipiNaBasePisCofins = false; // IPI_BC_PISCOFINS "S"
    // FCP: the operation leaves the state ("S"/"N"); the own FCP is taken off the FCP-ST.
    QString foraEstado;
    bool subtraiFcpProprio = false;
    // The tax line's ST base modality (MOD_BC_ICMS_ST), kept where a list value made the base.
    QString modBcStConfigurada;
};

struct TributosLinha {
    double bcIpi = 0, vrIpi = 0;
    bool ipiPorPauta = false;
    double bcIcms = 0, vrIcms = 0;
    double baseCheiaIcms = 0; // the own-ICMS base before its reduction
    double bcSt = 0, vrSt = 0;
    // How the ST base was found, as the NF-e's modBCST: "4" the MVA (the only one that writes
    // pMVAST), "5" a list value (or the list code the tax line names), "6" the operation's value
    // (type D and the average burden); empty without ST.
    QString modBcSt;
    bool zeraAliqIcms = false; // simplified regime: the deducted rate leaves the line
    bool calculaFcp = false, calculaFcpSt = false;
    double bcFcp = 0, vlFcp = 0, bcFcpSt = 0, vlFcpSt = 0;
    double bcPis = 0, vrPis = 0, bcCofins = 0, vrCofins = 0;
};

// True when the trimmed ICMS situation code carries ST: 10, 30, 70, 90, 201, 202, 203, 500, 900.
bool CSTComSubstituicaoTributaria(const QString &cst);

// The steps, in the order a document runs them; each reads the figures of the ones before.
void CalculaIPILinha(const LinhaFiscal &l, TributosLinha &t);
void CalculaIPILinha(const LinhaFiscal &l, const PerfilTributos &p, TributosLinha &t);
void CalculaICMSProprioLinha(const LinhaFiscal &l, const PerfilTributos &p, TributosLinha &t);
void CalculaICMSSTLinha(const LinhaFiscal &l, const PerfilTributos &p, TributosLinha &t);
// The FCP bases default to the own-ICMS and ST bases when not given.
void CalculaFCPLinha(const LinhaFiscal &l, const PerfilTributos &p, TributosLinha &t,
                     double baseFcp, double baseFcpSt);
void CalculaPisCofinsLinha(const LinhaFiscal &l, TributosLinha &t);

// Every step over the line.
TributosLinha CalculaTributosLinha(const LinhaFiscal &l, const PerfilTributos &p);

// --- List values (pauta).

// The taxable quantity: round3(quantity × factor) with a factor above 0, else the quantity.
double QuantidadeTributavelLinha(double quantidade, double fator);
// A list value stands for the line when its base (taxable quantity × unit list value) is not
// below the reference value (own ICMS) or is above it (ST).
bool PautaIcmsAplicavel(double pauta, double qtdTrib, double referencia);
bool PautaStAplicavel(double pauta, double qtdTrib, double referencia);
// Taxable quantity × unit list value, 0 when the list value is not above 0; not rounded.
double BasePautaLinha(double pauta, double qtdTrib);

// --- ICMS beside the own and ST figures.

// The deferred part of the own ICMS (CST 51).
double CalculaICMSDiferidoLinha(double vrIcms, double percDiferimento);

// The relieved ICMS of CST `cst` (SIT_TRIB: characters 2–3 decide), 2 decimals; `dentroDoPreco`
// grosses the value up by the rate.
double CalculaValorICMSDesonerado(const QString &cst, bool dentroDoPreco, double valor,
                                  double reducao, double aliquota);

// The effective ICMS of a consumer sale under ST retained earlier, over `base` (the line's
// value when not above 0) reduced by `reducao`.
struct ICMSEfetivoLinha {
    double bc = 0, vr = 0;
};
ICMSEfetivoLinha CalculaICMSEfetivoLinha(double base, double valor, double reducao,
                                         double aliquota);

// 1 − d / 100, the divisor that grosses a value up by the destination rate `d`. Throws Error
// for a rate of 100 or more, which leaves nothing (or less than nothing) to divide by.
double DivisorICMSUFDestino(double d);

// The double base of the destination's difference (CALC_DIFAL 3): the line's value grossed up
// by the destination rate, 2 decimals.
double BaseDuplaICMSUFDestino(double vrTotal, double aliqInterna);

// The difference G of the destination state before its split, by the treatment's CALC_DIFAL,
// for a destination rate `d` and an interstate rate `i`. `vlBc` is the base written on the
// destination-share record; model 4 replaces it. Throws Error when models 2 and 4 meet a
// destination rate of 100. The FCP is never part of it.
double DiferencaICMSUFDestino(int calcDifal, double base, double vrTotal, bool baseDupla, double d,
                              double i, double &vlBc);

// The destination state's share of a line (NF_LANC_ITEM_ICMS_UF_DEST): the difference split
// by the year's share, and the destination's poverty fund.
struct PartilhaUFDestinoLinha {
    double vlBc = 0, bcFcp = 0, bcFcpSt = 0, vlFcp = 0, vlFcpSt = 0;
    double vlIcmsUfDest = 0, vlIcmsUfRemet = 0;
};
PartilhaUFDestinoLinha CalculaPartilhaUFDestinoLinha(int calcDifal, bool baseDupla, double base,
                                                     double baseSt, double vrTotal,
                                                     double aliqInterna, double aliqInterestadual,
                                                     double aliqFcp, double partilha);

// The ICMS credit a buyer may take from a simplified-regime issuer (LC 123/06, art. 23): the
// rate over the line's value, freight, insurance and other expenses, 2 decimals.
double CalculaCreditoSimplesLinha(const LinhaFiscal &l, double aliquota);

// The poverty fund's value at `aliquota` % over `base`, 2 decimals.
double CalculaValorFCP(double aliquota, double base);

// The own-ICMS base a stated value and rate imply (value ÷ rate × 100), 2 decimals; nullopt
// for a rate that is not above 0, which implies none.
std::optional<double> BaseICMSDoValor(double vrIcms, double aliquota);

// The ST base reduction, in percent (2 decimals), that a document's figures imply: for ICMS10
// the own and ST rates; otherwise (ICMSSN202) the ST rate, base and value against the product
// value, a reduction of 1 % or less counting as none. nullopt when they imply none (the
// document's own reduction stands then).
std::optional<double> ReducaoBaseSTImplicita(bool icms10, double pST, double pICMS, double vBCST,
                                             double vICMSST, double vProd);

// A fiscal incentive on the line's own ICMS: the reduced base R grossed up by the base factor
// J = Round4(percBase / 100) to Round2(R / J), the incentive amount that adds, the ICMS on the
// grossed-up base, the accessory amount by K = Round3(percDespesas / 100) on that base, and the
// ICMS the incentive moves into the expenses: Round2(aliq × Round2((100 − redBc) / 100 × y / J)
// / 100), y being the line's value with its freight, expense and insurance shares. Without a
// base factor the base stays R and nothing else applies.
struct IncentivoFiscalLinha {
    bool aplicado = false;
    double base = 0, vrIcms = 0, incentivo = 0, despesas = 0, icmsDespesas = 0;
};
IncentivoFiscalLinha CalculaIncentivoFiscalLinha(double baseReduzida, double aliqIcms,
                                                 double redBcIcms, double percBase,
                                                 double percDespesas, double y);

} // namespace tarvo::invoicing
