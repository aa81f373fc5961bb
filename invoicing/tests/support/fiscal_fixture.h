#pragma once

// A small distributor for the invoicing tests, on the real schemas: company 1 with a branch in
// SP and one in MG, the sale CFOPs 5102 and 6102, the treatments of a basic and an advanced
// movement type, a product with tax lines per state and CFOP, and customers of each kind.
// Tests add to it or change single rows; codes are named below so a test reads as what it
// checks.

#include "framework/testing/test_database.h"

namespace tarvo::invoicing::testing {

struct FiscalFixture {
    static constexpr int kEmpresa = 1;
    static constexpr int kFilialSP = 1;
    static constexpr int kFilialMG = 2;
    static constexpr int kFilialSemCadastro = 9; // no TDIVISAO row

    // Treatments: 1 sale in the state (5102), 2 outside (6102); the advanced movement type's
    // columns hold 11–15 (in the state: PF, PJ, SNEPP, MEI, ISENTO) and 21–24 (outside: PF, PJ,
    // SNEPP, ISENTO).
    static constexpr int kTratVendaEstado = 1;
    static constexpr int kTratVendaFora = 2;

    // Movement types: 10 "Básico" with both treatments, 11 "Avançado" with a VD_TIPOMOVTOXNF row
    // for the SP branch only, 12 "Básico" without the out-of-state treatment.
    static constexpr int kTipoBasico = 10;
    static constexpr int kTipoAvancado = 11;
    static constexpr int kTipoSemFora = 12;

    // Customers (UF in brackets): PESSOA_FJ, EPP_ME, IE, MEI.
    static constexpr int kClientePF = 1;          // [SP] F, N, "", N
    static constexpr int kClientePJ = 2;          // [SP] J, N, "110042490114", N, ICMS taxpayer
    static constexpr int kClienteEppIsento = 3;   // [SP] J, S, "ISENTO", N
    static constexpr int kClienteIsento = 4;      // [SP] J, N, "ISENTO", N, not a taxpayer
    static constexpr int kClienteMei = 5;         // [SP] J, S, "123456", S
    static constexpr int kClienteEppMG = 6;       // [MG] J, S, "0620001", N, law 46.728
    static constexpr int kClientePjMG = 7;        // [MG] J, N, "0620002", N, law 46.728
    static constexpr int kClienteEppSPComLei = 8; // [SP] J, S, "110000", N, law 46.728

    // Product 100 has detailed tax lines (TIPO_INF_FISC '1'): 5102/SP (CST 000, ICMS 18, PIS
    // 1.65, COFINS 7.60, IPI 5), 6102/MG (CST 010, ICMS 12 reduced 10, ST 18 with MVA 40, PIS
    // and COFINS 0) and 5102/MG (CST 051, deferral 0). Product 200 is not detailed.
    static constexpr int kProduto = 100;
    static constexpr int kProdutoSimples = 200;

    // Fiscal texts: 1 "00", 2 "10", 3 "51", 4 "20" (the decree's).
    static constexpr int kLeiDecretoMG = 1; // "46.728" of the MG branch

    // The area schemas the invoicing rules read, in the program's order.
    static std::initializer_list<void (*)()> schemas();

    // Writes the rows described above.
    static void seed(db::Database &db);
};

// A test database with the fixture's schemas and rows.
class FiscalDatabase {
public:
    FiscalDatabase();
    db::Database &db() { return t_.db(); }
    tarvo::testing::TestDatabase &test() { return t_; }

private:
    tarvo::testing::TestDatabase t_;
};

} // namespace tarvo::invoicing::testing
